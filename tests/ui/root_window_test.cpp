#include "ui/root_window.h"

#include <gtest/gtest.h>

#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

namespace brenvix {
namespace {

// Content that asks for `wanted` pixels and can be made as small as 100 x 100.
class Content : public QWidget {
 public:
  explicit Content(QSize wanted) : wanted_(wanted) { setMinimumSize(100, 100); }
  QSize sizeHint() const override { return wanted_; }

 private:
  QSize wanted_;
};

std::unique_ptr<RootWindow> window_asking_for(QSize wanted) {
  auto root = std::make_unique<RootWindow>();
  auto* layout = new QVBoxLayout(root.get());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new Content(wanted));
  return root;
}

TEST(RootWindow, OpensAtTheSizeItsContentAsksForWithinTheScreen) {
  const QSize free = QGuiApplication::primaryScreen()->availableGeometry().size();
  struct Case {
    const char* name;
    QSize wanted;
    QSize opened;
  };
  // The toolkit alone opens a window no more than two thirds of the screen wide and high.
  const QSize most(free.width() * 9 / 10, free.height() * 9 / 10);
  const Case cases[] = {
      {"small", {300, 200}, {300, 200}},
      {"most of the screen", most, most},
      {"wider than the screen", {free.width() + 300, 200}, {free.width(), 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto root = window_asking_for(c.wanted);
    EXPECT_EQ(root->opening_size(), c.opened);
    root->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(root.get()));
    EXPECT_EQ(root->size(), c.opened);
  }
}

TEST(RootWindow, ASizeGivenBeforeShowingIsKept) {
  auto root = window_asking_for({500, 300});
  root->resize(420, 380);
  root->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(root.get()));
  EXPECT_EQ(root->size(), QSize(420, 380));
}

}  // namespace
}  // namespace brenvix
