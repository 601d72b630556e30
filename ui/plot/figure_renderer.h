#pragma once
// Draws a whole figure: places its rows in the figure's subplot box at the size given and paints
// every shown axes on a white page; measures the tight layout that fits the box to the texts.
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QSize>
#include <optional>
#include <string>
#include <vector>

#include "ui/plot/axes_painter.h"
#include "ui/plot/figure.h"

namespace brenvix::plot {

// Keeps the buffers of its drawings, so that redrawing the same figure allocates nothing per
// point. GUI thread only (it uses the application's fonts).
class FigureRenderer {
 public:
  // Paints `figure` at `size` pixels (figure pixels, the painter's user space) with `font` as the
  // base font. Rows whose axes are hidden keep their place and are not painted.
  void render(const Figure& figure, QPainter& painter, QSize size, const QFont& font);
  // The figure on a new image of `size` pixels.
  QImage render_image(const Figure& figure, QSize size, const QFont& font);
  // The subplot box that leaves `figure.layout_pad()` font sizes between the figure's edges and the
  // texts of its axes as they are now, and between neighbouring rows, at `size` pixels.
  SubplotParams tight_params(const Figure& figure, QSize size, const QFont& font);

  // Which dense stretches of lines are filled column by column straight into the image; see
  // DenseLines.
  void set_dense_lines(DenseLines which) { scratch_.dense_lines = which; }

  // The frame of each row in the last drawing, top to bottom, in pixels of that drawing.
  const std::vector<PixelRect>& frames() const { return frames_; }
  // Whether the last drawing can differ from the one before it only inside the frames of its
  // shown rows (lines and grid), a pixel around them included: the same size, font, frames,
  // ticks and texts. False for the first drawing.
  bool changed_only_inside_frames() const { return inside_frames_only_; }

 private:
  // The fonts for `font`, kept from one drawing to the next while the base font stays the same.
  const PlotFonts& fonts_for(const QFont& font);
  std::vector<PixelRect> tight_frames(const Figure& figure, QSize size, const PlotFonts& fonts);
  void measure(const Figure& figure, const std::vector<PixelRect>& frames, const PlotFonts& fonts);

  // What a drawing paints outside the frames of its rows.
  struct Surroundings {
    QSize size;
    QFont font;
    double layout_pad = 0.0;
    double dpi = 0.0;
    std::vector<PixelRect> frames;
    std::vector<AxesTicks> ticks;
    std::vector<Range> limits;       // x then y view limits of each row: where the ticks stand
    std::vector<std::string> texts;  // title, x label, y label of each row
    std::vector<bool> shown;         // each row's visibility, then whether it shows x tick labels
    bool operator==(const Surroundings&) const = default;
  };
  Surroundings surroundings(const Figure& figure, QSize size, const QFont& font) const;

  DecorationSizes sizes_;
  QFont base_font_;
  std::optional<PlotFonts> fonts_;
  PaintScratch scratch_;
  std::vector<PixelRect> frames_;
  std::vector<AxesTicks> ticks_;
  std::vector<Decoration> decorations_;
  std::optional<Surroundings> last_surroundings_;
  bool inside_frames_only_ = false;
};

}  // namespace brenvix::plot
