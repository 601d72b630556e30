#pragma once
// The tall stacked figures of the Wavelet and EMD tabs: one figure of many rows sharing x, in a
// vertically scrolling area, redrawn whole from one decomposition redraw. GUI thread only.
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "analysis/decomposition_rows.h"

class QFrame;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace brenvix {

namespace plot {
class Axes;
class Figure;
class FigureCanvas;
}  // namespace plot

// A tall figure in its scroll area; the canvas owns the figure and belongs to the inner frame.
struct StackedFigure {
  QFrame* outer_frame = nullptr;
  QScrollArea* scroll_canvas = nullptr;
  QWidget* inner_frame = nullptr;
  plot::FigureCanvas* canvas = nullptr;
  plot::Figure* figure = nullptr;
  std::vector<plot::Axes*> axes;  // top to bottom

  // The parts in the order above, for assigning them to named attributes at once with std::tie.
  auto parts() const { return std::tuple(outer_frame, scroll_canvas, inner_frame, canvas, figure, axes); }
};

// Adds the scroll area below the control row of the page laid out by `page_layout` and, in its
// inner frame, a figure of `rows` axes sharing x, `height` pixels high (800 wide at 100 dpi when
// asked for its size) and always as wide as the visible area; its rows are fitted to their texts
// with a pad of 2.0 once, at the first drawing that shows data, and keep their place afterwards.
StackedFigure make_stacked_figure(QVBoxLayout* page_layout, int rows, int height);

// The axes of `canvas`'s figure, top to bottom.
std::vector<plot::Axes*> all_axes(plot::FigureCanvas& canvas);

// Shows one redraw: nothing for too few values; the decomposition's error after `error_prefix`,
// returned for standard output, when it refused its input (the axes keep the previous drawing);
// else every axes cleared and hidden, the drawing's rows shown from the top (the signal in black,
// details and the residue in red, the approximation and the modes in blue), `title` over the top
// row, "Sample" under the last axes, and the canvas drawn at once (an error of that drawing is
// ignored). An error while the rows are set up ends the redraw undrawn and returns `error_prefix`
// followed by its text. Prints nothing itself.
[[nodiscard]] std::optional<std::string> show_decomposition(plot::FigureCanvas& canvas,
                                                            const DecompositionRedraw& redraw,
                                                            const std::string& title,
                                                            std::string_view error_prefix);

}  // namespace brenvix
