/*
 * Holds one image and one canvas drawing on it. Recreate replaces both, in an order that keeps the
 * canvas from outliving its image, and Paint copies the image and fills the uncovered rest with
 * the background.
 */
#include "app/gui/BackingSurface.h"

#include <QPainter>
#include <QWidget>

namespace veskgen {

BackingSurface::BackingSurface(const QFont& font, QColor background)
    : font_(font), background_(background) {
  // A first 1 x 1 image, so that Canvas() has a canvas before any real size is known.
  Recreate(QSize(1, 1));
}

void BackingSurface::Recreate(QSize size) {
  // The canvas's painter must end before its image goes.
  canvas_.reset();
  image_ = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  image_.fill(background_);
  canvas_ = std::make_unique<QtCanvas>(image_, font_);
}

void BackingSurface::Paint(QWidget& widget) const {
  QPainter painter(&widget);
  painter.drawImage(QPoint(0, 0), image_, QRect(0, 0, widget.width(), widget.height()));
  // Example: a 1000-wide widget over an 800-wide image gets a background strip 200 wide from x =
  // 800; the bottom strip spans the widget's full width.
  if (widget.width() > image_.width())
    painter.fillRect(image_.width(), 0, widget.width() - image_.width(), widget.height(),
                     background_);
  if (widget.height() > image_.height())
    painter.fillRect(0, image_.height(), widget.width(), widget.height() - image_.height(),
                     background_);
}

}  // namespace veskgen
