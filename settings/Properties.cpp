#include "settings/Properties.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <variant>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/AException.h"
#include "engine/Globals.h"
#include "forms/Application.h"
#include "forms/Colors.h"
#include "forms/Layouts.h"
#include "platform/FloatControl.h"
#include "platform/FloatFormat.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "settings/Notice.h"

TForm2* Form2 = nullptr;

namespace {

constexpr const char* kForbiddenInitial = "{}[]\"'\\:;?><~`@#$=";
constexpr const char* kDefaultFile = "\\Properties\\default.upf";
constexpr const char* kFactoryFile = "\\Properties\\defaultface.upf";
constexpr const char* kSettingsFolder = "\\Properties";
constexpr const char* kMemoryFile = "\\System\\Memory.pro";

constexpr const char* kSaveCaption = "Ошибка при сохранении настроек";
constexpr const char* kLoadCaption = "Ошибка при загрузке настроек";
constexpr const char* kFileFailure = "Ошибка при работе с файлом";

constexpr std::int32_t kNoLimit = std::numeric_limits<std::int32_t>::max();

std::string Int(std::int32_t value) { return std::to_string(value); }

// The "FPU" page's notice, in red.
const std::vector<std::string> kFpuNotice = {
    "Внимание! Изменение этих значений ",
    "влияет на все вычисления программы:",
    "при снятых флажках операции,",
    "вызывающие исключение, завершаются",
    "ошибкой вычислений. Кнопка",
    "\"По умолчанию\" возвращает значения,",
    "действовавшие при запуске программы.",
};

forms::CheckBox* NewCheckBox(const char* caption, bool checked, QLayout* layout) {
  auto* box = new forms::CheckBox(caption);
  box->SetChecked(checked);
  layout->addWidget(box);
  return box;
}

forms::Edit* NewEdit(const std::string& text, int width = 0) {
  auto* edit = new forms::Edit(text);
  if (width > 0) edit->setFixedWidth(width);
  return edit;
}

forms::RadioGroup* NewRadioGroup(const char* caption, const std::vector<std::string>& items,
                                 int index) {
  auto* group = new forms::RadioGroup(caption, items);
  group->SetItemIndex(index);
  return group;
}

// A label and an edit side by side in a grid row.
void AddRow(QGridLayout* grid, int row, const char* label, QWidget* edit) {
  grid->addWidget(new forms::Label(label), row, 0);
  grid->addWidget(edit, row, 1);
}

QVBoxLayout* Column(QWidget* parent) { return new QVBoxLayout(parent); }

}  // namespace

// ==================================================================== construction

TForm2::TForm2(QWidget* Owner)
    : forms::Form(Owner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                             Qt::WindowCloseButtonHint) {
  SetCaption("Параметры");
  BuildControls();

  ColorDialog1.Color = forms::ColorBlack;
  SaveDialog1.DefaultExt = ".html";
  SaveDialog1.Filter = "HTML файлы  (*.html)|*.html|Текстовые файлы (*.txt)|*.txt";
  SaveDialog2.DefaultExt = ".upf";
  SaveDialog2.Filter = "Файлы настроек  (*.upf)|*.upf";
  OpenDialog1.Filter = "Файлы настроек (*.upf)|*.upf";

  RandomGenerator.j = 24;
  RandomGenerator.k = 55;
  RandomGenerator.multiplier = RandContainer::kDefaultMultiplier;
  RandomGenerator.increment = RandContainer::kDefaultIncrement;
  RandomGenerator.modulus = RandContainer::kDefaultModulus;
  RandomGenerator.Seed();

  // The core's notices (the density generator's) are plain message windows.
  SetNoticeHandler([](const std::string& text) { forms::Dialogs().Notice(text); });

  FormCreate(this);
}

TForm2::~TForm2() {
  try {
    FormDestroy(this);
  } catch (...) {
    forms::ReportFailure(std::current_exception());
  }
}

