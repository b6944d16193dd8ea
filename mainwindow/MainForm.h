#pragma once
// The main window "Vexora": a fixed-size window with five pages and a
// status bar that shows the hint of the control under the mouse, in any
// window of the program. It owns the engine's global lists (built when it
// is constructed, freed when it is destroyed, after every other window) and
// keeps the user functions and constants in step with their files: the
// loaders, the save at exit and the menu commands that load and restore
// the lists and open the editors. Its first show hands the tool windows
// its controls and callbacks.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QMainWindow>

#include "engine/Formula.h"
#include "forms/Controls.h"
#include "forms/Glyphs.h"
#include "forms/ToolBar.h"
#include "mainwindow/Calculator.h"

class QAction;
class QBoxLayout;
class QGridLayout;
class QKeyEvent;
class QMenu;
class QStatusBar;
class MatrixPageListener;

class TForm1 : public QMainWindow {
  Q_OBJECT
 public:
  // The pages of PageControl1, in order.
  enum Page { CalculatorPage, FunctionsPage, MatricesPage, RandomVariablesPage, IntegralsPage };
  static constexpr int FunctionKeyCount = 15;
  static constexpr int ConstantKeyCount = 8;

  // Takes the current directory as BaseFolder, installs the status bar's
  // hint handler and the Ctrl+Down key hook, builds the global lists, puts
  // the calculator into its initial state and seeds the runtime's random
  // generator from the clock. A failure shows the fatal error box and
  // passes on a failure with an empty text: the program cannot run without
  // its lists.
  explicit TForm1(QWidget* Owner = nullptr);
  // Runs FormDestroy and removes the hooks.
  ~TForm1() override;

  // ---- the frame
  forms::PageControl* PageControl1;
  // "Калькулятор", "Функции", "Матрицы", "Случайные величины", "Интегралы и
  // ряды".
  forms::TabSheet *TabSheet1, *TabSheet2, *TabSheet3, *TabSheet4, *TabSheet5;
  // One simple panel: the hint of the control under the mouse.
  QStatusBar* StatusBar1;

