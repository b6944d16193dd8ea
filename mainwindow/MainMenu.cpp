// The main window's menu bar, built from one table, and the commands that
// belong to the main window itself: the expression files (.uff), the
// settings file items, exit, the window list of "О&кно", help and About.
#include <cstddef>
#include <iterator>
#include <optional>
#include <string>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include "forms/Application.h"
#include "forms/Bind.h"
#include "forms/Dialogs.h"
#include "mainwindow/About.h"
#include "mainwindow/ExpressionFile.h"
#include "mainwindow/GrShow.h"
#include "mainwindow/Logic.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/MemCells.h"
#include "matrixtools/AddEditDef.h"
#include "matrixtools/ChMatr.h"
#include "matrixtools/ChMatrWithFun.h"
#include "matrixtools/Compare.h"
#include "matrixtools/Equations.h"
#include "matrixtools/FunList.h"
#include "matrixtools/Jacobi.h"
#include "matrixtools/OpList.h"
#include "matrixtools/Sequence.h"
#include "matrixtools/SequentialResult.h"
#include "numbertools/Formats.h"
#include "numbertools/Hardware.h"
#include "numbertools/NumList.h"
#include "numbertools/Rational.h"
#include "numbertools/RedConv.h"
#include "numbertools/Roman.h"
#include "numbertools/UnitsConv.h"
#include "platform/AException.h"
#include "platform/TextFile.h"
#include "settings/AddDef.h"
#include "settings/Btns.h"
#include "settings/ChCnst.h"
#include "settings/ChConst.h"
#include "settings/ChFun.h"
#include "settings/ChPar.h"
#include "settings/Editing.h"
#include "settings/Nonamed.h"
#include "settings/Properties.h"
#include "settings/UserDefinitions.h"
#include "statistics/CreateCom.h"
#include "statistics/Criterio.h"

