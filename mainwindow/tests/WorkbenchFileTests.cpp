// The workbench's files, table clipboard and HTML page as a user works
// them: loaded (parsed by the element type, undoable, a failed load
// changing nothing), saved from the grid with the overwrite question,
// copied and pasted through the resize, and written as a page; what the
// matrix, the grid, the size fields, the undo button, the files and the
// boxes then hold.
#include <gtest/gtest.h>

#include <complex>
#include <string>
#include <tuple>
#include <vector>

#include "mainwindow/tests/WorkbenchFixture.h"

namespace {

constexpr const char* kLoadCaption = "Ошибка при загрузке матрицы";
constexpr const char* kSaveCaption = "Ошибка при сохранении матрицы";
constexpr const char* kWriteCaption = "Ошибка при записи файла";
constexpr const char* kFilter = "Файлы пользовательских матриц (*.umf)|*.umf|Текстовые файлы|*.txt";

class WorkbenchFileTest : public WorkbenchFixture {};

TEST_F(WorkbenchFileTest, SaveWritesTheGridsTextsAndLoadParsesThemBack) {
  Open(0);
  Apply("2", "2");
  TypeCells({{"1,5", "ж"}, {"", "-2"}});  // typed, not recorded
  Form13->Edit1->SetText("5");           // counts not applied are not the grid's
  Save("m");
  EXPECT_EQ(Bytes("m.umf"), "2\r\n2\r\n1,5\r\n\xE6\r\n\r\n-2\r\n");
  const auto requests = dialogs->Of(Shown::SaveFile);
  EXPECT_TRUE(Boxes().empty());
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].request.filter, kFilter);
  EXPECT_EQ(requests[0].request.defaultExtension, "umf");
  EXPECT_EQ(requests[0].request.startFolder, Form2->MatrixDir);
  EXPECT_EQ(requests[0].request.fileName, "");

  // An existing file: "No" offers the dialog again; "Yes" replaces it.
  dialogs->Clear();
  dialogs->files = {File("m.umf"), std::nullopt};
  dialogs->answers = {false};
  Form13->Button4->click();
  const auto questions = dialogs->Of(Shown::Question);
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].caption, "Запрос перед сохранением");
  EXPECT_EQ(questions[0].text, "Файл с именем " + File("m.umf") + " существует. Перезаписать?");
  EXPECT_EQ(dialogs->Of(Shown::SaveFile).size(), 2u);

  // The real cell "ж" does not parse as a number: the load reads it as 0,
  // as "Записать" does; the grid keeps the file's texts.
  Write("r.umf", "2\r\n2\r\n1,5\r\n7\r\n\r\n-2\r\n");
  Apply("1", "1");
  dialogs->Clear();
  Load("r.umf");
  ASSERT_NE(Form13->RealMatrix, nullptr);
  EXPECT_EQ(Form13->RealMatrix->rows, 2);
  EXPECT_EQ(Form13->RealMatrix->table[0][0], 1.5);
  EXPECT_EQ(Form13->RealMatrix->table[0][1], 7);
  EXPECT_EQ(Form13->RealMatrix->table[1][1], -2);
  EXPECT_EQ(Cells(), (Grid{{"1,5", "7"}, {"", "-2"}}));
  EXPECT_EQ(Size(), (std::vector<std::string>{"2", "2"}));
  EXPECT_TRUE(GridShown());
  EXPECT_TRUE(UndoEnabled());
  const auto opens = dialogs->Of(Shown::OpenFile);
  ASSERT_EQ(opens.size(), 1u);
  EXPECT_EQ(opens[0].request.filter, kFilter);
  EXPECT_EQ(opens[0].request.startFolder, Form2->MatrixDir);
  EXPECT_TRUE(Boxes().empty());
  Form13->Button10->click();  // undo: the 1 x 1 before the load
  EXPECT_EQ(Form13->RealMatrix->rows, 1);
  EXPECT_EQ(Size(), (std::vector<std::string>{"1", "1"}));
}

