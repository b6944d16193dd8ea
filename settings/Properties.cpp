/*
 * Runs the options window: it builds the pages of controls, copies their states into the window's
 * setting members on apply, and writes the members back into the controls when the window is
 * hidden without OK. The table kSettings pairs most controls with members, and ApplySettings and
 * ShowSettings walk it in opposite directions, treating by hand the settings that need a
 * conversion or depend on one another. Settings files hold control states, not members, so a
 * loaded file takes effect at the next apply. The constructor must build the controls before
 * FormCreate, which loads the default file and applies the result.
 */
#include "settings/Properties.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <variant>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QTextDocument>
#include <QVBoxLayout>

#include "engine/Globals.h"
#include "engine/Simplify.h"
#include "forms/Application.h"
#include "forms/Bind.h"
#include "forms/Colors.h"
#include "forms/Layouts.h"
#include "platform/AException.h"
#include "platform/FloatControl.h"
#include "platform/FloatFormat.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "settings/ExitFiles.h"
#include "settings/Notice.h"
#include "settings/UserDefinitions.h"

// The constructor does not set this pointer, so code that can run without the window has to test
// it, as SimplifyBySettings does.
TForm2* Form2 = nullptr;

namespace {

constexpr const char* kForbiddenInitial = "{}[]\"'\\:;?><~`@#$=";
// These paths are joined to BaseDir by vx::ProgramPath. The default file is read at start-up and
// overwritten by Button15Click; the factory file is only read here, by Button16Click, so the
// initial settings can still be fetched after the default file has changed.
constexpr const char* kDefaultFile = "\\Properties\\default.upf";
constexpr const char* kFactoryFile = "\\Properties\\defaultface.upf";
constexpr const char* kSettingsFolder = "\\Properties";
constexpr const char* kMemoryFile = "\\System\\Memory.pro";

constexpr const char* kSaveCaption = "Ошибка при сохранении настроек";
constexpr const char* kLoadCaption = "Ошибка при загрузке настроек";
constexpr const char* kFileFailure = "Ошибка при работе с файлом";

// The largest 32-bit value: the test for exceeding the limit in Count can then not succeed, which
// is why a rule with this limit may leave its name null.
constexpr std::int32_t kNoLimit = std::numeric_limits<std::int32_t>::max();

std::string Int(std::int32_t value) { return std::to_string(value); }

// What became of the damaged settings of a file read into the window as
// created (they keep their initial states), and into the window later
// (they keep what the window showed).
constexpr const char* kReplacedByInitial = "Повреждённые настройки заменены первоначальными.";
constexpr const char* kLeftAsTheyWere =
    "Повреждённые настройки не загружены: их поля остались прежними.";

// Reads a settings file into the controls; a damaged file is named in one
// warning that says what became of its damaged settings.
void LoadSettingsFile(TForm2& form, const std::string& fileName, const char* damagedOutcome) {
  // A false result means that the file was read but some values were damaged; the good ones are
  // already in the controls by then. A file that cannot be read at all makes ReadSettingsFile
  // throw, and that exception passes through to the caller.
  if (!ReadSettingsFile(form, fileName))
    forms::Dialogs().Warning("Файл настроек «" + fileName + "» повреждён. " + damagedOutcome,
                             kLoadCaption);
}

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

// ---------------------------------------------------------------- building

// A check box in its initial state.
forms::CheckBox* NewCheckBox(const char* caption, bool checked, forms::Place where) {
  auto* box = new forms::CheckBox(caption, where);
  box->SetChecked(checked);
  return box;
}

// A colour panel of the usual size.
forms::Panel* ColourPanel(std::int32_t color, forms::Place where) {
  auto* panel = new forms::Panel(where);
  panel->SetColor(color);
  panel->SetWidth(40);
  panel->SetHeight(25);
  return panel;
}

}  // namespace

// ==================================================================== construction

TForm2::TForm2(QWidget* Owner)
    : forms::Form(Owner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                             Qt::WindowCloseButtonHint) {
  SetCaption("Параметры");
  // Has to come before FormCreate below, which reads the control arrays and applies the state of
  // the controls.
  BuildControls();

  ColorDialog1.Color = forms::ColorBlack;
  SaveDialog1.DefaultExt = ".html";
  SaveDialog1.Filter = "HTML файлы  (*.html)|*.html|Текстовые файлы (*.txt)|*.txt";
  SaveDialog2.DefaultExt = ".upf";
  SaveDialog2.Filter = "Файлы настроек  (*.upf)|*.upf";
  OpenDialog1.Filter = "Файлы настроек (*.upf)|*.upf";

  // The generator is seeded with the default parameters. FormCreate then applies the edits, which
  // overwrite modulus, multiplier, increment and resolution; ApplySettings itself does not call
  // Seed again.
  RandomGenerator.j = 24;
  RandomGenerator.k = 55;
  RandomGenerator.multiplier = RandContainer::kDefaultMultiplier;
  RandomGenerator.increment = RandContainer::kDefaultIncrement;
  RandomGenerator.modulus = RandContainer::kDefaultModulus;
  RandomGenerator.Seed();

  // The core's notices (the density generator's) are plain message windows.
  SetNoticeHandler([](const std::string& text) { forms::Dialogs().Notice(text); });

  // Comes last because it needs the finished controls: it loads the default settings file into
  // them and applies everything once.
  FormCreate(this);
}

TForm2::~TForm2() {
  // An exception leaving a destructor would end the program, so a failure is reported here
  // instead. The steps of FormDestroy after the failing one are then skipped.
  try {
    FormDestroy(this);
  } catch (...) {
    forms::ReportFailure(std::current_exception());
  }
}

// Creates the pages, then their controls, then the arrays that list the controls for the settings
// files. The arrays copy the pointers, so they can be filled only after the build methods have
// run. A control's position in its array is its position in the file: inserting or reordering
// entries would make existing files load into the wrong controls.
void TForm2::BuildControls() {
  auto* main = new QVBoxLayout(this);
  PageControl1 = new forms::PageControl(main, forms::CaptionSide::Left);
  TabSheet1 = PageControl1->AddPage("Функции");
  TabSheet2 = PageControl1->AddPage("Калькулятор");
  TabSheet4 = PageControl1->AddPage("Общие");
  TabSheet6 = PageControl1->AddPage("Графики функций");
  TabSheet7 = PageControl1->AddPage("Матрицы");
  TabSheet3 = PageControl1->AddPage("Генератор случайных чисел");
  TabSheet8 = PageControl1->AddPage("Машинные представления");
  TabSheet9 = PageControl1->AddPage("FPU");
  TabSheet10 = PageControl1->AddPage("Вывод");
  BuildFunctionsPage();
  BuildCalculatorPage();
  BuildGeneralPage();
  BuildGraphsPage();
  BuildMatricesPage();
  BuildGeneratorPage();
  BuildMachinePage();
  BuildFpuPage();
  BuildOutputPage();

  forms::AddButtonRow(main, {{"ОК", &Button2},
                             {"Отмена", &Button3, forms::ButtonRole::Cancel},
                             {"Применить", &Button12}});
  forms::OnClick(Button2, this, &TForm2::Button2Click);
  forms::OnClick(Button3, this, &TForm2::Button3Click);
  forms::OnClick(Button12, this, &TForm2::Button12Click);
  forms::OnShow(this, this, &TForm2::FormShow);
  forms::OnHide(this, this, &TForm2::FormHide);

  // The controls in the order of the settings files.
  checkBoxes_ = {CheckBox1,  CheckBox2,  CheckBox3,  CheckBox4,  CheckBox5,  CheckBox6,  CheckBox7,
                 CheckBox8,  CheckBox9,  CheckBox10, CheckBox11, CheckBox12, CheckBox13, CheckBox14,
                 CheckBox15, CheckBox16, CheckBox17, CheckBox18, CheckBox19, CheckBox20, CheckBox21,
                 CheckBox22, CheckBox23, CheckBox24, CheckBox25, CheckBox26, CheckBox27, CheckBox28,
                 CheckBox29, CheckBox30, CheckBox31, CheckBox32, CheckBox33, CheckBox34, CheckBox35,
                 CheckBox36, CheckBox37, CheckBox38, CheckBox39, CheckBox40, CheckBox41, CheckBox42,
                 CheckBox43, CheckBox44, CheckBox45, CheckBox46, CheckBox47, CheckBox48, CheckBox49};
  // ReadSettingsFile checks each stored index against the item count of the group at the same
  // position, so removing items from a group can turn a formerly good value into a damaged one.
  radioGroups_ = {RadioGroup1,  RadioGroup2,  RadioGroup3,  RadioGroup4,  RadioGroup5,
                  RadioGroup6,  RadioGroup7,  RadioGroup8,  RadioGroup9,  RadioGroup10,
                  RadioGroup11, RadioGroup12, RadioGroup13, RadioGroup14};
  edits_ = {Edit1,  Edit2,  Edit3,  Edit4,  Edit5,  Edit6,  Edit7,  Edit8,  Edit9,  Edit10,
            Edit11, Edit12, Edit13, Edit14, Edit15, Edit16, Edit17, Edit18, Edit19, Edit20,
            Edit21, Edit22, Edit23, Edit24, Edit25, Edit26, Edit27, Edit28, Edit29, Edit30};
  panels_ = {Panel1, Panel2, Panel3};

  // The window opens as large as its largest page; on a smaller screen the
  // form layer makes it smaller and the pages scroll.
  resize(sizeHint());
}

