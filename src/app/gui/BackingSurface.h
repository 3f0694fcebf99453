// A window's off-screen image: the core draws on it through a QtCanvas, and the window's
// paintEvent only copies it. Whatever part of the window the image does not cover shows the
// background colour. The surface owns both the image and the canvas on it.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QSize>
#include <memory>

#include "app/gui/QtCanvas.h"

class QWidget;

namespace veskgen {

class BackingSurface {
 public:
  BackingSurface(const QFont& font, QColor background);

  // A new image of size (at least 1 x 1) filled with the background, with a new canvas on it.
  void Recreate(QSize size);
  QtCanvas& Canvas() { return *canvas_; }
  const QImage& Image() const { return image_; }
  // Copies the image into widget; call from its paintEvent.
  void Paint(QWidget& widget) const;

 private:
  QFont font_;
  QColor background_;
  QImage image_;
  std::unique_ptr<QtCanvas> canvas_;
};

}  // namespace veskgen
