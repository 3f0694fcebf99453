/*
 * Filters every key event of the application and always returns false, so each event still reaches
 * its target. A press whose mark differs from the last event seen, is not auto-repeated and has no
 * Alt asks the run to abort. A press in the main window whose mark differs from the last one seen
 * there goes once to mainKey.
 */
#include "app/gui/KeyHook.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include "app/RunDriver.h"

namespace veskgen {

KeyHook::KeyHook(QWidget& mainWindow, RunContext& run,
                 std::function<void(const QKeyEvent&)> mainKey)
    : mainWindow_(mainWindow), run_(run), mainKey_(std::move(mainKey)) {
  QCoreApplication::instance()->installEventFilter(this);
}

KeyHook::~KeyHook() {
  QCoreApplication::instance()->removeEventFilter(this);
}

bool KeyHook::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
  // The release in between keeps two presses of one key apart even when they share an
  // address and a time stamp.
  auto* key = static_cast<QKeyEvent*>(event);
  const KeyMark mark{event, key->timestamp(), event->type(), key->key(), key->modifiers()};
  const bool press = event->type() == QEvent::KeyPress;
  if (press && !(mark == lastKey_) && !key->isAutoRepeat() && !(key->modifiers() & Qt::AltModifier))
    RequestAbortByKey(run_);
  lastKey_ = mark;
  // Kept apart from lastKey_, which was just overwritten with this mark and is also updated by
  // other windows' events.
  if (watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == &mainWindow_) {
    const bool seen = mark == lastMainKey_;
    lastMainKey_ = mark;
    if (press && !seen && mainKey_) mainKey_(*key);
  }
  return false;
}

}  // namespace veskgen
