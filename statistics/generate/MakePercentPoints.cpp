// Writes the percent-point table "Pirson.pro" of the Pearson test: 100
// lines of 21 numbers. Line 0 holds the significance levels alpha(j); line
// r (1 .. 99) the chi-square values with r degrees of freedom exceeded with
// probability alpha(j), ChiSquarePercentPoint (the quantiles of the
// complement of chi_squared(r) by Boost.Math, as the test takes for r of
// 100 and more), each with 6 significant digits. Run by the build:
//   MakePercentPoints <file>
// The file is written beside its target and renamed into place, so an
// interrupted build never leaves a short table behind.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/TextFile.h"
#include "statistics/Distributions.h"

namespace {

constexpr double kLevels[21] = {0.999, 0.995, 0.99, 0.98, 0.975, 0.95, 0.9,
                                0.8,   0.75,  0.7,  0.5,  0.3,   0.25, 0.2,
                                0.1,   0.05,  0.025, 0.02, 0.01, 0.005, 0.001};
constexpr int kRows = 100;

void Append(std::string& text, double value, bool last) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, last ? "%.6g\n" : "%.6g ", value);
  text += buffer;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <file>\n", argv[0]);
    return EXIT_FAILURE;
  }
  std::string text;
  for (int j = 0; j < 21; ++j) Append(text, kLevels[j], j == 20);
  for (int r = 1; r < kRows; ++r)
    for (int j = 0; j < 21; ++j) Append(text, ChiSquarePercentPoint(r, kLevels[j]), j == 20);
  // ASCII text: written byte for byte, beside the target and renamed in.
  if (!vx::WriteTextFile(argv[1], text)) {
    std::fprintf(stderr, "%s: cannot be written\n", argv[1]);
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}