TEST_F(WorkbenchFileTest, LoadParsesByTheElementType) {
  Write("m.umf", "1 3\r\n2\r\n1+2i\r\nx*y\r\n");
  Open(1);
  Load("m.umf");
  ASSERT_NE(Form13->IntegerMatrix, nullptr);
  EXPECT_EQ(Form13->IntegerMatrix->table[0][0], 2);
  EXPECT_EQ(Form13->IntegerMatrix->table[0][1], 1);  // atol: the leading integer
  Open(2);
  Load("m.umf");
  ASSERT_NE(Form13->ComplexMatrix, nullptr);
  EXPECT_EQ(Form13->ComplexMatrix->table[0][1], std::complex<double>(1, 2));
  EXPECT_EQ(Cells(), (Grid{{"2", "1+2i", "x*y"}}));
  Write("f.umf", "1 3\r\n2\r\nsin(x)\r\nx*y\r\n");
  Open(3);
  Load("f.umf");
  EXPECT_EQ(Boxes(), std::vector<Box>{});
  ASSERT_NE(Form13->FunctionalMatrix, nullptr);
  EXPECT_EQ(Form13->FunctionalMatrix->cols, 3);
  EXPECT_EQ(Cells(), (Grid{{"2", "sin(x)", "x*y"}}));
}

TEST_F(WorkbenchFileTest, AFailedOrCancelledLoadChangesNothingAndPushesNothing) {
  Open(3);
  // Cancelled: nothing, and the undo stays disabled on a fresh workbench.
  dialogs->files.push_back(std::nullopt);
  Form13->Button3->click();
  EXPECT_EQ(Form13->FunctionalMatrix, nullptr);
  EXPECT_FALSE(UndoEnabled());

  // A first load into a workbench without a matrix pushes nothing.
  Write("ok.umf", "1\r\n1\r\nx\r\n");
  Load("ok.umf");
  ASSERT_NE(Form13->FunctionalMatrix, nullptr);
  EXPECT_FALSE(UndoEnabled());

  for (const auto& [name, bytes, text] : std::vector<std::tuple<std::string, std::string, std::string>>{
           {"short.umf", "2\r\n2\r\nx\r\n", "Файл имеет неправильный формат"},
           {"counts.umf", "a\r\n2\r\n", "Файл имеет неправильный формат"},
           {"huge.umf", "100000\r\n100000\r\n", "Файл имеет неправильный формат"},
           {"formula.umf", "1\r\n2\r\nx\r\n(y\r\n", ""},
           {"missing.umf", "", "Не удаётся открыть файл для чтения"}}) {
    SCOPED_TRACE(name);
    if (name != "missing.umf") Write(name, bytes);
    Form13->StringGrid1->SetCell(0, 0, "typed");
    Load(name);
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, kLoadCaption);
    if (!text.empty()) {
      EXPECT_EQ(boxes[0].second, text);
    }
    EXPECT_EQ(Form13->FunctionalMatrix->rows, 1);
    EXPECT_EQ(Form13->FunctionalMatrix->cols, 1);
    EXPECT_EQ(Cells(), (Grid{{"typed"}}));
    EXPECT_EQ(Size(), (std::vector<std::string>{"1", "1"}));
    EXPECT_FALSE(UndoEnabled());
  }

  // A second load pushes the first.
  Write("two.umf", "1\r\n2\r\na\r\nb\r\n");
  Load("two.umf");
  EXPECT_TRUE(UndoEnabled());
  EXPECT_EQ(Form13->FunctionalMatrix->cols, 2);
  EXPECT_EQ(Form13->FunctionalUndo.count, 1);
}

TEST_F(WorkbenchFileTest, ALongCellLineIsReadWhole) {
  std::string cell = "x";
  for (int k = 0; k < 1500; ++k) cell += "+x";  // 3001 characters
  Write("long.umf", "1\r\n1\r\n" + cell + "\r\n");
  Open(3);
  Load("long.umf");
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(Cells(), (Grid{{cell}}));
  EXPECT_EQ(FormulaNodes(*Form13->FunctionalMatrix), 3001u);
}

