// The matrix editor's user matrix files as a user works them: saved from
// the grid through the dialog (with the overwrite question), loaded into
// the grid unparsed, and the files and cells that are refused; what the
// file, the grid, the fields and the boxes then hold.
#include <gtest/gtest.h>

#include <complex>
#include <string>
#include <vector>

#include "engine/Globals.h"
#include "mainwindow/tests/MatricesPageFixture.h"
#include "matrixtools/ChMatr.h"
#include "settings/Properties.h"

namespace {


constexpr const char* kLoadCaption = "Ошибка при загрузке матрицы";
constexpr const char* kSaveCaption = "Ошибка при сохранении матрицы";
constexpr const char* kFilter = "Файлы пользовательских матриц (*.umf)|*.umf|Текстовые файлы|*.txt";

class MatrixEditorFileTest : public MatrixEditorFixture {
 protected:
  static void TypeCells(const Grid& cells) {
    for (std::size_t r = 0; r < cells.size(); ++r)
      for (std::size_t c = 0; c < cells[r].size(); ++c)
        Form9->StringGrid1->SetCell(static_cast<int>(c), static_cast<int>(r), cells[r][c]);
  }
  // Saves through the dialog into the file of the base folder.
  void Save(const std::string& name) {
    dialogs->files.push_back(File(name));
    Form9->Button4->click();
  }
  void Load(const std::string& name) {
    dialogs->files.push_back(File(name));
    Form9->Button3->click();
  }
};

TEST_F(MatrixEditorFileTest, SaveWritesTheGridsCountsAndCellsAsCp1251Lines) {
  OpenOnB();
  Apply("2", "2");
  TypeCells({{"1,5", "ж"}, {"", "x*y"}});
  // Counts typed but not applied are not what the cells are.
  Form9->Edit1->SetText("5");
  Save("saved");  // no extension: .umf is added
  EXPECT_EQ(Bytes("saved.umf"), "2\r\n2\r\n1,5\r\n\xE6\r\n\r\nx*y\r\n");
  const auto requests = dialogs->Of(Shown::SaveFile);
  EXPECT_TRUE(dialogs->Of(Shown::Error).empty());
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].request.filter, kFilter);
  EXPECT_EQ(requests[0].request.defaultExtension, "umf");
  EXPECT_EQ(requests[0].request.startFolder, Form2->MatrixDir);
  EXPECT_EQ(requests[0].request.fileName, "");

  // An existing file is asked about: "No" offers the dialog again, and
  // cancelling it writes nothing; "Yes" replaces it.
  Apply("1", "1");
  dialogs->Clear();
  dialogs->files = {File("saved.umf"), std::nullopt};
  dialogs->answers = {false};
  Form9->Button4->click();
  EXPECT_EQ(dialogs->Of(Shown::SaveFile).size(), 2u);
  const auto questions = dialogs->Of(Shown::Question);
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].caption, "Запрос перед сохранением");
  EXPECT_EQ(questions[0].text, "Файл с именем " + File("saved.umf") + " существует. Перезаписать?");
  EXPECT_EQ(Bytes("saved.umf"), "2\r\n2\r\n1,5\r\n\xE6\r\n\r\nx*y\r\n");
  dialogs->answers = {true};
  Save("saved.umf");
  EXPECT_EQ(Bytes("saved.umf"), "1\r\n1\r\n1,5\r\n");

  // A hidden grid writes the working matrix's counts and no cells.
  Apply("0", "3");
  Save("empty.umf");
  EXPECT_EQ(Bytes("empty.umf"), "0\r\n3\r\n");
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(MatrixEditorFileTest, WithoutAWorkingMatrixTheFileHoldsNoCells) {
  OpenOnB();
  ASSERT_EQ(Form9->RealMatrix, nullptr);
  Save("none.umf");
  EXPECT_EQ(Bytes("none.umf"), "0\r\n0\r\n");
}

