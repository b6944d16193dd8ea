/*
 * Exercises a floating-point control word whose exception masks are emulated in software while its
 * rounding and precision fields reach the hardware. The checked operations either throw
 * FloatingPointFault or return the IEEE result, depending on the mask bits, and one table of
 * operand pairs is run against several masks for double and long double. The other tests perform
 * raw divisions to see what the processor really does. The word outlives a test, so the fixture
 * saves it first and writes it back afterwards.
 */
#include "platform/FloatControl.h"

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

using Kind = FloatingPointFault::Kind;

// Every test leaves the word, and with it the hardware, as it found it.
class FloatControl : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = vx::GetControlWord();
    savedRounding_ = std::fegetround();
  }
  void TearDown() override {
    vx::SetControlWord(saved_);
    // Only the word is written back, so this also proves that restoring it brings the hardware
    // rounding mode along.
    EXPECT_EQ(std::fegetround(), savedRounding_);
  }
  std::uint16_t saved_ = 0;
  int savedRounding_ = 0;
};

// The mask is in bits 0 to 5, precision in bits 8 and 9, rounding in bits 10 and 11. Rounding 3
// adds 0x0C00 to 0x037F and gives 0x0F7F; precision 2 then turns 0x0300 into 0x0200, giving
// 0x0E7F; clearing the zero-divide bit, 4, leaves 0x0E7B. The first checks need the word in its
// startup state, so they rely on other tests restoring it.
TEST_F(FloatControl, StartsMaskedExtendedNearestAndFieldsKeepOtherBits) {
  EXPECT_EQ(vx::GetControlWord(), 0x037F);
  EXPECT_EQ(vx::GetExceptionMask(), 0x3F);
  EXPECT_EQ(vx::GetPrecisionControl(), 3);
  EXPECT_EQ(vx::GetRoundingControl(), 0);

  vx::SetRoundingControl(3);
  EXPECT_EQ(vx::GetControlWord(), 0x0F7F);
  vx::SetPrecisionControl(2);
  EXPECT_EQ(vx::GetControlWord(), 0x0E7F);
  vx::SetExceptionMask(vx::FpAllMasks & ~vx::FpZeroDivide);
  EXPECT_EQ(vx::GetControlWord(), 0x0E7B);
  EXPECT_EQ(vx::GetRoundingControl(), 3);
  EXPECT_EQ(vx::GetPrecisionControl(), 2);
  vx::SetControlWord(0x1234);  // kept as given, reserved bits included
  EXPECT_EQ(vx::GetControlWord(), 0x1234);
}

enum class Op { Add, Sub, Mul, Div };

template <typename T>
T Apply(Op op, T a, T b) {
  switch (op) {
    case Op::Add: return vx::FAdd(a, b);
    case Op::Sub: return vx::FSub(a, b);
    case Op::Mul: return vx::FMul(a, b);
    case Op::Div: return vx::FDiv(a, b);
  }
  // Not reached for the four enumerators, each of which returns from the switch.
  return 0;
}

template <typename T>
struct FpCase {
  const char* name;
  Op op;
  T a, b;
  std::optional<Kind> fault;  // what happens; nullopt: nothing to report
  T masked;                   // the result with the fault masked (NaN: any NaN)
};

// A NaN operand passes through without a fault, even when divided by zero, and an infinite
// dividend over zero is an exact infinity, not a zero divide. T(0) is negated rather than the
// integer 0, because only a floating-point zero can carry the sign that turns 1/-0 into -inf.
template <typename T>
std::vector<FpCase<T>> Cases() {
  const T inf = std::numeric_limits<T>::infinity();
  const T nan = std::numeric_limits<T>::quiet_NaN();
  const T max = std::numeric_limits<T>::max();
  return {
      {"1/0", Op::Div, 1, 0, Kind::ZeroDivide, inf},
      {"-1/0", Op::Div, -1, 0, Kind::ZeroDivide, -inf},
      {"1/-0", Op::Div, 1, -T(0), Kind::ZeroDivide, -inf},
      {"0/0", Op::Div, 0, 0, Kind::Invalid, nan},
      {"inf-inf", Op::Sub, inf, inf, Kind::Invalid, nan},
      {"inf+-inf", Op::Add, inf, -inf, Kind::Invalid, nan},
      {"0*inf", Op::Mul, 0, inf, Kind::Invalid, nan},
      {"inf/inf", Op::Div, inf, -inf, Kind::Invalid, nan},
      {"max*2", Op::Mul, max, 2, Kind::Overflow, inf},
      {"max+max", Op::Add, max, max, Kind::Overflow, inf},
      {"-max-max", Op::Sub, -max, max, Kind::Overflow, -inf},
      {"max/0.5", Op::Div, max, T(0.5), Kind::Overflow, inf},
      {"NaN+1", Op::Add, nan, 1, std::nullopt, nan},
      {"NaN/0", Op::Div, nan, 0, std::nullopt, nan},
      {"1/NaN", Op::Div, 1, nan, std::nullopt, nan},
      {"NaN*0", Op::Mul, nan, 0, std::nullopt, nan},
      {"inf+1", Op::Add, inf, 1, std::nullopt, inf},
      {"inf*2", Op::Mul, inf, 2, std::nullopt, inf},
      {"inf/0", Op::Div, inf, 0, std::nullopt, inf},
      {"1/inf", Op::Div, 1, inf, std::nullopt, 0},
      {"min*min underflows quietly", Op::Mul, std::numeric_limits<T>::min(),
       std::numeric_limits<T>::min(), std::nullopt, 0},
      {"7/2", Op::Div, 7, 2, std::nullopt, T(3.5)},
  };
}

