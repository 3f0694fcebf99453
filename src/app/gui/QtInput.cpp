/*
 * Maps Qt key codes, mouse buttons and modifier flags to the core's input enums using plain
 * switches. Anything not listed maps to the enum's Other. MainGraphKeyOf reuses GraphKeyOf and
 * keeps only F2 to F5, so the main window never forwards arrows, paging or Home/End to the graph
 * view.
 */
#include "app/gui/QtInput.h"

#include <QKeyEvent>

namespace veskgen {

MainKey MainKeyOf(int key) {
  switch (key) {
    case Qt::Key_Left:
      return MainKey::Left;
    case Qt::Key_Right:
      return MainKey::Right;
    case Qt::Key_Up:
      return MainKey::Up;
    case Qt::Key_Down:
      return MainKey::Down;
    case Qt::Key_PageUp:
      return MainKey::PageUp;
    case Qt::Key_PageDown:
      return MainKey::PageDown;
    case Qt::Key_Home:
      return MainKey::Home;
    case Qt::Key_End:
      return MainKey::End;
    case Qt::Key_Return:
    // The main Return key and the keypad Enter both count as Enter.
    case Qt::Key_Enter:
      return MainKey::Enter;
    case Qt::Key_F1:
      return MainKey::F1;
    default:
      return MainKey::Other;
  }
}

GraphKey GraphKeyOf(int key) {
  switch (key) {
    case Qt::Key_Home:
      return GraphKey::Home;
    case Qt::Key_End:
      return GraphKey::End;
    case Qt::Key_Up:
      return GraphKey::Up;
    case Qt::Key_Down:
      return GraphKey::Down;
    case Qt::Key_PageUp:
      return GraphKey::PageUp;
    case Qt::Key_PageDown:
      return GraphKey::PageDown;
    case Qt::Key_Left:
      return GraphKey::Left;
    case Qt::Key_Right:
      return GraphKey::Right;
    case Qt::Key_F1:
      return GraphKey::F1;
    case Qt::Key_F2:
      return GraphKey::F2;
    case Qt::Key_F3:
      return GraphKey::F3;
    case Qt::Key_F4:
      return GraphKey::F4;
    case Qt::Key_F5:
      return GraphKey::F5;
    default:
      return GraphKey::Other;
  }
}

GraphKey MainGraphKeyOf(int key) {
  const GraphKey graphKey = GraphKeyOf(key);
  // Every other graph key, including F1, is dropped to Other, so the main window handles it
  // itself.
  const bool passedOn = graphKey == GraphKey::F2 || graphKey == GraphKey::F3 ||
                        graphKey == GraphKey::F4 || graphKey == GraphKey::F5;
  return passedOn ? graphKey : GraphKey::Other;
}

MouseButton MouseButtonOf(Qt::MouseButton button) {
  if (button == Qt::RightButton) return MouseButton::Right;
  // Any button other than left or right, including extra side buttons, reads as Middle.
  return button == Qt::LeftButton ? MouseButton::Left : MouseButton::Middle;
}

KeyModifiers ModifiersOf(Qt::KeyboardModifiers modifiers) {
  // The first flag is Shift and the second is Control; Alt and Meta are not carried.
  return {(modifiers & Qt::ShiftModifier) != 0, (modifiers & Qt::ControlModifier) != 0};
}

char TypedCharacter(const QKeyEvent& event) {
  const QString text = event.text();
  // Only a single character from 32 to 126 passes. For example, Tab (9), Delete (127), an accented
  // letter or a multi-character input method text all give 0.
  if (text.size() != 1 || text[0].unicode() < 32 || text[0].unicode() >= 127) return 0;
  return static_cast<char>(text[0].unicode());
}

}  // namespace veskgen
