#include "platform/FloatFormat.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <string_view>

namespace vx {

char DecimalSeparator = '.';
char ThousandSeparator = ',';

void SetNumberSeparators(char decimal) {
  DecimalSeparator = decimal;
  ThousandSeparator = decimal == ',' ? ' ' : ',';
}

namespace {

// kMaxPrecision: significant digits a format may ask for.
// kRawDigits: digits of the quick correctly rounded conversion; at least two
//   more than kMaxPrecision, so that a rounding decision can be read from it
//   except when its tail sits next to a half.
// kExactDigits: enough digits for the complete decimal expansion of any
//   value of the type (double: at most 767 significant digits; the 80-bit
//   type: at most about 11500).
template <class T>
struct Limits;
template <>
struct Limits<double> {
  static constexpr int kMaxPrecision = 15;
  static constexpr int kRawDigits = 17;
  static constexpr int kExactDigits = 780;
};
template <>
struct Limits<long double> {
  static constexpr int kMaxPrecision = 18;
  static constexpr int kRawDigits = 21;
  static constexpr int kExactDigits = 11600;
};

constexpr int kNoDecimalLimit = 100000;

// A rounded magnitude: 0.d[0]d[1]...d[count-1] x 10^exponent, d[0] != '0',
// no trailing zeros; count == 0 is zero.
struct Digits {
  char d[24];
  int count = 0;
  int exponent = 0;

  char At(int index) const { return index >= 0 && index < count ? d[index] : '0'; }
};

// Writes the significant digits of a finite positive value with `fraction`
// digits after the first one (correctly rounded, locale- and rounding-mode-
// independent) to out, without the point; returns the decimal exponent of
// the scientific form (value = out[0].out[1]... x 10^result).
template <class T>
int ScientificDigits(T value, int fraction, char* buffer, std::size_t size, char* out) {
  auto result =
      std::to_chars(buffer, buffer + size, value, std::chars_format::scientific, fraction);
  const char* p = buffer;
  const char* end = result.ptr;
  int n = 0;
  for (; p != end && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') out[n++] = *p;
  }
  int exponent = 0;
  std::from_chars(p + 1 + (p[1] == '+'), end, exponent);
  return exponent;
}

// Whether tail (len >= 2 digits) is within one unit of its half, 500..0:
// 499..9, 500..0 or 500..01. Elsewhere the quick digits, which are within
// one unit of the exact value, decide the rounding as the exact value does.
// std::to_chars rounds correctly, so only 500..0 is truly undecided; the
// margin keeps the decision right for a conversion rounded either way.
bool NearHalf(const char* tail, int len) {
  if (tail[0] == '4') {
    for (int i = 1; i < len; ++i)
      if (tail[i] != '9') return false;
    return true;
  }
  if (tail[0] != '5') return false;
  for (int i = 1; i < len - 1; ++i)
    if (tail[i] != '0') return false;
  return tail[len - 1] == '0' || tail[len - 1] == '1';
}

// Rounds a finite positive value half away from zero to at most `precision`
// significant digits and at most `decimals` digits after the point.
template <class T>
Digits RoundValue(T value, int precision, int decimals) {
  constexpr int kRaw = Limits<T>::kRawDigits;
  char buffer[48];
  char raw[kRaw + 1];
  int exponent = ScientificDigits(value, kRaw - 1, buffer, sizeof buffer, raw) + 1;

  Digits result;
  int keep = precision;
  if (exponent + decimals < keep) keep = exponent + decimals;
  if (keep < 0) return result;  // below half a unit of the last decimal

  const char* source = raw;
  std::unique_ptr<char[]> exact;
  if (NearHalf(raw + keep, kRaw - keep)) {
    // The decision lies within the quick conversion's error: take the
    // complete expansion, where a tie is a '5' followed by zeros only.
    constexpr int kExact = Limits<T>::kExactDigits;
    constexpr std::size_t kSize = kExact + 32;
    exact.reset(new char[2 * kSize]);
    exponent = ScientificDigits(value, kExact - 1, exact.get(), kSize, exact.get() + kSize) + 1;
    source = exact.get() + kSize;
  }

  std::memcpy(result.d, source, keep);
  int count = keep;
  if (source[keep] >= '5') {
    int i = count - 1;
    while (i >= 0 && result.d[i] == '9') --i;
    if (i < 0) {
      result.d[0] = '1';
      count = 1;
      ++exponent;
    } else {
      ++result.d[i];
      count = i + 1;
    }
  }
  while (count > 0 && result.d[count - 1] == '0') --count;
  result.count = count;
  result.exponent = count > 0 ? exponent : 0;
  return result;
}

// Writes an exponent through put: '-' when negative, '+' when positive
// and alwaysSign, then its digits with leading zeros up to minDigits.
template <class Put>
void WriteExponent(int exponent, bool alwaysSign, int minDigits, Put&& put) {
  if (exponent < 0) {
    put('-');
    exponent = -exponent;
  } else if (alwaysSign) {
    put('+');
  }
  char digits[12];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + exponent % 10);
    exponent /= 10;
  } while (exponent != 0);
  for (int i = n; i < minDigits; ++i) put('0');
  while (n > 0) put(digits[--n]);
}

