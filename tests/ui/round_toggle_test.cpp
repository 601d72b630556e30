/*
 * Drives a real RoundToggle with mouse clicks and reads back its variable, its size hint and its
 * painted pixels. Binding ties the checked state to a BooleanVar in both directions, and a style
 * role picks the colour of the track.
 */
#include "ui/round_toggle.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <vector>

#include "tests/ui/widget_test_support.h"
#include "ui/settings_variable.h"
#include "ui/theme.h"

namespace brenvix {
namespace {

// A handler of clicked() reads the variable, so the binding has to store the new state before that
// handler runs.
TEST(RoundToggle, ClickFlipsItsVariableBeforeTheCommand) {
  BooleanVar timestamp(true);
  RoundToggle toggle("Timestamp");
  bind_variable(&toggle, &timestamp);
  toggle.resize(toggle.sizeHint());
  toggle.show();
  ASSERT_TRUE(toggle.isChecked());

  std::vector<bool> seen_by_command;
  QObject::connect(&toggle, &QAbstractButton::clicked, [&] { seen_by_command.push_back(timestamp.get()); });
  QTest::mouseClick(&toggle, Qt::LeftButton, {}, toggle.rect().center());
  EXPECT_FALSE(timestamp.get());
  // Four pixels from the left edge, to show that a click away from the centre flips it too.
  QTest::mouseClick(&toggle, Qt::LeftButton, {}, QPoint(4, toggle.height() / 2));
  EXPECT_TRUE(timestamp.get());
  // Starting from true, the handler sees false and then true; the old values would be true and
  // then false.
  EXPECT_EQ(seen_by_command, (std::vector<bool>{false, true}));

  timestamp.set(false);
  EXPECT_FALSE(toggle.isChecked());
}

TEST(RoundToggle, SizeHintHoldsTrackAndText) {
  RoundToggle toggle("Trigger");
  const QSize hint = toggle.sizeHint();
  // Beside the text there must be more room than the widget is high, which leaves space for the
  // track.
  EXPECT_GT(hint.width(), toggle.fontMetrics().horizontalAdvance("Trigger") + hint.height());
  EXPECT_GE(hint.height(), toggle.fontMetrics().height());
}

// Near the left end of the track: switched on, the track's fill in the role's colour; switched
// off, the grey knob.
TEST(RoundToggle, TrackTakesTheRoleColour) {
  struct Case {
    const char* role;
    bool on;
    QRgb colour;
  };
  const Case cases[] = {
      {"info-round-toggle", true, theme_colour::kInfo},
      {"success-round-toggle", true, theme_colour::kSuccess},
      {"success-round-toggle", false, theme_colour::kSecondary},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.role) + (c.on ? " on" : " off"));
    RoundToggle toggle("Trigger");
    set_style_role(&toggle, c.role);
    toggle.setChecked(c.on);
    const QImage image = test::render(toggle);
    // Half the height serves as x and y, so the point stays at the left end whatever size the font
    // gives the widget.
    const QColor pixel = image.pixelColor(image.height() / 2, image.height() / 2);
    EXPECT_TRUE(test::same_colour(pixel, QColor(c.colour))) << test::describe(pixel);
  }
}

}  // namespace
}  // namespace brenvix
