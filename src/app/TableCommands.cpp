/*
 * Turns the main window's table keys, characters, clicks, pointer moves and wheel turns into
 * changes of the TableView's scroll state and the ViewFlags. Each handler returns a
 * TableCommandResult naming the TableParts to redraw, an optional name cell to draw pressed or
 * raised, and a WindowAction with its text or node. Scrolling acts only while the model's table is
 * available, and a key press during a run only requests the abort. A mouse down on a name cell
 * records pressedNode and, when synchronizing, syncPending; the matching mouse up releases the
 * cell, clears both and asks for a graph refresh.
 */
#include "app/TableCommands.h"

#include <algorithm>
#include <charconv>

#include "views/TableNavigation.h"

namespace veskgen {

namespace {

// The scroll amount the modifiers pick: none 1, Shift 10, Ctrl 100, Ctrl+Shift 1000. PageUp and
// PageDown multiply it by the visible rows, so Shift+PageDown with 30 visible rows moves 300.
int64_t Step(KeyModifiers m) {
  return m.ctrl ? (m.shift ? 1000 : 100) : (m.shift ? 10 : 1);
}

// A result that only redraws parts, with no action, no name cell and no change of focus.
TableCommandResult Redraw(TableParts parts) {
  TableCommandResult r;
  r.redraw = parts;
  return r;
}

// firstRow moved by delta within 0..maxFirstRow.
void MoveRows(TableView& t, int64_t delta) {
  // The sum is formed in 64 bits so a Ctrl+Shift page (visibleRows times 1000) cannot overflow
  // before the clamp. A negative maxFirstRow counts as 0, so firstRow never goes below 0: firstRow
  // 5 and delta -100 give 0.
  t.firstRow = static_cast<int32_t>(
      std::clamp<int64_t>(static_cast<int64_t>(t.firstRow) + delta, 0, std::max(0, t.maxFirstRow)));
}

// In the predecessor view this check sets no column limit; in the successor view scrolling stops
// at maxFirstCol.
bool CanScrollRight(const TableView& t) {
  return t.firstCol < t.maxFirstCol || t.predecessorView;
}

// Each branch first checks whether the move can happen and returns an empty result when it cannot,
// so a key at the table's edge causes no redraw.
TableCommandResult TableKey(TableCommandContext& c, MainKey key, KeyModifiers mods) {
  TableView& t = c.table;
  const ModelState& s = c.model;
  const int64_t step = Step(mods);
  const int64_t page = static_cast<int64_t>(t.visibleRows) * step;
  switch (key) {
    case MainKey::Left:
      if (t.firstCol <= 0) return {};
      --t.firstCol;
      return Redraw(TableParts::Columns);
    case MainKey::Right:
      if (!CanScrollRight(t)) return {};
      ++t.firstCol;
      return Redraw(TableParts::Columns);
    case MainKey::Up:
    case MainKey::PageUp:
      if (t.firstRow <= 0) return {};
      MoveRows(t, -(key == MainKey::Up ? step : page));
      return Redraw(TableParts::Rows);
    case MainKey::Down:
    case MainKey::PageDown:
      if (t.firstRow >= t.maxFirstRow) return {};
      MoveRows(t, key == MainKey::Down ? step : page);
      return Redraw(TableParts::Rows);
    case MainKey::Home:
    case MainKey::End: {
      const bool forward = key == MainKey::End;
      bool moved = false;
      // Ctrl+Shift+Home/End steps to a bandit node, and Shift or Ctrl alone steps to a source or
      // sink, with ctrl telling the two apart. Plain Home/End jumps to the last or the first row,
      // but only if firstRow is not already there.
      if (mods.ctrl && mods.shift) {
        moved = StepToBanditNode(s, t, forward);
      } else if (mods.shift || mods.ctrl) {
        moved = StepToSourceOrSink(s, t, forward, mods.ctrl);
      } else if (forward ? t.firstRow < t.maxFirstRow : t.firstRow > 0) {
        t.firstRow = forward ? t.maxFirstRow : 0;
        moved = true;
      }
      return moved ? Redraw(TableParts::Rows) : TableCommandResult{};
    }
    default:
      return {};
  }
}

// The keys TableKeyDown hands to TableKey; Enter, F1 and Other are handled by TableKeyDown itself.
bool IsTableKey(MainKey key) {
  return key == MainKey::Left || key == MainKey::Right || key == MainKey::Up ||
         key == MainKey::Down || key == MainKey::PageUp || key == MainKey::PageDown ||
         key == MainKey::Home || key == MainKey::End;
}

// The question names the number the new set will get, one above the current one: WeightSetNumber 3
// asks about set "4". The 16 characters hold the sign and digits of any 32-bit integer.
std::string NewWeightSetQuestion(int32_t weightSetNumber) {
  char number[16];
  const auto end = std::to_chars(number, number + sizeof number, weightSetNumber + 1).ptr;
  return "Confirm generate  N E W   W E I G H T  set  \"" + std::string(number, end) + "\" !";
}

// The predecessor whose relation determines r's early potential, by tail and then slot order.
int32_t DeterminingPredecessor(const ModelState& s, TableView& t, int32_t r) {
  // Only row r's predecessor entries are refreshed before they are read. The first predecessor
  // whose early potential plus its relation's weight equals r's early potential wins: early 10
  // plus weight 5 matches an early potential of 15. The result is 0 when none matches.
  t.predecessorIndex.Refresh(s, r, r);
  const int64_t early = s.store.Potentials[r].Early;
  for (const uint32_t entry : t.predecessorIndex.Of(r)) {
    const PredecessorRef ref = PredecessorIndex::Decode(entry);
    if (s.store.Potentials[ref.tail].Early + s.store.Weights[ref.tail].Weight[ref.slot] == early)
      return ref.tail;
  }
  return 0;
}

// The successor whose relation determines r's late potential, in slot order.
int32_t DeterminingSuccessor(const ModelState& s, int32_t r) {
  // Slot entries may be negative, hence the abs, and entries outside 1..TableNodeCount are
  // skipped. A successor matches when its late potential minus the weight in slot j equals r's
  // late potential: a late potential of 20 minus weight 5 matches 15. The result is 0 when none
  // matches.
  const SuccessorEntry& e = s.store.Successors[r];
  const int64_t late = s.store.Potentials[r].Late;
  const int32_t n = TableNodeCount(s);
  for (int32_t j = 0, used = UsedSlots(e); j < used; ++j) {
    const int32_t succ = std::abs(e.Slot[j]);
    if (succ < 1 || succ > n) continue;
    if (s.store.Potentials[succ].Late - s.store.Weights[r].Weight[j] == late) return succ;
  }
  return 0;
}

// A jump of the table to node, first column first; redraws everything but the frame.
TableCommandResult JumpTo(TableCommandContext& c, int32_t node) {
  // firstCol goes to 0 before ScrollToTopRow brings node to the top. Both columns and rows may
  // change, so everything but the frame is redrawn.
  c.table.firstCol = 0;
  ScrollToTopRow(c.model, c.table, node);
  return Redraw(TableParts::AllButFrame);
}

}  // namespace

TableCommandResult TableKeyDown(TableCommandContext& c, MainKey key, KeyModifiers mods,
                                MainFocus focus) {
  // Table keys scroll only when a table exists and no control has the focus. Otherwise the key
  // falls through to the Enter and F1 handling below, where the other keys do nothing.
  if (c.model.TableAvailable() && focus == MainFocus::None && IsTableKey(key))
    return TableKey(c, key, mods);
  TableCommandResult result;
  // Enter in a settings edit moves the focus to the generate button. F1 toggles the hints, and
  // Ctrl+F1 writes the dictionary instead.
  if (key == MainKey::Enter && focus == MainFocus::SettingsEdit) {
    result.action = WindowAction::FocusGenerateButton;
  } else if (key == MainKey::F1) {
    if (mods.ctrl) {
      result.action = WindowAction::WriteHungarianDictionary;
    } else {
      c.views.hintsOn = !c.views.hintsOn;
      result.action = WindowAction::ApplyHints;
    }
  }
  return result;
}

TableCommandResult TableKeyPress(TableCommandContext& c, char ch, MainFocus focus) {
  // During a run every character, whatever the focus, only sets abortRequested and changes nothing
  // else.
  if (c.model.flags.running) {
    c.model.flags.abortRequested = true;
    return {};
  }
  // Characters act as commands only when no control or just the generate button has the focus, so
  // text typed into an edit field is not taken as a command.
  if (focus != MainFocus::None && focus != MainFocus::GenerateButton) return {};
  TableView& t = c.table;
  const ModelState& s = c.model;
  switch (ch) {
    case 'F':
    case 'f':
      return JumpToProjectEnd(s, t) ? Redraw(TableParts::Rows) : TableCommandResult{};
    case 'J':
      // Upper case J steps forward to a critical fork and lower case j steps backward.
      return StepToCriticalFork(s, t, true) ? Redraw(TableParts::Rows) : TableCommandResult{};
    case 'j':
      return StepToCriticalFork(s, t, false) ? Redraw(TableParts::Rows) : TableCommandResult{};
    case 'L':
    case 'l':
      // The first column and everything but the frame are shown again only when the jump moved.
      if (!JumpToLastRelation(s, t)) return {};
      t.firstCol = 0;
      return Redraw(TableParts::AllButFrame);
    case 'P':
    case 'p':
    case 'S':
    case 's':
      // P or p switches to the predecessor view, and S or s to the successor view; both start
      // again at the first column.
      t.firstCol = 0;
      t.predecessorView = ch == 'P' || ch == 'p';
      return Redraw(TableParts::AllButFrame);
    case 'W':
    case 'w': {
      // Without a table there is no weight set to renew, so W asks nothing. Otherwise the window
      // asks the question with the focus cleared.
      if (!s.TableAvailable()) return {};
      TableCommandResult result;
      result.action = WindowAction::ConfirmNewWeightSet;
      result.text = NewWeightSetQuestion(s.result.WeightSetNumber);
      result.clearFocus = true;
      return result;
    }
    default:
      return {};
  }
}

TableCommandResult TableMouseDown(TableCommandContext& c, MouseButton button, int32_t x, int32_t y,
                                  bool graphVisible) {
  TableCommandResult result;
  // Every mouse down clears the focus, including a right-button press that only shows the help
  // message.
  result.clearFocus = true;
  if (button == MouseButton::Right) {
    result.action = WindowAction::ShowInformation;
    result.text = kHelpMessage;
    return result;
  }
  c.pointer.mouseDownOnMain = true;
  const ModelState& s = c.model;
  // mouseDownOnMain is set before this check, so TableMouseUp always has a press to end. Until
  // potentials have started, no hit is tested.
  if (!s.flags.potentialsStarted) return result;
  TableView& t = c.table;
  const TableHit hit = HitTestTable(s, t, x, y);
  const int32_t r = hit.rowCode, n = TableNodeCount(s);
  // Row code -2 toggles the view. Column codes -2 and -1 jump to the determining predecessor or
  // successor, column 0 presses a name cell, and a positive column on a row above 0 jumps to that
  // row.
  if (r == -2) {
    t.firstCol = 0;
    t.predecessorView = !t.predecessorView;
    result.redraw = TableParts::AllButFrame;
  } else if (hit.columnCode == -2 || hit.columnCode == -1) {
    // Determining relations are looked up only for node rows and only once the project end is
    // positive. A target of 0 means nothing matched, and then nothing is redrawn.
    if (r < 1 || r > n || s.projectEnd() <= 0) return result;
    const int32_t target =
        hit.columnCode == -2 ? DeterminingPredecessor(s, t, r) : DeterminingSuccessor(s, r);
    if (target > 0) result.redraw = JumpTo(c, target).redraw;
  } else if (hit.columnCode == 0) {
    // A press while a name cell is still pressed is ignored, so only one cell is down at a time
    // and the mouse up releases that one.
    if (c.views.pressedNode != 0 || r < 1 || r > n) return result;
    c.views.pressedNode = r;
    result.nameCellNode = r;
    result.nameCellPressed = true;
    // syncPending tells TableMouseUp to ask for a graph refresh when this press ends.
    if (graphVisible && c.views.synchronizing) {
      c.pointer.syncPending = true;
      result.action = WindowAction::ShowNodeInGraph;
      result.node = r;
    }
  } else if (hit.columnCode > 0 && r > 0) {
    result.redraw = JumpTo(c, r).redraw;
  }
  return result;
}

void TableMouseMove(TableCommandContext& c, int32_t x, int32_t y) {
  // Only stored here; TableWheel reads it to find the zone the wheel is over.
  c.pointer.x = x;
  c.pointer.y = y;
}

TableCommandResult TableMouseUp(TableCommandContext& c) {
  TableCommandResult result;
  // Only a pressed name cell is released and drawn raised. syncPending is consumed here, so the
  // refresh is asked once per press.
  if (c.views.pressedNode > 0) {
    result.nameCellNode = c.views.pressedNode;
    result.nameCellPressed = false;
    c.views.pressedNode = 0;
    if (c.pointer.syncPending) {
      result.action = WindowAction::RefreshGraph;
      c.pointer.syncPending = false;
    }
  }
  c.pointer.mouseDownOnMain = false;
  return result;
}

TableCommandResult TableWheel(TableCommandContext& c, bool down, KeyModifiers mods) {
  if (!c.model.TableAvailable()) return {};
  TableView& t = c.table;
  // Zone 1 scrolls columns one at a time whatever the modifiers. Zone 2 scrolls rows by Step, so
  // Ctrl with the wheel moves 100 rows. Any other zone does nothing.
  switch (WheelZone(t, c.pointer.x, c.pointer.y)) {
    case 1:
      if (down && CanScrollRight(t)) {
        ++t.firstCol;
        return Redraw(TableParts::Columns);
      }
      if (!down && t.firstCol > 0) {
        --t.firstCol;
        return Redraw(TableParts::Columns);
      }
      return {};
    case 2:
      if (down && t.firstRow < t.maxFirstRow) {
        MoveRows(t, Step(mods));
        return Redraw(TableParts::Rows);
      }
      if (!down && t.firstRow > 0) {
        MoveRows(t, -Step(mods));
        return Redraw(TableParts::Rows);
      }
      return {};
    default:
      return {};
  }
}

void ResetTableState(TableView& t, MainPointer& pointer) {
  // The pointer goes back to its defaults: position 0,0 with no press and no pending sync.
  t.predecessorView = false;
  pointer = MainPointer{};
}

void DrawTableResult(Canvas& canvas, const ModelState& s, TableView& t, const TableAnchors& anchors,
                     const TableCommandResult& result) {
  // The redraw comes before the name cell, so the cell's pressed or raised look is not painted
  // over.
  if (result.redraw != TableParts::None) RedrawTableView(canvas, s, t, anchors, result.redraw);
  if (result.nameCellNode > 0)
    DrawNameCell(canvas, s, t, result.nameCellNode, result.nameCellPressed);
}

// Each flag that is on appends its mark, always in the order F1, F3, F4, F5.
std::string MainCaption(const SettingsConstants& constants, const ViewFlags& views) {
  std::string caption = "VeskGen - V. " + constants.VersionText;
  if (views.hintsOn) caption += "   [F1: Hints On]";
  if (views.synchronizing) caption += "   [F3: Synchronizing On]";
  if (views.filtersOn) caption += "   [F4: Filters On]";
  if (views.levelsOn) caption += "   [F5: Levels On]";
  return caption;
}

}  // namespace veskgen
