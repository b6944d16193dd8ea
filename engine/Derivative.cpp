#include "engine/Derivative.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Messages.h"
#include "engine/SizeGuard.h"
#include "engine/Tables.h"
#include "platform/AException.h"

namespace {

using Tree = std::unique_ptr<Operand>;

// Node makers over owned subtrees: a failure to allocate the new node frees
// the subtrees.
Tree Bin(Tree left, Tree right, char32_t letter) {
  Tree node(new BinOperator(left.get(), right.get(), letter));
  left.release();
  right.release();
  return node;
}

Tree Un(Tree argument, const std::string& name) {
  Tree node(new UnOperator(argument.get(), name));
  argument.release();
  return node;
}

Tree Copy(const Operand* tree) { return Tree(CloneTree(tree)); }
Tree Number(double value) { return Tree(NewNumber(value)); }

// Node count of a tree; with placeholders, also counts its '%' leaves.
std::size_t CountNodes(const Operand* tree, std::size_t* placeholders) {
  std::size_t count = 0;
  std::vector<const Operand*> work;
  if (tree) work.push_back(tree);
  while (!work.empty()) {
    const Operand* n = work.back();
    work.pop_back();
    ++count;
    if (placeholders && IsLetterLeaf(n) && n->letter == U'%') ++*placeholders;
    if (n->left) work.push_back(n->left);
    if (n->right) work.push_back(n->right);
  }
  return count;
}

// Nodes of the template with the argument copied into each '%', or more
// than MaxCopiedNodes when that is too many to count.
std::size_t SubstitutedSize(const Operand* templ, const Operand* argument) {
  std::size_t placeholders = 0;
  const std::size_t templateNodes = CountNodes(templ, &placeholders);
  if (placeholders == 0) return templateNodes;
  const std::size_t argumentNodes = CountNodes(argument, nullptr);
  if (argumentNodes > MaxCopiedNodes / placeholders) return MaxCopiedNodes + 1;
  return templateNodes - placeholders + placeholders * argumentNodes;
}

bool IsVariable(const Operand* n, char32_t x) { return IsLetterLeaf(n) && n->letter == x; }

// Which operand derivatives the power rule needs: the exponent term when
// the exponent is not a leaf or is the variable, the base term likewise.
bool PowerNeedsExponent(const Operand* n, char32_t x) {
  return !IsLeaf(n->right) || IsVariable(n->right, x);
}
bool PowerNeedsBase(const Operand* n, char32_t x) {
  return !IsLeaf(n->left) || IsVariable(n->left, x);
}

// The derivative template of the function name, after the checks: an
// unknown name and an empty template are refused.
const Operand* TemplateOf(const std::string& name) {
  if (!FunctionNames || !DerivativeTemplates)
    throw std::logic_error("Списки функций не построены");
  const svec& names = *FunctionNames;
  const auto at = std::find(names.begin(), names.end(), name);
  if (at == names.end()) throw AException("Неизвестная функция: " + name);
  const auto k = static_cast<std::size_t>(at - names.begin());
  const Operand* t = k < DerivativeTemplates->size() ? (*DerivativeTemplates)[k].root : nullptr;
  if (!t)
    throw AException("У функции " + name + " не существует производной или она не определена");
  return t;
}

// Post-order walk with an explicit stack. A node is first visited (checks,
// then its operands' derivatives are scheduled, right operand first), then
// combined from the finished derivatives on the result stack. Everything on
// the result stack is owned, so an exception frees it.
Operand* Walk(const Operand* tree, char32_t x) {
  struct Task {
    const Operand* node;
    const Operand* templ;  // the chain rule's template of a function node
    bool combine;
  };
  std::vector<Task> tasks{{tree, nullptr, false}};
  std::vector<Tree> results;
  NodeBudget copies(MaxCopiedNodes, FunctionNestingMessage);  // the substituted templates
  auto pop = [&results] {
    Tree t = std::move(results.back());
    results.pop_back();
    return t;
  };

  while (!tasks.empty()) {
    const Task task = tasks.back();
    tasks.pop_back();
    const Operand* n = task.node;

    if (!task.combine) {
      if (!n) throw std::invalid_argument(NoExpressionMessage);
      if (IsLeaf(n)) {
        results.push_back(Number(IsVariable(n, x) ? 1 : 0));
      } else if (IsUnary(n)) {
        tasks.push_back({n, TemplateOf(n->name), true});
        tasks.push_back({n->right, nullptr, false});
      } else if (IsBinary(n)) {
        switch (n->letter) {
          case U'+':
          case U'-':
          case U'*':
          case U'/':
            tasks.push_back({n, nullptr, true});
            tasks.push_back({n->left, nullptr, false});
            tasks.push_back({n->right, nullptr, false});  // runs first
            break;
          case U'^':
            tasks.push_back({n, nullptr, true});
            if (PowerNeedsBase(n, x)) tasks.push_back({n->left, nullptr, false});
            if (PowerNeedsExponent(n, x)) tasks.push_back({n->right, nullptr, false});
            break;
          case U'&':
            throw AException("У логической операции & не определена производная");
          case U'|':
            throw AException("У логической операции | не определена производная");
          default:
            results.push_back(nullptr);
            break;
        }
      } else {
        results.push_back(nullptr);  // a bracket is no node
      }
      continue;
    }

    if (IsUnary(n)) {
      // f(v)' = T(v) * v'
      Tree dv = pop();
      copies.Charge(SubstitutedSize(task.templ, n->right));
      Tree outer(SubstituteArgument(task.templ, n->right));
      results.push_back(Bin(std::move(outer), std::move(dv), U'*'));
      continue;
    }

    const Operand* u = n->left;
    const Operand* v = n->right;
    Tree result;
    switch (n->letter) {
      case U'+':
      case U'-': {
        Tree du = pop();
        Tree dv = pop();
        result = Bin(std::move(du), std::move(dv), n->letter);
        break;
      }
      case U'*': {  // (v * u') + (u * v')
        Tree du = pop();
        Tree dv = pop();
        Tree first = Bin(Copy(v), std::move(du), U'*');
        Tree second = Bin(Copy(u), std::move(dv), U'*');
        result = Bin(std::move(first), std::move(second), U'+');
        break;
      }
      case U'/': {  // ((v * u') - (u * v')) / (v ^ 2)
        Tree du = pop();
        Tree dv = pop();
        Tree first = Bin(Copy(v), std::move(du), U'*');
        Tree second = Bin(Copy(u), std::move(dv), U'*');
        Tree top = Bin(std::move(first), std::move(second), U'-');
        Tree bottom = Bin(Copy(v), Number(2), U'^');
        result = Bin(std::move(top), std::move(bottom), U'/');
        break;
      }
      default: {  // '^'
        const bool base = PowerNeedsBase(n, x);
        const bool exponent = PowerNeedsExponent(n, x);
        Tree du = base ? pop() : nullptr;
        Tree dv = exponent ? pop() : nullptr;
        Tree exponentTerm, baseTerm;
        if (exponent) {  // ((u ^ v) * ln(u)) * v'
          Tree power = Bin(Copy(u), Copy(v), U'^');
          Tree log = Un(Copy(u), "ln");
          exponentTerm = Bin(Bin(std::move(power), std::move(log), U'*'), std::move(dv), U'*');
        }
        if (base) {  // (v * (u ^ (v - 1))) * u'
          Tree lowered = Bin(Copy(u), Bin(Copy(v), Number(1), U'-'), U'^');
          baseTerm = Bin(Bin(Copy(v), std::move(lowered), U'*'), std::move(du), U'*');
        }
        if (base && exponent)
          result = Bin(std::move(baseTerm), std::move(exponentTerm), U'+');
        else if (base)
          result = std::move(baseTerm);
        else if (exponent)
          result = std::move(exponentTerm);
        else
          result = Number(0);
        break;
      }
    }
    results.push_back(std::move(result));
  }
  return pop().release();
}

}  // namespace

Operand* Differentiate(const Operand* tree, char32_t variable) {
  try {
    TreeBuild build;
    return Walk(tree, variable);
  } catch (const AException&) {
    throw;
  } catch (const std::invalid_argument&) {
    throw;
  } catch (const std::exception&) {
    throw std::exception();
  }
}

Formula* Derivative(const Formula& formula, char32_t variable) {
  if (!formula.root) throw std::invalid_argument(NoExpressionMessage);
  Tree tree(Differentiate(formula.root, variable));
  try {
    auto* result = new Formula;
    result->root = tree.release();
    return result;
  } catch (const std::exception&) {
    throw std::exception();
  }
}
