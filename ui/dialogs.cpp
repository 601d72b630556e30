/*
 * Shows modal message boxes and a save dialog. The message methods pass a badge colour, and where
 * needed a mark and buttons, to show_box(), which paints the badge and blocks in exec() until the
 * user answers. asksaveasfilename() returns the chosen path, or an empty string when none was
 * chosen.
 */
#include "ui/dialogs.h"

#include <QColor>
#include <QFileDialog>
#include <QFont>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

#include "ui/theme.h"

namespace brenvix {
namespace {

// A flat round badge in `colour` with a white mark ("!", "i", "?"), as large as the style's message
// box icons: the box then looks like the rest of the window instead of carrying the desktop's
// shaded symbol.
QPixmap flat_badge(const QWidget& box, const QColor& colour, const QString& mark) {
  const int size = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
  const qreal ratio = box.devicePixelRatioF();
  // The pixmap is sized in device pixels while the painting below uses logical ones: size 32 at
  // ratio 2 gives 64 by 64 pixels, still drawn as 32 by 32.
  QPixmap badge(QSize(size, size) * ratio);
  badge.setDevicePixelRatio(ratio);
  // A new pixmap has undefined content; this clears the corners around the circle.
  badge.fill(Qt::transparent);
  QPainter painter(&badge);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  // One pixel stays free on each side so that the smoothed edge is not cut off.
  painter.drawEllipse(QRectF(1, 1, size - 2, size - 2));
  QFont font = box.font();
  font.setBold(true);
  font.setPixelSize(size * 2 / 3);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, mark);
  return badge;
}

int show_box(QWidget* parent, const QString& title, const QString& text, QRgb colour,
             QMessageBox::StandardButtons buttons = QMessageBox::Ok,
             const QString& badge_text = QStringLiteral("!")) {
  QMessageBox box(QMessageBox::NoIcon, title, text, buttons, parent);
  // The badge needs the finished box, whose style, font and pixel ratio it uses.
  box.setIconPixmap(flat_badge(box, QColor(colour), badge_text));
  return box.exec();
}

}  // namespace

void MessageBoxDialogs::showwarning(const QString& title, const QString& text) {
  show_box(parent_, title, text, theme_colour::kWarning);
}

void MessageBoxDialogs::showerror(const QString& title, const QString& text) {
  show_box(parent_, title, text, theme_colour::kDanger);
}

void MessageBoxDialogs::showinfo(const QString& title, const QString& text) {
  show_box(parent_, title, text, theme_colour::kInfo, QMessageBox::Ok, QStringLiteral("i"));
}

bool MessageBoxDialogs::askyesno(const QString& title, const QString& text) {
  // Any answer but Yes counts as no, closing the box included.
  return show_box(parent_, title, text, theme_colour::kPrimary, QMessageBox::Yes | QMessageBox::No,
                  QStringLiteral("?")) == QMessageBox::Yes;
}

QString MessageBoxDialogs::asksaveasfilename(const QString& defaultextension,
                                             const std::vector<std::pair<QString, QString>>& filetypes,
                                             const QString& initialfile) {
  QFileDialog dialog;
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  QStringList filters;
  // "Text" with "*.txt" becomes "Text (*.txt)", the form in which Qt finds the pattern.
  for (const auto& [description, pattern] : filetypes)
    filters << description + QStringLiteral(" (") + pattern + u')';
  dialog.setNameFilters(filters);
  QString suffix = defaultextension;
  // Both ".txt" and "txt" give the suffix "txt".
  if (suffix.startsWith(u'.')) suffix.remove(0, 1);
  dialog.setDefaultSuffix(suffix);
  dialog.selectFile(initialfile);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

}  // namespace brenvix
