// The desktop program: one AppState at full capacity, the main window, the message loop.
#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "app/AppState.h"
#include "app/gui/DesktopStart.h"
#include "app/gui/Dialogs.h"
#include "app/gui/MainWindow.h"
#include "base/Version.h"

int main(int argc, char* argv[]) {
  // Before any window: it needs no display. A settings file of that name is "./--version".
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("veskgen %s (%s)\n", veskgen::kVersionText, veskgen::SourceRevision());
    return std::fflush(stdout) == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
  }
  QApplication application(argc, argv);
  // Qt takes every category from the environment; the program wants only the user's dates and
  // times, and C number formats everywhere else.
  std::setlocale(LC_ALL, "C");
  std::setlocale(LC_TIME, "");
  QApplication::setApplicationName(QString(" VeskGen - V. ") + veskgen::kVersionText);

  std::unique_ptr<veskgen::AppState> app;
  std::unique_ptr<veskgen::MainWindow> window;
  veskgen::QtDialogs dialogs;
  const bool started = veskgen::StartOrTellNoMemory(
      [&] {
        try {
          app = std::make_unique<veskgen::AppState>(veskgen::MaxNodes);
          window = std::make_unique<veskgen::MainWindow>(*app);
          window->StartUp(argc > 1 ? argv[1] : "");
        } catch (...) {
          window.reset();
          app.reset();
          throw;
        }
      },
      dialogs);
  if (!started) return EXIT_FAILURE;

  // Designed screen-centred.
  if (const QScreen* screen = window->screen())
    window->move(screen->availableGeometry().center() - window->rect().center());
  window->show();
  // Once shown the window has its frame; with it, it must still fit the screen.
  QTimer::singleShot(0, window.get(), [&window] { window->FitToScreen(); });
  const int result = application.exec();
  window.reset();
  return result;
}
