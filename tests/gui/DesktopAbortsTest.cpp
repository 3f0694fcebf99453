// Aborts in the desktop program: a key press arriving through the run's message pump during
// generation, during the first and the backward pass of the potential calculation and during
// a new weight set, and a close request during a run. Each run ends in its abort state and
// texts with every input enabled, and the next Generate builds a network again.
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <functional>
#include <memory>

#include "FakeDialogs.h"
#include "app/AppState.h"
#include "app/gui/MainWindow.h"

using namespace veskgen;

class DesktopAbortsTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<AppState> app;
  testing::FakeDialogs dialogs;
  std::unique_ptr<MainWindow> window;
  int32_t firedAt = 0;  // the pump call that posted the key; 0 while none did

  template <typename T>
  T* Find(const QString& name) {
    T* child = window->findChild<T*>(name);
    if (!child) qFatal("no child %s", qPrintable(name));
    return child;
  }
  QString Label(int k) { return Find<QLabel>(QString("Label%1").arg(k))->text(); }
  QPushButton* Button(int k) { return Find<QPushButton>(QString("Button%1").arg(k)); }

  void Type(int k, const QString& text) {
    QLineEdit* edit = Find<QLineEdit>(QString("Edit%1").arg(k));
    edit->setFocus(Qt::MouseFocusReason);
    edit->setText(text);
    window->setFocus(Qt::MouseFocusReason);
  }

  void Generate() { QTest::mouseClick(Button(1), Qt::LeftButton); }

  // At the first pump that finds the run where `when` says, act (by default: a key press
  // posted to the main window, as the platform would queue it); then pump as the program does.
  void AtPump(std::function<bool(const RunFlags&)> when, std::function<void()> act = {}) {
    firedAt = 0;
    app->model.PumpMessages.Install([this, when, act, calls = 0]() mutable {
      ++calls;
      if (firedAt == 0 && when(app->model.flags)) {
        firedAt = calls;
        if (act)
          act();
        else
          QCoreApplication::postEvent(
              window.get(), new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
      }
      QCoreApplication::processEvents();
    });
  }

  void PlainPump() {
    app->model.PumpMessages.Install([] { QCoreApplication::processEvents(); });
  }

  bool AllInputsEnabled() {
    for (int k = 1; k <= 8; ++k)
      if (!Button(k)->isEnabled()) return false;
    return Find<QLineEdit>("Edit2")->isEnabled() && Find<QCheckBox>("CheckBox1")->isEnabled();
  }

  // After an abort: inputs back, and a second Generate builds a whole network.
  void StillUsable() {
    QVERIFY(AllInputsEnabled());
    QCOMPARE(Button(4)->isVisible(), app->model.result.TrialCount > 0);
    PlainPump();
    Generate();
    QVERIFY(app->model.TableAvailable());
    QVERIFY(app->model.flags.potentialsFinished && !app->model.flags.potentialsAborted);
    QVERIFY(Label(6).startsWith("1.000 nodes"));
    QVERIFY(!Label(9).contains("aborted"));
  }

  static bool Generating(const RunFlags& f) {
    return f.running && f.generationStarted && !f.potentialsPhase;
  }

 private slots:
  void init() {
    app = std::make_unique<AppState>(5'000);
    InitWeightDistribution(app->model.distribution);
    dialogs = testing::FakeDialogs();
    dialogs.confirmAnswer = true;
    window = std::make_unique<MainWindow>(*app, &dialogs);
    window->StartUp("");
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    // No negative weights: the potentials always exist, so both passes run.
    Find<QCheckBox>("CheckBox2")->setChecked(true);
    Type(2, "1000");
    Type(3, "3000");
  }

  void cleanup() {
    window.reset();
    app.reset();
  }

  void keyDuringGeneration() {
    AtPump(Generating);
    Generate();
    QVERIFY(firedAt > 0);
    const RunFlags& f = app->model.flags;
    QVERIFY(f.abortRequested && f.generationAborted);
    QVERIFY(!f.potentialsStarted);
    QVERIFY(!app->model.TableAvailable());
    QVERIFY(Label(6).startsWith("Task aborted at "));
    QVERIFY(Label(6).endsWith(" % of generating spanning tree"));
    for (int k = 7; k <= 9; ++k) QCOMPARE(Label(k), QString());
    StillUsable();
  }

  void keyDuringTheFirstPass() {
    AtPump([this](const RunFlags& f) { return f.potentialsPhase && app->model.maxEarly() == 0; });
    Generate();
    QVERIFY(firedAt > 0);
    const ModelState& s = app->model;
    QVERIFY(s.flags.potentialsAborted && !s.flags.generationAborted);
    QCOMPARE(s.maxEarly(), int64_t{0});
    QCOMPARE(s.projectEnd(), int64_t{0});
    QVERIFY(Label(9).endsWith(QString("; Calc.aborted at %1/%2")
                                  .arg(s.potentials.potentialPasses)
                                  .arg(s.result.BanditCount)));
    QVERIFY(Button(3)->isVisible() && Button(4)->isVisible());

    // The abort stays until the next Generate: a new weight set only shows the abort message.
    PlainPump();
    QTest::keyClick(window.get(), Qt::Key_W);
    QCOMPARE(dialogs.confirmations.size(), size_t{1});
    QVERIFY(Label(6).startsWith("Task aborted at "));
    QCOMPARE(s.result.WeightSetNumber, 2);
    StillUsable();
  }

  void keyDuringTheBackwardPass() {
    AtPump([this](const RunFlags& f) { return f.potentialsPhase && app->model.maxEarly() > 0; });
    Generate();
    QVERIFY(firedAt > 0);
    const ModelState& s = app->model;
    QVERIFY(s.flags.potentialsAborted);
    // The first pass completed, so the report shows the project's length, not the abort.
    QVERIFY(s.maxEarly() > 0);
    QVERIFY(Label(9).contains("; TPMax: "));
    QVERIFY(app->model.TableAvailable());
    StillUsable();
  }

  void keyDuringANewWeightSet() {
    PlainPump();
    Generate();
    QVERIFY(app->model.TableAvailable());
    AtPump([](const RunFlags& f) { return f.potentialsPhase; });
    QTest::keyClick(window.get(), Qt::Key_W);
    QVERIFY(firedAt > 0);
    QVERIFY(app->model.flags.potentialsAborted);
    QCOMPARE(app->model.result.WeightSetNumber, 2);
    QVERIFY(Label(9).contains("; Calc.aborted at "));
    StillUsable();
  }

  void closeRequestsDuringARun() {
    // Answered No: the run goes on to its end and the window stays.
    dialogs.confirmAnswer = false;
    AtPump(Generating, [this] { QVERIFY(!window->close()); });
    Generate();
    QVERIFY(firedAt > 0);
    QVERIFY(!app->model.flags.abortRequested);
    QVERIFY(app->model.TableAvailable());
    QVERIFY(window->isVisible());

    // Answered Yes during generation: the run aborts, then the window closes.
    dialogs.confirmAnswer = true;
    AtPump(Generating, [this] { QVERIFY(!window->close()); });
    Generate();
    QVERIFY(app->model.flags.generationAborted);
    QVERIFY(Label(6).startsWith("Task aborted at "));
    QVERIFY(!window->isVisible());
    QCOMPARE(dialogs.confirmations.size(), size_t{2});
  }
};

QTEST_MAIN(DesktopAbortsTest)
#include "DesktopAbortsTest.moc"
