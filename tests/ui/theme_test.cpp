/*
 * Checks that style roles turn into the theme's colours, both on painted widgets and in the lookup
 * by role name. The button and scroll bar tests render a widget to an image and compare its pixels
 * with the colour constants, so they judge what is painted rather than which role is stored. The
 * lookup test needs no widget.
 */
#include "ui/theme.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <vector>

#include "tests/ui/widget_test_support.h"

namespace brenvix {
namespace {

// Inside the border, left of the text: the button's fill.
QColor fill_of(QPushButton& button) {
  const QImage image = test::render(button);
  return image.pixelColor(4, image.height() / 2);
}

TEST(Theme, RoleChangeRestylesALiveButton) {
  struct Step {
    const char* role;
    QRgb fill;
  };
  // The Connect and Freeze buttons go through these on one widget each.
  const Step connect_steps[] = {{"success", theme_colour::kSuccess},
                                {"danger", theme_colour::kDanger},
                                {"success", theme_colour::kSuccess}};
  // Outline roles are filled with the background colour, so going from "warning" back to an
  // outline shows that the former fill does not stay behind.
  const Step freeze_steps[] = {{"info-outline", theme_colour::kBackground},
                               {"warning", theme_colour::kWarning},
                               {"info-outline", theme_colour::kBackground},
                               {"danger-outline", theme_colour::kBackground}};
  // The two arrays differ in length; as vectors they can share one loop.
  for (const auto& steps : {std::vector<Step>(std::begin(connect_steps), std::end(connect_steps)),
                            std::vector<Step>(std::begin(freeze_steps), std::end(freeze_steps))}) {
    // Made once per sequence, outside the loop over the steps, so that later roles are set on a
    // button that has already been painted with another one.
    QPushButton button("Connect");
    button.resize(button.sizeHint());
    for (const auto& step : steps) {
      SCOPED_TRACE(step.role);
      set_style_role(&button, step.role);
      EXPECT_EQ(style_role(&button), step.role);
      const QColor fill = fill_of(button);
      EXPECT_TRUE(test::same_colour(fill, QColor(step.fill))) << test::describe(fill);
    }
  }
}

TEST(Theme, OutlineButtonsDrawTheirColourAsText) {
  QPushButton button("Clear Data");
  set_style_role(&button, "danger-outline");
  const QImage image = test::render(button);
  // Border and text carry the colour that a filled button would be painted with.
  bool saw_colour = false;
  // The whole image is searched because the places of border and glyphs depend on font and style;
  // one matching pixel is enough.
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      saw_colour = saw_colour || test::same_colour(image.pixelColor(x, y), QColor(theme_colour::kDanger), 12);
    }
  }
  EXPECT_TRUE(saw_colour);
}

// The handle of a scroll bar stands out from its trough in the theme's secondary grey.
TEST(Theme, ScrollBarHandleIsGreyOnAPaleTrough) {
  QScrollArea area;
  area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  auto* tall = new QWidget;
  tall->setMinimumSize(100, 2000);
  area.setWidget(tall);
  area.resize(200, 300);
  // The area is not shown, so the style is applied here by hand, and the bar gets its size and
  // range directly instead of from a layout.
  area.ensurePolished();
  QScrollBar& bar = *area.verticalScrollBar();
  bar.resize(bar.sizeHint().width(), 280);
  // With a page of 280 in a total of 1980, the handle takes about 14 percent of the length, near
  // 40 of 280 pixels. At value 0 it lies at the top, so the sample at 10 hits the handle and the
  // one 10 from the bottom hits the trough.
  bar.setRange(0, 1700);
  bar.setPageStep(280);
  bar.setValue(0);
  const QImage image = test::render(bar);
  const int middle = image.width() / 2;
  const QColor handle = image.pixelColor(middle, 10);
  const QColor trough = image.pixelColor(middle, image.height() - 10);
  EXPECT_TRUE(test::same_colour(handle, QColor(theme_colour::kSecondary))) << test::describe(handle);
  EXPECT_FALSE(test::same_colour(trough, handle, 40)) << test::describe(trough);
}

TEST(Theme, RoleColourNamesTheBaseColour) {
  EXPECT_EQ(role_colour("success-round-toggle"), QColor(theme_colour::kSuccess));
  EXPECT_EQ(role_colour("info-outline"), QColor(theme_colour::kInfo));
  EXPECT_EQ(role_colour(""), QColor(theme_colour::kPrimary));
  // Sharing the first letters with a role is not enough: "successful" falls back to the primary
  // colour as an empty role does, while "success-round-toggle" is matched by the part before its
  // first hyphen.
  EXPECT_EQ(role_colour("successful"), QColor(theme_colour::kPrimary));
}

}  // namespace
}  // namespace brenvix
