#pragma once
// A plot row: the values of one numeric line, in field order. Rows are shared, not copied: every
// copy of a list of rows is a new list of the same rows.
#include <memory>
#include <vector>

namespace brenvix {

using PlotRow = std::shared_ptr<const std::vector<double>>;
using PlotRows = std::vector<PlotRow>;

}  // namespace brenvix
