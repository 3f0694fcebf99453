#include "app/gui/MainWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/StartUp.h"
#include "app/gui/QtInput.h"
#include "app/gui/QtPlacement.h"
#include "base/Version.h"
#include "files/FileError.h"
#include "files/ProjectDictionary.h"
#include "model/NetworkStore.h"
#include "views/FrequencyDiagram.h"

namespace veskgen {

namespace {

constexpr int32_t kClientWidth = 1350;
constexpr int32_t kClientHeight = 720;
// Below this the client area scrolls: every control, both diagrams and the table's heading
// with a few rows stay reachable.
constexpr int32_t kMinClientWidth = kClientWidth;
constexpr int32_t kMinClientHeight = 520;
// A title bar and thin borders, as most window managers draw them.
constexpr QSize kAssumedFrame(8, 32);

QString Text(std::string_view s) {
  return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

// A file dialog's request from a filter table (entry 0 unused): every filter with its
// extension, the current one selected, and the file-name part of settingsFileName proposed
// under the current filter's extension.
FileRequest RequestFor(const char* title, const FileFilter* filters, int32_t count,
                       int32_t filterIndex, const std::string& settingsFileName) {
  FileRequest request;
  request.title = title;
  for (int32_t i = 1; i <= count; ++i) {
    request.filters << QString("%1 (%2)").arg(filters[i].description, filters[i].pattern);
    request.extensions << filters[i].extension;
  }
  request.filterIndex = filterIndex;
  request.proposedName = QFile::decodeName(
      ChangeExtension(FileNamePart(settingsFileName), filters[filterIndex].extension).c_str());
  return request;
}

}  // namespace

MainWindow::MainWindow(AppState& app, Dialogs* dialogs, QWidget* parent)
    : QWidget(parent),
      app_(app),
      ownDialogs_(dialogs ? nullptr : std::make_unique<QtDialogs>()),
      dialogs_(dialogs ? *dialogs : *ownDialogs_),
      run_{app.model, app.views, app.status, app.boxes, {}},
      commands_{app.model, app.dictionary, app.views, app.status, app.boxes, {}},
      surface_(QFont("Arial", 8), QColor(192, 192, 192)) {
  setObjectName("TForm1");
  setWindowTitle(QString("VeskGen - V. ") + kVersionText);
  setFont(QFont("Arial", 8));
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor(192, 192, 192));
  // On the silver background the style's disabled grey all but vanishes: the captions of
  // the inputs a run disables stay readable.
  for (const QPalette::ColorRole role :
       {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    palette.setColor(QPalette::Disabled, role, QColor(96, 96, 96));
  setPalette(palette);
  setFocusPolicy(Qt::StrongFocus);
  resize(kClientWidth, kClientHeight);

  // The client area holds the controls and the drawing; on a screen smaller than the window
  // it keeps its least size and scrolls.
  client_ = new QWidget;
  client_->setObjectName("ClientArea");
  client_->setAttribute(Qt::WA_OpaquePaintEvent);
  client_->setMinimumSize(kMinClientWidth, kMinClientHeight);
  client_->setMouseTracking(true);
  client_->installEventFilter(this);
  scroll_ = new QScrollArea(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setFocusPolicy(Qt::NoFocus);
  scroll_->setWidgetResizable(true);
  scroll_->setWidget(client_);
  scroll_->viewport()->installEventFilter(this);
  for (QScrollBar* bar : {scroll_->horizontalScrollBar(), scroll_->verticalScrollBar()})
    connect(bar, &QScrollBar::valueChanged, this, [this] { OnVisibleAreaChanged(); });
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll_);
  client_->resize(size());
  surface_.Recreate(client_->size());
  panel_ = new SettingsPanel(*client_, app_,
                             {[this] { TakeFocus(); }, [this] { DrawSettingsDiagram(); }});
  panel_->Place(QFontMetrics(font()).height());
  OrderTabStops();
  connect(panel_->GenerateButton(), &QPushButton::clicked, this, &MainWindow::GenerateRunSlot);
  connect(panel_->RetrieveButton(), &QPushButton::clicked, this, &MainWindow::RetrieveCommandSlot);
  connect(panel_->EstimateButton(), &QPushButton::clicked, this,
          &MainWindow::EstimateFileSizesSlot);
  connect(panel_->ExportButton(), &QPushButton::clicked, this, &MainWindow::ExportCommandSlot);
  InstallHooks();

  graph_ = std::make_unique<GraphWindow>(
      app_, [this](const TableCommandResult& result) { PerformTableResult(result); },
      [this] { measures_->MeasureNetworkOnShow(); });
  measures_ = std::make_unique<MeasuresWindow>(app_, run_, [this] { CloseIfAsked(); });

  // Window creation, in order: the key-down hook, the programs' common start-up, the settings
  // diagram placed.
  keyHook_ =
      std::make_unique<KeyHook>(*this, run_, [this](const QKeyEvent& event) { OnKey(event); });
  veskgen::StartUp(commands_);
  PlaceSettingsDiagram();
  FitToScreen();

  timer_.setInterval(1000);
  connect(&timer_, &QTimer::timeout, this, &MainWindow::TimerTick);
  timer_.start();
}

MainWindow::~MainWindow() {
  keyHook_.reset();
  app_.status.onChange = nullptr;
  app_.boxes.onChange = nullptr;
  app_.model.PumpMessages.Install(nullptr);
  app_.model.resetViewState = nullptr;
  measures_.reset();
  graph_.reset();
}

void MainWindow::InstallHooks() {
  FrontEndHooks hooks;
  hooks.takeFocus = [this] { TakeFocus(); };
  hooks.setInputsEnabled = [this](bool enabled) { panel_->SetInputsEnabled(enabled); };
  hooks.redrawTable = [this](TableParts parts) { RedrawTableView(parts); };
  hooks.scrollTableHome = [this] {
    app_.table.firstRow = 0;
    app_.table.firstCol = 0;
  };
  hooks.drawActualWeightsDiagram = [this] { DrawActualWeights(); };
  hooks.drawFrequencyDiagram = [this] { DrawSettingsDiagram(); };
  hooks.showSettingsInputs = [this] { panel_->ShowInputs(); };
  hooks.setExportVisible = [this](bool visible) { panel_->SetExportVisible(visible); };
  hooks.refreshCaptions = [this] {
    RefreshCaption();
    graph_->UpdateCaption();
  };
  hooks.drawGraphIfVisible = [this] {
    if (graph_->isVisible()) graph_->DrawPicture(GraphPicture::Normal);
  };
  run_.hooks = hooks;
  commands_.hooks = std::move(hooks);

  app_.status.onChange = [this](int line) {
    if (line >= 1 && line <= 6) panel_->ReportLabel(line)->setText(Text(app_.status[line]));
  };
  app_.boxes.onChange = [this](SettingBox box) { panel_->ShowBox(box); };
  app_.model.PumpMessages.Install([] { QCoreApplication::processEvents(); });
  app_.model.resetViewState = [this] {
    ResetGraphViewState(app_.graphView, app_.views);
    ResetTableState(app_.table, app_.pointer);
  };
}

// Tab goes as the eye reads the window: the check boxes top to bottom (the seed beside its
// box), the settings fields, the command buttons row by row, the distribution buttons, and
// then the window itself, where the keys reach the table (its frame shows the focus).
void MainWindow::OrderTabStops() {
  std::vector<QWidget*> stops;
  for (const SettingBox box : {SettingBox::GTMSchemeFeatures, SettingBox::UpperTriangleCoding,
                               SettingBox::NoNegativeWeights, SettingBox::ConnectedForSure,
                               SettingBox::SingleCriticalPath, SettingBox::KeepRandomSeed})
    stops.push_back(panel_->Box(box));
  stops.push_back(panel_->Edit(SettingsField::RandomSeed));
  for (const SettingsField field :
       {SettingsField::NumberOfNodes, SettingsField::NumberOfEdges, SettingsField::RateOfNegative,
        SettingsField::RangeOfWeight, SettingsField::Tightening, SettingsField::Trunk,
        SettingsField::CutUp, SettingsField::NoMix})
    stops.push_back(panel_->Edit(field));
  for (QPushButton* button : {panel_->GenerateButton(), panel_->RetrieveButton(),
                              panel_->ExportButton(), panel_->EstimateButton()}) {
    // Enter on a focused command button presses it, as Space does.
    button->setAutoDefault(true);
    stops.push_back(button);
  }
  for (const DistributionKind kind : {DistributionKind::Beta, DistributionKind::Constant,
                                      DistributionKind::Fuzzy, DistributionKind::Normal})
    stops.push_back(panel_->ShapeButton(kind));
  stops.push_back(this);
  for (size_t i = 0; i + 1 < stops.size(); ++i) setTabOrder(stops[i], stops[i + 1]);
}

void MainWindow::focusInEvent(QFocusEvent* event) {
  const bool tabbed =
      event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
  if (tabbed != tableFocusShown_) {
    tableFocusShown_ = tabbed;
    client_->update();
  }
  QWidget::focusInEvent(event);
}

void MainWindow::focusOutEvent(QFocusEvent* event) {
  if (tableFocusShown_) {
    tableFocusShown_ = false;
    client_->update();
  }
  QWidget::focusOutEvent(event);
}

void MainWindow::PaintTableFocus() {
  if (!tableFocusShown_ || !hasFocus()) return;
  // Around the table's area, below the command buttons, inside what the view shows.
  const QRect e = panel_->ExportButton()->geometry();
  const QSize visible = VisibleClientExtent();
  const QRect frame(QPoint(2, e.bottom() + 3), QPoint(visible.width() - 3, visible.height() - 3));
  QPainter painter(client_);
  painter.setPen(QPen(palette().color(QPalette::Highlight), 2, Qt::DashLine));
  painter.drawRect(frame);
}

void MainWindow::RefreshCaption() {
  const QString caption = Text(MainCaption(app_.model.constants, app_.views));
  if (windowTitle() != caption) setWindowTitle(caption);
}

void MainWindow::StartUp(const std::string& commandLineFile) {
  if (RunCommand([&] { RetrieveStartupFile(commands_, commandLineFile, openFilterIndex_); }))
    RememberFolderOf(commandLineFile);
  setWindowTitle(QString("VeskGen - V. ") + Text(app_.model.constants.VersionText));
  FitToScreen();
}

void MainWindow::FitToScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect available = screen->availableGeometry();
  // The frame is known only some time after the window is shown, when the window manager has
  // put it on; until then a usual frame is assumed, and the fit is made again once it is known.
  QSize frame = frameGeometry().size() - size();
  if (frame.isEmpty()) {
    frame = kAssumedFrame;
    if (isVisible() && frameWaits_ > 0) {
      --frameWaits_;
      QTimer::singleShot(50, this, [this] { FitToScreen(); });
    }
  }
  const QSize fitted = size().boundedTo(available.size() - frame);
  if (fitted != size()) resize(fitted);
  if (isVisible()) {
    // Onto the free area, its top-left corner first where the window cannot shrink enough.
    const QRect outer = frameGeometry();
    const int32_t left =
        std::max(available.left(), std::min(outer.left(), available.right() + 1 - outer.width()));
    const int32_t top =
        std::max(available.top(), std::min(outer.top(), available.bottom() + 1 - outer.height()));
    if (left != outer.left() || top != outer.top()) move(left, top);
  }
  // The arrangement registers take the screen and the main window's width at creation; the
  // frame is added when a register is first used (FramedRegisters).
  registerScreen_ = screen->geometry().size();
  registerClientWidth_ = width();
  registersFramed_ = false;
  registers_ = InitialArrangementRegisters(registerScreen_.width(), registerScreen_.height(),
                                           registerClientWidth_, kGraphLeastWidth);
}

ArrangementRegisters& MainWindow::FramedRegisters() {
  if (!registersFramed_ && isVisible()) {
    registersFramed_ = true;
    const int32_t frameWidth = frameGeometry().width() - width();
    // The register commands act only while the graph view is shown, so its frame is known.
    const int32_t graphFrameWidth = graph_->frameGeometry().width() - graph_->width();
    registers_ = InitialArrangementRegisters(registerScreen_.width(), registerScreen_.height(),
                                             registerClientWidth_ + frameWidth,
                                             kGraphLeastWidth + graphFrameWidth);
  }
  return registers_;
}

void MainWindow::TimerTick() {
  if (app_.model.flags.running) {
    ShowProgress(run_);
    return;
  }
  if (panel_->HintsShown() != app_.views.hintsOn) panel_->ApplyHints(app_.views.hintsOn);
  RefreshCaption();
}

void MainWindow::TakeFocus() {
  setFocus(Qt::OtherFocusReason);
}

// ---- Drawing

void MainWindow::PlaceSettingsDiagram() {
  const QRect b = panel_->ShapeButton(DistributionKind::Beta)->geometry();
  const QRect n = panel_->ShapeButton(DistributionKind::Normal)->geometry();
  const int32_t c = (b.x() + n.x() + n.width()) / 2;
  const int32_t bottom = b.y() - b.height() / 2;
  WeightDistribution& d = app_.model.distribution;
  SetModel(d, static_cast<int32_t>(DistributionKind::Constant), 100, c - 50, bottom - 100, c + 50,
           bottom, 50, 50);
  ShapeConstant(d);
  DrawSettingsDiagram();
}

void MainWindow::DrawSettingsDiagram() {
  DrawFrequencyDiagram(surface_.Canvas(), app_.model.distribution, true);
  client_->update();
}

void MainWindow::DrawActualWeights() {
  const PanelRects& panels = app_.table.panels;
  DrawActualWeightsDiagram(surface_.Canvas(), app_.model.distribution, app_.model.histogram,
                           panels.StatisticsRect, panels.LegendRect,
                           app_.model.result.TrialCount > 0);
  client_->update();
}

TableAnchors MainWindow::Anchors() const {
  const QRect e = panel_->ExportButton()->geometry();
  const QRect edges = panel_->Edit(SettingsField::NumberOfEdges)->geometry();
  const QSize visible = VisibleClientExtent();
  return {e.x(),     e.y(),         e.height(),      edges.x(),
          edges.y(), edges.width(), visible.width(), visible.height()};
}

// Where the client area is wider or taller than its view, the table is laid out up to the
// view's right and bottom edges, so that its last column and row are not cut off.
QSize MainWindow::VisibleClientExtent() const {
  const QWidget* viewport = scroll_->viewport();
  const int32_t right = scroll_->horizontalScrollBar()->value() + viewport->width();
  const int32_t bottom = scroll_->verticalScrollBar()->value() + viewport->height();
  return {std::min(client_->width(), right), std::min(client_->height(), bottom)};
}

void MainWindow::OnVisibleAreaChanged() {
  if (!panel_ || !app_.model.TableAvailable()) return;
  if (VisibleClientExtent() == tableExtent_) return;
  RedrawTableView(TableParts::All);
  DrawActualWeights();
}

void MainWindow::RedrawTableView(TableParts parts) {
  const TableAnchors anchors = Anchors();
  tableExtent_ = QSize(anchors.clientWidth, anchors.clientHeight);
  veskgen::RedrawTableView(surface_.Canvas(), app_.model, app_.table, anchors, parts);
  client_->update();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (scroll_ && watched == scroll_->viewport() && event->type() == QEvent::Resize)
    OnVisibleAreaChanged();
  if (watched != client_) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::Paint:
      surface_.Paint(*client_);
      PaintTableFocus();
      return true;
    case QEvent::Resize:
      OnClientResize();
      return false;
    case QEvent::MouseButtonPress:
      OnMousePress(*static_cast<QMouseEvent*>(event));
      return true;
    case QEvent::MouseMove:
      OnMouseMove(*static_cast<QMouseEvent*>(event));
      return true;
    case QEvent::MouseButtonRelease:
      OnMouseRelease();
      return true;
    case QEvent::Wheel:
      OnWheel(*static_cast<QWheelEvent*>(event));
      return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      // The window's keys are the key hook's; none of them scrolls the client area.
      event->accept();
      return true;
    default:
      return QWidget::eventFilter(watched, event);
  }
}

void MainWindow::OnClientResize() {
  surface_.Recreate(client_->size());
  if (!panel_) return;  // still being made
  DrawSettingsDiagram();
  if (app_.model.TableAvailable()) {
    RedrawTableView(TableParts::All);
    DrawActualWeights();
  } else if (app_.model.result.TrialCount > 0 && !Busy()) {
    // An aborted generation's panels (the statistics panel saying why it is empty) are drawn
    // again on the new surface, as a finished network's are.
    RedrawTableView(TableParts::FramePanels);
    DrawActualWeights();
  }
}

// ---- Runs

void MainWindow::RunAndCloseIfAsked(const std::function<void()>& run) {
  if (Busy()) {
    // Whatever would change the network waits for the measuring: show what it waits for.
    if (measures_->Measuring()) measures_->ShowOnTop();
    return;
  }
  // Measures listed for the network on show would no longer belong to it.
  measures_->Clear();
  run();
  CloseIfAsked();
}

void MainWindow::CloseIfAsked() {
  if (!closeAfterRun_) return;
  closeConfirmed_ = true;
  close();
}

void MainWindow::GenerateRunSlot() {
  RunAndCloseIfAsked([this] { GenerateRun(run_); });
}

void MainWindow::NewWeightSetRunSlot() {
  RunAndCloseIfAsked([this] { NewWeightSetRun(run_); });
}

// ---- Keys

MainFocus MainWindow::Focus() const {
  const QWidget* focus = focusWidget();
  if (!focus || focus == this) return MainFocus::None;
  if (focus == panel_->GenerateButton()) return MainFocus::GenerateButton;
  if (panel_->IsSettingsEdit(focus)) return MainFocus::SettingsEdit;
  return MainFocus::OtherControl;
}

// A key press anywhere in the window, before its control sees it.
void MainWindow::OnKey(const QKeyEvent& event) {
  // Between the phases of a run a key only asks for the abort (the key hook): the network on
  // show is being replaced.
  if (run_.inProgress && !measures_->Measuring() && !app_.model.flags.running) return;
  OnKeyDown(event);
  OnKeyPress(event);
}

// FormKeyDown: the table keys, Enter in an edit, F1, then the graph view's keys.
void MainWindow::OnKeyDown(const QKeyEvent& event) {
  TableCommandContext c{app_.model, app_.table, app_.views, app_.pointer};
  const MainKey key = MainKeyOf(event.key());
  if (key != MainKey::Other) {
    PerformTableResult(TableKeyDown(c, key, ModifiersOf(event.modifiers()), Focus()));
    return;
  }
  const GraphKey graphKey = MainGraphKeyOf(event.key());
  if (graphKey != GraphKey::Other) {
    GraphWindowContext g = graph_->Context();
    graph_->Perform(MainGraphKey(g, graphKey, graph_->isVisible()));
    return;
  }
  if (event.key() == Qt::Key_F7 && !event.isAutoRepeat()) measures_->MeasureNetworkOnShow();
  if (event.key() == Qt::Key_F11) PerformArrangementKey(11, event.modifiers());
  if (event.key() == Qt::Key_F12) PerformArrangementKey(12, event.modifiers());
}

// FormKeyPress; a character typed with Alt is a system character, not a character key.
void MainWindow::OnKeyPress(const QKeyEvent& event) {
  const char character = TypedCharacter(event);
  if (character == 0 || (event.modifiers() & Qt::AltModifier)) return;
  TableCommandContext c{app_.model, app_.table, app_.views, app_.pointer};
  PerformTableResult(TableKeyPress(c, character, Focus()));
}

void MainWindow::PerformTableResult(const TableCommandResult& result) {
  if (result.redraw != TableParts::None || result.nameCellNode > 0) {
    DrawTableResult(surface_.Canvas(), app_.model, app_.table, Anchors(), result);
    client_->update();
  }
  GraphWindowContext g = graph_->Context();
  switch (result.action) {
    case WindowAction::None:
      break;
    case WindowAction::ConfirmNewWeightSet:
      // Typed ahead into a run's first message pump, before `running` is set: not asked.
      if (!run_.inProgress && dialogs_.Confirm(this, QString::fromLatin1(result.text.c_str())))
        RunAndCloseIfAsked([this] { NewWeightSetByKey(run_); });
      break;
    case WindowAction::ShowInformation:
      dialogs_.Inform(this, QString::fromLatin1(result.text.c_str()));
      break;
    case WindowAction::WriteHungarianDictionary:
      RunCommand([this] { WriteHungarianDictionary(app_.model.constants.VersionId); });
      break;
    case WindowAction::ApplyHints:
      panel_->ApplyHints(app_.views.hintsOn);
      graph_->ApplyHints();
      RefreshCaption();
      graph_->UpdateCaption();
      break;
    case WindowAction::FocusGenerateButton:
      panel_->GenerateButton()->setFocus(Qt::OtherFocusReason);
      break;
    case WindowAction::ShowNodeInGraph:
      graph_->Perform(ShowTableNodeInGraph(g, result.node));
      break;
    case WindowAction::RefreshGraph:
      graph_->update();
      graph_->DrawPicture(GraphPicture::Normal);
      break;
  }
  if (result.clearFocus) TakeFocus();
}

// ---- Desktop arrangements

void MainWindow::PerformArrangementKey(int32_t functionKey, Qt::KeyboardModifiers mods) {
  const KeyModifiers modifiers = ModifiersOf(mods);
  const std::optional<ArrangementCommand> command =
      ArrangementCommandFor(functionKey, modifiers.shift, modifiers.ctrl, graph_->isVisible());
  if (!command || !dialogs_.Confirm(this, QString::fromLatin1(command->question.c_str()))) return;
  const std::optional<PlacementSteps> steps =
      PerformArrangementCommand(FramedRegisters(), *command, PlacementOf(*this, placementMode_),
                                PlacementOf(*graph_, graph_->placementMode));
  if (!steps) return;
  for (const PlacementStep& step : *steps) {
    if (step.window == ArrangedWindow::Main)
      ApplyPlacementStep(*this, placementMode_, step);
    else
      ApplyPlacementStep(*graph_, graph_->placementMode, step);
  }
}

void MainWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) TakeFocus();
  QWidget::changeEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (closeConfirmed_) {
    event->accept();
    return;
  }
  if (!dialogs_.Confirm(this, "Confirm E X I T session !")) {
    event->ignore();
    return;
  }
  graph_->hide();
  measures_->hide();
  if (measures_->Measuring() && !measures_->AbortAndWait()) {
    // Measured on this thread, below this call: close once it has returned.
    closeAfterRun_ = true;
    event->ignore();
    return;
  }
  if (app_.model.flags.running || run_.inProgress) {
    // Closing in the middle of a run would pull the window from under it: ask the run to
    // stop and close once it has returned.
    RequestAbortByKey(run_);
    closeAfterRun_ = true;
    event->ignore();
    return;
  }
  event->accept();
}