  // ---- the calculator page
  forms::Edit* Edit5;  // the display, in DisplayBase
  forms::Edit* Edit6;  // "ANS", the left operand, in LeftBase; read-only
  forms::Edit* Edit7;  // the pending operation's character; read-only
  forms::Label* Label16;  // LeftBase
  forms::Label* Label17;  // DisplayBase
  forms::Label* Label14;  // "Переполнение", the overflow indicator; red, hidden
  forms::ComboBox* ComboBox2;  // the base selector, editable
  forms::KeyButton* Button27;  // "="
  // The operator keys: "+", "-", "*", "/", "^", "mod", "AND", "OR", "XOR",
  // "EQ", "IMP", "FORBID", "AND-NOT", "OR-NOT", and "SHL", "SHR", which are
  // one-argument functions while RadioGroup3 is at its first item.
  forms::KeyButton *Button28, *Button29, *Button30, *Button31, *Button32, *Button78, *Button33,
      *Button34, *Button102, *Button106, *Button105, *Button108, *Button103, *Button104,
      *Button109, *Button110;
  // The built-in function keys, each captioned with its function's name.
  forms::KeyButton *Button64, *Button100, *Button65, *Button36, *Button101, *Button111, *Button37,
      *Button40, *Button41, *Button42, *Button43, *Button44, *Button45, *Button50, *Button51,
      *Button46, *Button47, *Button48, *Button49, *Button53, *Button52, *Button54, *Button55,
      *Button56, *Button57, *Button58, *Button59, *Button60, *Button61, *Button62, *Button63,
      *Button38, *Button129, *Button66, *Button128, *Button77, *Button35, *Button125, *Button126;
  forms::RadioGroup* RadioGroup1;  // "Операции": "Логические", "Поразрядные"
  forms::RadioGroup* RadioGroup2;  // "Углы": "Градусы", "Радианы"
  forms::RadioGroup* RadioGroup3;  // "Сдвиги": "Унарные (>>1)", "Бинарные (>>n)"
  forms::CheckBox* CheckBox1;      // "Двоичные": bit shifts, not digit shifts
  // The user function keys and the constant keys; their captions are the
  // bound function names and constant letters.
  forms::Button *Button69, *Button70, *Button71, *Button72, *Button79, *Button80, *Button81,
      *Button82, *Button91, *Button92, *Button93, *Button94, *Button95, *Button96, *Button97;
  forms::Button *Button87, *Button86, *Button85, *Button84, *Button73, *Button74, *Button75,
      *Button76;
  // The digit keys '0' to '9', 'A' to 'F', and the letters 'A' to 'Z' in a
  // list for the digits above 15.
  forms::KeyButton *Button25, *Button16, *Button17, *Button18, *Button19, *Button20, *Button21,
      *Button22, *Button23, *Button24;
  forms::KeyButton *Button120, *Button119, *Button118, *Button115, *Button116, *Button117;
  forms::ComboBox* ComboBox3;
  forms::KeyButton* Button26;  // "."
  forms::KeyButton* Button39;  // "+/-"
  forms::KeyButton* BitBtn3;   // "<--"
  forms::KeyButton* BitBtn1;   // "CE"
  forms::KeyButton* BitBtn2;   // "C"
  forms::KeyButton* Button67;  // "pi"
  forms::KeyButton* Button68;  // "e"
  // The function-keys window on its page of functions, of named and of
  // unnamed constants: "Список", "Named", "Unnamed".
  forms::Button *Button98, *Button99, *Button83;
  // The number tools, opened with the display's value: "Конвертер",
  // "Дроби", "Цел. наборы", "Маш. пред.", "Рим. числа", "Форматы". A key
  // whose window is not built yet is disabled.
  forms::Button *Button122, *Button114, *Button127, *Button107, *Button112, *Button146;
  // The memory cells: five buttons that drop down the cells' menu, each
  // choosing what a cell's item does (add, subtract, store, recall,
  // clear), and one that clears every cell.
  forms::ToolBar* ToolBar1;
  forms::ToolButton *ToolButton1, *ToolButton4, *ToolButton6, *ToolButton8, *ToolButton10,
      *ToolButton2;
  // Item 0 is N44 (hidden); item n is cell n.
  QMenu* PopupMenu1;
  QAction* N44;

  // ---- the functions page (mainwindow/FunctionsPage.cpp)
  forms::Edit* Edit1;       // the expression; a double click translates it
  forms::Button* Button1;   // "Трансляция", the page's default button
  forms::Icon* Image5;      // shown exactly while a translated expression exists
  forms::GroupBox* GroupBox1;  // "Список доступных параметров"
  forms::ListBox* ListBox1;    // the parameters' letters ("Имя")
  forms::ListBox* ListBox2;    // their values ("Значение"), row for row
  forms::Edit* Edit2;          // "Результат последней операции"
  forms::Button *Button7, *Button5, *Button14, *Button2, *Button141, *Button3, *Button4,
      *Button6, *Button144;

  // ---- the matrices page (mainwindow/MatricesPage.cpp)
  forms::Edit* Edit3;          // the expression; a double click translates it
  forms::Button* Button8;      // "Трансляция выражения", the page's default button
  forms::ComboBox* ComboBox1;  // the element type: real, integer, complex, formula
  // The marks of the element types real, integer, complex and formula, at
  // one place; shown: that of the type whose list exists.
  forms::Icon *Image1, *Image2, *Image3, *Image4;
  forms::ListBox* ListBox3;    // parameter names
  forms::ListBox* ListBox4;    // parameter descriptions
  forms::Button* Button9;      // "Вычисление выражения"
  forms::Button* Button10;     // "Изменить значение (матрица)"
  forms::Button* Button11;     // "Изменить значение (константа)"
  forms::Edit* Edit4;          // "Численный результат"
  // The matrix tools: "Последовательные вычисления", "Сравнения",
  // "Системы линейных уравнений".
  forms::Button *Button12, *Button13, *Button15;