void TForm2::BuildControls() {
  auto* main = new QVBoxLayout(this);
  main->setSizeConstraint(QLayout::SetFixedSize);
  PageControl1 = new forms::PageControl;
  main->addWidget(PageControl1);
  TabSheet1 = PageControl1->AddPage("Функции");
  TabSheet2 = PageControl1->AddPage("Калькулятор");
  TabSheet4 = PageControl1->AddPage("Общие");
  TabSheet6 = PageControl1->AddPage("Графики функций");
  TabSheet7 = PageControl1->AddPage("Матрицы");
  TabSheet3 = PageControl1->AddPage("Генератор случайных чисел");
  TabSheet8 = PageControl1->AddPage("Машинные представления");
  TabSheet9 = PageControl1->AddPage("FPU");
  TabSheet10 = PageControl1->AddPage("Вывод");

  forms::AddButtonRow(main, {{"ОК", &Button2}, {"Отмена", &Button3}, {"Применить", &Button12}});

  // ---- "Функции"
  {
    auto* page = Column(TabSheet1);
    auto* translation = new forms::GroupBox("Трансляция");
    auto* t = Column(translation);
    CheckBox1 = NewCheckBox("Загружать список пользовательских функций при запуске", true, t);
    CheckBox13 = NewCheckBox("Делать пользовательские константы независимыми переменными", true, t);
    CheckBox23 = NewCheckBox(
        "Всегда загружать при запуске список неименованных констант по умолчанию", false, t);
    CheckBox2 = NewCheckBox("Загружать список пользовательских констант при запуске", true, t);
    CheckBox39 = NewCheckBox("Автотрансляция при вычислениях", false, t);
    auto* forbidden = new QHBoxLayout;
    CheckBox3 = NewCheckBox("Проверка на некорректные символы:", false, forbidden);
    Edit2 = NewEdit(kForbiddenInitial);
    Edit2->setEnabled(false);
    Edit2->SetColor(forms::ColorButtonFace);
    forbidden->addWidget(Edit2);
    t->addLayout(forbidden);
    page->addWidget(translation);

    auto* middle = new QHBoxLayout;
    auto* derivative = new forms::GroupBox("Дифференцирование");
    auto* d = Column(derivative);
    CheckBox4 = NewCheckBox("Упрощать при дифференцировании", true, d);
    auto* order = new QHBoxLayout;
    order->addWidget(new forms::Label("Вычислять"));
    Edit4 = NewEdit("1", 40);
    order->addWidget(Edit4);
    order->addWidget(new forms::Label("производную"));
    order->addStretch();
    d->addLayout(order);
    middle->addWidget(derivative);
    auto* simplification = new forms::GroupBox("Упрощение");
    auto* s = new QHBoxLayout(simplification);
    RadioGroup1 = NewRadioGroup("Тип упрощения", {"Простое", "Глубокое"}, 0);
    RadioGroup2 = NewRadioGroup("", {"Однопроходное", "Многопроходное"}, 1);
    s->addWidget(RadioGroup1);
    s->addWidget(RadioGroup2);
    middle->addWidget(simplification);
    page->addLayout(middle);

    auto* series = new forms::GroupBox("Интегралы и ряды");
    auto* r = Column(series);
    r->addWidget(new forms::Label("Максимальное число итераций при вычислении рядов"));
    Edit25 = NewEdit("10000", 100);
    r->addWidget(Edit25);
    page->addWidget(series);
    page->addStretch();
  }

  // ---- "Калькулятор"
  {
    auto* outer = Column(TabSheet2);
    PageControl2 = new forms::PageControl;
    outer->addWidget(PageControl2);
    TabSheet11 = PageControl2->AddPage("Поведение");
    TabSheet12 = PageControl2->AddPage("Операции с числами");

    auto* b = Column(TabSheet11);
    CheckBox10 = NewCheckBox(
        "Считать неизменённоё значение операндом при повторном выполнении операций", false, b);
    CheckBox11 = NewCheckBox(
        "Считать неизменённоё значение операндом при повторном нажатии \"=\"", false, b);
    CheckBox12 = NewCheckBox("Разрешить повторные операции при нажатии \"=\"", true, b);
    CheckBox14 = NewCheckBox(
        "Выполнять одноместные операции над результатом предыдущей операции", false, b);
    CheckBox15 = NewCheckBox("Вычислять последнее выражение при записи в память", false, b);
    CheckBox16 = NewCheckBox("Стирать левый операнд при выполнении одноместной операции", false, b);
    CheckBox16->setEnabled(false);
    CheckBox22 = NewCheckBox(
        "Всегда добавлять новые символы, не затирая результат предыдущей операции", false, b);
    CheckBox24 = NewCheckBox(
        "Разрешить ручной ввод (вступает в действие по первому нажатию мышью на поле)", true, b);
    CheckBox33 = NewCheckBox(
        "Сохранять содержимое ячеек памяти до следующего запуска программы", true, b);
    CheckBox36 = NewCheckBox("Использовать горячие клавиши", true, b);
    CheckBox37 = NewCheckBox(
        "Делать недоступными соответствующие кнопки при изменении основания", false, b);
    CheckBox38 = NewCheckBox("Поле ANS доступно для редактирования", false, b);
    CheckBox41 = NewCheckBox("Убирать фокус с кнопок при нажатии", true, b);
    auto* bottom = new QHBoxLayout;
    RadioGroup12 = NewRadioGroup("Двойной щелчок на поле", {"Выделение", "Очистка", "Вычисление"}, 0);
    bottom->addWidget(RadioGroup12);
    auto* cells = new forms::GroupBox("Ячейки памяти");
    auto* c = Column(cells);
    CheckBox40 = NewCheckBox("Ячейки памяти всегда на виду", false, c);
    auto* count = new QHBoxLayout;
    count->addWidget(new forms::Label("Число ячеек памяти"));
    Edit11 = NewEdit("5", 60);
    count->addWidget(Edit11);
    c->addLayout(count);
    Button10 = new forms::Button("Показать ячейки");
    c->addWidget(Button10);
    bottom->addWidget(cells);
    b->addLayout(bottom);

    auto* n = Column(TabSheet12);
    auto* bases = new forms::GroupBox("Системы счисления");
    auto* s = Column(bases);
    CheckBox17 = NewCheckBox("Менять значение в поле ввода при изменении основания", true, s);
    CheckBox18 = NewCheckBox("Менять значение ANS при изменении основания", true, s);
    CheckBox19 = NewCheckBox("При изменении основания менять также основание ANS", true, s);
    CheckBox20 = NewCheckBox("При вычислениях приводить ANS к общему основанию", true, s);
    CheckBox25 = NewCheckBox("Вставлять константы только в десятичной системе счисления", false, s);
    CheckBox49 = NewCheckBox("Экспоненциальная нотация только для десятичной сист. счисл.", false, s);
    auto* digits = new QHBoxLayout;
    digits->addWidget(new forms::Label("Число цифр после запятой"));
    Edit29 = NewEdit("18", 60);
    digits->addWidget(Edit29);
    digits->addStretch();
    s->addLayout(digits);
    RadioGroup10 = NewRadioGroup("Разрядные символы", {"Прописные буквы", "Строчные буквы"}, 0);
    s->addWidget(RadioGroup10);
    n->addWidget(bases);
    CheckBox21 = NewCheckBox("Переводить в радианы/градусы при выборе ед. измерения углов", false, n);
    CheckBox26 = NewCheckBox("Значения обратных триг. функций в градусах (на выбор)", false, n);
    auto* converter = new forms::GroupBox("Конвертер");
    CheckBox35 = NewCheckBox("Сортировать размерности без первого элемента", true, Column(converter));
    n->addWidget(converter);
    n->addStretch();
  }

  // ---- "Общие"
  {
    auto* page = Column(TabSheet4);
    auto* folders = new forms::GroupBox("Директории пользовательских файлов");
    auto* f = new QGridLayout(folders);
    Edit1 = NewEdit("$CURRENTDIR\\Formula");
    Edit9 = NewEdit("$CURRENTDIR\\Matrix");
    Edit12 = NewEdit("$CURRENTDIR\\Numbers");
    Edit30 = NewEdit("$CURRENTDIR\\Graph");
    AddRow(f, 0, "Выражения", Edit1);
    AddRow(f, 1, "Матрицы", Edit9);
    AddRow(f, 2, "Числовые наборы", Edit12);
    AddRow(f, 3, "Параметры графиков", Edit30);
    Button1 = new forms::Button("По умолчанию");
    f->addWidget(Button1, 4, 1, Qt::AlignRight);
    page->addWidget(folders);

    auto* color = new QHBoxLayout;
    Panel3 = new forms::Panel;
    Panel3->SetWidth(40);
    Panel3->SetHeight(25);
    Button9 = new forms::Button("Цвет главного окна");
    color->addWidget(Panel3);
    color->addWidget(Button9);
    color->addStretch();
    page->addLayout(color);

    auto* files = new forms::GroupBox("Файлы настроек");
    auto* g = new QGridLayout(files);
    Button13 = new forms::Button("Сохранить настройки в файл");
    Button14 = new forms::Button("Загрузить настройки из файла");
    Button4 = new forms::Button("Загрузить текущие настройки");
    Button15 = new forms::Button("Сделать настройки текущими");
    Button16 = new forms::Button("Восстановить первоначальные");
    g->addWidget(Button13, 0, 0);
    g->addWidget(Button14, 0, 1);
    g->addWidget(Button4, 1, 0);
    g->addWidget(Button15, 1, 1);
    g->addWidget(Button16, 2, 0);
    page->addWidget(files);
    page->addStretch();
  }

  // ---- "Графики функций"
  {
    auto* page = Column(TabSheet6);
    auto* top = new QHBoxLayout;
    auto* sizes = new QGridLayout;
    Edit5 = NewEdit("353", 70);
    Edit6 = NewEdit("353", 70);
    Edit7 = NewEdit("1", 70);
    Edit8 = NewEdit("4000", 70);
    AddRow(sizes, 0, "Размер поля по X", Edit5);
    AddRow(sizes, 1, "Размер поля по Y", Edit6);
    AddRow(sizes, 2, "Толщина линий", Edit7);
    AddRow(sizes, 3, "Максимальное Y", Edit8);
    top->addLayout(sizes);
    RadioGroup3 = NewRadioGroup("Построение графика", {"Линиями", "Точками"}, 0);
    top->addWidget(RadioGroup3);
    page->addLayout(top);

    auto* colors = new QGridLayout;
    Panel1 = new forms::Panel;
    Panel1->SetColor(forms::ColorBlack);
    Panel2 = new forms::Panel;
    Panel2->SetColor(forms::ColorBlue);
    for (forms::Panel* p : {Panel1, Panel2}) {
      p->SetWidth(40);
      p->SetHeight(25);
    }
    Button5 = new forms::Button("Цвет линий");
    Button6 = new forms::Button("Цвет клеток");
    colors->addWidget(Panel1, 0, 0);
    colors->addWidget(Button5, 0, 1);
    colors->addWidget(Panel2, 1, 0);
    colors->addWidget(Button6, 1, 1);
    colors->setColumnStretch(2, 1);
    page->addLayout(colors);

    CheckBox5 = NewCheckBox("Отображать сетку", true, page);
    CheckBox6 = NewCheckBox("Отображать градацию осей", true, page);
    CheckBox7 = NewCheckBox("Сетка только на целых значениях", false, page);
    CheckBox42 = NewCheckBox("Перерисовывать график при изменении размера окна", true, page);
    page->addStretch();
  }

  // ---- "Матрицы"
  {
    auto* page = Column(TabSheet7);
    CheckBox8 = NewCheckBox("Упрощать функции определения функциональных матриц", true, page);
    CheckBox9 = NewCheckBox("Упрощать элементы функциональных матриц при вычислениях", true, page);
    auto* undo = new QHBoxLayout;
    undo->addWidget(new forms::Label("Число запоминаемых операций при послед. вычислениях"));
    Edit10 = NewEdit("20", 60);
    undo->addWidget(Edit10);
    undo->addStretch();
    page->addLayout(undo);
    RadioGroup11 = NewRadioGroup("Нумерация строк матриц", {"С нуля", "С единицы"}, 0);
    page->addWidget(RadioGroup11);
    page->addStretch();
  }

  // ---- "Генератор случайных чисел"
  {
    auto* page = Column(TabSheet3);
    auto* generators = new QHBoxLayout;
    RadioGroup4 = NewRadioGroup("Равномерное распред.",
                                {"Стандартный (stl)", "Линейный конгруэнтный", "Аддитивный"}, 0);
    RadioGroup5 = NewRadioGroup("Нормальное распределение",
                                {"Стандартный", "Полярный", "Генератор разбиений"}, 0);
    RadioGroup7 = NewRadioGroup("Другие распределения", {"Генератор разбиений", "Функциональный"}, 0);
    generators->addWidget(RadioGroup4);
    generators->addWidget(RadioGroup5);
    generators->addWidget(RadioGroup7);
    page->addLayout(generators);

    auto* middle = new QHBoxLayout;
    auto* lcg = new forms::GroupBox("Параметры LCG");
    auto* l = new QGridLayout(lcg);
    Edit13 = NewEdit("2147483647", 100);
    Edit14 = NewEdit("62089911", 100);
    Edit15 = NewEdit("59346533", 100);
    AddRow(l, 0, "Модуль", Edit13);
    AddRow(l, 1, "Множитель", Edit14);
    AddRow(l, 2, "Дополнение", Edit15);
    Button7 = new forms::Button("По умолчанию");
    l->addWidget(Button7, 3, 1);
    middle->addWidget(lcg);
    auto* other = Column(nullptr);
    other->addWidget(new forms::Label("Разбиений совокупности"));
    Edit19 = NewEdit("1", 80);
    other->addWidget(Edit19);
    other->addWidget(new forms::Label("Глубина дискретизации"));
    Edit17 = NewEdit("1000", 80);
    other->addWidget(Edit17);
    other->addWidget(new forms::Label("Итерационный коэф."));
    Edit18 = NewEdit("10", 80);
    other->addWidget(Edit18);
    middle->addLayout(other);
    page->addLayout(middle);

    CheckBox30 = NewCheckBox("Не затирать предыдущий набор", false, page);
    CheckBox29 = NewCheckBox("Реинициализировать генер. при кажд. запуске", true, page);
    CheckBox28 = NewCheckBox("Генерировать только целочисленные значения", false, page);
    auto* variables = new forms::GroupBox("Случайные величины");
    auto* v = Column(variables);
    CheckBox32 = NewCheckBox("Столбики в гистограмме", true, v);
    v->addWidget(new forms::Label("Число интервалов (k)"));
    Edit16 = NewEdit("16", 80);
    v->addWidget(Edit16);
    CheckBox31 = NewCheckBox("k = [1.72*n^(1/3)]", false, v);
    page->addWidget(variables);
    page->addStretch();
  }

  // ---- "Машинные представления"
  {
    auto* page = Column(TabSheet8);
    CheckBox27 = NewCheckBox(
        "Изменять маш. представления чисел независимо от недостатка разрядов", false, page);
    CheckBox34 = NewCheckBox("Не изменять машинные представления чисел динамически", true, page);
    auto* fields = new QHBoxLayout;
    RadioGroup8 = NewRadioGroup("Поле чтения целочисленных представлений",
                                {"1-байтовое", "2-байтовое", "4-байтовое", "Авто"}, 3);
    RadioGroup9 = NewRadioGroup("Поле чтения вещественных представлений",
                                {"IBM-370", "VAX", "PC", "Авто"}, 3);
    fields->addWidget(RadioGroup8);
    fields->addWidget(RadioGroup9);
    page->addLayout(fields);
    page->addStretch();
  }

  // ---- "FPU"
  {
    auto* page = new QHBoxLayout(TabSheet9);
    auto* left = new QVBoxLayout;
    auto* exceptions = new forms::GroupBox("Генерируемые исключения");
    auto* e = Column(exceptions);
    CheckBox43 = NewCheckBox("Недопустимый операнд", false, e);
    CheckBox44 = NewCheckBox("Ненормализованное значение", true, e);
    CheckBox45 = NewCheckBox("Деление на ноль", false, e);
    CheckBox46 = NewCheckBox("Переполнение порядка", false, e);
    CheckBox47 = NewCheckBox("Исчезновение порядка", true, e);
    CheckBox48 = NewCheckBox("Выход за разрядную сетку", true, e);
    left->addWidget(exceptions);
    RadioGroup13 = NewRadioGroup("Точность операндов", {"Одинарная", "Двойная", "Расширенная"}, 2);
    left->addWidget(RadioGroup13);
    page->addLayout(left);
    auto* right = new QVBoxLayout;
    RadioGroup14 = NewRadioGroup(
        "Округление", {"К ближайшему", "В меньшую сторону", "В большую сторону", "В сторону нуля"}, 0);
    right->addWidget(RadioGroup14);
    Memo1 = new forms::Memo;
    Memo1->setReadOnly(true);
    Memo1->SetFontColor(forms::ColorRed);
    Memo1->SetLines(kFpuNotice);
    right->addWidget(Memo1);
    Button11 = new forms::Button("По умолчанию");
    right->addWidget(Button11);
    page->addLayout(right);
  }

  // ---- "Вывод"
  {
    auto* page = Column(TabSheet10);
    auto* top = new QHBoxLayout;
    RadioGroup6 = NewRadioGroup("Нотация выводимых чисел",
                                {"Авто", "Экспоненциальная", "Фиксированная", "Пользовательская"}, 0);
    top->addWidget(RadioGroup6);
    auto* format = Column(nullptr);
    format->addWidget(new forms::Label("Строка формата"));
    Edit22 = NewEdit("0.#######");
    format->addWidget(Edit22);
    Button8 = new forms::Button("Тест");
    format->addWidget(Button8);
    format->addStretch();
    top->addLayout(format);
    page->addLayout(top);

    auto* precisions = new QHBoxLayout;
    auto* doubles = new forms::GroupBox("Двойной точности");
    auto* d = new QGridLayout(doubles);
    Edit20 = NewEdit("15", 50);
    Edit21 = NewEdit("7", 50);
    AddRow(d, 0, "Точность", Edit20);
    AddRow(d, 1, "Цифр после запятой", Edit21);
    auto* extended = new forms::GroupBox("Расширенной точности");
    auto* x = new QGridLayout(extended);
    Edit23 = NewEdit("16", 50);
    Edit24 = NewEdit("16", 50);
    AddRow(x, 0, "Точность", Edit23);
    AddRow(x, 1, "Цифр после запятой", Edit24);
    precisions->addWidget(doubles);
    precisions->addWidget(extended);
    page->addLayout(precisions);

    auto* bottom = new QHBoxLayout;
    auto* zero = new forms::GroupBox("Точность определения нуля");
    auto* z = new QGridLayout(zero);
    Edit3 = NewEdit("1e-255", 100);
    Edit26 = NewEdit("1e-255", 100);
    AddRow(z, 0, "В функциях", Edit3);
    AddRow(z, 1, "В матрицах", Edit26);
    auto* cells = new forms::GroupBox("Ячейки таблиц");
    auto* c = new QGridLayout(cells);
    Edit27 = NewEdit("20", 50);
    Edit28 = NewEdit("36", 50);
    AddRow(c, 0, "Высота", Edit27);
    AddRow(c, 1, "Ширина", Edit28);
    bottom->addWidget(zero);
    bottom->addWidget(cells);
    page->addLayout(bottom);
    page->addStretch();
  }

  checkBoxes_ = {CheckBox1,  CheckBox2,  CheckBox3,  CheckBox4,  CheckBox5,  CheckBox6,  CheckBox7,
                 CheckBox8,  CheckBox9,  CheckBox10, CheckBox11, CheckBox12, CheckBox13, CheckBox14,
                 CheckBox15, CheckBox16, CheckBox17, CheckBox18, CheckBox19, CheckBox20, CheckBox21,
                 CheckBox22, CheckBox23, CheckBox24, CheckBox25, CheckBox26, CheckBox27, CheckBox28,
                 CheckBox29, CheckBox30, CheckBox31, CheckBox32, CheckBox33, CheckBox34, CheckBox35,
                 CheckBox36, CheckBox37, CheckBox38, CheckBox39, CheckBox40, CheckBox41, CheckBox42,
                 CheckBox43, CheckBox44, CheckBox45, CheckBox46, CheckBox47, CheckBox48, CheckBox49};
  radioGroups_ = {RadioGroup1,  RadioGroup2,  RadioGroup3,  RadioGroup4,  RadioGroup5,
                  RadioGroup6,  RadioGroup7,  RadioGroup8,  RadioGroup9,  RadioGroup10,
                  RadioGroup11, RadioGroup12, RadioGroup13, RadioGroup14};
  edits_ = {Edit1,  Edit2,  Edit3,  Edit4,  Edit5,  Edit6,  Edit7,  Edit8,  Edit9,  Edit10,
            Edit11, Edit12, Edit13, Edit14, Edit15, Edit16, Edit17, Edit18, Edit19, Edit20,
            Edit21, Edit22, Edit23, Edit24, Edit25, Edit26, Edit27, Edit28, Edit29, Edit30};
  panels_ = {Panel1, Panel2, Panel3};

  // The handlers, bound once every control exists.
  auto bind = [this](forms::Button* button, void (TForm2::*handler)(QObject*)) {
    connect(button, &QPushButton::clicked, this, [this, handler] { (this->*handler)(this); });
  };
  bind(Button1, &TForm2::Button1Click);
  bind(Button2, &TForm2::Button2Click);
  bind(Button3, &TForm2::Button3Click);
  bind(Button4, &TForm2::Button4Click);
  bind(Button5, &TForm2::Button5Click);
  bind(Button6, &TForm2::Button6Click);
  bind(Button7, &TForm2::Button7Click);
  bind(Button8, &TForm2::Button8Click);
  bind(Button9, &TForm2::Button9Click);
  bind(Button10, &TForm2::Button10Click);
  bind(Button11, &TForm2::Button11Click);
  bind(Button12, &TForm2::Button12Click);
  bind(Button13, &TForm2::Button13Click);
  bind(Button14, &TForm2::Button14Click);
  bind(Button15, &TForm2::Button15Click);
  bind(Button16, &TForm2::Button16Click);
  connect(CheckBox3, &forms::CheckBox::Click, this, [this] { CheckBox3Click(CheckBox3); });
  connect(CheckBox12, &forms::CheckBox::Click, this, [this] { CheckBox12Click(CheckBox12); });
  connect(CheckBox14, &forms::CheckBox::Click, this, [this] { CheckBox14Click(CheckBox14); });
  connect(this, &forms::Form::Shown, this, [this] { FormShow(this); });
  connect(this, &forms::Form::Hidden, this, [this] { FormHide(this); });
}