void TForm2::BuildFunctionsPage() {
  QVBoxLayout* page = forms::ScrollingPage(TabSheet1);
  QVBoxLayout* translation = forms::GroupColumn("Трансляция", page);
  CheckBox1 = NewCheckBox("Загружать список пользовательских функций при запуске", true, translation);
  CheckBox13 = NewCheckBox("Делать пользовательские константы независимыми переменными", true,
                        translation);
  CheckBox23 = NewCheckBox("Всегда загружать при запуске список неименованных констант по умолчанию",
                        false, translation);
  CheckBox2 = NewCheckBox("Загружать список пользовательских констант при запуске", true, translation);
  CheckBox39 = NewCheckBox("Автотрансляция при вычислениях", false, translation);
  QHBoxLayout* forbidden = forms::NewRow(translation);
  CheckBox3 = NewCheckBox("Проверка на некорректные символы:", false, forbidden);
  forms::OnClick(CheckBox3, this, &TForm2::CheckBox3Click);
  // Starts disabled and in the button colour because CheckBox3 is created unticked; CheckBox3Click
  // keeps the two in step from then on.
  Edit2 = new forms::Edit(kForbiddenInitial, forbidden);
  Edit2->setEnabled(false);
  Edit2->SetColor(forms::ColorButtonFace);

  QHBoxLayout* middle = forms::NewRow(page);
  QVBoxLayout* derivative = forms::GroupColumn("Дифференцирование", middle);
  CheckBox4 = NewCheckBox("Упрощать при дифференцировании", true, derivative);
  QHBoxLayout* order = forms::NewRow(derivative);
  new forms::Label("Вычислять", order);
  Edit4 = forms::NumberEdit("1", 3, order);
  new forms::Label("производную", order);
  order->addStretch();
  derivative->addStretch();
  auto* simplification = new QHBoxLayout(new forms::GroupBox("Упрощение", middle));
  // The order of the items carries meaning: the Choice rows of kSettings take item 0 here as
  // SimpleSimplification and item 1 of the next group as MultiPassSimplification. Swapping
  // captions would reverse both.
  RadioGroup1 = new forms::RadioGroup("Тип упрощения", {"Простое", "Глубокое"}, simplification);
  RadioGroup1->SetItemIndex(0);
  RadioGroup2 = new forms::RadioGroup("", {"Однопроходное", "Многопроходное"}, simplification);
  RadioGroup2->SetItemIndex(1);

  QVBoxLayout* series = forms::GroupColumn("Интегралы и ряды", page);
  new forms::Label("Максимальное число итераций при вычислении рядов", series);
  Edit25 = forms::NumberEdit("10000", 10, series);
  page->addStretch();
}

void TForm2::BuildCalculatorPage() {
  auto* fill = new QVBoxLayout(TabSheet2);
  fill->setContentsMargins(0, 0, 0, 0);
  PageControl2 = new forms::PageControl(fill);
  TabSheet11 = PageControl2->AddPage("Поведение");
  TabSheet12 = PageControl2->AddPage("Операции с числами");
  BuildBehaviourPage();
  BuildNumberOperationsPage();
}

void TForm2::BuildBehaviourPage() {
  QVBoxLayout* page = forms::ScrollingPage(TabSheet11);
  // A long list of boxes, set closer than elsewhere so that the page fits
  // a small screen.
  page->setSpacing(3);
  CheckBox10 = NewCheckBox("Считать неизменённоё значение операндом при повторном выполнении операций", false, page);
  CheckBox11 = NewCheckBox("Считать неизменённоё значение операндом при повторном нажатии \"=\"", false, page);
  CheckBox12 = NewCheckBox("Разрешить повторные операции при нажатии \"=\"", true, page);
  forms::OnClick(CheckBox12, this, &TForm2::CheckBox12Click);
  CheckBox14 = NewCheckBox("Выполнять одноместные операции над результатом предыдущей операции", false, page);
  forms::OnClick(CheckBox14, this, &TForm2::CheckBox14Click);
  CheckBox15 = NewCheckBox("Вычислять последнее выражение при записи в память", false, page);
  // Disabled below because CheckBox14 starts unticked. CheckBox11 needs no such step, since
  // CheckBox12, on which it depends, starts ticked.
  CheckBox16 = NewCheckBox("Стирать левый операнд при выполнении одноместной операции", false, page);
  CheckBox16->setEnabled(false);
  CheckBox22 = NewCheckBox("Всегда добавлять новые символы, не затирая результат предыдущей операции", false, page);
  CheckBox24 = NewCheckBox("Разрешить ручной ввод (вступает в действие по первому нажатию мышью на поле)", true, page);
  CheckBox33 = NewCheckBox("Сохранять содержимое ячеек памяти до следующего запуска программы",
                        true, page);
  CheckBox36 = NewCheckBox("Использовать горячие клавиши", true, page);
  CheckBox37 = NewCheckBox("Делать недоступными соответствующие кнопки при изменении основания",
                        false, page);
  CheckBox38 = NewCheckBox("Поле ANS доступно для редактирования", false, page);
  CheckBox41 = NewCheckBox("Убирать фокус с кнопок при нажатии", true, page);

  page->addSpacing(6);
  QHBoxLayout* bottom = forms::NewRow(page);
  RadioGroup12 = new forms::RadioGroup("Двойной щелчок на поле",
                                       {"Выделение", "Очистка", "Вычисление"}, bottom);
  RadioGroup12->SetItemIndex(0);
  QVBoxLayout* cells = forms::GroupColumn("Ячейки памяти", bottom);
  CheckBox40 = NewCheckBox("Ячейки памяти всегда на виду", false, cells);
  QHBoxLayout* count = forms::NewRow(cells);
  new forms::Label("Число ячеек памяти", count);
  Edit11 = forms::NumberEdit("5", 5, count);
  count->addStretch();
  Button10 = new forms::Button("Показать ячейки", cells);
  forms::OnClick(Button10, this, &TForm2::Button10Click);
  page->addStretch();
}