  // ---- the random-variables page (mainwindow/RandomVariablesPage.cpp)
  // The sample: one value per line, no wrapping.
  forms::Memo* RichEdit1;
  forms::Label* Label18;  // "Количество элементов:"
  forms::Label* Label19;  // the number of lines of the sample
  forms::Edit* Edit9;     // "Результат последней операции"
  forms::Edit* Edit8;     // "Порядок" of the moments
  forms::Edit* Edit11;    // "Доверит. вер-ть"
  forms::Edit* Edit10;    // "Функция случ.величины", the transformation
  forms::Button *Button137, *Button138;  // "Загрузить", "Сохранить"
  forms::SpeedButton* SpeedButton1;      // the sample as an HTML page
  forms::Button* Button131;              // "Создать набор"
  forms::Button* Button130;              // "Проверка гипотезы"
  // The statistics commands, in the group "Операции над совокупностью".
  forms::Button *Button88, *Button89, *Button90;     // mean, variance, deviation
  forms::Button *Button132, *Button139;              // raw and central moments
  forms::Button *Button134, *Button135;              // "Inf", "Sup"
  forms::Button *Button124, *Button123, *Button121;  // mode, median, confidence interval
  forms::Button *Button113, *Button140;              // "График ЭФР", "Гистограмма"
  // In the group "Преобразование набора".
  forms::Button *Button136, *Button133;  // "Функциональное преобр.", "Центрировать"
  // The number of values the last ReadSample found.
  std::int32_t SampleSize = 0;

  // ---- the integrals and series page (mainwindow/IntegralsPage.cpp)
  // "f (x) = ", "a = ", "b = ", "h (шаг) = ", the result "F (x, a, b) = ".
  forms::Edit *Edit18, *Edit19, *Edit20, *Edit22, *Edit21;
  forms::Button* Button145;  // "Интегрирование", the page's default button
  // "c (k) = ", "a[0] = ", "x = ", "n = ", "eps = ", the result "y = ".
  forms::Edit *Edit12, *Edit13, *Edit14, *Edit16, *Edit17, *Edit15;
  forms::Button *Button142, *Button143;  // "y (x, n)", "y (x, eps)"

  // ---- the menu bar (mainwindow/MainMenu.cpp), built from one table. An
  // item whose command or window is not built yet is disabled.
  QMenu* SettingsMenu;
  QMenu* FunctionListMenu;
  QMenu* ConstantListMenu;
  QMenu* UnnamedConstantListMenu;
  QMenu* N30;  // "О&кно"
  QAction *N5, *N6, *N20, *N21, *N39, *N40, *N127, *N128, *HTML1, *N23;  // "&Файл"
  QAction *N46, *N123;  // "&Вставка"
  // "&Операции": the calculator's, the matrices' and the random variables'.
  QAction *N122, *N35, *N36, *N100, *N101;
  QAction *N103, *N104, *N105, *N106, *N107, *N108, *N109, *N111, *N112, *N113, *Infimum1,
      *Supremum1, *N115, *N116;
  // "О&кно": the matrices', the random variables', the functions' and the
  // number tools' windows, and the memory cells.
  QAction *N92, *N93, *N91, *N96, *N95, *N31, *N85, *N84, *N87, *N86, *N89, *N88, *N2;
  QAction *N11, *N12, *N13, *N14, *N15, *N16, *N17, *N18;
  QAction *N51, *N48, *N49, *N50, *N37;  // unnamed constants
  QAction* N52;  // "Ф&ункциональные кнопки"
  QAction* N129;  // "Список функций определения матриц"
  QAction* N80;  // "Р&едактирование конвертера"
  QAction* N10;  // "Пара&метры"
  QAction *Helpme1, *About1;  // "&Help"
  // The window list at the end of "О&кно" (the first item is N42, the last
  // N81), one item per tool window in the order of ListedWindows, each
  // visible exactly while its window is; the separator before them is
  // visible while any is.
  static constexpr int ListedWindowCount = 30;
  QAction* WindowListSeparator;
  std::array<QAction*, ListedWindowCount> WindowListItems;
  // The listed windows in the list's order (null where one does not exist).
  static std::array<QWidget*, ListedWindowCount> ListedWindows();

