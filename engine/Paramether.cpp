#include "engine/Paramether.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <stdexcept>

#include "engine/AException.h"
#include "engine/Formula.h"
#include "engine/Tables.h"

Paramether::Paramether(double value) : kind_(Real) { value_.real = value; }

Paramether::Paramether(std::complex<double> value) : kind_(Complex) {
  value_.complex = new std::complex<double>(value);
}

Paramether::Paramether(const Paramether& other) : kind_(other.kind_) {
  if (kind_ == Complex)
    value_.complex = new std::complex<double>(*other.value_.complex);
  else if (kind_ == Real)
    value_.real = other.value_.real;
}

Paramether::Paramether(Paramether&& other) noexcept : kind_(other.kind_), value_(other.value_) {
  other.kind_ = Undefined;
  other.value_.real = 0.0;
}

Paramether& Paramether::operator=(const Paramether& other) {
  if (this == &other) return *this;
  if (other.kind_ == Complex) {
    auto* copy = new std::complex<double>(*other.value_.complex);
    Release();
    value_.complex = copy;
  } else {
    Release();
    value_.real = other.kind_ == Real ? other.value_.real : 0.0;
  }
  kind_ = other.kind_;
  return *this;
}

Paramether& Paramether::operator=(Paramether&& other) noexcept {
  if (this == &other) return *this;
  Release();
  kind_ = other.kind_;
  value_ = other.value_;
  other.kind_ = Undefined;
  other.value_.real = 0.0;
  return *this;
}

Paramether::~Paramether() { Release(); }

void Paramether::Release() {
  if (kind_ == Complex) delete value_.complex;
  kind_ = Undefined;
  value_.real = 0.0;
}

double Paramether::RealPart() const {
  switch (kind_) {
    case Real: return value_.real;
    case Complex: return value_.complex->real();
    default: return 0.0;
  }
}

std::complex<double> Paramether::ComplexValue() const {
  switch (kind_) {
    case Real: return {value_.real, 0.0};
    case Complex: return *value_.complex;
    default: return {0.0, 0.0};
  }
}

bool Paramether::operator==(const Paramether& other) const {
  if (kind_ != other.kind_) return false;
  switch (kind_) {
    case Real: return value_.real == other.value_.real;
    case Complex:
      return value_.complex->real() == other.value_.complex->real() &&
             value_.complex->imag() == other.value_.complex->imag();
    default: return true;
  }
}

pvec* CollectParameters(const Formula& formula, bool onlyBuiltinConstants) {
  if (!formula.root) throw std::invalid_argument("Выражение не задано");
  if (!ConstantNames) throw std::logic_error("Списки констант не построены");
  try {
    auto list = std::make_unique<pvec>();
    const cvec& constants = *ConstantNames;
    const auto constantCount = onlyBuiltinConstants
                                   ? std::min<std::size_t>(BuiltinConstantCount, constants.size())
                                   : constants.size();
    // Pre-order walk (node, left, right) with an explicit stack: trees may be
    // far deeper than the call stack allows.
    std::vector<const Operand*> pending{formula.root};
    while (!pending.empty()) {
      const Operand* node = pending.back();
      pending.pop_back();
      if (IsLeaf(node)) {
        if (node->kind != 2) continue;
        const auto end = constants.begin() + constantCount;
        if (std::find(constants.begin(), end, node->letter) != end) continue;
        param entry{node->letter, Paramether(0.0)};
        if (std::find(list->begin(), list->end(), entry) == list->end())
          list->push_back(std::move(entry));
      } else if (IsUnary(node) || IsBinary(node)) {
        if (node->right) pending.push_back(node->right);
        if (node->left) pending.push_back(node->left);
      }
    }
    return list.release();
  } catch (const AException& e) {
    throw AException(e);
  } catch (const std::exception&) {
    throw std::exception();
  }
}
