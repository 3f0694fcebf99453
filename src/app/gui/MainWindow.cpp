#include "app/gui/MainWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>

#include "files/FileError.h"
#include "files/ProjectDictionary.h"
#include "model/NetworkStore.h"

namespace veskgen {

namespace {

constexpr int32_t kClientWidth = 1350;
constexpr int32_t kClientHeight = 720;
constexpr int32_t kRowHeight = 21;
constexpr int32_t kEditTop = 118;  // Edit2; the others follow one row apart
constexpr int32_t kEditLeft = 118;
constexpr int32_t kEditWidth = 62;
constexpr int32_t kCommandWidth = 90;
constexpr int32_t kCommandHeight = 24;
constexpr int32_t kShapeButtonsLeft = 1230;
constexpr int32_t kShapeButtonsTop = 118;

QString Text(std::string_view s) {
  return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

struct EditControl {
  const char* caption;
  const char* captionHint;
  const char* hint;
  int32_t maxLength;
};

// Edit1..Edit9.
constexpr std::array<EditControl, 10> kEdits = {{
    {},
    {nullptr, nullptr, "Random Seed Valid range: +/- 2.147.483.647", 11},
    {"Number of Nodes", "Nodes are representing Starts of activities",
     "Valid range: 100 - 2.000.000", 7},
    {"Number of Edges", "Edges are representing Start-to-Start relations",
     "Valid range: 100 - 10.000.000", 8},
    {"Rate of Negative", "Positive weights per negative ones", "Valid range: 5 - 10.000.000", 8},
    {"Range of Weight", "Weights are always considered as lower bounds", "Valid range: 1 - 10.000",
     5},
    {"Tightening .. [ % ]", "Extra weight on \"Bandits\"", "Valid range: 1 - 1.000 [%]", 4},
    {"Trunk [%]", "Preset linear string of edges in the \"Spanning Tree\"",
     "Valid range: 0 - 100 [%]", 3},
    {"Cut Up", "Cutting \"Trunk\" to equal pieces", "Valid range: 0 - 100", 3},
    {"No Mix [%]", "\"Orderliness\"", "Valid range: 0 - 100 [%]", 3},
}};

struct BoxControl {
  const char* caption;
  const char* hint;
};

// CheckBox1..CheckBox6.
constexpr std::array<BoxControl, 7> kBoxes = {{
    {},
    {" Upper Triangle Coding", "Loops are excluded but \"stretchable activities\""},
    {" No Negative Weights", "Negative weights may represent maximum-typed relations"},
    {" Connected For Sure", "Generation of a \"Spanning Tree\" included"},
    {" Single Critical Path", "One single Source and one single Sink allowed"},
    {" Keep Random Seed", "Fix Random Seed and/or set it manually"},
    {" GTM Scheme Features",
     "Negative loops of pairs of edges representing \"stretchable activities\""},
}};

struct ButtonControl {
  const char* caption;
  const char* hint;
};

// Button1..Button8.
constexpr std::array<ButtonControl, 9> kButtons = {{
    {},
    {"Generate", "Generate random network"},
    {"Retrieve", "Retrieve settings from file"},
    {"Est F.Size", "Estimate output file size"},
    {"Export", "Export data to file"},
    {"B", "Set Beta distribution ... (Use the pointer to set P1 and P2 parameters)"},
    {"C", "Set Constant distribution ... for weights generation"},
    {"F", "Set Fuzzy distribution ... (Use the pointer to set P1 and P2 parameters)"},
    {"N", "Set Normal (Gaussian) distribution ... (Use the pointer to set P1 and P2 parameters)"},
}};

SettingBox BoxOfCheckBox(int32_t k) {
  return static_cast<SettingBox>(k - 1);
}

QStringList FilterList(const FileFilter* filters, int32_t count) {
  QStringList list;
  for (int32_t i = 1; i <= count; ++i)
    list << QString("%1 (%2)").arg(filters[i].description, filters[i].pattern);
  return list;
}

}  // namespace

MainWindow::MainWindow(AppState& app, Dialogs* dialogs, QWidget* parent)
    : QWidget(parent),
      app_(app),
      ownDialogs_(dialogs ? nullptr : std::make_unique<QtDialogs>()),
      dialogs_(dialogs ? *dialogs : *ownDialogs_),
      run_{app.model, app.views, app.status, {}},
      commands_{app.model, app.dictionary, app.views, app.status, app.boxes, {}} {
  setObjectName("TForm1");
  setWindowTitle("VeskGen - V. 3.2");
  setFont(QFont("Arial", 8));
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor(192, 192, 192));
  setPalette(palette);
  setAutoFillBackground(false);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  resize(kClientWidth, kClientHeight);
  RecreateImage();
  CreateControls();
  PlaceControls();

