#include "engine/Text.h"

#include <cmath>
#include <string_view>
#include <vector>

#include "engine/Globals.h"
#include "engine/OutputFormat.h"
#include "platform/Decimal.h"
#include "platform/FloatFormat.h"
#include "platform/Utf8.h"

// ---------------------------------------------------------------- numbers

namespace {

constexpr vx::FloatFormatKind kFormats[] = {vx::FloatFormatKind::General,
                                            vx::FloatFormatKind::Exponent,
                                            vx::FloatFormatKind::Fixed};

template <typename Float>
std::string FloatText(std::uint8_t notation, int precision, int digits, const std::string& format,
                      Float value) {
  if (notation >= 3) return vx::FormatFloat(format, value);
  return vx::FloatToStrF(value, kFormats[notation], precision, digits);
}

}  // namespace

std::string FloatToText(std::uint8_t notation, int precision, int digits,
                        const std::string& format, double value) {
  return FloatText(notation, precision, digits, format, value);
}

std::string FloatToText(std::uint8_t notation, int precision, int digits,
                        const std::string& format, long double value) {
  return FloatText(notation, precision, digits, format, value);
}

std::string DoubleToText(double value) {
  const OutputFormatSettings& s = OutputFormat;
  return FloatToText(s.Notation, s.DoublePrecision, s.DoubleDigits, s.FormatString, value);
}

std::string IntToText(std::int32_t value) { return std::to_string(value); }

std::string ComplexToText(std::complex<double> value) {
  std::string text = DoubleToText(value.real());
  text += '+';
  text += DoubleToText(value.imag());
  text += 'i';
  return text;
}

std::string ParametherToText(const Paramether& value) {
  switch (value.Kind()) {
    case Paramether::Real:
      return DoubleToText(value.RealPart());
    case Paramether::Complex: {
      const std::complex<double> z = value.ComplexValue();
      std::string text = DoubleToText(z.real());
      if (std::fabs(z.imag()) < ZeroTolerance) return text;
      // A NaN imaginary part takes the " + " form.
      if (z.imag() < 0) {
        text += " - ";
        text += DoubleToText(-z.imag());
      } else {
        text += " + ";
        text += DoubleToText(z.imag());
      }
      text += " i";
      return text;
    }
    default:
      return std::string();
  }
}

std::string ParametherToPairText(const Paramether& value) {
  switch (value.Kind()) {
    case Paramether::Real:
      return DoubleToText(value.RealPart()) + " 0";
    case Paramether::Complex: {
      const std::complex<double> z = value.ComplexValue();
      return DoubleToText(z.real()) + " " + DoubleToText(z.imag());
    }
    default:
      return std::string();
  }
}

// ---------------------------------------------------------------- formulas

namespace {

// How a tree prints: for the display (the fewest brackets, numbers by the
// output-format settings) or as a file keeps it (exact).
struct TextStyle {
  bool exact;
  std::string (*number)(double);
};

// Whether an operand of the binary operator op that is itself a binary
// operator child must be enclosed in brackets.
bool Encloses(char32_t op, char32_t child, bool leftSide, bool exact) {
  const bool additive = child == U'+' || child == U'-';
  const bool multiplicative = child == U'*' || child == U'/';
  switch (op) {
    case U'+':
      return exact && !leftSide && additive;
    case U'-':
      return !leftSide && additive;
    case U'*':
      return additive || (exact && !leftSide && multiplicative);
    case U'/':
      return additive || (!leftSide && multiplicative);
    case U'^':
      return child != U'&' && child != U'|';
    case U'&':
      return true;
    case U'|':
      return child != U'&';
    default:
      return false;
  }
}

bool EnclosesLeft(const Operand* n, const TextStyle& style) {
  return IsBinary(n->left) && Encloses(n->letter, n->left->letter, true, style.exact);
}

bool EnclosesRight(const Operand* n, const TextStyle& style) {
  return IsBinary(n->right) && Encloses(n->letter, n->right->letter, false, style.exact);
}

void AppendNumber(std::string& out, double x, const TextStyle& style) {
  const bool negative = style.exact ? std::signbit(x) : x < 0;
  if (negative) out += '(';
  out += style.number(x);
  if (negative) out += ')';
}

// Prints a tree in order with an explicit stack: a binary node waits on the
// stack while its left operand prints, a bracket pair waits while the
// operand inside it prints. One frame per level at most, and every piece
// of text is appended once.
void AppendFormulaText(std::string& out, const Operand* tree, const TextStyle& style) {
  enum class Next : std::uint8_t { Operator, Close, CloseTwo };
  struct Frame {
    const Operand* node;
    Next next;
  };
  std::vector<Frame> stack;
  const Operand* n = tree;
  for (;;) {
    while (n) {
      if (IsLeaf(n)) {
        if (n->kind == 1)
          AppendNumber(out, n->number, style);
        else if (n->kind == 2)
          vx::AppendUtf8(out, n->letter);
        n = nullptr;
      } else if (IsUnary(n)) {
        if (n->name == "-") {
          out += "(-(";
          stack.push_back({n, Next::CloseTwo});
        } else {
          out += n->name;
          out += '(';
          stack.push_back({n, Next::Close});
        }
        n = n->right;
      } else if (IsBinary(n)) {
        if (EnclosesLeft(n, style)) out += '(';
        stack.push_back({n, Next::Operator});
        n = n->left;
      } else {
        n = nullptr;  // a bracket is no node
      }
    }
    if (stack.empty()) break;
    const Frame f = stack.back();
    stack.pop_back();
    switch (f.next) {
      case Next::Close:
        out += ')';
        break;
      case Next::CloseTwo:
        out += "))";
        break;
      case Next::Operator:
        if (EnclosesLeft(f.node, style)) out += ')';
        vx::AppendUtf8(out, f.node->letter);
        if (EnclosesRight(f.node, style)) {
          out += '(';
          stack.push_back({f.node, Next::Close});
        }
        n = f.node->right;
        break;
    }
  }
}

std::string TreeText(const Operand* tree, const TextStyle& style) {
  std::string text;
  AppendFormulaText(text, tree, style);
  // A leading '[' (a letter, or the start of a function name) would make
  // the text the polynomial shorthand.
  if (!text.empty() && text[0] == '[') {
    text.insert(text.begin(), '(');
    text += ')';
  }
  return text;
}

}  // namespace

