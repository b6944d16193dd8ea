#pragma once
// The size guard of expression trees. A NodeBudget is a count of nodes that
// may not pass its limit; the derivative bounds the nodes its chain rules
// copy with one, and a TreeSizeLimit bounds with one each tree that the
// derivative and the simplifier build, counting the nodes as they are made.
#include <cstddef>
#include <vector>

class Operand;

// The nodes of a tree (0 for none). `work` is the walk's stack, kept by
// callers that count many trees.
std::size_t TreeNodeCount(const Operand* tree);
std::size_t TreeNodeCount(const Operand* tree, std::vector<const Operand*>& work);

// A count of nodes with a limit: Charge raises AException with the budget's
// message when the count would pass the limit, and then leaves it as it was.
class NodeBudget {
 public:
  NodeBudget(std::size_t limit, const char* message) : limit_(limit), message_(message) {}

  void Charge(std::size_t nodes);
  // Taken off the count (never below 0).
  void Refund(std::size_t nodes) { count_ -= nodes < count_ ? nodes : count_; }
  std::size_t Count() const { return count_; }

 private:
  std::size_t limit_;
  std::size_t count_ = 0;
  const char* message_;
};

// While a limit is in force on a thread, each tree that a derivative or one
// pass of the simplifier builds there may hold at most `nodes` nodes: its
// nodes are counted as they are made (a node freed before the tree is done
// is taken off again), and the node beyond the limit stops the build with
// AException TooLargeMessage, freeing what was built. So memory never
// holds more than the limit's worth of nodes of one result, however large
// it would grow. Limits nest; the innermost holds. Without a limit nothing
// is counted.
class TreeSizeLimit {
 public:
  explicit TreeSizeLimit(std::size_t nodes);
  ~TreeSizeLimit();
  TreeSizeLimit(const TreeSizeLimit&) = delete;
  TreeSizeLimit& operator=(const TreeSizeLimit&) = delete;

  std::size_t Nodes() const { return nodes_; }

 private:
  std::size_t nodes_;
  TreeSizeLimit* outer_;
};

// One tree built by the engine (a derivative, a simplification pass): while
// it lives, and a TreeSizeLimit is in force, the nodes made and freed on
// this thread are counted against the limit. Builds nest; the innermost
// counts.
class TreeBuild {
 public:
  TreeBuild();
  // A build counted against a limit of its own, whatever TreeSizeLimit is
  // in force: the node beyond `nodes` stops it with AException `message`.
  TreeBuild(std::size_t nodes, const char* message);
  ~TreeBuild();
  TreeBuild(const TreeBuild&) = delete;
  TreeBuild& operator=(const TreeBuild&) = delete;

  // Called by every node's constructor and destructor.
  static void NodeMade() {
    if (counting_) counting_->Charge(1);
  }
  static void NodeFreed() noexcept {
    if (counting_) counting_->Refund(1);
  }

 private:
  static thread_local constinit NodeBudget* counting_;
  NodeBudget budget_;
  NodeBudget* outer_;
};
