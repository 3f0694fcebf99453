// The indicators window (F7): it lists what MeasureNetwork finds for the network on show, on
// its own thread or, without one, on the window's; while it measures nothing changes the
// network, Esc aborts, closing the program aborts and waits; a new network or weight set
// clears what it lists.
#include <QCheckBox>
#include <QKeyEvent>
#include <QtTest>
#include <atomic>
#include <thread>

#include "MainWindowUnderTest.h"
#include "analysis/NetworkMeasures.h"
#include "app/NetworkMeasuring.h"

using namespace veskgen;

class MeasuresWindowTest : public QObject, private testing::MainWindowUnderTest {
  Q_OBJECT

 private:
  std::atomic<bool> held{false};
  std::atomic<bool> release{false};

  MeasuresWindow& Measures() { return window->Measures(); }

  void Generate(const char* nodes = "1000", const char* edges = "3000") {
    c.Type(SettingsField::NumberOfNodes, nodes);
    c.Type(SettingsField::NumberOfEdges, edges);
    QTest::mouseClick(c.Generate(), Qt::LeftButton);
    QVERIFY(app->model.TableAvailable());
  }

  void PressF7() { QTest::keyClick(window.get(), Qt::Key_F7); }

  // Every measuring waits at its first poll until release.
  void HoldMeasuring() {
    held = false;
    release = false;
    Measures().optionsHook = [this](MeasureOptions& options) {
      options.abortRequested = [this] {
        held = true;
        while (!release) std::this_thread::yield();
        return false;
      };
    };
  }

  // The values listed against MeasureNetwork called directly with the network's seed.
  void ExpectListed() {
    const ModelState& s = app->model;
    MeasureOptions options;
    options.seed = static_cast<uint32_t>(s.NetworkSettings().RandomSeed);
    const NetworkMeasures direct = MeasureNetwork(s.store, s.N(), options);
    QVERIFY(direct.complete);
    for (const MeasureLine& line : MeasureLines(direct, PositiveLoopText(s.summary)))
      QCOMPARE(Measures().ValueOf(QString::fromUtf8(line.label.c_str())),
               QString::fromUtf8(line.value.c_str()));
    QCOMPARE(Measures().ValueOf("nodes"), QString::fromUtf8("1\u202F000"));
    QVERIFY(Measures().ValueOf("os").endsWith("(exact)"));
    QVERIFY(Measures().StateText().startsWith("Indicators of the network on show"));
  }

 private slots:
  void init() {
    MakeState(true);
    QVERIFY(Open());
  }

  void cleanup() { Close(); }

  void listsTheMeasuresOfTheNetworkOnShow() {
    PressF7();
    QVERIFY(Measures().isVisible());
    QVERIFY(Measures().StateText().startsWith("No finished network on show"));
    QCOMPARE(Measures().ValueOf("nodes"), QString());

    Generate();
    PressF7();
    QTRY_VERIFY(!Measures().Measuring());
    ExpectListed();
    // Up to the exact limit there is nothing to choose.
    QVERIFY(!Measures().ExactBox()->isEnabled());

    // A new weight set, then a new network: what was listed no longer belongs to it.
    const int32_t weightSet = app->model.result.WeightSetNumber;
    QTest::keyClick(window.get(), Qt::Key_W);
    QCOMPARE(app->model.result.WeightSetNumber, weightSet + 1);
    QCOMPARE(Measures().ValueOf("nodes"), QString());
    PressF7();
    QTRY_VERIFY(!Measures().Measuring());
    ExpectListed();
    Generate("1000", "2500");
    QCOMPARE(Measures().ValueOf("cnc"), QString());
  }

  // F7 in the graph view opens the same window and measures the network on show.
  void f7InTheGraphView() {
    Generate();
    QTest::keyClick(window.get(), Qt::Key_F2);
    QVERIFY(window->Graph().isVisible());
    QTest::keyClick(&window->Graph(), Qt::Key_F7);
    QVERIFY(Measures().isVisible());
    QTRY_VERIFY(!Measures().Measuring());
    ExpectListed();
  }

  void withoutAThreadMeasuresOnTheWindowThread() {
    Generate();
    Measures().threadless = true;
    PressF7();  // returns once measured
    QVERIFY(!Measures().Measuring());
    ExpectListed();
  }

  void nothingChangesTheNetworkWhileMeasuringAndEscAborts() {
    Generate();
    c.Type(SettingsField::NumberOfEdges, "2000");
    HoldMeasuring();
    PressF7();
    QVERIFY(Measures().Measuring());
    QTRY_VERIFY(held);
    const int32_t relations = app->model.result.RelationCount;
    const int32_t weightSet = app->model.result.WeightSetNumber;
    const int64_t end = app->model.projectEnd();
    QTest::mouseClick(c.Generate(), Qt::LeftButton);
    QTest::keyClick(window.get(), Qt::Key_W);
    QCOMPARE(app->model.result.RelationCount, relations);
    QCOMPARE(app->model.result.WeightSetNumber, weightSet);
    QCOMPARE(app->model.projectEnd(), end);
    QVERIFY(dialogs.requests.empty());
    QTest::mouseClick(c.Retrieve(), Qt::LeftButton);
    QVERIFY(dialogs.requests.empty());
    QVERIFY(Measures().StateText().contains("Esc aborts"));

    // Esc pressed in the main window reaches the measuring.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    release = true;
    QTRY_VERIFY(!Measures().Measuring());
    QVERIFY(Measures().StateText().startsWith("Measuring aborted"));
    QCOMPARE(Measures().ValueOf("nodes"), QString());

    // The program is free again.
    Measures().optionsHook = nullptr;
    QTest::mouseClick(c.Generate(), Qt::LeftButton);
    QCOMPARE(app->model.result.RelationCount, 2000);
    PressF7();
    QTRY_VERIFY(!Measures().Measuring());
    QCOMPARE(Measures().ValueOf("relations"), QString::fromUtf8("2\u202F000"));
  }

  void closingTheProgramAbortsAndWaits() {
    Generate();
    HoldMeasuring();
    PressF7();
    QTRY_VERIFY(held);
    // The close waits for the thread, which goes on once released and then sees the abort.
    std::thread releaser([this] {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      release = true;
    });
    QVERIFY(window->close());
    releaser.join();
    QVERIFY(!Measures().Measuring());
    QVERIFY(Measures().StateText().startsWith("Measuring aborted"));
    QVERIFY(!window->isVisible());
  }

  void closingTheProgramWhileMeasuringOnTheWindowThread() {
    Generate();
    Measures().threadless = true;
    bool closeAsked = false;
    Measures().optionsHook = [&](MeasureOptions& options) {
      options.abortRequested = [&] {
        // From inside the measuring's pump, as a click on the close button would arrive.
        if (!closeAsked) {
          closeAsked = true;
          QMetaObject::invokeMethod(
              window.get(), [&] { window->close(); }, Qt::QueuedConnection);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(45));
        return false;
      };
    };
    PressF7();
    QVERIFY(!Measures().Measuring());
    QVERIFY(Measures().StateText().startsWith("Measuring aborted"));
    QVERIFY(!window->isVisible());
  }
};

QTEST_MAIN(MeasuresWindowTest)
#include "MeasuresWindowTest.moc"
