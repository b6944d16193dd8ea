#include "platform/Random.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>
#include <utility>

namespace vx {

namespace {

std::mutex g_clockMutex;
std::function<std::int64_t()> g_clockSeconds;
std::function<std::int64_t()> g_clockMilliseconds;

std::int64_t SystemSeconds() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// Milliseconds since local midnight.
std::int64_t SystemMillisecondsOfDay() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::int64_t ms = duration_cast<milliseconds>(now.time_since_epoch()).count();
  const std::time_t t = static_cast<std::time_t>(ms / 1000);
  std::tm local{};
  if (!localtime_r(&t, &local)) return ms % 86400000;
  return (static_cast<std::int64_t>(local.tm_hour) * 3600 + local.tm_min * 60 + local.tm_sec) * 1000 +
         ms % 1000;
}

// The generators are process-wide. Their state is atomic so that draws from
// several threads are not a data race (concurrent draws may repeat a value,
// as with an unlocked C generator).
std::atomic<std::uint32_t> g_cState{1};     // as after srand(1)
std::atomic<std::uint32_t> g_formState{0};

std::uint32_t StepC() {
  const std::uint32_t s = g_cState.load(std::memory_order_relaxed) * 22695477u + 1u;
  g_cState.store(s, std::memory_order_relaxed);
  return s;
}

std::uint32_t StepForm() {
  const std::uint32_t s = g_formState.load(std::memory_order_relaxed) * 134775813u + 1u;
  g_formState.store(s, std::memory_order_relaxed);
  return s;
}

}  // namespace

void SetClockSeconds(std::function<std::int64_t()> clock) {
  std::lock_guard lock(g_clockMutex);
  g_clockSeconds = std::move(clock);
}

void SetClockMilliseconds(std::function<std::int64_t()> clock) {
  std::lock_guard lock(g_clockMutex);
  g_clockMilliseconds = std::move(clock);
}

std::int64_t ClockSeconds() {
  std::function<std::int64_t()> clock;
  {
    std::lock_guard lock(g_clockMutex);
    clock = g_clockSeconds;
  }
  return clock ? clock() : SystemSeconds();
}

std::int64_t ClockMilliseconds() {
  std::function<std::int64_t()> clock;
  {
    std::lock_guard lock(g_clockMutex);
    clock = g_clockMilliseconds;
  }
  return clock ? clock() : SystemMillisecondsOfDay();
}

void CRandSeed(std::uint32_t seed) { g_cState.store(seed, std::memory_order_relaxed); }

void CRandSeedFromClock() { CRandSeed(static_cast<std::uint32_t>(ClockSeconds())); }

int CRand15() { return static_cast<int>((StepC() >> 16) & 0x7FFF); }

// Two steps: the first draw's 15 bits are bits 16..30, the second step's
// bits 16..31 of the state (16 bits) are bits 0..15.
std::int32_t CRand31() {
  const std::uint32_t high = static_cast<std::uint32_t>(CRand15());
  const std::uint32_t low = StepC() >> 16;
  return static_cast<std::int32_t>((high << 16) | low);
}

void FormRandomize() { FormRandSeed(static_cast<std::uint32_t>(ClockMilliseconds())); }

void FormRandSeed(std::uint32_t seed) { g_formState.store(seed, std::memory_order_relaxed); }

std::uint32_t FormRandSeedValue() { return g_formState.load(std::memory_order_relaxed); }

double FormRandom() { return static_cast<double>(StepForm()) * 0x1p-32; }

// The state always steps, also for a range <= 0 (which gives 0).
std::int32_t FormRandom(std::int32_t range) {
  const std::uint32_t s = StepForm();
  if (range <= 0) return 0;
  return static_cast<std::int32_t>((static_cast<std::uint64_t>(s) * static_cast<std::uint32_t>(range)) >> 32);
}

// Marsaglia's polar method; each call draws pairs until one falls inside
// the unit circle and returns one deviate (the second is not kept, so a
// draw depends only on the generator's state).
double FormRandG(double mean, double stdDev) {
  double u;
  double v;
  double s;
  do {
    u = 2.0 * FormRandom() - 1.0;
    v = 2.0 * FormRandom() - 1.0;
    s = u * u + v * v;
  } while (s >= 1.0 || s == 0.0);
  return mean + stdDev * u * std::sqrt(-2.0 * std::log(s) / s);
}

}  // namespace vx
