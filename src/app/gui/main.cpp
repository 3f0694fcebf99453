// The desktop program: one AppState at full capacity, the main window, the message loop.
#include <QApplication>
#include <QScreen>
#include <clocale>
#include <memory>

#include "app/AppState.h"
#include "app/gui/MainWindow.h"
#include "distributions/WeightDistribution.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  // Qt takes every category from the environment; the program wants only the user's dates and
  // times, and C number formats everywhere else.
  std::setlocale(LC_ALL, "C");
  std::setlocale(LC_TIME, "");
  QApplication::setApplicationName(QString(" VeskGen - V. ") + veskgen::kVersionText);

  auto app = std::make_unique<veskgen::AppState>(veskgen::MaxNodes);
  app->model.random.SeedFromClock();
  veskgen::InitWeightDistribution(app->model.distribution);

  veskgen::MainWindow window(*app);
  window.StartUp(argc > 1 ? argv[1] : "");
  // Designed screen-centred.
  if (const QScreen* screen = window.screen())
    window.move(screen->availableGeometry().center() - window.rect().center());
  window.show();
  return application.exec();
}
