// The main window's settings inputs, key hook, close query and settings diagram, with real
// widgets and events on the offscreen platform.
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "MainWindowUnderTest.h"
#include "app/AppState.h"
#include "app/gui/MainWindow.h"
#include "app/gui/UpDown.h"

using namespace veskgen;

// Each slot starts from a fresh state and window made by init and closed again by cleanup. The
// slots do not depend on each other's order.
class SettingsWindowTest : public QObject, private testing::MainWindowUnderTest {
  Q_OBJECT

 private:
  // Types into the field as a user would and moves the focus away, which runs its check.
  void Type(SettingsField field, const QString& text) {
    QLineEdit* edit = c.Edit(field);
    // The field must hold the focus so that moving the focus away afterwards runs its check.
    edit->setFocus(Qt::MouseFocusReason);
    QVERIFY(edit->hasFocus());
    // Selecting all and deleting clears the old text. The typed text then replaces the old value
    // instead of joining it.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
    // A failed QVERIFY in this helper returns only from the helper. The caller's next comparison
    // then shows the wrong value.
    window->setFocus(Qt::MouseFocusReason);
    QVERIFY(!edit->hasFocus());
  }

  // Reads the window's backing image in the same coordinates as the distribution's Left, Top,
  // Right and Bottom.
  QColor Pixel(int x, int y) { return window->BackingImage().pixelColor(x, y); }

 private slots:
  void init() {
    // Unlike RunAndFilesWindowTest, the state is made with false.
    MakeState(false);
    QVERIFY(Open());
  }

  void cleanup() {
    // Reset because closeQuery sets it to false. Without this, cleanup's Close would be refused.
    dialogs.confirmAnswer = true;
    Close();
  }

  void windowAtStart() {
    QCOMPARE(window->objectName(), QString("TForm1"));
    QCOMPARE(window->windowTitle(), QString("VeskGen - V. 3.2"));
    QCOMPARE(window->palette().color(QPalette::Window), QColor(192, 192, 192));
    QCOMPARE(c.Box(SettingBox::GTMSchemeFeatures)->text(), QString(" GTM Scheme Features"));
    // The checkbox order on screen: GTM Scheme Features above Upper Triangle Coding, and Single
    // Critical Path above Keep Random Seed.
    QVERIFY(c.Box(SettingBox::GTMSchemeFeatures)->y() <
                c.Box(SettingBox::UpperTriangleCoding)->y() &&
            c.Box(SettingBox::SingleCriticalPath)->y() < c.Box(SettingBox::KeepRandomSeed)->y());
    QCOMPARE(c.Edit(SettingsField::NumberOfNodes)->text(), QString("100000"));
    QCOMPARE(c.Edit(SettingsField::NumberOfEdges)->text(), QString("200000"));
    QCOMPARE(c.Edit(SettingsField::NoMix)->text(), QString("100"));
    QCOMPARE(c.Edit(SettingsField::NumberOfEdges)->maxLength(), 8);
    // Nodes and relations move in coin steps 1, 2, 5, 10, 20, 50 and so on. 100,000 sits on
    // position 16, 200,000 on 17 and 2,000,000 on 20, while NoMix's position equals its value.
    QCOMPARE(c.Spinner(SettingsField::NumberOfNodes)->Position(), 16);
    QCOMPARE(c.Spinner(SettingsField::NumberOfEdges)->Position(), 17);
    QCOMPARE(c.Spinner(SettingsField::NoMix)->Position(), 100);
    QVERIFY(c.Box(SettingBox::ConnectedForSure)->isChecked() &&
            c.Box(SettingBox::SingleCriticalPath)->isChecked());
    QVERIFY(!c.Edit(SettingsField::RandomSeed)->isVisible());
    // The seed box starts right of the " Keep Random Seed" caption and ends before the report.
    const QCheckBox* keep = c.Box(SettingBox::KeepRandomSeed);
    const QRect seed = c.Edit(SettingsField::RandomSeed)->geometry();
    // The seed field may not cover the caption as the checkbox would size it, nor the checkbox
    // itself.
    QVERIFY(keep->x() + keep->sizeHint().width() <= seed.x());
    QVERIFY(keep->geometry().right() < seed.x());
    // The seed field also ends before the first report line starts.
    QVERIFY(seed.right() < c.ReportLabel(1)->x());
    QVERIFY(!c.Estimate()->isVisible() && !c.Export()->isVisible());
    for (int line = 1; line <= 6; ++line) QVERIFY(c.ReportLine(line).isEmpty());
    QCOMPARE(QString::fromStdString(app->model.constants.SettingsFileName),
             QString("Actual.VeskS"));
    // No hints until they are switched on.
    QVERIFY(c.Edit(SettingsField::NumberOfNodes)->toolTip().isEmpty());
    // The whole window fits a 1366 x 768 screen.
    QVERIFY(window->frameGeometry().width() <= 1366 && window->frameGeometry().height() <= 768);
  }

