// The Qt canvas keeps the core's drawing conventions on real pixels.
#include <QtTest>

#include "app/gui/QtCanvas.h"
#include "model/ModelState.h"
#include "views/Panels.h"

using namespace veskgen;

// Each slot draws through a QtCanvas on a plain QImage and then reads single pixels back. The
// canvas lives in an inner block, so it is destroyed before any pixel is checked.
class QtCanvasTest : public QObject {
  Q_OBJECT

 private:
  // Coordinates must lie inside the image. QImage::pixelColor gives no usable colour for a point
  // outside it.
  static QColor At(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

 private slots:
  // The rectangle spans x 10 to 19 and y 10 to 14. The right coordinate 20 and the bottom
  // coordinate 15 fall outside it, and the test proves this at (20, 14) and (19, 15).
  void rectanglesLeaveOutRightAndBottomEdges() {
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      QtCanvas canvas(image, QFont("Arial", 8));
      canvas.SetPenColour(kBlack);
      canvas.SetBrushColour(kRed);
      // The black pen draws the outline and the red brush fills the inside. The point (15, 12)
      // lies well inside the outline, so it must come out red.
      canvas.Rectangle(10, 10, 20, 15);
    }
    QCOMPARE(At(image, 10, 10), QColor(Qt::black));
    // (19, 14) is the last pixel the rectangle covers, so it belongs to the outline and is black.
    QCOMPARE(At(image, 19, 14), QColor(Qt::black));
    QCOMPARE(At(image, 20, 14), QColor(Qt::white));
    QCOMPARE(At(image, 19, 15), QColor(Qt::white));
    QCOMPARE(At(image, 15, 12), QColor(Qt::red));
    // Nothing may spill left of the first column either.
    QCOMPARE(At(image, 9, 10), QColor(Qt::white));
  }

  // The pen goes from (2, 5) to (6, 5) and then on to (6, 9). The corner (6, 5) is left out as the
  // end of the first line but drawn as the start of the second.
  void linesLeaveOutTheirEndPoint() {
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      QtCanvas canvas(image, QFont("Arial", 8));
      canvas.SetPenColour(kRed);
      canvas.MoveTo(2, 5);
      canvas.LineTo(6, 5);
      canvas.LineTo(6, 9);
    }
    // All of x 2 to 6 are red. The corner pixel comes from the second line, not the first.
    for (int x = 2; x <= 6; ++x) QCOMPARE(At(image, x, 5), QColor(Qt::red));
    QCOMPARE(At(image, 6, 8), QColor(Qt::red));
    // (6, 9) is the end point of the last line and stays white, while (6, 8) just above it is
    // drawn.
    QCOMPARE(At(image, 6, 9), QColor(Qt::white));
    QCOMPARE(At(image, 7, 5), QColor(Qt::white));
  }

  void textByItsTopLeftCornerOpaqueOnlyWithASolidBrush() {
    QImage image(200, 60, QImage::Format_RGB32);
    image.fill(QColor(192, 192, 192));
    int32_t width = 0, height = 0;
    {
      QtCanvas canvas(image, QFont("Arial", 8));
      // Both measures are taken before drawing. They bound the text box that the checks below
      // inspect.
      width = canvas.TextWidth("WWWWW");
      height = canvas.TextHeight("WWWWW");
      // Only the colour is set here. The box of the first TextOut is then filled, which shows the
      // brush style starts out solid.
      canvas.SetBrushColour(kWhite);
      canvas.TextOut(10, 5, "WWWWW");
      // With the brush cleared, the second TextOut draws only the glyphs, without a background
      // box.
      canvas.SetBrushStyle(BrushStyle::Clear);
      canvas.TextOut(10, 30, "WWWWW");
    }
    QVERIFY(width > 20 && height > 8);
    // Solid: the whole text box is filled, nothing above or left of the corner is touched.
    QCOMPARE(At(image, 10, 5), QColor(Qt::white));
    // The pixel at (10 + width - 1, 5 + height - 1) is the last one in the box. The measured width
    // and height therefore match the filled area exactly.
    QCOMPARE(At(image, 10 + width - 1, 5 + height - 1), QColor(Qt::white));
    QCOMPARE(At(image, 9, 5), QColor(192, 192, 192));
    QCOMPARE(At(image, 10, 4), QColor(192, 192, 192));
    QCOMPARE(At(image, 10 + width, 5), QColor(192, 192, 192));
    // Clear: the background stays between the letters, and some ink lands in the box.
    QCOMPARE(At(image, 10, 30), QColor(192, 192, 192));
    // Counts pixels darker than lightness 100 inside the box. More than 10 of them means the
    // glyphs really were drawn, even though the box was not filled.
    int ink = 0;
    for (int y = 30; y < 30 + height; ++y)
      for (int x = 10; x < 10 + width; ++x) ink += At(image, x, y).lightness() < 100;
    QVERIFY(ink > 10);
  }

  // The figures of a 2,000,000 / 10,000,000 run, then those of a small one: the panels are
  // redrawn on the same image, and nothing may be left beside them from the first drawing.
  void panelsLeaveNothingOutsideTheirArea() {
    // Any pixel still silver after both drawings was never touched. Every other pixel must lie
    // inside a panel rectangle.
    const QColor silver(192, 192, 192);
    QImage image(1200, 300, QImage::Format_RGB32);
    image.fill(silver);
    ModelState s(10);
    s.SetMaxEarly(50);
    s.statistics.statisticsValid = true;
    PanelRects panels;
    {
      QtCanvas canvas(image, QFont("Arial", 8));
      // Sets every figure the two panels show and then draws both panels. The second call
      // overwrites the first drawing on the same image.
      const auto draw = [&](int64_t nodes, int64_t edges, int64_t bandits, int64_t effectless) {
        s.settings.NumberOfNodes = static_cast<int32_t>(nodes);
        s.settings.NumberOfEdges = static_cast<int32_t>(edges);
        s.summary.bandits = static_cast<int32_t>(bandits);
        s.potentials.potentialPasses = static_cast<int32_t>(bandits);
        s.statistics.effectlessRelations = effectless;
        s.statistics.upperTriangleEdges = effectless;
        s.statistics.criticalNodes = nodes - 1;
        s.statistics.criticalRelations = edges - 1;
        // Both drawing calls record their areas in panels. The rectangles left after the second,
        // smaller drawing are the ones the scan below checks against.
        DrawLegend(canvas, panels, 10, 10, true);
        DrawStatisticsPanel(canvas, panels, s, true);
      };
      draw(2'000'000, 10'000'000, 32'458'123, 9'999'999);
      // The small figures print narrower text than the large ones. The panel must still cover
      // everything the first drawing left.
      draw(100, 200, 1, 5);
    }
    const PanelRect& legend = panels.LegendRect;
    const PanelRect& statistics = panels.StatisticsRect;
    // The rectangles are treated as half-open, so right and bottom are outside. The first stray
    // pixel fails the test and is named in the message.
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const bool inLegend =
            x >= legend.left && x < legend.right && y >= legend.top && y < legend.bottom;
        const bool inStatistics = x >= statistics.left && x < statistics.right &&
                                  y >= statistics.top && y < statistics.bottom;
        if (!inLegend && !inStatistics && image.pixelColor(x, y) != silver)
          QFAIL(qPrintable(QString("drawn outside the panels at %1, %2").arg(x).arg(y)));
      }
    }
  }
};

// QTEST_MAIN provides main(). The .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(QtCanvasTest)
#include "QtCanvasTest.moc"
