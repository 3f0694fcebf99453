// A small up-down spinner: two arrow buttons over a position between lowest and highest.
// An arrow that would leave the range does nothing; otherwise the position moves by one and
// clicked(up) is emitted. Setting the position from code emits nothing.
#pragma once

#include <QWidget>
#include <cstdint>

class QToolButton;

namespace veskgen {

class UpDown : public QWidget {
  Q_OBJECT

 public:
  explicit UpDown(QWidget* parent = nullptr);

  void SetRange(int32_t lowest, int32_t highest);
  // Clamped to the range.
  void SetPosition(int32_t position);
  int32_t Lowest() const { return lowest_; }
  int32_t Highest() const { return highest_; }
  int32_t Position() const { return position_; }

  // What an arrow press does; the buttons call it.
  void Step(bool up);

  QToolButton* UpButton() const { return up_; }
  QToolButton* DownButton() const { return down_; }

 signals:
  void clicked(bool up);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QToolButton* up_;
  QToolButton* down_;
  int32_t lowest_ = 0;
  int32_t highest_ = 100;
  int32_t position_ = 0;
};

}  // namespace veskgen
