/*
 * Turns graph-window events, and the main window's graph keys, into changes of the view, flags,
 * level alignment and the main table's scroll state. Each handler returns a GraphResponse telling
 * the front end what to redraw, show or hide. Most handlers return an empty response until a
 * network exists. The Redraw helper builds the common normal-picture response, which the toggles
 * and scrolls extend with caption or button updates. With synchronizing on, a right-clicked node
 * scrolls the table to its row and presses its Name cell; the right-button release unpresses that
 * cell.
 */
#include "app/GraphWindowLogic.h"

#include <algorithm>

#include "base/Rounding.h"
#include "views/TableNavigation.h"

namespace veskgen {
namespace {

bool NetworkExists(const GraphWindowContext& g) {
  // A network exists once at least one trial has run.
  return g.model.result.TrialCount > 0;
}

GraphResponse Redraw() {
  GraphResponse response;
  response.picture = GraphPicture::Normal;
  return response;
}

GraphResponse ToggleSynchronizing(GraphWindowContext& g) {
  g.flags.synchronizing = !g.flags.synchronizing;
  GraphResponse response;
  response.updateCaption = true;
  return response;
}

GraphResponse ToggleFilters(GraphWindowContext& g) {
  // Filters cannot be toggled while the project end is not positive; the empty response leaves
  // everything as is.
  if (g.model.projectEnd() <= 0) return {};
  const bool wasOn = g.flags.filtersOn;
  g.flags.filtersOn = !wasOn;
  // Turning filters off resets the choice to ShowAll, so the picture is no longer filtered.
  if (wasOn) g.view.filterState = GraphFilter::ShowAll;
  GraphResponse response = Redraw();
  response.updateCaption = true;
  return response;
}

GraphResponse ToggleLevels(GraphWindowContext& g) {
  g.flags.levelsOn = !g.flags.levelsOn;
  GraphResponse response = Redraw();
  response.updateCaption = true;
  return response;
}

GraphResponse SelectNode(GraphWindowContext& g, int32_t x, int32_t y) {
  const int32_t n = GraphHitTest(g.model, g.view, x, y);
  // 0 from the hit test means no node lies under the point.
  if (n == 0) return {};
  GraphResponse response;
  response.picture = GraphPicture::Selection;
  response.selectedNode = n;
  if (g.flags.synchronizing) {
    // Remembered so ReleaseSelection can unpress the same Name cell.
    g.flags.pressedNode = n;
    g.table.firstCol = 0;
    // Node n sits on row n - 1, clamped to the last scroll row; e.g. n = 5 with maxFirstRow 3
    // gives firstRow 3.
    g.table.firstRow = std::min(n - 1, g.table.maxFirstRow);
    response.table.redraw = TableParts::Rows;
    response.table.nameCellNode = n;
    response.table.nameCellPressed = true;
  }
  return response;
}

GraphResponse ReleaseSelection(GraphWindowContext& g) {
  GraphResponse response = Redraw();
  // Acts only on a recorded press; resetting pressedNode to 0 stops a second release from
  // repeating it.
  if (g.flags.synchronizing && g.flags.pressedNode > 0) {
    response.table.nameCellNode = g.flags.pressedNode;
    response.table.nameCellPressed = false;
    g.flags.pressedNode = 0;
  }
  return response;
}

}  // namespace

FilterButtons FilterButtonsFor(const ModelState& s, const GraphView& view, const ViewFlags& flags) {
  // Buttons show only while filters are on and maxEarly is positive; the pressed one is the
  // current filter state.
  return {s.maxEarly() > 0 && flags.filtersOn, view.filterState};
}

GraphCaptionState GraphCaption(const ModelState& s, const GraphView& view, const ViewFlags& flags) {
  GraphCaptionState state;
  state.buttons = FilterButtonsFor(s, view, flags);
  state.caption = kGraphCaption;
  // Each active mode adds its tag to the caption in the fixed order F1, F3, F4, F5.
  if (flags.hintsOn) state.caption += "   [F1: Hints On]";
  if (flags.synchronizing) state.caption += "   [F3: Synchronizing On]";
  if (flags.filtersOn) state.caption += "   [F4: Filters On]";
  if (flags.levelsOn) state.caption += "   [F5: Levels On]";
  return state;
}

GraphResponse GraphPaint() {
  GraphResponse response = Redraw();
  response.updateButtons = true;
  return response;
}

GraphResponse GraphFilterButtonClick(GraphWindowContext& g, GraphFilter button) {
  // Clicking the already-pressed button changes nothing.
  if (g.view.filterState == button) return {};
  g.view.filterState = button;
  GraphResponse response = Redraw();
  response.updateButtons = true;
  return response;
}

GraphResponse GraphKeyDown(GraphWindowContext& g, GraphKey key, bool ctrl) {
  // F2 hides the window even before any network exists.
  if (key == GraphKey::F2) {
    GraphResponse response;
    response.hideWindow = true;
    return response;
  }
  if (!NetworkExists(g)) return {};
  GraphView& view = g.view;
  ModelState& s = g.model;
  switch (key) {
    case GraphKey::Home:
      // Ctrl+Home brings the first critical node by level into view; plain Home only resets the
      // horizontal offset.
      if (ctrl)
        EnsureNodeVisible(s, view, FirstCriticalNodeByLevel(s));
      else
        view.offsetX = kDefaultOffsetX;
      return Redraw();
    case GraphKey::End:
      if (ctrl)
        EnsureNodeVisible(s, view, LastCriticalNodeByLevel(s));
      else
        AlignToEnd(s, view, true, false);
      return Redraw();
    case GraphKey::Up:
      if (!ctrl) {
        // Plain Up raises offsetY by one client height. Ctrl+Up steps the alignment Bottom to
        // Centre to Top, and does nothing once at Top.
        view.offsetY += view.clientHeight;
      } else {
        if (s.alignMode == LevelAlignment::Top) return {};
        s.alignMode =
            s.alignMode == LevelAlignment::Bottom ? LevelAlignment::Centre : LevelAlignment::Top;
        RealignLevels(s);
      }
      return Redraw();
    case GraphKey::Down:
      if (!ctrl) {
        view.offsetY -= view.clientHeight;
      } else {
        // Ctrl+Down steps the other way, Top to Centre to Bottom, stopping at Bottom.
        if (s.alignMode == LevelAlignment::Bottom) return {};
        s.alignMode =
            s.alignMode == LevelAlignment::Top ? LevelAlignment::Centre : LevelAlignment::Bottom;
        RealignLevels(s);
      }
      return Redraw();
    case GraphKey::PageUp:
      // PageUp always resets the vertical offset, and with Ctrl the horizontal one too.
      if (ctrl) view.offsetX = kDefaultOffsetX;
      view.offsetY = kDefaultOffsetY;
      return Redraw();
    case GraphKey::PageDown:
      AlignToEnd(s, view, ctrl, true);
      return Redraw();
    case GraphKey::Left:
      // Left and Right shift the offset by one client width in opposite directions.
      view.offsetX += view.clientWidth;
      return Redraw();
    case GraphKey::Right:
      view.offsetX -= view.clientWidth;
      return Redraw();
    case GraphKey::F1: {
      // F1 changes only hints and caption; the picture is not redrawn.
      g.flags.hintsOn = !g.flags.hintsOn;
      GraphResponse response;
      response.hintsChanged = true;
      response.updateCaption = true;
      return response;
    }
    case GraphKey::F3:
      return ToggleSynchronizing(g);
    case GraphKey::F4:
      return ToggleFilters(g);
    case GraphKey::F5:
      return ToggleLevels(g);
    default:
      return {};
  }
}

GraphResponse GraphKeyPress(GraphWindowContext& g, char key) {
  if (!NetworkExists(g)) return {};
  const ModelState& s = g.model;
  TableView& t = g.table;
  GraphResponse response;
  TableParts& redraw = response.table.redraw;
  switch (key) {
    case 'F':
    case 'f':
      // The table is redrawn only when the jump actually moved it.
      if (JumpToProjectEnd(s, t)) redraw = TableParts::Rows;
      break;
    case 'J':
    case 'j':
      // Uppercase J passes true and lowercase j false.
      if (StepToCriticalFork(s, t, key == 'J')) redraw = TableParts::Rows;
      break;
    case 'L':
    case 'l':
      if (JumpToLastRelation(s, t)) {
        t.firstCol = 0;
        redraw = TableParts::AllButFrame;
      }
      break;
    case 'P':
    case 'p':
    case 'S':
    case 's':
      t.firstCol = 0;
      // P or p turns predecessor view on, and S or s turns it off. Both reset the column and
      // redraw all but the frame.
      t.predecessorView = key == 'P' || key == 'p';
      redraw = TableParts::AllButFrame;
      break;
    default:
      break;
  }
  return response;
}

GraphResponse GraphMouseDown(GraphWindowContext& g, MouseButton button, int32_t x, int32_t y) {
  // A press while a drag is already in progress is ignored.
  if (!NetworkExists(g) || g.view.dragging) return {};
  if (button == MouseButton::Left) {
    g.view.dragging = true;
    g.view.dragLastX = x;
    g.view.dragLastY = y;
    return {};
  }
  if (button == MouseButton::Right) return SelectNode(g, x, y);
  return {};
}

GraphResponse GraphMouseMove(GraphWindowContext& g, int32_t x, int32_t y) {
  if (!NetworkExists(g) || !g.view.dragging) return {};
  // The picture moves by the pointer's change since the last event; e.g. from x 100 to 110,
  // offsetX grows by 10.
  g.view.offsetX += x - g.view.dragLastX;
  g.view.offsetY += y - g.view.dragLastY;
  g.view.dragLastX = x;
  g.view.dragLastY = y;
  return Redraw();
}

GraphResponse GraphMouseUp(GraphWindowContext& g, MouseButton button, int32_t x, int32_t y) {
  if (!NetworkExists(g)) return {};
  if (button == MouseButton::Left) {
    // A left release without a drag is ignored; one that ends a drag also asks for a window
    // repaint.
    if (!g.view.dragging) return {};
    g.view.dragging = false;
    g.view.dragLastX = x;
    g.view.dragLastY = y;
    GraphResponse response = Redraw();
    response.repaintWindow = true;
    return response;
  }
  // A right release during a left drag is ignored.
  if (button == MouseButton::Right && !g.view.dragging) return ReleaseSelection(g);
  return {};
}

GraphResponse GraphWheel(GraphWindowContext& g, bool up, bool shift, bool ctrl, int32_t mx,
                         int32_t my) {
  if (!NetworkExists(g)) return {};
  GraphView& view = g.view;
  if (shift) {
    // Shift+wheel changes node size one step within its bounds; at a bound the response is empty.
    if (up && view.nodeSizeIndex < kMaxNodeSizeIndex) {
      ++view.nodeSizeIndex;
    } else if (!up && view.nodeSizeIndex > kMinNodeSizeIndex) {
      --view.nodeSizeIndex;
    } else {
      return {};
    }
  } else if (ctrl) {
    // Ctrl+wheel changes spacing only when both the X and Y indices can move that way.
    if (up && view.spacingIndexX < kMaxSpacingIndex && view.spacingIndexY < kMaxSpacingIndex) {
      SpacingKeepingAnchor(view, +1, mx, my);
    } else if (!up && view.spacingIndexX > kMinSpacingIndex &&
               view.spacingIndexY > kMinSpacingIndex) {
      SpacingKeepingAnchor(view, -1, mx, my);
    } else {
      return {};
    }
  } else {
    // A plain wheel zooms one step, keeping the point under (mx, my) in place.
    if (up && view.zoomIndex < kMaxZoomIndex) {
      ZoomKeepingAnchor(view, view.zoomIndex + 1, mx, my);
    } else if (!up && view.zoomIndex > kMinZoomIndex) {
      ZoomKeepingAnchor(view, view.zoomIndex - 1, mx, my);
    } else {
      return {};
    }
  }
  return Redraw();
}

GraphResponse MainGraphKey(GraphWindowContext& g, GraphKey key, bool graphVisible) {
  if (key == GraphKey::F2) {
    GraphResponse response;
    if (graphVisible) {
      response.hideWindow = true;
    } else {
      response.showWindow = true;
      // Opening the window always draws the normal picture.
      response.picture = GraphPicture::Normal;
      // Levels aligned to the tallest one can start far below the window: open on the first
      // level's top node rather than on an empty picture.
      if (g.model.result.TrialCount > 0 && !AnyNodeInView(g.model, g.view))
        EnsureNodeVisible(g.model, g.view, FirstNodeOfFirstLevel(g.model));
    }
    return response;
  }
  // While the window is hidden, keys other than F2 do nothing.
  if (!graphVisible) return {};
  switch (key) {
    case GraphKey::F3:
      return ToggleSynchronizing(g);
    case GraphKey::F4:
      return ToggleFilters(g);
    case GraphKey::F5:
      return ToggleLevels(g);
    default:
      return {};
  }
}

GraphResponse ShowTableNodeInGraph(GraphWindowContext& g, int32_t n) {
  // Nodes outside 1..N give an empty response.
  if (n < 1 || n > g.model.N()) return {};
  EnsureNodeVisible(g.model, g.view, n);
  GraphResponse response;
  response.picture = GraphPicture::Selection;
  response.selectedNode = n;
  return response;
}

}  // namespace veskgen
