#pragma once
// The window "Конвертер": converts a value between the units of one kind of
// quantity (a section). The tables are read from "\System\Converter.pro"
// when the window is created and written back when it is destroyed; the
// editor (TForm22, created before this window) changes them through the
// operations below.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "forms/Controls.h"

class TForm21 : public forms::Form {
  Q_OBJECT
 public:
  explicit TForm21(QWidget* Owner = nullptr);
  ~TForm21() override;

  // ---- controls
  // 1 "Тип" (the sections), 2 "Из", 3 "В". The section names are the
  // editor's ListBox1 shown by ComboBox1: one list, never two copies.
  forms::ComboBox *ComboBox1, *ComboBox2, *ComboBox3;
  forms::Label *Label1, *Label2, *Label3, *Label4, *Label5;  // captions of the fields
  forms::Label *Label6, *Label7;  // "Формула перевода:" and the formula
  forms::Edit *Edit1, *Edit2;  // "Значение" (filled by the calculator's opener), "Результат"
  // "Перевести" (default), "Вставить результат", "Редактировать список".
  forms::Button *Button1, *Button2, *Button3;

  // ---- members
  std::string StartFolder;  // the current directory at creation
  std::int32_t SectionCount = 0;
  std::vector<std::int32_t> UnitCounts;
  std::vector<std::vector<std::string>> UnitNames;
  std::vector<std::vector<long double>> Coefficients;
  // The factor of the chosen pair of units; 0 while a pair is not chosen.
  long double Factor = 0;
  // Puts a value into the calculator's display (text, is-number flag);
  // set by the main window.
  std::function<void(const std::string& text, bool isNumber)> OnInsertValue;
  // Whether the file was read to its end at creation (a missing file
  // counts: it is created). A file that was not is never written over.
  bool FileRead = false;

  // ---- operations on the tables (each ends with RefreshConverterViews)
  void AddSection(const std::string& name);
  void DeleteSection(int section);
  void RenameSection(int section, const std::string& name);
  void AddUnit(int section, const std::string& name, long double coefficient);
  void ChangeUnit(int section, int unit, const std::string& name, long double coefficient);
  void DeleteUnit(int section, int unit);
  // The converter's and the editor's views of the tables made afresh.
  void RefreshConverterViews();
  // The section names, in order.
  std::vector<std::string> SectionNames() const;
  // Replaces every section name (the editor's sort); no section is chosen
  // afterwards.
  void SetSectionNames(const std::vector<std::string>& names);
  // The file's text for the tables as they stand.
  std::string TablesText() const;
  std::string ConverterFile() const;

  // ---- event handlers
  void FormCreate(QObject* Sender);   // reads the file
  void FormDestroy(QObject* Sender);  // writes the file
  void ComboBox1Change(QObject* Sender);
  void ComboBox2Change(QObject* Sender);  // either unit list
  void Button1Click(QObject* Sender);     // "Перевести"
  void Button2Click(QObject* Sender);     // "Вставить результат"
  void Button3Click(QObject* Sender);     // "Редактировать список"

 private:
  void BuildControls();
  void ReadFile();
  // The section chosen in the editor's list (-1: none, or no editor).
  int EditorChoice() const;
  // Runs a change of the section names with both views quiet, then chooses
  // `chosen` in ComboBox1 and `editorChosen` in the editor's list.
  template <class Change>
  void ChangeSections(int chosen, int editorChosen, Change change);

  // The tables' text after reading, and why the file was not read whole.
  std::string startText_;
  std::string readFailure_;
};

// The one TForm21 window; set by the window set when it creates it.
extern TForm21* Form21;