  RunHooks& hooks = run_.hooks;
  hooks.takeFocus = [this] { TakeFocus(); };
  hooks.setInputsEnabled = [this](bool enabled) { SetInputsEnabled(enabled); };
  hooks.redrawTable = [this](int32_t parts) { RedrawTableView(parts); };
  hooks.scrollTableHome = [this] {
    app_.table.firstRow = 0;
    app_.table.firstCol = 0;
  };
  hooks.drawActualWeightsDiagram = [this] { DrawActualWeights(); };
  hooks.drawFrequencyDiagram = [this] { DrawSettingsDiagram(); };
  hooks.showSettings = [this] {
    ShowSettingsOnBoxes(app_.boxes, app_.model.settings);
    ShowInputs();
  };
  hooks.setExportVisible = [this](bool visible) {
    button_[3]->setVisible(visible);
    button_[4]->setVisible(visible);
  };
  hooks.refreshCaptions = [this] {
    RefreshCaption();
    graph_->UpdateCaption();
  };
  hooks.drawGraphIfVisible = [this] {
    if (graph_->isVisible()) graph_->DrawPicture(GraphPicture::Normal);
  };

  CommandHooks& commandHooks = commands_.hooks;
  commandHooks.takeFocus = hooks.takeFocus;
  commandHooks.showSettingsInputs = [this] { ShowInputs(); };
  commandHooks.scrollTableHome = hooks.scrollTableHome;
  commandHooks.setExportVisible = hooks.setExportVisible;
  commandHooks.redrawAfterRetrieval = [this] {
    RedrawTableView(kFramePanels);
    DrawSettingsDiagram();
    DrawActualWeights();
    graph_->UpdateCaption();
    if (graph_->isVisible()) graph_->DrawPicture(GraphPicture::Normal);
  };

  app_.status.onChange = [this](int k) {
    if (k >= 1 && k <= 6) reportLabel_[k + 5]->setText(Text(app_.status[k]));
  };
  app_.boxes.onChange = [this](SettingBox box) { ShowBox(box); };
  app_.model.PumpMessages.Install([] { QCoreApplication::processEvents(); });
  app_.model.resetViewState = [this] {
    ResetGraphViewState(app_.graphView, app_.views);
    ResetTableState(app_.table, app_.pointer);
  };

  graph_ = std::make_unique<GraphWindow>(
      app_, [this](const TableCommandResult& result) { PerformTableResult(result); });
  setMouseTracking(true);

  // Window creation, in order: the key-down hook, the reset, the settings on show, the table
  // scrolled home, the settings diagram placed, the histogram cleared.
  qApp->installEventFilter(this);
  ClearSuccessors(app_.model.store);
  ResetToDefaults(app_.model);
  ShowSettings(commands_);
  hooks.scrollTableHome();
  TakeFocus();
  PlaceSettingsDiagram();
  app_.model.histogram.bins.fill(0);
  app_.model.histogram.scale = 100;

  // The registers take the screen and the main window's width as the window is created.
  const QRect screen =
      QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect();
  registers_ =
      InitialArrangementRegisters(screen.width(), screen.height(), frameGeometry().width());

