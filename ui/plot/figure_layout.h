#pragma once
// Where a figure's rows go: equal rows one above the other in a box given in fractions of the
// figure (SubplotParams), and the tight layout that fits that box to the decorations once.
// Qt-free; the painter measures the decorations.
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

// The box of a figure's rows in fractions of its width and height, measured from the left and from
// the bottom, and the gap between two rows as a fraction of a row's height. The defaults leave
// room for tick labels and axis labels of ordinary size around one or a few rows.
struct SubplotParams {
  double left = 0.125;
  double right = 0.9;
  double bottom = 0.11;
  double top = 0.88;
  double hspace = 0.2;
  bool operator==(const SubplotParams&) const = default;
};

// The frames of `rows` rows, top to bottom, in a figure of width x height pixels; edges fall on
// whole pixels and every row is at least one pixel wide and high.
std::vector<PixelRect> subplot_frames(double width, double height, int rows, const SubplotParams& params);

// The box that holds `frames` (as stack_rows gives them), in fractions of the figure's size.
SubplotParams params_of(std::span<const PixelRect> frames, double width, double height);

// The frames of the rows, top to bottom, in a figure of width x height pixels: `pad` pixels between
// the figure's edges and the outermost decorations, and between the decorations of neighbouring
// rows. All rows share the left and right edges (the widest decorations decide them) and one
// height; the gap between rows is the largest that any neighbouring pair needs, so the rows stay in
// place whichever of them are shown. Edges fall on whole pixels; a figure too small for its
// decorations still gives every row at least one pixel.
std::vector<PixelRect> stack_rows(double width, double height, double pad, std::span<const Decoration> rows);

}  // namespace brenvix::plot
