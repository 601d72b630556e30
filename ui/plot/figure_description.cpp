/*
 * Builds both screen-reader texts afresh from the figure on each call and keeps no state. Both
 * walk the rows top to bottom and skip hidden axes. For the description, axes_text makes one line
 * per axes, calling axis_text for x and y and line_text for each line.
 */
#include "ui/plot/figure_description.h"

#include "ui/plot/plot_ticks.h"

namespace brenvix::plot {
namespace {

std::string axis_text(const char* axis, const std::string& label, Range range, Scale scale) {
  std::string text = std::string(axis) + " axis ";
  if (!label.empty()) text += "\"" + label + "\" ";
  text += format_number(range.lo) + " to " + format_number(range.hi);
  if (scale == Scale::kLog) text += ", log";
  return text;
}

std::string line_text(const Line& line) {
  // The y data of a horizontal line are its left and right heights; the left one is given.
  if (line.kind() == LineKind::kHorizontal) return "horizontal at " + format_number(line.ydata().front());
  return std::to_string(line.finite_points()) + " finite points";
}

std::string axes_text(const Axes& axes, int row) {
  std::string name = axes.get_title();
  if (name.empty()) name = axes.get_ylabel();
  // Hidden rows count too: with row 0 hidden, an unnamed row 1 is still "Axes 2".
  if (name.empty()) name = "Axes " + std::to_string(row + 1);
  std::string text = name + ": " + axis_text("x", axes.get_xlabel(), axes.get_xlim(), axes.get_xscale()) +
                     ", " + axis_text("y", axes.get_ylabel(), axes.get_ylim(), axes.get_yscale());
  if (axes.lines().empty()) return text + "; no lines";
  text += "; lines: ";
  for (std::size_t i = 0; i < axes.lines().size(); ++i) {
    if (i > 0) text += ", ";
    text += line_text(*axes.lines()[i]);
  }
  return text;
}

}  // namespace

std::string accessible_name(const Figure& figure) {
  std::string name;
  for (int row = 0; row < figure.rows(); ++row) {
    const Axes& axes = figure.axes(row);
    if (!axes.get_visible() || axes.get_title().empty()) continue;
    if (!name.empty()) name += "; ";
    name += axes.get_title();
  }
  return name.empty() ? "Plot" : name;
}

// With no axes shown the text is empty; unlike the name, it has no fallback.
std::string accessible_description(const Figure& figure) {
  std::string text;
  for (int row = 0; row < figure.rows(); ++row) {
    const Axes& axes = figure.axes(row);
    if (!axes.get_visible()) continue;
    if (!text.empty()) text += "\n";
    text += axes_text(axes, row);
  }
  return text;
}

}  // namespace brenvix::plot
