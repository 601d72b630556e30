#pragma once
// Fields that the mouse wheel changes only once the user has put the focus in them, so that
// scrolling past a combobox or spinbox never changes a setting by accident. GUI thread only.
class QWidget;

namespace brenvix {

// From now on the wheel steps `field` only while it has the keyboard focus; otherwise the wheel
// event goes on to the widgets around it, and the wheel no longer gives `field` the focus (a
// click or Tab still does).
void step_by_wheel_only_with_focus(QWidget* field);

}  // namespace brenvix
