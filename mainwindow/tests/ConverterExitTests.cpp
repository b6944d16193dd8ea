// The converter in the window set: its editor is made before it and
// destroyed after it, so the exit writes the tables the editor changed.
#include <gtest/gtest.h>

#include <memory>

#include "mainwindow/Startup.h"
#include "numbertools/RedConv.h"
#include "numbertools/UnitsConv.h"
#include "platform/TextFile.h"
#include "mainwindow/tests/DeliveredFolderTest.h"

namespace {

class ConverterExitTest : public DeliveredFolderTest {};

TEST_F(ConverterExitTest, TheEditorsChangesAreWrittenAtExit) {
  Write("System/Converter.pro", "1\nL 1 m 1 ");
  {
    WindowSet windows;
    ASSERT_EQ(Form21->SectionCount, 1);
    EXPECT_EQ(Form21->ComboBox1->Items(), Form22->ListBox1->Items());
    Form22->ListBox1->SetItemIndex(0);
    Form22->Edit1->SetText("фут");
    Form22->Edit2->SetText("0,3048");
    Form22->Button4Click(Form22->Button4);
  }
  for (const auto& d : dialogs->shown) ADD_FAILURE() << d.caption << ": " << d.text;
  EXPECT_EQ(vx::ReadTextFile(File("System/Converter.pro")), "1\nL 2 m 1 фут 0.3048 ");
}

}  // namespace
