#pragma once
// The two process-wide runtime generators, both seeded from a clock that
// tests can replace.
#include <cstdint>
#include <functional>

namespace vx {

// The clock seam: whole seconds since the epoch and milliseconds of the
// day. Tests install fixed clocks; nullptr restores the system clock.
void SetClockSeconds(std::function<std::int64_t()> clock);
void SetClockMilliseconds(std::function<std::int64_t()> clock);
std::int64_t ClockSeconds();
std::int64_t ClockMilliseconds();

// The C library's generator: a 32-bit linear congruential generator,
// state = state * 22695477 + 1, starting as if seeded with 1. CRand15 steps
// once and returns bits 16..30 of the state; CRand31 steps twice and returns
// (first draw's 15 bits << 16) | bits 16..31 of the second state.
void CRandSeed(std::uint32_t seed);
void CRandSeedFromClock();        // seeds with the clock's whole seconds
int CRand15();                    // 0 .. 32767
std::int32_t CRand31();           // 0 .. 2^31 - 1

// The form library's generator: uniform and Gaussian draws with its own seed,
// state = state * 134775813 + 1, starting at 0. Every draw steps first;
// FormRandom() is state / 2^32, FormRandom(n) is (state * n) >> 32, and
// FormRandG uses the polar method over FormRandom().
void FormRandomize();             // seeds from the clock's milliseconds
void FormRandSeed(std::uint32_t seed);
std::uint32_t FormRandSeedValue();
double FormRandom();              // [0, 1)
std::int32_t FormRandom(std::int32_t range);  // 0 .. range-1; 0 when range <= 0
double FormRandG(double mean, double stdDev); // Gaussian

}  // namespace vx
