#pragma once
// The main window: a plain top-level widget whose close request is routed to a handler, as the
// window manager's close protocol is. Without a handler the window closes normally. Unless it was
// given a size, it opens at the size its content asks for, within the screen's free area.
#include <QWidget>
#include <functional>

namespace brenvix {

class RootWindow : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;
  void set_close_handler(std::function<void()> handler) { close_handler_ = std::move(handler); }

  // The size the window opens at: its content's size hint, no larger than the free area of its
  // screen and no smaller than its minimum size. (The toolkit would open it at no more than two
  // thirds of the screen.)
  QSize opening_size() const;
  void setVisible(bool visible) override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  std::function<void()> close_handler_;
};

}  // namespace brenvix