namespace {

// One row of the menu bar: its depth (0 a menu of the bar, 1 an entry of
// it, 2 an entry of a submenu), its caption (null for a separator) and
// hint, the member that names it where it has one, and its command. A row
// followed by deeper rows is a submenu, kept in `menu` where it is named.
// An item without a command is disabled: connecting it is giving it its
// command here.
struct MenuRow {
  // Places the row in the tree by order alone: a row joins the nearest menu above it that is one
  // level shallower. Levels must therefore not be skipped on the way down; a row of depth 2
  // straight after one of depth 0 would land in a submenu of an earlier menu, or on a null
  // pointer.
  int depth;
  // The '&' precedes the access key letter. A null caption has to stand on a row without deeper
  // rows after it, because BuildMenu looks for submenus before it looks for separators.
  const char* caption;
  // Becomes the status tip of the entry or submenu; the empty default lets a separator row stop
  // after its caption.
  const char* hint = "";
  // Null where nothing needs to reach the action later. The entry still works through its command,
  // but then no member exists through which it could be enabled or disabled.
  QAction* TForm1::*item = nullptr;
  forms::Handler<TForm1> click = nullptr;
  // Read for submenu rows alone, just as `item` and `click` are read for plain entries alone.
  // BuildMenu relies on the "О&кно" row filling N30 here, since it appends the window list to that
  // menu.
  QMenu* TForm1::*menu = nullptr;
};

// clang-format off
const MenuRow kMenuBar[] = {
    {0, "&Файл", "Выражения, параметры, ячейки памяти и совокупности в файлах; выход"},
    {1, "&Сохранить выражение", "Сохранить выражение из активного поля в файл", &TForm1::N5, &TForm1::N5Click},
    {1, "&Загрузить выражение", "Загрузить из файла выражение в активное поле", &TForm1::N6, &TForm1::N6Click},
    {1, nullptr},
    {1, "Со&хранить параметры", "Сохранить настройки программы в файл", &TForm1::N20, &TForm1::N20Click},
    {1, "З&агрузить параметры", "Загрузить настройки программы из файла", &TForm1::N21, &TForm1::N21Click},
    {1, nullptr},
    {1, "&Калькулятор", "Ячейки памяти калькулятора в файле"},
    {2, "Сох&ранить ячейки памяти", "Сохранить ячейки памяти в файл", &TForm1::N39, &TForm1::N39Click},
    {2, "За&грузить ячейки памяти", "Загрузить ячейки памяти из файла", &TForm1::N40, &TForm1::N40Click},
    {1, "С&лучайные величины", "Совокупность случайных величин в файле"},
    {2, "За&грузить список", "Загрузить совокупность из файла", &TForm1::N127, &TForm1::Button137Click},
    {2, "Сох&ранить список", "Сохранить отображаемую совокупность в файле", &TForm1::N128, &TForm1::Button138Click},
    {2, "Сохр&анить в HTML-файле", "Сохранить отображаемую совокупность в HTML-файле", &TForm1::HTML1, &TForm1::SpeedButton1Click},
    {1, nullptr},
    {1, "В&ыход", "Завершить работу программы", &TForm1::N23, &TForm1::N23Click},

    {0, "&Вставка", "Вставка значений в дисплей калькулятора"},
    {1, "&Калькулятор", "Вставка констант в дисплей калькулятора"},
    {2, "Н&еименованная константа", "Вставить неименованную константу", &TForm1::N46, &TForm1::N46Click},
    {2, "&Именованная константа", "Вставить именованную константу", &TForm1::N123, &TForm1::N123Click},

    {0, "&Операции", "Команды страниц главного окна"},
    {1, "&Интегралы и ряды", "Численное интегрирование и суммирование рядов"},
    {2, "Вычисление &n членов ряда", "Вычислить сумму первых n членов степенного ряда", nullptr, &TForm1::Button142Click},
    {2, "В&ычисление суммы ряда", "Вычислить сумму степенного ряда с заданной погрешностью", nullptr, &TForm1::Button143Click},
    {2, "&Численное интегрирование", "Вычислить определённый интеграл методом трапеций", nullptr, &TForm1::Button145Click},
    {1, "&Калькулятор", "Команды калькулятора"},
    {2, "В&ыполнить функцию", "Выполнить функцию из списка", &TForm1::N122, &TForm1::N122Click},
    {1, "&Матрицы", "Команды страницы матриц"},
    {2, "&Трансляция выражения", "Транслировать матричное выражение", &TForm1::N35, &TForm1::Button8Click},
    {2, "В&ычисление выражения", "Вычислить матричное выражение", &TForm1::N36, &TForm1::Button9Click},
    {2, nullptr},
    {2, "&Изменить матричное значение", "Изменить значение матричного параметра", &TForm1::N100, &TForm1::Button10Click},
    {2, "И&зменить не-матричное значение", "Изменить значение не-матричного параметра", &TForm1::N101, &TForm1::Button11Click},
    {1, "&Случайные величины", "Характеристики и преобразования совокупности"},
    {2, "Ма&т. ожидание", "Вычислить математическое ожидание совокупности", &TForm1::N103, &TForm1::Button88Click},
    {2, "&Дисперсия", "Вычислить дисперсию совокупности", &TForm1::N104, &TForm1::Button89Click},
    {2, "С&ред. отклонение", "Вычислить среднеквадратическое отклонение совокупности", &TForm1::N105, &TForm1::Button90Click},
    {2, "Мод&а", "Вычислить моду совокупности", &TForm1::N106, &TForm1::Button124Click},
    {2, "М&едиана", "Вычислить медиану совокупности", &TForm1::N107, &TForm1::Button123Click},
    {2, "На&чальный момент", "Вычислить начальный момент совокупности", &TForm1::N108, &TForm1::Button132Click},
    {2, "Центральны&й момент", "Вычислить центральный момент совокупности", &TForm1::N109, &TForm1::Button139Click},
    {2, nullptr},
    {2, "До&верительный интервал", "Построить доверительный интервал", &TForm1::N111, &TForm1::Button121Click},
    {2, "График &ЭФР", "Построить график эмпирической функции распределения", &TForm1::N112, &TForm1::Button113Click},
    {2, "&Гистограмма", "Построить гистограмму совокупности", &TForm1::N113, &TForm1::Button140Click},
    {2, "&Infimum", "Найти наименьшее значение совокупности", &TForm1::Infimum1, &TForm1::Button134Click},
    {2, "&Supremum", "Найти наибольшее значение совокупности", &TForm1::Supremum1, &TForm1::Button135Click},
    {2, nullptr},
    {2, "Фу&нкциональное преобразование", "Заменить каждое значение совокупности значением функции", &TForm1::N115, &TForm1::Button136Click},
    {2, "&Центрирование", "Вычесть из каждого значения совокупности среднее", &TForm1::N116, &TForm1::Button133Click},
    {1, "Ф&ункции", "Команды страницы функций"},
    {2, "&Трансляция выражения", "Транслировать выражение", nullptr, &TForm1::Button1Click},
    {2, "В&ычисление вещественного значения", "Вычислить вещественное значение выражения", nullptr, &TForm1::Button7Click},
    {2, "Вы&числение комплексного значения", "Вычислить комплексное значение выражения", nullptr, &TForm1::Button5Click},
    {2, "&Проверка логической функци", "Построить таблицу истинности выражения", nullptr, &TForm1::Button14Click},
    {2, "&Дифференцирование", "Продифференцировать выражение по выбранному параметру", nullptr, &TForm1::Button2Click},
    {2, "Пол&ный дифференциал", "Найти полный дифференциал выражения", nullptr, &TForm1::Button141Click},
    {2, "&Упрощение", "Упростить выражение", nullptr, &TForm1::Button3Click},
    {2, nullptr},
    {2, "И&зменение значения параметра", "Изменить значение выбранного параметра", nullptr, &TForm1::Button4Click},

    {0, "О&кно", "Окна программы", nullptr, nullptr, &TForm1::N30},
    {1, "&Матрицы", "Окна матричных вычислений"},
    {2, "&Последовательные вычисления", "Открыть окно последовательных вычислений", &TForm1::N92, &TForm1::Button12Click},
    {2, "С&истемы линейных уравнений", "Открыть окно систем линейных уравнений", &TForm1::N93, &TForm1::Button15Click},
    {2, "С&равнения матриц", "Открыть окно сравнения матриц", &TForm1::N91, &TForm1::Button13Click},
    {1, "&Случайные величины", "Окна случайных величин"},
    {2, "С&оздать набор", "Открыть окно генератора совокупностей", &TForm1::N96, &TForm1::Button131Click},
    {2, "&Проверка гипотезы", "Открыть окно проверки гипотез", &TForm1::N95, &TForm1::Button130Click},
    {1, "Ф&ункции", "Окна функций"},
    {2, "&Графики функций", "Открыть окно графиков функций", &TForm1::N31, &TForm1::N31Click},
    {2, "&Якобиан преобразования", "Открыть окно якобиана преобразования", nullptr, &TForm1::Button144Click},
    {1, "&Числа", "Окна числовых инструментов"},
    {2, "О&быкновенные дроби", "Открыть окно обыкновенных дробей", &TForm1::N85, &TForm1::Button114Click},
    {2, "&Конвертер величин", "Открыть конвертер величин", &TForm1::N84, &TForm1::Button122Click},
    {2, "&Машинные представления", "Открыть окно машинных представлений чисел", &TForm1::N87, &TForm1::Button107Click},
    {2, "&Римские числа", "Открыть окно римских чисел", &TForm1::N86, &TForm1::Button112Click},
    {2, "Фо&рматы вывода", "Открыть окно форматов вывода", &TForm1::N89, &TForm1::Button146Click},
    {2, "&Целочисленные наборы", "Открыть окно целочисленных наборов", &TForm1::N88, &TForm1::Button127Click},
    {1, "Ячейки памяти", "Показать окно ячеек памяти", &TForm1::N2, &TForm1::N2Click},

    {0, "&Настройки", "Настройки программы и пользовательские списки", nullptr, nullptr, &TForm1::SettingsMenu},
    {1, "&Список функций", "Пользовательские функции", nullptr, nullptr, &TForm1::FunctionListMenu},
    {2, "&Добавить функцию", "Добавить пользовательскую функцию", &TForm1::N12, &TForm1::N12Click},
    {2, "&Загрузить список", "Загрузить пользовательские функции из файла", &TForm1::N11, &TForm1::N11Click},
    {2, "&Редактировать список", "Редактировать список функций", &TForm1::N13, &TForm1::N13Click},
    {2, "Восс&тановить умолчания", "Оставить в списке только встроенные функции", &TForm1::N17, &TForm1::N17Click},
    {1, "C&писок именованных констант", "Именованные константы", nullptr, nullptr, &TForm1::ConstantListMenu},
    {2, "&Добавить константу", "Добавить именованную константу", &TForm1::N15, &TForm1::N15Click},
    {2, "&Загрузить список", "Загрузить пользовательские константы из файла", &TForm1::N14, &TForm1::N14Click},
    {2, "&Редактировать список", "Редактировать список констант", &TForm1::N16, &TForm1::N16Click},
    {2, "Восс&тановить умолчания", "Оставить в списке только встроенные константы", &TForm1::N18, &TForm1::N18Click},
    {1, "Сп&исок неименованных констант", "Неименованные константы", nullptr, nullptr, &TForm1::UnnamedConstantListMenu},
    {2, "&Добавить константу", "Добавить неименованную константу", &TForm1::N51, &TForm1::N51Click},
    {2, "&Загрузить список", "Загрузить неименованные константы из файла", &TForm1::N48, &TForm1::N48Click},
    {2, "Со&хранить список", "Сохранить неименованные константы и назначения кнопок в файлы", &TForm1::N49, &TForm1::N49Click},
    {2, "&Редактировать список", "Редактировать список неименованных констант", &TForm1::N50, &TForm1::N50Click},
    {2, "Восс&тановить умолчания", "Загрузить неименованные константы, поставляемые с программой", &TForm1::N37, &TForm1::N37Click},
    {1, "Список функций определения матриц", "Просмотреть и изменить функции определения элементов матриц", &TForm1::N129, &TForm1::N129Click},
    {1, "Ф&ункциональные кнопки", "Назначить функции и константы кнопкам калькулятора", &TForm1::N52, &TForm1::N52Click},
    {1, "Р&едактирование конвертера", "Редактировать величины и единицы конвертера", &TForm1::N80, &TForm1::N80Click},
    {1, nullptr},
    {1, "Пара&метры", "Настройки программы для активной страницы", &TForm1::N10, &TForm1::N10Click},

    {0, "&Help", "Справка и сведения о программе"},
    {1, "H&elp me", "Открыть справку", &TForm1::Helpme1, &TForm1::Helpme1Click},
    {1, "&About", "Сведения о программе", &TForm1::About1, &TForm1::About1Click},
};
// clang-format on

template <auto* Global>
QWidget* Window() {
  // The template argument is the address of the global pointer, so the pointer is read at each
  // call. The table below can thus be constant although the forms are created and assigned at run
  // time; a form not yet created comes back as null.
  return *Global;
}

// The windows of the window list, in its order.
QWidget* (*const kListedWindows[])() = {
    Window<&Form2>,  Window<&Form3>,  Window<&Form4>,  Window<&Form5>,  Window<&Form6>,
    Window<&Form7>,  Window<&Form8>,  Window<&Form9>,  Window<&Form11>, Window<&Form10>,
    Window<&FormN>,  Window<&Form12>, Window<&Form13>, Window<&Form14>, Window<&Form15>,
    Window<&Form16>, Window<&Form18>, Window<&Form19>, Window<&Form20>, Window<&Form21>,
    Window<&Form17>, Window<&Form22>, Window<&Form23>, Window<&Form24>, Window<&Form25>,
    Window<&Form31>, Window<&Form26>, Window<&Form27>, Window<&Form28>, Window<&Form29>,
};
// The loops below use one index for this table, for the array of windows and for WindowListItems,
// so a window added here without raising ListedWindowCount has to stop the build.
static_assert(std::size(kListedWindows) == TForm1::ListedWindowCount);

// A caption shown as a menu item's text: '&' marks no access key there.
QString MenuText(const QString& caption) {
  QString text = caption;
  // Qt shows a doubled ampersand as a single one: the title "A&B" becomes "A&&B" and reads "A&B"
  // in the menu, where the plain title would lose the sign and underline the B.
  text.replace(QLatin1Char('&'), QStringLiteral("&&"));
  return text;
}

// Description and mask alternate between the bars, giving two choices here, *.uff and *.txt.
// Saving and loading share the string so that both dialogs offer the same types.
constexpr const char* kExpressionFilter =
    "Файлы пользовательских формул (*.uff)|*.uff|Текстовые файлы (*.txt)|*.txt";
// The expression file's first line.
using exprfile::ReadFirstLine;

}  // namespace

