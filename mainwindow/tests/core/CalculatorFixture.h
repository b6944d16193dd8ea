/*
 * Wires a calculator to callbacks that store what they receive in the fixture's members, so a test
 * drives the calculator and then reads those members. SetUp prepares the engine and floating-point
 * state before installing the view, and TearDown frees the lists and puts the control word back.
 * Questions take their replies from a queue the test fills beforehand. Restart replaces only the
 * calculator, so the records keep adding up across it.
 */
#pragma once
// A calculator whose view records what it shows, says and asks, with the
// engine's lists built, '.' as the separator, the default output format and
// every floating-point fault masked.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/OutputFormat.h"
#include "engine/Tables.h"
#include "mainwindow/Calculator.h"
#include "platform/FloatControl.h"
#include "platform/FloatFormat.h"
#include "settings/UserDefinitions.h"

class CalculatorFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    InitEngineLists();
    vx::SetNumberSeparators('.');
    OutputFormat = OutputFormatSettings{};
    // Must be read before the mask changes below, or TearDown would restore the altered word.
    savedWord_ = vx::GetControlWord();
    vx::SetExceptionMask(vx::FpAllMasks);
    calc::View view;
    view.ShowDisplay = [this](const std::string& text) { shownDisplay = text; };
    view.ShowAns = [this](const std::string& text) { shownAns = text; };
    view.ShowOperation = [this](const std::string& text) { shownOperation = text; };
    view.ShowLeftBase = [this](std::int32_t base) { leftBaseLabel = base; };
    view.ShowDisplayBase = [this](std::int32_t base) { displayBaseLabel = base; };
    view.ShowIndicator = [this](bool visible) { indicator = visible; };
    view.Error = [this](const std::string& text, const std::string& caption) {
      boxes.push_back(caption + ": " + text);
    };
    view.Notice = [this](const std::string& text) { notices.push_back(text); };
    view.Ask = [this](const std::string& text, const std::string& caption) {
      questions.push_back(caption + ": " + text);
      // With no reply queued the answer is no; answers = {true} accepts the first question and
      // declines the next.
      if (answers.empty()) return false;
      const bool yes = answers.front();
      answers.pop_front();
      return yes;
    };
    view.LoadUserConstants = [this] { ++constantLoads; };
    view.EnableDigitKeys = [this](std::int32_t base) { enabledFor.push_back(base); };
    view.ShowMemoryCells = [this] { ++cellShows; };
    view.LoadUserFunctions = [this] {
      ++loads;
      // With no text set, the load is counted but merges nothing, so a missing function stays
      // missing.
      if (!userFunctionsFile.empty()) userdefs::MergeUserFunctions(userFunctionsFile);
    };
    view_ = view;
    c.SetView(view);
  }
  // A calculator as it starts, with the fixture's view.
  void Restart() { c = calc::Calculator(view_); }
  void TearDown() override {
    FreeEngineLists();
    vx::SetControlWord(savedWord_);
    vx::SetNumberSeparators('.');
  }

  // The boxes, notices and questions so far, then forgotten.
  std::vector<std::string> Said() {
    // Grouped by kind, not by time: a question asked before a box still comes after it.
    std::vector<std::string> said = boxes;
    said.insert(said.end(), notices.begin(), notices.end());
    said.insert(said.end(), questions.begin(), questions.end());
    boxes.clear();
    notices.clear();
    questions.clear();
    return said;
  }

  calc::Calculator c;
  std::string shownDisplay, shownAns, shownOperation;
  std::int32_t leftBaseLabel = 0, displayBaseLabel = 0;
  // Empty until the first ShowIndicator call, which tells "never touched" from "hidden".
  std::optional<bool> indicator;
  std::vector<std::string> boxes, notices, questions;
  std::deque<bool> answers;
  std::vector<std::int32_t> enabledFor;
  int constantLoads = 0, cellShows = 0;
  std::string userFunctionsFile;  // merged at each load of the user functions
  int loads = 0;

 private:
  // Kept so that Restart can give a new calculator the same callbacks.
  calc::View view_;
  std::uint16_t savedWord_ = 0;
};