  timer_.setInterval(1000);
  connect(&timer_, &QTimer::timeout, this, &MainWindow::TimerTick);
  timer_.start();
}

MainWindow::~MainWindow() {
  qApp->removeEventFilter(this);
  app_.status.onChange = nullptr;
  app_.boxes.onChange = nullptr;
  app_.model.PumpMessages.Install(nullptr);
  app_.model.resetViewState = nullptr;
  graph_.reset();
}

void MainWindow::CreateControls() {
  for (int32_t k = 1; k <= 6; ++k) {
    auto* box = new QCheckBox(kBoxes[k].caption, this);
    box->setObjectName(QString("CheckBox%1").arg(k));
    SetHint(box, kBoxes[k].hint);
    connect(box, &QCheckBox::toggled, this,
            [this, k](bool checked) { OnBoxToggled(BoxOfCheckBox(k), checked); });
    checkBox_[k] = box;
  }
  const auto* digits = new QRegularExpressionValidator(QRegularExpression("[0-9]*"), this);
  for (int32_t k = 1; k <= 9; ++k) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString("Edit%1").arg(k));
    edit->setMaxLength(kEdits[k].maxLength);
    SetHint(edit, kEdits[k].hint);
    if (k >= 2) edit->setValidator(digits);
    edit->installEventFilter(this);
    edit_[k] = edit;
    if (kEdits[k].caption) {
      auto* caption = new QLabel(kEdits[k].caption, this);
      caption->setObjectName(QString("Caption%1").arg(k));
      SetHint(caption, kEdits[k].captionHint);
      editCaption_[k] = caption;
    }
  }
  for (int32_t k = 1; k <= 8; ++k) {
    auto* upDown = new UpDown(this);
    upDown->setObjectName(QString("UpDown%1").arg(k));
    const SpinnerLimits limits = SpinnerRange(k);
    upDown->SetRange(limits.lowest, limits.highest);
    upDown->SetPosition(app_.inputs.position[k]);
    SetHint(upDown, limits.coinRange ? "Coin-range pacing" : "Uniform pacing");
    connect(upDown, &UpDown::clicked, this, [this, k](bool up) { OnSpinner(k, up); });
    upDown_[k] = upDown;
  }
  for (int32_t k = 1; k <= 8; ++k) {
    auto* button = new QPushButton(kButtons[k].caption, this);
    button->setObjectName(QString("Button%1").arg(k));
    SetHint(button, kButtons[k].hint);
    button_[k] = button;
  }
  connect(button_[1], &QPushButton::clicked, this, &MainWindow::GenerateRunSlot);
  connect(button_[2], &QPushButton::clicked, this, &MainWindow::RetrieveCommandSlot);
  connect(button_[3], &QPushButton::clicked, this, &MainWindow::EstimateFileSizesSlot);
  connect(button_[4], &QPushButton::clicked, this, &MainWindow::ExportCommandSlot);
  connect(button_[5], &QPushButton::clicked, this, [this] { OnDistributionButton(ShapeBeta); });
  connect(button_[6], &QPushButton::clicked, this, [this] { OnDistributionButton(ShapeConstant); });
  connect(button_[7], &QPushButton::clicked, this, [this] { OnDistributionButton(ShapeFuzzy); });
  connect(button_[8], &QPushButton::clicked, this, [this] { OnDistributionButton(ShapeNormal); });
  button_[3]->setVisible(false);
  button_[4]->setVisible(false);
  for (int32_t k = 6; k <= 11; ++k) {
    auto* label = new QLabel(this);
    label->setObjectName(QString("Label%1").arg(k));
    SetHint(label, "Report line(s)");
    reportLabel_[k] = label;
  }
  edit_[1]->setVisible(false);
}

