#pragma once
// The calculator of the main window without its widgets: the texts of the
// display, the left operand ("ANS") and the pending operation, the two
// number bases, the flags, the two-operand operations with "=", and the
// one-argument functions. The page shows what it writes through View and
// hands it the settings and the page's switches before each action; boxes,
// questions and the overflow indicator go through View too.
//
// Every number is an 80-bit extended value, read from and written to the
// texts in their bases (mainwindow/NumberBases.h). The arithmetic runs
// through the checked extended operations, so a division by zero or an
// overflow follows the floating-point control settings: a fault shows only
// the indicator.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "mainwindow/NumberBases.h"

namespace calc {

// The calculator's settings.
struct Settings : BaseSettings {
  std::int32_t BaseFractionDigits = 18;
  bool RepeatOperandOnOperation = false;
  bool RepeatOperandOnEquals = false;
  bool AllowRepeatedEquals = true;
  bool AnsToCommonBase = true;
  bool UnaryOnPreviousResult = false;
  bool ClearLeftOperandOnUnary = false;
  bool InverseTrigInDegrees = false;
  bool AlwaysAppendDigits = false;
  bool ConvertDisplayOnBaseChange = false;
  bool ConvertAnsOnBaseChange = false;
  bool ChangeAnsBase = false;
  bool DisableDigitKeys = false;
  bool ConvertAnglesOnUnitChange = false;
  bool InsertConstantsDecimal = false;
  bool EqualsBeforeMemoryStore = false;
};

// The page's switches the operations read.
struct Switches {
  bool BitwiseLogic = false;  // "Операции" at "Поразрядные"
  bool BinaryShifts = false;  // "Двоичные" ticked: bit shifts, not digit shifts
  bool Degrees = false;       // "Углы" at "Градусы"
};

// Where the calculator shows, says and asks things. Any of them may be
// empty (nothing shown; a question is answered No).
struct View {
  std::function<void(const std::string& text)> ShowDisplay, ShowAns, ShowOperation;
  std::function<void(std::int32_t base)> ShowLeftBase, ShowDisplayBase;
  Indicator ShowIndicator;  // the overflow indicator
  std::function<void(const std::string& text, const std::string& caption)> Error;
  std::function<void(const std::string& text)> Notice;
  Question Ask;
  // Loads the user functions file (the menu's "Загрузить список").
  std::function<void()> LoadUserFunctions;
  // Loads the user constants file (the menu's "Загрузить список").
  std::function<void()> LoadUserConstants;
  // Enables the digit keys that `base` allows.
  std::function<void(std::int32_t base)> EnableDigitKeys;
  // The memory cells changed (their count or a text): show them.
  std::function<void()> ShowMemoryCells;
};

// The caption of every failure box of the operations and functions.
inline constexpr const char* ComputeCaption = "Ошибка при вычислении";
inline constexpr const char* FunctionOverflowText = "Переполнение при вычислении функции";

// The captions of the boxes of the base selector, the angle switch and the
// value insertion; of the cell operations; of the cells' file.
inline constexpr const char* BaseCaption = "Ошибка при преобразовании системы счисления";
inline constexpr const char* MemoryCellCaption = "Ошибка при резервировании ячейки памяти";
inline constexpr const char* MemoryFileCaption = "Ошибка при обращении к памяти";
inline constexpr const char* AllocationCaption = "Ошибка при выделении памяти";
inline constexpr const char* NoFileToReadText = "Не удаётся открыть файл для чтения";
inline constexpr const char* NoFileToWriteText = "Не удаётся открыть файл для записи";

// A value as a base-10 text that reads back as exactly that value, with the
// regional separator: what a memory cell inserts into the display.
std::string ValueInsertText(long double value);

// π as a double, in extended precision, and the angle factors made of it.
inline constexpr long double Pi = 3.141592653589793;
inline constexpr long double HalfPi = 1.5707963267948966;

class Calculator {
 public:
  explicit Calculator(View view = {}) : view_(std::move(view)) {}
  void SetView(View view) { view_ = std::move(view); }

