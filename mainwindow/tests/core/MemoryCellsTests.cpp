// The calculator's memory cells without their page: the operations, the
// count, the cells' file as written and as read (missing, damaged and
// foreign files included), and the texts the cells show.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/OutputFormat.h"
#include "mainwindow/tests/core/CalculatorFixture.h"
#include "platform/AException.h"
#include "platform/FloatFormat.h"
#include "settings/SettingsValues.h"

namespace {

class MemoryCellsTest : public CalculatorFixture {
 protected:
  void SetUp() override {
    CalculatorFixture::SetUp();
    folder = std::filesystem::temp_directory_path() /
             ("vexora-cells-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
              "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    file = (folder / "Memory.pro").string();
  }
  void TearDown() override {
    std::filesystem::remove_all(folder);
    CalculatorFixture::TearDown();
  }
  void WriteFile(const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }
  std::string FileBytes() {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  // Operation `op` on cell n.
  void Cell(int op, int n) {
    c.MemoryOperation = op;
    c.PressMemoryCell(n);
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (int n = 1; n <= static_cast<int>(c.MemoryCells.size()); ++n)
      texts.push_back(c.MemoryCellText(n));
    return texts;
  }
  // Loads the file into `count` cells; the failure's text, or "".
  std::string Load(int count, bool atStartUp = false) {
    try {
      c.SetMemoryCellCount(count, &file, atStartUp);
      return "";
    } catch (const AException& e) {
      return e.message;
    }
  }

  std::filesystem::path folder;
  std::string file;
};

TEST_F(MemoryCellsTest, TheOperations) {
  c.SetMemoryCellCount(3);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Ячейка № 1 : 0", "Ячейка № 2 : 0",
                                                "Ячейка № 3 : 0"}));
  c.SetDisplay("2");
  c.EntryInProgress = true;
  Cell(0, 1);
  Cell(0, 1);
  EXPECT_EQ(c.MemoryCells[0], 4);
  EXPECT_EQ(c.MemoryCellText(1), "Ячейка № 1 : 4");
  EXPECT_FALSE(c.EntryInProgress);
  Cell(1, 1);
  EXPECT_EQ(c.MemoryCellText(1), "Ячейка № 1 : 2");
  c.SetDisplay("1.5");
  Cell(2, 3);
  EXPECT_EQ(c.MemoryCells[2], 1.5L);
  Cell(4, 1);
  EXPECT_EQ(c.MemoryCellText(1), "Ячейка № 1 : 0");

  // Recall: into the display's base.
  c.SetDisplay("255");
  Cell(2, 2);
  c.DisplayBase = 16;
  c.SetDisplay("0");
  Cell(3, 2);
  EXPECT_EQ(c.Display, "F.Fe+1");
  EXPECT_TRUE(c.ConstantInserted);

  c.ClearMemory();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Ячейка № 1 : 0", "Ячейка № 2 : 0",
                                                "Ячейка № 3 : 0"}));
  EXPECT_EQ(c.MemoryCells, (std::vector<long double>{0, 0, 0}));
  Cell(0, 4);  // no such cell
  Cell(0, 0);
  EXPECT_TRUE(Said().empty());
}

// The value text follows the output format; recall passes the value
// itself, whatever the format shows.
TEST_F(MemoryCellsTest, RecallPassesTheValueNotItsShownText) {
  c.SetMemoryCellCount(1);
  c.MemoryCells[0] = 1.0L / 3;
  OutputFormat.Notation = 3;
  OutputFormat.FormatString = "\"x=\"0.0";
  c.settings.InsertConstantsDecimal = true;
  Cell(3, 1);
  EXPECT_EQ(c.MemoryCellText(1), "Ячейка № 1 : x=0.3");
  EXPECT_EQ(c.Display, calc::ValueInsertText(1.0L / 3));
  EXPECT_EQ(c.ParseInBase(c.Display, 10), 1.0L / 3);
  // The regional separator.
  vx::SetNumberSeparators(',');
  EXPECT_EQ(calc::ValueInsertText(0.5L), "0,5");
  EXPECT_EQ(calc::ValueInsertText(-2), "-2");
  Cell(3, 1);
  EXPECT_EQ(c.ParseInBase(c.Display, 10), 1.0L / 3);
  EXPECT_TRUE(Said().empty());
}