// ---- Pointer

void MainWindow::OnMousePress(const QMouseEvent& event) {
  const QPoint p = event.position().toPoint();
  const MouseButton button = MouseButtonOf(event.button());
  TableCommandContext c{app_.model, app_.table, app_.views, app_.pointer};
  TableCommandResult result = TableMouseDown(c, button, p.x(), p.y(), graph_->isVisible());
  result.clearFocus = false;
  PerformTableResult(result);
  if (button != MouseButton::Right && HitTest(app_.model.distribution, p.x(), p.y())) {
    SetParametersFromPointer(app_.model.distribution, surface_.Canvas(), p.x(), p.y());
    client_->update();
  }
  TakeFocus();
}

void MainWindow::OnMouseMove(const QMouseEvent& event) {
  const QPoint p = event.position().toPoint();
  if (app_.pointer.mouseDownOnMain && HitTest(app_.model.distribution, p.x(), p.y())) {
    SetParametersFromPointer(app_.model.distribution, surface_.Canvas(), p.x(), p.y());
    client_->update();
  }
  TableCommandContext c{app_.model, app_.table, app_.views, app_.pointer};
  TableMouseMove(c, p.x(), p.y());
}

void MainWindow::OnMouseRelease() {
  TableCommandContext c{app_.model, app_.table, app_.views, app_.pointer};
  PerformTableResult(TableMouseUp(c));
}

