/*
 * Carries out the graph window. Every picture is drawn into one screen-sized BackingSurface and
 * only copied on paint. Each key, mouse, wheel or filter-button event builds a fresh Context()
 * over the shared AppState, calls the graph window logic and hands the resulting GraphResponse to
 * Perform, which applies its parts in a fixed order. resizeEvent keeps graphView's client size in
 * step with the widget.
 */
#include "app/gui/GraphWindow.h"

#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QWheelEvent>
#include <cstdlib>

#include "app/DesktopArrangement.h"
#include "app/gui/QtInput.h"
#include "views/GraphRendering.h"

namespace veskgen {

namespace {

// The size the window opens with, and the least bitmap size even on a smaller primary screen.
constexpr int32_t kDesignWidth = 874;
constexpr int32_t kDesignHeight = 457;

// One filter button's top, height and fill colour; every button sits at x 16 and is 17 pixels
// wide.
struct FilterPanel {
  int32_t top, height;
  QColor colour;
};

// Panel1..Panel4, in GraphFilter order.
const std::array<FilterPanel, 4> kPanels = {{{16, 17, QColor(255, 0, 0)},
                                             {39, 18, QColor(0, 128, 128)},
                                             {63, 18, QColor(0, 255, 255)},
                                             {87, 18, QColor(192, 192, 192)}}};

}  // namespace

GraphWindow::GraphWindow(AppState& app, std::function<void(const TableCommandResult&)> tableResult,
                         std::function<void()> measure)
    : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint),
      app_(app),
      tableResult_(std::move(tableResult)),
      measure_(std::move(measure)),
      surface_(QFont("Arial", 8), Qt::white) {
  setObjectName("TForm2");
  setWindowTitle(kGraphCaption);
  // Paint covers every pixel (image plus background strips), so Qt need not clear the window
  // first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_QuitOnClose, false);
  setFocusPolicy(Qt::StrongFocus);
  // Moves reach the window without a button too; they act only while dragging.
  setMouseTracking(true);
  setFont(QFont("Arial", 8));
  resize(kDesignWidth, kDesignHeight);
  setMinimumSize(kGraphLeastWidth, kGraphLeastHeight);

  // The bitmap covers the screen (and at least the designed client area), so that no resize
  // ever needs a new one.
  QSize size(kDesignWidth, kDesignHeight);
  // Example: an 800 x 600 screen gives an 874 x 600 bitmap, the larger of each side.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    size = size.expandedTo(screen->size());
  surface_.Recreate(size);

  for (int32_t k = 0; k < 4; ++k) {
    auto* panel = new QFrame(this);
    panel->setObjectName(QString("Panel%1").arg(k + 1));
    panel->setGeometry(16, kPanels[k].top, 17, kPanels[k].height);
    panel->setFrameShape(QFrame::Panel);
    panel->setLineWidth(2);  // inner and outer bevel
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, kPanels[k].colour);
    panel->setPalette(palette);
    // The window watches the panel's mouse events itself in eventFilter.
    panel->installEventFilter(this);
    // Hidden until UpdateButtons below decides, from FilterButtonsFor, whether they show.
    panel->setVisible(false);
    filterButton_[k] = panel;
  }
  // Seeds the view's client size, so that a resizeEvent reporting this same size draws nothing.
  app_.graphView.clientWidth = width();
  app_.graphView.clientHeight = height();
  UpdateButtons();
}

GraphWindow::~GraphWindow() = default;

void GraphWindow::ShowWindow() {
  // Only the first showing fits and centres the window; later ones keep its last place and size.
  if (!shownBefore_) {
    shownBefore_ = true;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      // On a screen smaller than the window the window takes the screen's free area.
      const QRect available = screen->availableGeometry();
      // The frame's extra size is taken off the free area. Example: free 800 x 600 with a 2 x 30
      // frame bounds the client at 798 x 570, so 874 x 457 becomes 798 x 457.
      resize(size().boundedTo(available.size() - (frameGeometry().size() - size())));
      QRect frame = frameGeometry();
      frame.moveCenter(available.center());
      move(frame.topLeft());
    }
  }
  show();
  raise();
  activateWindow();
}

void GraphWindow::DrawPicture(GraphPicture picture, int32_t selectedNode) {
  const ModelState& s = app_.model;
  // While the generator makes a network its tables are in flux, some written by helper
  // threads; the picture waits for the end of the run, which draws it.
  if (s.flags.running && s.flags.generationStarted && !s.flags.generationFinished) return;
  switch (picture) {
    case GraphPicture::Unchanged:
      return;
    case GraphPicture::Normal:
      DrawGraph(surface_.Canvas(), s, app_.graphView, app_.views, 0);
      break;
    case GraphPicture::Selection:
      // Two passes on the same canvas, first with -1, then with the selected node, the second
      // drawing over the first.
      DrawGraph(surface_.Canvas(), s, app_.graphView, app_.views, -1);
      DrawGraph(surface_.Canvas(), s, app_.graphView, app_.views, selectedNode);
      break;
  }
  // update() only schedules paintEvent, which copies the bitmap drawn above.
  update();
}

