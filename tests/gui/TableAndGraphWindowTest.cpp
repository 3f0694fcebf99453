// The main window's table keys, clicks and W, the graph view window (F2, right-button
// selection with the table synchronised, dragging) and the desktop arrangement registers, with
// real widgets and events on the offscreen platform.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>
#include <functional>
#include <memory>
#include <optional>

#include "MainWindowUnderTest.h"
#include "app/AppState.h"
#include "app/DesktopArrangement.h"
#include "app/gui/GraphWindow.h"
#include "app/gui/MainWindow.h"
#include "app/gui/MeasuresWindow.h"
#include "views/GraphView.h"
#include "views/TableNavigation.h"

using namespace veskgen;

class TableAndGraphWindowTest : public QObject, private testing::MainWindowUnderTest {
  Q_OBJECT

 private:
  // Without negative weights there is no positive loop, so the potentials always exist.
  void Generate() {
    c.Box(SettingBox::NoNegativeWeights)->setChecked(true);
    c.Type(SettingsField::NumberOfNodes, "1000");
    c.Type(SettingsField::NumberOfEdges, "3000");
    QTest::mouseClick(c.Generate(), Qt::LeftButton);
    QVERIFY(app->model.TableAvailable());
    QVERIFY(window->hasFocus());
  }

  // The first point of the main window (scanning rows of pixels) whose table hit passes test.
  std::optional<QPoint> FindTablePoint(const std::function<bool(const TableHit&)>& test) {
    for (int y = 0; y < window->Client().height(); y += 2)
      for (int x = 0; x < window->Client().width(); x += 3)
        if (test(HitTestTable(app->model, app->table, x, y))) return QPoint(x, y);
    return std::nullopt;
  }

  // A node whose centre lies well inside the graph window, with its centre.
  std::pair<int32_t, QPoint> VisibleNode() {
    const GraphView& view = app->graphView;
    for (int32_t n = 1; n <= app->model.N(); ++n) {
      const LayoutEntry& at = app->model.store.Layout[n];
      const Point c = NodeCentre(view, at.Level, at.Row);
      if (c.x > 60 && c.x < view.clientWidth - 40 && c.y > 40 && c.y < view.clientHeight - 40 &&
          GraphHitTest(app->model, view, c.x, c.y) == n)
        return {n, QPoint(c.x, c.y)};
    }
    return {0, QPoint()};
  }

  std::vector<int32_t> FirstWeights() {
    std::vector<int32_t> weights;
    for (int32_t n = 1; n <= 50; ++n) weights.push_back(app->model.store.Weights[n].Weight[0]);
    return weights;
  }

  // The selected node is filled yellow (its name may cover the centre).
  static bool YellowAround(const QImage& image, QPoint at) {
    for (int dy = -3; dy <= 3; ++dy)
      for (int dx = -3; dx <= 3; ++dx)
        if (image.pixelColor(at + QPoint(dx, dy)) == QColor(255, 255, 0)) return true;
    return false;
  }

  static void Wheel(QWidget* target, QPoint at, int delta, Qt::KeyboardModifiers mods = {}) {
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
  }

  Point CentreOf(int32_t n) {
    const LayoutEntry& at = app->model.store.Layout[n];
    return NodeCentre(app->graphView, at.Level, at.Row);
  }

  void ShowGraph() {
    QTest::keyClick(window.get(), Qt::Key_F2);
    QVERIFY(window->Graph().isVisible());
  }

 private slots:
  void init() {
    MakeState(true);
    QVERIFY(Open());
  }

  void cleanup() { Close(); }

