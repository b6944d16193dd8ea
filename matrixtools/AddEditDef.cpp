/*
 * Runs one small text dialog in two modes, adding a line to the list in Form11 or replacing one
 * there. The opening methods store the mode and the original line, and the OK handler reads them
 * back to pick the target. Cancel just hides the window, so the list changes only through OK.
 */
#include "matrixtools/AddEditDef.h"

#include <QVBoxLayout>

#include "forms/Application.h"
#include "forms/Bind.h"
#include "forms/Layouts.h"
#include "matrixtools/FunList.h"
#include "platform/AException.h"
#include "settings/UserDefinitions.h"

TForm10* Form10 = nullptr;

namespace {

constexpr const char* kDuplicateText = "Такая функция уже есть в списке";
constexpr const char* kLineBreakText = "Функция не может содержать перевод строки";

}  // namespace

TForm10::TForm10(QWidget* Owner)
    : forms::Form(Owner, Qt::Window | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint |
                             Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  Edit1 = new forms::Edit("", layout);
  Edit1->setMinimumWidth(320);
  forms::AddButtonRow(layout,
                      {{"OK", &Button1}, {"Отмена", &Button2, forms::ButtonRole::Cancel}});

  forms::OnClick(Button1, this, &TForm10::Button1Click);
  forms::OnClick(Button2, this, &TForm10::Button2Click);
}

void TForm10::OpenToAdd(const std::string& text) {
  SetCaption("Добавить");
  EditMode = 0;
  EditedIndex = -1;
  EditedText.clear();
  Edit1->SetText(text);
  Open();
}

// Both the index and the text are kept because the list can change while the dialog is open.
void TForm10::OpenToEdit(int index, const std::string& text) {
  SetCaption("Редактировать");
  EditMode = 1;
  EditedIndex = index;
  EditedText = text;
  Edit1->SetText(text);
  Open();
}

void TForm10::Button1Click(QObject*) {
  forms::RunCommand({"Ошибка при проверке строки", forms::ReadLineCaption}, [this] {
    // Without the list window, OK does nothing and the dialog stays open.
    if (!Form11) return;
    const std::string text = Edit1->Text();
    userdefs::CheckStorable("Функция", text);
    // The file keeps one formula a line: a line break would split it.
    if (text.find_first_of("\r\n") != std::string::npos) throw AException(kLineBreakText);
    forms::ListBox* list = Form11->ListBox3;
    // Runs before any change to the list; a throw here also skips hide(), so the typed text stays
    // in the dialog.
    for (int k = list->Count() - 1; k >= 0; --k)
      if (list->Item(k) == text) throw AException(kDuplicateText);
    // The edited line is found again: where it was, else wherever it went.
    // When it is gone the text is added.
    int line = -1;
    if (EditMode == 1) {
      if (EditedIndex >= 0 && EditedIndex < list->Count() && list->Item(EditedIndex) == EditedText)
        line = EditedIndex;
      for (int k = 0; line < 0 && k < list->Count(); ++k)
        if (list->Item(k) == EditedText) line = k;
    }
    if (line >= 0)
      list->SetItem(line, text);
    else
      Form11->AddSorted(text);
    hide();
  });
}

void TForm10::Button2Click(QObject*) { hide(); }
