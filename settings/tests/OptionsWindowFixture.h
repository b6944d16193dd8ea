#pragma once
// The options window started as the program starts it, in a temporary base
// folder holding the delivered settings files, with scripted dialogs, a
// fixed screen of 1024 x 768 (work area 738) and ',' as the decimal
// separator. Stand-ins take the places of the graph window and the
// memory-cell window.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Globals.h"
#include "engine/OutputFormat.h"
#include "forms/Application.h"
#include "forms/Colors.h"
#include "forms/Testing.h"
#include "platform/FloatControl.h"
#include "platform/FloatFormat.h"
#include "settings/Properties.h"

// The graph window as far as the options window sizes and redraws it.
struct GraphWindowStandIn {
  forms::Form window;
  forms::Panel* panel1 = new forms::Panel(&window);
  forms::Panel* panel2 = new forms::Panel(&window);
  // The lock as each plot call saw it.
  std::vector<bool> plots;
  QObject* lastSender = nullptr;
};

class OptionsWindowTest : public ::testing::Test {
 protected:
  using Shown = forms::testing::ShownDialog;

  void SetUp() override {
    forms::testing::EnsureApplication();
    vx::SetNumberSeparators(',');
    forms::SetScreenMetrics(std::make_pair(1024, 738));
    forms::SetApplicationTitle("Vexora");
    base = std::make_unique<forms::testing::TempBaseFolder>();
    base->MakeFolder("Properties");
    base->MakeFolder("System");
    for (const char* name : {"default.upf", "defaultface.upf"})
      std::filesystem::copy_file(std::string(VEXORA_PROPERTIES_DIR) + "/" + name,
                                 base->File(std::string("Properties/") + name));
    dialogs = std::make_unique<forms::testing::ScriptedDialogs>();
  }

  void TearDown() override {
    form.reset();
    Form2 = nullptr;
    dialogs.reset();
    base.reset();
    forms::SetScreenMetrics(std::nullopt);
    vx::SetNumberSeparators('.');
    OutputFormat = OutputFormatSettings{};
    ZeroTolerance = 1e-255;
    ComparisonTolerance = 1e-255;
    NumberFromZero = 1;
  }

  // Starts the window as the window set does.
  TForm2& Start() {
    form = std::make_unique<TForm2>();
    Form2 = form.get();
    return *form;
  }

  // Links the graph stand-in to the window.
  GraphWindowStandIn& LinkGraph() {
    graph = std::make_unique<GraphWindowStandIn>();
    GraphWindowStandIn* g = graph.get();
    form->GraphWindow = {&g->window, g->panel1, g->panel2, [g](QObject* sender) {
                           g->plots.push_back(Form2->GraphRedrawLock);
                           g->lastSender = sender;
                         }};
    return *g;
  }

  std::vector<std::string> Notices() const {
    std::vector<std::string> texts;
    for (const auto& d : dialogs->Of(Shown::Notice)) texts.push_back(d.text);
    return texts;
  }

  std::string DefaultFile() const { return base->File("Properties/default.upf"); }

  std::unique_ptr<forms::testing::TempBaseFolder> base;
  std::unique_ptr<forms::testing::ScriptedDialogs> dialogs;
  std::unique_ptr<GraphWindowStandIn> graph;
  std::unique_ptr<TForm2> form;
};