TEST_F(MatrixEditorFileTest, LoadPutsTheTextsUnparsedAndTheCountsInTheFields) {
  Write("m.umf", "2 2\r\n2,5\r\nx\n1+-2i\n\n");
  OpenOnB(0);
  Load("m.umf");
  EXPECT_TRUE(dialogs->Of(Shown::Error).empty());
  EXPECT_EQ(Cells(), (Grid{{"2,5", "x"}, {"1+-2i", ""}}));
  EXPECT_TRUE(GridShown());
  EXPECT_EQ(Form9->Edit1->Text(), "2");
  EXPECT_EQ(Form9->Edit2->Text(), "2");
  ASSERT_NE(Form9->RealMatrix, nullptr);
  EXPECT_EQ(Form9->RealMatrix->rows, 2);
  const auto requests = dialogs->Of(Shown::OpenFile);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].request.filter, kFilter);
  EXPECT_EQ(requests[0].request.startFolder, Form2->MatrixDir);
  EXPECT_EQ(requests[0].request.fileName, "");
  // "Определить" reads them: the complex text gives its real part.
  Form9->Button1->click();
  const Matrix<double>& b = *(*RealParameters)[1].value.matrix;
  EXPECT_EQ(b.table[0][0], 2.5);
  EXPECT_EQ(b.table[0][1], 0);
  EXPECT_EQ(b.table[1][0], 1);

  // No rows: the grid goes, the fields say so.
  Write("wide.umf", "0\n3\n");
  OpenOnB(3);
  Load("wide.umf");
  EXPECT_FALSE(GridShown());
  EXPECT_EQ(Form9->Edit1->Text(), "0");
  EXPECT_EQ(Form9->Edit2->Text(), "3");
  EXPECT_EQ(Form9->FunctionalMatrix->cols, 3);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(MatrixEditorFileTest, AFailedLoadChangesNothing) {
  Write("short.umf", "2\n2\na\nb\n");
  Write("negative.umf", "-1 5\n");
  Write("huge.umf", "100000 100000\n");
  Write("damaged.umf", std::string("1\n1\na\0\n", 7));
  Write("marked.umf", "\xEF\xBB\xBF" "1\n1\na\n");
  OpenOnB(1);
  Apply("1", "2");
  TypeCells({{"typed", "7"}});
  const Matrix<int>* kept = Form9->IntegerMatrix;
  for (const char* name : {"short.umf", "negative.umf", "huge.umf", "damaged.umf", "marked.umf"})
    Load(name);
  Load("missing.umf");
  EXPECT_EQ(Boxes(), (std::vector<Box>{{kLoadCaption, "Файл имеет неправильный формат"},
                                       {kLoadCaption, "Файл имеет неправильный формат"},
                                       {kLoadCaption, "Файл имеет неправильный формат"},
                                       {kLoadCaption, "Файл имеет неправильный формат"},
                                       {kLoadCaption, "Файл имеет неправильный формат"},
                                       {kLoadCaption, "Не удаётся открыть файл для чтения"}}));
  EXPECT_EQ(Form9->IntegerMatrix, kept);
  EXPECT_EQ(Form9->IntegerMatrix->cols, 2);
  EXPECT_EQ(Cells(), (Grid{{"typed", "7"}}));
  EXPECT_EQ(Form9->Edit1->Text(), "1");
  EXPECT_EQ(Form9->Edit2->Text(), "2");
  // Cancelled: nothing either.
  Form9->Button3->click();
  EXPECT_EQ(Cells(), (Grid{{"typed", "7"}}));
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(MatrixEditorFileTest, ALongFormulaCellReloadsWhole) {
  OpenOnB(3);
  Apply("1", "2");
  std::string formula = "x";
  for (int i = 0; i < 700; ++i) formula += "+x" + std::to_string(i % 10);
  ASSERT_GT(formula.size(), 2046u);
  TypeCells({{formula, "y"}});
  Save("long.umf");
  Apply("0", "0");
  Load("long.umf");
  EXPECT_EQ(Cells(), (Grid{{formula, "y"}}));
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(MatrixEditorFileTest, ACellTheFileCannotHoldIsRefusedBeforeAnythingIsWritten) {
  Write("old.umf", "1\n1\nold\n");
  OpenOnB(3);
  Apply("2", "2");
  TypeCells({{"1", "2"}, {"3", "2*λ"}});
  NumberFromZero = 0;
  Save("old.umf");
  EXPECT_EQ(Boxes(), (std::vector<Box>{
                         {kSaveCaption, "Ячейка в строке 2, столбце 2 содержит символ «λ», "
                                        "которого нет в кодировке Windows-1251: сохранить его в "
                                        "файле нельзя"}}));
  EXPECT_TRUE(dialogs->Of(Shown::SaveFile).empty());  // refused before the dialog
  EXPECT_EQ(Bytes("old.umf"), "1\n1\nold\n");

  // A file that cannot be created there.
  TypeCells({{"1", "2"}, {"3", "4"}});
  Save("no-such-folder/m.umf");
  EXPECT_EQ(Boxes(), (std::vector<Box>{{kSaveCaption, "Не удаётся открыть файл для записи"}}));
}

}  // namespace
