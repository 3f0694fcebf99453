// The main window (TForm1): the settings panel, the settings diagram and the area of the
// relation table with its panels, all drawn on one backing surface that paintEvent copies.
// The window wires the controls to the commands and runs them, turns Qt events into calls on
// the core, and keeps the desktop arrangement registers. All state lives in the AppState it
// is given.
#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "app/AppState.h"
#include "app/Commands.h"
#include "app/DesktopArrangement.h"
#include "app/RunDriver.h"
#include "app/gui/BackingSurface.h"
#include "app/gui/Dialogs.h"
#include "app/gui/GraphWindow.h"
#include "app/gui/KeyHook.h"
#include "app/gui/MeasuresWindow.h"
#include "app/gui/SettingsPanel.h"
#include "app/gui/WheelNotches.h"

class QScrollArea;

namespace veskgen {

class MainWindow : public QWidget {
  Q_OBJECT

 public:
  // dialogs: nullptr for the real ones; tests pass their own, which must outlive the window.
  explicit MainWindow(AppState& app, Dialogs* dialogs = nullptr, QWidget* parent = nullptr);
  ~MainWindow() override;

  // The last steps of the window's creation: the settings file named on the command line
  // (empty for none), the caption, the window fitted to the screen, the arrangement registers.
  void StartUp(const std::string& commandLineFile);
  // A window larger than the screen's free area shrinks to it (its client area then scrolls)
  // and, once shown, moves onto it; the arrangement registers take the width it then has.
  void FitToScreen();

  // The relation table with its colour key and statistics panel (the parts selected), placed
  // from the Export button and the NumberOfEdges input.
  void RedrawTableView(TableParts parts);
  TableAnchors Anchors() const;
  Canvas& DrawingCanvas() { return surface_.Canvas(); }
  const QImage& BackingImage() const { return surface_.Image(); }
  // The drawing area with the controls, inside a scroll area; pointer events go to it.
  QWidget& Client() { return *client_; }
  SettingsPanel& Panel() { return *panel_; }
  GraphWindow& Graph() { return *graph_; }
  MeasuresWindow& Measures() { return *measures_; }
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
  // The client area's paint, size, pointer and wheel events.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void InstallHooks();
  void OrderTabStops();
  // The focus frame around the table while the window itself holds the focus after a Tab.
  void PaintTableFocus();
  void RefreshCaption();
  void TakeFocus();

  void OnClientResize();
  QSize VisibleClientExtent() const;
  void OnVisibleAreaChanged();
  void OnMousePress(const QMouseEvent& event);
  void OnMouseMove(const QMouseEvent& event);
  void OnMouseRelease();
  void OnWheel(const QWheelEvent& event);
  // The registers with the main window's frame, which exists only once the window is shown.
  ArrangementRegisters& FramedRegisters();

  void DrawSettingsDiagram();
  void DrawActualWeights();
  void PlaceSettingsDiagram();
  // Whether the command ended without a file error (which it shows).
  bool RunCommand(const std::function<void()>& command);
  void RememberFolderOf(const std::string& path);
  void RunAndCloseIfAsked(const std::function<void()>& run);
  // A run, or the measuring of the network on show, is in progress.
  bool Busy() const { return app_.model.flags.running || run_.inProgress; }
  void CloseIfAsked();

  MainFocus Focus() const;
  void OnKey(const QKeyEvent& event);
  void OnKeyDown(const QKeyEvent& event);
  void OnKeyPress(const QKeyEvent& event);
  void PerformTableResult(const TableCommandResult& result);
  void PerformArrangementKey(int32_t functionKey, Qt::KeyboardModifiers mods);
  void ShowFileError(const std::exception& error);

  AppState& app_;
  std::unique_ptr<Dialogs> ownDialogs_;
  Dialogs& dialogs_;
  RunContext run_;
  CommandContext commands_;

  QScrollArea* scroll_ = nullptr;
  QSize tableExtent_;  // the client extent the table was last laid out for
  QWidget* client_ = nullptr;
  BackingSurface surface_;
  SettingsPanel* panel_ = nullptr;  // owned by this window
  std::unique_ptr<KeyHook> keyHook_;
  QTimer timer_;

  std::unique_ptr<GraphWindow> graph_;
  std::unique_ptr<MeasuresWindow> measures_;
  ArrangementRegisters registers_;
  QSize registerScreen_;
  int32_t registerClientWidth_ = 0;
  bool registersFramed_ = false;
  int32_t frameWaits_ = 40;  // how often FitToScreen waits 50 ms more for the frame
  int32_t placementMode_ = 0;
  WheelNotches wheel_;

  QString lastFolder_;  // where the file dialogs open; empty: the working directory
  int32_t openFilterIndex_ = 3;
  int32_t saveFilterIndex_ = 1;
  bool closeAfterRun_ = false;
  bool closeConfirmed_ = false;
  bool tableFocusShown_ = false;
};

}  // namespace veskgen
