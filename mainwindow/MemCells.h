#pragma once
// The window "Ячейки памяти": the calculator's memory cells, one line each
// as the cells' menu shows them; a double click inserts the cell's value
// into the calculator's display. It stays on top of the other windows. The
// main window keeps its lines in step with the cells.
#include <functional>
#include <string>
#include <vector>

#include "forms/Controls.h"

class TForm32 : public forms::Form {
  Q_OBJECT
 public:
  // Builds the window, then runs FormCreate.
  explicit TForm32(QWidget* Owner = nullptr);
  // The settings record no longer shows or hides it.
  ~TForm32() override;

  // Line n - 1 is cell n.
  forms::ListBox* ListBox1;

  // The main window's cells and its insertion into the display (a base-10
  // number text with isNumber true), handed over at its first show.
  std::vector<long double>* MemoryCells = nullptr;
  std::function<void(const std::string& text, bool isNumber)> OnInsertValue;

  // Shown at once when the settings ask for the cells to be visible.
  void FormCreate(QObject* Sender);
  // The chosen line's cell, at its full precision, into the display.
  void ListBox1DblClick(QObject* Sender);
};

// The one TForm32 window; set by the window set when it creates it.
extern TForm32* Form32;
