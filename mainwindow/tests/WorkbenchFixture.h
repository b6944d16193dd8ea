#pragma once
// The fixture of the tests that drive the sequential transformations
// workbench: the matrices page's fixture, numbering from 1, the undo depth
// 20, no simplification, an empty table clipboard; the workbench opened
// on a type, sized, typed, and its grid, size fields and undo read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Globals.h"
#include "mainwindow/tests/MatricesPageFixture.h"
#include "matrixtools/Sequence.h"
#include "settings/Properties.h"

using Grid = std::vector<std::vector<std::string>>;

class WorkbenchFixture : public MatricesPageTest {
 protected:
  void SetUp() override {
    MatricesPageTest::SetUp();
    NumberFromZero = 0;
    Form2->UndoDepth = 20;
    Form2->SimplifyMatrixElements = false;
    Form2->TableClipboard.Clear();
  }
  void TearDown() override {
    Form13->hide();
    MatricesPageTest::TearDown();
  }
  static void Open(int type) {
    Translate("A+B", type);
    Form13->hide();
    Form13->ElementType = type;
    Form13->Edit1->SetText("0");
    Form13->Edit2->SetText("0");
    Form13->Open();
  }
  static void Apply(const std::string& rows, const std::string& cols) {
    Form13->Edit1->SetText(rows);
    Form13->Edit2->SetText(cols);
    Form13->Button6->click();
  }
  static void TypeCells(const Grid& cells) {
    for (std::size_t r = 0; r < cells.size(); ++r)
      for (std::size_t c = 0; c < cells[r].size(); ++c)
        Form13->StringGrid1->SetCell(static_cast<int>(c), static_cast<int>(r), cells[r][c]);
  }
  // A matrix of the typed rows, recorded.
  static void Fill(const Grid& rows) {
    Apply(std::to_string(rows.size()), std::to_string(rows[0].size()));
    TypeCells(rows);
    Form13->Button11->click();
  }
  static Grid Cells() {
    const forms::StringGrid& g = *Form13->StringGrid1;
    Grid cells(static_cast<std::size_t>(g.RowCount()));
    for (int r = 0; r < g.RowCount(); ++r)
      for (int c = 0; c < g.ColCount(); ++c) cells[static_cast<std::size_t>(r)].push_back(g.Cell(c, r));
    return cells;
  }
  static std::vector<std::string> Size() { return {Form13->Edit1->Text(), Form13->Edit2->Text()}; }
  static bool GridShown() { return Form13->StringGrid1->isVisibleTo(Form13); }
  static bool UndoEnabled() { return Form13->Button10->isEnabled(); }
  void Save(const std::string& name) {
    dialogs->files.push_back(File(name));
    Form13->Button4->click();
  }
  void Load(const std::string& name) {
    dialogs->files.push_back(File(name));
    Form13->Button3->click();
  }
};

