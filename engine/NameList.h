#pragma once
// A vector that knows when it may have changed: the engine's global name
// lists (function names, definitions, constants, parameters) are of this
// type, so that a translated program (engine/Program.h) can tell whether
// the names it resolved are still the ones in force.
//
// Every list carries a stamp that no other list and no earlier state of the
// same list has had: it takes a new one when it is made, copied, moved, and
// at every call of a member that can change it (non-const element access
// and iterators included, since they hand out writable references). Equal
// stamps therefore mean equal contents. The stamps come from one count,
// which also moves when a list is freed: while it stays, no list changed. Writing through a reference kept
// from before a later stamp is not seen; nothing in the program keeps one.
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace vx {

inline std::uint64_t NameListStampCounter = 0;
inline std::uint64_t NewNameListStamp() { return ++NameListStampCounter; }

template <class T>
class NameList : public std::vector<T> {
  using Base = std::vector<T>;

 public:
  using typename Base::const_iterator;
  using typename Base::const_reference;
  using typename Base::iterator;
  using typename Base::reference;
  using typename Base::reverse_iterator;
  using typename Base::size_type;
  using typename Base::value_type;

  using Base::Base;
  NameList() = default;
  NameList(const NameList& other) : Base(other) {}
  NameList(NameList&& other) noexcept : Base(std::move(other)) { other.Touch(); }
  NameList& operator=(const NameList& other) {
    Touch();
    Base::operator=(other);
    return *this;
  }
  NameList& operator=(NameList&& other) noexcept {
    Touch();
    other.Touch();
    Base::operator=(std::move(other));
    return *this;
  }
  NameList& operator=(std::initializer_list<T> items) {
    Touch();
    Base::operator=(items);
    return *this;
  }
  // A list freed moves the count on too, so that a list put in its place
  // is seen even when it was made earlier.
  ~NameList() { NewNameListStamp(); }

  std::uint64_t Stamp() const { return stamp_; }

  // Read access is the vector's own; these hide its writable forms.
  using Base::operator[];
  using Base::at;
  using Base::back;
  using Base::begin;
  using Base::data;
  using Base::end;
  using Base::front;
  using Base::rbegin;
  using Base::rend;
  reference operator[](size_type i) { return Touch(), Base::operator[](i); }
  reference at(size_type i) { return Touch(), Base::at(i); }
  reference front() { return Touch(), Base::front(); }
  reference back() { return Touch(), Base::back(); }
  T* data() { return Touch(), Base::data(); }
  iterator begin() { return Touch(), Base::begin(); }
  iterator end() { return Touch(), Base::end(); }
  reverse_iterator rbegin() { return Touch(), Base::rbegin(); }
  reverse_iterator rend() { return Touch(), Base::rend(); }

  template <class... A>
  void assign(A&&... a) {
    Touch();
    Base::assign(std::forward<A>(a)...);
  }
  void assign(std::initializer_list<T> items) {
    Touch();
    Base::assign(items);
  }
  void push_back(const T& v) {
    Touch();
    Base::push_back(v);
  }
  void push_back(T&& v) {
    Touch();
    Base::push_back(std::move(v));
  }
  template <class... A>
  reference emplace_back(A&&... a) {
    Touch();
    return Base::emplace_back(std::forward<A>(a)...);
  }
  void pop_back() {
    Touch();
    Base::pop_back();
  }
  template <class... A>
  iterator insert(const_iterator pos, A&&... a) {
    Touch();
    return Base::insert(pos, std::forward<A>(a)...);
  }
  iterator insert(const_iterator pos, std::initializer_list<T> items) {
    Touch();
    return Base::insert(pos, items);
  }
  template <class... A>
  iterator emplace(const_iterator pos, A&&... a) {
    Touch();
    return Base::emplace(pos, std::forward<A>(a)...);
  }
  iterator erase(const_iterator pos) {
    Touch();
    return Base::erase(pos);
  }
  iterator erase(const_iterator first, const_iterator last) {
    Touch();
    return Base::erase(first, last);
  }
  void clear() {
    Touch();
    Base::clear();
  }
  template <class... A>
  void resize(A&&... a) {
    Touch();
    Base::resize(std::forward<A>(a)...);
  }
  void swap(NameList& other) {
    Touch();
    other.Touch();
    Base::swap(other);
  }

 private:
  void Touch() { stamp_ = NewNameListStamp(); }

  std::uint64_t stamp_ = NewNameListStamp();
};

}  // namespace vx
