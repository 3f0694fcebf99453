// The indicators of the network on show (F7): a small window that stays on top of the main
// window and the graph view and lists what MeasureNetwork finds. The measuring runs on a
// thread of its own while the window thread polls its progress; Esc in any window of the
// program aborts it. While it runs, the run context counts as in progress, so nothing that
// would change the network starts.
#pragma once

#include <QDialog>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "app/AppState.h"
#include "app/NetworkMeasuring.h"
#include "app/RunDriver.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace veskgen {

class MeasuresWindow : public QDialog {
  Q_OBJECT

 public:
  // app and run must outlive the window; finished is called whenever a measuring has ended
  // (complete or aborted).
  MeasuresWindow(AppState& app, RunContext& run, std::function<void()> finished = {});
  ~MeasuresWindow() override;

  // Shows the window and measures the network on show; says why not while a run is in
  // progress or no finished network is on show. Nothing happens while measuring.
  void MeasureNetworkOnShow();
  bool Measuring() const { return measuring_; }
  // On top of the other windows and focused, as every box of the program.
  void ShowOnTop();
  void RequestAbort();
  // Aborts a measuring and waits for it; false when the measuring runs on this thread, below
  // the current call (it ends at its next poll and finished is called then).
  bool AbortAndWait();
  // The network on show has changed: what the window lists no longer belongs to it.
  void Clear();

  // The state line and the value listed for a label ("" for none); for tests and checks.
  QString StateText() const;
  QString ValueOf(const QString& label) const;
  QCheckBox* ExactBox() const { return exact_; }
  // Tests: adjust the options of every measuring, and take the path used when no thread can
  // be had.
  std::function<void(MeasureOptions&)> optionsHook;
  bool threadless = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void SetValues(const std::vector<MeasureLine>& lines);
  void Poll();
  void Finish(const NetworkMeasures& measures);
  void EndMeasuring();
  void UpdateExactBox();

  AppState& app_;
  RunContext& run_;
  std::function<void()> finished_;
  MeasuringJob job_;
  QTimer poll_;
  bool measuring_ = false;
  bool onThisThread_ = false;
  QLabel* state_ = nullptr;
  std::vector<QLabel*> labels_;
  std::vector<QLabel*> values_;
  QCheckBox* exact_ = nullptr;
  QPushButton* measure_ = nullptr;
};

}  // namespace veskgen
