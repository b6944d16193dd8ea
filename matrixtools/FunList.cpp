/*
 * Keeps a sorted list of formula lines between sessions and hands the chosen one to another
 * window. The constructor builds the controls before it calls FormCreate, because reading fills
 * the list box. FormCreate and ReadFile leave three things for FormDestroy: whether the file may
 * be written, why reading failed, and the list's text as read. Between those two ends the handlers
 * change just the list box, not the file.
 */
#include "matrixtools/FunList.h"

#include <optional>
#include <vector>

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "forms/Application.h"
#include "forms/Bind.h"
#include "forms/Dialogs.h"
#include "matrixtools/AddEditDef.h"
#include "matrixtools/ChMatr.h"
#include "matrixtools/DefinitionFile.h"
#include "platform/AException.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "settings/ExitFiles.h"

TForm11* Form11 = nullptr;

namespace {

constexpr const char* kReadCaption = "Ошибка при чтении файла функций определения";
constexpr const char* kWriteCaption = "Ошибка при записи в файл функций определения";
constexpr const char* kNotWrittenText = "Невозможно открыть файл";

}  // namespace

TForm11::TForm11(QWidget* Owner) : forms::Form(Owner) {
  SetCaption("Список функций определения");
  BuildControls();
  FormCreate(this);
}

// Child widgets are deleted by the base class's destructor, after this body, so the list can still
// be read here.
TForm11::~TForm11() { FormDestroy(this); }

void TForm11::BuildControls() {
  auto* row = new QHBoxLayout(this);
  ListBox3 = new forms::ListBox(row);
  // Wide enough for the delivered formulas; a longer one scrolls.
  ListBox3->setMinimumSize(360, 260);
  auto* buttons = new QVBoxLayout;
  row->addLayout(buttons);
  Button1 = new forms::Button("Добавить", buttons);
  Button3 = new forms::Button("Редактировать", buttons);
  Button2 = new forms::Button("Удалить", buttons);
  buttons->addSpacing(12);
  Button4 = new forms::Button("Выбрать", buttons);
  Button4->setDefault(true);
  buttons->addStretch(1);
  Button5 = new forms::Button("Закрыть", buttons);
  Button5->SetCancel(true);

  forms::OnClick(Button1, this, &TForm11::Button1Click);
  forms::OnClick(Button3, this, &TForm11::Button3Click);
  forms::OnDoubleClick(ListBox3, this, &TForm11::Button3Click);
  forms::OnClick(Button2, this, &TForm11::Button2Click);
  forms::OnClick(Button4, this, &TForm11::Button4Click);
  forms::OnClick(Button5, this, &TForm11::Button5Click);
  forms::OnHide(this, this, &TForm11::FormHide);
}

std::string TForm11::LibraryFile() const { return vx::ProgramPath(StartFolder, deflib::FileName); }

// ==================================================================== the file

void TForm11::FormCreate(QObject*) {
  // Recorded before the read because LibraryFile builds its path from it. A later change of the
  // current directory therefore does not move the file written at exit.
  StartFolder = vx::CurrentDirectory();
  FileRead = false;
  ListBox3->Clear();
  readFailure_ = ReadFileAtStart(kReadCaption, [this] { ReadFile(); });
  // Made from the sorted list, not from the raw file, by the same FileText call as at exit. A file
  // holding b, a is listed as a, b, and that reordering alone makes no difference between the two
  // texts.
  startText_ = deflib::FileText(ListBox3->Items());
}

void TForm11::ReadFile() {
  const std::string path = LibraryFile();
  if (vx::NothingAtPath(path)) {
    // Nothing to lose: the exit writes the list there.
    FileRead = true;
    throw AException(deflib::MissingText(path));
  }
  vx::TextDamage damage = vx::TextDamage::None;
  const std::optional<std::string> text = vx::ReadTextFile(path, &damage, deflib::MaxFileBytes);
  // Tested first so that an oversized file gets its own message and not the general one for
  // damage.
  if (damage == vx::TextDamage::TooLarge) throw AException(deflib::TooLargeText(path));
  // A FIFO, a device or a link to nothing is not read, and left as it is.
  if (!text && damage != vx::TextDamage::None)
    throw AException(vx::DamagedFileText(deflib::FileLabel, path, damage));
  // Damage is None here, so all that is known is that no text came back.
  if (!text) throw AException(deflib::UnreadableText(path));
  ListBox3->SetItems(deflib::Sorted(deflib::SplitLines(*text)));
  // Set last: an exception while splitting, sorting or filling the list leaves it false.
  FileRead = true;
}

void TForm11::FormDestroy(QObject*) {
  SaveReadFileAtExit(
      LibraryFile(), [this] { return deflib::FileText(ListBox3->Items()); }, startText_, FileRead,
      readFailure_, "функции определения", kNotWrittenText, kWriteCaption);
}

// ==================================================================== the commands

int TForm11::AddSorted(const std::string& text) {
  // Relies on the list being sorted already, as ReadFile leaves it. A text equal to one in the
  // list is inserted again.
  const int place = deflib::SortedPlace(ListBox3->Items(), text);
  ListBox3->insertItem(place, forms::ToQ(text));
  return place;
}

void TForm11::Button1Click(QObject*) {
  if (Form10) Form10->OpenToAdd("");
}

void TForm11::Button3Click(QObject*) {
  const int index = ListBox3->ItemIndex();
  if (index < 0 || ListBox3->Item(index).empty() || !Form10) return;
  Form10->OpenToEdit(index, ListBox3->Item(index));
}

void TForm11::Button2Click(QObject*) {
  const int index = ListBox3->ItemIndex();
  if (index < 0) return;
  // takeItem removes the item from the list and passes its ownership to the caller, hence the
  // delete.
  delete ListBox3->takeItem(index);
  // No neighbour becomes the chosen line: a second click deletes nothing.
  ListBox3->SetItemIndex(-1);
}

void TForm11::Button4Click(QObject*) {
  const int index = ListBox3->ItemIndex();
  // With nothing chosen the window stays open.
  if (index < 0) return;
  if (Form9) Form9->Edit4->SetText(ListBox3->Item(index));
  hide();
}

void TForm11::Button5Click(QObject*) {
  if (Form10) Form10->hide();
  hide();
}

void TForm11::FormHide(QObject*) { Button4->setVisible(true); }

void TForm11::OpenLibrary(bool choose) {
  Button4->setVisible(choose);
  Open();
}
