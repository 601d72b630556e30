#pragma once
// Replacing the list of values of a combobox without touching what it shows.
#include <string>
#include <vector>

class QComboBox;

namespace brenvix {

// The combobox offers `values` (UTF-8), in order, repeated ones included. Its text stays as it was
// and no signal of a user's choice is emitted.
void set_choice_list(QComboBox* combo, const std::vector<std::string>& values);

}  // namespace brenvix