// ==================================================================== the settings of one control each

namespace {

// The count of an edit: an empty edit, or a leading integer below `low`,
// gives `fallback`; above `high`, a notice naming `what` and `high`, which
// the edit then shows.
struct CountRule {
  std::int32_t low;
  std::int32_t fallback;
  std::int32_t high = kNoLimit;
  const char* what = nullptr;
};

std::int32_t Count(forms::Edit* edit, const CountRule& rule) {
  const std::string text = edit->Text();
  std::int32_t value = text.empty() ? rule.fallback : LeadingInteger(text);
  if (value < rule.low) value = rule.fallback;
  if (value > rule.high) {
    forms::Dialogs().Notice(std::string(rule.what) + " не может быть больше " + Int(rule.high) +
                            ". Выставлено " + Int(rule.high));
    value = rule.high;
    edit->SetText(Int(rule.high));
  }
  return value;
}

// A whole-number setting: a member of the window or a field of its random
// generator.
struct IntSetting {
  IntSetting(std::int32_t TForm2::*own) : own(own) {}
  IntSetting(std::int32_t RandContainer::*field) : field(field) {}
  std::int32_t& Of(TForm2& f) const { return own ? f.*own : f.RandomGenerator.*field; }
  std::int32_t TForm2::*own = nullptr;
  std::int32_t RandContainer::*field = nullptr;
};

// A check box and its flag.
struct Check {
  forms::CheckBox* TForm2::*box;
  bool TForm2::*flag;
  void Apply(TForm2& f) const { f.*flag = (f.*box)->Checked(); }
  void Show(TForm2& f) const { (f.*box)->SetChecked(f.*flag); }
};

// A radio group and its item index.
struct Index {
  forms::RadioGroup* TForm2::*group;
  std::int32_t TForm2::*index;
  void Apply(TForm2& f) const { f.*index = (f.*group)->ItemIndex(); }
  void Show(TForm2& f) const { (f.*group)->SetItemIndex(f.*index); }
};

// A radio group of two items and a flag that is on while item `on` is
// chosen; off shows the other item.
struct Choice {
  forms::RadioGroup* TForm2::*group;
  bool TForm2::*flag;
  int on;
  void Apply(TForm2& f) const { f.*flag = (f.*group)->ItemIndex() == on; }
  void Show(TForm2& f) const { (f.*group)->SetItemIndex(f.*flag ? on : 1 - on); }
};

// An edit and a count with its rule, shown as decimal text.
struct Number {
  forms::Edit* TForm2::*edit;
  IntSetting setting;
  CountRule rule;
  void Apply(TForm2& f) const { setting.Of(f) = Count(f.*edit, rule); }
  void Show(TForm2& f) const { (f.*edit)->SetText(Int(setting.Of(f))); }
};

// An edit and a text taken as typed.
struct Text {
  forms::Edit* TForm2::*edit;
  std::string TForm2::*text;
  void Apply(TForm2& f) const { f.*text = (f.*edit)->Text(); }
  void Show(TForm2& f) const { (f.*edit)->SetText(f.*text); }
};

// A colour panel and its colour.
struct Colour {
  forms::Panel* TForm2::*panel;
  std::int32_t TForm2::*color;
  void Apply(TForm2& f) const { f.*color = (f.*panel)->Color(); }
  void Show(TForm2& f) const { (f.*panel)->SetColor(f.*color); }
};

using Setting = std::variant<Check, Index, Choice, Number, Text, Colour>;
using F = TForm2;

// In the order of applying, so that the notices of the counts come in this
// order too.
const Setting kSettings[] = {
    Check{&F::CheckBox4, &F::SimplifyDerivative},
    Choice{&F::RadioGroup1, &F::SimpleSimplification, 0},
    Choice{&F::RadioGroup2, &F::MultiPassSimplification, 1},
    Check{&F::CheckBox1, &F::LoadUserFunctionsAtStart},
    Check{&F::CheckBox2, &F::LoadUserConstantsAtStart},
    Check{&F::CheckBox3, &F::CheckForbidden},
    Text{&F::Edit2, &F::ForbiddenChars},
    Number{&F::Edit4, &F::DerivativeOrder, {1, 1}},

    Number{&F::Edit27, &F::CellHeight, {10, 10, F::MaxCellHeight, "Высота ячеек таблиц"}},
    Number{&F::Edit28, &F::CellWidth, {20, 20, F::MaxCellWidth, "Ширина ячеек таблиц"}},
    Number{&F::Edit7, &F::LineWidth, {1, 1}},
    Number{&F::Edit10, &F::UndoDepth, {1, 1, F::MaxUndoDepth, "Число запоминаемых операций"}},
    Colour{&F::Panel1, &F::LineColor},
    Colour{&F::Panel2, &F::GridColor},
    Colour{&F::Panel3, &F::WindowColor},
    Choice{&F::RadioGroup3, &F::DrawWithLines, 0},
    Check{&F::CheckBox5, &F::ShowGrid},
    Check{&F::CheckBox6, &F::ShowAxisGraduation},
    Check{&F::CheckBox7, &F::GridOnIntegers},
    Check{&F::CheckBox8, &F::SimplifyDefinitionFunctions},
    Check{&F::CheckBox9, &F::SimplifyMatrixElements},

    Check{&F::CheckBox12, &F::AllowRepeatedEquals},
    Check{&F::CheckBox10, &F::RepeatOperandOnOperation},
    Check{&F::CheckBox14, &F::UnaryOnPreviousResult},
    Check{&F::CheckBox15, &F::EqualsBeforeMemoryStore},
    Number{&F::Edit11, &F::MemoryCellCount, {1, 1, F::MaxMemoryCellCount, "Число ячеек памяти"}},
    Check{&F::CheckBox17, &F::ConvertDisplayOnBaseChange},
    Check{&F::CheckBox18, &F::ConvertAnsOnBaseChange},
    Check{&F::CheckBox19, &F::ChangeAnsBase},
    Check{&F::CheckBox20, &F::AnsToCommonBase},
    Check{&F::CheckBox21, &F::ConvertAnglesOnUnitChange},
    Check{&F::CheckBox22, &F::AlwaysAppendDigits},
    Check{&F::CheckBox23, &F::LoadDefaultUnnamedConstants},
    Check{&F::CheckBox24, &F::ManualInput},
    Check{&F::CheckBox13, &F::ConstantsAsVariables},
    Check{&F::CheckBox25, &F::InsertConstantsDecimal},
    Check{&F::CheckBox26, &F::InverseTrigInDegrees},
    Check{&F::CheckBox27, &F::ExtendShortWords},

    Index{&F::RadioGroup4, &F::UniformGenerator},
    Index{&F::RadioGroup5, &F::NormalGenerator},
    Number{&F::Edit13, &RandContainer::modulus, {1, RandContainer::kDefaultModulus}},
    Number{&F::Edit14, &RandContainer::multiplier, {1, RandContainer::kDefaultMultiplier}},
    Number{&F::Edit15, &RandContainer::increment, {0, RandContainer::kDefaultIncrement}},
    Number{&F::Edit16, &F::IntervalCount, {1, 16, F::MaxIntervalCount, "Число интервалов"}},
    Number{&F::Edit17, &RandContainer::resolution, {1, RandContainer::kDefaultResolution}},
    Number{&F::Edit18, &F::IterationFactor,
           {1, 10, F::MaxIterationFactor, "Итерационный коэффициент"}},
    Number{&F::Edit19, &F::PartitionCount,
           {1, 1, F::MaxPartitionCount, "Число разбиений совокупности"}},
    Check{&F::CheckBox28, &F::IntegerSamples},
    Check{&F::CheckBox29, &F::ReseedEachRun},
    Check{&F::CheckBox30, &F::AppendSample},
    Index{&F::RadioGroup7, &F::OtherGenerator},
    Check{&F::CheckBox31, &F::AutoIntervalCount},
    Check{&F::CheckBox32, &F::HistogramBars},
    Check{&F::CheckBox33, &F::KeepMemoryCells},
    Check{&F::CheckBox34, &F::StaticMachineViews},

    Number{&F::Edit29, &F::BaseFractionDigits, {1, 18}},
    Index{&F::RadioGroup8, &F::IntegerReadField},
    Index{&F::RadioGroup9, &F::RealReadField},
    Check{&F::CheckBox35, &F::SortKeepsFirstUnit},
    Number{&F::Edit25, &F::MaxSeriesIterations, {1, 10000}},
    Check{&F::CheckBox36, &F::HotKeys},
    Check{&F::CheckBox37, &F::DisableDigitKeys},
    Check{&F::CheckBox38, &F::AnsEditable},
    Check{&F::CheckBox39, &F::AutoTranslate},
    Choice{&F::RadioGroup10, &F::UpperCaseDigits, 0},
    Index{&F::RadioGroup12, &F::DoubleClickAction},
    Check{&F::CheckBox41, &F::DropKeyFocus},
    Check{&F::CheckBox40, &F::MemoryCellsVisible},
    Check{&F::CheckBox42, &F::RedrawOnResize},
    Check{&F::CheckBox49, &F::ExponentDecimalOnly},
};

}  // namespace

