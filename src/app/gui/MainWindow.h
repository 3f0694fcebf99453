// The main window (TForm1): the settings inputs, the command buttons, the six report labels,
// the settings diagram and the area of the relation table with its panels. It turns Qt events
// into calls on the core and keeps one backing image that all core drawing goes into;
// paintEvent only copies that image. All state lives in the AppState it is given.
#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppState.h"
#include "app/Commands.h"
#include "app/DesktopArrangement.h"
#include "app/RunDriver.h"
#include "app/gui/Dialogs.h"
#include "app/gui/GraphWindow.h"
#include "app/gui/QtCanvas.h"
#include "app/gui/UpDown.h"
#include "app/gui/WheelNotches.h"
#include "views/FrequencyDiagram.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace veskgen {

class MainWindow : public QWidget {
  Q_OBJECT

 public:
  // dialogs: nullptr for the real ones; tests pass their own, which must outlive the window.
  explicit MainWindow(AppState& app, Dialogs* dialogs = nullptr, QWidget* parent = nullptr);
  ~MainWindow() override;

  // The last steps of the window's creation: the settings file named on the command line
  // (empty for none), the caption, the drawing surfaces.
  void StartUp(const std::string& commandLineFile);

  // The relation table with its colour key and statistics panel (TableParts bits), placed
  // from the Export button and the NumberOfEdges input.
  void RedrawTableView(int32_t parts);
  TableAnchors Anchors() const;
  Canvas& DrawingCanvas() { return *canvas_; }
  const QImage& BackingImage() const { return image_; }
  GraphWindow& Graph() { return *graph_; }
  const ArrangementRegisters& Arrangements() const { return registers_; }
  int32_t OpenFilterIndex() const { return openFilterIndex_; }
  int32_t SaveFilterIndex() const { return saveFilterIndex_; }
  // What the one-second timer does; public so tests need not wait for it.
  void TimerTick();

 public slots:
  void GenerateRunSlot();
  void NewWeightSetRunSlot();
  void RetrieveCommandSlot();
  void ExportCommandSlot();
  void EstimateFileSizesSlot();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void CreateControls();
  void PlaceControls();
  void SetHint(QWidget* widget, const char* hint);
  void ApplyHints(bool on);
  void RefreshCaption();

  void TakeFocus();
  void SetInputsEnabled(bool enabled);
  void ShowFields(FieldMask fields);
  void ShowInputs();
  void ShowBox(SettingBox box);
  void OnEditLeft(int32_t k);
  void OnBoxToggled(SettingBox box, bool checked);
  void OnSpinner(int32_t k, bool up);
  void OnDistributionButton(void (*shape)(WeightDistribution&));

  void DrawSettingsDiagram();
  void DrawActualWeights();
  void PlaceSettingsDiagram();
  void RecreateImage();
  void RunCommand(const std::function<void()>& command);
  void RunAndCloseIfAsked(const std::function<void()>& run);

  MainFocus Focus() const;
  void OnKeyDown(const QKeyEvent& event);
  void OnKeyPress(const QKeyEvent& event);
  void PerformTableResult(const TableCommandResult& result);
  void PerformArrangementKey(int32_t functionKey, Qt::KeyboardModifiers mods);
  WindowPlacement PlacementOf(const QWidget& window, int32_t placementMode) const;
  void PerformPlacementStep(const PlacementStep& step);
  void ShowFileError(const std::exception& error);

  AppState& app_;
  std::unique_ptr<Dialogs> ownDialogs_;
  Dialogs& dialogs_;
  RunContext run_;
  CommandContext commands_;

  QImage image_;
  std::unique_ptr<QtCanvas> canvas_;
  QTimer timer_;

  std::array<QLineEdit*, 10> edit_{};      // Edit1..Edit9
  std::array<QLabel*, 10> editCaption_{};  // captions of Edit2..Edit9
  std::array<UpDown*, 9> upDown_{};        // UpDown1..UpDown8
  std::array<QCheckBox*, 7> checkBox_{};   // CheckBox1..CheckBox6
  std::array<QPushButton*, 9> button_{};   // Button1..Button8
  std::array<QLabel*, 12> reportLabel_{};  // Label6..Label11
  std::vector<std::pair<QWidget*, QString>> hints_;
  bool hintsShown_ = false;

  std::unique_ptr<GraphWindow> graph_;
  ArrangementRegisters registers_;
  int32_t placementMode_ = 0;
  WheelNotches wheel_;

  int32_t openFilterIndex_ = 3;
  int32_t saveFilterIndex_ = 1;
  bool closeAfterRun_ = false;
  bool closeConfirmed_ = false;
  int32_t runDepth_ = 0;
  struct KeyMark {
    const QEvent* event = nullptr;
    quint64 time = 0;
    int type = 0;
    int key = 0;
    int modifiers = 0;
    bool operator==(const KeyMark&) const = default;
  };
  KeyMark lastKey_;      // any window: the abort hook
  KeyMark lastMainKey_;  // this window's controls: the key handlers
};

}  // namespace veskgen
