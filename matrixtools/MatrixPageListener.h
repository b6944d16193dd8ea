#pragma once
// What the matrices page tells the windows that keep copies of its typed
// parameter lists and of its parameter names (the workbench, the comparison
// window) while it translates an expression. Each call comes at its place
// among the translation's steps, so that a failure leaves the windows as it
// leaves the page: a refused character after TypeChosen alone, a syntax
// error after NamesCleared (the old lists still alive, no name listed).
#include "values/MParamether.h"

// The typed lists of the last translation; only the one of the element
// type is set.
struct TypedParameterLists {
  int ElementType = 0;  // 0 real, 1 integer, 2 complex, 3 formula
  MDpvec* Real = nullptr;
  MIpvec* Integer = nullptr;
  MCpvec* Complex = nullptr;
  MFpvec* Functional = nullptr;
};

class MatrixPageListener {
 public:
  virtual ~MatrixPageListener() = default;
  // The element type chosen in the page's selector, at every translation
  // (an empty expression included).
  virtual void TypeChosen(int elementType) = 0;
  // The page's name and description lists were emptied: empty the name
  // lists copied from them.
  virtual void NamesCleared() = 0;
  // The typed lists were freed: clear every list pointer copied from them.
  virtual void ListsFreed() = 0;
  // The new list of the chosen type.
  virtual void ListBuilt(const TypedParameterLists& lists) = 0;
  // One parameter of the new list, in list order.
  virtual void NameAdded(char32_t letter) = 0;
};

// The list pointers a listener copies from the page (RealParameterList …
// FunctionalParameterList): all cleared when the lists are freed, the one
// of the built type set when a list is built.
template <class Window>
void ForgetParameterLists(Window& window) {
  window.RealParameterList = nullptr;
  window.IntegerParameterList = nullptr;
  window.ComplexParameterList = nullptr;
  window.FunctionalParameterList = nullptr;
}

template <class Window>
void KeepParameterList(Window& window, const TypedParameterLists& lists) {
  switch (lists.ElementType) {
    case 0:
      window.RealParameterList = lists.Real;
      break;
    case 1:
      window.IntegerParameterList = lists.Integer;
      break;
    case 2:
      window.ComplexParameterList = lists.Complex;
      break;
    case 3:
      window.FunctionalParameterList = lists.Functional;
      break;
    default:
      break;
  }
}
