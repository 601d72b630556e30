/*
 * Checks the variables behind the settings fields and the widgets bound to them. A variable keeps
 * the text of its field, and get() reads that text on demand, so an unreadable entry is kept as
 * typed while get() returns nothing. Typing, arrow steps and picks in a widget write to the
 * variable, and a change of the variable is shown by every widget bound to it. The fixture puts
 * the widgets into a shown window and types into them; the last tests use variables alone.
 */
#include "ui/settings_variable.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QHBoxLayout>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <cmath>
#include <limits>
#include <optional>

#include "tests/ui/widget_test_support.h"
#include "ui/any_text_spinbox.h"
#include "ui/theme.h"

namespace brenvix {
namespace {

// A shown window, so that typed keys and the focus behave as for the user.
class BoundWidgetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_.setLayout(new QHBoxLayout);
    window_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
  }

  // Adding to the layout makes the widget a child of window_, which deletes it, so tests must not.
  // The variables are locals of the test body and are gone before the window and its widgets.
  template <typename Widget>
  Widget* add(Widget* widget) {
    window_.layout()->addWidget(widget);
    return widget;
  }

  AnyTextSpinBox* add_spinbox(SettingsVariable* variable) {
    auto* spin = add(new AnyTextSpinBox);
    bind_variable(spin, variable);
    return spin;
  }

  // Selects all and deletes before typing, so an empty text leaves the field empty. The variable
  // passes through every state between, such as "5" on the way to "50".
  static void retype(QWidget* field, const QString& text) {
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
  }

  QWidget window_;
};

TEST_F(BoundWidgetsTest, TwoSpinboxesShareOneDouble) {
  DoubleVar fs(1.0);
  auto* plot_spin = add_spinbox(&fs);
  auto* fft_spin = add_spinbox(&fs);
  EXPECT_EQ(plot_spin->text(), "1.0");
  EXPECT_EQ(fft_spin->text(), "1.0");

  retype(plot_spin, "50");
  // The other box takes the text as typed, "50" and not "50.0".
  EXPECT_EQ(fft_spin->text(), "50");
  EXPECT_EQ(fs.get(), 50.0);

  retype(fft_spin, "abc");
  EXPECT_EQ(plot_spin->text(), "abc");
  EXPECT_EQ(fs.get(), std::nullopt);

  fs.set(1.0);  // what the Fs handler does with an unreadable text
  EXPECT_EQ(plot_spin->text(), "1.0");
  EXPECT_EQ(fft_spin->text(), "1.0");
}

TEST_F(BoundWidgetsTest, ArrowStepReachesTheVariable) {
  DoubleVar threshold(0.0);
  auto* spin = add_spinbox(&threshold);
  spin->set_range(-10000, 10000);
  spin->set_increment(1);
  spin->stepBy(1);
  // A whole increment writes a whole number, so "0.0" steps to "1" and not to "1.0".
  EXPECT_EQ(threshold.text(), "1");
  EXPECT_EQ(threshold.get(), 1.0);
}

// What one typed text gives in each kind of variable; nullopt means that it cannot be read.
struct ReadCase {
  const char* typed;
  std::optional<double> as_double;
  std::optional<long long> as_integer;
};

// Integers drop the fraction towards zero, so "-2.7" reads as -2. "inf" is a double but has no
// integer, while "nan" counts as unreadable for both.
TEST_F(BoundWidgetsTest, TypedTextReadsAsSettingsFieldsDo) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const ReadCase cases[] = {
      {"50", 50.0, 50},
      {" 2.5 ", 2.5, 2},
      {"2.7", 2.7, 2},
      {"-2.7", -2.7, -2},
      {"1e3", 1000.0, 1000},
      {"abc", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"nan", std::nullopt, std::nullopt},
      {"inf", kInf, std::nullopt},
  };
  DoubleVar real(0.0);
  IntVar whole(0);
  auto* real_spin = add_spinbox(&real);
  auto* whole_spin = add_spinbox(&whole);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("typed '") + c.typed + "'");
    retype(real_spin, c.typed);
    retype(whole_spin, c.typed);
    EXPECT_EQ(real.get(), c.as_double);
    EXPECT_EQ(whole.get(), c.as_integer);
  }
}

