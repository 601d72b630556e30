#pragma once
// The modal message boxes the program shows. The application talks to this interface so that
// tests can answer the boxes instead of a person.
#include <QString>

class QWidget;

namespace brenvix {

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  virtual void showwarning(const QString& title, const QString& text) = 0;
  virtual void showerror(const QString& title, const QString& text) = 0;
};

// Real modal boxes over `parent`, in the light theme: a flat badge in the warning or danger
// colour and a text-only OK button.
class MessageBoxDialogs : public Dialogs {
 public:
  explicit MessageBoxDialogs(QWidget* parent) : parent_(parent) {}
  void showwarning(const QString& title, const QString& text) override;
  void showerror(const QString& title, const QString& text) override;

 private:
  QWidget* parent_;
};

}  // namespace brenvix
