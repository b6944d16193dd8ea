#pragma once
// The options window started as the program starts it, in a temporary base
// folder holding the delivered settings files (BaseFolderTest), with a
// fixed screen of 1024 x 768 (work area 738). Stand-ins take the places of
// the graph window and the memory-cell window.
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
#include "settings/BaseFolderTest.h"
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

class OptionsWindowTest : public BaseFolderTest {
 protected:
  void SetUp() override {
    BaseFolderTest::SetUp();
    forms::SetScreenMetrics(std::make_pair(1024, 738));
  }

  void TearDown() override {
    form.reset();
    Form2 = nullptr;
    BaseFolderTest::TearDown();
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

  std::string DefaultFile() const { return File("Properties/default.upf"); }

  std::unique_ptr<GraphWindowStandIn> graph;
  std::unique_ptr<TForm2> form;
};
