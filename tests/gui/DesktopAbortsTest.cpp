// Aborts in the desktop program: a key press arriving through the run's message pump during
// generation, between it and the potential calculation, during the first and the backward
// pass of the potential calculation and during a new weight set, and a close request during a
// run. Each run ends in its abort state and texts with every input enabled, the buttons left
// visible say why they write nothing, and the next Generate builds a network again.
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <functional>
#include <memory>

#include "MainWindowUnderTest.h"
#include "app/AppState.h"
#include "app/gui/MainWindow.h"

using namespace veskgen;

class DesktopAbortsTest : public QObject, private testing::MainWindowUnderTest {
  Q_OBJECT

 private:
  int32_t firedAt = 0;  // the pump call that posted the key; 0 while none did

  void Generate() { QTest::mouseClick(c.Generate(), Qt::LeftButton); }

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

  // After an abort: inputs back, and a second Generate builds a whole network.
  void StillUsable() {
    QVERIFY(c.AllInputsEnabled());
    QCOMPARE(c.Export()->isVisible(), app->model.result.TrialCount > 0);
    PlainPump();
    Generate();
    QVERIFY(app->model.TableAvailable());
    QVERIFY(app->model.flags.potentialsFinished && !app->model.flags.potentialsAborted);
    QVERIFY(c.ReportLine(1).startsWith("1.000 nodes"));
    QVERIFY(!c.ReportLine(4).contains("aborted"));
  }

  static bool Generating(const RunFlags& f) {
    return f.running && f.generationStarted && !f.potentialsPhase;
  }

 private slots:
  void init() {
    MakeState(true);
    QVERIFY(Open());
    // No negative weights: the potentials always exist, so both passes run.
    c.Box(SettingBox::NoNegativeWeights)->setChecked(true);
    c.Type(SettingsField::NumberOfNodes, "1000");
    c.Type(SettingsField::NumberOfEdges, "3000");
  }

  void cleanup() { Close(); }

  void keyDuringGeneration() {
    AtPump(Generating);
    Generate();
    QVERIFY(firedAt > 0);
    const RunFlags& f = app->model.flags;
    QVERIFY(f.abortRequested && f.generationAborted);
    QVERIFY(!f.potentialsStarted);
    QVERIFY(!app->model.TableAvailable());
    QVERIFY(c.ReportLine(1).startsWith("Task aborted at "));
    QVERIFY(c.ReportLine(1).endsWith(" % of generating spanning tree"));
    for (int line = 2; line <= 4; ++line) QCOMPARE(c.ReportLine(line), QString());
    StillUsable();
  }

  // What the buttons an aborted generation leaves visible do: say why, write and count nothing.
  void buttonsAfterAnAbortedGenerationSayWhy() {
    // Keyed once relations exist, so that the buttons show.
    AtPump(
        [this](const RunFlags& f) { return Generating(f) && app->model.result.RelationCount > 0; });
    Generate();
    QVERIFY(app->model.flags.generationAborted);
    QVERIFY(c.Export()->isVisible() && c.Export()->isEnabled());
    PlainPump();
    const QString line5 = c.ReportLine(5);
    QTest::mouseClick(c.Estimate(), Qt::LeftButton);
    QTest::mouseClick(c.Export(), Qt::LeftButton);
    QCOMPARE(dialogs.informations.size(), size_t{2});
    for (const QString& text : dialogs.informations)
      QVERIFY2(text.startsWith("Not executed! - The generation was aborted"), qPrintable(text));
    QVERIFY(dialogs.requests.empty());  // no file dialog
    QCOMPARE(c.ReportLine(5), line5);
    // The statistics panel says why it is empty (white, not erased to silver), also once the
    // window's surface is made anew for a new size.
    const auto panelShown = [this] {
      const PanelRect& r = app->table.panels.StatisticsRect;
      return window->BackingImage().pixelColor(r.right - 4, r.bottom - 4) == QColor(Qt::white);
    };
    QVERIFY(panelShown());
    const QSize clientBefore = window->Client().size();
    window->resize(window->width(), window->height() - 40);
    QTRY_VERIFY(window->Client().size() != clientBefore);
    QVERIFY(panelShown());
    StillUsable();
  }

  // A key between the generation and the potentials (the status update that announces them)
  // aborts the calculation that would come next.
  void keyBetweenGenerationAndPotentials() {
    AtPump([](const RunFlags& f) {
      return f.generationStarted && f.generationFinished && !f.running && !f.potentialsStarted;
    });
    Generate();
    QVERIFY(firedAt > 0);
    const ModelState& s = app->model;
    QVERIFY(!s.flags.generationAborted);
    QVERIFY(s.flags.potentialsStarted && s.flags.potentialsAborted);
    QVERIFY(c.ReportLine(4).endsWith(QString("; Calc.aborted at 0/%1").arg(s.result.BanditCount)));
    // The network is on show, but Export refuses after an abort and says so.
    QVERIFY(s.TableAvailable());
    PlainPump();
    QTest::mouseClick(c.Export(), Qt::LeftButton);
    QCOMPARE(dialogs.informations.size(), size_t{1});
    QVERIFY(dialogs.informations[0].contains("time potentials were not calculated"));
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
    QVERIFY(c.ReportLine(4).endsWith(QString("; Calc.aborted at %1/%2")
                                         .arg(s.potentials.potentialPasses)
                                         .arg(s.result.BanditCount)));
    QVERIFY(c.Estimate()->isVisible() && c.Export()->isVisible());

    // The abort stays until the next Generate: a new weight set only shows the abort message.
    PlainPump();
    QTest::keyClick(window.get(), Qt::Key_W);
    QCOMPARE(dialogs.confirmations.size(), size_t{1});
    QVERIFY(c.ReportLine(1).startsWith("Task aborted at "));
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
    QVERIFY(c.ReportLine(4).contains("; TPMax: "));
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
    QVERIFY(c.ReportLine(4).contains("; Calc.aborted at "));
    StillUsable();
  }

  // W typed ahead reaches a Generate's first message pump, before the generator sets
  // `running`, while the previous network is still on show: no new weight set starts inside
  // the run, the inputs stay disabled until the run ends, and the key aborts the generation
  // as any key pressed during a run does.
  void noRunStartsInsideARun() {
    PlainPump();
    Generate();
    QVERIFY(app->model.TableAvailable());
    int32_t pumps = 0;
    bool enabledMidRun = false;
    app->model.PumpMessages.Install([&] {
      if (++pumps == 1)
        QCoreApplication::postEvent(
            window.get(), new QKeyEvent(QEvent::KeyPress, Qt::Key_W, Qt::NoModifier, "w"));
      QCoreApplication::processEvents();
      if (pumps > 1 && c.Generate()->isEnabled()) enabledMidRun = true;
    });
    Generate();
    QVERIFY(pumps > 2);
    QVERIFY(dialogs.confirmations.empty());
    QVERIFY(!enabledMidRun);
    QCOMPARE(app->model.result.WeightSetNumber, 1);
    QVERIFY(app->model.flags.generationAborted && !app->model.flags.potentialsStarted);
    QVERIFY(c.ReportLine(1).startsWith("Task aborted at "));
    QVERIFY(c.AllInputsEnabled());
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
    QVERIFY(c.ReportLine(1).startsWith("Task aborted at "));
    QVERIFY(!window->isVisible());
    QCOMPARE(dialogs.confirmations.size(), size_t{2});
  }
};

QTEST_MAIN(DesktopAbortsTest)
#include "DesktopAbortsTest.moc"
