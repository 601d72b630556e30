#pragma once
// Settings variables: the value behind one or more widgets, kept as the text those widgets show.
//
// Typing into a bound field changes the variable at once; setting the variable updates every bound
// widget. A variable is read when its value is needed, so a half-typed value is what the next
// reader sees. Bindings never loop: a variable signals only when its text really changes, and a
// widget is updated only when it shows something else.
// All of this lives on the GUI thread.
#include <QObject>
#include <QString>
#include <optional>
#include <string>
#include <string_view>

class QAbstractButton;
class QComboBox;

namespace brenvix {

class AnyTextSpinBox;

// The text-holding part shared by StringVar, IntVar and DoubleVar.
class SettingsVariable : public QObject {
  Q_OBJECT
 public:
  explicit SettingsVariable(QString text = {}, QObject* parent = nullptr);

  const QString& text() const { return text_; }
  // Any text at all, e.g. a whole-number threshold written without a fraction ("12000").
  void set_text(const QString& text);

 signals:
  void changed(const QString& text);

 private:
  QString text_;
};

class StringVar : public SettingsVariable {
 public:
  explicit StringVar(std::string_view initial = {}, QObject* parent = nullptr);
  std::string get() const;  // UTF-8
  void set(std::string_view utf8);
};

class IntVar : public SettingsVariable {
 public:
  explicit IntVar(long long initial = 0, QObject* parent = nullptr);
  // The text in the integer syntax of settings fields, failing that as a number cut toward zero
  // ("2.7" gives 2); nullopt for any other text.
  std::optional<long long> get() const;
  void set(long long value);
};

class DoubleVar : public SettingsVariable {
 public:
  explicit DoubleVar(double initial = 0.0, QObject* parent = nullptr);
  // The text in the floating-point syntax of settings fields; nullopt for empty text, other text
  // and "nan".
  std::optional<double> get() const;
  // Writes the shortest form that reads back the same: 1.0 -> "1.0", 1e-05 -> "1e-05".
  void set(double value);
};

// A truth value behind a check button or toggle switch.
class BooleanVar : public QObject {
  Q_OBJECT
 public:
  explicit BooleanVar(bool initial = false, QObject* parent = nullptr);
  bool get() const { return value_; }
  void set(bool value);

 signals:
  void changed(bool value);

 private:
  bool value_;
};

// Binds a combobox to `variable`; the widget and the variable may be destroyed in any order.
// Fill the choice list before binding: Qt moves the edit text of an editable combobox to the
// first item added to an empty list.
// - Editable: the edit text is the variable; typed text is kept as typed (no completion, Return
//   adds no item).
// - Read-only: the current choice is the variable; a value that is not among the choices is shown
//   unchanged and the list stays as it is (a ValueComboBox draws and reports it as its value; any
//   other box can only show it as its placeholder). A picked choice is written to the variable
//   before any slot connected after this call to the box's choice signal runs: `entry_chosen` of a
//   ChoiceComboBox, `activated` of any other box.
void bind_variable(QComboBox* combo, SettingsVariable* variable);
// Binds a spinbox's text to `variable` (both Fs spinboxes share one variable).
void bind_variable(AnyTextSpinBox* spin, SettingsVariable* variable);
// Makes `button` checkable and binds its checked state; `toggled` updates the variable before
// `clicked` is emitted, so a command bound to `clicked` reads the new value.
void bind_variable(QAbstractButton* button, BooleanVar* variable);

}  // namespace brenvix