// Output of FloatToStrF: never longer than a sign, 18 integer digits, the
// point and 18 decimals, or a scientific form.
class Writer {
 public:
  void Put(char c) { text_[length_++] = c; }
  void Repeat(char c, int n) {
    for (int i = 0; i < n; ++i) Put(c);
  }
  void Append(const char* s, int n) {
    std::memcpy(text_ + length_, s, n);
    length_ += n;
  }
  void PutExponent(int exponent, bool alwaysSign, int minDigits) {
    WriteExponent(exponent, alwaysSign, minDigits, [this](char c) { Put(c); });
  }
  std::string Text() const { return std::string(text_, length_); }

 private:
  char text_[64];
  int length_ = 0;
};

int Clamp(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

template <class T>
bool SpecialText(T value, std::string& text) {
  if (std::isnan(value)) {
    text = "NAN";
    return true;
  }
  if (std::isinf(value)) {
    text = value < 0 ? "-INF" : "INF";
    return true;
  }
  return false;
}

// General form of rounded digits (count > 0) with the given precision.
void WriteGeneral(Writer& out, bool negative, const Digits& v, int precision) {
  if (negative) out.Put('-');
  const int e = v.exponent;
  if (e <= precision && e >= -4) {
    if (e <= 0) {
      out.Put('0');
      out.Put(DecimalSeparator);
      out.Repeat('0', -e);
      out.Append(v.d, v.count);
    } else if (e >= v.count) {
      out.Append(v.d, v.count);
      out.Repeat('0', e - v.count);
    } else {
      out.Append(v.d, e);
      out.Put(DecimalSeparator);
      out.Append(v.d + e, v.count - e);
    }
    return;
  }
  out.Put(v.d[0]);
  if (v.count > 1) {
    out.Put(DecimalSeparator);
    out.Append(v.d + 1, v.count - 1);
  }
  out.Put('E');
  out.PutExponent(e - 1, false, 0);
}

template <class T>
std::string FloatToStrFImpl(T value, FloatFormatKind format, int precision, int digits) {
  std::string special;
  if (SpecialText(value, special)) return special;
  precision = Clamp(precision, 1, Limits<T>::kMaxPrecision);
  const bool negative = value < 0;
  const T magnitude = std::fabs(value);
  Writer out;

  switch (format) {
    case FloatFormatKind::Exponent: {
      const int exponentDigits = Clamp(digits, 0, 4);
      Digits v;
      if (magnitude != 0) v = RoundValue(magnitude, precision, kNoDecimalLimit);
      if (negative && v.count > 0) out.Put('-');
      out.Put(v.At(0));
      if (precision > 1) {
        out.Put(DecimalSeparator);
        for (int i = 1; i < precision; ++i) out.Put(v.At(i));
      }
      out.Put('E');
      out.PutExponent(v.count > 0 ? v.exponent - 1 : 0, true, exponentDigits);
      break;
    }
    case FloatFormatKind::Fixed: {
      const int decimals = Clamp(digits, 0, 18);
      Digits v;
      if (magnitude != 0) v = RoundValue(magnitude, precision, decimals);
      if (v.exponent > precision) {
        WriteGeneral(out, negative, v, precision);
        break;
      }
      if (negative && v.count > 0) out.Put('-');
      if (v.exponent <= 0) {
        out.Put('0');
      } else {
        for (int i = 0; i < v.exponent; ++i) out.Put(v.At(i));
      }
      if (decimals > 0) {
        out.Put(DecimalSeparator);
        for (int k = 0; k < decimals; ++k) out.Put(v.At(v.exponent + k));
      }
      break;
    }
    case FloatFormatKind::General:
    default: {
      if (magnitude == 0) return "0";
      WriteGeneral(out, negative, RoundValue(magnitude, precision, kNoDecimalLimit), precision);
      break;
    }
  }
  return out.Text();
}

// ---- Patterns ----

enum class TokenKind { Literal, Placeholder, Point, Grouping, Exponent };

struct Token {
  TokenKind kind;
  char c = 0;               // the character (Literal, Placeholder) or 'E'/'e'
  bool alwaysSign = false;  // Exponent: "E+"
  int zeros = 0;            // Exponent: '0's after the sign
};

// Calls f(Token) for each element of one section, in order.
template <class F>
void WalkSection(std::string_view s, F&& f) {
  char quote = 0;
  bool point = false;
  bool exponent = false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (quote != 0) {
      if (c == quote)
        quote = 0;
      else
        f(Token{TokenKind::Literal, c});
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
      continue;
    }
    if (exponent) {
      f(Token{TokenKind::Literal, c});
      continue;
    }
    switch (c) {
      case '0':
      case '#':
        f(Token{TokenKind::Placeholder, c});
        break;
      case '.':
        f(Token{point ? TokenKind::Literal : TokenKind::Point, c});
        point = true;
        break;
      case ',':
        f(Token{point ? TokenKind::Literal : TokenKind::Grouping, c});
        break;
      case 'E':
      case 'e':
        if (i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-')) {
          Token t{TokenKind::Exponent, c, s[i + 1] == '+'};
          i += 2;
          while (i < s.size() && s[i] == '0') {
            ++t.zeros;
            ++i;
          }
          --i;
          exponent = true;
          f(t);
        } else {
          f(Token{TokenKind::Literal, c});
        }
        break;
      default:
        f(Token{TokenKind::Literal, c});
        break;
    }
  }
}