void MainWindow::PlaceControls() {
  const int32_t lineHeight = QFontMetrics(font()).height();
  // The check boxes from the top: GTM Scheme Features first, Keep Random Seed last.
  const int32_t boxOrder[] = {6, 1, 2, 3, 4, 5};
  for (int32_t i = 0; i < 6; ++i) checkBox_[boxOrder[i]]->setGeometry(8, 6 + 18 * i, 150, 17);
  edit_[1]->setGeometry(130, 6 + 18 * 5 - 1, 84, 19);
  for (int32_t k = 6; k <= 11; ++k)
    reportLabel_[k]->setGeometry(228, 6 + (lineHeight + 3) * (k - 6), 990, lineHeight + 2);
  for (int32_t k = 2; k <= 9; ++k) {
    const int32_t y = kEditTop + kRowHeight * (k - 2);
    editCaption_[k]->setGeometry(8, y, kEditLeft - 10, 19);
    edit_[k]->setGeometry(kEditLeft, y, kEditWidth, 19);
    upDown_[k - 1]->setGeometry(kEditLeft + kEditWidth, y, 15, 19);
  }
  for (int32_t k = 5; k <= 8; ++k)
    button_[k]->setGeometry(kShapeButtonsLeft + 26 * (k - 5), kShapeButtonsTop, 23, 20);

  // The table starts below the Export button; keep it clear of the panels beside the inputs,
  // which reach 19 text lines below the legend's top (Edit3's top - 8).
  const int32_t commandsTop = kEditTop + kRowHeight * 8 + 8;
  const int32_t panelsBottom = edit_[3]->y() - 8 + 19 * lineHeight + 1;
  const int32_t exportTop =
      std::max(commandsTop + kCommandHeight + 4, panelsBottom + 6 - kCommandHeight - 8);
  button_[1]->setGeometry(8, commandsTop, kCommandWidth, kCommandHeight);
  button_[2]->setGeometry(8 + kCommandWidth + 6, commandsTop, kCommandWidth, kCommandHeight);
  button_[4]->setGeometry(8, exportTop, kCommandWidth, kCommandHeight);
  button_[3]->setGeometry(8 + kCommandWidth + 6, exportTop, kCommandWidth, kCommandHeight);
}

void MainWindow::SetHint(QWidget* widget, const char* hint) {
  if (hint) hints_.emplace_back(widget, QString::fromLatin1(hint));
}

void MainWindow::ApplyHints(bool on) {
  for (auto& [widget, hint] : hints_) widget->setToolTip(on ? hint : QString());
  hintsShown_ = on;
}

void MainWindow::RefreshCaption() {
  const QString caption = Text(MainCaption(app_.model.constants, app_.views));
  if (windowTitle() != caption) setWindowTitle(caption);
}

void MainWindow::StartUp(const std::string& commandLineFile) {
  RunCommand([&] { RetrieveStartupFile(commands_, commandLineFile, openFilterIndex_); });
  setWindowTitle(QString("VeskGen - V. ") + Text(app_.model.constants.VersionText));
}

void MainWindow::TimerTick() {
  if (app_.model.flags.running) {
    ShowProgress(run_);
    return;
  }
  if (hintsShown_ != app_.views.hintsOn) ApplyHints(app_.views.hintsOn);
  RefreshCaption();
}

// ---- Inputs

void MainWindow::TakeFocus() {
  setFocus(Qt::OtherFocusReason);
}

void MainWindow::SetInputsEnabled(bool enabled) {
  for (int32_t k = 1; k <= 6; ++k) checkBox_[k]->setEnabled(enabled);
  for (int32_t k = 1; k <= 9; ++k) edit_[k]->setEnabled(enabled);
  for (int32_t k = 1; k <= 8; ++k) button_[k]->setEnabled(enabled);
  for (int32_t k = 1; k <= 8; ++k) upDown_[k]->setEnabled(enabled);
}

void MainWindow::ShowFields(FieldMask fields) {
  for (int32_t k = 1; k <= 9; ++k) {
    if (!(fields & (1u << k))) continue;
    edit_[k]->setText(Text(FieldText(app_.model.settings, static_cast<SettingsField>(k))));
    if (k >= 2) upDown_[k - 1]->SetPosition(app_.inputs.position[k - 1]);
  }
}

void MainWindow::ShowInputs() {
  ShowUniformSpinners(app_.model.settings, app_.inputs);
  ShowFields(kAllFields);
  for (int32_t k = 1; k <= 6; ++k) ShowBox(BoxOfCheckBox(k));
}

void MainWindow::ShowBox(SettingBox box) {
  const int32_t k = static_cast<int32_t>(box) + 1;
  QCheckBox* widget = checkBox_[k];
  if (!widget) return;
  const bool checked = app_.boxes[box];
  if (widget->isChecked() != checked) {
    const QSignalBlocker blocker(widget);
    widget->setChecked(checked);
  }
  if (box == SettingBox::KeepRandomSeed) {
    edit_[1]->setText(Text(FieldText(app_.model.settings, SettingsField::RandomSeed)));
    edit_[1]->setVisible(checked);
  }
}

