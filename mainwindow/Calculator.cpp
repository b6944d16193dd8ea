/*
 * Runs a keypad calculator whose operands are texts: Display is the right operand in DisplayBase,
 * Ans the left one in LeftBase, and an empty Ans means there is no left operand. Digit keys edit
 * Display; an operator key parses both texts, applies the operation stored by the previous
 * operator key, writes the result back as text and only then stores its own code. EntryInProgress
 * tells whether a digit extends or replaces the display, OperandEntered whether an operator has a
 * new operand to work on, and EqualsDone whether a new calculation begins. Computing steps mostly
 * run inside Guarded or Command, which turn exceptions into view messages. Each base change must
 * come after the text written in the old base has been parsed.
 */
#include "mainwindow/Calculator.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

#include "engine/Builtins.h"
#include "engine/Evaluate.h"
#include "engine/OutputFormat.h"
#include "engine/Parser.h"
#include "engine/Tables.h"
#include "engine/Text.h"
#include "platform/AException.h"
#include "platform/Extended.h"
#include "platform/FloatControl.h"
#include "platform/FloatFormat.h"
#include "platform/IntOps.h"
#include "platform/NumberText.h"
#include "platform/TextFile.h"
#include "platform/Utf8.h"
#include "settings/SettingsValues.h"