void TForm2::BuildNumberOperationsPage() {
  QVBoxLayout* page = forms::ScrollingPage(TabSheet12);
  QVBoxLayout* bases = forms::GroupColumn("Системы счисления", page);
  CheckBox17 = NewCheckBox("Менять значение в поле ввода при изменении основания", true, bases);
  CheckBox18 = NewCheckBox("Менять значение ANS при изменении основания", true, bases);
  CheckBox19 = NewCheckBox("При изменении основания менять также основание ANS", true, bases);
  CheckBox20 = NewCheckBox("При вычислениях приводить ANS к общему основанию", true, bases);
  CheckBox25 = NewCheckBox("Вставлять константы только в десятичной системе счисления", false, bases);
  CheckBox49 = NewCheckBox("Экспоненциальная нотация только для десятичной сист. счисл.", false,
                        bases);
  QHBoxLayout* digits = forms::NewRow(bases);
  QVBoxLayout* fraction = forms::NewColumn(digits);
  QHBoxLayout* fractionRow = forms::NewRow(fraction);
  new forms::Label("Число цифр после запятой", fractionRow);
  Edit29 = forms::NumberEdit("18", 5, fractionRow);
  fraction->addStretch();
  RadioGroup10 = new forms::RadioGroup("Разрядные символы", {"Прописные буквы", "Строчные буквы"},
                                       digits);
  RadioGroup10->SetItemIndex(0);
  digits->addStretch();

  CheckBox21 = NewCheckBox("Переводить в радианы/градусы при выборе ед. измерения углов", false,
                        page);
  CheckBox26 = NewCheckBox("Значения обратных триг. функций в градусах (на выбор)", false, page);
  QVBoxLayout* converter = forms::GroupColumn("Конвертер", page);
  CheckBox35 = NewCheckBox("Сортировать размерности без первого элемента", true, converter);
  page->addStretch();
}

void TForm2::BuildGeneralPage() {
  QVBoxLayout* page = forms::ScrollingPage(TabSheet4);
  QGridLayout* folders = forms::GroupGrid("Директории пользовательских файлов", page);
  // The edits keep the $CURRENTDIR text; ExpandDirectorySettings puts the real folder into the
  // members on apply. Button1Click writes the same four texts, so a changed default has to be
  // changed in both places.
  Edit1 = new forms::Edit("$CURRENTDIR\\Formula");
  Edit9 = new forms::Edit("$CURRENTDIR\\Matrix");
  Edit12 = new forms::Edit("$CURRENTDIR\\Numbers");
  Edit30 = new forms::Edit("$CURRENTDIR\\Graph");
  forms::AddRow(folders, 0, "Выражения", Edit1);
  forms::AddRow(folders, 1, "Матрицы", Edit9);
  forms::AddRow(folders, 2, "Числовые наборы", Edit12);
  forms::AddRow(folders, 3, "Параметры графиков", Edit30);
  Button1 = new forms::Button("По умолчанию");
  folders->addWidget(Button1, 4, 1, Qt::AlignRight);
  forms::OnClick(Button1, this, &TForm2::Button1Click);

  QHBoxLayout* color = forms::NewRow(page);
  Panel3 = ColourPanel(forms::ColorButtonFace, color);
  Button9 = new forms::Button("Цвет главного окна", color);
  forms::OnClick(Button9, this, &TForm2::Button9Click);
  color->addStretch();

  QGridLayout* files = forms::GroupGrid("Файлы настроек", page);
  Button13 = new forms::Button("Сохранить настройки в файл");
  Button14 = new forms::Button("Загрузить настройки из файла");
  Button4 = new forms::Button("Загрузить текущие настройки");
  Button15 = new forms::Button("Сделать настройки текущими");
  Button16 = new forms::Button("Восстановить первоначальные");
  files->addWidget(Button13, 0, 0);
  files->addWidget(Button14, 0, 1);
  files->addWidget(Button4, 1, 0);
  files->addWidget(Button15, 1, 1);
  files->addWidget(Button16, 2, 0);
  forms::OnClick(Button13, this, &TForm2::Button13Click);
  forms::OnClick(Button14, this, &TForm2::Button14Click);
  forms::OnClick(Button4, this, &TForm2::Button4Click);
  forms::OnClick(Button15, this, &TForm2::Button15Click);
  forms::OnClick(Button16, this, &TForm2::Button16Click);
  page->addStretch();
}

void TForm2::BuildGraphsPage() {
  QVBoxLayout* page = forms::ScrollingPage(TabSheet6);
  QHBoxLayout* top = forms::NewRow(page);
  auto* sizes = new QGridLayout;
  top->addLayout(sizes);
  // No layout is passed because AddRow below places each edit in the grid beside its label.
  Edit5 = forms::NumberEdit("353", 6, nullptr);
  Edit6 = forms::NumberEdit("353", 6, nullptr);
  Edit7 = forms::NumberEdit("1", 6, nullptr);
  Edit8 = new forms::Edit("4000");
  Edit8->SetNumberWidth();
  forms::AddRow(sizes, 0, "Размер поля по X", Edit5);
  forms::AddRow(sizes, 1, "Размер поля по Y", Edit6);
  forms::AddRow(sizes, 2, "Толщина линий", Edit7);
  forms::AddRow(sizes, 3, "Максимальное Y", Edit8);
  RadioGroup3 = new forms::RadioGroup("Построение графика", {"Линиями", "Точками"}, top);
  RadioGroup3->SetItemIndex(0);
  top->addStretch();

  auto* colors = new QGridLayout;
  page->addLayout(colors);
  // Created without a layout, since addWidget puts it into the grid. The panel itself holds the
  // chosen colour until the next apply copies it into LineColor.
  Panel1 = ColourPanel(forms::ColorBlack, nullptr);
  Button5 = new forms::Button("Цвет линий");
  Panel2 = ColourPanel(forms::ColorBlue, nullptr);
  Button6 = new forms::Button("Цвет клеток");
  colors->addWidget(Panel1, 0, 0);
  colors->addWidget(Button5, 0, 1);
  colors->addWidget(Panel2, 1, 0);
  colors->addWidget(Button6, 1, 1);
  colors->setColumnStretch(2, 1);
  forms::OnClick(Button5, this, &TForm2::Button5Click);
  forms::OnClick(Button6, this, &TForm2::Button6Click);

  CheckBox5 = NewCheckBox("Отображать сетку", true, page);
  CheckBox6 = NewCheckBox("Отображать градацию осей", true, page);
  CheckBox7 = NewCheckBox("Сетка только на целых значениях", false, page);
  CheckBox42 = NewCheckBox("Перерисовывать график при изменении размера окна", true, page);
  page->addStretch();
}

void TForm2::BuildMatricesPage() {
  QVBoxLayout* page = forms::ScrollingPage(TabSheet7);
  CheckBox8 = NewCheckBox("Упрощать функции определения функциональных матриц", true, page);
  CheckBox9 = NewCheckBox("Упрощать элементы функциональных матриц при вычислениях", true, page);
  QHBoxLayout* undo = forms::NewRow(page);
  new forms::Label("Число запоминаемых операций при послед. вычислениях", undo);
  Edit10 = forms::NumberEdit("20", 5, undo);
  undo->addStretch();
  QHBoxLayout* numbering = forms::NewRow(page);
  RadioGroup11 = new forms::RadioGroup("Нумерация строк матриц", {"С нуля", "С единицы"}, numbering);
  RadioGroup11->SetItemIndex(0);
  numbering->addStretch();
  page->addStretch();
}

