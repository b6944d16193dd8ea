// The expression file without its window: the first line of a file.
#include "mainwindow/ExpressionFile.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/tests/TestFiles.h"

namespace {

class ExpressionFile : public ::testing::Test {
 protected:
  // The line read from a file of these bytes, and the damage found.
  std::optional<std::string> Read(const std::string& bytes) {
    EXPECT_TRUE(vxtest::WriteBytes(folder.File("f.uff"), bytes));
    damage = vx::TextDamage::None;
    return exprfile::ReadFirstLine(folder.File("f.uff"), damage);
  }

  vxtest::TempFolder folder;
  vx::TextDamage damage = vx::TextDamage::None;
};

TEST_F(ExpressionFile, TheFirstLineWithoutItsLineEndInUtf8) {
  EXPECT_EQ(Read("sin(x)+\xC6\r\nsecond"), "sin(x)+\xD0\x96");
  EXPECT_EQ(Read("a\nb"), "a");
  EXPECT_EQ(Read(""), "");
  EXPECT_EQ(damage, vx::TextDamage::None);
}

TEST_F(ExpressionFile, ALongLineIsCutAndAMissingFileIsNone) {
  const std::string longest(exprfile::kExpressionLength, 'x');
  EXPECT_EQ(Read(longest + "\r\n"), longest);
  EXPECT_EQ(Read(longest + "yz"), longest);
  damage = vx::TextDamage::None;
  EXPECT_EQ(exprfile::ReadFirstLine(folder.File("missing.uff"), damage), std::nullopt);
}

// A FIFO (whose open would wait for a writer) or a device in the file's
// place is not opened: no line, no damage.
TEST_F(ExpressionFile, AFifoOrADeviceIsNotRead) {
  ASSERT_EQ(::mkfifo(folder.File("fifo.uff").c_str(), 0644), 0);
  ASSERT_EQ(::symlink("/dev/zero", folder.File("zero.uff").c_str()), 0);
  for (const char* name : {"fifo.uff", "zero.uff"}) {
    damage = vx::TextDamage::None;
    EXPECT_EQ(exprfile::ReadFirstLine(folder.File(name), damage), std::nullopt) << name;
    EXPECT_EQ(damage, vx::TextDamage::None) << name;
  }
}

TEST_F(ExpressionFile, DamageIsTold) {
  EXPECT_TRUE(Read(std::string("a\0b", 3)).has_value());
  EXPECT_EQ(damage, vx::TextDamage::NulByte);
}

}  // namespace
