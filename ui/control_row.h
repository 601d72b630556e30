#pragma once
// A row of controls written as a list: each call adds one control to the row's frame, binds it to
// its settings variable, places it with its padding and connects its handler, in that order. No
// handler runs while the row is built. GUI thread only.
#include <QMargins>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

#include "text/report_line.h"
#include "ui/spin_step.h"

class QBoxLayout;
class QFrame;
class QLabel;
class QObject;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace brenvix {

class AnyTextSpinBox;
class BooleanVar;
class ChoiceComboBox;
class RoundToggle;
class SettingsVariable;

// Pixels of space to the left and to the right of a control.
struct Padding {
  int left = 0;
  int right = 0;
};

// A label placed before the control it names.
struct Label {
  QString text;
  Padding padding;
};

// What applying a control does. `call` runs guarded: an error that leaves it ends only that call
// and is reported on standard error under `name`. An empty `call` connects nothing.
struct Handler {
  const char* name = nullptr;
  std::function<void()> call;
};

// The handler that calls `object`'s operation `op` without arguments, reported as `name`.
template <class Object>
Handler forward(Object* object, const char* name, void (Object::*op)()) {
  return {name, [object, op] { (object->*op)(); }};
}

class ControlRow {
 public:
  // Controls become children of `frame` and are placed by `layout`; handlers are connected with
  // `context` as their receiver, so they are gone once `context` is; an error that leaves a handler
  // is reported through `report`.
  ControlRow(QFrame* frame, QBoxLayout* layout, QObject* context, ReportSink report);

  QFrame* frame() const { return frame_; }

  QLabel* label(const QString& text, Padding padding);
  // A read-only combobox offering `choices`, `width_chars` wide; `on_chosen` runs when the user
  // chooses an entry in its open list (`entry_chosen`), after the choice is in `variable`.
  ChoiceComboBox* combobox(SettingsVariable* variable, const std::vector<std::string>& choices,
                           int width_chars, Padding padding, const Handler& on_chosen);
  // An editable combobox: its text is `variable`, typed or chosen.
  ChoiceComboBox* editable_combobox(SettingsVariable* variable, const std::vector<std::string>& choices,
                                    int width_chars, Padding padding, const Handler& on_chosen = {});
  // A spinbox on `variable`; `on_applied` runs on Return and when the field loses the focus.
  AnyTextSpinBox* spinbox(SettingsVariable* variable, SpinRange range, int width_chars, Padding padding,
                          const Handler& on_applied);
  // The same controls after their label.
  ChoiceComboBox* combobox(const Label& caption, SettingsVariable* variable,
                           const std::vector<std::string>& choices, int width_chars, Padding padding,
                           const Handler& on_chosen);
  AnyTextSpinBox* spinbox(const Label& caption, SettingsVariable* variable, SpinRange range, int width_chars,
                          Padding padding, const Handler& on_applied);
  // A push button of the theme's colour `role` showing the first of `texts`, at least as wide as
  // the widest of them when it has more than one (texts it shows in turn).
  QPushButton* button(const QStringList& texts, const char* role, Padding padding, const Handler& on_click);
  // A toggle switch of the theme's colour `role` whose state is `variable`; `on_click` runs after
  // a click has changed it.
  RoundToggle* toggle(const QString& text, const char* role, BooleanVar* variable, Padding padding,
                      const Handler& on_click = {});
  // Empty space that takes the rest of the row's width.
  void stretch();

 private:
  void place(QWidget* widget, Padding padding);

  QFrame* frame_;
  QBoxLayout* layout_;
  QObject* context_;
  ReportSink report_;
};

// The margins of a tab page's control row: 5 pixels from the page's sides and top.
inline constexpr QMargins kTabRowMargins{5, 5, 5, 0};

// The vertical layout of a tab page, touching the page's edges.
QVBoxLayout* add_page_layout(QWidget* page);

// A control row as the next item of `column`: a frame in `column`'s widget whose controls wrap onto
// further lines when the width runs out (a FlowRow), `margins` pixels inside the frame. The items
// of `column` touch from then on (no spacing between them). Handler errors go to `report`.
ControlRow add_control_row(QVBoxLayout* column, QMargins margins, QObject* context,
                           ReportSink report = print_report_line);

}  // namespace brenvix