// ==================================================================== apply and show

std::int32_t TForm2::LimitGraphWidth(std::int32_t width) {
  if (width < 1) {
    forms::Dialogs().Notice("Ширина поля не может быть меньше 1. Выставлено 1");
    Edit5->SetText("1");
    return 1;
  }
  const int screen = forms::ScreenWidth();
  const std::int32_t limit = std::max(screen - 225, 1);
  if (width <= limit) return width;
  forms::Dialogs().Notice("Ширина поля не может быть больше ширины экрана (" + Int(screen) +
                          "). Выставлено значение ширины экрана");
  Edit5->SetText(Int(limit));
  return limit;
}

std::int32_t TForm2::LimitGraphHeight(std::int32_t height) {
  if (height < 1) {
    forms::Dialogs().Notice("Высота поля не может быть меньше 1. Выставлено 1");
    Edit6->SetText("1");
    return 1;
  }
  const int work = forms::WorkAreaHeight();
  const std::int32_t limit = std::max(work - 80, 1);
  if (height <= limit) return height;
  forms::Dialogs().Notice("Высота поля не может быть больше высоты рабочего поля (" + Int(work) +
                          "). Выставлено наибольшее допустимое значение");
  Edit6->SetText(Int(limit));
  return limit;
}

void TForm2::ExpandCurrentDir(std::string& Target, const forms::Edit* Source) {
  Target = ::ExpandCurrentDir(Source->Text(), vx::CurrentDirectory());
}