// ==================================================================== the menu bar

void TForm1::BuildMenu() {
  // open[d] is the menu most recently started at depth d, the one that following rows of depth d +
  // 1 join. Three slots allow submenus at depths 0 to 2.
  QMenu* open[3] = {nullptr, nullptr, nullptr};
  for (std::size_t r = 0; r < std::size(kMenuBar); ++r) {
    const MenuRow& row = kMenuBar[r];
    // Whether a row is a submenu is read off the next row: "&Калькулятор" at depth 1 is followed
    // by depth 2 and becomes one, "&Сохранить выражение" is followed by depth 1 and stays an
    // entry. Depth 0 counts as a menu regardless, which also keeps open[row.depth - 1] below from
    // being indexed with -1. The size test guards the last row, which has no successor.
    const bool submenu =
        row.depth == 0 || (r + 1 < std::size(kMenuBar) && kMenuBar[r + 1].depth > row.depth);
    if (submenu) {
      QMenu* menu = row.depth == 0 ? menuBar()->addMenu(row.caption)
                                   : open[row.depth - 1]->addMenu(row.caption);
      // A QMenu is represented in its parent by its menuAction, so the tip for the submenu's line
      // belongs on that action and not on the menu.
      menu->menuAction()->setStatusTip(row.hint);
      // Replaces the previous menu of this depth, which ends it: later rows go into the new one.
      open[row.depth] = menu;
      if (row.menu) this->*row.menu = menu;
      continue;
    }
    // Rows reaching this point have depth 1 or more, as depth 0 was handled as a menu above.
    QMenu* parent = open[row.depth - 1];
    if (row.caption == nullptr) {
      parent->addSeparator();
      continue;
    }
    QAction* item = parent->addAction(row.caption);
    item->setStatusTip(row.hint);
    if (row.item) this->*row.item = item;
    if (row.click)
      forms::OnClick(item, this, row.click);
    else
      item->setEnabled(false);
  }

  // The window list, hidden until "О&кно" opens with a window to list.
  WindowListSeparator = N30->addSeparator();
  // Without this the separator would stand at the foot of the menu with nothing below it until the
  // first refresh.
  WindowListSeparator->setVisible(false);
  // The items are created once, in the order of kListedWindows, and afterwards are just shown,
  // hidden and retitled. Item k therefore stands for window k for good, which is what N42Click
  // depends on.
  for (QAction*& item : WindowListItems) {
    item = N30->addAction(QString());
    item->setStatusTip("Перейти в окно");
    item->setVisible(false);
    // One handler serves the whole list; it tells the items apart by the sender it is given.
    forms::OnClick(item, this, &TForm1::N42Click);
  }
  // Refreshing as the menu pops up means that opening, closing or retitling a window needs no
  // notice to this menu.
  forms::OnPopup(N30, this, &TForm1::N30Click);

  // Each page reports when it is shown, so the two expression file items follow the page in front.
  for (forms::TabSheet* page : {TabSheet1, TabSheet2, TabSheet3, TabSheet4, TabSheet5})
    forms::OnShow(page, this, &TForm1::ActivePageChange);
  // Sets the items for the page that is active at the start. It has to come after the table loop,
  // which is what assigns N5 and N6.
  ActivePageChange(this);
}

