#pragma once
// The engine's scalar value (real, complex or undefined), the named pair
// `param` and the parameter list `pvec`.
#include <complex>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/NameList.h"

class Formula;

class Paramether {
 public:
  enum : std::uint8_t { Real = 0, Complex = 1, Undefined = 2 };

  Paramether() = default;  // undefined
  explicit Paramether(double value);
  explicit Paramether(std::complex<double> value);
  Paramether(const Paramether& other);
  Paramether(Paramether&& other) noexcept;
  Paramether& operator=(const Paramether& other);
  Paramether& operator=(Paramether&& other) noexcept;
  ~Paramether();

  std::uint8_t Kind() const { return kind_; }
  // The number as the real evaluator reads it: a real value itself, the real
  // part of a complex value, 0 for an undefined value.
  double RealPart() const;
  // The number as the complex evaluator reads it: a real value v as (v, 0).
  std::complex<double> ComplexValue() const;

  // Exact comparison, no tolerance; two undefined values are equal.
  bool operator==(const Paramether& other) const;

 private:
  void Release();

  std::uint8_t kind_ = Undefined;
  union {
    double real;
    std::complex<double>* complex;  // owned, kind 1 only
  } value_{0.0};
};

// The members the evaluators and their callers use for every value, inline.
inline Paramether::Paramether(double value) : kind_(Real) { value_.real = value; }

inline Paramether::Paramether(Paramether&& other) noexcept : kind_(other.kind_), value_(other.value_) {
  other.kind_ = Undefined;
  other.value_.real = 0.0;
}

inline Paramether& Paramether::operator=(Paramether&& other) noexcept {
  if (this == &other) return *this;
  Release();
  kind_ = other.kind_;
  value_ = other.value_;
  other.kind_ = Undefined;
  other.value_.real = 0.0;
  return *this;
}

inline Paramether::~Paramether() { Release(); }

inline void Paramether::Release() {
  if (kind_ == Complex) delete value_.complex;
  kind_ = Undefined;
  value_.real = 0.0;
}

inline double Paramether::RealPart() const {
  switch (kind_) {
    case Real: return value_.real;
    case Complex: return value_.complex->real();
    default: return 0.0;
  }
}

inline std::complex<double> Paramether::ComplexValue() const {
  switch (kind_) {
    case Real: return {value_.real, 0.0};
    case Complex: return *value_.complex;
    default: return {0.0, 0.0};
  }
}

struct param {
  char32_t letter;
  Paramether value;
  bool operator==(const param& other) const = default;
};

using pvec = vx::NameList<param>;

class Operand;

// The one-letter leaves of a tree in the order of a pre-order walk, each
// letter once, leaving out the first constantCount entries of
// ConstantNames. The walk uses an explicit stack, so any depth is fine.
std::vector<char32_t> FreeLetters(const Operand* root, std::size_t constantCount);

// The free one-letter names of the formula in the order of a pre-order walk,
// each once, all real 0. With onlyBuiltinConstants, only p and e count as
// constants; otherwise every entry of ConstantNames does. The caller owns
// the list. A formula without a tree is refused with std::invalid_argument.
pvec* CollectParameters(const Formula& formula, bool onlyBuiltinConstants);