// NaN compares unequal even to itself, so it needs its own branch. The sign is checked separately
// because 0 == -0 would hide a wrong sign.
template <typename T>
void CheckMasked(const FpCase<T>& c, const std::string& where) {
  const T r = Apply(c.op, c.a, c.b);
  if (std::isnan(c.masked)) {
    EXPECT_TRUE(std::isnan(r)) << c.name << where;
  } else {
    EXPECT_EQ(r, c.masked) << c.name << where;
    EXPECT_EQ(std::signbit(r), std::signbit(c.masked)) << c.name << where;
  }
}

// With one of the three emulated masks cleared, exactly the matching fault
// throws; with all masks set, every case gives the IEEE result.
template <typename T>
void RunFaultTable(const char* type) {
  struct Unmask {
    std::uint8_t bit;
    Kind kind;
  };
  const Unmask unmasks[] = {{vx::FpInvalid, Kind::Invalid},
                            {vx::FpZeroDivide, Kind::ZeroDivide},
                            {vx::FpOverflow, Kind::Overflow}};
  for (const FpCase<T>& c : Cases<T>()) {
    vx::SetExceptionMask(vx::FpAllMasks);
    CheckMasked(c, std::string(" masked, ") + type);
    for (const Unmask& u : unmasks) {
      vx::SetExceptionMask(static_cast<std::uint8_t>(vx::FpAllMasks & ~u.bit));
      const std::string where = std::string(", ") + type + ", unmasked bit " + std::to_string(u.bit);
      // An empty optional never equals a kind, so rows without a fault take the else branch for
      // each cleared bit. A row with a fault throws for one bit only: 1/0 throws with zero divide
      // unmasked but must still return infinity with overflow unmasked.
      if (c.fault == u.kind) {
        try {
          Apply(c.op, c.a, c.b);
          ADD_FAILURE() << c.name << " did not fault" << where;
        } catch (const FloatingPointFault& f) {
          EXPECT_EQ(f.kind, u.kind) << c.name << where;
        }
      } else {
        CheckMasked(c, where);
      }
    }
    // Denormal, underflow and precision masks never raise.
    vx::SetExceptionMask(vx::FpInvalid | vx::FpZeroDivide | vx::FpOverflow);
    CheckMasked(c, std::string(" with the other masks clear, ") + type);
  }
}

TEST_F(FloatControl, CheckedDoubleOperationsFaultPerMask) { RunFaultTable<double>("double"); }
TEST_F(FloatControl, CheckedExtendedOperationsFaultPerMask) { RunFaultTable<long double>("long double"); }

TEST_F(FloatControl, CheckFpJudgesAGivenResult) {
  // With each mask bit clear, the outcome depends only on the result and operands passed in. An
  // infinity or NaN faults when no operand explains it and is returned when one does.
  vx::SetExceptionMask(0);
  const double inf = HUGE_VAL;
  EXPECT_EQ(vx::CheckFp(2.0, 1.0, 1.0), 2.0);
  EXPECT_THROW(vx::CheckFp(inf, 1.0, 0.0, true), FloatingPointFault);
  EXPECT_THROW(vx::CheckFp(inf, DBL_MAX, DBL_MAX), FloatingPointFault);
  EXPECT_EQ(vx::CheckFp(inf, inf, 1.0), inf);
  EXPECT_THROW(vx::CheckFp(std::nanl(""), 0.0L, 0.0L, true), FloatingPointFault);
  EXPECT_TRUE(std::isnan(vx::CheckFp(std::nanl(""), std::nanl(""), 1.0L)));
}