void MainWindow::OnWheel(const QWheelEvent& event) {
  const int32_t notches = wheel_.Take(event.angleDelta().y());
  const KeyModifiers modifiers = ModifiersOf(event.modifiers());
  TableCommandContext c{app_.model, app_.table, app_.views, app_.pointer};
  for (int32_t k = 0; k < std::abs(notches); ++k)
    PerformTableResult(TableWheel(c, notches < 0, modifiers));
}

// ---- File commands

void MainWindow::ShowFileError(const std::exception& error) {
  const auto* fileError = dynamic_cast<const FileError*>(&error);
  if (!fileError) {
    dialogs_.ShowError(this, QString::fromLocal8Bit(error.what()));
    return;
  }
  const QString name = QFile::decodeName(fileError->fileName().c_str());
  QString reason = QString::fromLocal8Bit(fileError->reason());
  // A file that cannot be made in a folder that exists (a system folder such as /proc) is
  // reported by the system as missing: say what is missing.
  const QFileInfo file(name);
  if (reason == QString::fromLocal8Bit(std::strerror(ENOENT)) && !file.exists() &&
      file.dir().exists())
    reason =
        QString("No file can be created in the folder %1 (%2)").arg(file.absolutePath(), reason);
  dialogs_.ShowError(this, QString("%1\n%2").arg(name, reason));
}

