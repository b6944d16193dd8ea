#include "engine/Stack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

template <class T>
std::vector<T> PopAll(Stack<T>& s) {
  std::vector<T> out;
  while (!s.Empty()) out.push_back(s.Pop());
  return out;
}

TEST(Stack, EmptyPopAndTopThrowAndChangeNothing) {
  Stack<int*> s;
  for (auto op : {0, 1}) {
    try {
      if (op == 0) s.Pop(); else s.Top();
      FAIL() << "no exception";
    } catch (const AException& e) {
      EXPECT_EQ(e.message, "Обращение к пустому стеку");
    }
    EXPECT_EQ(s.count, 0);
    EXPECT_EQ(s.head, nullptr);
  }
}

TEST(Stack, PushDroppingOldestKeepsCountAndReturnsBottom) {
  int a = 1, b = 2, c = 3, d = 4;
  Stack<int*> s;
  EXPECT_EQ(s.PushDroppingOldest(&a), nullptr);
  EXPECT_EQ(s.count, 1);
  EXPECT_EQ(s.PushDroppingOldest(&b), &a);  // one node: it is dropped
  EXPECT_EQ(s.count, 1);
  s.Push(&c);
  EXPECT_EQ(s.PushDroppingOldest(&d), &b);  // the bottom goes, the order stays
  EXPECT_EQ(s.count, 2);
  EXPECT_EQ(PopAll(s), (std::vector<int*>{&d, &c}));
  EXPECT_EQ(s.count, 0);
}

TEST(Stack, ReverseAndCopyOfTexts) {
  Stack<std::string> s;
  for (const char* t : {"a", "b", "c"}) s.Push(t);
  s.Reverse();
  Stack<std::string> copy(s);
  EXPECT_EQ(copy.count, 3);
  EXPECT_EQ(PopAll(copy), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(s.count, 3);  // popping the copy leaves the original intact
  EXPECT_EQ(PopAll(s), (std::vector<std::string>{"a", "b", "c"}));
  Stack<std::string> empty;
  empty.Reverse();
  EXPECT_TRUE(empty.Empty());
}

TEST(Stack, ClearAndDestructorLeavePointeesAlive) {
  // Heap objects owned by the test only through their pointers: freeing one
  // in Clear or in the destructor would show as a use after free (the
  // sanitizer build) or a changed value.
  std::vector<int*> values;
  for (int v : {7, 8, 9}) values.push_back(new int(v));
  {
    Stack<int*> s;
    for (int* p : values) s.Push(p);
    s.Clear();
    EXPECT_EQ(s.count, 0);
    for (int* p : values) s.Push(p);
  }
  EXPECT_EQ(*values[0] + *values[1] + *values[2], 24);
  for (int* p : values) delete p;
}

}  // namespace
