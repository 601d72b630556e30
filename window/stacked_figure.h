#pragma once
// The tall stacked figures of the Wavelet and EMD tabs: one figure of many rows sharing x, in a
// vertically scrolling area, redrawn whole from one decomposition redraw. GUI thread only.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/decomposition_rows.h"

class QFrame;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace brenvix {

namespace plot {
class Axes;
class FigureCanvas;
}  // namespace plot

// Adds the scroll area below the control row of `page` and, in its inner frame, a figure of `rows`
// axes sharing x, `height` pixels high (800 wide at 100 dpi when asked for its size) and always as
// wide as the visible area; its rows are fitted to their texts with a pad of 2.0 once, at the first
// drawing that shows data, and keep their place afterwards. The canvas owns the figure and belongs to the
// inner frame. The frames are returned through the three references.
plot::FigureCanvas* make_stacked_figure(QWidget* page, QVBoxLayout* page_layout, int rows, int height,
                                        QFrame*& outer_frame, QScrollArea*& scroll_canvas,
                                        QWidget*& inner_frame);

// The axes of `canvas`'s figure, top to bottom.
std::vector<plot::Axes*> all_axes(plot::FigureCanvas& canvas);

// Shows one redraw: nothing for too few values; the redraw's error line, returned for standard
// output, when the decomposition refused its input (the axes keep the previous drawing); else every
// axes cleared and hidden, the drawing's rows shown from the top, "Sample" under the last axes, and
// the canvas drawn at once (an error of that drawing is ignored). An error while the rows are set
// up ends the redraw undrawn and returns `error_prefix` followed by its text. Prints nothing itself.
[[nodiscard]] std::optional<std::string> show_decomposition(plot::FigureCanvas& canvas,
                                                            const DecompositionRedraw& redraw,
                                                            std::string_view error_prefix);

}  // namespace brenvix
