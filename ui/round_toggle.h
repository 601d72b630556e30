#pragma once
// A check button drawn as a round toggle switch: a pill-shaped track with a round knob, the text
// to its right. Its colour comes from its style role (set_style_role), e.g. "info-round-toggle".
// Bind its state with bind_variable(QAbstractButton*, BooleanVar*); a command goes on `clicked`.
#include <QAbstractButton>

namespace brenvix {

class RoundToggle : public QAbstractButton {
  Q_OBJECT
 public:
  explicit RoundToggle(const QString& text, QWidget* parent = nullptr);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // Track size in pixels, from the font so that it scales with the text.
  QSize track_size() const;
};

}  // namespace brenvix