  // ---- members
  // The current directory when the window was constructed; the folder of
  // the System files.
  std::string BaseFolder;
  // Whether UserFun.pro (UserCnst.pro) has been read completely into the
  // lists in this run. The save at exit merges a file that is not loaded
  // before rewriting it, and never rewrites a file it could not read.
  bool UserFunctionsLoaded = false;
  bool UserConstantsLoaded = false;
  // The translated expression of the functions page, its last derivative
  // and simplification, and the translated expression of the matrices
  // page; none until the pages make them.
  std::unique_ptr<Formula> FunctionPageFormula, DerivativeResult, SimplifiedFormula,
      MatrixPageFormula;
  // ---- the calculator: its logic and state, which the page shows
  calc::Calculator Calc;
  std::int32_t& DisplayBase = Calc.DisplayBase;  // base of the display
  std::int32_t& LeftBase = Calc.LeftBase;        // base of the left operand
  // The pending two-operand operation; 0 before the first.
  char& PendingOperation = Calc.PendingOperation;
  std::string& LastDisplayText = Calc.LastDisplayText;  // the display as last typed or shown
  bool& OperandEntered = Calc.OperandEntered;    // a right operand entered since the last operation
  bool& EntryInProgress = Calc.EntryInProgress;  // the display is being typed
  bool& EqualsDone = Calc.EqualsDone;            // the display shows the result of "="
  bool& DisplayHasPoint = Calc.DisplayHasPoint;  // the display holds '.' or ','
  bool& ConstantInserted = Calc.ConstantInserted;  // a value has been inserted into the display
  std::int32_t& MemoryOperation = Calc.MemoryOperation;  // what a cell's item does
  std::int32_t& PreviousAngleUnit = Calc.PreviousAngleUnit;
  // The calculator's memory cells; sized at the first show.
  std::vector<long double>& MemoryCellVector = Calc.MemoryCells;

  // ---- the calculator's operations (the page's settings and switches
  // in force)
  // A number text in `base` to its value and back, with the caller's
  // indicator label (null: none); handed to the machine representations
  // window too.
  long double ParseInBase(const std::string& text, std::int32_t base, forms::Label* indicator);
  std::string FormatInBase(long double x, std::int32_t base, forms::Label* indicator,
                           std::int32_t fractionDigits);
  // With the calculator's indicator; clears EntryInProgress.
  std::string ConvertBase(const std::string& text, std::int32_t source, std::int32_t target);
  long double ApplyBinaryOperation(char code, long double a, long double b);
  void PressBinaryOperator(char code);
  void PressEquals();
  void ApplyFunctionKey(const std::string& name, bool builtin);
  long double EvaluateCalculatorFunction(const std::string& name, long double x, bool builtin);
  // A base-10 number text (isNumber) or a named constant into the display;
  // handed to the function-keys, converter and memory-cell windows.
  void InsertConstant(const std::string& text, bool isNumber);
  // Enables the digit keys '2' to '9' and 'A' to 'F' that `base` has.
  void EnableDigitKeys(std::int32_t base);
  // Opens a number tool with the display's value: shows and focuses the
  // window, then its field takes the display converted to base 10; a
  // failure is shown under "Ошибка при изменении системы счисления" and the
  // window stays open.
  void OpenNumberTool(forms::Form* window, forms::Edit* field);
  // Sets the number of memory cells, with `load` filling them from
  // "\System\Memory.pro" (a missing file is created empty at start-up and
  // reported otherwise); the cells' menu and window follow. A file that
  // cannot be read is reported (passed on) and the cells keep their values;
  // the settings record then leaves it alone at exit.
  void SetMemoryCellCount(int count, bool load, bool atStartUp = false);