struct SectionShape {
  int intCount = 0;   // integer placeholders
  int minInt = 0;     // integer digits forced by '0's
  int fracCount = 0;  // fraction placeholders
  int minFrac = 0;    // fraction digits up to the last '0'
  bool point = false;
  bool grouping = false;
  bool scientific = false;
};

SectionShape Analyze(std::string_view section) {
  SectionShape shape;
  int firstIntZero = -1;
  WalkSection(section, [&](const Token& t) {
    switch (t.kind) {
      case TokenKind::Placeholder:
        if (!shape.point) {
          if (t.c == '0' && firstIntZero < 0) firstIntZero = shape.intCount;
          ++shape.intCount;
        } else {
          ++shape.fracCount;
          if (t.c == '0') shape.minFrac = shape.fracCount;
        }
        break;
      case TokenKind::Point:
        shape.point = true;
        break;
      case TokenKind::Grouping:
        shape.grouping = true;
        break;
      case TokenKind::Exponent:
        shape.scientific = true;
        break;
      case TokenKind::Literal:
        break;
    }
  });
  if (firstIntZero >= 0) shape.minInt = shape.intCount - firstIntZero;
  return shape;
}

// The digits of one number as a section writes them.
struct Layout {
  Digits v;
  int shift = 0;       // digit of power k is v.At(shift - 1 - k)
  int intLength = 0;   // integer digits written (with forced zeros)
  int fracLength = 0;  // fraction digits written
  int exponent = 0;    // scientific form's exponent

  char DigitOfPower(int k) const { return v.At(shift - 1 - k); }
};

template <class T>
Layout Arrange(const SectionShape& shape, T magnitude) {
  constexpr int kCap = Limits<T>::kMaxPrecision;
  Layout l;
  if (shape.scientific) {
    // A section with no placeholders at all still shows one digit.
    const int intDigits = shape.intCount + shape.fracCount == 0 ? 1 : shape.intCount;
    const int significant = intDigits + shape.fracCount < kCap ? intDigits + shape.fracCount : kCap;
    if (magnitude != 0) l.v = RoundValue(magnitude, significant, kNoDecimalLimit);
    l.shift = intDigits;
    if (l.v.count > 0) {
      l.intLength = intDigits;
      l.exponent = l.v.exponent - intDigits;
    } else {
      l.intLength = shape.intCount > 0 ? (shape.minInt > 1 ? shape.minInt : 1) : intDigits;
    }
  } else {
    if (magnitude != 0) l.v = RoundValue(magnitude, kCap, shape.fracCount);
    l.shift = l.v.exponent;
    l.intLength = l.v.exponent > shape.minInt ? l.v.exponent : shape.minInt;
  }
  l.fracLength = shape.fracCount;
  while (l.fracLength > shape.minFrac && l.DigitOfPower(-l.fracLength) == '0') --l.fracLength;
  return l;
}