void TForm2::ExpandDirectorySettings() {
  ExpandCurrentDir(FormulaDir, Edit1);
  ExpandCurrentDir(MatrixDir, Edit9);
  ExpandCurrentDir(NumbersDir, Edit12);
  ExpandCurrentDir(GraphDir, Edit30);
}

void TForm2::FirstApplyStep() {
  if (FirstApply) {
    FirstApply = false;
    return;
  }
  if (MemoryCellWindow) MemoryCellWindow->setVisible(MemoryCellsVisible);
  if (OnMemoryCellCount) OnMemoryCellCount(MemoryCellCount, false);
}

void TForm2::ApplySettings() {
  ExpandDirectorySettings();

  // The engine's tolerances: a negative entry counts by its size, and 0
  // means the smallest tolerance.
  auto tolerance = [](const forms::Edit* edit) {
    const double value = std::fabs(LeadingReal(edit->Text()));
    return value == 0 ? 1e-255 : value;
  };
  ZeroTolerance = tolerance(Edit3);
  ComparisonTolerance = tolerance(Edit26);
  NumberFromZero = RadioGroup11->ItemIndex() == 0 ? 1 : 0;

  for (const Setting& setting : kSettings)
    std::visit([this](const auto& s) { s.Apply(*this); }, setting);

  // The boxes that count only while the box they depend on is on.
  RepeatOperandOnEquals = CheckBox11->Checked() && AllowRepeatedEquals;
  ClearLeftOperandOnUnary = CheckBox16->Checked() && UnaryOnPreviousResult;

  MaxY = LeadingReal(Edit8->Text());
  if (!(MaxY > 0)) MaxY = 1.0;

  OutputFormatControls format;
  format.NotationIndex = RadioGroup6->ItemIndex();
  format.FormatString = Edit22->Text();
  format.DoublePrecision = Edit20->Text();
  format.DoubleDigits = Edit21->Text();
  format.ExtendedPrecision = Edit23->Text();
  format.ExtendedDigits = Edit24->Text();
  if (!ApplyOutputFormat(format, OutputFormat))
    forms::Dialogs().Warning(FormatStringRejectedText, FormatCheckCaption);

  FirstApplyStep();

  // The edits are corrected here with the notices ApplyGraphFieldSize would
  // give, so that "ОК" and "Применить", which size the graph field right
  // after, give all of them width first.
  GraphWidth = std::max(LimitGraphWidth(LeadingInteger(Edit5->Text())), 30);
  GraphHeight = std::max(LimitGraphHeight(LeadingInteger(Edit6->Text())), 30);

  ApplyFpuSettings();
}