// The general error handler: a file that cannot be opened, read or written ends the command.
bool MainWindow::RunCommand(const std::function<void()>& command) {
  try {
    command();
    return true;
  } catch (const FileError& error) {
    ShowFileError(error);
    return false;
  }
}

// The file dialogs open where a file was last read or written; a folder where that failed
// (one that takes no files, a system folder whose entries cannot even be listed safely) is
// not offered again.
void MainWindow::RememberFolderOf(const std::string& path) {
  const std::string_view name = path;
  const std::string_view folder = name.substr(0, name.size() - FileNamePart(name).size());
  if (!folder.empty()) lastFolder_ = QFile::decodeName(std::string(folder).c_str());
}

void MainWindow::RetrieveCommandSlot() {
  if (Busy()) {
    if (measures_->Measuring()) measures_->ShowOnTop();
    TakeFocus();
    return;
  }
  FileRequest request =
      RequestFor("Retrieve settings from file", kRetrieveFilters, kRetrieveFilterCount,
                 openFilterIndex_, app_.model.constants.SettingsFileName);
  request.folder = lastFolder_;
  const FileChoice choice = dialogs_.OpenFile(this, request);
  if (choice.accepted && !Busy()) {
    measures_->Clear();
    openFilterIndex_ = choice.filterIndex;
    if (RunCommand([&] { RetrieveCommand(commands_, choice.path, choice.filterIndex); }))
      RememberFolderOf(choice.path);
  }
  TakeFocus();
}