std::string FormulaToText(const Operand* tree) {
  return TreeText(tree, {false, DoubleToText});
}

std::string FormulaToStoredText(const Operand* tree, std::string (*number)(double)) {
  return TreeText(tree, {true, number});
}

std::string FormulaToString(const Formula& formula) { return FormulaToText(formula.root); }

std::string FormulaToAnsiString(const Formula& formula) { return FormulaToText(formula.root); }

// ---------------------------------------------------------------- typed text

void CommaToPoint(char* text) {
  if (!text) return;
  for (; *text; ++text)
    if (*text == ',') *text = '.';
}

void CommaToPoint(std::string& text) {
  for (char& c : text) {
    if (c == '\0') break;
    if (c == ',') c = '.';
  }
}

std::string StripBlanks(const std::string& text) {
  std::string result;
  result.reserve(text.size());
  for (char c : text)
    if (c != ' ') result += c;
  return result;
}

// Blanks and round brackets are dropped and ',' read as '.'. The text splits
// at the first '+' or '-' that directly follows a digit or a point (so never
// at the sign of an exponent), or at a '+' that stands first; the imaginary
// part keeps a '-' as its sign. Each part is read as its leading decimal
// number (a trailing 'i' is ignored), an empty part as 0. A text that does
// not split is the imaginary part when it ends in 'i' ("-2i", "2i") and the
// real part otherwise.
std::complex<double> TextToComplex(const std::string& text) {
  std::string t;
  t.reserve(text.size());
  for (char c : text) {
    if (c == ' ' || c == '(' || c == ')') continue;
    t += c == ',' ? '.' : c;
  }
  auto numberChar = [](char c) { return (c >= '0' && c <= '9') || c == '.'; };
  const std::string_view view(t);
  for (std::size_t p = 0; p < t.size(); ++p) {
    const char c = t[p];
    if (c == '+' && p == 0) return {0.0, vx::ReadDecimal(view.substr(1))};
    if ((c == '+' || c == '-') && p > 0 && numberChar(t[p - 1])) {
      const double re = vx::ReadDecimal(view.substr(0, p));
      return {re, vx::ReadDecimal(view.substr(c == '+' ? p + 1 : p))};
    }
  }
  if (!t.empty() && t.back() == 'i') return {0.0, vx::ReadDecimal(view)};
  return {vx::ReadDecimal(view), 0.0};
}

long double ToDouble(double value) { return value; }

long double ToDouble(std::int32_t value) { return value; }

long double ToDouble(std::complex<double> value) {
  return std::hypot(static_cast<long double>(value.real()),
                    static_cast<long double>(value.imag()));
}

long double ToDouble(const Formula& value) {
  return IsNumberLeaf(value.root) ? value.root->number : 1.0L;
}
