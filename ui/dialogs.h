#pragma once
// The modal message boxes the program shows. The application talks to this interface so that
// tests can answer the boxes instead of a person.
#include <QString>
#include <utility>
#include <vector>

class QWidget;

namespace brenvix {

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  virtual void showwarning(const QString& title, const QString& text) = 0;
  virtual void showerror(const QString& title, const QString& text) = 0;
  virtual void showinfo(const QString& title, const QString& text) = 0;
  // True for Yes.
  virtual bool askyesno(const QString& title, const QString& text) = 0;
  // The save dialog: `filetypes` as (description, pattern) pairs offered in order, the name
  // `initialfile` proposed, `defaultextension` added to a chosen name without one. Returns the
  // chosen path, or an empty text when the user cancels. It asks before replacing a file.
  virtual QString asksaveasfilename(const QString& defaultextension,
                                    const std::vector<std::pair<QString, QString>>& filetypes,
                                    const QString& initialfile) = 0;
};

// Real modal boxes over `parent`, in the light theme: a flat badge in the warning, danger, info or
// primary colour and text-only buttons. The save dialog has no parent, as the desktop places it.
class MessageBoxDialogs : public Dialogs {
 public:
  explicit MessageBoxDialogs(QWidget* parent) : parent_(parent) {}
  void showwarning(const QString& title, const QString& text) override;
  void showerror(const QString& title, const QString& text) override;
  void showinfo(const QString& title, const QString& text) override;
  bool askyesno(const QString& title, const QString& text) override;
  QString asksaveasfilename(const QString& defaultextension,
                            const std::vector<std::pair<QString, QString>>& filetypes,
                            const QString& initialfile) override;

 private:
  QWidget* parent_;
};

}  // namespace brenvix