  // The offscreen screen (800 x 800) is narrower than the client area: the table ends at the
  // view's right edge, and scrolling right lays it out for the wider part then in view.
  void tableFitsTheVisiblePartOfAScrolledWindow() {
    window->FitToScreen();
    Generate();
    auto* scroll = window->findChild<QScrollArea*>();
    QVERIFY(scroll);
    const QWidget* viewport = scroll->viewport();
    QVERIFY(window->Client().width() > viewport->width());
    const TableView& t = app->table;
    const auto visibleRight = [&] {
      return scroll->horizontalScrollBar()->value() + viewport->width();
    };
    QVERIFY(t.frameRight <= visibleRight());
    const int32_t narrowCols = t.visibleCols;
    scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum());
    QVERIFY(t.frameRight <= visibleRight());
    QVERIFY(t.visibleCols > narrowCols);
  }

  void tableKeysStepAndStopAtTheLastPage() {
    Generate();
    TableView& t = app->table;
    QVERIFY(t.visibleRows > 0 && t.maxFirstRow > 0 && t.maxFirstRow < 1000);
    QTest::keyClick(window.get(), Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(t.firstRow, 10);
    QTest::keyClick(window.get(), Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(t.firstRow, t.maxFirstRow);
    QTest::keyClick(window.get(), Qt::Key_PageUp);
    QCOMPARE(t.firstRow, t.maxFirstRow - t.visibleRows);
    QTest::keyClick(window.get(), Qt::Key_Home);
    QCOMPARE(t.firstRow, 0);
    // With a settings edit focused the arrows belong to the edit.
    auto* edit = c.Edit(SettingsField::RateOfNegative);
    edit->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(edit, Qt::Key_Down);
    QCOMPARE(t.firstRow, 0);
    // Enter there moves on to Generate.
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), c.Generate());
  }

  void clicksOnTheTitleBandAndOnARelationCell() {
    Generate();
    TableView& t = app->table;
    const auto band = FindTablePoint([](const TableHit& h) { return h.rowCode == -2; });
    QVERIFY(band);
    QTest::mouseClick(&window->Client(), Qt::LeftButton, {}, *band);
    QVERIFY(t.predecessorView);
    QTest::mouseClick(&window->Client(), Qt::LeftButton, {}, *band);
    QVERIFY(!t.predecessorView);

    // A relation cell of a node further down: the table jumps to the relation's other end.
    QTest::keyClick(window.get(), Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(t.firstRow, 100);
    const auto cell = FindTablePoint(
        [](const TableHit& h) { return h.columnCode > 0 && h.rowCode > 0 && h.rowCode != 101; });
    QVERIFY(cell);
    const int32_t other = HitTestTable(app->model, t, cell->x(), cell->y()).rowCode;
    QTest::mouseClick(&window->Client(), Qt::LeftButton, {}, *cell);
    QCOMPARE(t.firstRow, std::min(other - 1, t.maxFirstRow));
    QCOMPARE(t.firstCol, 0);

    // The right button only names the help file.
    QTest::mouseClick(&window->Client(), Qt::RightButton, {}, *cell);
    QCOMPARE(dialogs.informations.size(), size_t{1});
    QCOMPARE(dialogs.informations[0],
             QString("For help please find \"VeskGen - User's Guide in brief.txt\""));
  }

  void newWeightSetByKey() {
    Generate();
    QCOMPARE(app->model.result.WeightSetNumber, 1);
    const std::vector<int32_t> before = FirstWeights();

    dialogs.confirmAnswer = false;
    QTest::keyClick(window.get(), Qt::Key_W);
    QCOMPARE(dialogs.confirmations.back(),
             QString("Confirm generate  N E W   W E I G H T  set  \"2\" !"));
    QCOMPARE(app->model.result.WeightSetNumber, 1);

    dialogs.confirmAnswer = true;
    QTest::keyClick(window.get(), Qt::Key_W, Qt::ShiftModifier);
    QCOMPARE(app->model.result.WeightSetNumber, 2);
    QVERIFY(FirstWeights() != before);
    QVERIFY(app->model.TableAvailable());
    QVERIFY(window->hasFocus());
    QTest::keyClick(window.get(), Qt::Key_W);
    QCOMPARE(dialogs.confirmations.back(),
             QString("Confirm generate  N E W   W E I G H T  set  \"3\" !"));
  }

  void functionKeysAndCaptions() {
    GraphWindow& graph = window->Graph();
    QVERIFY(!graph.isVisible());
    QVERIFY(graph.windowFlags() & Qt::WindowStaysOnTopHint);
    // F3 does nothing while the graph view is hidden.
    QTest::keyClick(window.get(), Qt::Key_F3);
    QVERIFY(!app->views.synchronizing);
    ShowGraph();
    QTest::keyClick(window.get(), Qt::Key_F3);
    QVERIFY(app->views.synchronizing);
    QCOMPARE(graph.windowTitle(), QString("VeskGen - Graph View   [F3: Synchronizing On]"));
    QTest::keyClick(window.get(), Qt::Key_F1);
    QCOMPARE(window->windowTitle(),
             QString("VeskGen - V. 3.2   [F1: Hints On]   [F3: Synchronizing On]"));
    QCOMPARE(graph.windowTitle(),
             QString("VeskGen - Graph View   [F1: Hints On]   [F3: Synchronizing On]"));
    QCOMPARE(c.Generate()->toolTip(), QString("Generate random network"));
    QCOMPARE(graph.FilterButton(GraphFilter::ShowDeterminant)->toolTip(),
             QString("Show Determinant"));
    // F2 in the graph window hides it.
    QTest::keyClick(&graph, Qt::Key_F2);
    QVERIFY(!graph.isVisible());
    QTest::keyClick(window.get(), Qt::Key_F2);
    QVERIFY(graph.isVisible());
    QTest::keyClick(window.get(), Qt::Key_F2);
    QVERIFY(!graph.isVisible());
  }

  void filterButtonsFollowF4() {
    Generate();
    ShowGraph();
    GraphWindow& graph = window->Graph();
    QVERIFY(!graph.FilterButton(GraphFilter::ShowCritical)->isVisible());
    QTest::keyClick(window.get(), Qt::Key_F4);
    QVERIFY(app->views.filtersOn);
    QVERIFY(graph.FilterButton(GraphFilter::ShowCritical)->isVisible());
    QCOMPARE(graph.FilterButton(GraphFilter::ShowAll)->frameShadow(), QFrame::Sunken);
    // A button acts on its click, not on the press, and not when released elsewhere.
    QFrame* critical = graph.FilterButton(GraphFilter::ShowCritical);
    QTest::mousePress(critical, Qt::LeftButton);
    QVERIFY(app->graphView.filterState == GraphFilter::ShowAll);
    QVERIFY(!app->graphView.dragging);
    QTest::mouseRelease(critical, Qt::LeftButton, {}, QPoint(critical->width() + 30, 5));
    QVERIFY(app->graphView.filterState == GraphFilter::ShowAll);
    QCOMPARE(graph.FilterButton(GraphFilter::ShowAll)->frameShadow(), QFrame::Sunken);
    QTest::mouseClick(critical, Qt::LeftButton);
    QVERIFY(app->graphView.filterState == GraphFilter::ShowCritical);
    QCOMPARE(graph.FilterButton(GraphFilter::ShowCritical)->frameShadow(), QFrame::Sunken);
    QCOMPARE(graph.FilterButton(GraphFilter::ShowAll)->frameShadow(), QFrame::Raised);
    QTest::keyClick(&graph, Qt::Key_F4);
    QVERIFY(!app->views.filtersOn);
    QVERIFY(app->graphView.filterState == GraphFilter::ShowAll);
    QVERIFY(!graph.FilterButton(GraphFilter::ShowCritical)->isVisible());
  }

  void rightPressInTheGraphSelectsAndSynchronises() {
    Generate();
    ShowGraph();
    GraphWindow& graph = window->Graph();
    QTest::keyClick(&graph, Qt::Key_F3);
    QVERIFY(app->views.synchronizing);
    const auto [n, at] = VisibleNode();
    QVERIFY(n > 0);
    QTest::mousePress(&graph, Qt::RightButton, {}, at);
    QCOMPARE(app->views.pressedNode, n);
    QCOMPARE(app->table.firstRow, std::min(n - 1, app->table.maxFirstRow));
    QVERIFY(YellowAround(graph.Bitmap(), at));
    QTest::mouseRelease(&graph, Qt::RightButton, {}, at);
    QCOMPARE(app->views.pressedNode, 0);
    QVERIFY(!YellowAround(graph.Bitmap(), at));

    // Letters in the graph window drive the table.
    QTest::keyClick(&graph, Qt::Key_P);
    QVERIFY(app->table.predecessorView);

    // A Name-cell press on the main window shows its node in the graph view.
    app->table.firstRow = 0;
    window->RedrawTableView(TableParts::All);
    const auto name =
        FindTablePoint([](const TableHit& h) { return h.columnCode == 0 && h.rowCode == 1; });
    QVERIFY(name);
    QTest::mousePress(&window->Client(), Qt::LeftButton, {}, *name);
    QCOMPARE(app->views.pressedNode, 1);
    QVERIFY(app->pointer.syncPending);
    QTest::mouseRelease(&window->Client(), Qt::LeftButton, {}, *name);
    QCOMPARE(app->views.pressedNode, 0);
    QVERIFY(!app->pointer.syncPending);
  }

  void draggingMovesEveryNodeByTheDrag() {
    Generate();
    ShowGraph();
    GraphWindow& graph = window->Graph();
    const QImage before = graph.Bitmap().copy();
    const int32_t dx = 36, dy = -24;
    const QPoint from(400, 250);
    QTest::mousePress(&graph, Qt::LeftButton, {}, from);
    QTest::mouseMove(&graph, from + QPoint(20, -5));
    QTest::mouseMove(&graph, from + QPoint(dx, dy));
    QTest::mouseRelease(&graph, Qt::LeftButton, {}, from + QPoint(dx, dy));
    QCOMPARE(app->graphView.offsetX, kDefaultOffsetX + dx);
    QCOMPARE(app->graphView.offsetY, kDefaultOffsetY + dy);
    // Every node circle on show, with its name, moved by exactly the drag (lines clipped at
    // the bitmap's edge may round their pixels differently, so only the circles are compared).
    const QImage& after = graph.Bitmap();
    const GraphView& view = app->graphView;
    int32_t compared = 0;
    for (int32_t n = 1; n <= app->model.N(); ++n) {
      const LayoutEntry& at = app->model.store.Layout[n];
      const Point c = NodeCentre(view, at.Level, at.Row);
      if (c.x < 60 || c.x >= 780 || c.y < 60 || c.y >= 420) continue;
      ++compared;
      for (int y = -4; y <= 4; ++y)
        for (int x = -4; x <= 4; ++x)
          QCOMPARE(after.pixel(c.x + x, c.y + y), before.pixel(c.x - dx + x, c.y - dy + y));
    }
    QVERIFY(compared > 20);
  }

  void wheelOverTheTableAndTheGraph() {
    Generate();
    std::optional<QPoint> rows;
    for (int y = 0; y < window->Client().height() && !rows; y += 2)
      if (WheelZone(app->table, 400, y) == 2) rows = QPoint(400, y);
    QVERIFY(rows);
    QTest::mouseMove(&window->Client(), *rows);
    QCOMPARE(app->pointer.x, rows->x());
    Wheel(&window->Client(), *rows, -120, Qt::ShiftModifier);
    QCOMPARE(app->table.firstRow, 10);
    // A finer wheel steps once per whole notch.
    Wheel(&window->Client(), *rows, 60);
    QCOMPARE(app->table.firstRow, 10);
    Wheel(&window->Client(), *rows, 60);
    QCOMPARE(app->table.firstRow, 9);

    // Zoom and spacing keep the node under the pointer where it was, to within rounding.
    ShowGraph();
    GraphWindow& graph = window->Graph();
    const auto [n, at] = VisibleNode();
    QVERIFY(n > 0);
    Wheel(&graph, at, 120);
    QCOMPARE(app->graphView.zoomIndex, 2);
    QVERIFY(std::abs(CentreOf(n).x - at.x()) <= 1 && std::abs(CentreOf(n).y - at.y()) <= 1);
    Wheel(&graph, at, 120, Qt::ControlModifier);
    QCOMPARE(app->graphView.spacingIndexX, 3);
    QVERIFY(std::abs(CentreOf(n).x - at.x()) <= 2 && std::abs(CentreOf(n).y - at.y()) <= 2);
    Wheel(&graph, at, -120, Qt::ShiftModifier);
    QCOMPARE(app->graphView.nodeSizeIndex, 2);
    Wheel(&graph, at, -120, Qt::ShiftModifier);
    QCOMPARE(app->graphView.nodeSizeIndex, 2);
  }

  // The smallest network through every view: table keys, the graph with its filters, levels,
  // selection and zoom, a new weight set and the size estimate.
  void twoNodesInEveryView() {
    c.Box(SettingBox::NoNegativeWeights)->setChecked(true);
    c.Type(SettingsField::NumberOfNodes, "2");
    c.Type(SettingsField::NumberOfEdges, "1");
    QTest::mouseClick(c.Generate(), Qt::LeftButton);
    QVERIFY(app->model.TableAvailable());
    QCOMPARE(app->model.N(), 2);
    QVERIFY(c.ReportLine(1).startsWith("2 nodes; 1 edges"));
    QCOMPARE(app->table.maxFirstRow, 0);
    for (const auto& [key, mods] : std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>>{
             {Qt::Key_Down, Qt::ShiftModifier},
             {Qt::Key_PageDown, {}},
             {Qt::Key_End, {}},
             {Qt::Key_Right, Qt::ControlModifier},
             {Qt::Key_P, {}}}) {
      QTest::keyClick(window.get(), key, mods);
      QCOMPARE(app->table.firstRow, 0);
    }
    QTest::keyClick(window.get(), Qt::Key_P);

    ShowGraph();
    GraphWindow& graph = window->Graph();
    QTest::keyClick(&graph, Qt::Key_F3);
    const auto [n, at] = VisibleNode();
    QVERIFY(n > 0);
    QTest::mousePress(&graph, Qt::RightButton, {}, at);
    QCOMPARE(app->views.pressedNode, n);
    QVERIFY(YellowAround(graph.Bitmap(), at));
    QTest::mouseRelease(&graph, Qt::RightButton, {}, at);
    QTest::keyClick(&graph, Qt::Key_F4);
    for (GraphFilter filter :
         {GraphFilter::ShowCritical, GraphFilter::ShowDeterminant, GraphFilter::ShowAll})
      QTest::mouseClick(graph.FilterButton(filter), Qt::LeftButton);
    QTest::keyClick(&graph, Qt::Key_F5);
    QVERIFY(app->views.levelsOn);
    Wheel(&graph, at, 120);
    QCOMPARE(app->graphView.zoomIndex, 2);

    dialogs.confirmAnswer = true;
    QTest::keyClick(window.get(), Qt::Key_W);
    QCOMPARE(app->model.result.WeightSetNumber, 2);
    QTest::mouseClick(c.Estimate(), Qt::LeftButton);
    QVERIFY(c.ReportLine(5).startsWith("Estimated Filesizes"));
    QTest::keyClick(window.get(), Qt::Key_F7);
    QTRY_VERIFY(!window->Measures().Measuring());
    QCOMPARE(window->Measures().ValueOf("nodes"), QString("2"));
    QCOMPARE(window->Measures().ValueOf("levels"), QString("2"));
  }

  void retrieveResetsTheGraphViewButKeepsHints() {
    Generate();
    ShowGraph();
    GraphWindow& graph = window->Graph();
    QTest::keyClick(window.get(), Qt::Key_F1);
    QTest::keyClick(window.get(), Qt::Key_F3);
    Wheel(&graph, QPoint(300, 200), 120);
    QTest::keyClick(&graph, Qt::Key_Right);
    QCOMPARE(app->graphView.zoomIndex, 2);

    QTemporaryDir folder;
    const QString path = folder.path() + "/kept.VeskS";
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("{ Test Settings }\r\nCutUp=9\r\n{ Test Report }\r\n");
    file.close();
    dialogs.fileAnswers.push_back({true, path.toStdString(), 3});
    QTest::mouseClick(c.Retrieve(), Qt::LeftButton);
    QVERIFY(dialogs.errors.empty());
    QCOMPARE(app->model.settings.CutUp, 9);
    QVERIFY(app->views.hintsOn);
    QVERIFY(!app->views.synchronizing);
    QCOMPARE(app->graphView.zoomIndex, 1);
    QCOMPARE(app->graphView.offsetX, kDefaultOffsetX);
    QCOMPARE(graph.windowTitle(), QString("VeskGen - Graph View   [F1: Hints On]"));
  }

  void hungarianDictionaryOnCtrlF1() {
    QTemporaryDir folder;
    const QString before = QDir::currentPath();
    QDir::setCurrent(folder.path());
    QTest::keyClick(window.get(), Qt::Key_F1, Qt::ControlModifier);
    QVERIFY(QFile::exists("MPP_Dictionary_HU.txt"));
    QVERIFY(!app->views.hintsOn);
    QVERIFY(dialogs.errors.empty());
    // In a folder that no longer exists the file cannot be made: the general error handler
    // reports it.
    QDir().mkdir("gone");
    QDir::setCurrent("gone");
    QVERIFY(QDir(folder.path()).rmdir("gone"));
    QTest::keyClick(window.get(), Qt::Key_F1, Qt::ControlModifier);
    QDir::setCurrent(before);
    QCOMPARE(dialogs.errors.size(), size_t{1});
    QVERIFY(dialogs.errors[0].contains("MPP_Dictionary_HU.txt"));
  }

  // The registers keep the main window's outer width as the window was made, frame included,
  // though the frame exists only once the window is shown.
  void reproducingF12KeepsTheMainWindowsWidth() {
    // Narrow enough to leave the graph view more than its least width on the 800-pixel screen.
    window->resize(400, window->height());
    window->FitToScreen();
    const int startWidth = window->frameGeometry().width();
    QVERIFY(startWidth > window->width());  // the platform frames its windows
    window->resize(window->width() - 100, window->height());
    ShowGraph();
    QTest::keyClick(window.get(), Qt::Key_F12);
    QCOMPARE(window->Arrangements().f12.main.width, startWidth);
    QCOMPARE(window->frameGeometry().width(), startWidth);
    QCOMPARE(window->Graph().frameGeometry().x(), startWidth - 16);
  }

  // The main window as made fills the offscreen screen (800 wide): side by side, F12 narrows it
  // so that the graph view keeps its least width up to the screen's right edge.
  void f12LeavesTheGraphViewItsLeastWidth() {
    const int startWidth = window->frameGeometry().width();
    const int screenWidth = window->screen()->geometry().width();
    GraphWindow& graph = window->Graph();
    QVERIFY(graph.minimumWidth() >= kGraphLeastWidth);
    QVERIFY(graph.minimumHeight() >= kGraphLeastHeight);
    ShowGraph();
    QTest::keyClick(window.get(), Qt::Key_F12);
    QVERIFY(screenWidth + 16 - startWidth < kGraphLeastWidth);  // no room for the formula
    QVERIFY(graph.width() >= kGraphLeastWidth);
    QCOMPARE(graph.frameGeometry().x() + graph.frameGeometry().width(), screenWidth);
    QCOMPARE(graph.frameGeometry().x(), window->frameGeometry().width() - 16);
  }

  void desktopArrangements() {
    GraphWindow& graph = window->Graph();
    // Nothing while the graph view is hidden.
    QTest::keyClick(window.get(), Qt::Key_F12);
    QVERIFY(dialogs.confirmations.empty());
    ShowGraph();
    const QRect mainStart = window->frameGeometry();

    dialogs.confirmAnswer = false;
    QTest::keyClick(window.get(), Qt::Key_F12);
    QCOMPARE(dialogs.confirmations.back(),
             QString("Confirm R E P R O D U C E desktop arrangement stored in register F12 !"));
    QCOMPARE(window->frameGeometry(), mainStart);

    dialogs.confirmAnswer = true;
    QTest::keyClick(window.get(), Qt::Key_F12);
    const DesktopArrangement& f12 = window->Arrangements().f12;
    QCOMPARE(graph.frameGeometry().x(), window->frameGeometry().width() - 16);
    QCOMPARE(graph.frameGeometry().topLeft(), QPoint(f12.graph.left, f12.graph.top));
    QCOMPARE(window->frameGeometry(),
             QRect(f12.main.left, f12.main.top, f12.main.width, f12.main.height));

    // Exchanging twice with F11 returns both windows to where they were.
    const QRect mainAt = window->frameGeometry(), graphAt = graph.frameGeometry();
    QTest::keyClick(window.get(), Qt::Key_F11, Qt::ShiftModifier);
    QCOMPARE(dialogs.confirmations.back(),
             QString("Confirm E X C H A N G E actual desktop arrangement and the one stored in "
                     "register F11 !"));
    QVERIFY(window->frameGeometry() != mainAt);
    QTest::keyClick(window.get(), Qt::Key_F11, Qt::ShiftModifier);
    QCOMPARE(window->frameGeometry(), mainAt);
    QCOMPARE(graph.frameGeometry(), graphAt);

    // Overwrite, then reproduce from elsewhere.
    QTest::keyClick(window.get(), Qt::Key_F11, Qt::ControlModifier);
    QCOMPARE(window->Arrangements().f11.main.left, mainAt.x());
    window->move(50, 60);
    QTest::keyClick(window.get(), Qt::Key_F11);
    QCOMPARE(window->frameGeometry(), mainAt);
  }
};

QTEST_MAIN(TableAndGraphWindowTest)
#include "TableAndGraphWindowTest.moc"