void MainWindow::OnEditLeft(int32_t k) {
  const std::string text = edit_[k]->text().toLatin1().toStdString();
  const bool seedKept = app_.boxes[SettingBox::KeepRandomSeed];
  ShowFields(
      LeaveEditField(app_.model, app_.inputs, app_.boxes, static_cast<SettingsField>(k), text));
  // The unchecked box's click takes the focus like any click on it.
  if (seedKept && !app_.boxes[SettingBox::KeepRandomSeed]) TakeFocus();
}

void MainWindow::OnBoxToggled(SettingBox box, bool checked) {
  SetBoxChecked(app_.boxes, app_.model.settings, box, checked);
  ShowBox(box);
  if (box != SettingBox::GTMSchemeFeatures) TakeFocus();
}

void MainWindow::OnSpinner(int32_t k, bool up) {
  ShowFields(ClickSpinner(app_.model.settings, app_.inputs, k, up));
}

void MainWindow::OnDistributionButton(void (*shape)(WeightDistribution&)) {
  shape(app_.model.distribution);
  DrawSettingsDiagram();
  TakeFocus();
}

// ---- Drawing

void MainWindow::RecreateImage() {
  canvas_.reset();
  const QSize size = this->size().expandedTo(QSize(1, 1));
  image_ = QImage(size, QImage::Format_RGB32);
  image_.fill(QColor(192, 192, 192));
  canvas_ = std::make_unique<QtCanvas>(image_, font());
}

void MainWindow::PlaceSettingsDiagram() {
  const QRect b = button_[5]->geometry();
  const QRect n = button_[8]->geometry();
  const int32_t c = (b.x() + n.x() + n.width()) / 2;
  const int32_t bottom = b.y() - b.height() / 2;
  WeightDistribution& d = app_.model.distribution;
  SetModel(d, static_cast<int32_t>(DistributionKind::Constant), 100, c - 50, bottom - 100, c + 50,
           bottom, 50, 50);
  ShapeConstant(d);
  DrawSettingsDiagram();
}

void MainWindow::DrawSettingsDiagram() {
  DrawFrequencyDiagram(*canvas_, app_.model.distribution, true);
  update();
}

void MainWindow::DrawActualWeights() {
  const PanelRects& panels = app_.table.panels;
  DrawActualWeightsDiagram(*canvas_, app_.model.distribution, app_.model.histogram,
                           panels.StatisticsRect, panels.LegendRect,
                           app_.model.result.TrialCount > 0);
  update();
}

TableAnchors MainWindow::Anchors() const {
  const QRect e = button_[4]->geometry();
  const QRect edges = edit_[3]->geometry();
  return {e.x(), e.y(), e.height(), edges.x(), edges.y(), edges.width(), width(), height()};
}

void MainWindow::RedrawTableView(int32_t parts) {
  app_.table.canvas = canvas_.get();
  veskgen::RedrawTableView(app_.model, app_.table, Anchors(), parts);
  update();
}

void MainWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, image_);
}

void MainWindow::resizeEvent(QResizeEvent*) {
  RecreateImage();
  DrawSettingsDiagram();
  if (app_.model.TableAvailable()) {
    RedrawTableView(kRedrawAll);
    DrawActualWeights();
  }
}

// ---- Runs

void MainWindow::RunAndCloseIfAsked(const std::function<void()>& run) {
  if (app_.model.flags.running) return;
  ++runDepth_;
  run();
  --runDepth_;
  if (closeAfterRun_ && runDepth_ == 0) {
    closeConfirmed_ = true;
    close();
  }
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
  if (focus == button_[1]) return MainFocus::GenerateButton;
  for (int32_t k = 1; k <= 9; ++k)
    if (focus == edit_[k]) return MainFocus::SettingsEdit;
  return MainFocus::OtherControl;
}

