/*
 * Builds the About window wholly in the constructor, from captions fixed in the code and two
 * things made on the spot: the emblem, painted pixel by pixel size by Emblem, and the date line,
 * which BuildDateText makes from the compiler's __DATE__. Layout goes top down: a row with the
 * picture beside the text labels, then the list, then the button row. Sizes follow the window
 * font, so the parts keep their proportions when it changes. After construction the one action
 * left is the button's handler.
 */
#include "mainwindow/About.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include <QFont>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QVBoxLayout>

#include "forms/Bind.h"
#include "forms/Layouts.h"

TForm33* Form33 = nullptr;

namespace {

// The package's emblem, `size` pixels square: the integral sign over a
// sine curve on a blue tile.
QPixmap Emblem(int size) {
  QPixmap picture(size, size);
  // A new pixmap holds undefined pixels, so it is cleared first. Otherwise the corners outside the
  // rounded tile would show garbage.
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient tile(0, 0, size, size);
  tile.setColorAt(0, QColor(40, 90, 170));
  tile.setColorAt(1, QColor(20, 45, 100));
  painter.setPen(Qt::NoPen);
  painter.setBrush(tile);
  painter.drawRoundedRect(QRectF(0, 0, size, size), size / 8.0, size / 8.0);
  QPainterPath wave;
  // 41 points span one full period across the middle 80% of the width. The sine is subtracted
  // because y grows downwards: at size 100, t = 0.25 gives the crest at (30, 55).
  for (int i = 0; i <= 40; ++i) {
    const double t = i / 40.0;
    const QPointF p(size * (0.1 + 0.8 * t), size * (0.7 - 0.15 * std::sin(t * 6.2832)));
    if (i == 0)
      wave.moveTo(p);
    else
      wave.lineTo(p);
  }
  painter.setPen(QPen(QColor(255, 200, 60), size / 24.0));
  // The tile's gradient is still the current brush. Left set, it would fill the area between the
  // curve and its chord.
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(wave);
  QFont sign = painter.font();
  sign.setPixelSize(size * 3 / 4);
  painter.setFont(sign);
  painter.setPen(Qt::white);
  // The rectangle stops at 0.8 of the height, so the sign is centred at 0.4, clear of most of the
  // wave.
  painter.drawText(QRectF(0, 0, size, size * 0.8), Qt::AlignCenter, QString(QChar(0x222B)));
  return picture;
}

}  // namespace

std::string TForm33::BuildDateText(const char* compilerDate) {
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char month[4] = "";
  int day = 0, year = 0;
  // The width 3 keeps the month within its four bytes, and %d skips the padding blank of a
  // one-digit day. Text that does not give all three fields yields "?".
  if (std::sscanf(compilerDate, "%3s %d %d", month, &day, &year) != 3) return "Дата сборки: ?";
  int number = 0;
  // A month name not in the table leaves the number 0, which is printed as "00".
  for (int m = 0; m < 12; ++m)
    if (std::strcmp(month, kMonths[m]) == 0) number = m + 1;
  char text[40];
  std::snprintf(text, sizeof text, "%02d.%02d.%04d", day, number, year);
  return std::string("Дата сборки: ") + text;
}

TForm33::TForm33(QWidget* Owner)
    : forms::Form(Owner, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                             Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                             Qt::WindowCloseButtonHint) {
  SetCaption("О программе");
  auto* column = new QVBoxLayout(this);
  auto* top = forms::NewRow(column);
  Image1 = new QLabel;
  // Five text lines high: a line height of 16 pixels gives an 80-pixel emblem.
  const int side = 5 * fontMetrics().height();
  Image1->setPixmap(Emblem(side));
  Image1->setFixedSize(side, side);
  top->addWidget(Image1, 0, Qt::AlignTop);
  auto* text = forms::NewColumn(top);
  Label1 = new forms::Label("Vexora", text);
  QFont title = Label1->font();
  title.setPointSizeF(title.pointSizeF() * 1.6);
  title.setBold(true);
  Label1->setFont(title);
  Label2 = new forms::Label("Версия 1.0", text);
  Label3 = new forms::Label(BuildDateText(__DATE__), text);
  new forms::Label("Требования к системе:", text);
  new forms::Label("Не менее 3 MB свободной оперативной памяти", text);
  new forms::Label("Windows NT / 9x / Me / 2000 / XP", text);
  text->addStretch(1);

  ListBox1 = new forms::ListBox;
  ListBox1->SetItems({"Калькулятор", "Конвертер величин", "Обыкновенные дроби",
                      "Системы счисления", "Форматы и нотации", "Машинные представления",
                      "Целочисленные наборы", "Транслятор выражений",
                      "Символьные преобразования", "Графики функций", "Якобианы",
                      "Таблицы истинности", "Анализ матриц",
                      "Последовательные преобразования матриц",
                      "Функциональное определение элементов матриц",
                      "Системы линейных уравнений", "Статистический анализ",
                      "Проверка гипотез", "Генераторы случайных чисел"});
  ListBox1->setSelectionMode(QAbstractItemView::NoSelection);
  ListBox1->setMinimumHeight(8 * fontMetrics().height());
  // The longest name whole, beside the scroll bar.
  ListBox1->setMinimumWidth(ListBox1->sizeHintForColumn(0) + 2 * ListBox1->frameWidth() +
                            ListBox1->verticalScrollBar()->sizeHint().width() +
                            fontMetrics().averageCharWidth() * 2);
  forms::AddCaptioned(column, "Пакет программ Vexora включает:", ListBox1);
  // The row is handed the address of Button1 to fill in, so the click can be connected only
  // afterwards.
  forms::AddButtonRow(column, {{"OK", &Button1}});
  forms::OnClick(Button1, this, &TForm33::Button1Click);
}

// The window is hidden, not destroyed, so Form33 stays valid and can be shown again.
void TForm33::Button1Click(QObject*) { hide(); }