void TForm2::BuildGeneratorPage() {
  QVBoxLayout* page = forms::ScrollingPage(TabSheet3);
  QHBoxLayout* top = forms::NewRow(page);
  // The item position is stored as it stands in UniformGenerator, and the groups below do the same
  // for NormalGenerator and OtherGenerator. New items therefore belong at the end, or the saved
  // choices change their meaning.
  RadioGroup4 = new forms::RadioGroup(
      "Равномерное распред.", {"Стандартный (stl)", "Линейный конгруэнтный", "Аддитивный"}, top);
  RadioGroup4->SetItemIndex(0);
  RadioGroup5 = new forms::RadioGroup("Нормальное распределение",
                                      {"Стандартный", "Полярный", "Генератор разбиений"}, top);
  RadioGroup5->SetItemIndex(0);
  top->addStretch();

  QHBoxLayout* middle = forms::NewRow(page);
  QVBoxLayout* others = forms::NewColumn(middle);
  RadioGroup7 = new forms::RadioGroup("Другие распределения",
                                      {"Генератор разбиений", "Функциональный"}, others);
  RadioGroup7->SetItemIndex(0);
  others->addStretch();
  QGridLayout* lcg = forms::GroupGrid("Параметры LCG", middle);
  // Button7Click writes the same three texts; keep the two places equal.
  Edit13 = forms::NumberEdit("2147483647", 11, nullptr);
  Edit14 = forms::NumberEdit("62089911", 11, nullptr);
  Edit15 = forms::NumberEdit("59346533", 11, nullptr);
  forms::AddRow(lcg, 0, "Модуль", Edit13);
  forms::AddRow(lcg, 1, "Множитель", Edit14);
  forms::AddRow(lcg, 2, "Дополнение", Edit15);
  Button7 = new forms::Button("По умолчанию");
  lcg->addWidget(Button7, 3, 1);
  forms::OnClick(Button7, this, &TForm2::Button7Click);
  QVBoxLayout* counts = forms::NewColumn(middle);
  new forms::Label("Разбиений совокупности", counts);
  Edit19 = forms::NumberEdit("1", 7, counts);
  new forms::Label("Глубина дискретизации", counts);
  Edit17 = forms::NumberEdit("1000", 7, counts);
  new forms::Label("Итерационный коэф.", counts);
  Edit18 = forms::NumberEdit("10", 7, counts);
  counts->addStretch();
  middle->addStretch();

  QHBoxLayout* bottom = forms::NewRow(page);
  QVBoxLayout* samples = forms::NewColumn(bottom);
  CheckBox30 = NewCheckBox("Не затирать предыдущий набор", false, samples);
  CheckBox29 = NewCheckBox("Реинициализировать генер. при кажд. запуске", true, samples);
  CheckBox28 = NewCheckBox("Генерировать только целочисленные значения", false, samples);
  samples->addStretch();
  QVBoxLayout* variables = forms::GroupColumn("Случайные величины", bottom);
  CheckBox32 = NewCheckBox("Столбики в гистограмме", true, variables);
  new forms::Label("Число интервалов (k)", variables);
  Edit16 = forms::NumberEdit("16", 7, variables);
  CheckBox31 = NewCheckBox("k = [1.72*n^(1/3)]", false, variables);
  page->addStretch();
}

void TForm2::BuildMachinePage() {
  QVBoxLayout* page = forms::ScrollingPage(TabSheet8);
  CheckBox27 = NewCheckBox("Изменять маш. представления чисел независимо от недостатка разрядов",
                        false, page);
  CheckBox34 = NewCheckBox("Не изменять машинные представления чисел динамически", true, page);
  // One above the other: their captions are long.
  QVBoxLayout* fields = forms::NewColumn(forms::NewRow(page));
  RadioGroup8 = new forms::RadioGroup("Поле чтения целочисленных представлений",
                                      {"1-байтовое", "2-байтовое", "4-байтовое", "Авто"}, fields);
  RadioGroup8->SetItemIndex(3);
  RadioGroup9 = new forms::RadioGroup("Поле чтения вещественных представлений",
                                      {"IBM-370", "VAX", "PC", "Авто"}, fields);
  RadioGroup9->SetItemIndex(3);
  page->addStretch();
}

// The initial states are fixed here and not read from the processor. Unless a settings file
// replaces them, FormCreate applies them through ApplyFpuSettings, so the order of the boxes and
// items must agree with the bit and code order used there.
void TForm2::BuildFpuPage() {
  QHBoxLayout* page = forms::NewRow(forms::ScrollingPage(TabSheet9));
  QVBoxLayout* left = forms::NewColumn(page);
  QVBoxLayout* exceptions = forms::GroupColumn("Генерируемые исключения", left);
  CheckBox43 = NewCheckBox("Недопустимый операнд", false, exceptions);
  CheckBox44 = NewCheckBox("Ненормализованное значение", true, exceptions);
  CheckBox45 = NewCheckBox("Деление на ноль", false, exceptions);
  CheckBox46 = NewCheckBox("Переполнение порядка", false, exceptions);
  CheckBox47 = NewCheckBox("Исчезновение порядка", true, exceptions);
  CheckBox48 = NewCheckBox("Выход за разрядную сетку", true, exceptions);
  RadioGroup13 = new forms::RadioGroup("Точность операндов",
                                       {"Одинарная", "Двойная", "Расширенная"}, left);
  RadioGroup13->SetItemIndex(2);
  left->addStretch();
  QVBoxLayout* right = forms::NewColumn(page);
  RadioGroup14 = new forms::RadioGroup(
      "Округление", {"К ближайшему", "В меньшую сторону", "В большую сторону", "В сторону нуля"},
      right);
  RadioGroup14->SetItemIndex(0);
  Memo1 = new forms::Memo(right);
  Memo1->setReadOnly(true);
  Memo1->SetFontColor(forms::ColorRed);
  Memo1->SetLines(kFpuNotice);
  // The notice is always read whole, never scrolled.
  const QFontMetrics metrics = Memo1->fontMetrics();
  int longest = 0;
  // Finds the widest line in pixels with the memo's own font, so the size stays right when the
  // font or the text changes.
  for (const std::string& line : kFpuNotice)
    longest = std::max(longest, metrics.horizontalAdvance(forms::ToQ(line)));
  // The frame and the document margin lie on both sides, hence the factor 2.
  const int margins = 2 * (Memo1->frameWidth() + qRound(Memo1->document()->documentMargin()));
  // One average character is added to the width as slack, so that a line that just fits is not
  // wrapped. The height is the number of lines times the line spacing plus the margins: 7 lines at
  // a spacing of 16 with margins of 10 need 122 pixels.
  Memo1->setMinimumSize(longest + margins + metrics.averageCharWidth(),
                        static_cast<int>(kFpuNotice.size()) * metrics.lineSpacing() + margins);
  Button11 = new forms::Button("По умолчанию", right);
  forms::OnClick(Button11, this, &TForm2::Button11Click);
  right->addStretch();
}

void TForm2::BuildOutputPage() {
  QVBoxLayout* page = forms::ScrollingPage(TabSheet10);
  QHBoxLayout* top = forms::NewRow(page);
  RadioGroup6 = new forms::RadioGroup(
      "Нотация выводимых чисел", {"Авто", "Экспоненциальная", "Фиксированная", "Пользовательская"},
      top);
  RadioGroup6->SetItemIndex(0);
  QVBoxLayout* format = forms::NewColumn(top);
  new forms::Label("Строка формата", format);
  // The same pattern as DefaultFormatString, which ApplyOutputFormat puts in place of a rejected
  // one.
  Edit22 = new forms::Edit("0.#######", format);
  Button8 = new forms::Button("Тест", format);
  forms::OnClick(Button8, this, &TForm2::Button8Click);
  format->addStretch();

  QHBoxLayout* precisions = forms::NewRow(page);
  QGridLayout* doubles = forms::GroupGrid("Двойной точности", precisions);
  Edit20 = forms::NumberEdit("15", 4, nullptr);
  Edit21 = forms::NumberEdit("7", 4, nullptr);
  forms::AddRow(doubles, 0, "Точность", Edit20);
  forms::AddRow(doubles, 1, "Цифр после запятой", Edit21);
  QGridLayout* extended = forms::GroupGrid("Расширенной точности", precisions);
  Edit23 = forms::NumberEdit("16", 4, nullptr);
  Edit24 = forms::NumberEdit("16", 4, nullptr);
  forms::AddRow(extended, 0, "Точность", Edit23);
  forms::AddRow(extended, 1, "Цифр после запятой", Edit24);

  QHBoxLayout* bottom = forms::NewRow(page);
  QGridLayout* zero = forms::GroupGrid("Точность определения нуля", bottom);
  Edit3 = new forms::Edit("1e-255");
  Edit26 = new forms::Edit("1e-255");
  for (forms::Edit* edit : {Edit3, Edit26}) edit->SetNumberWidth();
  forms::AddRow(zero, 0, "В функциях", Edit3);
  forms::AddRow(zero, 1, "В матрицах", Edit26);
  QGridLayout* cells = forms::GroupGrid("Ячейки таблиц", bottom);
  Edit27 = forms::NumberEdit("20", 5, nullptr);
  Edit28 = forms::NumberEdit("36", 5, nullptr);
  forms::AddRow(cells, 0, "Высота", Edit27);
  forms::AddRow(cells, 1, "Ширина", Edit28);
  page->addStretch();
}

