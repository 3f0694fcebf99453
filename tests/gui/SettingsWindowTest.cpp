// The main window's settings inputs, key hook, close query and settings diagram, with real
// widgets and events on the offscreen platform.
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "FakeDialogs.h"
#include "app/AppState.h"
#include "app/gui/MainWindow.h"
#include "app/gui/UpDown.h"

using namespace veskgen;

class SettingsWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<AppState> app;
  testing::FakeDialogs dialogs;
  std::unique_ptr<MainWindow> window;

  template <typename T>
  T* Find(const char* name) {
    T* child = window->findChild<T*>(name);
    if (!child) qFatal("no child %s", name);
    return child;
  }
  QLineEdit* Edit(int k) { return Find<QLineEdit>(qPrintable(QString("Edit%1").arg(k))); }
  UpDown* Spinner(int k) { return Find<UpDown>(qPrintable(QString("UpDown%1").arg(k))); }
  QCheckBox* Box(int k) { return Find<QCheckBox>(qPrintable(QString("CheckBox%1").arg(k))); }
  QPushButton* Button(int k) { return Find<QPushButton>(qPrintable(QString("Button%1").arg(k))); }

  // Types into the field as a user would and moves the focus away, which runs its check.
  void Type(int k, const QString& text) {
    QLineEdit* edit = Edit(k);
    edit->setFocus(Qt::MouseFocusReason);
    QVERIFY(edit->hasFocus());
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
    window->setFocus(Qt::MouseFocusReason);
    QVERIFY(!edit->hasFocus());
  }

  QColor Pixel(int x, int y) { return window->BackingImage().pixelColor(x, y); }

 private slots:
  void init() {
    app = std::make_unique<AppState>(5'000);
    InitWeightDistribution(app->model.distribution);
    dialogs = testing::FakeDialogs();
    window = std::make_unique<MainWindow>(*app, &dialogs);
    window->StartUp("");
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
  }

  void cleanup() {
    dialogs.confirmAnswer = true;
    window.reset();
    app.reset();
  }

  void windowAtStart() {
    QCOMPARE(window->objectName(), QString("TForm1"));
    QCOMPARE(window->windowTitle(), QString("VeskGen - V. 3.2"));
    QCOMPARE(window->palette().color(QPalette::Window), QColor(192, 192, 192));
    QCOMPARE(Box(6)->text(), QString(" GTM Scheme Features"));
    QVERIFY(Box(6)->y() < Box(1)->y() && Box(4)->y() < Box(5)->y());
    QCOMPARE(Edit(2)->text(), QString("100000"));
    QCOMPARE(Edit(3)->text(), QString("200000"));
    QCOMPARE(Edit(9)->text(), QString("100"));
    QCOMPARE(Edit(3)->maxLength(), 8);
    QCOMPARE(Spinner(1)->Position(), 16);
    QCOMPARE(Spinner(2)->Position(), 17);
    QCOMPARE(Spinner(8)->Position(), 100);
    QVERIFY(Box(3)->isChecked() && Box(4)->isChecked());
    QVERIFY(!Edit(1)->isVisible());
    QVERIFY(!Button(3)->isVisible() && !Button(4)->isVisible());
    for (int k = 6; k <= 11; ++k)
      QVERIFY(Find<QLabel>(qPrintable(QString("Label%1").arg(k)))->text().isEmpty());
    QCOMPARE(QString::fromStdString(app->model.constants.SettingsFileName),
             QString("Actual.VeskS"));
    // No hints until they are switched on.
    QVERIFY(Edit(2)->toolTip().isEmpty());
    // The whole window fits a 1366 x 768 screen.
    QVERIFY(window->frameGeometry().width() <= 1366 && window->frameGeometry().height() <= 768);
  }

  void coinRangeFieldsClampAndMoveTheirSpinner() {
    Type(2, "50");
    QCOMPARE(Edit(2)->text(), QString("100"));
    QCOMPARE(Spinner(1)->Position(), 7);
    Type(2, "3000000");
    QCOMPARE(Edit(2)->text(), QString("2000000"));
    QCOMPARE(Spinner(1)->Position(), 20);
    // Only digits can be typed: "-5" arrives as 5 and is raised to the lowest value.
    Type(4, "-5");
    QCOMPARE(Edit(4)->text(), QString("5"));
    QCOMPARE(Spinner(3)->Position(), 3);
  }

  void aValueBetweenStepsSitsOnTheStepBelow() {
    Type(2, "150");
    QCOMPARE(app->model.settings.NumberOfNodes, 150);
    QCOMPARE(Spinner(1)->Position(), 7);
    QTest::mouseClick(Spinner(1)->DownButton(), Qt::LeftButton);
    QCOMPARE(app->model.settings.NumberOfNodes, 150);
    QCOMPARE(Edit(2)->text(), QString("150"));
    QTest::mouseClick(Spinner(1)->UpButton(), Qt::LeftButton);
    QCOMPARE(app->model.settings.NumberOfNodes, 200);
    QCOMPARE(Edit(2)->text(), QString("200"));
    QCOMPARE(Spinner(1)->Position(), 8);
  }

  void nodesAndEdgesAreTied() {
    Type(2, "1000");
    Type(3, "10000");
    Type(2, "200");
    QCOMPARE(Edit(3)->text(), QString("2000"));
    QCOMPARE(Spinner(2)->Position(), 11);
    Type(2, "100");
    Type(3, "1500");
    QCOMPARE(Edit(2)->text(), QString("100"));
    QCOMPARE(Edit(3)->text(), QString("1500"));
    // An empty field keeps its value.
    Type(3, "");
    QCOMPARE(Edit(3)->text(), QString("1500"));
    QCOMPARE(app->model.settings.NumberOfEdges, 1'500);
  }

  void uniformFieldsAndSpinners() {
    Type(7, "30");
    Type(7, "101");
    QCOMPARE(Edit(7)->text(), QString("30"));
    QCOMPARE(Spinner(6)->Position(), 30);
    Type(9, "99");
    std::array<int32_t, 9> before{};
    for (int k = 1; k <= 8; ++k) before[k] = Spinner(k)->Position();
    QTest::mouseClick(Spinner(8)->UpButton(), Qt::LeftButton);
    QCOMPARE(Edit(9)->text(), QString("100"));
    QCOMPARE(Spinner(8)->Position(), 100);
    for (int k = 1; k <= 7; ++k) QCOMPARE(Spinner(k)->Position(), before[k]);
    // At the top the arrow does nothing.
    QTest::mouseClick(Spinner(8)->UpButton(), Qt::LeftButton);
    QCOMPARE(app->model.settings.NoMix, 100);
  }

  void checkBoxCascade() {
    QTest::mouseClick(Box(3), Qt::LeftButton);
    QVERIFY(!Box(3)->isChecked());
    QVERIFY(!Box(4)->isChecked());
    QVERIFY(!app->model.settings.ConnectedForSure && !app->model.settings.SingleCriticalPath);
    QTest::mouseClick(Box(4), Qt::LeftButton);
    QVERIFY(Box(3)->isChecked() && Box(4)->isChecked());
    QVERIFY(app->model.settings.ConnectedForSure && app->model.settings.SingleCriticalPath);
    // A box click takes the focus from the inputs; GTM Scheme Features does not.
    QVERIFY(window->hasFocus());
    QTest::mouseClick(Box(5), Qt::LeftButton);
    QVERIFY(Edit(1)->isVisible());
    QCOMPARE(Edit(1)->text(), QString::number(app->model.settings.RandomSeed));
    QTest::mouseClick(Box(5), Qt::LeftButton);
    QVERIFY(!Edit(1)->isVisible());
  }

  void seedFieldReleasesTheSeedOfTheNetworkOnShow() {
    QTest::mouseClick(Box(5), Qt::LeftButton);
    app->model.result.TrialCount = 3;
    app->model.summary.seed = 77;
    Type(7, "40");
    Type(1, "77");
    QVERIFY(Box(5)->isChecked());
    QCOMPARE(Edit(7)->text(), QString("40"));
    Type(1, "-78");
    QCOMPARE(app->model.settings.RandomSeed, -78);
    QVERIFY(!Box(5)->isChecked());
    QVERIFY(!app->model.settings.KeepRandomSeed);
    QVERIFY(!Edit(1)->isVisible());
    QCOMPARE(Edit(7)->text(), QString("0"));
    QCOMPARE(Spinner(6)->Position(), 0);
  }

  void hintsFollowTheSwitchAtTheNextTick() {
    app->views.hintsOn = true;
    window->TimerTick();
    QCOMPARE(Edit(2)->toolTip(), QString("Valid range: 100 - 2.000.000"));
    QCOMPARE(Spinner(1)->toolTip(), QString("Coin-range pacing"));
    QCOMPARE(Button(5)->toolTip(),
             QString("Set Beta distribution ... (Use the pointer to set P1 and P2 parameters)"));
    QCOMPARE(window->windowTitle(), QString("VeskGen - V. 3.2   [F1: Hints On]"));
    app->views.hintsOn = false;
    window->TimerTick();
    QVERIFY(Edit(2)->toolTip().isEmpty());
  }

  void keyHookActsOncePerPressWhileRunning() {
    RunFlags& flags = app->model.flags;
    // A repeated character would abort through the character handler; the hook alone is
    // tested with a key that types nothing.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, QString(), true);
    QKeyEvent withAlt(QEvent::KeyPress, Qt::Key_A, Qt::AltModifier, "a");
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(window.get(), &press);
    QVERIFY(!flags.abortRequested);  // no run
    flags.running = true;
    flags.potentialsStarted = true;
    QApplication::sendEvent(window.get(), &repeat);
    QApplication::sendEvent(window.get(), &withAlt);
    QVERIFY(!flags.abortRequested);
    QKeyEvent again(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(Edit(2), &again);
    QVERIFY(flags.abortRequested);
    QVERIFY(flags.potentialsAborted);
    flags.running = false;
  }

  void closeQuery() {
    dialogs.confirmAnswer = false;
    QVERIFY(!window->close());
    QVERIFY(window->isVisible());
    QCOMPARE(dialogs.confirmations.back(), QString("Confirm E X I T session !"));
    dialogs.confirmAnswer = true;
    QVERIFY(window->close());
  }

  void settingsDiagram() {
    const WeightDistribution& d = app->model.distribution;
    // A 100 x 100 square centred over the four buttons, half a button height above them.
    const QRect b = Button(5)->geometry(), n = Button(8)->geometry();
    QCOMPARE(d.Right - d.Left, 100);
    QCOMPARE((d.Left + d.Right) / 2, (b.x() + n.x() + n.width()) / 2);
    QCOMPARE(d.Bottom, b.y() - b.height() / 2);

    auto redInFrame = [&] {
      int count = 0;
      for (int y = d.Top; y <= d.Bottom; ++y)
        for (int x = d.Left; x <= d.Right; ++x) count += Pixel(x, y) == QColor(255, 0, 0);
      return count;
    };
    const QColor paper = Pixel(d.Left + 5, d.Top + 5);
    QCOMPARE(paper, QColor(255, 255, 255));
    QCOMPARE(redInFrame(), 0);  // Constant: no cross

    QTest::mouseClick(Button(8), Qt::LeftButton);  // N
    QCOMPARE(d.Kind, DistributionKind::Normal);
    const int px = d.Left + 50, py = d.Top + 50;
    for (auto [x, y] : {std::pair{px - 1, py}, {px, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}})
      QCOMPARE(Pixel(x, y), QColor(255, 0, 0));
    QVERIFY(Pixel(px + 2, py) != QColor(255, 0, 0));  // lines end before their end point
    QVERIFY(Pixel(px, py + 2) != QColor(255, 0, 0));
    QCOMPARE(redInFrame(), 5);

    // Pressing and dragging move the cross and the parameters.
    QTest::mousePress(window.get(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(d.Left + 20, d.Top + 70));
    QCOMPARE(d.P1, 20);
    QCOMPARE(d.P2, 70);
    QMouseEvent move(QEvent::MouseMove, QPointF(d.Left + 30, d.Top + 80),
                     QPointF(window->mapToGlobal(QPoint(d.Left + 30, d.Top + 80))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &move);
    QTest::mouseRelease(window.get(), Qt::LeftButton, Qt::NoModifier,
                        QPoint(d.Left + 30, d.Top + 80));
    QCOMPARE(d.P1, 30);
    QCOMPARE(d.P2, 80);
    QCOMPARE(Pixel(d.Left + 30, d.Top + 80), QColor(255, 0, 0));
    QVERIFY(Pixel(d.Left + 20, d.Top + 70) != QColor(255, 0, 0));

    // Back to Constant: the red cross is gone, the parameters stay and the pointer does nothing.
    QTest::mouseClick(Button(6), Qt::LeftButton);
    QCOMPARE(redInFrame(), 0);
    QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(d.Left + 60, d.Top + 60));
    QCOMPARE(d.P1, 30);
  }
};

QTEST_MAIN(SettingsWindowTest)
#include "SettingsWindowTest.moc"