TEST_F(MemoryCellsTest, EqualsFirstAndFailures) {
  c.SetMemoryCellCount(1);
  c.settings.EqualsBeforeMemoryStore = true;
  c.SetDisplay("2");
  c.PressBinaryOperator('+');
  c.SetDisplay("3");
  Cell(4, 1);  // any operation carries out "=" first
  EXPECT_EQ(c.Display, "5");
  EXPECT_TRUE(c.EqualsDone);
  Cell(2, 1);  // "=" once more
  EXPECT_EQ(c.MemoryCells[0], 8);

  // A display the base refuses: the box, the cell unchanged.
  c.settings.EqualsBeforeMemoryStore = false;
  c.DisplayBase = 16;
  c.SetDisplay("G");
  Cell(0, 1);
  EXPECT_EQ(Said(), std::vector<std::string>{"Ошибка при резервировании ячейки памяти: "
                                             "Основание системы счисения мало для "
                                             "представления символа G"});
  EXPECT_EQ(c.MemoryCells[0], 8);
  // An overflow the settings do not mask.
  vx::SetExceptionMask(vx::FpAllMasks & ~vx::FpOverflow);
  c.DisplayBase = 10;
  c.MemoryCells[0] = 1e4932L;
  c.SetDisplay("1e4932");
  Cell(0, 1);
  EXPECT_EQ(Said(), std::vector<std::string>{
                        "Ошибка при резервировании ячейки памяти: Ошибка вычислений"});
  EXPECT_EQ(c.MemoryCells[0], 1e4932L);
}

TEST_F(MemoryCellsTest, TheCountChanges) {
  c.SetMemoryCellCount(5);
  c.SetDisplay("7");
  Cell(2, 2);
  Cell(2, 5);
  c.SetMemoryCellCount(3);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Ячейка № 1 : 0", "Ячейка № 2 : 7",
                                                "Ячейка № 3 : 0"}));
  c.SetMemoryCellCount(7);
  EXPECT_EQ(c.MemoryCells, (std::vector<long double>{0, 7, 0, 0, 0, 0, 0}));
  EXPECT_EQ(c.MemoryCellText(7), "Ячейка № 7 : 0");
  EXPECT_GT(cellShows, 0);
}

// Saved as the exit writer writes: every cell at full precision, '.' as
// the point; read back exactly.
TEST_F(MemoryCellsTest, TheFileIsWrittenAndReadBackExactly) {
  vx::SetNumberSeparators(',');
  c.SetMemoryCellCount(4);
  c.MemoryCells = {1.0L / 3, -2.5L, 1e-300L, 0};
  c.SaveMemoryCells(file);
  EXPECT_EQ(FileBytes(), MemoryFileText(c.MemoryCells, 4));
  EXPECT_EQ(FileBytes().substr(0, 8), "0.333333");
  EXPECT_EQ(FileBytes().find(','), std::string::npos);
  const std::vector<long double> saved = c.MemoryCells;
  c.ClearMemory();
  EXPECT_EQ(Load(4), "");
  EXPECT_EQ(c.MemoryCells, saved);
  // The token as written is the text, with the regional separator.
  EXPECT_EQ(c.MemoryCellText(2), "Ячейка № 2 : -2,5");

  // The six-digit files of older savers read too.
  WriteFile("0.333333\n1e+20\n-7\n");
  EXPECT_EQ(Load(5), "");
  EXPECT_EQ(c.MemoryCells, (std::vector<long double>{0.333333L, 1e20L, -7, 0, 0}));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Ячейка № 1 : 0,333333", "Ячейка № 2 : 1e+20",
                                                "Ячейка № 3 : -7", "Ячейка № 4 : 0",
                                                "Ячейка № 5 : 0"}));
  // Surplus tokens are ignored, unread.
  WriteFile("1 2 3 garbage");
  EXPECT_EQ(Load(3), "");
  EXPECT_EQ(c.MemoryCells, (std::vector<long double>{1, 2, 3}));
  // Infinities and NaN as the writers write them.
  c.MemoryCells = {HUGE_VALL, -HUGE_VALL, NAN};
  c.SaveMemoryCells(file);
  EXPECT_EQ(Load(3), "");
  EXPECT_TRUE(std::isinf(c.MemoryCells[0]) && std::isinf(c.MemoryCells[1]) &&
              std::isnan(c.MemoryCells[2]));
  EXPECT_TRUE(c.MemoryFileFailure.empty());
}

