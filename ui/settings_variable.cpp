/*
 * Keeps setting values as text or as a truth value, and ties them to widgets through signals in
 * both directions. A user's edit reaches the variable's setter, which stores the value and emits
 * `changed`, and that updates the other widgets bound to it. The round trip ends because the
 * setters ignore an equal value. Each bind_variable first shows the variable's current value in
 * the widget, so at binding the variable wins over what the widget held.
 */
#include "ui/settings_variable.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QPalette>

#include "text/number_format.h"
#include "text/number_syntax.h"
#include "ui/any_text_spinbox.h"
#include "ui/choice_combobox.h"
#include "ui/value_combobox.h"

namespace brenvix {

SettingsVariable::SettingsVariable(QString text, QObject* parent) : QObject(parent), text_(std::move(text)) {}

void SettingsVariable::set_text(const QString& text) {
  // Ends the loop between widget and variable: the text a widget has just written comes back equal
  // and signals nothing.
  if (text == text_) return;
  // Stored before the signal, so a slot that calls text() or get() already sees the new value.
  text_ = text;
  emit changed(text_);
}

StringVar::StringVar(std::string_view initial, QObject* parent)
    : SettingsVariable(QString::fromUtf8(initial.data(), static_cast<qsizetype>(initial.size())), parent) {}

std::string StringVar::get() const {
  return text().toStdString();
}

void StringVar::set(std::string_view utf8) {
  set_text(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

IntVar::IntVar(long long initial, QObject* parent) : SettingsVariable(QString::number(initial), parent) {}

std::optional<long long> IntVar::get() const {
  return read_integer_text(text().toStdString());
}

void IntVar::set(long long value) {
  set_text(QString::number(value));
}

DoubleVar::DoubleVar(double initial, QObject* parent)
    : SettingsVariable(QString::fromStdString(format_shortest(initial)), parent) {}

std::optional<double> DoubleVar::get() const {
  return read_double_text(text().toStdString());
}

void DoubleVar::set(double value) {
  // The comparison in set_text is between texts, not numbers: if the field holds "1", setting 1.0
  // changes it to "1.0" and signals.
  set_text(QString::fromStdString(format_shortest(value)));
}

BooleanVar::BooleanVar(bool initial, QObject* parent) : QObject(parent), value_(initial) {}

void BooleanVar::set(bool value) {
  if (value == value_) return;
  value_ = value;
  emit changed(value_);
}

namespace {

// A ValueComboBox shows a value outside its list as it would show a choice. Any other read-only
// combobox can only show it as its placeholder, drawn in the normal text colour so that it does
// not look disabled.
void show_in_readonly_combo(QComboBox* combo, const QString& text) {
  // Must come before the general case, since a ValueComboBox is a QComboBox too and would
  // otherwise get a placeholder.
  if (auto* box = qobject_cast<ValueComboBox*>(combo)) {
    box->show_value(text);
    return;
  }
  const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
  // findText gives -1 for a value outside the list; setting that index below clears the selection,
  // which is when Qt draws the placeholder.
  if (index < 0) combo->setPlaceholderText(text);
  combo->setCurrentIndex(index);
}

void bind_readonly_combo(QComboBox* combo, SettingsVariable* variable) {
  if (qobject_cast<ValueComboBox*>(combo) == nullptr) {
    QPalette palette = combo->palette();
    // The disabled group is left out, so a box that really is disabled keeps its own placeholder
    // colour.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
      palette.setBrush(group, QPalette::PlaceholderText, palette.brush(group, QPalette::ButtonText));
    }
    combo->setPalette(palette);
  }
  show_in_readonly_combo(combo, variable->text());
  // Captures both raw pointers, which is sound because combo is the sender and variable the
  // context object: Qt drops the connection when either is destroyed.
  const auto write_choice = [combo, variable](int index) { variable->set_text(combo->itemText(index)); };
  if (auto* box = qobject_cast<ChoiceComboBox*>(combo)) {
    QObject::connect(box, &ChoiceComboBox::entry_chosen, variable, write_choice);
  } else {
    // `activated` comes only from a user's pick, so the setCurrentIndex(-1) for a value outside
    // the list doesn't write an empty text back.
    QObject::connect(combo, &QComboBox::activated, variable, write_choice);
  }
  QObject::connect(variable, &SettingsVariable::changed, combo,
                   [combo](const QString& text) { show_in_readonly_combo(combo, text); });
}

void bind_editable_combo(QComboBox* combo, SettingsVariable* variable) {
  combo->setInsertPolicy(QComboBox::NoInsert);
  combo->setCompleter(nullptr);
  combo->setEditText(variable->text());
  QObject::connect(combo, &QComboBox::editTextChanged, variable, &SettingsVariable::set_text);
  QObject::connect(variable, &SettingsVariable::changed, combo, [combo](const QString& text) {
    // Typed text returns here through `changed`; setting it again would move the cursor to the end
    // in the middle of typing.
    if (combo->currentText() != text) combo->setEditText(text);
  });
}

}  // namespace

void bind_variable(QComboBox* combo, SettingsVariable* variable) {
  // Decided once, at binding; a later setEditable doesn't change which connections exist.
  if (combo->isEditable()) {
    bind_editable_combo(combo, variable);
  } else {
    bind_readonly_combo(combo, variable);
  }
}

void bind_variable(AnyTextSpinBox* spin, SettingsVariable* variable) {
  spin->set_text(variable->text());
  QObject::connect(spin, &AnyTextSpinBox::text_changed, variable, &SettingsVariable::set_text);
  QObject::connect(variable, &SettingsVariable::changed, spin, [spin](const QString& text) {
    // With two spinboxes on one variable, the one typed in already matches and is left alone,
    // while the other takes the new text.
    if (spin->text() != text) spin->set_text(text);
  });
}

void bind_variable(QAbstractButton* button, BooleanVar* variable) {
  // Must precede setChecked, which does nothing on a button that isn't checkable.
  button->setCheckable(true);
  button->setChecked(variable->get());
  QObject::connect(button, &QAbstractButton::toggled, variable, &BooleanVar::set);
  // Needs no comparison as the text bindings do, because setChecked ignores the state the button
  // already has.
  QObject::connect(variable, &BooleanVar::changed, button, &QAbstractButton::setChecked);
}

}  // namespace brenvix
