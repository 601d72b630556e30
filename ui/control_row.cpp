/*
 * Builds rows of settings controls. add_control_row() puts a frame with a wrapping layout into a
 * column and returns a ControlRow, whose control methods create a widget in that frame, bind it to
 * its variable if it has one, place it and connect its handler last. That order keeps signals sent
 * during binding from reaching the handler. The overloads with a caption add a label and then call
 * the plain ones.
 */
#include "ui/control_row.h"

#include <QAbstractButton>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/any_text_spinbox.h"
#include "ui/choice_combobox.h"
#include "ui/flow_row.h"
#include "ui/handler_guard.h"
#include "ui/round_toggle.h"
#include "ui/settings_variable.h"
#include "ui/theme.h"
#include "ui/widget_layout.h"

namespace brenvix {
namespace {

// Connects `signal` of `sender` to the guarded handler; nothing for an empty handler.
template <class Sender, class Signal>
void connect_handler(Sender* sender, Signal signal, QObject* context, const Handler& handler,
                     const ReportSink& report) {
  if (!handler.call) return;
  // With context as the receiver, Qt drops the connection when either the sender or context is
  // destroyed.
  QObject::connect(sender, signal, context, guarded(handler.name, handler.call, report));
}

}  // namespace

// Keeps plain pointers and owns none of them: frame, layout and context must stay alive as long as
// controls are being added.
ControlRow::ControlRow(QFrame* frame, QBoxLayout* layout, QObject* context, ReportSink report)
    : frame_(frame), layout_(layout), context_(context), report_(std::move(report)) {}

void ControlRow::place(QWidget* widget, Padding padding) {
  pack_left(layout_, widget, padding.left, padding.right);
}

QLabel* ControlRow::label(const QString& text, Padding padding) {
  auto* label = new QLabel(text, frame_);
  place(label, padding);
  return label;
}

ChoiceComboBox* ControlRow::combobox(SettingsVariable* variable, const std::vector<std::string>& choices,
                                     int width_chars, Padding padding, const Handler& on_chosen) {
  ChoiceComboBox* combo = make_combobox(frame_, choices, width_chars, /*editable=*/false);
  bind_variable(combo, variable);
  place(combo, padding);
  connect_handler(combo, &ChoiceComboBox::entry_chosen, context_, on_chosen, report_);
  return combo;
}

ChoiceComboBox* ControlRow::editable_combobox(SettingsVariable* variable,
                                              const std::vector<std::string>& choices, int width_chars,
                                              Padding padding, const Handler& on_chosen) {
  // Only a choice made in the open list emits entry_chosen; typing text does not run on_chosen.
  ChoiceComboBox* combo = make_combobox(frame_, choices, width_chars, /*editable=*/true);
  bind_variable(combo, variable);
  place(combo, padding);
  connect_handler(combo, &ChoiceComboBox::entry_chosen, context_, on_chosen, report_);
  return combo;
}

AnyTextSpinBox* ControlRow::spinbox(SettingsVariable* variable, SpinRange range, int width_chars,
                                    Padding padding, const Handler& on_applied) {
  // The range limits arrow steps only, so on_applied must expect any text, letters included. An
  // arrow step changes the text but does not emit applied.
  AnyTextSpinBox* spin = make_spinbox(frame_, range.from, range.to, range.increment, width_chars);
  bind_variable(spin, variable);
  place(spin, padding);
  connect_handler(spin, &AnyTextSpinBox::applied, context_, on_applied, report_);
  return spin;
}

ChoiceComboBox* ControlRow::combobox(const Label& caption, SettingsVariable* variable,
                                     const std::vector<std::string>& choices, int width_chars,
                                     Padding padding, const Handler& on_chosen) {
  label(caption.text, caption.padding);
  return combobox(variable, choices, width_chars, padding, on_chosen);
}

AnyTextSpinBox* ControlRow::spinbox(const Label& caption, SettingsVariable* variable, SpinRange range,
                                    int width_chars, Padding padding, const Handler& on_applied) {
  label(caption.text, caption.padding);
  return spinbox(variable, range, width_chars, padding, on_applied);
}

QPushButton* ControlRow::button(const QStringList& texts, const char* role, Padding padding,
                                const Handler& on_click) {
  // value(0) gives an empty string for an empty list, where indexing would be out of bounds.
  QPushButton* button = make_button(frame_, texts.value(0), role);
  if (texts.size() > 1) fit_button_to_texts(button, texts);
  place(button, padding);
  connect_handler(button, &QAbstractButton::clicked, context_, on_click, report_);
  return button;
}

RoundToggle* ControlRow::toggle(const QString& text, const char* role, BooleanVar* variable, Padding padding,
                                const Handler& on_click) {
  auto* toggle = new RoundToggle(text, frame_);
  set_style_role(toggle, role);
  bind_variable(toggle, variable);
  place(toggle, padding);
  // clicked comes from a click, not from setChecked(), so a state set by code does not run
  // on_click.
  connect_handler(toggle, &QAbstractButton::clicked, context_, on_click, report_);
  return toggle;
}

void ControlRow::stretch() {
  layout_->addStretch(1);
}

QVBoxLayout* add_page_layout(QWidget* page) {
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  return layout;
}

ControlRow add_control_row(QVBoxLayout* column, QMargins margins, QObject* context, ReportSink report) {
  // The column must already belong to a widget, as one from add_page_layout() does, or
  // parentWidget() is null.
  auto* frame = new QFrame(column->parentWidget());
  auto* row = new FlowRow(frame);
  row->setContentsMargins(margins);
  row->setSpacing(0);
  // The items touch: the space between them is their own padding.
  column->setSpacing(0);
  column->addWidget(frame);
  // The returned object is only a handle: the frame stays in the column's widget when the handle
  // goes away.
  return ControlRow(frame, row, context, std::move(report));
}

}  // namespace brenvix
