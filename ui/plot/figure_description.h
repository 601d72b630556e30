#pragma once
// The texts a figure's canvas gives screen readers (and anyone checking the window from outside):
// a name from the titles and a description of what each shown axes holds. Qt-free.
#include <string>

#include "ui/plot/figure.h"

namespace brenvix::plot {

// The titles of the shown axes, joined by "; "; "Plot" when none of them has a title.
std::string accessible_name(const Figure& figure);

// One line per shown axes, top to bottom: its name (the title, else the y label, else "Axes" and
// the row number from 1), the axis labels, the shown x and y ranges (", log" on a log axis) and
// each line's finite points, e.g.
//   Plot of Column 1: x axis "Sample" 0 to 199, y axis "Value" -1.1 to 1.1; lines: 150 finite points,
//   horizontal at 0.5
std::string accessible_description(const Figure& figure);

}  // namespace brenvix::plot
