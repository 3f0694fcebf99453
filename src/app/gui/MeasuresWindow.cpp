/*
 * Shows the indicators of the network on show and measures them on request, on a worker thread
 * when job_.Start succeeds, otherwise on the GUI thread while events are pumped.
 * MeasureNetworkOnShow sets measuring_ and run_.inProgress, installs an application-wide event
 * filter for Esc and starts a 100 ms poll. Poll refreshes the progress text and, once the thread
 * has finished, hands its result to Finish. Finish undoes that state through EndMeasuring, fills
 * the values and calls the finished callback. The rows are built once, and values are matched to
 * them by index.
 */
#include "app/gui/MeasuresWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>

#include "model/RunReport.h"

namespace veskgen {

namespace {

QString ElapsedText(int64_t ms) {
  char text[32];
  // One decimal of seconds: 1234 ms gives "1.2 s".
  std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(ms) / 1000.0);
  return text;
}

}  // namespace

MeasuresWindow::MeasuresWindow(AppState& app, RunContext& run, std::function<void()> finished)
    : QDialog(nullptr, Qt::Window | Qt::WindowStaysOnTopHint),
      app_(app),
      run_(run),
      finished_(std::move(finished)) {
  setObjectName("MeasuresWindow");
  setWindowTitle("VeskGen - Indicators of the network");
  // Closing this box is not counted when the application decides whether its last window has
  // closed.
  setAttribute(Qt::WA_QuitOnClose, false);
  setModal(false);

  auto* layout = new QVBoxLayout(this);
  state_ = new QLabel;
  state_->setObjectName("MeasuresState");
  state_->setMinimumWidth(420);
  state_->setWordWrap(true);
  layout->addWidget(state_);

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(16);
  int row = 0;
  // The labels come from an empty measurement, so the rows are fixed here; SetValues and ValueOf
  // rely on values_ following the order of MeasureLines.
  for (const MeasureLine& line : MeasureLines(NetworkMeasures{}, "")) {
    auto* label = new QLabel(QString::fromUtf8(line.label.c_str()));
    auto* value = new QLabel;
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(label, row, 0);
    grid->addWidget(value, row, 1);
    labels_.push_back(label);
    values_.push_back(value);
    ++row;
  }
  layout->addLayout(grid);

  exact_ = new QCheckBox("exact order strength");
  layout->addWidget(exact_);
  auto* buttons = new QHBoxLayout;
  measure_ = new QPushButton("Measure");
  auto* close = new QPushButton("Close");
  // Neither button becomes the default, so Enter in the box presses neither.
  measure_->setAutoDefault(false);
  close->setAutoDefault(false);
  buttons->addStretch();
  buttons->addWidget(measure_);
  buttons->addWidget(close);
  layout->addLayout(buttons);
  connect(measure_, &QPushButton::clicked, this, [this] { MeasureNetworkOnShow(); });
  connect(close, &QPushButton::clicked, this, [this] { this->close(); });

  poll_.setInterval(100);
  connect(&poll_, &QTimer::timeout, this, [this] { Poll(); });
  Clear();
}

MeasuresWindow::~MeasuresWindow() {
  // A threaded measurement must be stopped and joined before job_ goes, and EndMeasuring clears
  // run_.inProgress, which belongs to the caller and outlives this window.
  if (measuring_ && !onThisThread_) {
    job_.RequestAbort();
    job_.Join();
    EndMeasuring();
  }
}

// Like every box of the program: on top of the graph view, and focused once shown.
void MeasuresWindow::ShowOnTop() {
  show();
  raise();
  activateWindow();
}

void MeasuresWindow::UpdateExactBox() {
  // At or below the node limit the box is disabled and unchecked, because the label says exact
  // order strength is then used anyway.
  const bool large = app_.model.N() > kExactOrderStrengthNodes;
  exact_->setEnabled(large && !measuring_);
  if (!large) exact_->setChecked(false);
  exact_->setText(large ? "exact order strength (may take minutes at this size)"
                        : QString("exact order strength (always, up to %1 nodes)")
                              .arg(QString::fromStdString(CountText(kExactOrderStrengthNodes))));
}

void MeasuresWindow::SetValues(const std::vector<MeasureLine>& lines) {
  // Rows beyond the given lines are blanked, so SetValues({}) empties every value.
  for (size_t i = 0; i < values_.size(); ++i)
    values_[i]->setText(i < lines.size() ? QString::fromUtf8(lines[i].value.c_str()) : "");
}

void MeasuresWindow::Clear() {
  // While measuring, the progress text and values are left alone.
  if (measuring_) return;
  SetValues({});
  state_->setText("Press F7 (or Measure) to measure the network on show.");
  UpdateExactBox();
}