namespace {

MainKey MainKeyOf(int key) {
  switch (key) {
    case Qt::Key_Left:
      return MainKey::Left;
    case Qt::Key_Right:
      return MainKey::Right;
    case Qt::Key_Up:
      return MainKey::Up;
    case Qt::Key_Down:
      return MainKey::Down;
    case Qt::Key_PageUp:
      return MainKey::PageUp;
    case Qt::Key_PageDown:
      return MainKey::PageDown;
    case Qt::Key_Home:
      return MainKey::Home;
    case Qt::Key_End:
      return MainKey::End;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return MainKey::Enter;
    case Qt::Key_F1:
      return MainKey::F1;
    default:
      return MainKey::Other;
  }
}

// The main window passes only F2..F5 on to the graph view.
GraphKey MainGraphKeyOf(int key) {
  const GraphKey graphKey = GraphKeyOf(key);
  const bool passedOn = graphKey == GraphKey::F2 || graphKey == GraphKey::F3 ||
                        graphKey == GraphKey::F4 || graphKey == GraphKey::F5;
  return passedOn ? graphKey : GraphKey::Other;
}

}  // namespace

// FormKeyDown: the table keys, Enter in an edit, F1, then the graph view's keys.
void MainWindow::OnKeyDown(const QKeyEvent& event) {
  const Qt::KeyboardModifiers mods = event.modifiers();
  const KeyModifiers modifiers{(mods & Qt::ShiftModifier) != 0, (mods & Qt::ControlModifier) != 0};
  TableCommandContext c{app_.model, app_.table, app_.views, app_.pointer};
  const MainKey key = MainKeyOf(event.key());
  if (key != MainKey::Other) {
    PerformTableResult(TableKeyDown(c, key, modifiers, Focus()));
    return;
  }
  const GraphKey graphKey = MainGraphKeyOf(event.key());
  if (graphKey != GraphKey::Other) {
    GraphWindowContext g = graph_->Context();
    graph_->Perform(MainGraphKey(g, graphKey, graph_->isVisible()));
    return;
  }
  if (event.key() == Qt::Key_F11) PerformArrangementKey(11, mods);
  if (event.key() == Qt::Key_F12) PerformArrangementKey(12, mods);
}

// FormKeyPress.
void MainWindow::OnKeyPress(const QKeyEvent& event) {
  // A character typed with Alt is a system character, not a character key.
  const QString text = event.text();
  if (text.size() != 1 || text[0].unicode() < 32 || text[0].unicode() >= 127 ||
      (event.modifiers() & Qt::AltModifier))
    return;
  TableCommandContext c{app_.model, app_.table, app_.views, app_.pointer};
  PerformTableResult(TableKeyPress(c, static_cast<char>(text[0].unicode()), Focus()));
}

