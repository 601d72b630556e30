#pragma once
// A plot row: the values of one numeric line, in field order. Rows are shared, not copied: every
// copy of a list of rows is a new list of the same rows.
#include <memory>
#include <vector>

#include "containers/bounded_ring.h"

namespace brenvix {

using PlotRow = std::shared_ptr<const std::vector<double>>;
using PlotRows = std::vector<PlotRow>;
// A list of rows that keeps only the newest `bound()` rows.
using PlotRowRing = BoundedRing<PlotRow>;

}  // namespace brenvix
