/*
 * Checks the desktop arrangement logic: InitialArrangementRegisters builds two registers from the
 * screen size, main window width and least graph width, with F11 stacking the windows and F12
 * placing them side by side. ArrangementCommandFor maps a function key and modifiers to an action
 * and its confirmation question. ApplyArrangement turns an arrangement into ordered placement
 * steps. PerformArrangementCommand changes the registers and, for reproduce and exchange, returns
 * the steps that move the windows.
 */
#include <gtest/gtest.h>

#include "app/DesktopArrangement.h"

namespace veskgen {
namespace {

TEST(DesktopArrangement, RegistersAtStart) {
  // Screen 1280 x 1025: both layouts start at top 8, leaving 1017 of height. F11 splits that
  // height into two 508-pixel windows (1017 / 2 rounded down), with the graph starting at 508. F12
  // gives each window the full 1017.
  const ArrangementRegisters r = InitialArrangementRegisters(1280, 1025, 900, 250);
  EXPECT_EQ(r.f11.main, (WindowPlacement{0, 8, 1280, 508}));
  EXPECT_EQ(r.f11.graph, (WindowPlacement{0, 508, 1280, 508}));
  EXPECT_EQ(r.f12.main, (WindowPlacement{0, 8, 900, 1017}));
  // The graph view overlaps the main window's right edge by 16 pixels.
  EXPECT_EQ(r.f12.graph, (WindowPlacement{884, 8, 396, 1017}));
}

// A main window as wide as a small screen would leave the graph view 16 pixels beside it: F12
// gives the graph view its least width and the main window the rest, still side by side.
TEST(DesktopArrangement, SideBySideKeepsTheGraphViewUsableOnASmallScreen) {
  struct Case {
    int32_t screenWidth, mainWidth, least;
    WindowPlacement main, graph;
  };
  // Screen 1024 with least 250: the main window may be at most 1024 - 250 + 16 = 790 wide. Wider
  // requests are cut to 790, and the graph starts 16 pixels left of the main window's right edge.
  for (const Case& c : {
           Case{1024, 1024, 250, {0, 8, 790, 592}, {774, 8, 250, 592}},
           Case{1024, 1100, 250, {0, 8, 790, 592}, {774, 8, 250, 592}},
           Case{1024, 790, 250, {0, 8, 790, 592}, {774, 8, 250, 592}},  // just room: the formula
           Case{1024, 700, 250, {0, 8, 700, 592}, {684, 8, 340, 592}},
           Case{1600, 1352, 250, {0, 8, 1352, 592}, {1336, 8, 264, 592}},
       }) {
    // Screen height 600 gives every case a height of 592 below the top of 8.
    const ArrangementRegisters r =
        InitialArrangementRegisters(c.screenWidth, 600, c.mainWidth, c.least);
    EXPECT_EQ(r.f12.main, c.main) << c.screenWidth << " " << c.mainWidth;
    EXPECT_EQ(r.f12.graph, c.graph) << c.screenWidth << " " << c.mainWidth;
    // Whatever the inputs, the graph view keeps its least width and ends at the screen's right
    // edge.
    EXPECT_GE(r.f12.graph.width, c.least);
    EXPECT_EQ(r.f12.graph.left + r.f12.graph.width, c.screenWidth);
  }
}

TEST(DesktopArrangement, QuestionsByKeyAndModifiers) {
  struct Case {
    int32_t key;
    bool shift, ctrl;
    ArrangementAction action;
    const char* text;
  };
  // Shift selects exchange and Ctrl selects overwrite; Shift and Ctrl together also overwrite. The
  // question spells the action with spaced letters and names the register.
  for (const auto& c :
       {Case{11, false, false, ArrangementAction::Reproduce,
             "Confirm R E P R O D U C E desktop arrangement stored in register F11 !"},
        Case{11, true, false, ArrangementAction::Exchange,
             "Confirm E X C H A N G E actual desktop arrangement and the one stored in "
             "register F11 !"},
        Case{11, false, true, ArrangementAction::Overwrite,
             "Confirm O V E R W R I T E desktop arrangement stored in register F11 !"},
        Case{12, true, true, ArrangementAction::Overwrite,
             "Confirm O V E R W R I T E desktop arrangement stored in register F12 !"},
        Case{12, false, false, ArrangementAction::Reproduce,
             "Confirm R E P R O D U C E desktop arrangement stored in register F12 !"},
        Case{12, true, false, ArrangementAction::Exchange,
             "Confirm E X C H A N G E actual desktop arrangement and the one stored in "
             "register F12 !"}}) {
    // The last argument says whether the graph view is shown; with it false, or with a key other
    // than 11 or 12, there is no command.
    const auto command = ArrangementCommandFor(c.key, c.shift, c.ctrl, true);
    ASSERT_TRUE(command.has_value());
    EXPECT_EQ(command->functionKey, c.key);
    EXPECT_EQ(command->action, c.action);
    EXPECT_EQ(command->question, c.text);
  }
  EXPECT_FALSE(ArrangementCommandFor(11, false, false, false).has_value());  // graph hidden
  EXPECT_FALSE(ArrangementCommandFor(10, false, false, true).has_value());
}

TEST(DesktopArrangement, ApplyOrdersStepsByWindowAndState) {
  DesktopArrangement a;
  a.main = {1, 2, 3, 4, WindowState::Maximised, 0};
  a.graph = {5, 6, 7, 8, WindowState::Minimised, 3};
  // For a maximised main window and a minimised graph view, all graph steps come first, and the
  // two windows set their state at opposite ends of their sequences.
  const PlacementSteps steps = ApplyArrangement(a);
  const std::vector<std::pair<ArrangedWindow, PlacementStep::Kind>> expected = {
      {ArrangedWindow::Graph, PlacementStep::SetState},
      {ArrangedWindow::Graph, PlacementStep::SetBounds},
      {ArrangedWindow::Graph, PlacementStep::SetPlacementMode},
      {ArrangedWindow::Main, PlacementStep::SetBounds},
      {ArrangedWindow::Main, PlacementStep::SetPlacementMode},
      {ArrangedWindow::Main, PlacementStep::SetState}};
  for (size_t k = 0; k < steps.size(); ++k) {
    EXPECT_EQ(steps[k].window, expected[k].first) << k;
    EXPECT_EQ(steps[k].kind, expected[k].second) << k;
    // Every step carries the full placement of the window it belongs to.
    EXPECT_EQ(steps[k].placement, steps[k].window == ArrangedWindow::Main ? a.main : a.graph);
  }
}

TEST(DesktopArrangement, ReproduceExchangeOverwrite) {
  // Screen 1000 with main width 600: F12 puts the graph view's left edge at 600 - 16 = 584.
  ArrangementRegisters r = InitialArrangementRegisters(1000, 808, 600, 250);
  const ArrangementRegisters start = r;
  const WindowPlacement main{10, 20, 300, 400, WindowState::Normal, 0};
  const WindowPlacement graph{30, 40, 500, 200, WindowState::Maximised, 0};

  // Reproduce makes F12 the current arrangement, returns steps and leaves the register unchanged.
  // Step 1 is the graph's SetBounds because the graph's steps come first.
  auto steps =
      PerformArrangementCommand(r, *ArrangementCommandFor(12, false, false, true), main, graph);
  ASSERT_TRUE(steps.has_value());
  EXPECT_EQ(r.current, start.f12);
  EXPECT_EQ((*steps)[1].placement.left, 600 - 16);  // graph bounds first
  EXPECT_EQ(r.f12, start.f12);

  // Exchange twice: the windows are back where they were and so is the register.
  const auto exchange = *ArrangementCommandFor(11, true, false, true);
  // Exchange stores the windows passed in into F11 and makes the old F11 current.
  steps = PerformArrangementCommand(r, exchange, main, graph);
  EXPECT_EQ(r.current, start.f11);
  EXPECT_EQ(r.f11, (DesktopArrangement{main, graph}));
  // Passing the now current windows back swaps them again, restoring both the current arrangement
  // and F11.
  steps = PerformArrangementCommand(r, exchange, r.current.main, r.current.graph);
  ASSERT_TRUE(steps.has_value());
  EXPECT_EQ(r.current, (DesktopArrangement{main, graph}));
  EXPECT_EQ(r.f11, start.f11);

  // Overwrite stores the windows exactly as passed, here swapped, and returns no steps; the other
  // register is untouched.
  steps = PerformArrangementCommand(r, *ArrangementCommandFor(12, true, true, true), graph, main);
  EXPECT_FALSE(steps.has_value());  // overwrite does not move the windows
  EXPECT_EQ(r.f12, (DesktopArrangement{graph, main}));
  EXPECT_EQ(r.f11, start.f11);
}

}  // namespace
}  // namespace veskgen