void MainWindow::PerformTableResult(const TableCommandResult& result) {
  app_.table.canvas = canvas_.get();
  if (result.redraw != 0 || result.nameCellNode > 0) {
    DrawTableResult(app_.model, app_.table, Anchors(), result);
    update();
  }
  GraphWindowContext g = graph_->Context();
  switch (result.action) {
    case WindowAction::None:
      break;
    case WindowAction::ConfirmNewWeightSet:
      if (dialogs_.Confirm(this, QString::fromLatin1(result.text.c_str())))
        RunAndCloseIfAsked([this] { NewWeightSetByKey(run_); });
      break;
    case WindowAction::ShowInformation:
      dialogs_.Inform(this, QString::fromLatin1(result.text.c_str()));
      break;
    case WindowAction::WriteHungarianDictionary:
      RunCommand([this] { WriteHungarianDictionary(app_.model.constants.VersionId); });
      break;
    case WindowAction::ApplyHints:
      ApplyHints(app_.views.hintsOn);
      graph_->ApplyHints();
      RefreshCaption();
      graph_->UpdateCaption();
      break;
    case WindowAction::FocusGenerateButton:
      button_[1]->setFocus(Qt::OtherFocusReason);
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

WindowPlacement MainWindow::PlacementOf(const QWidget& window, int32_t placementMode) const {
  WindowPlacement p;
  const QRect frame = window.frameGeometry();
  p.left = frame.x();
  p.top = frame.y();
  p.width = frame.width();
  p.height = frame.height();
  const Qt::WindowStates state = window.windowState();
  p.state = state & Qt::WindowMaximized   ? WindowState::Maximised
            : state & Qt::WindowMinimized ? WindowState::Minimised
                                          : WindowState::Normal;
  p.placementMode = placementMode;
  return p;
}

void MainWindow::PerformPlacementStep(const PlacementStep& step) {
  QWidget& window = step.window == ArrangedWindow::Main ? static_cast<QWidget&>(*this) : *graph_;
  const WindowPlacement& p = step.placement;
  switch (step.kind) {
    case PlacementStep::SetState:
      window.setWindowState(p.state == WindowState::Maximised   ? Qt::WindowMaximized
                            : p.state == WindowState::Minimised ? Qt::WindowMinimized
                                                                : Qt::WindowNoState);
      break;
    case PlacementStep::SetBounds: {
      // The stored bounds are the outer frame's; Qt sizes the client area.
      const QRect frame = window.frameGeometry();
      const int32_t extraWidth = frame.width() - window.width();
      const int32_t extraHeight = frame.height() - window.height();
      window.move(p.left, p.top);
      window.resize(std::max(1, p.width - extraWidth), std::max(1, p.height - extraHeight));
      break;
    }
    case PlacementStep::SetPlacementMode:
      (step.window == ArrangedWindow::Main ? placementMode_ : graph_->placementMode) =
          p.placementMode;
      break;
  }
}

void MainWindow::PerformArrangementKey(int32_t functionKey, Qt::KeyboardModifiers mods) {
  const std::optional<ArrangementCommand> command = ArrangementCommandFor(
      functionKey, mods & Qt::ShiftModifier, mods & Qt::ControlModifier, graph_->isVisible());
  if (!command || !dialogs_.Confirm(this, QString::fromLatin1(command->question.c_str()))) return;
  const std::optional<PlacementSteps> steps =
      PerformArrangementCommand(registers_, *command, PlacementOf(*this, placementMode_),
                                PlacementOf(*graph_, graph_->placementMode));
  if (steps)
    for (const PlacementStep& step : *steps) PerformPlacementStep(step);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
    // A key event reaches this filter once for every object it passes through (the platform
    // window, the focused control, its parents). Marks tell a new press from one passing on;
    // the release in between keeps two presses of one key apart even when they share an
    // address and a time stamp.
    auto* key = static_cast<QKeyEvent*>(event);
    const KeyMark mark{event, key->timestamp(), event->type(), key->key(),
                       key->modifiers().toInt()};
    const bool press = event->type() == QEvent::KeyPress;
    if (press && !(mark == lastKey_) && !key->isAutoRepeat() &&
        !(key->modifiers() & Qt::AltModifier))
      RequestAbortByKey(app_.model.flags);
    lastKey_ = mark;
    // The window sees its keys before the focused control does.
    if (watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == this) {
      const bool seen = mark == lastMainKey_;
      lastMainKey_ = mark;
      if (press && !seen) {
        OnKeyDown(*key);
        OnKeyPress(*key);
      }
    }
  } else if (event->type() == QEvent::FocusOut) {
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    for (int32_t k = 1; k <= 9; ++k) {
      if (watched == edit_[k] && reason != Qt::ActiveWindowFocusReason &&
          reason != Qt::PopupFocusReason) {
        OnEditLeft(k);
        break;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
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
  if (app_.model.flags.running || runDepth_ > 0) {
    // Closing in the middle of a run would pull the window from under it: ask the run to
    // stop and close once it has returned.
    RequestAbortByKey(app_.model.flags);
    app_.model.flags.abortRequested = true;
    closeAfterRun_ = true;
    event->ignore();
    return;
  }
  event->accept();
}

// ---- Pointer

void MainWindow::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  const MouseButton button = event->button() == Qt::RightButton  ? MouseButton::Right
                             : event->button() == Qt::LeftButton ? MouseButton::Left
                                                                 : MouseButton::Middle;
  TableCommandContext c{app_.model, app_.table, app_.views, app_.pointer};
  TableCommandResult result = TableMouseDown(c, button, p.x(), p.y(), graph_->isVisible());
  result.clearFocus = false;
  PerformTableResult(result);
  if (button != MouseButton::Right && HitTest(app_.model.distribution, p.x(), p.y())) {
    SetParametersFromPointer(app_.model.distribution, *canvas_, p.x(), p.y());
    update();
  }
  TakeFocus();
}

void MainWindow::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (app_.pointer.mouseDownOnMain && HitTest(app_.model.distribution, p.x(), p.y())) {
    SetParametersFromPointer(app_.model.distribution, *canvas_, p.x(), p.y());
    update();
  }
  TableCommandContext c{app_.model, app_.table, app_.views, app_.pointer};
  TableMouseMove(c, p.x(), p.y());
}

void MainWindow::mouseReleaseEvent(QMouseEvent*) {
  TableCommandContext c{app_.model, app_.table, app_.views, app_.pointer};
  PerformTableResult(TableMouseUp(c));
}

void MainWindow::wheelEvent(QWheelEvent* event) {
  const int32_t notches = wheel_.Take(event->angleDelta().y());
  const Qt::KeyboardModifiers mods = event->modifiers();
  TableCommandContext c{app_.model, app_.table, app_.views, app_.pointer};
  for (int32_t k = 0; k < std::abs(notches); ++k)
    PerformTableResult(TableWheel(
        c, notches < 0, {(mods & Qt::ShiftModifier) != 0, (mods & Qt::ControlModifier) != 0}));
}

// ---- File commands

void MainWindow::ShowFileError(const std::exception& error) {
  const auto* fileError = dynamic_cast<const FileError*>(&error);
  const QString text = fileError
                           ? QString("%1\n%2").arg(QFile::decodeName(fileError->fileName().c_str()),
                                                   QString::fromLocal8Bit(fileError->reason()))
                           : QString::fromLocal8Bit(error.what());
  dialogs_.ShowError(this, text);
}

// The general error handler: a file that cannot be opened, read or written ends the command.
void MainWindow::RunCommand(const std::function<void()>& command) {
  try {
    command();
  } catch (const FileError& error) {
    ShowFileError(error);
  }
}

void MainWindow::RetrieveCommandSlot() {
  if (app_.model.flags.running) {
    TakeFocus();
    return;
  }
  FileRequest request;
  request.title = "Retrieve settings from file";
  request.filters = FilterList(kRetrieveFilters, kRetrieveFilterCount);
  request.filterIndex = openFilterIndex_;
  request.defaultExtension = "VeskS";
  request.proposedName =
      QFile::decodeName(ChangeExtension(FileNamePart(app_.model.constants.SettingsFileName),
                                        kRetrieveFilters[openFilterIndex_].extension)
                            .c_str());
  const FileChoice choice = dialogs_.OpenFile(this, request);
  if (choice.accepted) {
    openFilterIndex_ = choice.filterIndex;
    RunCommand([&] { RetrieveCommand(commands_, choice.path, choice.filterIndex); });
  }
  TakeFocus();
}

void MainWindow::ExportCommandSlot() {
  const ModelState& m = app_.model;
  if (m.settings.NumberOfNodes <= 0 || m.settings.NumberOfEdges <= 0 || m.result.TrialCount <= 0 ||
      m.flags.running || m.flags.abortRequested) {
    TakeFocus();
    return;
  }
  FileRequest request;
  request.title = "Export data to file";
  request.filters = FilterList(kExportFilters, kExportFilterCount);
  request.filterIndex = saveFilterIndex_;
  request.defaultExtension = "Vesk";
  request.proposedName =
      QFile::decodeName(ChangeExtension(FileNamePart(m.constants.SettingsFileName),
                                        kExportFilters[saveFilterIndex_].extension)
                            .c_str());
  const FileChoice choice = dialogs_.SaveFile(this, request);
  if (choice.accepted) {
    saveFilterIndex_ = choice.filterIndex;
    ExportOutcome outcome = ExportOutcome::Unavailable;
    RunCommand([&] { outcome = ExportCommand(commands_, choice.path, choice.filterIndex); });
    if (outcome == ExportOutcome::RefusedMfw) dialogs_.Inform(this, kMfwRefusal);
  }
  TakeFocus();
}

void MainWindow::EstimateFileSizesSlot() {
  RunCommand([&] { EstimateFileSizes(commands_); });
}

}  // namespace veskgen
