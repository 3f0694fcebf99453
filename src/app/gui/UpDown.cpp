/*
 * Keeps the position itself and moves it only through Step, which both arrows call on every click,
 * auto-repeated ones included; SetRange and SetPosition clamp silently, so only arrow presses
 * reach clicked.
 */
#include "app/gui/UpDown.h"

#include <QToolButton>
#include <algorithm>

namespace veskgen {

UpDown::UpDown(QWidget* parent)
    : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
  // Without focus the arrows leave the keyboard focus where it was; held down, they step again
  // after 400 ms and then every 100 ms.
  for (QToolButton* b : {up_, down_}) {
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRepeat(true);
    b->setAutoRepeatDelay(400);
    b->setAutoRepeatInterval(100);
  }
  up_->setArrowType(Qt::UpArrow);
  down_->setArrowType(Qt::DownArrow);
  up_->setObjectName("up");
  down_->setObjectName("down");
  connect(up_, &QToolButton::clicked, this, [this] { Step(true); });
  connect(down_, &QToolButton::clicked, this, [this] { Step(false); });
}

void UpDown::SetRange(int32_t lowest, int32_t highest) {
  lowest_ = lowest;
  // A highest below lowest collapses the range to one value: SetRange(5, 2) gives 5..5.
  highest_ = std::max(lowest, highest);
  position_ = std::clamp(position_, lowest_, highest_);
}

void UpDown::SetPosition(int32_t position) {
  position_ = std::clamp(position, lowest_, highest_);
}

void UpDown::Step(bool up) {
  const int32_t next = position_ + (up ? 1 : -1);
  if (next < lowest_ || next > highest_) return;
  position_ = next;
  emit clicked(up);
}

void UpDown::resizeEvent(QResizeEvent*) {
  // An odd height gives the extra pixel to the lower arrow: 21 splits into 10 and 11.
  const int half = height() / 2;
  up_->setGeometry(0, 0, width(), half);
  down_->setGeometry(0, half, width(), height() - half);
}

}  // namespace veskgen