  void coinRangeFieldsClampAndMoveTheirSpinner() {
    // 1 is below the lowest node count and becomes 2, with the spinner on step 2.
    Type(SettingsField::NumberOfNodes, "1");
    QCOMPARE(c.Edit(SettingsField::NumberOfNodes)->text(), QString("2"));
    QCOMPARE(c.Spinner(SettingsField::NumberOfNodes)->Position(), 2);
    // 0 relations are raised to 1, the first coin step.
    Type(SettingsField::NumberOfEdges, "0");
    QCOMPARE(c.Edit(SettingsField::NumberOfEdges)->text(), QString("1"));
    QCOMPARE(c.Spinner(SettingsField::NumberOfEdges)->Position(), 1);
    Type(SettingsField::NumberOfNodes, "50");
    QCOMPARE(c.Edit(SettingsField::NumberOfNodes)->text(), QString("50"));
    QCOMPARE(c.Spinner(SettingsField::NumberOfNodes)->Position(), 6);
    // 3,000,000 is cut down to the highest value, 2,000,000, on the top step 20.
    Type(SettingsField::NumberOfNodes, "3000000");
    QCOMPARE(c.Edit(SettingsField::NumberOfNodes)->text(), QString("2000000"));
    QCOMPARE(c.Spinner(SettingsField::NumberOfNodes)->Position(), 20);
    // Only digits can be typed: "-5" arrives as 5 and is raised to the lowest value.
    Type(SettingsField::RateOfNegative, "-5");
    // The "-" is dropped at typing time and 5 is not below the lowest value, so it stays 5, on
    // coin step 3.
    QCOMPARE(c.Edit(SettingsField::RateOfNegative)->text(), QString("5"));
    QCOMPARE(c.Spinner(SettingsField::RateOfNegative)->Position(), 3);
  }

