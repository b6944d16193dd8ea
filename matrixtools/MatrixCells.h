#pragma once
// The texts of matrix cells in the grids of the matrix windows: one writer
// and one reader per element type, and a grid filled from a matrix or read
// into one.
//
// Writers: a real value by the output-format settings (DoubleToText); an
// integer in decimal; a complex value as re + "+" + im + "i" (1+-2i); a
// formula in its stored form (StoredFormula), which the parser reads back
// as the same tree. Numbers are written with the decimal separator of the
// format.
// Readers, for text typed or pasted: a real number with ',' or '.' as its
// point, the longest leading number taken and 0 when there is none (2,5 and
// 2.5 give 2.5, 1e3x gives 1000); an integer as atol reads it (2,5 gives
// 2); a complex value by TextToComplex; a formula by the parser, its syntax
// errors raised, and an empty or blank text read as the number 0, as an
// empty number cell reads 0.
#include <complex>
#include <cstdint>
#include <string>

#include "engine/Formula.h"
#include "engine/OutputFormat.h"
#include "values/Matrix.h"

namespace forms {
class StringGrid;
}

// The output settings and the decimal separator cell texts are written
// with.
struct CellFormat {
  OutputFormatSettings Output;
  char Decimal = '.';
};
// The settings in force now.
CellFormat CurrentCellFormat();

std::string CellText(double value, const CellFormat& format);
std::string CellText(std::int32_t value, const CellFormat& format);
std::string CellText(const std::complex<double>& value, const CellFormat& format);
std::string CellText(const Formula& value, const CellFormat& format);

void ReadCell(const std::string& text, double& cell);
void ReadCell(const std::string& text, std::int32_t& cell);
void ReadCell(const std::string& text, std::complex<double>& cell);
void ReadCell(const std::string& text, Formula& cell);

// The grid functions build with the windows (MatrixCellsGrid.cpp); the
// rest is the Qt-free core.

// The grid takes the matrix's column and row counts and the texts of its
// cells, written with the settings in force now; a text is made when its
// cell is first drawn or read, from a copy of the matrix the grid keeps.
// Complex cells widen their columns for both parts of a value.
template <class T>
void FillGrid(forms::StringGrid& grid, const Matrix<T>& matrix);

// Every cell of the matrix, row by row, from the grid's text at its place.
// A failure (a formula that does not parse) leaves the cells read before
// it.
template <class T>
void ReadGrid(const forms::StringGrid& grid, Matrix<T>& matrix);