// ==================================================================== the settings of one control each

namespace {

// The count of an edit: an empty edit, or a leading integer below `low`,
// gives `fallback`; above `high`, a notice naming `what` and `high`, which
// the edit then shows.
struct CountRule {
  std::int32_t low;
  // Replaces an empty entry or one below low, and may differ from low: the interval count has low
  // 1 and fallback 16, so an entry of 0 gives 16, not 1.
  std::int32_t fallback;
  std::int32_t high = kNoLimit;
  // Must be set whenever high is a real limit, because Count builds a std::string from it for the
  // notice, and a null pointer is not allowed there.
  const char* what = nullptr;
};

// The two ends are treated differently. A value that is too small is replaced silently and the
// edit keeps the typed text; a value that is too large is cut to high, with a notice, and the edit
// is rewritten. For the cell height, whose low and fallback are both 10, an entry of 7 gives 10
// while the edit still shows 7 until ShowSettings runs.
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
  // Both constructors are implicit on purpose: a row of kSettings can then name a member of either
  // class directly. Each sets one pointer and leaves the other null.
  IntSetting(std::int32_t TForm2::*own) : own(own) {}
  IntSetting(std::int32_t RandContainer::*field) : field(field) {}
  // Returns a reference, so Number can both store and read through it. A null own means that the
  // setting lives in RandomGenerator.
  std::int32_t& Of(TForm2& f) const { return own ? f.*own : f.RandomGenerator.*field; }
  std::int32_t TForm2::*own = nullptr;
  std::int32_t RandContainer::*field = nullptr;
};

// A check box and its flag.
struct Check {
  // Pointers to members, not to controls: the table is built without a window, and each call finds
  // the control in the window passed to it. The controls must therefore exist before Apply or Show
  // is called.
  forms::CheckBox* TForm2::*box;
  bool TForm2::*flag;
  void Apply(TForm2& f) const { f.*flag = (f.*box)->Checked(); }
  void Show(TForm2& f) const { (f.*box)->SetChecked(f.*flag); }
};

// A radio group and its item index.
struct Index {
  forms::RadioGroup* TForm2::*group;
  std::int32_t TForm2::*index;
  // Stored without a range check, so a group with no chosen item passes its index on as it is.
  void Apply(TForm2& f) const { f.*index = (f.*group)->ItemIndex(); }
  void Show(TForm2& f) const { (f.*group)->SetItemIndex(f.*index); }
};

// A radio group of two items and a flag that is on while item `on` is
// chosen; off shows the other item.
struct Choice {
  forms::RadioGroup* TForm2::*group;
  bool TForm2::*flag;
  // Must be 0 or 1, because Show finds the other item as 1 - on. With on = 0, a set flag shows
  // item 0 and a cleared one shows item 1. A group with no chosen item applies as off.
  int on;
  void Apply(TForm2& f) const { f.*flag = (f.*group)->ItemIndex() == on; }
  void Show(TForm2& f) const { (f.*group)->SetItemIndex(f.*flag ? on : 1 - on); }
};

// An edit and a count with its rule, shown as decimal text.
struct Number {
  forms::Edit* TForm2::*edit;
  IntSetting setting;
  CountRule rule;
  // Applying can also change the edit, when Count cuts a value that is too large.
  void Apply(TForm2& f) const { setting.Of(f) = Count(f.*edit, rule); }
  void Show(TForm2& f) const { (f.*edit)->SetText(Int(setting.Of(f))); }
};

// An edit and a text taken as typed.
struct Text {
  forms::Edit* TForm2::*edit;
  std::string TForm2::*text;
  // Taken whole, with no trimming and no check, so blanks in the edit become part of the setting.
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
    Number{&F::Edit4, &F::DerivativeOrder,
           {1, 1, F::MaxDerivativeOrder, "Порядок производной"}},

    Number{&F::Edit27, &F::CellHeight, {10, 10, F::MaxCellHeight, "Высота ячеек таблиц"}},
    Number{&F::Edit28, &F::CellWidth, {20, 20, F::MaxCellWidth, "Ширина ячеек таблиц"}},
    Number{&F::Edit7, &F::LineWidth, {1, 1, F::MaxLineWidth, "Толщина линий"}},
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

    Number{&F::Edit29, &F::BaseFractionDigits,
           {1, 18, F::MaxBaseFractionDigits, "Число цифр после запятой"}},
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
  // Brings a width into 1..limit and returns it. Each correction shows a notice and is written
  // into Edit5, so a second call with the corrected edit passes without another notice;
  // ApplySettings followed by ApplyGraphFieldSize relies on this.
  if (width < 1) {
    forms::Dialogs().Notice("Ширина поля не может быть меньше 1. Выставлено 1");
    Edit5->SetText("1");
    return 1;
  }
  const int screen = forms::ScreenWidth();
  // 225 is what SizeForWidth adds to the field for the whole window: on a screen 1920 wide the
  // limit is 1695, and the window then takes exactly 1920. The outer max keeps the limit at 1 or
  // more on a very narrow screen.
  const std::int32_t limit = std::max(screen - 225, 1);
  if (width <= limit) return width;
  forms::Dialogs().Notice("Ширина поля не может быть больше ширины экрана (" + Int(screen) +
                          "). Выставлено значение ширины экрана");
  Edit5->SetText(Int(limit));
  return limit;
}

// Works as LimitGraphWidth does, but for Edit6 and against the work area, not the full screen.
std::int32_t TForm2::LimitGraphHeight(std::int32_t height) {
  if (height < 1) {
    forms::Dialogs().Notice("Высота поля не может быть меньше 1. Выставлено 1");
    Edit6->SetText("1");
    return 1;
  }
  const int work = forms::WorkAreaHeight();
  // 80 matches the addition in SizeForHeight: a work area of 1040 allows a field of 960, whose
  // window is 1040 high.
  const std::int32_t limit = std::max(work - 80, 1);
  if (height <= limit) return height;
  forms::Dialogs().Notice("Высота поля не может быть больше высоты рабочего поля (" + Int(work) +
                          "). Выставлено наибольшее допустимое значение");
  Edit6->SetText(Int(limit));
  return limit;
}

void TForm2::ExpandCurrentDir(std::string& Target, const forms::Edit* Source) {
  // The leading :: selects the free function; the plain name would find this method. The directory
  // is the one current at this call, not the BaseDir kept by FormCreate.
  Target = ::ExpandCurrentDir(Source->Text(), vx::CurrentDirectory());
}

