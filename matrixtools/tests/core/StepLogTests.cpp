// The workbench's step-logged computations without the workbench.
#include "matrixtools/StepLog.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
