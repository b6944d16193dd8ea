#include "matrixtools/CopyChange.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "forms/Application.h"
#include "forms/Bind.h"
#include "forms/Layouts.h"
#include "forms/StringGrid.h"
#include "matrixtools/Equations.h"
#include "platform/AException.h"
#include "settings/MatrixClipBrd.h"
#include "settings/Properties.h"

TForm30* Form30 = nullptr;

namespace {

constexpr const char* kExchangeCaption = "Ошибка при работе с буфером";
constexpr const char* kBadPaste = "Недопустимая вставка";

}  // namespace

TForm30::TForm30(QWidget* Owner)
    : forms::Form(Owner, Qt::Window | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint |
                             Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  SetCaption("Выбор таблицы");
  SetCentredOnScreen(true);
  auto* main = new QHBoxLayout(this);
  RadioGroup1 = new forms::RadioGroup("Копировать", {"Коэффициенты", "Значения", "Результат"}, main);
  RadioGroup1->SetItemIndex(0);
  auto* buttons = forms::NewColumn(main);
  Button1 = new forms::Button("OK", buttons);
  Button1->setDefault(true);
  Button2 = new forms::Button("Отмена", buttons);
  Button2->SetCancel(true);
  buttons->addStretch(1);

  // One fixed size: the least client area, or what the layout needs where
  // that is more (a larger font).
  setFixedSize(sizeHint().expandedTo(QSize(LeastWidth, LeastHeight)));

  forms::OnClick(Button1, this, &TForm30::Button1Click);
  forms::OnClick(Button2, this, &TForm30::Button2Click);
}

void TForm30::Button1Click(QObject*) {
  forms::RunCommand({kExchangeCaption, kExchangeCaption}, [this] { ExchangeTable(); });
}

void TForm30::Button2Click(QObject*) { hide(); }

void TForm30::ExchangeTable() {
  if (!Form18 || !Form2) return;
  TForm18& system = *Form18;
  MatrixClipBrd& clipboard = Form2->TableClipboard;
  const int k = RadioGroup1->ItemIndex();
  forms::StringGrid* tables[] = {system.StringGrid1, system.StringGrid2, system.StringGrid3};
  if (k < 0 || k > 2) return;
  if (CopyMode) {
    clipboard.CopyFromGrid(*tables[k]);
    return;
  }
  // The coefficients take a square table, the values and the result one
  // column; an empty clipboard fits none of them.
  const bool fits = k == 0 ? clipboard.rows == clipboard.cols && clipboard.rows > 0 : clipboard.cols == 1;
  if (!fits) throw AException(kBadPaste);
  if (k < 2) {
    // The system takes the table's size first; a failure of the resize
    // shows in its own box and the paste goes on.
    system.Edit1->SetText(std::to_string(clipboard.rows));
    system.Button6Click(system.Button6);
  }
  clipboard.PasteToGrid(*tables[k]);
}
