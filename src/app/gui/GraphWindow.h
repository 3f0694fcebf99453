// The graph view window (TForm2): stays on top, hidden until F2, centred on the desktop when
// first shown, never smaller than kGraphLeastWidth x kGraphLeastHeight. Every picture is drawn into
// one screen-sized bitmap made at start-up and copied to the window in one step; the window turns
// its events into the graph window logic's calls and hands the table's part of each response back
// to the main window.
#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "app/AppState.h"
#include "app/GraphWindowLogic.h"
#include "app/gui/BackingSurface.h"
#include "app/gui/WheelNotches.h"

class QFrame;

namespace veskgen {

class GraphWindow : public QWidget {
  Q_OBJECT

 public:
  // tableResult redraws the main window's table as a response asks; measure is F7's, the
  // measures window's as on the main window; app must outlive the window.
  GraphWindow(AppState& app, std::function<void(const TableCommandResult&)> tableResult,
              std::function<void()> measure = {});
  ~GraphWindow() override;

  GraphWindowContext Context() { return {app_.model, app_.graphView, app_.views, app_.table}; }
  // The picture first, then the window and the table.
  void Perform(const GraphResponse& response);
  void DrawPicture(GraphPicture picture, int32_t selectedNode = 0);
  // GraphCaption: the filter buttons, then the caption when it differs.
  void UpdateCaption();
  void UpdateButtons();
  void ApplyHints();
  void ShowWindow();

  const QImage& Bitmap() const { return surface_.Image(); }
  QFrame* FilterButton(GraphFilter filter) const {
    return filterButton_[static_cast<int32_t>(filter)];
  }
  int32_t placementMode = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  AppState& app_;
  std::function<void(const TableCommandResult&)> tableResult_;
  std::function<void()> measure_;
  BackingSurface surface_;
  std::array<QFrame*, 4> filterButton_{};  // Panel1..Panel4, in GraphFilter order
  bool shownBefore_ = false;
  WheelNotches wheel_;
};

}  // namespace veskgen