// 750 is not in the list, so no entry is selected and the value is shown as the placeholder text.
TEST_F(BoundWidgetsTest, ReadOnlyComboShowsAValueOutsideItsChoices) {
  IntVar max_lines(750);
  auto* combo = add(new QComboBox);
  combo->addItems({"500", "1000", "2000", "5000", "10000"});
  bind_variable(combo, &max_lines);

  EXPECT_EQ(combo->currentIndex(), -1);
  EXPECT_EQ(combo->placeholderText(), "750");
  EXPECT_EQ(combo->count(), 5) << "the choice list stays as it is";
  // Shown as a value, not greyed out like a hint: the darkest pixel is the text colour.
  const QImage image = test::render(*combo);
  QColor darkest = Qt::white;
  for (int y = 0; y < image.height(); ++y) {
    // Only the left half, where the text starts; the arrow at the right end must not count as the
    // darkest pixel.
    for (int x = 0; x < image.width() / 2; ++x) {
      const QColor pixel = image.pixelColor(x, y);
      if (pixel.lightness() < darkest.lightness()) darkest = pixel;
    }
  }
  EXPECT_TRUE(test::same_colour(darkest, QColor(theme_colour::kText), 24)) << test::describe(darkest);

  // This handler is connected after the binding and must already find the new value in the
  // variable.
  QSignalSpy picked(combo, &QComboBox::activated);
  QObject::connect(combo, &QComboBox::activated,
                   [&] { EXPECT_EQ(max_lines.get(), 500) << "seen by a handler"; });
  combo->setFocus();
  QTest::keyClick(combo, Qt::Key_Down);  // the user picks the first choice
  EXPECT_EQ(picked.count(), 1);
  EXPECT_EQ(max_lines.get(), 500);

  max_lines.set(2000);
  EXPECT_EQ(combo->currentText(), "2000");
  // Going back to a value outside the list must clear the selection again, or "2000" would stay on
  // show.
  max_lines.set(750);
  EXPECT_EQ(combo->currentIndex(), -1);
  EXPECT_EQ(combo->placeholderText(), "750");
}

// "11" is the start of "115200", which a completer would fill in. By default an editable QComboBox
// also adds the typed text to its list on Return, so both habits have to be off here.
TEST_F(BoundWidgetsTest, EditableComboKeepsTypedText) {
  StringVar baudrate("115200");
  auto* combo = add(new QComboBox);
  combo->setEditable(true);
  combo->addItems({"9600", "115200"});
  bind_variable(combo, &baudrate);
  EXPECT_EQ(combo->currentText(), "115200");

  retype(combo, "11");  // no completion to "115200"
  EXPECT_EQ(baudrate.get(), "11");
  QTest::keyClick(combo, Qt::Key_Return);
  EXPECT_EQ(combo->count(), 2) << "Return adds no choice";
  EXPECT_EQ(baudrate.get(), "11");

  baudrate.set("300");
  EXPECT_EQ(combo->currentText(), "300");
}

// Setting the text already held must not run the handlers again.
TEST(SettingsVariable, SignalsOnlyRealChanges) {
  StringVar port("/dev/ttyUSB0");
  QSignalSpy changed(&port, &SettingsVariable::changed);
  port.set("/dev/ttyUSB0");
  EXPECT_EQ(changed.count(), 0);
  port.set("/dev/ttyACM0");
  EXPECT_EQ(changed.count(), 1);
}

TEST(SettingsVariable, SettersWriteTheShownForm) {
  DoubleVar fs(0.0);
  // The start value differs from 1.0, so the text checked next comes from set() and not from the
  // constructor.
  fs.set(1.0);
  EXPECT_EQ(fs.text(), "1.0");
  IntVar level(0);
  level.set(-4);
  EXPECT_EQ(level.text(), "-4");
  EXPECT_EQ(level.get(), -4);
  StringVar wavelet("db4");
  wavelet.set("sym8 \xc2\xb5");
  EXPECT_EQ(wavelet.get(), "sym8 \xc2\xb5") << "UTF-8 in and out";
}

}  // namespace
}  // namespace brenvix
