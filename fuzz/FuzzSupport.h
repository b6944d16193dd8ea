#pragma once
// What the harnesses share: the input taken apart, read as the program reads
// its files; the failures the program reports to its user passed over, so
// that only real faults stop a run; properties checked; the engine's global
// state set afresh for every input.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Formula.h"
#include "platform/AException.h"
#include "platform/FloatControl.h"
#include "platform/IntOps.h"

namespace fuzz {

// The input taken piece by piece from the front. What is asked for past its
// end reads as zeros (an empty text).
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size)
      : data_(reinterpret_cast<const char*>(data)), size_(size) {}
  std::uint8_t Byte() { return at_ < size_ ? static_cast<std::uint8_t>(data_[at_++]) : 0; }
  bool Flag() { return (Byte() & 1) != 0; }
  // A whole number from lo to hi (hi - lo below 2^16).
  std::int32_t Int(std::int32_t lo, std::int32_t hi) {
    const std::uint32_t span = static_cast<std::uint32_t>(hi - lo) + 1;
    const std::uint32_t raw = Byte() | static_cast<std::uint32_t>(Byte()) << 8;
    return lo + static_cast<std::int32_t>(raw % span);
  }
  // Eight bytes as the bits of a double (any value, NaNs and infinities
  // included).
  double Double();
  // Everything not taken yet.
  std::string_view Rest() {
    const std::string_view rest(data_ + at_, size_ - at_);
    at_ = size_;
    return rest;
  }

 private:
  const char* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// The bytes as a file of the program reads them: nullopt for a file it
// refuses as damaged (a NUL byte or a byte-order mark), else the
// Windows-1251 text as UTF-8.
std::optional<std::string> FileText(std::string_view bytes);

// What a file written with the UTF-8 text (as Windows-1251) reads back as.
std::string Reread(std::string_view utf8);

// Runs the action. True when it ends normally; false when it ends with a
// failure that the program shows to its user: AException,
// FloatingPointFault, IntegerDivisionFault, or the int 0 the simplifier
// throws. Anything else passes on, and stops the run as a fault.
template <class Action>
bool Reported(Action&& action) {
  try {
    action();
    return true;
  } catch (const AException&) {
  } catch (const FloatingPointFault&) {
  } catch (const IntegerDivisionFault&) {
  } catch (int code) {
    if (code != 0) throw;
  }
  return false;
}

// Stops the run (abort, so that the fuzzer keeps the input) with a report
// when a property does not hold.
void Check(bool holds, std::string_view property, std::string_view detail = {});

// The same value: equal bits, or NaN both.
inline bool Same(double a, double b) {
  return std::isnan(a) ? std::isnan(b) : !std::isnan(b) && a == b && std::signbit(a) == std::signbit(b);
}
inline bool Same(long double a, long double b) {
  return std::isnan(a) ? std::isnan(b) : !std::isnan(b) && a == b && std::signbit(a) == std::signbit(b);
}

// Two trees alike node for node: the same classes, names, letters and
// numbers (Same). With minusOverMagnitude, a number leaf of a whose sign
// bit is set matches in b a unary minus over a leaf of its magnitude.
bool SameTree(const Operand* a, const Operand* b, bool minusOverMagnitude = false);

// The formula as the files store it (userdefs::StoredFormula) reads back
// as the same tree, a negative number (never made by the parser, but by
// the derivative and the simplifier) as a minus over its magnitude:
// checked. A tree holding a NaN, which no text reads as, is passed over.
void CheckStoredFormula(const Formula& formula);

// The engine's name lists as built at start-up from the tables (no user
// entries) and no parameters of the functions page: put back wherever
// they were changed.
void RestoreEngineLists();

// The engine's global state as the program finds it before the settings
// are applied, for the life of the object: the lists of
// RestoreEngineLists, both tolerances 1e-255, the default output format
// with '.' as the decimal separator, the control word of process start
// (every exception masked, extended precision, round to nearest) and a
// clock that stands still. Made first by every harness that uses the
// engine; when it ends it puts the lists and the control word back and
// frees the translated programs, so that nothing one input changed reaches
// the next and every input frees what it made (the fuzzer's leak check
// counts on it).
class EngineState {
 public:
  EngineState();
  ~EngineState();
  EngineState(const EngineState&) = delete;
  EngineState& operator=(const EngineState&) = delete;
};

// A control word from one byte of the input: the exception masks of the
// settings (invalid operation, zero divide and overflow each on or off;
// denormal, underflow and precision masked), the precision control and
// the rounding.
void SetControlWordFrom(std::uint8_t byte);

}  // namespace fuzz