  Settings settings;
  Switches switches;

  // ---- the state
  std::string Display = "0";      // the display, in DisplayBase
  std::string Ans;                // the left operand, in LeftBase; empty when none
  std::int32_t DisplayBase = 10;
  std::int32_t LeftBase = 10;
  char PendingOperation = 0;      // 0 before the first operation
  std::string LastDisplayText;    // the right operand of "="
  bool OperandEntered = false;
  bool EntryInProgress = false;
  bool EqualsDone = false;
  bool DisplayHasPoint = false;
  bool ConstantInserted = false;
  std::int32_t MemoryOperation = 0;

  // The display takes a new text (typed or set): an empty one becomes
  // "0", a right operand counts as entered and LastDisplayText follows.
  // The same text again changes nothing.
  void SetDisplay(const std::string& text);
  // The left operand takes a new text (shown).
  void SetAns(const std::string& text);
  // Whether a text holds a separator ('.' or ',').
  static bool HasPoint(const std::string& text);

  // The conversions with the calculator's overflow indicator, its settings
  // and its question.
  long double ParseInBase(const std::string& text, std::int32_t base);
  std::string FormatInBase(long double x, std::int32_t base);
  // Text from one base to another (a target outside 2..36 is said in a
  // notice and taken as 36 or 2); clears EntryInProgress. Equal bases give
  // the text unchanged, unread.
  std::string ConvertBase(const std::string& text, std::int32_t source, std::int32_t target);

  // ---- the keypad
  // A character for the display: appended while a number is typed (or
  // always, with AlwaysAppendDigits), else a new number. Not checked
  // against the base: the display's reading refuses it.
  void AppendDigit(char c);
  // "0": nothing when the display reads 0 without a point (the display is
  // read unguarded); else as AppendDigit.
  void PressZero();
  // ".": once per number; on "0" the display becomes "0.".
  void PressPoint();
  // "+/-": toggles a leading '-' of a number being typed, of any number
  // once a value has been inserted. Reads the display unguarded.
  void PressSign();
  // "<--": the last character of a number being typed; "0" ends the entry.
  void PressBackspace();
  // "CE": the display "0", the entry ended.
  void ClearEntry();
  // "C": as "CE", and no left operand, no indicator.
  void ClearAll();

  // ---- the base selector
  // The selector's text changed to `text` (also while it is typed): an
  // integer base b (vx::StrToInt; its refusal passes on), at least 2,
  // becomes the display's base, the texts converted as the settings ask.
  // Every change of one edit of the selector converts from the texts and
  // bases as they stood when that edit began, so that a base passed while
  // typing (the 2 of 20) costs nothing. Failures are shown under
  // BaseCaption.
  void ChangeBase(const std::string& text);
  // The selector's value is settled (chosen from its list, confirmed by
  // Enter or left): the next change begins a new edit.
  void EndBaseChange();

  // ---- the angle unit ("Углы": 0 degrees, 1 radians)
  // With ConvertAnglesOnUnitChange, a new unit converts the display and the
  // left operand to it; a failure is shown under BaseCaption and leaves
  // PreviousAngleUnit as it was.
  void ChangeAngleUnit(std::int32_t unit);
  std::int32_t PreviousAngleUnit = 1;

  // ---- value insertion
  // A base-10 number text (isNumber) or a named constant (its first
  // character) into the display, in the display's base or, with
  // InsertConstantsDecimal, in base 10. A constant not in the lists is
  // asked about; Yes loads the user constants and inserts nothing.
  // Failures are shown under BaseCaption.
  void InsertConstant(const std::string& text, bool isNumber);

