#pragma once
// Test fixture for the engine's global lists: builds them from the tables
// before each test and frees them after, with the program's initial
// floating-point masks (invalid operation, zero divide and overflow
// unmasked), the initial tolerances and a fixed clock for the generator.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Formula.h"
#include "engine/Globals.h"
#include "engine/OutputFormat.h"
#include "engine/Parser.h"
#include "engine/Tables.h"
#include "platform/AException.h"
#include "platform/FloatControl.h"
#include "platform/FloatFormat.h"
#include "platform/Random.h"

class EngineListsTest : public ::testing::Test {
 protected:
  // Masks of denormal, underflow and precision only.
  static constexpr std::uint8_t kInitialMasks = vx::FpDenormal | vx::FpUnderflow | vx::FpPrecision;

  void SetUp() override {
    savedWord_ = vx::GetControlWord();
    vx::SetExceptionMask(kInitialMasks);
    ZeroTolerance = 1e-255;
    ComparisonTolerance = 1e-255;
    vx::SetClockSeconds([] { return std::int64_t{1000000}; });
    InitEngineLists();
  }

  void TearDown() override {
    FreeEngineLists();
    vx::SetClockSeconds(nullptr);
    vx::SetControlWord(savedWord_);
    ZeroTolerance = 1e-255;
    ComparisonTolerance = 1e-255;
  }

  // Appends a user function with the body text (in '%') and no derivative.
  static void AddUserFunction(const std::string& name, const char* body) {
    FunctionNames->push_back(name);
    DerivativeTemplates->emplace_back();
    DefinitionFormulas->emplace_back(body);
  }

  static void AddUserConstant(char32_t letter, Paramether value) {
    ConstantNames->push_back(letter);
    ConstantValues->push_back(std::move(value));
  }

 private:
  std::uint16_t savedWord_ = 0;
};

// The engine lists, the default output format and '.' as the separator, for
// tests that compare printed results; everything restored afterwards.
class EngineTextTest : public EngineListsTest {
 protected:
  void SetUp() override {
    EngineListsTest::SetUp();
    savedFormat_ = OutputFormat;
    savedDecimal_ = vx::DecimalSeparator;
    savedThousand_ = vx::ThousandSeparator;
    OutputFormat = OutputFormatSettings{};
    vx::SetNumberSeparators('.');
  }
  void TearDown() override {
    OutputFormat = savedFormat_;
    vx::DecimalSeparator = savedDecimal_;
    vx::ThousandSeparator = savedThousand_;
    EngineListsTest::TearDown();
  }

 private:
  OutputFormatSettings savedFormat_;
  char savedDecimal_ = '.';
  char savedThousand_ = ',';
};

// The AException text an action throws, "" when it throws none.
inline std::string ThrownMessage(const std::function<void()>& action) {
  try {
    action();
  } catch (const AException& e) {
    return e.message;
  }
  return "";
}
