// The one translation of Qt's keys, mouse buttons and modifiers into the core's input enums,
// shared by both windows. Keys a window does not handle map to Other.
#pragma once

#include <Qt>

#include "app/GraphWindowLogic.h"
#include "app/TableCommands.h"

class QKeyEvent;

namespace veskgen {

// The main window's table keys, Enter and F1.
MainKey MainKeyOf(int key);
// The graph view's keys.
GraphKey GraphKeyOf(int key);
// The graph view keys that the main window passes on: F2..F5.
GraphKey MainGraphKeyOf(int key);
MouseButton MouseButtonOf(Qt::MouseButton button);
KeyModifiers ModifiersOf(Qt::KeyboardModifiers modifiers);
// The printable ASCII character the key types, or 0 for none (control characters, other
// characters, keys that type nothing).
char TypedCharacter(const QKeyEvent& event);

}  // namespace veskgen