namespace calc {

namespace {

using vx::FAdd;
using vx::FDiv;
using vx::FMul;
using vx::FSub;

constexpr const char* kNotLoadedQuestion = "Эта функция не загружена. Загрузить?";
constexpr const char* kLoadCaption = "Запрос перед загрузкой";
constexpr const char* kNegativeFactorial =
    "Факториал отрицательного числа не определён. Используйте Гамма-функцию";

// Declared noreturn because the callers go straight on to compute with the argument they have just
// rejected.
[[noreturn]] void Domain(const char* text) { throw AException(text); }

// The runtime's extended functions: a result that overflowed from finite
// arguments is this evaluation's range error.
struct Runtime {
  // Refers to the caller's flag, so it must not outlive it. The computation runs on with the
  // overflowed result, and EvaluateCalculatorFunction looks at the flag at the end.
  bool& rangeError;
  long double operator()(long double result, long double a, long double b = 0) const {
    if (vx::RangeError(result, a, b)) rangeError = true;
    return result;
  }
};

// The built-in functions of the calculator's keys.
enum class Fn {
  Exp, TenPower, Sqrt, Square, Cube, Reciprocal, Ln, Log2, Log10,
  Sin, Cos, Tg, Ctg, Sec, Csc, Arcsin, Arccos, Arctg, Arcctg,
  Sh, Ch, Th, Cth, Sech, Csch, Arsh, Arch, Arth, Arcth, Arsech, Arcsch,
  Abs, Fract, Round, Int, Sign, Not, Shl, Shr, Factorial, DoubleFactorial,
};

// The keys are views of string literals, which live as long as the program. The match is exact,
// case included: "NOT" is found, "not" is not.
const std::unordered_map<std::string_view, Fn>& BuiltinNames() {
  static const std::unordered_map<std::string_view, Fn> names = {
      {"exp", Fn::Exp},       {"10^x", Fn::TenPower}, {"sqrt", Fn::Sqrt},
      {"x^2", Fn::Square},    {"x^3", Fn::Cube},      {"1/x", Fn::Reciprocal},
      {"ln", Fn::Ln},         {"log2", Fn::Log2},     {"log10", Fn::Log10},
      {"sin", Fn::Sin},       {"cos", Fn::Cos},       {"tg", Fn::Tg},
      {"ctg", Fn::Ctg},       {"sec", Fn::Sec},       {"csc", Fn::Csc},
      {"arcsin", Fn::Arcsin}, {"arccos", Fn::Arccos}, {"arctg", Fn::Arctg},
      {"arcctg", Fn::Arcctg}, {"sh", Fn::Sh},         {"ch", Fn::Ch},
      {"th", Fn::Th},         {"cth", Fn::Cth},       {"sech", Fn::Sech},
      {"csch", Fn::Csch},     {"arsh", Fn::Arsh},     {"arch", Fn::Arch},
      {"arth", Fn::Arth},     {"arcth", Fn::Arcth},   {"arsech", Fn::Arsech},
      {"arcsch", Fn::Arcsch}, {"abs", Fn::Abs},       {"fract", Fn::Fract},
      {"round", Fn::Round},   {"int", Fn::Int},       {"sign", Fn::Sign},
      {"NOT", Fn::Not},       {"SHL", Fn::Shl},       {"SHR", Fn::Shr},
      {"n!", Fn::Factorial},  {"n!!", Fn::DoubleFactorial},
  };
  return names;
}

// An angle as t radians plus `quarter` right angles (0..3). In degrees the
// angle is reduced exactly, in degrees, to within 45° of a multiple of 90°,
// and only that remainder is turned into radians (x · π · (1/180)): so the
// functions vanish exactly where they should (sin 180°, cos 90°), and a
// large angle loses nothing to the rounding of π. In radians the runtime
// reduces the angle itself.
struct Angle {
  long double t;
  int quarter;
};

// Infinities and NaN pass unreduced with quarter 0. The remainder keeps the sign of x: -450 gives
// r = -90, q = -1, y = 0 and quarter 3, and Sine(0, 3) = -1, which is sin(-450°).
Angle ReducedAngle(long double x, bool degrees) {
  if (!degrees || !std::isfinite(x)) return {x, 0};
  const long double r = std::fmod(x, 360.0L);  // exact
  const long double q = std::round(r / 90);    // -4 .. 4
  // Exact: r and 90q are multiples of r's last place, and the difference
  // is no larger than r.
  const long double y = r - 90 * q;
  // The mask brings negative counts into 0..3: -1 becomes 3, and both -4 and 4 become 0.
  return {y * Pi * (1.0L / 180), static_cast<int>(q) & 3};
}

// sin(t + k · 90°).
long double Sine(long double t, int k) {
  // Masked again because the cosine is asked for as quarter + 1, which can be 4.
  switch (k & 3) {
    case 0: return std::sin(t);
    case 1: return std::cos(t);
    case 2: return -std::sin(t);
    default: return -std::cos(t);
  }
}

// ln 2 to the extended precision, and the argument below which
// ln(2/|x|) is arsech x and |arcsch x| to far more than that precision.
constexpr long double kLn2 = 0.693147180559945309417232121458176568L;
constexpr long double kTiny = 0x1p-32L;

// k from `first` up to a in steps of `step`, multiplied in extended
// precision. The product stops with the overflow message at its first
// infinity (an overflow the settings mask), so a huge a costs no more than
// the range allows.
long double Product(long double first, long double a, long double step) {
  // An empty range, where the first factor exceeds a, leaves the product 1; 0! and 1! rely on
  // this. Product(3, 7, 2) is 3 · 5 · 7 = 105.
  long double product = 1;
  for (long double k = first; k <= a; k += step) {
    product = FMul(product, k);
    if (std::isinf(product)) throw AException(FunctionOverflowText);
  }
  return product;
}

// The fraction is dropped before the sign is tested, so 5.7 gives 5! = 120 and -0.5 counts as 0
// and gives 1. NaN is returned before it can reach the comparisons.
long double Factorial(long double x, bool doubleFactorial) {
  if (std::isnan(x)) return x;
  const long double a = std::trunc(x);
  if (a < 0) Domain(kNegativeFactorial);
  if (std::isinf(a)) throw AException(FunctionOverflowText);
  if (!doubleFactorial) return Product(2, a, 1);
  // The remainder by 4 gives a first factor of the same parity as a: 5 starts at 1, 6 at 2, 7 at
  // 3. A remainder of 0 would make the whole product 0, so 8 starts at 2: 2 · 4 · 6 · 8 = 384.
  const long double rest = std::fmod(a, 4.0L);
  return Product(rest == 0 ? 2 : rest, a, 2);
}

// A number text as shown: the regional separator for the point.
std::string Shown(std::string text) {
  std::replace(text.begin(), text.end(), '.', vx::DecimalSeparator);
  return text;
}

// A memory cell's value as shown: by the output format's extended settings,
// in base 10.
std::string CellValueText(long double value) {
  // This text is for display and follows the output format. The number itself stays in
  // MemoryCells, and arithmetic and recall use that.
  return FloatToText(OutputFormat.Notation, OutputFormat.ExtendedPrecision,
                     OutputFormat.ExtendedDigits, OutputFormat.FormatString, value);
}

}  // namespace

// ==================================================================== the state

void Calculator::SetDisplay(const std::string& text) {
  // An unchanged text returns before the flags are touched. Callers that need OperandEntered or
  // LastDisplayText brought up to date in that case set them themselves.
  if (text == Display) return;
  Display = text.empty() ? std::string("0") : text;
  OperandEntered = true;
  LastDisplayText = Display;
  if (view_.ShowDisplay) view_.ShowDisplay(Display);
}

void Calculator::SetAns(const std::string& text) {
  if (text == Ans) return;
  Ans = text;
  if (view_.ShowAns) view_.ShowAns(Ans);
}

bool Calculator::HasPoint(const std::string& text) {
  // Either separator counts, whichever one the display currently uses.
  return text.find_first_of(".,") != std::string::npos;
}

void Calculator::ShowIndicator(bool visible) {
  if (view_.ShowIndicator) view_.ShowIndicator(visible);
}

void Calculator::SetOperation(char code) {
  // Code 0 means that no operation is chosen, and it is shown as an empty text.
  PendingOperation = code;
  if (view_.ShowOperation) view_.ShowOperation(code ? std::string(1, code) : std::string());
}

void Calculator::ShowLeftBase() {
  if (view_.ShowLeftBase) view_.ShowLeftBase(LeftBase);
}

void Calculator::ShowDisplayBase() {
  if (view_.ShowDisplayBase) view_.ShowDisplayBase(DisplayBase);
}

// Runs one step of a calculation. Any failure lights the indicator, but only an AException also
// gives a message. What the step had changed before it threw stays changed, so steps parse and
// compute first and assign last.
template <class Step>
bool Calculator::Guarded(Step&& step) {
  try {
    step();
    return true;
  } catch (const AException& e) {
    if (view_.Error) view_.Error(e.message, ComputeCaption);
  } catch (...) {
  }
  ShowIndicator(true);
  return false;
}

// Runs a whole user command. Unlike Guarded it reports every kind of exception and leaves the
// indicator alone. The handler for bad_alloc must stand before the one for std::exception, its
// base class, or its own caption would never be used.
template <class Step>
bool Calculator::Command(const char* caption, Step&& step) {
  try {
    step();
    return true;
  } catch (const AException& e) {
    if (view_.Error) view_.Error(e.message, caption);
  } catch (const std::bad_alloc& e) {
    if (view_.Error) view_.Error(e.what(), AllocationCaption);
  } catch (const std::exception& e) {
    if (view_.Error) view_.Error(e.what(), caption);
  } catch (...) {
    if (view_.Error) view_.Error("Ошибка вычислений", caption);
  }
  return false;
}

// ==================================================================== the keypad

void Calculator::AppendDigit(char c) {
  // With the result 12 shown and no entry in progress, the key 5 gives "5"; with
  // AlwaysAppendDigits it gives "125".
  if (settings.AlwaysAppendDigits || EntryInProgress) {
    SetDisplay(Display + c);
  } else {
    SetDisplay(std::string(1, c));
    DisplayHasPoint = false;
    // A new calculation starts.
    if (EqualsDone) SetAns("");
  }
  EntryInProgress = true;
  // Needed although SetDisplay sets it too: typing 5 over a shown "5" changes no text, yet it is a
  // new operand.
  OperandEntered = true;
}

void Calculator::PressZero() {
  // A zero on a whole zero would only pile up leading zeros. Once there is a point it counts, so
  // "0." goes on to "0.0".
  if (!Display.empty() && !DisplayHasPoint && ParseInBase(Display, DisplayBase) == 0) return;
  AppendDigit('0');
}

void Calculator::PressPoint() {
  if (DisplayHasPoint) return;
  // Read before AppendDigit, which may replace the "0" by a bare ".". The text is then put right
  // as "0.", and DisplayHasPoint is set after the call because a fresh entry clears it.
  const bool zero = Display == "0";
  AppendDigit('.');
  DisplayHasPoint = true;
  if (zero) SetDisplay("0.");
}

void Calculator::PressSign() {
  // Inserting a constant ends the entry, so the entry test below would refuse to change the sign
  // of a constant just inserted.
  if (!ConstantInserted) {
    // A result is not negated; a number being typed is, unless it is 0.
    if (Display.empty()) return;
    if (!settings.AlwaysAppendDigits && !EntryInProgress) return;
    if (ParseInBase(Display, DisplayBase) == 0) return;
  }
  // The sign is toggled in the text, not by parsing and formatting, so the digits typed stay
  // exactly as they are.
  SetDisplay(!Display.empty() && Display[0] == '-' ? Display.substr(1) : "-" + Display);
  EntryInProgress = true;
}

void Calculator::PressBackspace() {
  if (!EntryInProgress) return;
  std::string text = Display;
  // One character, which a typed display may write in several bytes.
  while (!text.empty()) {
    // UTF-8 continuation bytes have the top bits 10, so bytes are removed until one without them,
    // the character's first byte, has gone.
    const unsigned char last = static_cast<unsigned char>(text.back());
    text.pop_back();
    if ((last & 0xC0) != 0x80) break;
  }
  SetDisplay(text);
  DisplayHasPoint = HasPoint(Display);
  // SetDisplay turns an emptied text into "0". Ending the entry there lets the next digit replace
  // that zero rather than follow it.
  if (Display == "0") EntryInProgress = false;
}

void Calculator::ClearEntry() {
  SetDisplay("0");
  // After 5 - 5 = the display is already "0", so SetDisplay returns early while LastDisplayText
  // still holds the right operand "5".
  LastDisplayText = "0";
  DisplayHasPoint = false;
  EntryInProgress = false;
}

// The pending operation and EqualsDone are left alone. With Ans empty they have no effect: "="
// does nothing, and the next operator takes the display as its left operand.
void Calculator::ClearAll() {
  ClearEntry();
  SetAns("");
  ShowIndicator(false);
  OperandEntered = true;
}

// ==================================================================== the base selector

void Calculator::ChangeBase(const std::string& text) {
  // An edit of the selector converts from where it began; anything else
  // that changed the texts or bases since the last change begins anew.
  const BaseChangeOrigin now{Display, Ans, DisplayBase, LeftBase};
  auto same = [](const BaseChangeOrigin& a, const BaseChangeOrigin& b) {
    return a.display == b.display && a.ans == b.ans && a.displayBase == b.displayBase &&
           a.leftBase == b.leftBase;
  };
  // Typing "2" and then "20" into the selector with 255 shown converts both times from 255 in base
  // 10, not from the binary text in between. Fractions therefore do not gather rounding errors.
  // The origin is renewed when the present state differs from the one the last call left.
  if (!baseOrigin_ || !baseLeft_ || !same(now, *baseLeft_)) baseOrigin_ = now;
  // Records the state on every way out, including the early return for an empty text and an
  // exception.
  struct Leave {
    Calculator& c;
    ~Leave() { c.baseLeft_ = BaseChangeOrigin{c.Display, c.Ans, c.DisplayBase, c.LeftBase}; }
  } leave{*this};
  if (text.empty()) return;
  // Read outside Command, so an exception from here would go to the caller instead of becoming a
  // message.
  std::int32_t base = vx::StrToInt(text);
  const BaseChangeOrigin origin = *baseOrigin_;
  Command(BaseCaption, [&] {
    if (base < 0) throw AException("Отрицательное основание системы счисления не предусмотрено");
    if (base < 2)
      throw AException("Основание системы счисления не может быть нулевым или единичным");
    if (settings.ConvertDisplayOnBaseChange) {
      SetDisplay(ConvertBase(origin.display, origin.displayBase, base));
      DisplayHasPoint = HasPoint(Display);
      // "=" parses LastDisplayText in DisplayBase, so it must not keep a text written in the old
      // base.
      LastDisplayText = Display;
    }
    if (settings.ConvertAnsOnBaseChange && !origin.ans.empty())
      SetAns(ConvertBase(origin.ans, origin.leftBase, base));
    // Limited only now, because ConvertBase limits its own copy and gives the notice, which it
    // would not do for a base already cut. For 40, the texts are converted to base 36 and 36 is
    // stored.
    base = std::min(base, 36);
    if (settings.ChangeAnsBase) LeftBase = base;
    DisplayBase = base;
    ShowLeftBase();
    ShowDisplayBase();
    if (settings.DisableDigitKeys && view_.EnableDigitKeys) view_.EnableDigitKeys(base);
  });
}

// Without an origin the next ChangeBase starts from the current texts, even if nothing has changed
// since the last one.
void Calculator::EndBaseChange() { baseOrigin_.reset(); }

// ==================================================================== the angle unit

void Calculator::ChangeAngleUnit(std::int32_t unit) {
  if (settings.ConvertAnglesOnUnitChange && unit != PreviousAngleUnit) {
    // Unit 1 turns degrees into radians, so 180 becomes π; any other unit turns π back into 180.
    // Each operand is parsed and written in its own base.
    const long double factor = unit == 1 ? Pi / 180 : 180 / Pi;
    const bool converted = Command(BaseCaption, [&] {
      if (!Display.empty()) {
        SetDisplay(FormatInBase(FMul(ParseInBase(Display, DisplayBase), factor), DisplayBase));
        ShowDisplayBase();
        DisplayHasPoint = HasPoint(Display);
      }
      if (!Ans.empty()) {
        SetAns(FormatInBase(FMul(ParseInBase(Ans, LeftBase), factor), LeftBase));
        ShowLeftBase();
      }
    });
    if (!converted) return;
  }
  // Recorded also when conversion is switched off, so that a later change is judged from the unit
  // really in use.
  PreviousAngleUnit = unit;
}

// ==================================================================== value insertion

void Calculator::InsertConstant(const std::string& text, bool isNumber) {
  if (text.empty()) return;
  Command(BaseCaption, [&] {
    // A number text is decimal whatever the display's base is, so it is either shown as it stands
    // or converted from base 10.
    if (isNumber) {
      SetDisplay(settings.InsertConstantsDecimal
                     ? text
                     : FormatInBase(ParseInBase(text, 10), DisplayBase));
      DisplayHasPoint = HasPoint(Display);
    } else {
      // Only the first character of the text names the constant.
      const char32_t letter = vx::FirstCodePoint(text);
      auto find = [letter] {
        return ConstantNames ? FindConstantByName(*ConstantNames,
                                                  static_cast<int>(ConstantNames->size()), letter)
                             : -1;
      };
      const int index = find();
      if (index < 0) {
        if (!view_.Ask || !view_.Ask("Эта константа не загружена. Загрузить?", kLoadCaption))
          return;
        // The key must be pressed again.
        if (view_.LoadUserConstants) view_.LoadUserConstants();
      } else {
        // This exception, like the one at() throws for an index beyond the values, is caught and
        // reported by Command. Only the real part of a constant reaches the display.
        if (!ConstantValues) throw std::out_of_range("no constant values");
        const long double value = ConstantValues->at(static_cast<std::size_t>(index)).RealPart();
        SetDisplay(FormatInBase(value, settings.InsertConstantsDecimal ? 10 : DisplayBase));
        DisplayHasPoint = HasPoint(Display);
      }
    }
    // The next digit replaces the constant, while an operator or "=" takes it as an operand just
    // entered.
    EntryInProgress = false;
    OperandEntered = true;
    ConstantInserted = true;
    if (EqualsDone) SetAns("");
  });
}

// ==================================================================== memory cells

std::string Calculator::MemoryCellText(int n) const {
  // Cells are numbered from 1; at() throws for a number outside the list.
  return "Ячейка № " + std::to_string(n) + " : " +
         MemoryCellValues.at(static_cast<std::size_t>(n - 1));
}

std::string ValueInsertText(long double value) { return Shown(RoundTripText(value)); }

std::string Calculator::MemoryCellRecallText(int n) const {
  // Made from the stored number and not from the cell's shown text, which depends on the output
  // format.
  return ValueInsertText(MemoryCells.at(static_cast<std::size_t>(n - 1)));
}

void Calculator::ShowMemoryCells() {
  if (view_.ShowMemoryCells) view_.ShowMemoryCells();
}

void Calculator::SetMemoryCellCount(int count, const std::string* file, bool createMissing) {
  count = std::max(count, 0);
  // Absent means that the cells keep their values; present but empty means that every cell becomes
  // zero.
  std::optional<std::vector<std::pair<long double, std::string>>> tokens;
  std::exception_ptr failure;
  // The failure is kept for the end rather than thrown here, so that the cells are still resized
  // and shown.
  auto fail = [&](const std::string& why) {
    MemoryFileFailure = why;
    failure = std::make_exception_ptr(AException(why));
  };
  if (file) {
    vx::TextDamage damage = vx::TextDamage::None;
    const std::optional<std::string> text = vx::ReadTextFile(*file, &damage);
    if (text) {
      try {
        tokens = ReadMemoryFileText(*text, count);
        MemoryFileFailure.clear();
      } catch (const AException& e) {
        fail(e.message);
      }
    } else if (damage != vx::TextDamage::None) {
      fail(vx::DamagedFileText("Файл ячеек памяти", *file, damage));
    } else if (vx::NothingAtPath(*file)) {
      // Missing: nothing of it to keep. A FIFO, a device or a link to
      // nothing is there: it is said and left alone, never created over.
      MemoryFileFailure.clear();
      // A file just created holds nothing, so the empty list resets the cells to match it.
      if (createMissing) {
        vx::WriteNewTextFile(*file, "");
        tokens.emplace();
      } else {
        // Thrown later for the caller, but not noted in MemoryFileFailure, since a missing file
        // has no contents that need keeping.
        failure = std::make_exception_ptr(AException(NoFileToReadText));
      }
    } else {
      fail(NoFileToReadText);
    }
  }
  // Cells below the new count keep their values, added ones start at zero, and those beyond it are
  // dropped. Both lists are resized together because they share one index.
  MemoryCells.resize(static_cast<std::size_t>(count), 0.0L);
  MemoryCellValues.resize(static_cast<std::size_t>(count), "0");
  if (tokens) {
    for (std::size_t n = 0; n < MemoryCells.size(); ++n) {
      // A file with fewer numbers than cells leaves the rest zero: with three numbers and a count
      // of 5, cells 4 and 5 are 0.
      const bool given = n < tokens->size();
      MemoryCells[n] = given ? (*tokens)[n].first : 0.0L;
      MemoryCellValues[n] = given ? Shown((*tokens)[n].second) : "0";
    }
  }
  ShowMemoryCells();
  // Last, so that the caller gets the exception with the two lists consistent and the view up to
  // date.
  if (failure) std::rethrow_exception(failure);
}

void Calculator::PressMemoryCell(int n) {
  if (n < 1 || n > static_cast<int>(MemoryCells.size())) return;
  Command(MemoryCellCaption, [&] {
    // Finishes the pending calculation first, so that its result, not its right operand, goes into
    // the cell.
    if (settings.EqualsBeforeMemoryStore) PressEquals();
    long double& cell = MemoryCells[static_cast<std::size_t>(n - 1)];
    // The display is parsed before the cell is assigned, so a failed parse leaves the cell as it
    // was. With 10 in the cell and "11" shown in base 16, operation 0 stores 10 + 17 = 27.
    // Operation 3 recalls the cell by way of InsertConstant, as a decimal number.
    switch (MemoryOperation) {
      case 0: cell = FAdd(cell, ParseInBase(Display, DisplayBase)); break;
      case 1: cell = FSub(cell, ParseInBase(Display, DisplayBase)); break;
      case 2: cell = ParseInBase(Display, DisplayBase); break;
      case 3: InsertConstant(MemoryCellRecallText(n), true); break;
      case 4: cell = 0; break;
      default: break;
    }
    MemoryCellValues[static_cast<std::size_t>(n - 1)] = CellValueText(cell);
    ShowMemoryCells();
    EntryInProgress = false;
  });
}

void Calculator::ClearMemory() {
  std::fill(MemoryCells.begin(), MemoryCells.end(), 0.0L);
  std::fill(MemoryCellValues.begin(), MemoryCellValues.end(), std::string("0"));
  ShowMemoryCells();
}

void Calculator::SaveMemoryCells(const std::string& file) {
  // A failed write is thrown to the caller, and the record of an earlier reading failure then
  // remains.
  if (!vx::WriteTextFile(file, MemoryFileText(MemoryCells, static_cast<int>(MemoryCells.size()))))
    throw AException(NoFileToWriteText);
  // The file holds the cells now, whatever it held before.
  MemoryFileFailure.clear();
}

// ==================================================================== bases

long double Calculator::ParseInBase(const std::string& text, std::int32_t base) {
  // Supplies the settings and the view's callbacks to the free function. The qualification is
  // needed: inside the class the bare name would find this member.
  return calc::ParseInBase(text, base, view_.ShowIndicator, settings, view_.Ask);
}

std::string Calculator::FormatInBase(long double x, std::int32_t base) {
  return calc::FormatInBase(x, base, view_.ShowIndicator, settings.BaseFractionDigits, settings);
}

std::string Calculator::ConvertBase(const std::string& text, std::int32_t source,
                                    std::int32_t target) {
  if (target > 36) {
    if (view_.Notice) view_.Notice("Основание системы счисления не может быть > 36. Выставлено 36");
    target = 36;
  } else if (target < 2) {
    if (view_.Notice) view_.Notice("Основание системы счисления не может быть < 2. Выставлено 2");
    target = 2;
  }
  // Done before the equal-base return, so that the next digit starts a new number even when the
  // text does not change.
  EntryInProgress = false;
  // The text is returned as it is, so a needless round trip through a number cannot alter its
  // digits.
  if (source == target) return text;
  return FormatInBase(ParseInBase(text, source), target);
}

// ==================================================================== two-operand operations

long double Calculator::ApplyBinaryOperation(char code, long double a, long double b) {
  // The arithmetic codes return from this first switch at full precision. The rest fall through to
  // 32-bit integers, except that an unknown code gives b back unconverted.
  switch (code) {
    case '+': return FAdd(a, b);
    case '-': return FSub(a, b);
    case '*': return FMul(a, b);
    case '/': return FDiv(a, b);
    case '^': {
      const long double power = std::pow(a, b);
      // An overflowing power lights the indicator and its value is still returned, whereas the
      // function keys turn an overflow into an exception.
      if (vx::RangeError(power, a, b)) ShowIndicator(true);
      return power;
    }
    case 'm':
      // The exact remainder, with the sign of a; a remainder by zero is an
      // invalid operation.
      return vx::CheckFp(std::fmod(a, b), a, b);
    default:
      break;
  }
  const std::int32_t A = vx::TruncLow32(a);
  const std::int32_t B = vx::TruncLow32(b);
  const bool bits = switches.BitwiseLogic;
  std::int32_t r = 0;
  switch (code) {
    // Each code has a bitwise and a logical form: for 12 and 10, 'a' gives 8 bit by bit and 1
    // logically. The logical 'x' and 'e' compare the values themselves, so 12 and 10 count as
    // different although both are nonzero.
    case 'a': r = bits ? (A & B) : (A != 0 && B != 0); break;
    case 'o': r = bits ? (A | B) : (A != 0 || B != 0); break;
    case 'x': r = bits ? (A ^ B) : (A != B); break;
    case 'e': r = bits ? ~(A ^ B) : (A == B); break;
    case 'i': r = bits ? (~A | B) : (A == 0 || B != 0); break;
    case 'f': r = bits ? (A & ~B) : (A != 0 && B == 0); break;
    case 's': r = bits ? ~(A & B) : !(A != 0 && B != 0); break;
    case 'p': r = bits ? ~(A | B) : (A == 0 && B == 0); break;
    case 'l':
    case 'r':
      if (switches.BinaryShifts) {
        // The count's low 5 bits, as the processor takes it (a negative
        // count too).
        const int count = B & 31;
        // Shifted as unsigned, so that bits pushed into or past the sign bit are simply lost. The
        // count 33 acts as 1, and -1 as 31.
        r = code == 'l' ? static_cast<std::int32_t>(static_cast<std::uint32_t>(A) << count)
                        : A >> count;
      } else {
        // Here a shift moves digits of the left operand's base: in base 10, 12 shifted left by 2
        // is 1200 and 1234 shifted right by 2 is 12.
        const std::int32_t factor = IntPower(LeftBase, B);
        r = code == 'l' ? vx::WrapMul(A, factor) : vx::CheckedDiv(A, factor);
      }
      break;
    default:
      // No operation chosen yet: the right operand.
      return b;
  }
  return static_cast<long double>(r);
}

void Calculator::PressBinaryOperator(char code) {
  ShowIndicator(false);
  if (Display.empty()) return;
  // With no new operand the key only corrects the operation: "5 + *" leaves 5 waiting to be
  // multiplied.
  if (!settings.RepeatOperandOnOperation && !OperandEntered) {
    SetOperation(code);
    return;
  }
  // There is nothing to compute yet, or the last calculation was closed by "=", so the display
  // opens a new one.
  if (Ans.empty() || EqualsDone) {
    // The display becomes the left operand, in the left operand's base.
    if (settings.AnsToCommonBase) LeftBase = DisplayBase;
    if (LeftBase == DisplayBase) {
      SetAns(Display);
    } else {
      const std::string display = Display;
      Guarded([&] { SetAns(ConvertBase(display, DisplayBase, LeftBase)); });
    }
    ShowLeftBase();
    EqualsDone = false;
  } else {
    Guarded([&] {
      const long double b = ParseInBase(Display, DisplayBase);
      const long double a = ParseInBase(Ans, LeftBase);
      // Applies the operation stored earlier, not the key just pressed, so chains run from left to
      // right: in 2 + 3 * 4 = the "*" first makes 5, and "=" then gives 20.
      const long double x = ApplyBinaryOperation(PendingOperation, a, b);
      // LeftBase may move only after Ans has been parsed in it, and before the result is written
      // in the new base.
      if (settings.AnsToCommonBase) LeftBase = DisplayBase;
      SetAns(FormatInBase(x, LeftBase));
      SetDisplay(settings.AnsToCommonBase ? Ans : FormatInBase(x, DisplayBase));
    });
    ShowLeftBase();
    ShowDisplayBase();
    DisplayHasPoint = HasPoint(Display);
    LastDisplayText = Display;
  }
  // Must follow the SetDisplay calls above, which turn OperandEntered on when the text changes.
  OperandEntered = false;
  EntryInProgress = false;
  SetOperation(code);
}

void Calculator::PressEquals() {
  ShowIndicator(false);
  EntryInProgress = false;
  if (!settings.RepeatOperandOnEquals && !OperandEntered) return;
  if (Ans.empty()) return;
  // Saved here because showing the result overwrites LastDisplayText. After 2 + 3 = a repeated "="
  // finds Ans "5" and the right operand "3", and gives 8.
  const std::string right = LastDisplayText;
  Guarded([&] {
    const long double a = ParseInBase(Ans, LeftBase);
    const long double b = ParseInBase(right, DisplayBase);
    const long double x = ApplyBinaryOperation(PendingOperation, a, b);
    // The result takes the display's base, so that the one text can serve as both Ans and Display.
    LeftBase = DisplayBase;
    SetAns(FormatInBase(x, LeftBase));
  });
  SetDisplay(Ans);
  ShowLeftBase();
  ShowDisplayBase();
  DisplayHasPoint = HasPoint(Display);
  // The right operand survives for the next "=".
  LastDisplayText = right;
  // Set after SetDisplay, which would otherwise leave it on. When off, a second "=" does nothing
  // unless RepeatOperandOnEquals allows it.
  OperandEntered = settings.AllowRepeatedEquals;
  // Makes the next digit clear Ans and the next operator take the display as a new left operand.
  EqualsDone = true;
}

// ==================================================================== one-argument functions

void Calculator::ApplyFunctionKey(const std::string& name, bool builtin) {
  ShowIndicator(false);
  if (name.empty() || Display.empty()) return;
  long double x = ParseInBase(Display, DisplayBase);
  // The pending operation is carried out first: with this setting 9 + 16 followed by the root key
  // gives 5, the root of 25. If that step fails, x remains the displayed number.
  if (settings.UnaryOnPreviousResult && !Ans.empty()) {
    Guarded([&] {
      const long double a = ParseInBase(Ans, LeftBase);
      x = ApplyBinaryOperation(PendingOperation, a, x);
    });
    if (settings.ClearLeftOperandOnUnary) SetAns("");
  }
  // A failed function leaves the display unchanged, since SetDisplay is reached only with a
  // finished value.
  Guarded([&] {
    const long double value = EvaluateCalculatorFunction(name, x, builtin);
    SetDisplay(FormatInBase(value, DisplayBase));
  });
  ShowDisplayBase();
  ShowLeftBase();
  DisplayHasPoint = HasPoint(Display);
  LastDisplayText = Display;
  EntryInProgress = false;
  OperandEntered = true;
  if (settings.AnsToCommonBase) {
    Guarded([&] { SetAns(ConvertBase(Ans, LeftBase, DisplayBase)); });
    LeftBase = DisplayBase;
    ShowLeftBase();
  }
}

long double Calculator::EvaluateCalculatorFunction(const std::string& name, long double x,
                                                   bool builtin) {
  if (!builtin) return UserFunction(name, x);
  bool rangeError = false;
  const long double value = BuiltinFunction(name, x, rangeError);
  // The overflowed value is thrown away, so the display keeps the argument.
  if (rangeError) throw AException(FunctionOverflowText);
  return value;
}

long double Calculator::UserFunction(const std::string& name, long double x) {
  // Reads the list anew on each call, so the second search sees what loading has added.
  auto find = [&name] {
    return FunctionNames
               ? FindFunctionByName(*FunctionNames, static_cast<int>(FunctionNames->size()), name)
               : -1;
  };
  if (find() < 0) {
    // A refusal, or a load that does not bring the function, gives 0 and no error.
    if (!view_.Ask || !view_.Ask(kNotLoadedQuestion, kLoadCaption)) return 0;
    if (view_.LoadUserFunctions) view_.LoadUserFunctions();
    if (find() < 0) return 0;
  }
  // The call is translated with a placeholder argument whose leaf then
  // takes the value itself, at its full precision (a text in the output
  // format would pass only the digits it shows).
  std::string text = name + "(0)";
  Formula call;
  ParseFormula(call, text);
  // The tree's shape is checked before its argument leaf is written through the pointers.
  if (!IsUnary(call.root) || !IsNumberLeaf(call.root->right))
    throw std::logic_error("a function call that is no call");
  call.root->right->number = static_cast<double>(x);
  const long double value = CalcWithParameters(call);
  if (vx::RangeError(value, x)) throw AException(FunctionOverflowText);
  return value;
}

long double Calculator::BuiltinFunction(const std::string& name, long double x,
                                        bool& rangeError) {
  const auto found = BuiltinNames().find(name);
  if (found == BuiltinNames().end()) throw std::invalid_argument("no calculator function " + name);
  const Runtime runtime{rangeError};
  const bool degrees = switches.Degrees;
  // The argument of a trigonometric function, in the angle unit.
  auto angle = [&] { return ReducedAngle(x, degrees); };
  // An inverse trigonometric result, in degrees when asked.
  auto inverse = [&](long double r) {
    // Both the unit and the setting must ask for degrees; then arcsin 1 gives 90 and not π/2.
    return degrees && settings.InverseTrigInDegrees ? FMul(r, FMul(180.0L, 1.0L / Pi)) : r;
  };
  auto square = [&](long double v) { return runtime(std::pow(v, 2.0L), v, 2); };
  const std::int32_t A = vx::TruncLow32(x);

  switch (found->second) {
    case Fn::Exp: return runtime(std::exp(x), x);
    case Fn::TenPower: return runtime(std::pow(10.0L, x), 10, x);
    case Fn::Sqrt:
      // NaN makes such comparisons false, so it passes the domain test and comes out of the
      // function as NaN.
      if (x < 0) Domain("Недопустимый аргумент под радикалом");
      return std::sqrt(x);
    case Fn::Square: return square(x);
    case Fn::Cube: return runtime(std::pow(x, 3.0L), x, 3);
    case Fn::Reciprocal:
      if (x == 0) Domain("Недопустимый аргумент в знаменателе");
      return FDiv(1.0L, x);
    case Fn::Ln:
    case Fn::Log2:
    case Fn::Log10:
      if (x <= 0) Domain("Недопустимый аргумент логарифма");
      if (found->second == Fn::Ln) return std::log(x);
      if (found->second == Fn::Log10) return std::log10(x);
      return FDiv(std::log(x), std::log(2.0L));
    case Fn::Sin: {
      const Angle a = angle();
      return Sine(a.t, a.quarter);
    }
    case Fn::Cos: {
      const Angle a = angle();
      // The cosine is the sine one right angle further on. For 60°, q is 1 and the remainder -30°,
      // so Sine(-30°, 2) = -sin(-30°) = 0.5.
      return Sine(a.t, a.quarter + 1);
    }
    // An odd number of right angles turns the tangent into minus the
    // cotangent; a pole divides by zero as the settings say.
    case Fn::Tg: {
      const Angle a = angle();
      // For 120° the quarter is 1 and the remainder 30°, giving -1/tan 30° ≈ -1.732.
      return a.quarter % 2 == 0 ? std::tan(a.t) : FDiv(-1.0L, std::tan(a.t));
    }
    case Fn::Ctg: {
      const Angle a = angle();
      return a.quarter % 2 == 0 ? FDiv(1.0L, std::tan(a.t)) : -std::tan(a.t);
    }
    case Fn::Sec: {
      const Angle a = angle();
      const long double c = Sine(a.t, a.quarter + 1);
      // In degrees the cosine of 90° is exactly zero and is caught here. In radians the rounded
      // π/2 leaves a tiny cosine and so a very large secant.
      if (c == 0) Domain("Недопустимый аргумент секанса");
      return FDiv(1.0L, c);
    }
    case Fn::Csc: {
      const Angle a = angle();
      const long double s = Sine(a.t, a.quarter);
      if (s == 0) Domain("Недопустимый аргумент косеканса");
      return FDiv(1.0L, s);
    }
    case Fn::Arcsin:
      if (x < -1 || x > 1) Domain("Недопустимый аргумент арксинуса");
      return inverse(std::asin(x));
    case Fn::Arccos:
      if (x < -1 || x > 1) Domain("Недопустимый аргумент арккосинуса");
      return inverse(std::acos(x));
    case Fn::Arctg: return inverse(std::atan(x));
    // π/2 − arctan x cancels for large x, where it is arctan(1/x).
    case Fn::Arcctg: return inverse(x > 1 ? std::atan(1 / x) : FSub(HalfPi, std::atan(x)));
    case Fn::Sh: return runtime(std::sinh(x), x);
    case Fn::Ch: return runtime(std::cosh(x), x);
    case Fn::Th: return std::tanh(x);
    case Fn::Cth: {
      const long double t = std::tanh(x);
      if (t == 0) Domain("Недопустимый аргумент котангенса");
      return FDiv(1.0L, t);
    }
    // Where ch x and sh x leave the range, their reciprocals lie below
    // the normal range: 2e^-|x|.
    case Fn::Sech: {
      const long double c = std::cosh(x);
      if (c == 0) Domain("Недопустимый аргумент секанса");
      if (std::isinf(c) && std::isfinite(x)) return 2 * std::exp(-std::fabs(x));
      return FDiv(1.0L, c);
    }
    case Fn::Csch: {
      const long double s = std::sinh(x);
      if (s == 0) Domain("Недопустимый аргумент косеканса");
      if (std::isinf(s) && std::isfinite(x)) return std::copysign(2 * std::exp(-std::fabs(x)), x);
      return FDiv(1.0L, s);
    }
    // The inverse hyperbolic functions by forms that neither cancel nor
    // square a large argument, so every finite value is reached; their
    // domains are those the logarithms' arguments allowed.
    case Fn::Arsh: return std::asinh(x);
    case Fn::Arch:
      if (x < 1) Domain("Недопустимый аргумент гиперболического арккосинуса");
      return std::acosh(x);
    case Fn::Arth:
      if (std::fabs(x) >= 1) Domain("Недопустимый аргумент гиперболического арктангенса");
      return std::atanh(x);
    case Fn::Arcth:
      // ½ ln((x + 1)/(x − 1)) = ½ ln(1 + 2/(|x| − 1)) for x > 1, and odd.
      if (std::fabs(x) <= 1) Domain("Недопустимый аргумент гиперболического арккотангенса");
      // For x = 3 this is ½ ln(1 + 2/2) ≈ 0.3466, and -3 gives the same with a minus sign.
      return std::copysign(0.5L * std::log1p(2 / (std::fabs(x) - 1)), x);
    case Fn::Arsech:
      // ln((1 + √(1 − x²))/x) = ln(1 + ((1 − x) + √((1 − x)(1 + x)))/x).
      if (x <= 0 || x > 1) Domain("Недопустимый аргумент гиперболического арсеканса");
      if (x < kTiny) return kLn2 - std::log(x);
      // x = 0.5 gives ln(1 + (0.5 + 0.8660)/0.5) ≈ 1.317, and x = 1 gives exactly 0.
      return std::log1p(((1 - x) + std::sqrt((1 - x) * (1 + x))) / x);
    case Fn::Arcsch:
      // arsh(1/x).
      if (x == 0) Domain("Недопустимый аргумент гиперболического аркосеканса");
      // Avoids 1/x, which would overflow for the smallest arguments.
      if (std::fabs(x) < kTiny) return std::copysign(kLn2 - std::log(std::fabs(x)), x);
      return std::asinh(1 / x);
    case Fn::Abs: return std::fabs(x);
    // The fraction keeps the sign of x: -2.7 gives -0.7.
    case Fn::Fract: return FSub(x, std::trunc(x));
    case Fn::Round: {
      const long double whole = std::trunc(x);
      // Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3, while 2.4 becomes 2.
      if (std::fabs(FSub(x, whole)) < 0.5L) return whole;
      return x < 0 ? FSub(whole, 1) : FAdd(whole, 1);
    }
    case Fn::Int: return std::trunc(x);
    // Zero counts as positive, so its sign is 1.
    case Fn::Sign: return x < 0 ? -1 : 1;
    case Fn::Not:
      // For 5 the bitwise form gives -6 and the logical one 0.
      return switches.BitwiseLogic ? ~A : (A == 0 ? 1 : 0);
    case Fn::Shl:
      // Moves by one place: a binary one by adding the number to itself, or else one digit of the
      // display's base, so 12 in base 10 becomes 120.
      return switches.BinaryShifts ? vx::WrapAdd(A, A) : vx::WrapMul(A, DisplayBase);
    case Fn::Shr:
      // The binary form keeps the sign and rounds down, so -3 gives -2. The other form drops the
      // last digit in the display's base: 12 in base 10 becomes 1.
      return switches.BinaryShifts ? A >> 1 : vx::CheckedDiv(A, DisplayBase);
    case Fn::Factorial: return Factorial(x, false);
    case Fn::DoubleFactorial: return Factorial(x, true);
  }
  // No listed function gets here, since each case returns or throws; it only gives the compiler a
  // value for every path.
  return x;
}

}  // namespace calc