  void aValueBetweenStepsSitsOnTheStepBelow() {
    // 150 lies between the steps 100 (position 7) and 200 (position 8). It keeps its value but
    // shows the lower position.
    Type(SettingsField::NumberOfNodes, "150");
    QCOMPARE(app->model.settings.NumberOfNodes, 150);
    QCOMPARE(c.Spinner(SettingsField::NumberOfNodes)->Position(), 7);
    QTest::mouseClick(c.Spinner(SettingsField::NumberOfNodes)->UpButton(), Qt::LeftButton);
    QCOMPARE(app->model.settings.NumberOfNodes, 200);
    QCOMPARE(c.Edit(SettingsField::NumberOfNodes)->text(), QString("200"));
    QCOMPARE(c.Spinner(SettingsField::NumberOfNodes)->Position(), 8);
    Type(SettingsField::NumberOfNodes, "150");
    // Down from 150 goes to the value of its own step, 100. The position stays 7.
    QTest::mouseClick(c.Spinner(SettingsField::NumberOfNodes)->DownButton(), Qt::LeftButton);
    QCOMPARE(app->model.settings.NumberOfNodes, 100);
    QCOMPARE(c.Spinner(SettingsField::NumberOfNodes)->Position(), 7);
    // 4 nodes sit on the lowest step, 2, where the down arrow does nothing; from 5 it goes to 2.
    Type(SettingsField::NumberOfNodes, "4");
    // 4 lies between 2 and 5, so it sits on position 2.
    QCOMPARE(c.Spinner(SettingsField::NumberOfNodes)->Position(), 2);
    QTest::mouseClick(c.Spinner(SettingsField::NumberOfNodes)->DownButton(), Qt::LeftButton);
    // On the lowest position the down arrow changes nothing, so the value does not snap to 2.
    QCOMPARE(app->model.settings.NumberOfNodes, 4);
    Type(SettingsField::NumberOfNodes, "5");
    QTest::mouseClick(c.Spinner(SettingsField::NumberOfNodes)->DownButton(), Qt::LeftButton);
    // 5 is a step of its own (position 3), so one down click reaches 2.
    QCOMPARE(c.Edit(SettingsField::NumberOfNodes)->text(), QString("2"));
    QCOMPARE(c.Spinner(SettingsField::NumberOfNodes)->Position(), 2);
    QTest::mouseClick(c.Spinner(SettingsField::NumberOfNodes)->DownButton(), Qt::LeftButton);
    QCOMPARE(app->model.settings.NumberOfNodes, 2);
    // The relations step down to 1: 20 (tied to 2 nodes), 10, 5, 2, 1, and no further.
    QTest::mouseClick(c.Spinner(SettingsField::NumberOfEdges)->DownButton(), Qt::LeftButton);
    // Five clicks: four reach 1, and the fifth shows that 1 is a floor.
    QTest::mouseClick(c.Spinner(SettingsField::NumberOfEdges)->DownButton(), Qt::LeftButton);
    QTest::mouseClick(c.Spinner(SettingsField::NumberOfEdges)->DownButton(), Qt::LeftButton);
    QTest::mouseClick(c.Spinner(SettingsField::NumberOfEdges)->DownButton(), Qt::LeftButton);
    QTest::mouseClick(c.Spinner(SettingsField::NumberOfEdges)->DownButton(), Qt::LeftButton);
    QCOMPARE(c.Edit(SettingsField::NumberOfEdges)->text(), QString("1"));
    QCOMPARE(c.Spinner(SettingsField::NumberOfEdges)->Position(), 1);
  }