// With every virtual mask clear the hardware still must not trap: a raw
// division by zero gives infinity instead of ending the process.
TEST_F(FloatControl, HardwareExceptionsStayMasked) {
  vx::SetControlWord(0x0000);
  // Volatile operands keep the compiler from folding the divisions, so they are carried out at run
  // time under the current control word.
  volatile double one = 1.0, zero = 0.0;
  volatile long double oneL = 1.0L, zeroL = 0.0L;
  volatile double d = one / zero;
  volatile long double l = oneL / zeroL;
  volatile double n = zero / zero;
  EXPECT_TRUE(std::isinf(d));
  EXPECT_TRUE(std::isinf(l));
  EXPECT_TRUE(std::isnan(n));
}

TEST_F(FloatControl, RoundingControlReachesHardware) {
  struct Mode {
    std::uint8_t rc;
    int fe;
  };
  const Mode modes[] = {{0, FE_TONEAREST}, {1, FE_DOWNWARD}, {2, FE_UPWARD}, {3, FE_TOWARDZERO}};
  volatile double one = 1.0, three = 3.0;
  double third[4];
  double negThird[4];
  for (const Mode& m : modes) {
    vx::SetRoundingControl(m.rc);
    EXPECT_EQ(std::fegetround(), m.fe) << int(m.rc);
    volatile double p = vx::FDiv(one, three);
    // The negation comes before the division, so the quotient itself is rounded in the current
    // mode. Rounding down moves a negative quotient away from zero, which is why negThird[1]
    // equals -third[2].
    volatile double q = -one / three;
    third[m.rc] = p;
    negThird[m.rc] = q;
  }
  vx::SetRoundingControl(0);
  // 1/3 lies between two doubles; nearest is the lower one.
  EXPECT_LT(third[1], third[2]);
  EXPECT_EQ(third[2], std::nextafter(third[1], 1.0));
  EXPECT_EQ(third[0], third[1]);
  EXPECT_EQ(third[3], third[1]);
  EXPECT_EQ(negThird[1], -third[2]);
  EXPECT_EQ(negThird[3], -third[1]);
}

#if defined(__i386__) || defined(__x86_64__)
// Precision control rounds x87 results to 24, 53 or 64 bits.
TEST_F(FloatControl, PrecisionControlReachesX87) {
  // These divisions are raw, so a difference between the quotients can come only from the hardware
  // precision setting. Each setting must precede its division.
  volatile long double one = 1.0L, three = 3.0L;
  vx::SetPrecisionControl(0);
  volatile long double single = one / three;
  vx::SetPrecisionControl(2);
  volatile long double dbl = one / three;
  vx::SetPrecisionControl(1);  // reserved: extended
  volatile long double reserved = one / three;
  vx::SetPrecisionControl(3);
  volatile long double extended = one / three;
  EXPECT_EQ(single, static_cast<long double>(1.0f / 3.0f));
  EXPECT_EQ(dbl, static_cast<long double>(1.0 / 3.0));
  EXPECT_NE(extended, dbl);
  EXPECT_NEAR(static_cast<double>(extended), 1.0 / 3.0, 1e-16);
  EXPECT_EQ(reserved, extended);
}
#endif

TEST_F(FloatControl, RestoreStartupStatePutsBackHardwareAndWord) {
  const std::uint16_t before = vx::GetControlWord();
  const int rounding = std::fegetround();
  vx::SaveStartupFpState();
  vx::SetControlWord(0x0C72);  // toward zero, single precision, some masks clear
  // If the change had not reached the hardware, the checks after the restore would prove nothing.
  ASSERT_EQ(std::fegetround(), FE_TOWARDZERO);
  vx::RestoreStartupFpState();
  EXPECT_EQ(vx::GetControlWord(), before);
  EXPECT_EQ(std::fegetround(), rounding);
  volatile long double one = 1.0L, three = 3.0L;
  volatile long double third = one / three;
  // A quotient still rounded to 24 bits would equal this constant, so the inequality shows that
  // the precision in the hardware came back, not just the stored word.
  EXPECT_NE(third, static_cast<long double>(1.0f / 3.0f));
}

}  // namespace
