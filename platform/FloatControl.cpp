/*
 * Holds one emulated control word for the whole process and copies its rounding and precision into
 * the calling thread's hardware. The field setters rebuild the word and go through SetControlWord,
 * which saves the start-up state, stores the word and then updates the hardware. Non-finite
 * results of the checked operations come in through CheckFpSlow, where the stored word alone
 * decides between returning and throwing.
 */
#include "platform/FloatControl.h"

#include <atomic>
#include <cfenv>

namespace vx {

namespace {

constexpr std::uint16_t kInitialWord = 0x037F;

std::atomic<std::uint16_t> g_word{kInitialWord};

// saved is written last with release and read with acquire, so a thread that sees it true also
// sees the plain fields filled in.
struct StartupState {
  std::atomic<bool> saved{false};
  std::fenv_t env{};
  int rounding = FE_TONEAREST;
  std::uint16_t x87 = 0;
  std::uint16_t word = kInitialWord;
};
StartupState g_startup;

#if defined(__i386__) || defined(__x86_64__)
constexpr bool kHasX87 = true;
std::uint16_t ReadX87() {
  std::uint16_t cw;
  __asm__ __volatile__("fnstcw %0" : "=m"(cw));
  return cw;
}
void WriteX87(std::uint16_t cw) { __asm__ __volatile__("fldcw %0" : : "m"(cw)); }
#else
constexpr bool kHasX87 = false;
std::uint16_t ReadX87() { return 0; }
void WriteX87(std::uint16_t) {}
#endif

int FeRounding(std::uint16_t word) {
  switch ((word >> 10) & 3) {
    case 1: return FE_DOWNWARD;
    case 2: return FE_UPWARD;
    case 3: return FE_TOWARDZERO;
    default: return FE_TONEAREST;
  }
}

// Rounding goes to every unit through fesetround; precision control and
// rounding go to the x87 word, whose exception masks are all kept set.
void ApplyToHardware(std::uint16_t word) {
  std::fesetround(FeRounding(word));
  if constexpr (kHasX87) {
    std::uint16_t pc = (word >> 8) & 3;
    if (pc == 1) pc = 3;  // reserved: run at extended precision
    std::uint16_t cw = ReadX87();
    // Bits outside masks, precision and rounding keep their hardware value. The word 0x0E40, with
    // no exception masked, still contributes 0x0E3F: all masks set, double precision, toward zero.
    cw = static_cast<std::uint16_t>((cw & ~0x0F3Fu) | 0x003Fu | (pc << 8) | (word & 0x0C00u));
    WriteX87(cw);
  }
}

void EnsureStartupSaved() {
  if (!g_startup.saved.load(std::memory_order_acquire)) SaveStartupFpState();
}

template <typename T>
T Classify(T r, T a, T b, bool isDivision) {
  FloatingPointFault::Kind kind;
  // Tested before the infinity case: 1/0 is infinite with finite operands and would otherwise
  // count as an overflow.
  if (isDivision && b == 0) {
    if (!std::isfinite(a)) return r;  // NaN propagates; infinity / 0 is infinity
    kind = a == 0 ? FloatingPointFault::Invalid : FloatingPointFault::ZeroDivide;
  } else if (std::isnan(r)) {
    if (std::isnan(a) || std::isnan(b)) return r;
    kind = FloatingPointFault::Invalid;
  } else if (std::isinf(r)) {
    if (!std::isfinite(a) || !std::isfinite(b)) return r;
    kind = FloatingPointFault::Overflow;
  } else {
    return r;
  }
  // Indexed by Kind, so the order must match the enum. With 0x037F, bit 0x04 is set and 1/0
  // returns infinity; with 0x037B it throws ZeroDivide.
  static constexpr std::uint16_t kMaskOf[] = {FpInvalid, FpZeroDivide, FpOverflow};
  if (g_word.load(std::memory_order_relaxed) & kMaskOf[kind]) return r;
  throw FloatingPointFault{kind};
}

}  // namespace

std::uint16_t GetControlWord() { return g_word.load(std::memory_order_relaxed); }

void SetControlWord(std::uint16_t word) {
  // Must come before the store and the hardware change, or the snapshot would hold the new
  // settings.
  EnsureStartupSaved();
  g_word.store(word, std::memory_order_relaxed);
  ApplyToHardware(word);
}

std::uint8_t GetExceptionMask() { return GetControlWord() & 0x3F; }
void SetExceptionMask(std::uint8_t mask) {
  SetControlWord(static_cast<std::uint16_t>((GetControlWord() & ~0x003Fu) | (mask & 0x3Fu)));
}
std::uint8_t GetPrecisionControl() { return (GetControlWord() >> 8) & 3; }
void SetPrecisionControl(std::uint8_t pc) {
  SetControlWord(static_cast<std::uint16_t>((GetControlWord() & ~0x0300u) | ((pc & 3u) << 8)));
}
std::uint8_t GetRoundingControl() { return (GetControlWord() >> 10) & 3; }
void SetRoundingControl(std::uint8_t rc) {
  // Rounding 3 turns 0x037F into 0x0F7F.
  SetControlWord(static_cast<std::uint16_t>((GetControlWord() & ~0x0C00u) | ((rc & 3u) << 10)));
}

void SaveStartupFpState() {
  std::fegetenv(&g_startup.env);
  g_startup.rounding = std::fegetround();
  g_startup.x87 = ReadX87();
  g_startup.word = g_word.load(std::memory_order_relaxed);
  g_startup.saved.store(true, std::memory_order_release);
}

void RestoreStartupFpState() {
  if (!g_startup.saved.load(std::memory_order_acquire)) return;  // nothing was changed
  std::fesetenv(&g_startup.env);
  std::fesetround(g_startup.rounding);
  if constexpr (kHasX87) WriteX87(g_startup.x87);
  // The word goes back with the hardware, so later checks use the masks that were current at the
  // save.
  g_word.store(g_startup.word, std::memory_order_relaxed);
}

namespace detail {
double CheckFpSlow(double r, double a, double b, bool isDivision) {
  return Classify(r, a, b, isDivision);
}
long double CheckFpSlow(long double r, long double a, long double b, bool isDivision) {
  return Classify(r, a, b, isDivision);
}
}  // namespace detail

}  // namespace vx
