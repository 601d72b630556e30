#include "ui/dialogs.h"

#include <QMessageBox>

namespace brenvix {

void MessageBoxDialogs::showwarning(const QString& title, const QString& text) {
  QMessageBox::warning(parent_, title, text);
}

void MessageBoxDialogs::showerror(const QString& title, const QString& text) {
  QMessageBox::critical(parent_, title, text);
}

}  // namespace brenvix
