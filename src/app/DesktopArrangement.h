// Two stored desktop arrangements of the main window and the graph view (registers F11 and
// F12) and the scratch arrangement they are recalled through. Geometry is plain numbers; the
// front end reads the windows into WindowPlacement and performs the returned steps in order.
// Registers live only while the program runs.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace veskgen {

enum class WindowState : int32_t { Normal = 0, Minimised = 1, Maximised = 2 };

struct WindowPlacement {
  int32_t left = 0, top = 0, width = 0, height = 0;
  WindowState state = WindowState::Normal;
  int32_t placementMode = 0;  // the window's positioning rule; 0 = as designed
  friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

struct DesktopArrangement {
  WindowPlacement main;
  WindowPlacement graph;
  friend bool operator==(const DesktopArrangement&, const DesktopArrangement&) = default;
};

struct ArrangementRegisters {
  DesktopArrangement current;  // scratch
  DesktopArrangement f11;
  DesktopArrangement f12;
};

// The graph view's least client size: room for its filter buttons, a picture to work in and
// a title bar that shows the caption's start beside its buttons.
inline constexpr int32_t kGraphLeastWidth = 240;
inline constexpr int32_t kGraphLeastHeight = 160;

// F11 stacks the main window over the graph view; F12 puts them side by side. Where the screen
// leaves the graph view less than graphLeastWidth (its least outer width) beside the main
// window, F12 narrows the main window to make that room; elsewhere F12 keeps mainWidth.
ArrangementRegisters InitialArrangementRegisters(int32_t screenWidth, int32_t screenHeight,
                                                 int32_t mainWidth, int32_t graphLeastWidth);

enum class ArrangementAction { Reproduce, Exchange, Overwrite };

// A register command waiting for its confirmation (Yes acts, No leaves everything alone).
struct ArrangementCommand {
  int32_t functionKey = 11;  // 11 or 12
  ArrangementAction action = ArrangementAction::Reproduce;
  std::string question;
};

// The command of F11 or F12 with its modifiers; none while the graph view is hidden.
std::optional<ArrangementCommand> ArrangementCommandFor(int32_t functionKey, bool shift, bool ctrl,
                                                        bool graphVisible);

enum class ArrangedWindow { Main, Graph };

struct PlacementStep {
  enum Kind { SetState, SetBounds, SetPlacementMode } kind;
  ArrangedWindow window;
  WindowPlacement placement;  // the stored values; each step applies its own part
};

using PlacementSteps = std::array<PlacementStep, 6>;

// Reads both windows into the current arrangement.
void CaptureArrangement(ArrangementRegisters& registers, const WindowPlacement& main,
                        const WindowPlacement& graph);
// The graph view first, then the main window; a maximised state is set after the bounds, any
// other before them.
PlacementSteps ApplyArrangement(const DesktopArrangement& arrangement);
// Runs a confirmed command; returns the steps to perform when it rearranges the windows.
// main and graph are where the windows are now.
std::optional<PlacementSteps> PerformArrangementCommand(ArrangementRegisters& registers,
                                                        const ArrangementCommand& command,
                                                        const WindowPlacement& main,
                                                        const WindowPlacement& graph);

}  // namespace veskgen