void TForm2::ShowSettings() {
  // Folders as expanded.
  Edit1->SetText(FormulaDir);
  Edit9->SetText(MatrixDir);
  Edit12->SetText(NumbersDir);
  Edit30->SetText(GraphDir);

  // Tolerances in a form that applies back to the same values.
  Edit3->SetText(RoundTripText(ZeroTolerance, vx::DecimalSeparator));
  Edit26->SetText(RoundTripText(ComparisonTolerance, vx::DecimalSeparator));
  RadioGroup11->SetItemIndex(NumberFromZero == 1 ? 0 : 1);

  for (const Setting& setting : kSettings)
    std::visit([this](const auto& s) { s.Show(*this); }, setting);

  Edit8->SetText(RoundTripText(MaxY, vx::DecimalSeparator));
  Edit5->SetText(Int(GraphWidth));
  Edit6->SetText(Int(GraphHeight));

  const OutputFormatControls format = ShowOutputFormat(OutputFormat);
  RadioGroup6->SetItemIndex(format.NotationIndex);
  Edit22->SetText(format.FormatString);
  Edit20->SetText(format.DoublePrecision);
  Edit21->SetText(format.DoubleDigits);
  Edit23->SetText(format.ExtendedPrecision);
  Edit24->SetText(format.ExtendedDigits);

  // The dependent boxes, CheckBox16 after CheckBox14's click, so that it
  // ends with its own value.
  CheckBox11->setEnabled(AllowRepeatedEquals);
  CheckBox16->setEnabled(UnaryOnPreviousResult);
  CheckBox11->SetChecked(RepeatOperandOnEquals);
  CheckBox16->SetChecked(ClearLeftOperandOnUnary);

  FirstApplyStep();
  ShowFpuSettings();
}