// The sender is ignored; the state is worked out from the page control, so the direct call from
// BuildMenu and the page events give the same result.
void TForm1::ActivePageChange(QObject*) {
  const bool field = ExpressionField(PageControl1->ActivePageIndex()) != nullptr;
  N5->setEnabled(field);
  N6->setEnabled(field);
}

// ==================================================================== expression files

forms::Edit* TForm1::ExpressionField(int page) const {
  // The display, the expression, the matrix expression (Edit3), the
  // transformation formula (Edit10) and the integrand.
  forms::Edit* const fields[] = {Edit5, Edit1, Edit3, Edit10, Edit18};
  // The position in the array is the page index: 0 gives Edit5, 4 gives Edit18. An index of -1,
  // meaning no active page, or one past the last field yields null, which callers take as "this
  // page has no expression".
  if (page < 0 || page >= static_cast<int>(std::size(fields))) return nullptr;
  return fields[page];
}

// Errors leave the body as exceptions, under the title handed to RunCommand; the early returns end
// the command silently.
void TForm1::N5Click(QObject*) {
  forms::RunCommand({"Ошибка при сохранении файла", ""}, [this] {
    forms::Edit* field = ExpressionField(PageControl1->ActivePageIndex());
    // The field is looked up again here and not assumed from the item being enabled. Form2 is
    // needed for the folder in which the dialog starts.
    if (!field || !Form2) return;
    // Taken once, before the dialog, so the text that is checked is exactly the text that is
    // written.
    const std::string text = field->Text();
    // Refused rather than written with '?' in place of the character.
    userdefs::CheckStorable("Выражение", text);
    forms::SaveDialog dialog;
    dialog.InitialDir = Form2->FormulaDir;
    dialog.DefaultExt = "uff";
    dialog.Filter = kExpressionFilter;
    // Cancelling ends the command before any file is touched.
    if (!dialog.Execute()) return;
    if (!vx::WriteTextFile(dialog.FileName, text))
      throw AException("Не удаётся открыть файл для записи");
  });
}