// Reads the four folder edits and fills the members without changing the edits. Button1Click calls
// it too, so the default folders take effect at once, without an apply.
void TForm2::ExpandDirectorySettings() {
  ExpandCurrentDir(FormulaDir, Edit1);
  ExpandCurrentDir(MatrixDir, Edit9);
  ExpandCurrentDir(NumbersDir, Edit12);
  ExpandCurrentDir(GraphDir, Edit30);
}

// Brings the memory cells in line with the settings, except on the first call, which only clears
// the flag. That call comes from the constructor, through FormCreate and ApplySettings. The window
// and the callback are optional and are tested before use.
void TForm2::FirstApplyStep() {
  if (FirstApply) {
    FirstApply = false;
    return;
  }
  // Button10Click can show this window without changing the setting; the next apply or
  // ShowSettings returns it to the state that MemoryCellsVisible asks for.
  if (MemoryCellWindow) MemoryCellWindow->setVisible(MemoryCellsVisible);
  if (OnMemoryCellCount) OnMemoryCellCount(MemoryCellCount, false);
}

// Copies every page's controls into the members and passes the FPU choices to the processor. It
// does not resize the graph window; callers that need this call ApplyGraphFieldSize afterwards.
// Entries that cannot be used are replaced, some with a notice, so bad input does not stop the
// later settings from being applied.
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
  // The member holds 1 when item 0 is chosen and 0 otherwise; ShowSettings makes the reverse step.
  // This is why the group has no row in kSettings.
  NumberFromZero = RadioGroup11->ItemIndex() == 0 ? 1 : 0;

  // Runs the table in its written order. The lines after the loop use flags that it sets, so they
  // cannot be moved above it.
  for (const Setting& setting : kSettings)
    std::visit([this](const auto& s) { s.Apply(*this); }, setting);

  // The boxes that count only while the box they depend on is on.
  RepeatOperandOnEquals = CheckBox11->Checked() && AllowRepeatedEquals;
  // UnaryOnPreviousResult was set by the loop above. A ticked CheckBox16 counts for nothing while
  // CheckBox14 is off, so the member can be used without testing both.
  ClearLeftOperandOnUnary = CheckBox16->Checked() && UnaryOnPreviousResult;

  MaxY = LeadingReal(Edit8->Text());
  // Written as a negated comparison so that a NaN is replaced as well; MaxY <= 0 would let it
  // through.
  if (!(MaxY > 0)) MaxY = 1.0;

  OutputFormatControls format;
  format.NotationIndex = RadioGroup6->ItemIndex();
  format.FormatString = Edit22->Text();
  format.DoublePrecision = Edit20->Text();
  format.DoubleDigits = Edit21->Text();
  format.ExtendedPrecision = Edit23->Text();
  format.ExtendedDigits = Edit24->Text();
  // On rejection OutputFormat already holds the default pattern, while Edit22 keeps the rejected
  // text for the user to correct.
  if (!ApplyOutputFormat(format, OutputFormat))
    forms::Dialogs().Warning(FormatStringRejectedText, FormatCheckCaption);

  // Must follow the table loop, which sets the MemoryCellsVisible and MemoryCellCount that this
  // step passes on.
  FirstApplyStep();

  // The edits are corrected here with the notices ApplyGraphFieldSize would
  // give, so that "ОК" and "Применить", which size the graph field right
  // after, give all of them width first.
  GraphWidth = std::max(LimitGraphWidth(LeadingInteger(Edit5->Text())), 30);
  // The lower bound of 30 holds for the member, not for the edit: with 10 typed, the edit keeps 10
  // and GraphHeight becomes 30. ApplyGraphFieldSize reads the edit again when it runs next.
  GraphHeight = std::max(LimitGraphHeight(LeadingInteger(Edit6->Text())), 30);

  // Last, so that all the parsing above still runs under the previous floating-point control
  // values.
  ApplyFpuSettings();
}

// The reverse of ApplySettings: it writes the applied members into the controls and so drops
// whatever was typed since the last apply. FormHide uses it when the window is left without OK.
void TForm2::ShowSettings() {
  // Folders as expanded.
  Edit1->SetText(FormulaDir);
  Edit9->SetText(MatrixDir);
  Edit12->SetText(NumbersDir);
  Edit30->SetText(GraphDir);

  // Tolerances in a form that applies back to the same values.
  Edit3->SetText(RoundTripText(ZeroTolerance, vx::DecimalSeparator));
  Edit26->SetText(RoundTripText(ComparisonTolerance, vx::DecimalSeparator));
  // The reverse of the mapping in ApplySettings: 1 shows item 0, any other value shows item 1.
  RadioGroup11->SetItemIndex(NumberFromZero == 1 ? 0 : 1);

  // Setting CheckBox12 and CheckBox14 here also updates the boxes that depend on them, which is
  // why CheckBox11 and CheckBox16 have no rows in the table and are set further below.
  for (const Setting& setting : kSettings)
    std::visit([this](const auto& s) { s.Show(*this); }, setting);

  // Written in a round-trip form, like the tolerances, so that showing and applying again does not
  // shift the value.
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
  // The member already includes the state of CheckBox12. If CheckBox11 was ticked while CheckBox12
  // was off, the apply stored false, and the box comes back unticked.
  CheckBox11->SetChecked(RepeatOperandOnEquals);
  CheckBox16->SetChecked(ClearLeftOperandOnUnary);

  FirstApplyStep();
  // The FPU page is filled from the processor's current control values, since no members hold its
  // choices.
  ShowFpuSettings();
}

// Turns the page into three control fields. Box k gives bit k of the exception mask, and a ticked
// box masks its exception. With the boxes as created, CheckBox44, CheckBox47 and CheckBox48 are
// ticked, which sets bits 1, 4 and 5: 2 + 16 + 32 = 50.
void TForm2::ApplyFpuSettings() {
  std::uint8_t mask = 0;
  const forms::CheckBox* boxes[] = {CheckBox43, CheckBox44, CheckBox45,
                                    CheckBox46, CheckBox47, CheckBox48};
  for (int k = 0; k < 6; ++k)
    if (boxes[k]->Checked()) mask = static_cast<std::uint8_t>(mask | (1u << k));
  // The precision code 1 is reserved, so the items 0, 1, 2 map to 0, 2, 3 and the index cannot be
  // used directly.
  static constexpr std::uint8_t kPrecision[] = {0, 2, 3};
  const int precision = RadioGroup13->ItemIndex();
  const int rounding = RadioGroup14->ItemIndex();
  vx::SetExceptionMask(mask);
  // The range test guards the array against an index of -1, which a settings file may hold for a
  // group with no choice; code 0 is used then.
  vx::SetPrecisionControl(precision >= 0 && precision <= 2 ? kPrecision[precision] : 0);
  // No rounding item chosen: to nearest.
  vx::SetRoundingControl(static_cast<std::uint8_t>(rounding >= 0 && rounding <= 3 ? rounding : 0));
}

// The reverse of ApplyFpuSettings, and it must keep the same box order and codes.
void TForm2::ShowFpuSettings() {
  const std::uint8_t mask = vx::GetExceptionMask();
  forms::CheckBox* boxes[] = {CheckBox43, CheckBox44, CheckBox45, CheckBox46, CheckBox47, CheckBox48};
  // Shifts bit k down to the lowest place: for a mask of 50, k = 1 gives 25, which is odd, so
  // CheckBox44 is ticked; k = 0 leaves 50, which is even, so CheckBox43 is not.
  for (int k = 0; k < 6; ++k) boxes[k]->SetChecked((mask >> k) & 1u);
  switch (vx::GetPrecisionControl()) {
    case 0: RadioGroup13->SetItemIndex(0); break;
    case 2: RadioGroup13->SetItemIndex(1); break;
    case 3: RadioGroup13->SetItemIndex(2); break;
    default: break;  // the reserved value leaves the choice as it is
  }
  // The items stand in the order of the rounding codes 0 to 3, so no table is needed.
  RadioGroup14->SetItemIndex(vx::GetRoundingControl());
}