void TForm2::ApplyFpuSettings() {
  std::uint8_t mask = 0;
  const forms::CheckBox* boxes[] = {CheckBox43, CheckBox44, CheckBox45,
                                    CheckBox46, CheckBox47, CheckBox48};
  for (int k = 0; k < 6; ++k)
    if (boxes[k]->Checked()) mask = static_cast<std::uint8_t>(mask | (1u << k));
  static constexpr std::uint8_t kPrecision[] = {0, 2, 3};
  const int precision = RadioGroup13->ItemIndex();
  const int rounding = RadioGroup14->ItemIndex();
  vx::SetExceptionMask(mask);
  vx::SetPrecisionControl(precision >= 0 && precision <= 2 ? kPrecision[precision] : 0);
  // No rounding item chosen: to nearest.
  vx::SetRoundingControl(static_cast<std::uint8_t>(rounding >= 0 && rounding <= 3 ? rounding : 0));
}

void TForm2::ShowFpuSettings() {
  const std::uint8_t mask = vx::GetExceptionMask();
  forms::CheckBox* boxes[] = {CheckBox43, CheckBox44, CheckBox45, CheckBox46, CheckBox47, CheckBox48};
  for (int k = 0; k < 6; ++k) boxes[k]->SetChecked((mask >> k) & 1u);
  switch (vx::GetPrecisionControl()) {
    case 0: RadioGroup13->SetItemIndex(0); break;
    case 2: RadioGroup13->SetItemIndex(1); break;
    case 3: RadioGroup13->SetItemIndex(2); break;
    default: break;  // the reserved value leaves the choice as it is
  }
  RadioGroup14->SetItemIndex(vx::GetRoundingControl());
}

// ==================================================================== graph field

void TForm2::ApplyGraphFieldSize() {
  RedrawOnResize = CheckBox42->Checked();
  GraphWidth = LeadingInteger(Edit5->Text());
  GraphHeight = LeadingInteger(Edit6->Text());
  const GraphWindowLink& graph = GraphWindow;

  if (GraphWidth != AppliedGraphWidth) {
    GraphWidth = LimitGraphWidth(GraphWidth);
    if (graph.Window) graph.Window->SetWidth(GraphWidth + 225);
    if (graph.Panel1) graph.Panel1->SetWidth(GraphWidth + 32);
    AppliedGraphWidth = GraphWidth;
  }

  if (GraphHeight != AppliedGraphHeight) {
    GraphHeight = LimitGraphHeight(GraphHeight);
    const bool small = GraphHeight <= 344;
    if (graph.Window) graph.Window->SetHeight(small ? 420 : GraphHeight + 80);
    if (graph.Panel2) graph.Panel2->SetHeight(small ? 0 : GraphHeight - 328);
    if (graph.Panel1) graph.Panel1->SetHeight(GraphHeight + 32);
    AppliedGraphHeight = GraphHeight;
  }

  // The plot command sees the lock and knows the call comes from here.
  GraphRedrawLock = true;
  struct Unlock {
    bool& lock;
    ~Unlock() { lock = false; }
  } unlock{GraphRedrawLock};
  if (RedrawOnResize && graph.Button1Click) graph.Button1Click(this);
}

// ==================================================================== handlers

void TForm2::FormCreate(QObject*) {
  ClosingByOk = false;
  vx::SaveStartupFpState();
  SavedExceptionMask = vx::GetExceptionMask();
  SavedPrecisionMode = vx::GetPrecisionControl();
  SavedRoundingMode = vx::GetRoundingControl();
  BaseDir = vx::CurrentDirectory();
  try {
    ReadSettingsFile(*this, vx::ProgramPath(BaseDir, kDefaultFile));
  } catch (...) {
    // Reported as any failure of start-up is; the controls keep their
    // initial states, which are applied below.
    forms::ReportFailure(std::current_exception());
  }
  ApplySettings();
}

void TForm2::FormShow(QObject*) {
  AppliedGraphWidth = GraphWidth;
  AppliedGraphHeight = GraphHeight;
  ApplyGraphFieldSize();
}

void TForm2::FormHide(QObject*) {
  if (ClosingByOk) return;
  ShowSettings();
  ApplyGraphFieldSize();
}

