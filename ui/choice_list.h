#pragma once
// Replacing the list of values of a combobox without touching what it shows.
//
// The first replacement gives the box a list model that names its entries when asked
// (`ChoiceListModel`), with entries of one height and a size that does not depend on them, so
// neither the box nor its open list measures every entry.
#include <QString>
#include <cstddef>
#include <string>
#include <vector>

class QComboBox;

namespace brenvix {

// The combobox offers `values` (UTF-8), in order, repeated ones included. Its text stays as it was
// and no signal of a user's choice is emitted.
void set_choice_list(QComboBox* combo, const std::vector<std::string>& values);

// The same for the values `prefix` followed by 1, 2, .. `count`, made only when shown.
void set_numbered_choice_list(QComboBox* combo, const QString& prefix, std::size_t count);

}  // namespace brenvix
