/*
 * Gives each window test its own folder, dialogs and known global settings, and undoes them
 * afterwards. SetUp creates the folder before anything is written into it, and TearDown releases
 * it after the dialogs. File, Write and Bytes go through that folder and Notices through the
 * dialogs, so they work only between the two calls.
 */
#include "settings/BaseFolderTest.h"

#include <filesystem>

#include "engine/Globals.h"
#include "engine/OutputFormat.h"
#include "forms/Application.h"
#include "platform/FloatFormat.h"

std::string DeliveredFile(const std::string& relative) {
  return std::string(VEXORA_SOURCE_DIR) + "/" + relative;
}

std::string DeliveredBytes(const std::string& relative) {
  const auto bytes = forms::testing::ReadBytes(DeliveredFile(relative));
  // Records a failure without leaving the function, which has to return a value; the test goes on
  // with empty bytes.
  if (!bytes) ADD_FAILURE() << "cannot read the delivered " << relative;
  return bytes.value_or("");
}

BaseFolderTest::BaseFolderTest() { forms::testing::EnsureApplication(); }

void BaseFolderTest::SetUp() {
  vx::SetNumberSeparators(',');
  forms::SetApplicationTitle("Vexora");
  base = std::make_unique<forms::testing::TempBaseFolder>();
  base->MakeFolder("Properties");
  base->MakeFolder("System");
  // copy_file throws when a delivered file is missing, so the test fails here and not later in a
  // window.
  for (const char* name : {"Properties/default.upf", "Properties/defaultface.upf"})
    std::filesystem::copy_file(DeliveredFile(name), File(name));
  // The converter window reads its tables when it is created and reports
  // a missing file: an empty one holds no tables.
  Write("System/Converter.pro", "");
  // So does the library of element-definition formulas: an empty one holds
  // no formulas.
  Write("System/MatrDef.pro", "");
  dialogs = std::make_unique<forms::testing::ScriptedDialogs>();
}

void BaseFolderTest::TearDown() {
  dialogs.reset();
  base.reset();
  forms::SetScreenMetrics(std::nullopt);
  vx::SetNumberSeparators('.');
  // A newly constructed value brings back the defaults of every field, whichever of them a test
  // changed.
  OutputFormat = OutputFormatSettings{};
  ZeroTolerance = 1e-255;
  ComparisonTolerance = 1e-255;
  NumberFromZero = 1;
}

void BaseFolderTest::Write(const std::string& relative, const std::string& bytes) const {
  // A fatal assertion returns only from Write itself: the failure is recorded, but the calling
  // test or SetUp carries on with its next line.
  ASSERT_TRUE(forms::testing::WriteBytes(File(relative), bytes)) << relative;
}

std::optional<std::string> BaseFolderTest::Bytes(const std::string& relative) const {
  return forms::testing::ReadBytes(File(relative));
}

std::vector<std::string> BaseFolderTest::Notices() const {
  std::vector<std::string> texts;
  for (const auto& d : dialogs->Of(Shown::Notice)) texts.push_back(d.text);
  return texts;
}
