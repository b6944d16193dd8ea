/*
 * Converts single matrix cells to text and back, with one overload for each element type. Real and
 * complex output follows the format passed in, whose separator is put in force for the call and
 * then restored. Reading takes no format.
 */
#include "matrixtools/MatrixCells.h"

#include <utility>

#include "engine/Parser.h"
#include "engine/Text.h"
#include "platform/CConv.h"
#include "platform/Decimal.h"
#include "platform/FloatFormat.h"
#include "settings/UserDefinitions.h"

namespace {

// The decimal separator of a format in force for the guard's lifetime.
class SeparatorGuard {
 public:
  explicit SeparatorGuard(char decimal) : saved_(vx::DecimalSeparator) {
    if (decimal != saved_) vx::SetNumberSeparators(decimal);
  }
  ~SeparatorGuard() {
    // Compares with the separator now in force, so a change made during the guard's lifetime is
    // undone too.
    if (vx::DecimalSeparator != saved_) vx::SetNumberSeparators(saved_);
  }
  SeparatorGuard(const SeparatorGuard&) = delete;
  SeparatorGuard& operator=(const SeparatorGuard&) = delete;

 private:
  char saved_;
};

// Does not set the separator itself; the caller must hold a SeparatorGuard.
std::string RealText(double value, const CellFormat& format) {
  const OutputFormatSettings& s = format.Output;
  return FloatToText(s.Notation, s.DoublePrecision, s.DoubleDigits, s.FormatString, value);
}

bool IsBlank(const std::string& text) {
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
  // An empty text counts as blank too.
  return true;
}

}  // namespace

CellFormat CurrentCellFormat() { return {OutputFormat, vx::DecimalSeparator}; }

std::string CellText(double value, const CellFormat& format) {
  SeparatorGuard separator(format.Decimal);
  return RealText(value, format);
}

std::string CellText(std::int32_t value, const CellFormat&) { return IntToText(value); }

std::string CellText(const std::complex<double>& value, const CellFormat& format) {
  SeparatorGuard separator(format.Decimal);
  // The plus sign is written whatever the sign of the imaginary part: 1 and -2 give the form
  // 1+-2i.
  return RealText(value.real(), format) + "+" + RealText(value.imag(), format) + "i";
}

std::string CellText(const Formula& value, const CellFormat&) { return userdefs::StoredFormula(value); }

void ReadCell(const std::string& text, double& cell) {
  // A copy, since the comma is replaced in place: 2,5 is read as 2.5.
  std::string number = text;
  CommaToPoint(number);
  cell = vx::ReadDecimal(number);
}

void ReadCell(const std::string& text, std::int32_t& cell) { cell = vx::Atol32(text); }

void ReadCell(const std::string& text, std::complex<double>& cell) { cell = TextToComplex(text); }

void ReadCell(const std::string& text, Formula& cell) {
  if (IsBlank(text)) {
    // A blank cell means zero and never reaches the parser.
    cell = 0.0;
    return;
  }
  std::string expression = text;
  // Parsed aside, so a text that fails to parse leaves the cell as it was.
  Formula parsed;
  ParseFormula(parsed, expression);
  cell = std::move(parsed);
}