  // With loadFunctions, merges UserFun.pro into the function lists; with
  // loadKeys, reads Buttons.pro into the function-keys window's bindings
  // and applies them. The two are independent: each runs although the
  // other failed. The first failure passes on afterwards (a missing file
  // is created empty and reported).
  void LoadUserFunctions(bool loadFunctions, bool loadKeys);
  // The same for UserCnst.pro and ConstBut.pro (no apply: the caller
  // applies).
  void LoadUserConstants(bool loadConstants, bool loadKeys);
  // The save at exit: merges each list whose file is not loaded (a missing
  // file merges as empty), then rewrites the file of each loaded list. The
  // two lists are merged and written independently. A file that cannot be
  // read to its end is left as it was, and the list goes into a new file
  // beside it ("UserFun-<date and time>.pro"), said in one box under
  // "Ошибка при открытии файла"; a file that cannot be written is said
  // under "Ошибка при записи файла". Nothing of the session is lost
  // without a word.
  void SaveUserLists();

  // The function keys in key order (key 1 to key 15), the constant keys
  // likewise (key 1 to key 8).
  std::array<forms::Button*, FunctionKeyCount> FunctionKeys() const;
  std::array<forms::Button*, ConstantKeyCount> ConstantKeys() const;

  // ---- hooks
  // The application's hint handler: the status bar shows the hint.
  void ShowHintInStatusBar(const std::string& hint);
  // The application's key hook: Ctrl+Down in any window minimises every
  // visible window. The key still reaches its control.
  void MinimizeHotKey(const QKeyEvent& key);