// ==================================================================== graph field

// The panels first: the window may then be as small as they allow.
void GraphWindowLink::SizeForWidth(std::int32_t width) const {
  // A field 353 wide gives a panel of 385 and a window of 578. A link that is not set is skipped.
  if (Panel1) Panel1->SetWidth(width + 32);
  if (Window) Window->SetWidth(width + 225);
}

void GraphWindowLink::SizeForHeight(std::int32_t height) const {
  // Up to a height of 344 the lower limit applies: Panel2 is folded to 0 and the window stays at
  // 420. At 345 Panel2 gets 17, Panel1 377 and the window 425.
  const bool small = height <= 344;
  if (Panel2) Panel2->SetHeight(small ? 0 : height - 328);
  if (Panel1) Panel1->SetHeight(height + 32);
  if (Window) Window->SetHeight(small ? 420 : height + 80);
}

// Sizes the graph window from the edits and then redraws the plot if the user wants that. It reads
// its controls itself because FormShow and FormHide call it without ApplySettings before it.
void TForm2::ApplyGraphFieldSize() {
  RedrawOnResize = CheckBox42->Checked();
  GraphWidth = LeadingInteger(Edit5->Text());
  GraphHeight = LeadingInteger(Edit6->Text());
  const GraphWindowLink& graph = GraphWindow;

  // The window is resized only when the number differs from the one applied last; an unchanged
  // number leaves the window at the size it has now. The applied value is recorded after limiting,
  // so that it matches the corrected edit at the next call.
  if (GraphWidth != AppliedGraphWidth) {
    GraphWidth = LimitGraphWidth(GraphWidth);
    graph.SizeForWidth(GraphWidth);
    AppliedGraphWidth = GraphWidth;
  }

  if (GraphHeight != AppliedGraphHeight) {
    GraphHeight = LimitGraphHeight(GraphHeight);
    graph.SizeForHeight(GraphHeight);
    AppliedGraphHeight = GraphHeight;
  }

  // The plot command sees the lock and knows the call comes from here.
  GraphRedrawLock = true;
  // Clears the lock when the method is left, also when the plot command throws. A lock left set
  // would make later plot commands look as if they came from here.
  struct Unlock {
    bool& lock;
    ~Unlock() { lock = false; }
  } unlock{GraphRedrawLock};
  // The redraw runs even when neither size changed, as long as the box is ticked and the command
  // is linked.
  if (RedrawOnResize && graph.Button1Click) graph.Button1Click(this);
}

// ==================================================================== handlers

void TForm2::FormCreate(QObject*) {
  ClosingByOk = false;
  // The FPU state has to be saved before ApplySettings at the end of this method changes it.
  // Button11Click returns to the three saved fields, and FormDestroy restores the whole state.
  vx::SaveStartupFpState();
  SavedExceptionMask = vx::GetExceptionMask();
  SavedPrecisionMode = vx::GetPrecisionControl();
  SavedRoundingMode = vx::GetRoundingControl();
  // Fixed once, so that a later change of the current directory does not move the settings and
  // memory files.
  BaseDir = vx::CurrentDirectory();
  try {
    // The controls are as created: a damaged setting keeps its initial state.
    LoadSettingsFile(*this, vx::ProgramPath(BaseDir, kDefaultFile), kReplacedByInitial);
  } catch (...) {
    // Reported as any failure of start-up is; the controls keep their
    // initial states, which are applied below.
    forms::ReportFailure(std::current_exception());
  }
  // Outside the try block, so the settings are applied even when the default file could not be
  // read.
  ApplySettings();
}

void TForm2::FormShow(QObject*) {
  // Takes the current members as already applied, so that showing the window does not resize the
  // graph window unless an edit holds a different number.
  AppliedGraphWidth = GraphWidth;
  AppliedGraphHeight = GraphHeight;
  ApplyGraphFieldSize();
}

void TForm2::FormHide(QObject*) {
  // Hiding by OK has just applied the controls, so there is nothing to take back. Any other way of
  // hiding returns the controls to the last applied settings; after "Применить" these are the ones
  // applied then.
  if (ClosingByOk) return;
  ShowSettings();
  ApplyGraphFieldSize();
}

void TForm2::FormDestroy(QObject*) {
  // The floating-point state goes back to its start-up values first, so the saving below no longer
  // runs under the user's choices. If a step here throws, the ones after it do not run, and the
  // destructor reports the failure.
  Button11Click(this);
  vx::RestoreStartupFpState();
  if (KeepMemoryCells && MemoryCells) {
    // The cells the user asked to keep: a file that cannot take them is
    // said, and one that could not be read is left as it is.
    SaveMemoryCellsAtExit(vx::ProgramPath(BaseDir, kMemoryFile), *MemoryCells, MemoryCellCount,
                          MemoryFileFailure);
  }
  // Runs whether or not the memory cells are kept, provided that the callback is set.
  if (OnSaveUserLists) OnSaveUserLists();
}

void TForm2::Button1Click(QObject*) {
  Edit1->SetText("$CURRENTDIR\\Formula");
  Edit9->SetText("$CURRENTDIR\\Matrix");
  Edit12->SetText("$CURRENTDIR\\Numbers");
  Edit30->SetText("$CURRENTDIR\\Graph");
  // Updates the members at once. A later cancel therefore shows the expanded default folders, not
  // the ones from before the click.
  ExpandDirectorySettings();
}

void TForm2::Button2Click(QObject*) {
  forms::RunCommand({"Ошибка при установке значений", forms::ReadLineCaption}, [this] {
    // If applying throws, the lines below are not reached: the window stays open and ClosingByOk
    // stays false.
    ApplySettings();
    ApplyGraphFieldSize();
    // Must be set before hide, because FormHide tests it to tell OK from a cancel.
    ClosingByOk = true;
    // Resets the flag on every way out. If it stayed set, the next cancel would keep the unapplied
    // controls instead of restoring them.
    struct Reset {
      bool& flag;
      ~Reset() { flag = false; }
    } reset{ClosingByOk};
    hide();
  });
}

// Hiding is all a cancel needs: FormHide does the restoring, since ClosingByOk is false here.
void TForm2::Button3Click(QObject*) { hide(); }

// Applies as OK does but leaves the window open. A later cancel returns to the values applied
// here, not to those from when the window was opened.
void TForm2::Button12Click(QObject*) {
  ApplySettings();
  ApplyGraphFieldSize();
}

void TForm2::Button4Click(QObject*) {
  // Changes the controls alone; the loaded values become settings with OK or "Применить", and a
  // cancel drops them.
  forms::RunCommand({kLoadCaption, "", kFileFailure}, [this] {
    LoadSettingsFile(*this, vx::ProgramPath(BaseDir, kDefaultFile), kLeftAsTheyWere);
  });
}

void TForm2::Button16Click(QObject*) {
  // Loads the factory file into the controls. The default file on disk stays as it is until
  // Button15Click writes it.
  forms::RunCommand({kLoadCaption, "", kFileFailure}, [this] {
    LoadSettingsFile(*this, vx::ProgramPath(BaseDir, kFactoryFile), kLeftAsTheyWere);
  });
}

void TForm2::Button15Click(QObject*) {
  // Writes the controls as they stand, including entries not yet applied, to the file that the
  // next start-up reads.
  forms::RunCommand({kSaveCaption, "", kFileFailure},
                    [this] { WriteSettingsFile(*this, vx::ProgramPath(BaseDir, kDefaultFile)); });
}

void TForm2::Button13Click(QObject*) {
  forms::RunCommand({kSaveCaption, kSaveCaption}, [this] {
    SaveDialog2.InitialDir = vx::ProgramPath(BaseDir, kSettingsFolder);
    // The dialog object lives as long as the window, so the name from the previous use is cleared
    // first. A cancelled dialog writes nothing.
    SaveDialog2.FileName.clear();
    if (SaveDialog2.Execute()) WriteSettingsFile(*this, SaveDialog2.FileName);
  });
}

