/*
 * Maps nodes between the layout's (level, row) grid and window pixels, and moves the view's
 * offsets, zoom and spacing indexes. A node's unzoomed position is level × SX and row × SY. The
 * zoom factor is applied to that product and rounded, then the offset is added and the sum is
 * clamped to 32 bits. Hit testing and the anchor-keeping helpers go the other way: they subtract
 * the offset and divide by the zoom. Node loops run to the smaller of N and the store's capacity.
 */
#include "views/GraphView.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "base/Rounding.h"

namespace veskgen {
namespace {

// Positions are summed in 64 bits, so a very large level, spacing or zoom saturates at the int32
// limits instead of wrapping.
int32_t ClampToInt32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// RoundHalfEven(units × Z): the spacing products are whole numbers; the zoom comes last.
int64_t Zoomed(int64_t units, double z) {
  return RoundHalfEven(static_cast<double>(units) * z);
}

// Unzoomed picture coordinates of a window point.
int64_t Unzoomed(int32_t at, int32_t offset, double z) {
  return RoundHalfEven((static_cast<double>(at) - offset) / z);
}

int32_t Offset(int32_t at, int64_t units, double z) {
  return static_cast<int32_t>(at - RoundHalfEven(static_cast<double>(units) * z));
}

bool IsCritical(const PotentialEntry& p) {
  return p.Early == p.Late;
}

}  // namespace

Point NodeCentre(const GraphView& view, int32_t level, int32_t row) {
  const double z = view.Z();
  return {ClampToInt32(Zoomed(int64_t{level} * view.SX(), z) + view.offsetX),
          ClampToInt32(Zoomed(int64_t{row} * view.SY(), z) + view.offsetY)};
}

// Each edge is zoomed and rounded from x ± R on its own, not from the zoomed centre, so the box
// can sit a rounding step away from NodeCentre.
NodeBox NodeCircleBox(const GraphView& view, int32_t level, int32_t row) {
  const double z = view.Z();
  const int64_t x = int64_t{level} * view.SX();
  const int64_t y = int64_t{row} * view.SY();
  const int32_t r = view.R();
  return {
      ClampToInt32(Zoomed(x - r, z) + view.offsetX), ClampToInt32(Zoomed(y - r, z) + view.offsetY),
      ClampToInt32(Zoomed(x + r, z) + view.offsetX), ClampToInt32(Zoomed(y + r, z) + view.offsetY)};
}

// The client size belongs to the window, so it survives the reset; otherwise the defaults 874 ×
// 457 would stand until the next resize.
void ResetGraphViewState(GraphView& view, ViewFlags& flags) {
  const int32_t width = view.clientWidth;
  const int32_t height = view.clientHeight;
  view = GraphView{};
  view.clientWidth = width;
  view.clientHeight = height;
  flags = ViewFlags{};
}

// The point is converted to unzoomed units and tested with strict bounds, so a point exactly R
// from a centre misses. Example: zoom 1.5, offsetX 80 and x 125 give px 30, which hits level 1 at
// SX 30 with R 8. Ascending order makes the lowest node number win where squares overlap.
int32_t GraphHitTest(const ModelState& s, const GraphView& view, int32_t x, int32_t y) {
  const double z = view.Z();
  const int64_t px = RoundHalfEven((static_cast<double>(x) - view.offsetX) / z);
  const int64_t py = RoundHalfEven((static_cast<double>(y) - view.offsetY) / z);
  const int64_t sx = view.SX(), sy = view.SY(), r = view.R();
  const int32_t n = std::min(s.N(), s.store.Capacity());
  const LayoutEntry* layout = s.store.Layout.data();
  for (int32_t v = 1; v <= n; ++v) {
    const int64_t cx = layout[v].Level * sx;
    const int64_t cy = layout[v].Row * sy;
    if (cx - r < px && px < cx + r && cy - r < py && py < cy + r) return v;
  }
  return 0;
}

// Only the axis that is too close changes. Example: width 874 and a zoomed centre x of 900, past
// 874 − r, make offsetX 437 − 900 = −463, which centres the node.
void EnsureNodeVisible(const ModelState& s, GraphView& view, int32_t v) {
  if (v < 1 || v > s.N() || v > s.store.Capacity()) return;
  const double z = view.Z();
  const int64_t r = Zoomed(view.R(), z);
  const int64_t x = Zoomed(int64_t{s.store.Layout[v].Level} * view.SX(), z);
  const int64_t y = Zoomed(int64_t{s.store.Layout[v].Row} * view.SY(), z);
  const int32_t w = view.clientWidth, h = view.clientHeight;
  if (x + view.offsetX < r || x + view.offsetX > w - r) view.offsetX = ClampToInt32(w / 2 - x);
  if (y + view.offsetY < r || y + view.offsetY > h - r) view.offsetY = ClampToInt32(h / 2 - y);
}

// Only centres count: a node whose circle reaches into the window while its centre lies outside
// does not.
bool AnyNodeInView(const ModelState& s, const GraphView& view) {
  const int32_t n = std::min(s.N(), s.store.Capacity());
  const double z = view.Z();
  for (int32_t v = 1; v <= n; ++v) {
    const int64_t x = Zoomed(int64_t{s.store.Layout[v].Level} * view.SX(), z) + view.offsetX;
    const int64_t y = Zoomed(int64_t{s.store.Layout[v].Row} * view.SY(), z) + view.offsetY;
    if (x >= 0 && x < view.clientWidth && y >= 0 && y < view.clientHeight) return true;
  }
  return false;
}

// Strict comparisons keep the earlier node on ties, so the lowest number wins among equal (level,
// row).
int32_t FirstNodeOfFirstLevel(const ModelState& s) {
  const int32_t n = std::min(s.N(), s.store.Capacity());
  int32_t first = 0;
  for (int32_t v = 1; v <= n; ++v) {
    const LayoutEntry& e = s.store.Layout[v];
    if (first == 0 || e.Level < s.store.Layout[first].Level ||
        (e.Level == s.store.Layout[first].Level && e.Row < s.store.Layout[first].Row))
      first = v;
  }
  return first;
}

// Example: mx 200, offsetX 80 and zoom 1.0 → 1.5 give u 120, and the new offset 200 − 180 = 20
// keeps that point under the mouse.
void ZoomKeepingAnchor(GraphView& view, int32_t newZoomIndex, int32_t mx, int32_t my) {
  const double before = view.Z();
  const int64_t u = Unzoomed(mx, view.offsetX, before);
  const int64_t v = Unzoomed(my, view.offsetY, before);
  view.zoomIndex = newZoomIndex;
  const double after = view.Z();
  view.offsetX = Offset(mx, u, after);
  view.offsetY = Offset(my, v, after);
}

// The zoom stays and the anchor's unzoomed coordinates are scaled by new over old spacing. For
// spacing 30 → 45, u 120 becomes 180 and offsetX becomes mx − 180 × Z.
void SpacingKeepingAnchor(GraphView& view, int32_t delta, int32_t mx, int32_t my) {
  const double z = view.Z();
  const int64_t u = Unzoomed(mx, view.offsetX, z);
  const int64_t v = Unzoomed(my, view.offsetY, z);
  // Both numerators take the level index; the two indexes are always equal.
  const double next = LevelSpacing[view.spacingIndexX + delta];
  const int64_t u2 =
      RoundHalfEven(next * static_cast<double>(u) / LevelSpacing[view.spacingIndexX]);
  const int64_t v2 =
      RoundHalfEven(next * static_cast<double>(v) / LevelSpacing[view.spacingIndexY]);
  view.spacingIndexX += delta;
  view.spacingIndexY += delta;
  view.offsetX = Offset(mx, u2, z);
  view.offsetY = Offset(my, v2, z);
}

// Layout[0].Level is the last level index, so the last level lands one spacing inside the right
// edge. Example: width 874, last level 9, SX 30 and zoom 1 give offsetX 574, which puts level 9 at
// 844.
void AlignToEnd(const ModelState& s, GraphView& view, bool levels, bool rows) {
  if (s.N() <= 0) return;
  const LayoutEntry& top = s.store.Layout[0];
  const double z = view.Z();
  if (levels)
    view.offsetX = ClampToInt32(view.clientWidth - Zoomed((int64_t{top.Level} + 1) * view.SX(), z));
  if (rows)
    view.offsetY = ClampToInt32(view.clientHeight - Zoomed((int64_t{top.Row} + 1) * view.SY(), z));
}

// Without a project end there are no potentials to compare, so node 1 is returned at once.
int32_t FirstCriticalNodeByLevel(const ModelState& s) {
  const int32_t n = std::min(s.N(), s.store.Capacity());
  if (s.projectEnd() <= 0) return 1;
  int32_t best = 0;
  int32_t bestLevel = s.N();
  for (int32_t v = 1; v <= n; ++v) {
    if (!IsCritical(s.store.Potentials[v])) continue;
    const int32_t level = s.store.Layout[v].Level;
    if (level < bestLevel) {
      bestLevel = level;
      best = v;
    }
  }
  return best > 0 ? best : 1;
}

// Strict > keeps the lowest number among equal levels; N is the fallback.
int32_t LastCriticalNodeByLevel(const ModelState& s) {
  const int32_t n = std::min(s.N(), s.store.Capacity());
  if (s.projectEnd() <= 0) return s.N();
  int32_t best = 0;
  int32_t bestLevel = 0;
  for (int32_t v = 1; v <= n; ++v) {
    if (!IsCritical(s.store.Potentials[v])) continue;
    const int32_t level = s.store.Layout[v].Level;
    if (level > bestLevel) {
      bestLevel = level;
      best = v;
    }
  }
  return best > 0 ? best : s.N();
}

}  // namespace veskgen
