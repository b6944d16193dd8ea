#pragma once
// The fixture of the tests that drive the matrices page and its value
// editors: the window set in a base folder with the delivered files, ','
// as the decimal separator, the page turned to, and a window listening to
// the page's translations.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "mainwindow/MainForm.h"
#include "mainwindow/Startup.h"
#include "mainwindow/tests/DeliveredFolderTest.h"
#include "matrixtools/ChMatr.h"
#include "matrixtools/MatrixPageListener.h"
#include "platform/FloatFormat.h"
#include "platform/Utf8.h"
#include "values/MParamether.h"


// An error box: its caption and its text.
using Box = std::pair<std::string, std::string>;
using Lines = std::vector<std::string>;

// The typed cells 1, 2, ... n * n, row by row: a matrix of rank 2.
inline std::vector<std::vector<std::string>> CountingCells(int n) {
  std::vector<std::vector<std::string>> cells(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) cells[static_cast<std::size_t>(i)].push_back(std::to_string(n * i + j + 1));
  return cells;
}

// What a listening window is told, one line per call.
class RecordingListener : public MatrixPageListener {
 public:
  void TypeChosen(int type) override { calls.push_back("type " + std::to_string(type)); }
  void NamesCleared() override { calls.push_back("names cleared"); }
  void ListsFreed() override { calls.push_back("lists freed"); }
  void ListBuilt(const TypedParameterLists& lists) override {
    const bool only = (lists.Real != nullptr) + (lists.Integer != nullptr) +
                          (lists.Complex != nullptr) + (lists.Functional != nullptr) ==
                      1;
    const bool global = lists.Real == RealParameters && lists.Integer == IntegerParameters &&
                        lists.Complex == ComplexParameters &&
                        lists.Functional == FunctionalParameters;
    calls.push_back("list " + std::to_string(lists.ElementType) + (only && global ? "" : " wrong"));
  }
  void NameAdded(char32_t letter) override { calls.push_back("name " + vx::CodePointToUtf8(letter)); }
  Lines calls;
};

class MatricesPageTest : public DeliveredFolderTest {
 protected:
  void SetUp() override {
    DeliveredFolderTest::SetUp();
    windows = std::make_unique<WindowSet>();
    vx::SetNumberSeparators(',');
    Form1->show();
    Form1->PageControl1->SetActivePageIndex(TForm1::MatricesPage);
    Form1->AddMatrixPageListener(&listener);
    dialogs->Clear();
  }
  void TearDown() override {
    Form1->RemoveMatrixPageListener(&listener);
    windows.reset();
    DeliveredFolderTest::TearDown();
  }

  static void Translate(const std::string& text, int type = 0) {
    Form1->ComboBox1->SetItemIndex(type);
    Form1->Edit3->SetText(text);
    Form1->Button8->click();
  }
  static Lines Items(const forms::ListBox* list) {
    Lines lines;
    for (int i = 0; i < list->Count(); ++i) lines.push_back(list->Item(i));
    return lines;
  }
  static Lines Names() { return Items(Form1->ListBox3); }
  static Lines Descriptions() { return Items(Form1->ListBox4); }
  // The marks shown, by type.
  static std::vector<bool> Marks() {
    return {Form1->Image1->isVisibleTo(Form1), Form1->Image2->isVisibleTo(Form1),
            Form1->Image3->isVisibleTo(Form1), Form1->Image4->isVisibleTo(Form1)};
  }
  static std::vector<bool> ListsThatExist() {
    return {RealParameters != nullptr, IntegerParameters != nullptr,
            ComplexParameters != nullptr, FunctionalParameters != nullptr};
  }
  // The error boxes shown since the last call.
  std::vector<Box> Boxes() {
    std::vector<Box> boxes;
    for (const auto& d : dialogs->Of(Shown::Error)) boxes.emplace_back(d.caption, d.text);
    dialogs->Clear();
    return boxes;
  }
  Lines Calls() { return std::exchange(listener.calls, {}); }

  std::unique_ptr<WindowSet> windows;
  RecordingListener listener;
};

// The page with the matrix editor opened on one of its parameters.
class MatrixEditorFixture : public MatricesPageTest {
 protected:
  using Grid = std::vector<std::vector<std::string>>;

  // Translates "A+B" under the type and opens the editor on B.
  static void OpenOnB(int type = 0) {
    Translate("A+B", type);
    Form1->ListBox3->SetItemIndex(1);
    Form1->Button10->click();
    ASSERT_TRUE(Form9->isVisible());
  }
  static void Apply(const std::string& rows, const std::string& cols) {
    Form9->Edit1->SetText(rows);
    Form9->Edit2->SetText(cols);
    Form9->Button6->click();
  }
  static Grid Cells() {
    const forms::StringGrid& g = *Form9->StringGrid1;
    Grid cells(static_cast<std::size_t>(g.RowCount()));
    for (int r = 0; r < g.RowCount(); ++r)
      for (int c = 0; c < g.ColCount(); ++c) cells[static_cast<std::size_t>(r)].push_back(g.Cell(c, r));
    return cells;
  }
  static bool GridShown() { return Form9->StringGrid1->isVisibleTo(Form9); }
};