// Mirrors N5Click, but changes the field as its very last step, so a cancelled dialog or a failed
// read leaves the present expression in place.
void TForm1::N6Click(QObject*) {
  forms::RunCommand({"Ошибка при загрузке выражения", ""}, [this] {
    forms::Edit* field = ExpressionField(PageControl1->ActivePageIndex());
    if (!field || !Form2) return;
    forms::OpenDialog dialog;
    dialog.InitialDir = Form2->FormulaDir;
    dialog.DefaultExt = "uff";
    dialog.Filter = kExpressionFilter;
    if (!dialog.Execute()) return;
    // Reading can fail in two ways: an empty optional when there is no text at all, and a damage
    // code when text came back but is not intact. Both are tested before the text is used.
    vx::TextDamage damage = vx::TextDamage::None;
    const std::optional<std::string> text = ReadFirstLine(dialog.FileName, damage);
    if (!text) throw AException("Не удаётся открыть файл для чтения");
    if (damage != vx::TextDamage::None)
      throw AException(vx::DamagedFileText("Файл выражения", dialog.FileName, damage));
    field->SetText(*text);
  });
}

// ==================================================================== settings, exit, windows

void TForm1::N20Click(QObject*) {
  // Hands over to the handler of Form2's own button, passing that button as the sender, so the
  // menu and the button run the same code.
  if (Form2) Form2->Button13Click(Form2->Button13);
}

