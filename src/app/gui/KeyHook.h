// The application-wide key hook: every key event of every window passes it before dispatch.
// A new physical key press (no auto-repeat, no Alt) requests the abort at any moment of a run
// in progress; a press inside the main window then reaches the main window's key handler
// before the focused control sees it. Installs itself on the application and removes itself
// when destroyed; the window and the run context must outlive it.
#pragma once

#include <QObject>
#include <functional>

#include "app/RunDriver.h"

class QKeyEvent;
class QWidget;

namespace veskgen {

class KeyHook : public QObject {
 public:
  KeyHook(QWidget& mainWindow, RunContext& run, std::function<void(const QKeyEvent&)> mainKey);
  ~KeyHook() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A key event reaches the filter once for every object it passes through (the platform
  // window, the focused control, its parents); a mark tells a new press from one passing on.
  struct KeyMark {
    const QEvent* event = nullptr;
    quint64 time = 0;
    int type = 0;
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    bool operator==(const KeyMark&) const = default;
  };

  QWidget& mainWindow_;
  RunContext& run_;
  std::function<void(const QKeyEvent&)> mainKey_;
  KeyMark lastKey_;      // any window: the abort
  KeyMark lastMainKey_;  // the main window's controls: its key handler
};

}  // namespace veskgen