void TForm2::Button14Click(QObject*) {
  forms::RunCommand({kLoadCaption, "Ошибка при  загрузке настроек"}, [this] {
    OpenDialog1.InitialDir = vx::ProgramPath(BaseDir, kSettingsFolder);
    OpenDialog1.FileName.clear();
    // A cancelled dialog leaves the controls as they are; a chosen file goes through the same
    // loading as the default file.
    if (OpenDialog1.Execute())
      LoadSettingsFile(*this, OpenDialog1.FileName, kLeftAsTheyWere);
  });
}

void TForm2::Button7Click(QObject*) {
  // Changes the three edits alone; the generator takes the values at the next apply.
  Edit13->SetText("2147483647");
  Edit14->SetText("62089911");
  Edit15->SetText("59346533");
}

void TForm2::Button8Click(QObject*) {
  // The same check, with the same second argument, as ApplyOutputFormat makes, so a pattern that
  // passes here is accepted on apply. Nothing is changed by the test.
  if (CheckFormatString(Edit22->Text(), 1)) {
    forms::Dialogs().Information("Строка удовлетворяет правилам формата", FormatCheckCaption);
  } else {
    forms::Dialogs().Warning("Строка не удовлетворяет правилам формата", FormatCheckCaption);
  }
}

void TForm2::ColorCommand(forms::Panel* panel) {
  // One dialog serves all three panels, so it is first given the colour of this one. If it is
  // cancelled the panel keeps its colour; a new colour reaches the settings at the next apply,
  // through the Colour rows of kSettings.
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
  // Writes the values saved by FormCreate straight to the processor, so they act at once, without
  // an apply. FormDestroy uses it too.
  vx::SetExceptionMask(SavedExceptionMask);
  vx::SetPrecisionControl(SavedPrecisionMode);
  vx::SetRoundingControl(SavedRoundingMode);
}

void TForm2::CheckBox3Click(QObject*) {
  const bool on = CheckBox3->Checked();
  // The text stays in the edit while it is disabled, and it is still applied and saved; the box
  // decides separately whether the check is wanted.
  Edit2->setEnabled(on);
  Edit2->SetColor(on ? forms::ColorWindow : forms::ColorButtonFace);
}

// Enables or disables the dependent box without touching its tick; ApplySettings ignores the tick
// while CheckBox12 is off.
void TForm2::CheckBox12Click(QObject*) { CheckBox11->setEnabled(CheckBox12->Checked()); }

void TForm2::CheckBox14Click(QObject*) {
  CheckBox16->setEnabled(CheckBox14->Checked());
  // The dependent box follows this one at each click. Code that has its own value for CheckBox16
  // must therefore set it after CheckBox14, as ShowSettings and ReadSettingsFile do.
  CheckBox16->SetChecked(CheckBox14->Checked());
}

// ==================================================================== settings files

void WriteSettingsFile(TForm2& form, const std::string& fileName) {
  // All values are gathered and checked before the file is opened, so a refused text throws while
  // the old file is still untouched.
  SettingsFileValues values;
  // The array sizes of SettingsFileValues set the bounds of the loops; the arrays filled in
  // BuildControls must keep the same lengths and order.
  for (std::size_t i = 0; i < values.checkBoxes.size(); ++i)
    values.checkBoxes[i] = form.checkBoxes_[i]->Checked();
  for (std::size_t i = 0; i < values.radioGroups.size(); ++i)
    values.radioGroups[i] = form.radioGroups_[i]->ItemIndex();
  for (std::size_t i = 0; i < values.edits.size(); ++i) {
    values.edits[i] = form.edits_[i]->Text();
    // Refused rather than written with '?' in place of the character, or
    // written as what the next read takes for damage.
    userdefs::CheckStorable("Поле настроек «" + values.edits[i] + "»", values.edits[i]);
    // The position is passed along with the text, so the check can tell which edit it is looking
    // at. A returned reason stops the whole save.
    if (const auto reason = UnstorableEditReason(static_cast<int>(i), values.edits[i]))
      throw AException("Поле настроек «" + values.edits[i] + "» не сохраняется в файл: " +
                       *reason + ".");
  }
  for (std::size_t i = 0; i < values.colors.size(); ++i) values.colors[i] = form.panels_[i]->Color();
  // The whole text is built first and written in one call; a false result becomes an exception for
  // the calling command to report.
  if (!vx::WriteTextFile(fileName, FormatSettingsFile(values)))
    throw AException("Не удаётся открыть файл для записи");
}

bool ReadSettingsFile(TForm2& form, const std::string& fileName) {
  // Damage to the file as a whole is tested before the missing text, so that it gets its own
  // message. Both cases throw before any control is changed, unlike damage to single values, which
  // is counted below while the good values are still set.
  vx::TextDamage damage = vx::TextDamage::None;
  const std::optional<std::string> text = vx::ReadTextFile(fileName, &damage);
  if (damage != vx::TextDamage::None)
    throw AException(vx::DamagedFileText("Файл настроек", fileName, damage));
  if (!text) throw AException("Не удаётся открыть файл для чтения");
  const SettingsFileContents contents = ParseSettingsFile(*text);
  bool whole = true;
  // Sets a control from its value, or counts the value as damaged.
  auto set = [&whole](const auto& value, auto&& apply) {
    // An absent value leaves the control as it is. That is how a damaged setting keeps its initial
    // or earlier state, and one such value is enough to make the result false.
    if (value)
      apply(*value);
    else
      whole = false;
  };
  // Check boxes first: CheckBox3, CheckBox12 and CheckBox14 update the
  // controls that depend on them as a click does, and CheckBox16 comes
  // after CheckBox14 with its own value.
  for (std::size_t i = 0; i < contents.checkBoxes.size(); ++i)
    set(contents.checkBoxes[i], [&](bool checked) { form.checkBoxes_[i]->SetChecked(checked); });
  for (std::size_t i = 0; i < contents.radioGroups.size(); ++i) {
    forms::RadioGroup* group = form.radioGroups_[i];
    std::optional<std::int32_t> value = contents.radioGroups[i];
    // -1 is accepted as no chosen item. A group of three items takes -1 to 2; an index of 3 is
    // emptied here, so that set counts it as damaged and leaves the group alone.
    if (value && (*value < -1 || *value >= group->Count())) value.reset();
    set(value, [group](std::int32_t index) { group->SetItemIndex(index); });
  }
  // The texts are set as stored, without checking what they hold; ranges and fallbacks are applied
  // later, by ApplySettings.
  for (std::size_t i = 0; i < contents.edits.size(); ++i)
    set(contents.edits[i], [&](const std::string& t) { form.edits_[i]->SetText(t); });
  for (std::size_t i = 0; i < contents.colors.size(); ++i)
    set(contents.colors[i], [&](std::int32_t color) { form.panels_[i]->SetColor(color); });
  // False means that at least one value was skipped; the caller names the file in one warning,
  // however many there were.
  return whole;
}

std::unique_ptr<Formula> SimplifyBySettings(const Formula& formula) {
  // Without the window the result is mode 1 and no repetition. With the groups as created and
  // applied, item 0 of the first gives mode 0 and item 1 of the second gives repeat 1.
  const std::uint8_t mode = Form2 && Form2->SimpleSimplification ? 0 : 1;
  const std::uint8_t repeat = Form2 && Form2->MultiPassSimplification ? 1 : 0;
  // The raw pointer returned by Simplify is wrapped at once, so the caller owns the new formula
  // and it is freed with the unique_ptr.
  return std::unique_ptr<Formula>(Simplify(formula, mode, repeat));
}