  // ---- event handlers
  // The first show (not a restore): says when the base folder's System/
  // cannot be written (the changes of the session would be lost at exit),
  // loads the lists the settings ask for and both binding files, sets the
  // window's colour and hands the tool windows the main window's controls
  // and callbacks.
  void FormShow(QObject* Sender);
  // Each activation: the window's colour from the settings.
  void FormActivate(QObject* Sender);
  // Hidden (at exit): the options window hides too.
  void FormHide(QObject* Sender);
  // Frees the global lists, the typed parameter lists and the formulas.
  void FormDestroy(QObject* Sender);
  void N11Click(QObject* Sender);  // load the user functions
  void N12Click(QObject* Sender);  // add a function
  void N13Click(QObject* Sender);  // edit the function list
  void N14Click(QObject* Sender);  // load the user constants
  void N15Click(QObject* Sender);  // add a constant
  void N16Click(QObject* Sender);  // edit the constant list
  void N17Click(QObject* Sender);  // restore the built-in functions
  void N18Click(QObject* Sender);  // restore the built-in constants
  void N51Click(QObject* Sender);  // add an unnamed constant
  void N48Click(QObject* Sender);  // load the unnamed constants
  void N49Click(QObject* Sender);  // save the unnamed constants and the key bindings
  void N50Click(QObject* Sender);  // edit the unnamed constants
  void N37Click(QObject* Sender);  // load the delivered unnamed constants
  void N52Click(QObject* Sender);  // the function-keys window
  void N10Click(QObject* Sender);  // the options page of the active page
  // Saves the active page's expression field to a .uff file; loads the
  // first line of one (at most 4094 characters) into it.
  void N5Click(QObject* Sender);
  void N6Click(QObject* Sender);
  // The options window's save and load of the settings, the window kept
  // hidden.
  void N20Click(QObject* Sender);
  void N21Click(QObject* Sender);
  void N23Click(QObject* Sender);  // exit
  void N31Click(QObject* Sender);  // the graph window, focused; nothing drawn
  void N2Click(QObject* Sender);   // the memory-cell window, the focus left
  void N80Click(QObject* Sender);  // the converter's editor
  void N129Click(QObject* Sender);  // the formula library, without "Выбрать"
  void N30Click(QObject* Sender);  // "О&кно" opens: RefreshWindowMenu
  void RefreshWindowMenu();
  // A window-list item: its window gets the focus (a hidden one is not
  // shown).
  void N42Click(QObject* Sender);
  void Helpme1Click(QObject* Sender);  // "Vexora.chm" opened; nothing said
  void About1Click(QObject* Sender);
  // The input field of a page that the expression files use; null on a
  // page whose field is not built.
  forms::Edit* ExpressionField(int page) const;
  // The integrals and series page's commands: the integral and the series
  // to n terms and to a tolerance.
  void Button145Click(QObject* Sender);
  void Button142Click(QObject* Sender);
  void Button143Click(QObject* Sender);
  // The calculator page.
  void Edit5Change(QObject* Sender);
  void Button27Click(QObject* Sender);  // "="
  void Button28Click(QObject* Sender);
  void Button29Click(QObject* Sender);
  void Button30Click(QObject* Sender);
  void Button31Click(QObject* Sender);
  void Button32Click(QObject* Sender);
  void Button78Click(QObject* Sender);
  void Button33Click(QObject* Sender);
  void Button34Click(QObject* Sender);
  void Button102Click(QObject* Sender);
  void Button106Click(QObject* Sender);
  void Button105Click(QObject* Sender);
  void Button108Click(QObject* Sender);
  void Button103Click(QObject* Sender);
  void Button104Click(QObject* Sender);
  void Button109Click(QObject* Sender);  // "SHL"
  void Button110Click(QObject* Sender);  // "SHR"
  // A built-in function key: the function its caption names.
  void FunctionKeyClick(QObject* Sender);
  // A user function key: the user function its caption names.
  void UserFunctionKeyClick(QObject* Sender);
  // The display: a click makes it typeable as the settings say, a double
  // click acts as the settings say; ANS likewise on a click.
  void Edit5Click(QObject* Sender);
  void Edit6Click(QObject* Sender);
  void Edit5DblClick(QObject* Sender);
  // A digit key '1' to '9' or 'A' to 'F': its caption into the display.
  void DigitKeyClick(QObject* Sender);
  void ComboBox3Change(QObject* Sender);  // a letter chosen
  void Button25Click(QObject* Sender);    // "0"
  void Button26Click(QObject* Sender);    // "."
  void Button39Click(QObject* Sender);    // "+/-"
  void BitBtn3Click(QObject* Sender);     // "<--"
  void BitBtn1Click(QObject* Sender);     // "CE"
  void BitBtn2Click(QObject* Sender);     // "C"
  // The base selector's text changed (also while typed); its value
  // settled (chosen, confirmed by Enter or left).
  void ComboBox2Change(QObject* Sender);
  void ComboBox2Select(QObject* Sender);
  void RadioGroup2Click(QObject* Sender);  // "Углы"
  // The hot keys: every key typed in the window, previewed, never consumed.
  void FormKeyPress(QWidget* Sender, const QKeyEvent& Key);
  // "pi", "e" and the user constant keys: the constant their caption names.
  void ConstantKeyClick(QObject* Sender);
  // The function-keys window on one page, without its binding controls.
  void Button98Click(QObject* Sender);
  void Button99Click(QObject* Sender);
  void Button83Click(QObject* Sender);
  void N122Click(QObject* Sender);  // as Button98
  void N123Click(QObject* Sender);  // as Button99
  void N46Click(QObject* Sender);   // as Button83
  // The number tools (the menu items N84 ... N89 run these too).
  void Button122Click(QObject* Sender);  // the converter
  void Button114Click(QObject* Sender);  // fractions
  void Button127Click(QObject* Sender);  // integer sets
  void Button107Click(QObject* Sender);  // machine representations
  void Button112Click(QObject* Sender);  // Roman numerals
  void Button146Click(QObject* Sender);  // number formats
  // The memory cells: a cell's item, the buttons that choose what it does,
  // clearing all, saving and loading "\System\Memory.pro".
  void N44Click(QObject* Sender);
  void ToolButton1MouseMove(QObject* Sender);
  void ToolButton4MouseMove(QObject* Sender);
  void ToolButton6MouseMove(QObject* Sender);
  void ToolButton8MouseMove(QObject* Sender);
  void ToolButton10MouseMove(QObject* Sender);
  void ToolButton2Click(QObject* Sender);
  void N39Click(QObject* Sender);
  void N40Click(QObject* Sender);

