/*
 * Paints a checkable button as a pill-shaped track with a knob, followed by its text. The size
 * hint and the painting both start from track_size, so the spacing and the one-pixel margin must
 * stay the same in both. The checked, pressed, hovered, enabled and focused states are read afresh
 * at each paint, and nothing is stored here.
 */
#include "ui/round_toggle.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <algorithm>

#include "ui/theme.h"

namespace brenvix {
namespace {

constexpr int kSpacing = 6;  // between the track and the text

}  // namespace

RoundToggle::RoundToggle(const QString& text, QWidget* parent) : QAbstractButton(parent) {
  setText(text);
  setCheckable(true);
  setCursor(Qt::PointingHandCursor);
  setAttribute(Qt::WA_Hover);  // repaint the track border on enter and leave
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize RoundToggle::track_size() const {
  // A font height of 17 gives a track of 28 by 16.
  const int height = fontMetrics().height() & ~1;  // even, so the knob centres on a pixel
  return {height * 7 / 4, height};
}

QSize RoundToggle::sizeHint() const {
  const QSize track = track_size();
  const int text_width = fontMetrics().horizontalAdvance(text());
  // One pixel around everything for the focus frame.
  return {track.width() + kSpacing + text_width + 2, std::max(track.height(), fontMetrics().height()) + 2};
}

void RoundToggle::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);

  QColor accent = role_colour(style_role(this));
  QColor off_colour(theme_colour::kSecondary);
  QColor text_colour = palette().color(QPalette::WindowText);
  if (!isEnabled()) {
    accent.setAlphaF(0.45f);
    off_colour.setAlphaF(0.45f);
    text_colour = palette().color(QPalette::Disabled, QPalette::WindowText);
  }

  const QSize size = track_size();
  // The half pixels put the one-pixel pen on whole pixels. For a 28 by 16 track in a widget 18
  // high, the outline starts at (1.5, 1.5) and measures 27 by 15.
  const QRectF track(1.5, (height() - size.height()) / 2.0 + 0.5, size.width() - 1.0, size.height() - 1.0);
  const qreal radius = track.height() / 2.0;
  const qreal knob = track.height() - 6.0;
  // The knob keeps 3 units from the track's outline: with that 27 by 15 outline it is 9 wide and
  // starts at x 4.5 when off, 16.5 when on.
  const qreal knob_x = isChecked() ? track.right() - 3.0 - knob : track.left() + 3.0;
  const QRectF knob_rect(knob_x, track.top() + 3.0, knob, knob);

  if (isChecked()) {
    painter.setPen(QPen(accent, 1.0));
    painter.setBrush(isDown() ? accent.darker(115) : accent);
  } else {
    // The hover colour appears on entering only because WA_Hover requests the repaint.
    painter.setPen(QPen(underMouse() ? accent : off_colour, 1.0));
    painter.setBrush(isDown() ? QColor(0xe9ecef) : QColor(theme_colour::kBackground));
  }
  painter.drawRoundedRect(track, radius, radius);
  painter.setPen(Qt::NoPen);
  painter.setBrush(isChecked() ? QColor(theme_colour::kBackground) : off_colour);
  painter.drawEllipse(knob_rect);

  // Starts after the left margin, the track and the gap, at x 35 for a track 28 wide.
  const QRect text_rect(size.width() + 1 + kSpacing, 0, width() - size.width() - 1 - kSpacing, height());
  painter.setPen(text_colour);
  painter.drawText(text_rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, text());
  if (hasFocus()) {
    QPen focus(accent, 1.0, Qt::DotLine);
    painter.setPen(focus);
    painter.setBrush(Qt::NoBrush);
    // Without antialiasing the dotted frame on whole coordinates stays sharp instead of smearing
    // over two pixels.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.drawRect(text_rect.adjusted(-2, 1, -1, -2));
  }
}

}  // namespace brenvix