  void nodesAndEdgesAreTied() {
    // Starts from 1,000 nodes with 10,000 relations.
    Type(SettingsField::NumberOfNodes, "1000");
    Type(SettingsField::NumberOfEdges, "10000");
    // Dropping to 200 nodes pulls the relations down to 2,000, on coin position 11.
    Type(SettingsField::NumberOfNodes, "200");
    QCOMPARE(c.Edit(SettingsField::NumberOfEdges)->text(), QString("2000"));
    QCOMPARE(c.Spinner(SettingsField::NumberOfEdges)->Position(), 11);
    Type(SettingsField::NumberOfNodes, "100");
    // Typing relations after the nodes keeps 1,500 with 100 nodes. Both fields show what was
    // typed.
    Type(SettingsField::NumberOfEdges, "1500");
    QCOMPARE(c.Edit(SettingsField::NumberOfNodes)->text(), QString("100"));
    QCOMPARE(c.Edit(SettingsField::NumberOfEdges)->text(), QString("1500"));
    // An empty field keeps its value.
    Type(SettingsField::NumberOfEdges, "");
    QCOMPARE(c.Edit(SettingsField::NumberOfEdges)->text(), QString("1500"));
    // The model keeps the value too, not only the field.
    QCOMPARE(app->model.settings.NumberOfEdges, 1'500);
  }

  void uniformFieldsAndSpinners() {
    Type(SettingsField::Trunk, "30");
    // 101 does not change Trunk: the field shows 30 again and the spinner stays on 30.
    Type(SettingsField::Trunk, "101");
    QCOMPARE(c.Edit(SettingsField::Trunk)->text(), QString("30"));
    QCOMPARE(c.Spinner(SettingsField::Trunk)->Position(), 30);
    Type(SettingsField::NoMix, "99");
    // A snapshot of the other spinners. Stepping NoMix must leave every one of them where it was.
    const auto positions = [this] {
      std::vector<int32_t> all;
      for (auto f : {SettingsField::NumberOfNodes, SettingsField::NumberOfEdges,
                     SettingsField::RateOfNegative, SettingsField::RangeOfWeight,
                     SettingsField::Tightening, SettingsField::Trunk, SettingsField::CutUp})
        all.push_back(c.Spinner(f)->Position());
      return all;
    };
    const std::vector<int32_t> before = positions();
    // From 99 one click reaches 100. The uniform spinner steps by one and its position equals the
    // value.
    QTest::mouseClick(c.Spinner(SettingsField::NoMix)->UpButton(), Qt::LeftButton);
    QCOMPARE(c.Edit(SettingsField::NoMix)->text(), QString("100"));
    QCOMPARE(c.Spinner(SettingsField::NoMix)->Position(), 100);
    QCOMPARE(positions(), before);
    // At the top the arrow does nothing.
    QTest::mouseClick(c.Spinner(SettingsField::NoMix)->UpButton(), Qt::LeftButton);
    // A second click at 100 leaves the model value unchanged.
    QCOMPARE(app->model.settings.NoMix, 100);
  }

  void checkBoxCascade() {
    // Unchecking Connected For Sure also unchecks Single Critical Path.
    QTest::mouseClick(c.Box(SettingBox::ConnectedForSure), Qt::LeftButton);
    QVERIFY(!c.Box(SettingBox::ConnectedForSure)->isChecked());
    QVERIFY(!c.Box(SettingBox::SingleCriticalPath)->isChecked());
    QVERIFY(!app->model.settings.ConnectedForSure && !app->model.settings.SingleCriticalPath);
    // Checking Single Critical Path also checks Connected For Sure again, both on screen and in
    // the model settings.
    QTest::mouseClick(c.Box(SettingBox::SingleCriticalPath), Qt::LeftButton);
    QVERIFY(c.Box(SettingBox::ConnectedForSure)->isChecked() &&
            c.Box(SettingBox::SingleCriticalPath)->isChecked());
    QVERIFY(app->model.settings.ConnectedForSure && app->model.settings.SingleCriticalPath);
    // A box click takes the focus from the inputs; GTM Scheme Features does not.
    QVERIFY(window->hasFocus());
    // Checking Keep Random Seed shows the seed field, filled with the current seed from the
    // settings.
    QTest::mouseClick(c.Box(SettingBox::KeepRandomSeed), Qt::LeftButton);
    QVERIFY(c.Edit(SettingsField::RandomSeed)->isVisible());
    QCOMPARE(c.Edit(SettingsField::RandomSeed)->text(),
             QString::number(app->model.settings.RandomSeed));
    // Unchecking hides the field again.
    QTest::mouseClick(c.Box(SettingBox::KeepRandomSeed), Qt::LeftButton);
    QVERIFY(!c.Edit(SettingsField::RandomSeed)->isVisible());
  }

  void seedFieldReleasesTheSeedOfTheNetworkOnShow() {
    QTest::mouseClick(c.Box(SettingBox::KeepRandomSeed), Qt::LeftButton);
    // A pretend earlier network is set up with trial count 3 and seed 77, written straight into
    // the model.
    app->model.result.TrialCount = 3;
    app->model.summary.seed = 77;
    Type(SettingsField::Trunk, "40");
    // Entering 77, the seed of that network, leaves the box checked and Trunk at 40.
    Type(SettingsField::RandomSeed, "77");
    QVERIFY(c.Box(SettingBox::KeepRandomSeed)->isChecked());
    QCOMPARE(c.Edit(SettingsField::Trunk)->text(), QString("40"));
    // Entering -78 does more than store -78. It unchecks and turns off Keep Random Seed, hides the
    // field and puts Trunk back to 0 on position 0.
    Type(SettingsField::RandomSeed, "-78");
    QCOMPARE(app->model.settings.RandomSeed, -78);
    QVERIFY(!c.Box(SettingBox::KeepRandomSeed)->isChecked());
    QVERIFY(!app->model.settings.KeepRandomSeed);
    QVERIFY(!c.Edit(SettingsField::RandomSeed)->isVisible());
    QCOMPARE(c.Edit(SettingsField::Trunk)->text(), QString("0"));
    QCOMPARE(c.Spinner(SettingsField::Trunk)->Position(), 0);
  }

  void hintsFollowTheSwitchAtTheNextTick() {
    app->views.hintsOn = true;
    // Changing hintsOn alone does nothing. The tooltips and the title follow only at TimerTick.
    window->TimerTick();
    QCOMPARE(c.Edit(SettingsField::NumberOfNodes)->toolTip(),
             QString("Valid range: 2 - 2.000.000"));
    QCOMPARE(c.Spinner(SettingsField::NumberOfNodes)->toolTip(), QString("Coin-range pacing"));
    QCOMPARE(c.Shape(DistributionKind::Beta)->toolTip(),
             QString("Set Beta distribution ... (Use the pointer to set P1 and P2 parameters)"));
    QCOMPARE(window->windowTitle(), QString("VeskGen - V. 3.2   [F1: Hints On]"));
    app->views.hintsOn = false;
    // Switching off takes effect at the next tick as well and clears the tooltips.
    window->TimerTick();
    QVERIFY(c.Edit(SettingsField::NumberOfNodes)->toolTip().isEmpty());
  }

  void keyHookActsOncePerPressWhileRunning() {
    RunFlags& flags = app->model.flags;
    // A repeated character would abort through the character handler; the hook alone is
    // tested with a key that types nothing.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, QString(), true);
    QKeyEvent withAlt(QEvent::KeyPress, Qt::Key_A, Qt::AltModifier, "a");
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    // With no run in progress, a plain key press requests nothing.
    QApplication::sendEvent(window.get(), &press);
    QVERIFY(!flags.abortRequested);  // no run
    // A run in its potential phase is set up by hand, without generating anything.
    flags.running = true;
    flags.potentialsStarted = true;
    // An auto-repeated key and a key pressed with Alt must not abort.
    QApplication::sendEvent(window.get(), &repeat);
    QApplication::sendEvent(window.get(), &withAlt);
    QVERIFY(!flags.abortRequested);
    QKeyEvent again(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    // Sent to an input field rather than the window, the first plain press still reaches the hook.
    // It sets both abortRequested and potentialsAborted.
    QApplication::sendEvent(c.Edit(SettingsField::NumberOfNodes), &again);
    QVERIFY(flags.abortRequested);
    QVERIFY(flags.potentialsAborted);
    // Cleared by hand, since nothing else ends this pretend run before cleanup closes the window.
    flags.running = false;
  }

  // The offscreen screen (800 x 800) is smaller than the window: the window fits it, and every
  // control and the settings diagram can be scrolled into view.
  void smallerScreenKeepsEverythingReachable() {
    // After fitting, the frame must lie inside the screen's available area. Under 1350 wide, that
    // area is too narrow for the window.
    window->FitToScreen();
    const QRect available = window->screen()->availableGeometry();
    QVERIFY(available.width() < 1350);
    QVERIFY(available.contains(window->frameGeometry()));
    auto* scroll = window->findChild<QScrollArea*>();
    QVERIFY(scroll);
    QWidget* viewport = scroll->viewport();
    // Maps a rectangle from the client's coordinates to the viewport's. It is true only when the
    // whole rectangle lies inside the visible area.
    const auto inView = [&](const QRect& inClient) {
      const QRect there(window->Client().mapTo(viewport, inClient.topLeft()), inClient.size());
      return viewport->rect().contains(there);
    };
    int controls = 0;
    // Only direct children of the client are checked. Hidden ones, such as the seed field at
    // start, are skipped.
    for (QWidget* control :
         window->Client().findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
      if (control->isHidden()) continue;
      ++controls;
      // A report line wider than the view shows from its left edge, where its text begins.
      QRect wanted = control->geometry();
      // Only the left half of the view's width is asked for, so the beginning of a long report
      // line must come into view.
      if (wanted.width() > viewport->width()) wanted.setWidth(viewport->width() / 2);
      // The margins of half the size plus one around the centre make ensureVisible scroll the
      // whole rectangle into view.
      scroll->ensureVisible(wanted.center().x(), wanted.center().y(), wanted.width() / 2 + 1,
                            wanted.height() / 2 + 1);
      QVERIFY2(inView(wanted), qPrintable(control->objectName()));
    }
    // At least 40 visible controls, so the loop cannot pass by checking almost nothing.
    QVERIFY(controls >= 40);
    const WeightDistribution& d = app->model.distribution;
    // The diagram's corners are in client coordinates, the same frame inView maps from.
    const QRect diagram(QPoint(d.Left, d.Top), QPoint(d.Right, d.Bottom));
    scroll->ensureVisible(diagram.center().x(), diagram.center().y(), diagram.width() / 2 + 1,
                          diagram.height() / 2 + 1);
    QVERIFY(inView(diagram));
  }

  void closeQuery() {
    // With the answer no, close returns false and the window stays visible.
    dialogs.confirmAnswer = false;
    QVERIFY(!window->close());
    QVERIFY(window->isVisible());
    QCOMPARE(dialogs.confirmations.back(), QString("Confirm E X I T session !"));
    dialogs.confirmAnswer = true;
    // With the answer yes, the same close goes through.
    QVERIFY(window->close());
  }

  void settingsDiagram() {
    const WeightDistribution& d = app->model.distribution;
    // A 100 x 100 square centred over the four buttons, half a button height above them.
    const QRect b = c.Shape(DistributionKind::Beta)->geometry(),
                n = c.Shape(DistributionKind::Normal)->geometry();
    // The width is 100 pixels between Left and Right.
    QCOMPARE(d.Right - d.Left, 100);
    // The diagram's centre x is the midpoint from Beta's left edge to Normal's right edge.
    QCOMPARE((d.Left + d.Right) / 2, (b.x() + n.x() + n.width()) / 2);
    // The Bottom edge lies half a button height above Beta's top.
    QCOMPARE(d.Bottom, b.y() - b.height() / 2);

    // Counts pure red pixels with Left to Right and Top to Bottom included, so a cross on the
    // frame line is counted too.
    auto redInFrame = [&] {
      int count = 0;
      for (int y = d.Top; y <= d.Bottom; ++y)
        for (int x = d.Left; x <= d.Right; ++x) count += Pixel(x, y) == QColor(255, 0, 0);
      return count;
    };
    // Sampled 5 pixels inside the corner, clear of the frame line.
    const QColor paper = Pixel(d.Left + 5, d.Top + 5);
    QCOMPARE(paper, QColor(255, 255, 255));
    QCOMPARE(redInFrame(), 0);  // Constant: no cross

    QTest::mouseClick(c.Shape(DistributionKind::Normal), Qt::LeftButton);  // N
    QCOMPARE(d.Kind, DistributionKind::Normal);
    // A new Normal distribution puts its cross at offsets 50, 50. The arms reach one pixel each
    // way, five red pixels in all.
    const int px = d.Left + 50, py = d.Top + 50;
    for (auto [x, y] : {std::pair{px - 1, py}, {px, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}})
      QCOMPARE(Pixel(x, y), QColor(255, 0, 0));
    QVERIFY(Pixel(px + 2, py) != QColor(255, 0, 0));  // lines end before their end point
    QVERIFY(Pixel(px, py + 2) != QColor(255, 0, 0));
    QCOMPARE(redInFrame(), 5);

    // Pressing and dragging move the cross and the parameters.
    QTest::mousePress(&window->Client(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(d.Left + 20, d.Top + 70));
    QCOMPARE(d.P1, 20);
    QCOMPARE(d.P2, 70);
    // Built by hand so that the left button is reported as held during the move.
    QMouseEvent move(QEvent::MouseMove, QPointF(d.Left + 30, d.Top + 80),
                     QPointF(window->Client().mapToGlobal(QPoint(d.Left + 30, d.Top + 80))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window->Client(), &move);
    QTest::mouseRelease(&window->Client(), Qt::LeftButton, Qt::NoModifier,
                        QPoint(d.Left + 30, d.Top + 80));
    QCOMPARE(d.P1, 30);
    QCOMPARE(d.P2, 80);
    // The cross is redrawn at the new offsets 30, 80, and the old spot is no longer red.
    QCOMPARE(Pixel(d.Left + 30, d.Top + 80), QColor(255, 0, 0));
    QVERIFY(Pixel(d.Left + 20, d.Top + 70) != QColor(255, 0, 0));

    // Back to Constant: the red cross is gone, the parameters stay and the pointer does nothing.
    QTest::mouseClick(c.Shape(DistributionKind::Constant), Qt::LeftButton);
    QCOMPARE(redInFrame(), 0);
    // With Constant chosen, a click inside the diagram no longer moves the parameters: P1 stays
    // 30.
    QTest::mouseClick(&window->Client(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(d.Left + 60, d.Top + 60));
    QCOMPARE(d.P1, 30);
  }
};

// The .moc include is needed because SettingsWindowTest is declared with Q_OBJECT in this file.
QTEST_MAIN(SettingsWindowTest)
#include "SettingsWindowTest.moc"
