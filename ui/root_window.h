#pragma once
// The main window: a plain top-level widget whose close request is routed to a handler, as the
// window manager's close protocol is. Without a handler the window closes normally.
#include <QWidget>
#include <functional>

namespace brenvix {

class RootWindow : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;
  void set_close_handler(std::function<void()> handler) { close_handler_ = std::move(handler); }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  std::function<void()> close_handler_;
};

}  // namespace brenvix