void MeasuresWindow::MeasureNetworkOnShow() {
  ShowOnTop();
  // A second F7 or Measure press during measuring only brings the box forward.
  if (measuring_) return;
  UpdateExactBox();
  ModelState& s = app_.model;
  if (s.flags.running || run_.inProgress) {
    state_->setText("A run is in progress: measure once it has ended.");
    return;
  }
  if (!s.TableAvailable()) {
    SetValues({});
    state_->setText("No finished network on show: generate one first.");
    return;
  }
  MeasureOptions options;
  // Only an enabled box counts. UpdateExactBox ran just above, so a stale tick on a small network
  // is ignored.
  options.exactOrderStrength = exact_->isEnabled() && exact_->isChecked();
  options.seed = static_cast<uint32_t>(s.NetworkSettings().RandomSeed);
  if (optionsHook) optionsHook(options);

  SetValues({});
  measuring_ = true;
  run_.inProgress = true;  // no run, retrieval or export while the thread reads the store
  measure_->setEnabled(false);
  exact_->setEnabled(false);
  state_->setText(QString::fromStdString(MeasuringProgressText(0, "")) + "   Esc aborts");
  // Installed on the application so that Esc in any window reaches eventFilter; EndMeasuring
  // removes it.
  QCoreApplication::instance()->installEventFilter(this);
  // When threadless is set or Start fails, measuring falls through to this thread.
  if (!threadless && job_.Start(s.store, s.N(), options)) {
    poll_.start();
    return;
  }
  // No thread to be had: measure here, the window kept alive by the pump.
  onThisThread_ = true;
  // The poll also runs here: MeasureHere pumps events, so the timer keeps the progress text
  // current.
  poll_.start();
  const NetworkMeasures measures =
      job_.MeasureHere(s.store, s.N(), options, [] { QCoreApplication::processEvents(); });
  onThisThread_ = false;
  Finish(measures);
}

void MeasuresWindow::Poll() {
  if (!measuring_) return;
  // Only the threaded case ends here. The in-thread case ends when MeasureHere returns to
  // MeasureNetworkOnShow.
  if (!onThisThread_ && job_.Finished()) {
    Finish(job_.Join());
    return;
  }
  const MeasuringJob::Progress progress = job_.CurrentProgress();
  QString text = QString::fromStdString(MeasuringProgressText(progress.percent, progress.pass)) +
                 "   " + ElapsedText(job_.ElapsedMs());
  text += job_.AbortRequested() ? "   aborting ..." : "   Esc aborts";
  state_->setText(text);
}

void MeasuresWindow::EndMeasuring() {
  poll_.stop();
  QCoreApplication::instance()->removeEventFilter(this);
  measuring_ = false;
  run_.inProgress = false;
}

void MeasuresWindow::Finish(const NetworkMeasures& measures) {
  const int64_t elapsed = job_.ElapsedMs();
  EndMeasuring();
  measure_->setEnabled(true);
  UpdateExactBox();
  // An incomplete result means the measurement was aborted, so no partial values are shown.
  if (measures.complete) {
    SetValues(MeasureLines(measures, PositiveLoopText(app_.model.summary)));
    state_->setText("Indicators of the network on show, measured in " + ElapsedText(elapsed) + ".");
  } else {
    SetValues({});
    state_->setText("Measuring aborted after " + ElapsedText(elapsed) + ".");
  }
  if (finished_) finished_();
}

void MeasuresWindow::RequestAbort() {
  if (measuring_) job_.RequestAbort();
}

bool MeasuresWindow::AbortAndWait() {
  if (!measuring_) return true;
  job_.RequestAbort();
  // On this thread the measurement can only end once control unwinds back to MeasureNetworkOnShow,
  // so it cannot be waited for here and false is returned.
  if (onThisThread_) return false;
  Finish(job_.Join());
  return true;
}

QString MeasuresWindow::StateText() const {
  return state_->text();
}

QString MeasuresWindow::ValueOf(const QString& label) const {
  // Finds the first row whose label text matches; an unknown label gives an empty string.
  for (size_t i = 0; i < labels_.size(); ++i)
    if (labels_[i]->text() == label) return values_[i]->text();
  return {};
}

// While measuring, Esc in any window of the program aborts, as a key aborts a run.
bool MeasuresWindow::eventFilter(QObject* watched, QEvent* event) {
  if (measuring_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Auto-repeats are ignored and the key is consumed, and the immediate Poll shows "aborting
    // ..." at once.
    if (key->key() == Qt::Key_Escape && !key->isAutoRepeat()) {
      RequestAbort();
      Poll();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void MeasuresWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F7 && !event->isAutoRepeat()) {
    MeasureNetworkOnShow();
    return;
  }
  QDialog::keyPressEvent(event);
}

// Closing the window while measuring ends the measuring too.
void MeasuresWindow::closeEvent(QCloseEvent* event) {
  // This only requests the abort. A threaded result still arrives through Poll, whose timer keeps
  // running while the box is hidden.
  RequestAbort();
  QDialog::closeEvent(event);
}

}  // namespace veskgen