  // ---- the functions page's commands. Each reports its failure in one
  // box under its own caption and leaves what it changed before it.
  // Translates Edit1: the formula, its parameters (each 0) in the lists.
  void Button1Click(QObject* Sender);
  // The real value (15 significant digits) and the complex value.
  void Button7Click(QObject* Sender);
  void Button5Click(QObject* Sender);
  // The truth table of the formula (mainwindow/Logic.h).
  void Button14Click(QObject* Sender);
  // The derivative of the order the settings give by the chosen parameter,
  // step by step; each step's tree may hold at most MaxDerivativeNodes.
  void Button2Click(QObject* Sender);
  // The total differential: the first derivatives by every parameter.
  void Button141Click(QObject* Sender);
  void Button3Click(QObject* Sender);  // simplify
  // Opens the value window on the chosen parameter.
  void Button4Click(QObject* Sender);
  void Button6Click(QObject* Sender);    // the graph of Edit1
  void Button144Click(QObject* Sender);  // the Jacobian window
  // Choosing a row in one list chooses it in the other.
  void ListBox1Click(QObject* Sender);
  void ListBox2Click(QObject* Sender);
  static constexpr std::size_t MaxDerivativeNodes = 1000000;

  // ---- the random-variables page's sample and commands
  // The values of the sample's non-empty lines, in order (a decimal comma
  // allowed, a line's leading number, 0 where it has none); their count
  // is kept in SampleSize.
  std::vector<double> ReadSample();
  // The generator window's command: its fields checked and a sample of the
  // distribution written into the sample text.
  void GenerateSample(int distribution);
  // Label19 follows the sample's number of lines.
  void Memo1Change(QObject* Sender);
  void Button131Click(QObject* Sender);  // the generator window
  void Button130Click(QObject* Sender);  // the hypothesis-test window
  // The sample loaded from a number set file (replacing the text, or
  // after it when the settings append), saved to one, and saved as an
  // HTML page.
  void Button137Click(QObject* Sender);
  void Button138Click(QObject* Sender);
  void SpeedButton1Click(QObject* Sender);
  // The statistics of the sample into Edit9, by the output-format settings;
  // an empty sample shows nothing. Each reports its failure under its own
  // caption.
  void Button88Click(QObject* Sender);   // mean
  void Button89Click(QObject* Sender);   // variance (divisor n)
  void Button90Click(QObject* Sender);   // standard deviation
  // The moments of the order in Edit8: nothing when it is empty or reads
  // as 0.
  void Button132Click(QObject* Sender);  // raw
  void Button139Click(QObject* Sender);  // central
  void Button134Click(QObject* Sender);  // minimum
  void Button135Click(QObject* Sender);  // maximum
  void Button124Click(QObject* Sender);  // mode
  void Button123Click(QObject* Sender);  // median
  // The confidence interval of the probability in Edit11, which is checked
  // before the sample is read.
  void Button121Click(QObject* Sender);
  // The empirical distribution function and the histogram drawn in the
  // graph window, which is shown.
  void Button113Click(QObject* Sender);
  void Button140Click(QObject* Sender);
  // Each non-empty line replaced by f(x) of the formula in Edit10, or by
  // x - mean; written in the general 15-digit form. Lines rewritten before
  // a failure stay rewritten.
  void Button136Click(QObject* Sender);
  void Button133Click(QObject* Sender);