  // ---- memory cells, numbered from 1
  std::vector<long double> MemoryCells;
  // The value text each cell shows (regional separator).
  std::vector<std::string> MemoryCellValues;
  // "Ячейка № n : " and the value text.
  std::string MemoryCellText(int n) const;
  // The value of cell n as a text that reads back as itself (regional
  // separator): what recall inserts.
  std::string MemoryCellRecallText(int n) const;
  // Sets the number of cells: new ones hold 0, cells past `count` go. With
  // `file`, fills every cell from it (cells without a token get 0): a
  // missing file is created empty when `createMissing` (no token then),
  // else fails with NoFileToReadText. A file that cannot be read or holds
  // damage fails too: the count changes, the cells keep their values, and
  // MemoryFileFailure tells why (a successful read clears it).
  void SetMemoryCellCount(int count, const std::string* file = nullptr,
                          bool createMissing = false);
  // Why the cells' file last failed to load (empty: it did not).
  std::string MemoryFileFailure;
  // The operation MemoryOperation on cell n (with EqualsBeforeMemoryStore,
  // "=" first): 0 add, 1 subtract, 2 store the display, 3 recall into the
  // display, 4 clear. Failures are shown under MemoryCellCaption.
  void PressMemoryCell(int n);
  // Every cell 0.
  void ClearMemory();
  // Writes the cells to the file (as the exit writer does: through a
  // temporary file); AException NoFileToWriteText when it cannot.
  void SaveMemoryCells(const std::string& file);

  // ---- two-operand operations
  // The operation `code` on a and b: '+', '-', '*', '/', '^' (the power
  // shows the indicator on overflow), 'm' (the exact remainder), the eight
  // logical codes 'a', 'o', 'x', 'e', 'i', 'f', 's', 'p' on the low 32 bits
  // (by truth value, or bit by bit with Switches::BitwiseLogic) and the
  // shifts 'l', 'r' (bits, or digits of LeftBase). Any other code gives b.
  long double ApplyBinaryOperation(char code, long double a, long double b);
  // An operator key: carries out the pending operation when a right
  // operand is there (or repeats are asked for), and makes `code` pending.
  void PressBinaryOperator(char code);
  // "=": the pending operation with the last right operand; repeatable.
  void PressEquals();

  // ---- one-argument functions
  // Applies a built-in function (by its key's name) or a user function to
  // the display. The display is read unguarded: a text the base refuses
  // fails the call with its AException, nothing changed. Every other
  // failure is reported and shows the indicator, the display keeping its
  // value.
  void ApplyFunctionKey(const std::string& name, bool builtin);
  // The function's value at x: AException for a domain failure or
  // FunctionOverflowText for a range error of the evaluation. A user
  // function missing from the lists is asked about (Yes loads the user
  // functions); still missing, it gives 0.
  long double EvaluateCalculatorFunction(const std::string& name, long double x, bool builtin);

 private:
  // Runs a step of an action: an AException is shown in a box, and then
  // any failure shows the indicator. True when the step finished.
  template <class Step>
  bool Guarded(Step&& step);
  // Runs a command: a failure is shown in a box under `caption` (an
  // allocation failure under AllocationCaption). True when it finished.
  template <class Step>
  bool Command(const char* caption, Step&& step);
  // The display and left operand a change of the base selector converts
  // from, and their bases; none between edits of the selector.
  struct BaseChangeOrigin {
    std::string display, ans;
    std::int32_t displayBase, leftBase;
  };
  std::optional<BaseChangeOrigin> baseOrigin_;
  // The texts and bases the last change of the selector left.
  std::optional<BaseChangeOrigin> baseLeft_;
  void ShowMemoryCells();
  void ShowIndicator(bool visible);
  void SetOperation(char code);
  void ShowLeftBase();
  void ShowDisplayBase();
  long double BuiltinFunction(const std::string& name, long double x, bool& rangeError);
  long double UserFunction(const std::string& name, long double x);

  View view_;
};

}  // namespace calc