void TForm2::FormDestroy(QObject*) {
  Button11Click(this);
  vx::RestoreStartupFpState();
  if (KeepMemoryCells && MemoryCells) {
    // A failure (no System folder, say) is passed over.
    vx::WriteTextFile(vx::ProgramPath(BaseDir, kMemoryFile),
                      MemoryFileText(*MemoryCells, MemoryCellCount));
  }
  if (OnSaveUserLists) OnSaveUserLists();
}

void TForm2::Button1Click(QObject*) {
  Edit1->SetText("$CURRENTDIR\\Formula");
  Edit9->SetText("$CURRENTDIR\\Matrix");
  Edit12->SetText("$CURRENTDIR\\Numbers");
  Edit30->SetText("$CURRENTDIR\\Graph");
  ExpandDirectorySettings();
}

void TForm2::Button2Click(QObject*) {
  forms::RunCommand({"Ошибка при установке значений", forms::ReadLineCaption}, [this] {
    ApplySettings();
    ApplyGraphFieldSize();
    ClosingByOk = true;
    struct Reset {
      bool& flag;
      ~Reset() { flag = false; }
    } reset{ClosingByOk};
    hide();
  });
}

void TForm2::Button3Click(QObject*) { hide(); }

void TForm2::Button12Click(QObject*) {
  ApplySettings();
  ApplyGraphFieldSize();
}

void TForm2::Button4Click(QObject*) {
  forms::RunCommand({kLoadCaption, "", kFileFailure},
                    [this] { ReadSettingsFile(*this, vx::ProgramPath(BaseDir, kDefaultFile)); });
}

void TForm2::Button16Click(QObject*) {
  forms::RunCommand({kLoadCaption, "", kFileFailure},
                    [this] { ReadSettingsFile(*this, vx::ProgramPath(BaseDir, kFactoryFile)); });
}

void TForm2::Button15Click(QObject*) {
  forms::RunCommand({kSaveCaption, "", kFileFailure},
                    [this] { WriteSettingsFile(*this, vx::ProgramPath(BaseDir, kDefaultFile)); });
}

void TForm2::Button13Click(QObject*) {
  forms::RunCommand({kSaveCaption, kSaveCaption}, [this] {
    SaveDialog2.InitialDir = vx::ProgramPath(BaseDir, kSettingsFolder);
    SaveDialog2.FileName.clear();
    if (SaveDialog2.Execute()) WriteSettingsFile(*this, SaveDialog2.FileName);
  });
}

void TForm2::Button14Click(QObject*) {
  forms::RunCommand({kLoadCaption, "Ошибка при  загрузке настроек"}, [this] {
    OpenDialog1.InitialDir = vx::ProgramPath(BaseDir, kSettingsFolder);
    OpenDialog1.FileName.clear();
    if (OpenDialog1.Execute()) ReadSettingsFile(*this, OpenDialog1.FileName);
  });
}

void TForm2::Button7Click(QObject*) {
  Edit13->SetText("2147483647");
  Edit14->SetText("62089911");
  Edit15->SetText("59346533");
}

void TForm2::Button8Click(QObject*) {
  if (CheckFormatString(Edit22->Text(), 1)) {
    forms::Dialogs().Information("Строка удовлетворяет правилам формата", FormatCheckCaption);
  } else {
    forms::Dialogs().Warning("Строка не удовлетворяет правилам формата", FormatCheckCaption);
  }
}

void TForm2::ColorCommand(forms::Panel* panel) {
  ColorDialog1.Color = panel->Color();
  if (ColorDialog1.Execute()) panel->SetColor(ColorDialog1.Color);
}

void TForm2::Button5Click(QObject*) { ColorCommand(Panel1); }
void TForm2::Button6Click(QObject*) { ColorCommand(Panel2); }
void TForm2::Button9Click(QObject*) { ColorCommand(Panel3); }

void TForm2::Button10Click(QObject*) {
  if (MemoryCellWindow) MemoryCellWindow->show();
}

void TForm2::Button11Click(QObject*) {
  vx::SetExceptionMask(SavedExceptionMask);
  vx::SetPrecisionControl(SavedPrecisionMode);
  vx::SetRoundingControl(SavedRoundingMode);
}

void TForm2::CheckBox3Click(QObject*) {
  const bool on = CheckBox3->Checked();
  Edit2->setEnabled(on);
  Edit2->SetColor(on ? forms::ColorWindow : forms::ColorButtonFace);
}

void TForm2::CheckBox12Click(QObject*) { CheckBox11->setEnabled(CheckBox12->Checked()); }

void TForm2::CheckBox14Click(QObject*) {
  CheckBox16->setEnabled(CheckBox14->Checked());
  CheckBox16->SetChecked(CheckBox14->Checked());
}

// ==================================================================== settings files

void WriteSettingsFile(TForm2& form, const std::string& fileName) {
  SettingsFileValues values;
  for (std::size_t i = 0; i < values.checkBoxes.size(); ++i)
    values.checkBoxes[i] = form.checkBoxes_[i]->Checked();
  for (std::size_t i = 0; i < values.radioGroups.size(); ++i)
    values.radioGroups[i] = form.radioGroups_[i]->ItemIndex();
  for (std::size_t i = 0; i < values.edits.size(); ++i) values.edits[i] = form.edits_[i]->Text();
  for (std::size_t i = 0; i < values.colors.size(); ++i) values.colors[i] = form.panels_[i]->Color();
  if (!vx::WriteTextFile(fileName, FormatSettingsFile(values)))
    throw AException("Не удаётся открыть файл для записи");
}

void ReadSettingsFile(TForm2& form, const std::string& fileName) {
  const std::optional<std::string> text = vx::ReadTextFile(fileName);
  if (!text) throw AException("Не удаётся открыть файл для чтения");
  const SettingsFileContents contents = ParseSettingsFile(*text);
  // Check boxes first: CheckBox3, CheckBox12 and CheckBox14 update the
  // controls that depend on them as a click does, and CheckBox16 comes
  // after CheckBox14 with its own value.
  for (std::size_t i = 0; i < contents.checkBoxes.size(); ++i)
    if (contents.checkBoxes[i]) form.checkBoxes_[i]->SetChecked(*contents.checkBoxes[i]);
  for (std::size_t i = 0; i < contents.radioGroups.size(); ++i) {
    forms::RadioGroup* group = form.radioGroups_[i];
    const auto& value = contents.radioGroups[i];
    if (value && *value >= -1 && *value < group->Count()) group->SetItemIndex(*value);
  }
  for (std::size_t i = 0; i < contents.edits.size(); ++i)
    if (contents.edits[i]) form.edits_[i]->SetText(*contents.edits[i]);
  for (std::size_t i = 0; i < contents.colors.size(); ++i)
    if (contents.colors[i]) form.panels_[i]->SetColor(*contents.colors[i]);
}