  // ---- the matrices page's commands. Each reports its failure in one box
  // under its own caption and leaves what it changed before it.
  // Translates Edit3: the formula and the typed list of the chosen element
  // type, each parameter undefined, listed with its description.
  void Button8Click(QObject* Sender);
  // Evaluates the translated expression over the list of the chosen type:
  // a scalar result into Edit4, a matrix result into the result viewer,
  // which is shown.
  void Button9Click(QObject* Sender);
  // Opens the matrix editor (Button10) or the scalar dialog (Button11) on
  // the chosen parameter.
  void Button10Click(QObject* Sender);
  void Button11Click(QObject* Sender);
  // The matrix tools set up from the page and shown: the workbench
  // (Button12) and the linear-systems window (Button15) with the element
  // type and a copy of the chosen parameter's matrix (the linear systems
  // only a square one); the comparisons (Button13) only shown. A set-up of
  // a shown window first does what hiding it does.
  void Button12Click(QObject* Sender);
  void Button13Click(QObject* Sender);
  void Button15Click(QObject* Sender);
  // Choosing a row in one list chooses it in the other.
  void ListBox3Click(QObject* Sender);
  void ListBox4Click(QObject* Sender);
  // The windows told of each translation's steps (not owned; a window
  // removes itself before it goes).
  void AddMatrixPageListener(MatrixPageListener* listener);
  void RemoveMatrixPageListener(MatrixPageListener* listener);

 signals:
  // The window previews keys: every key pressed in one of its controls,
  // before the control takes it. The key is not consumed.
  void KeyPreview(QWidget* Sender, const QKeyEvent& Key);

 protected:
  bool event(QEvent* event) override;
  // Enter clicks the focused button, or the default button of the shown
  // page.
  void keyPressEvent(QKeyEvent* event) override;
  // The first time, the window takes the size its pages need, as far as
  // the screen's work area allows, for good, and opens centred on it.
  void setVisible(bool visible) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildControls();
  void BuildCalculatorPage();
  // The gap between two rows of the calculator's keys.
  static constexpr int KeyRowGap = 2;
  // The calculator's keys and switches, added to the page's column.
  void BuildCalculatorKeys(QBoxLayout* page);
  // Binds the calculator's fields and keys and shows it through them.
  void WireCalculator();
  // The calculator with the settings and the page's switches in force.
  calc::Calculator& Core();
  // With DropKeyFocus, the focus goes to "=".
  void DropKeyFocus();
  // The digit keys, the editing keys, the memory tool bar and the keys
  // that open other windows, added to the page.
  QGridLayout* BuildDigitKeys(QBoxLayout* keys);
  void BuildMemoryToolBar(QBoxLayout* line);
  void BuildOpenerKeys(QBoxLayout* page);
  // The cells' menu items and window lines as the cells stand.
  void ShowMemoryCells();
  // Tells the settings record whether the cells' file may be rewritten.
  void NoteMemoryFile();
  // ANS typed (when it is editable) or set.
  void AnsChange(QObject* Sender);
  void BuildFunctionsPage();
  void BuildMatricesPage();
  void BuildIntegralsPage();
  void BuildRandomVariablesPage();
  void BuildMenu();
  // The expression items follow the active page.
  void ActivePageChange(QObject* Sender);
  void InstallHooks();
  void RemoveHooks();
  void SetWindowColor();
  // The translated formula, after the automatic translation the settings
  // ask for; AException "Транслируйте формулу" when there is none.
  const Formula& TranslatedFormula(bool autoTranslate);
  bool firstShowDone_ = false;
  std::vector<MatrixPageListener*> matrixPageListeners_;
  // The user lists' stored texts after the first show's loading.
  std::string functionsAtStart_, constantsAtStart_;
};

// The one main window; set by the window set when it creates it.
extern TForm1* Form1;
