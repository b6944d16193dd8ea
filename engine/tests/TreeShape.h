#pragma once
// Test helper: a tree written in prefix form, "+(x,*(2,y))", so tests can
// state the exact shape a parse or a builder must give. Numbers print with
// %.17g, letters as themselves, a null child as "_", a node of another
// class as "?". Recursive: for the small trees of tests only.
#include <cstdio>
#include <string>

#include "engine/Formula.h"
#include "platform/Utf8.h"

inline std::string Shape(const Operand* n) {
  if (!n) return "_";
  if (IsBinary(n))
    return vx::CodePointToUtf8(n->letter) + "(" + Shape(n->left) + "," + Shape(n->right) + ")";
  if (IsUnary(n)) return n->name + "(" + Shape(n->right) + ")";
  if (IsLeaf(n)) {
    if (n->kind == 1) {
      char buf[40];
      std::snprintf(buf, sizeof buf, "%.17g", n->number);
      return buf;
    }
    return vx::CodePointToUtf8(n->letter);
  }
  return "?";
}

inline std::string Shape(const Formula& f) { return Shape(f.root); }
