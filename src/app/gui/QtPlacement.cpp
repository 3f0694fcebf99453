/*
 * Converts between a Qt top-level window and a WindowPlacement. PlacementOf reads the outer frame
 * and the window state. ApplyPlacementStep applies just one kind of step, so the caller decides
 * the order in which state, bounds and mode are set.
 */
#include "app/gui/QtPlacement.h"

#include <QWidget>
#include <algorithm>

namespace veskgen {

WindowPlacement PlacementOf(const QWidget& window, int32_t placementMode) {
  WindowPlacement p;
  const QRect frame = window.frameGeometry();
  p.left = frame.x();
  p.top = frame.y();
  p.width = frame.width();
  p.height = frame.height();
  const Qt::WindowStates state = window.windowState();
  // Maximised is tested first, so a window flagged both maximised and minimised reads as
  // Maximised.
  p.state = state & Qt::WindowMaximized   ? WindowState::Maximised
            : state & Qt::WindowMinimized ? WindowState::Minimised
                                          : WindowState::Normal;
  p.placementMode = placementMode;
  return p;
}

void ApplyPlacementStep(QWidget& window, int32_t& placementMode, const PlacementStep& step) {
  const WindowPlacement& p = step.placement;
  switch (step.kind) {
    case PlacementStep::SetState:
      window.setWindowState(p.state == WindowState::Maximised   ? Qt::WindowMaximized
                            : p.state == WindowState::Minimised ? Qt::WindowMinimized
                                                                : Qt::WindowNoState);
      break;
    case PlacementStep::SetBounds: {
      // The stored bounds are the outer frame's; Qt sizes the client area.
      const QRect frame = window.frameGeometry();
      // The frame minus the client area gives the decoration size. For example, an 820x640 frame
      // around an 800x600 client gives 20 and 40, so stored bounds of 820x640 resize the client to
      // 800x600. The max with 1 keeps the size positive.
      const int32_t extraWidth = frame.width() - window.width();
      const int32_t extraHeight = frame.height() - window.height();
      window.move(p.left, p.top);
      window.resize(std::max(1, p.width - extraWidth), std::max(1, p.height - extraHeight));
      break;
    }
    case PlacementStep::SetPlacementMode:
      placementMode = p.placementMode;
      break;
  }
}

}  // namespace veskgen