// Writes one section for a layout; minus: whether to put '-' before the
// first character of the number.
std::string WriteSection(std::string_view section, const SectionShape& shape, const Layout& l,
                         bool minus) {
  std::string out;
  out.reserve(section.size() + 24);
  bool signPending = minus;
  auto number = [&](char c) {
    if (signPending) {
      out.push_back('-');
      signPending = false;
    }
    out.push_back(c);
  };
  const bool group = shape.grouping && !shape.scientific;
  // Integer digits of power `from` down to `to`, with grouping.
  auto integerDigits = [&](int from, int to) {
    for (int q = from; q >= to; --q) {
      number(l.DigitOfPower(q));
      if (group && q > 0 && q % 3 == 0) number(ThousandSeparator);
    }
  };
  int intIndex = 0;
  int fracIndex = 0;
  bool pointSeen = false;
  WalkSection(section, [&](const Token& t) {
    switch (t.kind) {
      case TokenKind::Literal:
        out.push_back(t.c);
        break;
      case TokenKind::Grouping:
        break;
      case TokenKind::Placeholder:
        if (!pointSeen) {
          const int power = shape.intCount - 1 - intIndex;
          if (intIndex == 0)
            integerDigits(l.intLength - 1, power);
          else if (power < l.intLength)
            integerDigits(power, power);
          ++intIndex;
        } else {
          if (fracIndex < l.fracLength) number(l.DigitOfPower(-1 - fracIndex));
          ++fracIndex;
        }
        break;
      case TokenKind::Point:
        pointSeen = true;
        if (shape.intCount == 0) integerDigits(l.intLength - 1, 0);
        if (l.fracLength > 0) number(DecimalSeparator);
        break;
      case TokenKind::Exponent:
        if (shape.intCount == 0 && !shape.point) integerDigits(l.intLength - 1, 0);
        number(t.c);
        WriteExponent(l.exponent, t.alwaysSign, t.zeros, [&](char c) { out.push_back(c); });
        break;
    }
  });
  return out;
}

// Splits pattern into at most three sections at ';' outside quotes.
int SplitSections(std::string_view pattern, std::string_view (&sections)[3]) {
  int count = 0;
  std::size_t start = 0;
  char quote = 0;
  for (std::size_t i = 0; i <= pattern.size() && count < 3; ++i) {
    if (i == pattern.size() || (quote == 0 && pattern[i] == ';')) {
      sections[count++] = pattern.substr(start, i - start);
      start = i + 1;
      continue;
    }
    const char c = pattern[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    }
  }
  return count;
}

template <class T>
std::string FormatFloatImpl(const std::string& pattern, T value) {
  if (pattern.empty() || !std::isfinite(value) || std::fabs(value) >= T(1e18))
    return FloatToStrFImpl(value, FloatFormatKind::General, 15, 0);

  std::string_view sections[3];
  const int count = SplitSections(pattern, sections);
  auto zeroSection = [&]() {
    return count >= 3 && !sections[2].empty() ? sections[2] : sections[0];
  };

  T magnitude = std::fabs(value);
  bool minus = false;
  std::string_view section;
  if (magnitude == 0) {
    section = zeroSection();
  } else if (value < 0 && count >= 2 && !sections[1].empty()) {
    section = sections[1];
  } else {
    section = sections[0];
    minus = value < 0;
  }
  if (section.empty()) return FloatToStrFImpl(value, FloatFormatKind::General, 15, 0);

  SectionShape shape = Analyze(section);
  Layout layout = Arrange(shape, magnitude);
  if (magnitude != 0 && layout.v.count == 0) {
    // Rounds to zero here: written as zero.
    section = zeroSection();
    if (section.empty()) return "0";
    minus = false;
    shape = Analyze(section);
    layout = Arrange(shape, T(0));
  }
  return WriteSection(section, shape, layout, minus);
}

}  // namespace

std::string FloatToStrF(double value, FloatFormatKind format, int precision, int digits) {
  return FloatToStrFImpl(value, format, precision, digits);
}

std::string FloatToStrF(long double value, FloatFormatKind format, int precision, int digits) {
  return FloatToStrFImpl(value, format, precision, digits);
}

std::string FormatFloat(const std::string& pattern, double value) {
  return FormatFloatImpl(pattern, value);
}

std::string FormatFloat(const std::string& pattern, long double value) {
  return FormatFloatImpl(pattern, value);
}

}  // namespace vx
