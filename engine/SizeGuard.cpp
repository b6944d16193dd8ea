/*
 * Keeps two pointers per thread, the limit in force and the budget being charged, and counts
 * finished trees without recursion. Each guard saves the previous pointer when made and puts it
 * back when destroyed, so guards must end in reverse order on the thread that made them.
 */
#include "engine/SizeGuard.h"

#include "engine/Formula.h"
#include "engine/Messages.h"
#include "platform/AException.h"

namespace {

thread_local constinit TreeSizeLimit* limit = nullptr;

}  // namespace

thread_local constinit NodeBudget* TreeBuild::counting_ = nullptr;

void NodeBudget::Charge(std::size_t nodes) {
  // Comparing with the room left avoids overflow in a sum: at limit 10 and count 8, charging 3
  // throws and the count stays 8.
  if (nodes > limit_ - count_) throw AException(message_);
  count_ += nodes;
}

TreeSizeLimit::TreeSizeLimit(std::size_t nodes) : nodes_(nodes), outer_(limit) { limit = this; }

TreeSizeLimit::~TreeSizeLimit() { limit = outer_; }

TreeBuild::TreeBuild()
    : budget_(limit ? limit->Nodes() : 0, TooLargeMessage), outer_(counting_) {
  counting_ = limit ? &budget_ : nullptr;
}

TreeBuild::TreeBuild(std::size_t nodes, const char* message)
    : budget_(nodes, message), outer_(counting_) {
  counting_ = &budget_;
}

TreeBuild::~TreeBuild() { counting_ = outer_; }

std::size_t TreeNodeCount(const Operand* tree, std::vector<const Operand*>& work) {
  std::size_t count = 0;
  work.clear();
  if (tree) work.push_back(tree);
  while (!work.empty()) {
    const Operand* n = work.back();
    work.pop_back();
    ++count;
    if (n->left) work.push_back(n->left);
    if (n->right) work.push_back(n->right);
  }
  return count;
}

std::size_t TreeNodeCount(const Operand* tree) {
  std::vector<const Operand*> work;
  return TreeNodeCount(tree, work);
}
