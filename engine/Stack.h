#pragma once
// A linked last-in-first-out stack with a count. It owns its nodes only:
// for pointer instances the pointed-to objects are never freed here.
#include <string>
#include <type_traits>
#include <utility>

#include "engine/Messages.h"
#include "platform/AException.h"

template <class T>
struct StackElem {
  T value;
  StackElem* next;
};

template <class T>
class Stack {
 public:
  Stack() = default;
  Stack(const Stack& other) {
    // Copy preserving the order: the top stays the top. A failed allocation
    // frees the nodes already copied before it propagates.
    StackElem<T>** tail = &head;
    try {
      for (StackElem<T>* n = other.head; n; n = n->next) {
        *tail = new StackElem<T>{n->value, nullptr};
        tail = &(*tail)->next;
        ++count;
      }
    } catch (...) {
      Clear();
      throw;
    }
  }
  Stack& operator=(const Stack&) = delete;
  ~Stack() {
    Clear();
    ReleaseSpare();
  }

  void Push(T value) {
    head = NewElem(std::move(value), head);
    ++count;
  }

  // Pushes on top and unlinks the bottom node, keeping the count; returns the
  // dropped value (a default value when the stack was empty).
  T PushDroppingOldest(T value) {
    if (!head) {
      Push(std::move(value));
      return T();
    }
    StackElem<T>* fresh = NewElem(std::move(value), nullptr);
    StackElem<T>** link = &head;
    while ((*link)->next) link = &(*link)->next;
    StackElem<T>* bottom = *link;
    *link = nullptr;
    T dropped = std::move(bottom->value);
    delete bottom;
    fresh->next = head;
    head = fresh;
    return dropped;
  }

  T Pop() {
    if (!head) throw AException(EmptyStackMessage);
    StackElem<T>* top = head;
    head = top->next;
    --count;
    T value = std::move(top->value);
    Recycle(top);
    return value;
  }

  T& Top() {
    if (!head) throw AException(EmptyStackMessage);
    return head->value;
  }

  void Clear() {
    while (head) {
      StackElem<T>* top = head;
      head = top->next;
      delete top;
    }
    count = 0;
  }

  void Reverse() {
    StackElem<T>* prev = nullptr;
    while (head) {
      StackElem<T>* next = head->next;
      head->next = prev;
      prev = head;
      head = next;
    }
    head = prev;
  }

  bool Empty() const { return head == nullptr; }

  // Frees the nodes kept for reuse (the parser calls it when a parse ends,
  // so a long-lived formula keeps no memory of its largest parse).
  void ReleaseSpare() {
    while (spare) {
      StackElem<T>* n = spare;
      spare = n->next;
      delete n;
    }
  }

  StackElem<T>* head = nullptr;
  int count = 0;

 private:
  // Popped nodes of pointer stacks are kept for the next push: the parser
  // pushes and pops a node per token, and this spares the allocator.
  static constexpr bool kRecycles = std::is_pointer_v<T>;

  StackElem<T>* NewElem(T value, StackElem<T>* next) {
    if (kRecycles && spare) {
      StackElem<T>* n = spare;
      spare = n->next;
      n->value = std::move(value);
      n->next = next;
      return n;
    }
    return new StackElem<T>{std::move(value), next};
  }

  void Recycle(StackElem<T>* n) {
    if (kRecycles) {
      n->next = spare;
      spare = n;
    } else {
      delete n;
    }
  }

  StackElem<T>* spare = nullptr;
};
