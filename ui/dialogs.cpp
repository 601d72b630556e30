#include "ui/dialogs.h"

#include <QColor>
#include <QFont>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

#include "ui/theme.h"

namespace brenvix {
namespace {

// A flat round badge in `colour` with a white exclamation mark, as large as the style's message
// box icons: the box then looks like the rest of the window instead of carrying the desktop's
// shaded symbol.
QPixmap flat_badge(const QWidget& box, const QColor& colour) {
  const int size = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
  const qreal ratio = box.devicePixelRatioF();
  QPixmap badge(QSize(size, size) * ratio);
  badge.setDevicePixelRatio(ratio);
  badge.fill(Qt::transparent);
  QPainter painter(&badge);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  painter.drawEllipse(QRectF(1, 1, size - 2, size - 2));
  QFont font = box.font();
  font.setBold(true);
  font.setPixelSize(size * 2 / 3);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, QStringLiteral("!"));
  return badge;
}

void show_box(QWidget* parent, const QString& title, const QString& text, QRgb colour) {
  QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
  box.setIconPixmap(flat_badge(box, QColor(colour)));
  box.exec();
}

}  // namespace

void MessageBoxDialogs::showwarning(const QString& title, const QString& text) {
  show_box(parent_, title, text, theme_colour::kWarning);
}

void MessageBoxDialogs::showerror(const QString& title, const QString& text) {
  show_box(parent_, title, text, theme_colour::kDanger);
}

}  // namespace brenvix
