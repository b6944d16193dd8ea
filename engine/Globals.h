#pragma once
// Values the settings write and the engine and matrix tools read.
#include <cstdint>

// Magnitude at or below which the engine treats a value as zero.
extern double ZeroTolerance;
// Pivot, determinant and equality tolerance of matrix work.
extern double ComparisonTolerance;
// 1: matrix rows and columns are shown numbered from 0; 0: from 1.
extern std::uint8_t NumberFromZero;
