#pragma once
// The program's one exception class: a Russian sentence describing the
// failure. Thrown by value, caught by reference; deliberately not derived
// from std::exception, so handlers can tell it from library failures.
#include <string>

class AException {
 public:
  AException() : message("Неизвестная ошибка") {}
  explicit AException(std::string text) : message(std::move(text)) {}
  AException(const AException&) = default;
  AException& operator=(const AException&) = default;

  std::string message;
};
