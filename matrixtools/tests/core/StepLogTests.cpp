// The workbench's step-logged computations without the workbench.
#include "matrixtools/StepLog.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/Globals.h"
#include "engine/Text.h"
#include "values/Matrix.h"

namespace {

TEST(StepLog, TheLoggedEliminationIsTheAlgebrasOwn) {
  // Integer division truncates, so rows are not always cleared.
  Matrix<int> m(2, 2);
  m.table[0][0] = 2, m.table[0][1] = 1, m.table[1][0] = 3, m.table[1][1] = 1;
  Stack<std::string> log;
  const Matrix<int> logged = EliminateWithSteps(m, 1e-255, true, log);
  const Matrix<int> plain = m.Eliminate(1e-255, true);
  EXPECT_EQ(logged.table[1][0], 1);
  EXPECT_TRUE(logged == plain);
  // A 4 x 2 real matrix: pivots in the two columns only.
  Matrix<double> tall(4, 2);
  for (int i = 0; i < 4; ++i) tall.table[i][0] = i + 1, tall.table[i][1] = (i + 2) * (i + 1);
  Stack<std::string> tallLog;
  EXPECT_TRUE(EliminateWithSteps(tall, 1e-255, false, tallLog) == tall.Eliminate(1e-255, false));
  EXPECT_EQ(tallLog.count, 3 + 2 + 1);  // below column 1, below column 2, above column 2
}

// A whole-number matrix above the expansion's order: the logged inverse is
// the exact one, each cell rounded once (not the cofactors times the
// rounded reciprocal of the determinant), in a directed rounding mode too,
// and the logged cofactors are the exact ones.
TEST(StepLog, TheInverseOfWholeNumbersIsExact) {
  std::mt19937_64 gen(61);
  Matrix<double> m(7, 7);
  for (int i = 0; i < 7; ++i)
    for (int j = 0; j < 7; ++j) m.table[i][j] = static_cast<double>(static_cast<std::int64_t>(gen() >> 19) - (std::int64_t{1} << 44));
  const int saved = std::fegetround();
  for (const int mode : {FE_TONEAREST, FE_UPWARD}) {
    std::fesetround(mode);
    Stack<std::string> log;
    const Matrix<double> logged = InverseWithSteps(m, 1e-255, log);
    const Matrix<double> exact = m.Inverse(1e-255);
    for (int i = 0; i < 7; ++i)
      for (int j = 0; j < 7; ++j) EXPECT_EQ(logged.table[i][j], exact.table[i][j]) << i << " " << j;
    const std::optional<ExactAdjugate<double>> cofactors = ExactCofactors(m);
    const std::string first = NumberFromZero ? "0" : "1", last = NumberFromZero ? "6" : "7";
    ASSERT_TRUE(cofactors.has_value());
    log.Reverse();
    std::vector<std::string> sentences;
    for (const StackElem<std::string>* e = log.head; e; e = e->next) sentences.push_back(e->value);
    ASSERT_EQ(sentences.size(), 2u + 49u + 3u);
    EXPECT_EQ(sentences[2], "Минор (" + first + "," + first + ") = " + DoubleToText(cofactors->cofactors.table[0][0]));
    EXPECT_EQ(sentences[50], "Минор (" + last + "," + last + ") = " + DoubleToText(cofactors->cofactors.table[6][6]));
  }
  std::fesetround(saved);
}

}  // namespace