void GraphWindow::Perform(const GraphResponse& response) {
  if (response.hideWindow) hide();
  if (response.showWindow) ShowWindow();
  if (response.repaintWindow) update();
  DrawPicture(response.picture, response.selectedNode);
  // UpdateCaption already calls UpdateButtons, hence the else.
  if (response.updateCaption)
    UpdateCaption();
  else if (response.updateButtons)
    UpdateButtons();
  if (response.hintsChanged) ApplyHints();
  // The table callback runs only if one was given and the response has a table part to redraw or a
  // name cell node above 0.
  if (tableResult_ &&
      (response.table.redraw != TableParts::None || response.table.nameCellNode > 0))
    tableResult_(response.table);
}

void GraphWindow::UpdateButtons() {
  const FilterButtons buttons = FilterButtonsFor(app_.model, app_.graphView, app_.views);
  for (GraphFilter filter : kGraphFilters) {
    FilterButton(filter)->setFrameShadow(buttons.pressed == filter ? QFrame::Sunken
                                                                   : QFrame::Raised);
    FilterButton(filter)->setVisible(buttons.visible);
  }
}

void GraphWindow::UpdateCaption() {
  UpdateButtons();
  const GraphCaptionState state = GraphCaption(app_.model, app_.graphView, app_.views);
  const QString caption = QString::fromLatin1(state.caption.c_str());
  if (windowTitle() != caption) setWindowTitle(caption);
}

void GraphWindow::ApplyHints() {
  for (GraphFilter filter : kGraphFilters)
    FilterButton(filter)->setToolTip(app_.views.hintsOn ? QString::fromLatin1(FilterHint(filter))
                                                        : QString());
}

// A filter button acts on a click: the left button released over the button it went down on.
// The press itself is the button's own, so it starts no drag of the picture.
bool GraphWindow::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
    return QWidget::eventFilter(watched, event);
  const auto* mouse = static_cast<QMouseEvent*>(event);
  if (mouse->button() != Qt::LeftButton) return QWidget::eventFilter(watched, event);
  for (GraphFilter filter : kGraphFilters) {
    if (watched != FilterButton(filter)) continue;
    // The release position is in the panel's coordinates, so rect() tells whether the pointer is
    // still over the panel; a release elsewhere does nothing.
    if (type == QEvent::MouseButtonRelease &&
        FilterButton(filter)->rect().contains(mouse->position().toPoint())) {
      GraphWindowContext g = Context();
      Perform(GraphFilterButtonClick(g, filter));
    }
    // Returning true consumes both press and release on a panel, so the window's own mouse
    // handlers never see them.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void GraphWindow::paintEvent(QPaintEvent*) {
  surface_.Paint(*this);
}

// A new size needs a new picture; a mere exposure copies the bitmap as it stands, which
// always holds the last picture drawn.
void GraphWindow::resizeEvent(QResizeEvent*) {
  GraphView& view = app_.graphView;
  if (view.clientWidth == width() && view.clientHeight == height()) return;
  view.clientWidth = width();
  view.clientHeight = height();
  Perform(GraphPaint());
}

void GraphWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F7) {
    // Auto-repeat of a held F7 is ignored, so one press measures once.
    if (measure_ && !event->isAutoRepeat()) measure_();
    return;
  }
  GraphWindowContext g = Context();
  const GraphKey key = GraphKeyOf(event->key());
  if (key != GraphKey::Other) {
    Perform(GraphKeyDown(g, key, ModifiersOf(event->modifiers()).ctrl));
    return;
  }
  // A key without a GraphKey goes on as a typed character; a zero character means none.
  if (const char character = TypedCharacter(*event)) Perform(GraphKeyPress(g, character));
}

void GraphWindow::mousePressEvent(QMouseEvent* event) {
  GraphWindowContext g = Context();
  const QPoint p = event->position().toPoint();
  Perform(GraphMouseDown(g, MouseButtonOf(event->button()), p.x(), p.y()));
}

void GraphWindow::mouseMoveEvent(QMouseEvent* event) {
  GraphWindowContext g = Context();
  const QPoint p = event->position().toPoint();
  Perform(GraphMouseMove(g, p.x(), p.y()));
}

void GraphWindow::mouseReleaseEvent(QMouseEvent* event) {
  GraphWindowContext g = Context();
  const QPoint p = event->position().toPoint();
  Perform(GraphMouseUp(g, MouseButtonOf(event->button()), p.x(), p.y()));
}

void GraphWindow::wheelEvent(QWheelEvent* event) {
  // Take yields a signed notch count; one GraphWheel call is made per notch, passing true for a
  // positive count.
  const int32_t notches = wheel_.Take(event->angleDelta().y());
  GraphWindowContext g = Context();
  const QPoint p = event->position().toPoint();
  const KeyModifiers modifiers = ModifiersOf(event->modifiers());
  for (int32_t k = 0; k < std::abs(notches); ++k)
    Perform(GraphWheel(g, notches > 0, modifiers.shift, modifiers.ctrl, p.x(), p.y()));
}

}  // namespace veskgen
