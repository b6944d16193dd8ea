#pragma once
// The fixture of the tests that run windows as the program runs them: the
// application object, ',' as the decimal separator, the program's title, a
// fresh temporary base folder (the current directory) with Properties/
// holding the delivered default.upf and defaultface.upf and a System/
// holding only an empty Converter.pro (no converter tables) and an empty
// MatrDef.pro (no element-definition formulas), and scripted
// dialogs. Afterwards the globals the windows write
// (separators, output format, tolerances, row numbering, screen metrics)
// are put back.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/Testing.h"

// The path of a file delivered with the program ("Properties/default.upf",
// "System/Nonamedf.pro"), in the source tree.
std::string DeliveredFile(const std::string& relative);
// Its bytes.
std::string DeliveredBytes(const std::string& relative);

class BaseFolderTest : public ::testing::Test {
 protected:
  using Shown = forms::testing::ShownDialog;

  // The application exists before the widgets a test class holds.
  BaseFolderTest();
  void SetUp() override;
  void TearDown() override;

  // A file of the base folder by its relative name.
  std::string File(const std::string& relative) const { return base->File(relative); }
  void Write(const std::string& relative, const std::string& bytes) const;
  std::optional<std::string> Bytes(const std::string& relative) const;
  // The texts of the notices shown so far.
  std::vector<std::string> Notices() const;

  std::unique_ptr<forms::testing::TempBaseFolder> base;
  std::unique_ptr<forms::testing::ScriptedDialogs> dialogs;
};
