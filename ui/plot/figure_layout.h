#pragma once
// The tight layout of a figure's rows: equal rows one above the other, all as wide as the widest
// decorations allow, with one gap between rows. Qt-free; the painter measures the decorations.
#include <span>
#include <vector>

namespace brenvix::plot {

// A rectangle in pixels of the figure (y downwards).
struct PixelRect {
  double x = 0.0;
  double y = 0.0;
  double width = 0.0;
  double height = 0.0;
  double right() const { return x + width; }
  double bottom() const { return y + height; }
  bool operator==(const PixelRect&) const = default;
};

// How far the texts and ticks of one axes reach beyond its frame on each side, in pixels.
struct Decoration {
  double left = 0.0;
  double right = 0.0;
  double top = 0.0;
  double bottom = 0.0;
};

// The frames of the rows, top to bottom, in a figure of width x height pixels: `pad` pixels between
// the figure's edges and the outermost decorations, and between the decorations of neighbouring
// rows. All rows share the left and right edges (the widest decorations decide them) and one
// height; the gap between rows is the largest that any neighbouring pair needs, so the rows stay in
// place whichever of them are shown. Edges fall on whole pixels; a figure too small for its
// decorations still gives every row at least one pixel.
std::vector<PixelRect> stack_rows(double width, double height, double pad, std::span<const Decoration> rows);

}  // namespace brenvix::plot