// A file that cannot be read: the count changes, every cell keeps its
// value, and the failure is remembered.
TEST_F(MemoryCellsTest, BadFilesLeaveTheCells) {
  const std::string bad = "Неверные данные в файле ячеек памяти";
  const struct {
    const char* bytes;
    const char* failure;
  } cases[] = {
      {"1 2x", "Неверные данные в файле ячеек памяти"},
      {"1 .", "Неверные данные в файле ячеек памяти"},
      {"0x10", "Неверные данные в файле ячеек памяти"},
      {"1,5", "Неверные данные в файле ячеек памяти"},
      {"1 1234567890123456789012345678901234567890123456789012345678901234567890",
       "Неверные данные в файле ячеек памяти"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.bytes);
    c.SetMemoryCellCount(2);
    c.MemoryCells = {5, 6};
    c.MemoryCellValues = {"5", "6"};
    WriteFile(k.bytes);
    EXPECT_EQ(Load(3), k.failure);
    EXPECT_EQ(c.MemoryCells, (std::vector<long double>{5, 6, 0}));
    EXPECT_EQ(c.MemoryCellText(2), "Ячейка № 2 : 6");
    EXPECT_EQ(c.MemoryFileFailure, k.failure);
  }
  // A 64-character token reads.
  WriteFile("1." + std::string(62, '5'));
  EXPECT_EQ(Load(1), "");
  EXPECT_TRUE(c.MemoryFileFailure.empty());

  // A NUL byte is damage; the file is named.
  WriteFile(std::string("1\0", 2));
  const std::string damaged = Load(1);
  EXPECT_NE(damaged.find(file), std::string::npos);
  EXPECT_EQ(c.MemoryFileFailure, damaged);

  // A folder in the file's place cannot be read.
  std::filesystem::remove(file);
  std::filesystem::create_directory(file);
  EXPECT_EQ(Load(1, true), "Не удаётся открыть файл для чтения");
  EXPECT_EQ(c.MemoryFileFailure, "Не удаётся открыть файл для чтения");
  EXPECT_TRUE(std::filesystem::is_directory(file));
  // And cannot be written.
  EXPECT_THROW(c.SaveMemoryCells(file), AException);
  try {
    c.SaveMemoryCells(file);
  } catch (const AException& e) {
    EXPECT_EQ(e.message, "Не удаётся открыть файл для записи");
  }
}

// A missing file is created empty at start-up (every cell 0) and said
// otherwise (the cells kept).
TEST_F(MemoryCellsTest, AMissingFile) {
  c.SetMemoryCellCount(2);
  c.MemoryCells = {5, 6};
  EXPECT_EQ(Load(2), "Не удаётся открыть файл для чтения");
  EXPECT_EQ(c.MemoryCells, (std::vector<long double>{5, 6}));
  EXPECT_TRUE(c.MemoryFileFailure.empty());  // nothing there to keep
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(Load(2, true), "");
  EXPECT_EQ(c.MemoryCells, (std::vector<long double>{0, 0}));
  EXPECT_EQ(FileBytes(), "");
  // The load with an unchanged count reloads every cell.
  WriteFile("8 9");
  c.MemoryCells = {1, 1};
  EXPECT_EQ(Load(2), "");
  EXPECT_EQ(c.MemoryCells, (std::vector<long double>{8, 9}));
}

}  // namespace