void TForm1::N21Click(QObject*) {
  if (Form2) Form2->Button14Click(Form2->Button14);
}

// Goes through the window's normal closing, the same route as its close button, so whatever
// handles the close event takes part here too.
void TForm1::N23Click(QObject*) { close(); }

void TForm1::N31Click(QObject*) {
  if (Form8) Form8->Open();
}

void TForm1::N2Click(QObject*) {
  if (!Form32) return;
  // Shown without activation; where the platform activates it all the
  // same, the window that had the focus takes it back.
  QWidget* const active = QApplication::activeWindow();
  // The attribute is changed for this one show() and then put back, so other ways of showing the
  // window behave as before. It must be set before show(), which is when Qt consults it.
  const bool quiet = Form32->testAttribute(Qt::WA_ShowWithoutActivating);
  Form32->setAttribute(Qt::WA_ShowWithoutActivating);
  Form32->show();
  Form32->setAttribute(Qt::WA_ShowWithoutActivating, quiet);
  // Null means no window of the program was active, so there is nothing to return to. If Form32
  // itself was active it keeps the focus.
  if (active && active != Form32) active->activateWindow();
}

void TForm1::N80Click(QObject*) {
  if (Form22) Form22->Open();
}

// The library looked after alone: without "Выбрать", since no matrix editor
// waits for a formula.
void TForm1::N129Click(QObject*) {
  if (Form11) Form11->OpenLibrary(false);
}