TEST_F(WorkbenchFileTest, ALoadOfNoRowsHidesTheGrid) {
  Write("z.umf", "0\r\n3\r\n");
  Open(0);
  Apply("2", "2");
  Load("z.umf");
  EXPECT_FALSE(GridShown());
  EXPECT_EQ(Form13->RealMatrix->cols, 3);
  EXPECT_EQ(Size(), (std::vector<std::string>{"0", "3"}));
  // A hidden grid saves the matrix's counts and no cells.
  Save("back.umf");
  EXPECT_EQ(Bytes("back.umf"), "0\r\n3\r\n");
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(WorkbenchFileTest, ACellTheFileCannotHoldIsRefusedBeforeTheDialog) {
  Open(3);
  Apply("1", "1");
  Form13->StringGrid1->SetCell(0, 0, "\xE2\x88\x9A");  // U+221A: no Windows-1251 byte
  Form13->Button4->click();
  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].first, kSaveCaption);
  EXPECT_TRUE(dialogs->Of(Shown::SaveFile).empty());
}

TEST_F(WorkbenchFileTest, CopyAndPasteGoThroughTheResize) {
  Open(0);
  Apply("2", "3");
  TypeCells({{"1", "2", "3"}, {"4", "5", "x"}});
  Form13->SpeedButton2->click();
  EXPECT_EQ(Form2->TableClipboard.rows, 2);
  EXPECT_EQ(Form2->TableClipboard.cols, 3);

  Apply("1", "1");
  Form13->StringGrid1->SetCell(0, 0, "9");
  Form13->Button11->click();
  Form13->SpeedButton1->click();
  EXPECT_EQ(Size(), (std::vector<std::string>{"2", "3"}));
  EXPECT_EQ(Cells(), (Grid{{"1", "2", "3"}, {"4", "5", "x"}}));
  // The texts reach the matrix only through "Записать".
  EXPECT_EQ(Form13->RealMatrix->rows, 2);
  EXPECT_EQ(Form13->RealMatrix->table[0][0], 9);
  EXPECT_EQ(Form13->RealMatrix->table[1][1], 0);
  Form13->Button11->click();
  EXPECT_EQ(Form13->RealMatrix->table[1][1], 5);
  EXPECT_TRUE(Boxes().empty());

  // An empty clipboard: 0 x 0, undoable.
  Form2->TableClipboard.Clear();
  Form13->SpeedButton1->click();
  EXPECT_EQ(Size(), (std::vector<std::string>{"0", "0"}));
  EXPECT_EQ(Form13->RealMatrix->rows, 0);
  EXPECT_FALSE(GridShown());
  Form13->Button10->click();
  EXPECT_EQ(Form13->RealMatrix->rows, 2);
  EXPECT_EQ(Form13->RealMatrix->table[1][1], 5);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(WorkbenchFileTest, HtmlPageOfTheGrid) {
  Open(0);
  Apply("1", "2");
  TypeCells({{"1,5", "<b>"}});
  dialogs->files.push_back(File("page.html"));
  Form13->SpeedButton3->click();
  const auto requests = dialogs->Of(Shown::SaveFile);
  EXPECT_TRUE(Boxes().empty());
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].request.fileName, "");
  const std::string page = Bytes("page.html").value_or("");
  // "Матрица" in Windows-1251.
  const std::string matrix = "\xCC\xE0\xF2\xF0\xE8\xF6\xE0";
  EXPECT_NE(page.find("<title>" + matrix + " - Vexora</title>"), std::string::npos) << page;
  EXPECT_NE(page.find(">" + matrix + "</h3>"), std::string::npos) << page;
  EXPECT_NE(page.find("1,5"), std::string::npos);

  dialogs->files.push_back(File("no/such/folder/page.html"));
  Form13->SpeedButton3->click();
  EXPECT_EQ(Boxes(), (std::vector<Box>{{kWriteCaption, "Не удаётся открыть файл для записи"}}));
}

}  // namespace
