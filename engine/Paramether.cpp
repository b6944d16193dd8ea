/*
 * Copies and compares a scalar whose complex form lives on the heap, and lists the free letters of
 * an expression tree. Each complex value owns its own allocation, so copying duplicates the number
 * and never shares the pointer. CollectParameters decides how many leading entries of
 * ConstantNames count as constants, lets FreeLetters walk the tree with that count, and turns each
 * letter found into a parameter.
 */
#include "engine/Paramether.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <stdexcept>

#include "engine/Formula.h"
#include "engine/Messages.h"
#include "engine/Tables.h"
#include "platform/AException.h"

Paramether::Paramether(std::complex<double> value) : kind_(Complex) {
  value_.complex = new std::complex<double>(value);
}

Paramether::Paramether(const Paramether& other) : kind_(other.kind_) {
  if (kind_ == Complex)
    value_.complex = new std::complex<double>(*other.value_.complex);
  else if (kind_ == Real)
    value_.real = other.value_.real;
}

Paramether& Paramether::operator=(const Paramether& other) {
  if (this == &other) return *this;
  if (other.kind_ == Complex) {
    // Allocated before the old value is released, so a failed allocation leaves this value as it
    // was.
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

std::vector<char32_t> FreeLetters(const Operand* root, std::size_t constantCount) {
  // The const reference matters: begin() on a writable NameList would take a new stamp, as if the
  // constants had changed.
  const cvec& constants = *ConstantNames;
  const auto constantsEnd = constants.begin() + std::min(constantCount, constants.size());
  std::vector<char32_t> letters;
  std::vector<const Operand*> pending{root};
  while (!pending.empty()) {
    const Operand* node = pending.back();
    pending.pop_back();
    if (IsLeaf(node)) {
      if (node->kind != 2) continue;
      if (std::find(constants.begin(), constantsEnd, node->letter) != constantsEnd) continue;
      if (std::find(letters.begin(), letters.end(), node->letter) == letters.end())
        letters.push_back(node->letter);
    } else if (IsUnary(node) || IsBinary(node)) {
      // Right goes on the stack first so that left is visited first: a*b+c gives a, b, c.
      if (node->right) pending.push_back(node->right);
      if (node->left) pending.push_back(node->left);
    }
  }
  return letters;
}

pvec* CollectParameters(const Formula& formula, bool onlyBuiltinConstants) {
  if (!formula.root) throw std::invalid_argument(NoExpressionMessage);
  if (!ConstantNames) throw std::logic_error(ConstantListsNotBuiltMessage);
  try {
    // Owned here until release(), so the list is freed if a letter cannot be added.
    auto list = std::make_unique<pvec>();
    const std::size_t constantCount =
        onlyBuiltinConstants ? BuiltinConstantCount : ConstantNames->size();
    for (char32_t letter : FreeLetters(formula.root, constantCount))
      list->push_back(param{letter, Paramether(0.0)});
    return list.release();
  } catch (const AException& e) {
    throw AException(e);
  } catch (const std::exception&) {
    throw std::exception();
  }
}
