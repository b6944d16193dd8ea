#pragma once
// The fixture of the tests that start the program's windows in a base
// folder holding the delivered files (System/ and Properties/), as the
// launcher seeds a new one.
#include <filesystem>

#include "settings/BaseFolderTest.h"

class DeliveredFolderTest : public BaseFolderTest {
 protected:
  void SetUp() override {
    BaseFolderTest::SetUp();
    std::filesystem::copy(DeliveredFile("System"), File("System"),
                          std::filesystem::copy_options::overwrite_existing |
                              std::filesystem::copy_options::recursive);
  }
};
