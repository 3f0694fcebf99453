#include <gtest/gtest.h>

#include "app/DesktopArrangement.h"

namespace veskgen {
namespace {

TEST(DesktopArrangement, RegistersAtStart) {
  const ArrangementRegisters r = InitialArrangementRegisters(1280, 1025, 900);
  EXPECT_EQ(r.f11.main, (WindowPlacement{0, 8, 1280, 508}));
  EXPECT_EQ(r.f11.graph, (WindowPlacement{0, 508, 1280, 508}));
  EXPECT_EQ(r.f12.main, (WindowPlacement{0, 8, 900, 1017}));
  // The graph view overlaps the main window's right edge by 16 pixels.
  EXPECT_EQ(r.f12.graph, (WindowPlacement{884, 8, 396, 1017}));
}

TEST(DesktopArrangement, QuestionsByKeyAndModifiers) {
  struct Case {
    int32_t key;
    bool shift, ctrl;
    ArrangementAction action;
    const char* text;
  };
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
    EXPECT_EQ(steps[k].placement, steps[k].window == ArrangedWindow::Main ? a.main : a.graph);
  }
}

TEST(DesktopArrangement, ReproduceExchangeOverwrite) {
  ArrangementRegisters r = InitialArrangementRegisters(1000, 808, 600);
  const ArrangementRegisters start = r;
  const WindowPlacement main{10, 20, 300, 400, WindowState::Normal, 0};
  const WindowPlacement graph{30, 40, 500, 200, WindowState::Maximised, 0};

  auto steps =
      PerformArrangementCommand(r, *ArrangementCommandFor(12, false, false, true), main, graph);
  ASSERT_TRUE(steps.has_value());
  EXPECT_EQ(r.current, start.f12);
  EXPECT_EQ((*steps)[1].placement.left, 600 - 16);  // graph bounds first
  EXPECT_EQ(r.f12, start.f12);

  // Exchange twice: the windows are back where they were and so is the register.
  const auto exchange = *ArrangementCommandFor(11, true, false, true);
  steps = PerformArrangementCommand(r, exchange, main, graph);
  EXPECT_EQ(r.current, start.f11);
  EXPECT_EQ(r.f11, (DesktopArrangement{main, graph}));
  steps = PerformArrangementCommand(r, exchange, r.current.main, r.current.graph);
  ASSERT_TRUE(steps.has_value());
  EXPECT_EQ(r.current, (DesktopArrangement{main, graph}));
  EXPECT_EQ(r.f11, start.f11);

  steps = PerformArrangementCommand(r, *ArrangementCommandFor(12, true, true, true), graph, main);
  EXPECT_FALSE(steps.has_value());  // overwrite does not move the windows
  EXPECT_EQ(r.f12, (DesktopArrangement{graph, main}));
  EXPECT_EQ(r.f11, start.f11);
}

}  // namespace
}  // namespace veskgen