void MainWindow::ExportCommandSlot() {
  const ModelState& m = app_.model;
  if (m.settings.NumberOfNodes <= 0 || m.settings.NumberOfEdges <= 0 || m.result.TrialCount <= 0 ||
      Busy() || m.flags.abortRequested) {
    // A visible button that does nothing says why.
    if (const std::string why = ExportRefusal(m); !why.empty() && !Busy())
      dialogs_.Inform(this, QString::fromLatin1(why.c_str()));
    TakeFocus();
    return;
  }
  FileRequest request = RequestFor("Export data to file", kExportFilters, kExportFilterCount,
                                   saveFilterIndex_, m.constants.SettingsFileName);
  request.folder = lastFolder_;
  const FileChoice choice = dialogs_.SaveFile(this, request);
  if (choice.accepted) {
    saveFilterIndex_ = choice.filterIndex;
    ExportOutcome outcome = ExportOutcome::Unavailable;
    if (RunCommand([&] { outcome = ExportCommand(commands_, choice.path, choice.filterIndex); }) &&
        outcome == ExportOutcome::Written)
      RememberFolderOf(choice.path);
    if (outcome == ExportOutcome::RefusedMfw) dialogs_.Inform(this, kMfwRefusal);
  }
  TakeFocus();
}

void MainWindow::EstimateFileSizesSlot() {
  if (Busy()) return;
  if (const std::string why = EstimateRefusal(app_.model); !why.empty()) {
    TakeFocus();
    dialogs_.Inform(this, QString::fromLatin1(why.c_str()));
    return;
  }
  RunCommand([&] { EstimateFileSizes(commands_); });
}

}  // namespace veskgen