// ==================================================================== the window list

std::array<QWidget*, TForm1::ListedWindowCount> TForm1::ListedWindows() {
  // Collected afresh at each call, so forms created since the last one are included; entries for
  // forms that do not exist are null, and callers test for that.
  std::array<QWidget*, ListedWindowCount> windows{};
  for (int k = 0; k < ListedWindowCount; ++k) windows[k] = kListedWindows[k]();
  return windows;
}

void TForm1::N30Click(QObject*) { RefreshWindowMenu(); }

void TForm1::RefreshWindowMenu() {
  const std::array<QWidget*, ListedWindowCount> windows = ListedWindows();
  bool any = false;
  for (int k = 0; k < ListedWindowCount; ++k) {
    // Qt also counts a minimized window as visible, so such a window stays in the list.
    const bool visible = windows[k] && windows[k]->isVisible();
    WindowListItems[k]->setVisible(visible);
    // The title is read at each refresh because it may have changed since. Hidden items keep their
    // old text, which nobody sees.
    if (visible) WindowListItems[k]->setText(MenuText(windows[k]->windowTitle()));
    any = any || visible;
  }
  // With no window listed the separator goes as well, and the menu ends with its fixed entries.
  WindowListSeparator->setVisible(any);
}

// Finds the index of the clicked item by comparing pointers, then uses that index in the window
// array; captions play no part, so two windows with equal titles are still told apart.
void TForm1::N42Click(QObject* Sender) {
  const std::array<QWidget*, ListedWindowCount> windows = ListedWindows();
  for (int k = 0; k < ListedWindowCount; ++k) {
    if (WindowListItems[k] != Sender) continue;
    QWidget* window = windows[k];
    // The focus only: a window hidden since the list was made stays so.
    if (window && window->isVisible()) {
      // Raising brings the window to the front and activating gives it the keyboard; Qt treats
      // these as separate requests, so both are made.
      window->raise();
      window->activateWindow();
    }
    return;
  }
}

// ==================================================================== help and About

// The help of the current directory, in the desktop's viewer for it or in
// xchm.
void TForm1::Helpme1Click(QObject*) { forms::Dialogs().OpenWithDesktop("Vexora.chm", "xchm"); }

void TForm1::About1Click(QObject*) {
  if (Form33) Form33->Open();
}
