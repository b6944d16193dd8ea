#pragma once
// The window "График функции": draws a real function of one variable, or a
// step function of an interval table handed over by the random-variables
// page, on a field whose size in pixels is a setting (TForm2::GraphWidth x
// TForm2::GraphHeight). "Построить график" samples the function once per
// pixel column, clips the values at "Максимальное Y", scales the samples to
// the field with the typed Y limits or with their own least and greatest
// value, and draws the grid with its labels, the axes, the frame and the
// curve. The window's function and range fields are kept in graph settings
// files (*.ugf).
//
// Who drives it: the functions page hands it a formula (GraphFormula, Edit1
// and Variable, then Button1Click); the random-variables page its interval
// table (the Edit fields, IntervalWidths, IntervalValues, IntervalCount,
// HistogramGaps and ExternalData around a Button1Click); the options window
// sizes it and holds TForm2::GraphRedrawLock meanwhile, through
// TForm2::GraphWindow, which the window fills in when it is created.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Formula.h"
#include "forms/Controls.h"
#include "forms/Dialogs.h"
#include "forms/Picture.h"

class QEvent;
class QResizeEvent;

class TForm8 : public forms::Form {
  Q_OBJECT
 public:
  // Builds the window at the field size in force (Form2's settings record
  // exists first) and links it to the options window.
  explicit TForm8(QWidget* Owner = nullptr);
  // Runs FormDestroy.
  ~TForm8() override;

  // The size of the drawing picture; only its top-left (GraphWidth + 1) x
  // (GraphHeight + 1) pixels are drawn on.
  static constexpr int PictureWidth = 1024;
  static constexpr int PictureHeight = 768;
  // The picture's place in Panel1: this far right of and below its corner.
  static constexpr int FieldOffset = 16;

  // ---- controls
  forms::Edit* Edit1;  // "Функция"
  forms::Edit *Edit2, *Edit3, *Edit6;  // "Ось x :": "От", "До", "Шаг сетки"
  forms::Edit *Edit4, *Edit5, *Edit7;  // "Ось y :": "От", "До", "Шаг сетки"
  forms::CheckBox* CheckBox1;  // "В зависимости от функции": the automatic Y range
  forms::CheckBox* CheckBox2;  // "Строить поверх предыдущего"
  forms::Button* Button1;      // "Построить график"
  forms::Button* Button2;      // "Параметры"
  forms::Button* Button3;      // "Трансляция"
  forms::Button* Button4;      // "Загрузить"
  forms::Button* Button5;      // "Сохранить"
  // The white panel framing the field, and the filler the options window
  // sizes along with it (the layout needs no filler: it is never shown).
  forms::Panel *Panel1, *Panel2;
  // The drawing picture, in Panel1.
  forms::Image* Field;
  forms::OpenDialog OpenDialog1;
  forms::SaveDialog SaveDialog1;

  // ---- members
  // The function drawn and the letter it is evaluated in (0 for none).
  std::unique_ptr<Formula> GraphFormula;
  char32_t Variable = 0;
  // The fields as read at the last drawing.
  double XMin = 0, XMax = 0, XGridStep = 0;
  double YMin = 0, YMax = 0, YGridStep = 0;
  bool AutoYRange = false;
  // The X distance between two pixel columns.
  double ColumnStep = 0;
  // One Y value per pixel column, GraphWidth + 1 of them; column i stands
  // for x = XMin + i * ColumnStep.
  std::vector<double> Samples;
  // The graduation labels on Panel1.
  std::vector<std::unique_ptr<forms::Label>> AxisLabels;
  // The scale: XScale and YScale in pixels per unit.
  double XRange = 0, YLow = 0, YHigh = 0, YRange = 0, XScale = 0, YScale = 0;
  // Where the grid starts (offsets from XMin and YLow) and the values its
  // first lines are labelled with.
  double XGridOffset = 0, YGridOffset = 0, XLabelStart = 0, YLabelStart = 0;
  // The random-variables page's table: drawn instead of the formula while
  // ExternalData is set (only during its call), with a one-column gap at
  // each new bar while HistogramGaps is set too. The arrays are the
  // caller's, read during that call only.
  bool ExternalData = false;
  bool HistogramGaps = false;
  const double* IntervalWidths = nullptr;
  const double* IntervalValues = nullptr;
  double IntervalCount = 0;

  // ---- commands
  // "Построить график": read and check the fields, sample, scale and draw.
  void Button1Click(QObject* Sender);
  // "Параметры": the options window on its page "Графики функций".
  void Button2Click(QObject* Sender);
  // "Трансляция": Edit1 into GraphFormula and Variable; draws nothing.
  void Button3Click(QObject* Sender);
  // "Загрузить": the fields from a graph settings file. Its failures reach
  // the application's last-resort report.
  void Button4Click(QObject* Sender);
  // "Сохранить": the fields into a graph settings file.
  void Button5Click(QObject* Sender);
  // Edit4 and Edit5 enabled exactly while the automatic Y range is off.
  void CheckBox1Click(QObject* Sender);
  // "Строить поверх предыдущего": while checked, the field size, "Максимальное
  // Y" and "Сетка только на целых значениях" of the options window and the
  // range fields here are locked, so that the next drawings keep the scale.
  void CheckBox2Click(QObject* Sender);
  // A change of size moves the window to the top-left corner of the screen.
  void FormResize(QObject* Sender);
  void FormDestroy(QObject* Sender);

  // ---- the steps of a drawing
  // The samples of a failed sampling: GraphWidth + 1 zeros.
  void ResetSamples();
  // Samples the formula, or the interval table, at the GraphWidth + 1
  // columns; a failure is reported and leaves ResetSamples' zeros.
  void TakeSamples();
  void ComputeScale();
  void DrawGridAndAxes();
  void DrawGraphLines();
  void DrawGraphPoints();
  // A graduation label with `text` at panel position (x, y), added to
  // AxisLabels; its size is known at once. A label is raised to stay inside
  // the panel's frame at its foot (a larger font); one that would stand out
  // of the frame otherwise or cover a label already there is not made, and
  // the result is null.
  forms::Label* AddAxisLabel(int x, int y, const std::string& text);

  // The text of a graph settings file for the fields as they stand, and
  // the fields set from such a text (the upper Y limit is not kept).
  std::string GraphSettingsText() const;
  void SetFromGraphSettings(const std::string& text);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  // Fits the picture control to the panel's inside.
  void FitField();
  // The pixel row of sample `column`; nullopt when it is not a number.
  std::optional<int> SampleRow(int column) const;
  void DrawYAxisIfCrossed(int column);
  // The fields the range lock disables, in the options window and here.
  void SetLocked(bool locked);

  QSize lastSize_;
};

// The one TForm8 window; set by the window set when it creates it.
extern TForm8* Form8;
