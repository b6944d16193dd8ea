// The generator's sequences: the first values for the fixed clock, as the
// generator has always drawn them; and the quantised uniform against its
// definition in extended precision over many parameters and control words.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/CConv.h"
#include "platform/FloatControl.h"
#include "settings/RandContainer.h"
#include "settings/tests/GeneratorSupport.h"

namespace {

using Sequence = settings_test::FixedClockTest;

// Compares doubles by bit pattern, so an error in the last place fails, and 0.0 and -0.0 count as
// different.
std::vector<std::uint64_t> Bits(const std::vector<double>& values) {
  std::vector<std::uint64_t> bits;
  for (double v : values) bits.push_back(std::bit_cast<std::uint64_t>(v));
  return bits;
}

// The container is taken by reference, so a second call on it continues the sequence where the
// first stopped.
template <class Draw>
std::vector<double> Draws(RandContainer& rc, int count, Draw draw) {
  std::vector<double> values;
  for (int i = 0; i < count; ++i) values.push_back(draw(rc));
  return values;
}

// Assigning a new result to an existing container puts its parameters back to the defaults as well
// as restarting the sequence.
RandContainer Seeded() {
  RandContainer rc;
  rc.Seed();
  return rc;
}

TEST_F(Sequence, FirstValuesForTheFixedClock) {
  RandContainer rc = Seeded();
  EXPECT_EQ(Bits(Draws(rc, 12, [](RandContainer& r) { return r.NormalDeviate(); })),
            (std::vector<std::uint64_t>{
                0x3ff1c58cd191ef1b, 0xbfe206b64378510a, 0xbfef003a4a18b981, 0xbfdd1b1a77eacbd7,
                0xbfe44a7d3d80340c, 0xbff5150b6531367e, 0xbfe51e50a3634dc0, 0x3fac0a5771067ded,
                0xbfc3ae74e269b639, 0x3fe65d72d48b572b, 0xc00359b95167262e, 0xbfd1ae6e0a256056}));
  rc = Seeded();
  // The first two patterns are 0.835 and 0.615, whole thousandths.
  EXPECT_EQ(Bits(Draws(rc, 12, [](RandContainer& r) { return r.QuantisedUniform(); })),
            (std::vector<std::uint64_t>{
                0x3feab851eb851eb8, 0x3fe3ae147ae147ae, 0x3fda0c49ba5e353f, 0x3fd03126e978d4fe,
                0x3fc0a3d70a3d70a4, 0x3fd8c49ba5e353f8, 0x3fd428f5c28f5c29, 0x3feb2b020c49ba5e,
                0x3fd53f7ced916873, 0x3fcae147ae147ae1, 0x3fc916872b020c4a, 0x3fe28f5c28f5c28f}));
  rc = Seeded();
  EXPECT_EQ(Bits(Draws(rc, 6, [](RandContainer& r) { return r.GammaDeviate(2.5); })),
            (std::vector<std::uint64_t>{0x4002ec7f5ac2b0b2, 0x4013b92c25d851e1, 0x400751fbcfd3b48f,
                                        0x3fe35837d471e560, 0x3ff06c794276c82a,
                                        0x3fefc81ff4b7d026}));
  // There is no reseeding here: these values follow the six gamma deviates, so changing that count
  // changes them too.
  EXPECT_EQ(Draws(rc, 6, [](RandContainer& r) { return double(r.GeometricDeviate(0.3)); }),
            (std::vector<double>{1, 4, 6, 0, 3, 5}));

  // Other parameters, and another precision and rounding of the extended
  // arithmetic.
  rc = Seeded();
  // The parameters change after seeding, so this sequence starts from the same state as the ones
  // above.
  rc.modulus = 1000003;
  rc.multiplier = 48271;
  rc.increment = 11;
  rc.resolution = 1 << 30;
  EXPECT_EQ(Bits(Draws(rc, 8, [](RandContainer& r) { return r.NormalDeviate(); })),
            (std::vector<std::uint64_t>{0x3fc38282698034d4, 0x3fb4edbf0bb53a1f, 0xbfc871d05e72858a,
                                        0x3ff191d55a3c4455, 0x3fea87281053d9fe, 0xbfecdf82a9619d12,
                                        0xbfeeb1ae1656928f, 0xbfeed74a136ac815}));
  const std::uint16_t word = vx::GetControlWord();
  rc = Seeded();
  // Seeding comes before the switch to single precision and rounding down, so only the draws run
  // under it. The results share their leading digits with the first eight normal deviates above
  // and differ below them.
  vx::SetPrecisionControl(0);
  vx::SetRoundingControl(1);
  const std::vector<double> single = Draws(rc, 8, [](RandContainer& r) { return r.NormalDeviate(); });
  vx::SetControlWord(word);
  EXPECT_EQ(Bits(single),
            (std::vector<std::uint64_t>{0x3ff1c58d09dd0d5b, 0xbfe206b670ca4639, 0xbfef003a385e0b9d,
                                        0xbfdd1b1ac7ee5885, 0xbfe44a7d3baa4c5f, 0xbff5150b697f37b3,
                                        0xbfe51e5190d58a43, 0x3fac0a521d92be2f}));
}

// The quantised uniform as defined: the congruential step with 64-bit
// integers, then trunc(c / modulus * resolution) / resolution in extended
// precision.
double Defined(std::int64_t& state, const RandContainer& p) {
  const std::int64_t two32 = std::int64_t{1} << 32;
  // The state and the parameters fit in 32 bits, so the product and sum cannot overflow 64. The
  // remainder is then folded into the signed 32-bit range: 3000000000 becomes -1294967296.
  std::int64_t wrapped = (state * p.multiplier + p.increment) % two32;
  if (wrapped < 0) wrapped += two32;
  if (wrapped >= two32 / 2) wrapped -= two32;
  std::int64_t r = wrapped % p.modulus;
  // The remainder takes the dividend's sign, so a negative one is moved into 0 .. modulus - 1:
  // with modulus 1000, -1294967296 gives -296, then 704.
  if (r < 0) r += p.modulus;
  state = r;
  // Dividing before multiplying is part of the definition, since each operation rounds under the
  // current control word. State 704 of modulus 1000 with resolution 7 scales to 4.928, so the step
  // is 4 and the result 4/7. Rounding upward in single precision can lift the largest quotient to
  // 1 and the product to 2147483648, one more than a 32-bit integer holds.
  const long double scaled =
      static_cast<long double>(r) / p.modulus * static_cast<long double>(p.resolution);
  const std::int32_t step = vx::SaturateToInt32(scaled);
  return static_cast<double>(static_cast<long double>(step) / p.resolution);
}

TEST_F(Sequence, QuantisedUniformIsItsDefinitionUnderEveryControlWord) {
  // Modulus 1 leaves only state 0; the largest values press on the 32-bit limits.
  const std::int32_t moduli[] = {1, 2, 3, 1000, 65536, 1000003, 2147483646, 2147483647};
  const std::int32_t resolutions[] = {1, 2, 7, 1000, 65536, 65537, 1 << 30, 2147483647};
  // The fixed seed repeats the same parameters on every run. Adding, removing or reordering a draw
  // from it changes all later cases.
  std::mt19937 gen(3);
  const std::uint16_t word = vx::GetControlWord();
  // Value 1 is left out because the x87 precision field reserves it.
  for (int precision : {3, 2, 0})
    for (int rounding = 0; rounding < 4; ++rounding) {
      vx::SetPrecisionControl(static_cast<std::uint8_t>(precision));
      vx::SetRoundingControl(static_cast<std::uint8_t>(rounding));
      for (std::int32_t modulus : moduli)
        for (std::int32_t resolution : resolutions) {
          RandContainer rc;
          rc.modulus = modulus;
          rc.resolution = resolution;
          // The multiplier is odd and may be negative, while the shift keeps the increment
          // non-negative. The starting state may be negative too, so the first step also covers a
          // state outside 0 .. modulus - 1.
          rc.multiplier = static_cast<std::int32_t>(gen() | 1u);
          rc.increment = static_cast<std::int32_t>(gen() >> 1);
          rc.state = static_cast<std::int32_t>(gen());
          // The reference advances its own copy of the state, so a wrong state in the container
          // shows up in later draws even if one result happens to agree.
          std::int64_t state = rc.state;
          for (int i = 0; i < 300; ++i) {
            const double want = Defined(state, rc);
            ASSERT_EQ(std::bit_cast<std::uint64_t>(rc.QuantisedUniform()),
                      std::bit_cast<std::uint64_t>(want))
                << "modulus " << modulus << " resolution " << resolution << " precision "
                << precision << " rounding " << rounding << " draw " << i;
          }
        }
    }
  vx::SetControlWord(word);
}

// Steps whose exact quotient is a whole number are left to the extended
// arithmetic: a resolution equal to the modulus, or a multiple of it.
TEST_F(Sequence, WholeQuotientsKeepTheExtendedResult) {
  RandContainer rc;
  // With multiplier 1 and increment 0 the step leaves any state below the modulus unchanged, so
  // each chosen c is itself the value that gets scaled.
  rc.multiplier = 1;
  rc.increment = 0;
  for (std::int32_t modulus : {3, 1000, 2147483647}) {
    rc.modulus = modulus;
    // The exact result of c / modulus * resolution is now c. If the rounded quotient is slightly
    // low, truncation can yield c - 1, and the generator must then give the same.
    rc.resolution = modulus;
    for (std::int32_t c : {0, 1, modulus / 2, modulus - 1}) {
      rc.state = c;
      std::int64_t state = c;
      EXPECT_EQ(rc.QuantisedUniform(), Defined(state, rc)) << modulus << " " << c;
    }
  }
}

}  // namespace
