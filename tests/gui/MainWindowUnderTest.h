// A main window on a fresh state for widget tests: the state, the answers of its dialogs, the
// window, and the finders of its controls. Test classes take it as a base and use its members.
#pragma once

#include <QtTest>
#include <memory>
#include <string>

#include "FakeDialogs.h"
#include "MainWindowControls.h"
#include "app/AppState.h"
#include "app/gui/MainWindow.h"
#include "distributions/WeightDistribution.h"

namespace veskgen::testing {

class MainWindowUnderTest {
 protected:
  std::unique_ptr<AppState> app;
  FakeDialogs dialogs;
  std::unique_ptr<MainWindow> window;
  MainWindowControls c;

  // A fresh state for 5,000 nodes; the dialogs confirm as confirm says.
  void MakeState(bool confirm) {
    app = std::make_unique<AppState>(5'000);
    InitWeightDistribution(app->model.distribution);
    dialogs = FakeDialogs();
    dialogs.confirmAnswer = confirm;
  }
  // The window on the state, started as the program starts with commandLineFile and shown;
  // true once it is active.
  bool Open(const std::string& commandLineFile = "") {
    window = std::make_unique<MainWindow>(*app, &dialogs);
    window->StartUp(commandLineFile);
    window->show();
    c = MainWindowControls(window.get());
    return QTest::qWaitForWindowActive(window.get());
  }
  void Close() {
    window.reset();
    app.reset();
  }
};

}  // namespace veskgen::testing
