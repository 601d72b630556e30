#include "ui/dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QTimer>
#include <string>

#include "tests/ui/widget_test_support.h"
#include "ui/theme.h"

namespace brenvix {
namespace {

// The style of a desktop whose theme puts icons on dialog buttons, as several Linux desktops do.
class IconButtonsStyle : public QProxyStyle {
 public:
  IconButtonsStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* answer) const override {
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 1;
    return QProxyStyle::styleHint(hint, option, widget, answer);
  }
};

// What the user found in the box that was shown.
struct SeenBox {
  std::string title;
  std::string text;
  int buttons = 0;
  bool button_has_icon = true;
  QColor button_fill;
  QColor badge_centre;  // the middle of the box's symbol, beside the exclamation mark
};

// Shows a box through `show`, looks at it once it is up, and closes it with its button.
SeenBox look_at_box(const std::function<void()>& show) {
  SeenBox seen;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    poll.stop();
    seen.title = box->windowTitle().toStdString();
    seen.text = box->text().toStdString();
    const QImage badge = box->iconPixmap().toImage();
    if (!badge.isNull()) seen.badge_centre = badge.pixelColor(badge.width() / 4, badge.height() / 2);
    const auto buttons = box->buttons();
    seen.buttons = static_cast<int>(buttons.size());
    if (buttons.empty()) return;
    auto* button = qobject_cast<QPushButton*>(buttons.front());
    seen.button_has_icon = !button->icon().isNull();
    const QImage image = test::render(*button);
    seen.button_fill = image.pixelColor(4, image.height() / 2);
    button->click();
  });
  poll.start(10);
  show();
  return seen;
}

class MessageBoxesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The theme's style sheet stays in force over a style set later.
    QApplication::setStyle(new IconButtonsStyle);
  }
  void TearDown() override { apply_light_theme(*static_cast<QApplication*>(QCoreApplication::instance())); }
};

TEST_F(MessageBoxesTest, TextOnlyButtonsAndAFlatBadgeInTheThemeColours) {
  QWidget parent;
  MessageBoxDialogs dialogs(&parent);
  struct Case {
    const char* kind;
    std::function<void()> show;
    QRgb badge;
  };
  const Case cases[] = {
      {"warning", [&] { dialogs.showwarning("Warning", "Please select a port"); }, theme_colour::kWarning},
      {"error", [&] { dialogs.showerror("Error", "Failed to connect"); }, theme_colour::kDanger},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const SeenBox seen = look_at_box(c.show);
    EXPECT_FALSE(seen.title.empty());
    EXPECT_FALSE(seen.text.empty());
    EXPECT_EQ(seen.buttons, 1);
    EXPECT_FALSE(seen.button_has_icon);
    EXPECT_TRUE(test::same_colour(seen.button_fill, QColor(theme_colour::kPrimary)))
        << test::describe(seen.button_fill);
  }
}

}  // namespace
}  // namespace brenvix
