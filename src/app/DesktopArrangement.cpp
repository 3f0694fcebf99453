/*
 * Keeps two stored window arrangements (F11 and F12) and a current one, and builds the
 * confirmation question for a register key. It also turns an arrangement into a fixed list of six
 * placement steps. The front end calls ArrangementCommandFor, asks the question, and on Yes calls
 * PerformArrangementCommand with the windows' present placements, then performs any returned steps
 * in order.
 */
#include "app/DesktopArrangement.h"

#include <algorithm>
#include <utility>

namespace veskgen {
namespace {

DesktopArrangement& Register(ArrangementRegisters& registers, int32_t functionKey) {
  // Any key other than 12 selects F11.
  return functionKey == 12 ? registers.f12 : registers.f11;
}

void AppendSteps(PlacementSteps& steps, size_t& at, ArrangedWindow window,
                 const WindowPlacement& placement) {
  // Each call adds exactly three steps, so the two calls in ApplyArrangement fill all six entries.
  // For a maximised window, bounds and mode are set before the state.
  const bool maximised = placement.state == WindowState::Maximised;
  if (!maximised) steps[at++] = {PlacementStep::SetState, window, placement};
  steps[at++] = {PlacementStep::SetBounds, window, placement};
  steps[at++] = {PlacementStep::SetPlacementMode, window, placement};
  if (maximised) steps[at++] = {PlacementStep::SetState, window, placement};
}

}  // namespace

ArrangementRegisters InitialArrangementRegisters(int32_t screenWidth, int32_t screenHeight,
                                                 int32_t mainWidth, int32_t graphLeastWidth) {
  // With a screen height of 1000, half is 496. F11 puts the main window at top 8 with height 496,
  // and the graph view at top 496 with height 496.
  const int32_t half = (screenHeight - 8) / 2;
  ArrangementRegisters registers;
  registers.f11.main = {0, 8, screenWidth, half};
  registers.f11.graph = {0, half, screenWidth, half};
  // A main window as wide as the screen would leave the graph view 16 pixels.
  mainWidth = std::min(mainWidth, std::max(16, screenWidth + 16 - graphLeastWidth));
  registers.f12.main = {0, 8, mainWidth, screenHeight - 8};
  registers.f12.graph = {mainWidth - 16, 8, screenWidth - mainWidth + 16, screenHeight - 8};
  return registers;
}

std::optional<ArrangementCommand> ArrangementCommandFor(int32_t functionKey, bool shift, bool ctrl,
                                                        bool graphVisible) {
  // No command for other keys, or while the graph view is hidden.
  if (!graphVisible || (functionKey != 11 && functionKey != 12)) return std::nullopt;
  const std::string key = functionKey == 11 ? "F11" : "F12";
  // Ctrl is tested before Shift, so Ctrl+Shift means Overwrite.
  if (ctrl)
    return ArrangementCommand{
        functionKey, ArrangementAction::Overwrite,
        "Confirm O V E R W R I T E desktop arrangement stored in register " + key + " !"};
  if (shift)
    return ArrangementCommand{
        functionKey, ArrangementAction::Exchange,
        "Confirm E X C H A N G E actual desktop arrangement and the one stored in register " + key +
            " !"};
  return ArrangementCommand{
      functionKey, ArrangementAction::Reproduce,
      "Confirm R E P R O D U C E desktop arrangement stored in register " + key + " !"};
}

void CaptureArrangement(ArrangementRegisters& registers, const WindowPlacement& main,
                        const WindowPlacement& graph) {
  registers.current.main = main;
  registers.current.graph = graph;
}

PlacementSteps ApplyArrangement(const DesktopArrangement& arrangement) {
  PlacementSteps steps{};
  size_t at = 0;
  AppendSteps(steps, at, ArrangedWindow::Graph, arrangement.graph);
  AppendSteps(steps, at, ArrangedWindow::Main, arrangement.main);
  return steps;
}

std::optional<PlacementSteps> PerformArrangementCommand(ArrangementRegisters& registers,
                                                        const ArrangementCommand& command,
                                                        const WindowPlacement& main,
                                                        const WindowPlacement& graph) {
  DesktopArrangement& stored = Register(registers, command.functionKey);
  switch (command.action) {
    case ArrangementAction::Reproduce:
      // Reproduce copies the register into current and applies it; the register itself is
      // unchanged.
      registers.current = stored;
      return ApplyArrangement(registers.current);
    case ArrangementAction::Exchange:
      // Exchange stores the present placements in the register and applies the register's old
      // arrangement.
      CaptureArrangement(registers, main, graph);
      std::swap(registers.current, stored);
      return ApplyArrangement(registers.current);
    case ArrangementAction::Overwrite:
      // Overwrite stores the present placements and returns no steps, since the windows are
      // already there.
      CaptureArrangement(registers, main, graph);
      stored = registers.current;
      return std::nullopt;
  }
  // Reached only for an action value outside the enum's three members.
  return std::nullopt;
}

}  // namespace veskgen
