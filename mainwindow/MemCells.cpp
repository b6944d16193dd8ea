/*
 * Lays out a window around one list and turns a double click on a line into an insertion: the
 * line's index picks a cell from a vector the window only points at, and the cell's text goes out
 * through a callback.
 */
#include "mainwindow/MemCells.h"

#include <QFontMetrics>
#include <QVBoxLayout>

#include "forms/Bind.h"
#include "mainwindow/Calculator.h"
#include "settings/Properties.h"

TForm32* Form32 = nullptr;

namespace {

// Room for a dozen lines as long as a cell's full-precision text makes
// them, at the window's font.
constexpr const char* kLongLine = "Ячейка № 10 : -0,3333333333333333333E-300";
constexpr int kLines = 12;

}  // namespace

TForm32::TForm32(QWidget* Owner) : forms::Form(Owner, Qt::Window | Qt::WindowStaysOnTopHint) {
  SetCaption("Ячейки памяти");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  ListBox1 = new forms::ListBox(column);
  forms::OnDoubleClick(ListBox1, this, &TForm32::ListBox1DblClick);
  const QFontMetrics metrics = ListBox1->fontMetrics();
  // Both sides' frame plus 8 pixels of slack: a frame width of 1 gives 10.
  const int frame = 2 * ListBox1->frameWidth() + 8;
  resize(metrics.horizontalAdvance(QString::fromUtf8(kLongLine)) + frame,
         kLines * metrics.lineSpacing() + frame);
  // Last, since it may show the window, which needs its list and size by then.
  FormCreate(this);
}

TForm32::~TForm32() {
  // Another window registered there stays registered.
  if (Form2 && Form2->MemoryCellWindow == this) Form2->MemoryCellWindow = nullptr;
}

void TForm32::FormCreate(QObject*) {
  if (Form2 && Form2->MemoryCellsVisible) show();
}

void TForm32::ListBox1DblClick(QObject*) {
  const int index = ListBox1->ItemIndex();
  // The index is -1 with no line chosen, and the list may hold more lines than the vector has
  // cells.
  if (index < 0 || MemoryCells == nullptr || index >= static_cast<int>(MemoryCells->size())) return;
  if (OnInsertValue)
    OnInsertValue(calc::ValueInsertText((*MemoryCells)[static_cast<std::size_t>(index)]), true);
}
