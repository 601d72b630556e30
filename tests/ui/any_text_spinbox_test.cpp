/*
 * Drives a spinbox that accepts free text with real key and mouse events in a shown window. The
 * tests separate editing from applying: typing and stepping change the text, while Return and loss
 * of focus emit the applied signal. They also check that stepping respects the range and that the
 * width hint grows with the character count.
 */
#include "ui/any_text_spinbox.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace brenvix {
namespace {

// The trigger threshold's spinbox in a window with a second field to move the focus to.
class SpinBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    spin_ = new AnyTextSpinBox(&window_);
    spin_->set_range(-10000, 10000);
    spin_->set_increment(1);
    spin_->set_width_chars(8);
    other_ = new QLineEdit(&window_);
    auto* layout = new QVBoxLayout(&window_);
    layout->addWidget(spin_);
    layout->addWidget(other_);
    window_.show();
    window_.activateWindow();
    // Focus changes take effect only in the active window, so the tests would prove nothing if
    // they ran earlier.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
  }

  // Asks the style where the arrow lies and clicks the middle of that rectangle, so no pixel
  // position is fixed here. A failed assertion leaves this helper, not the calling test.
  void click_arrow(QStyle::SubControl arrow) {
    QStyleOptionSpinBox option;
    option.initFrom(spin_);
    option.subControls = QStyle::SC_All;
    option.frame = true;
    const QRect rect = spin_->style()->subControlRect(QStyle::CC_SpinBox, &option, arrow, spin_);
    ASSERT_FALSE(rect.isEmpty());
    QTest::mouseClick(spin_, Qt::LeftButton, {}, rect.center());
  }

  void type(const QString& text) {
    spin_->setFocus();
    // Emptied first, so that the keys do not add to an earlier text.
    spin_->set_text({});
    QTest::keyClicks(spin_, text);
  }

  // Parent of both fields, which are deleted along with it.
  QWidget window_;
  AnyTextSpinBox* spin_ = nullptr;
  QLineEdit* other_ = nullptr;
};

TEST_F(SpinBoxTest, KeepsTypedLetters) {
  type("abc 1,5 V");
  EXPECT_EQ(spin_->text(), "abc 1,5 V");
  other_->setFocus();  // leaving the field does not correct it
  EXPECT_EQ(spin_->text(), "abc 1,5 V");
}

TEST_F(SpinBoxTest, ArrowsStepWithoutApplying) {
  QSignalSpy applied(spin_, &AnyTextSpinBox::applied);
  spin_->set_text("9999");
  click_arrow(QStyle::SC_SpinBoxUp);
  EXPECT_EQ(spin_->text(), "10000");
  click_arrow(QStyle::SC_SpinBoxUp);
  EXPECT_EQ(spin_->text(), "10000") << "the upper bound holds";
  click_arrow(QStyle::SC_SpinBoxDown);
  EXPECT_EQ(spin_->text(), "9999");
  spin_->set_text("abc");
  click_arrow(QStyle::SC_SpinBoxDown);
  EXPECT_EQ(spin_->text(), "-10000") << "a text that is no number steps to from";
  // The key steps like the arrow button: -10000 plus the increment of 1 gives -9999.
  QTest::keyClick(spin_, Qt::Key_Up);
  EXPECT_EQ(spin_->text(), "-9999");
  EXPECT_EQ(applied.count(), 0);
}

TEST_F(SpinBoxTest, ReturnAndFocusLossApply) {
  QSignalSpy applied(spin_, &AnyTextSpinBox::applied);
  type("12");
  ASSERT_TRUE(spin_->hasFocus());
  QTest::keyClick(spin_, Qt::Key_Return);
  EXPECT_EQ(applied.count(), 1) << "Return";
  // The count goes from 1 to 2 although the text has not changed since Return: leaving the field
  // applies it again.
  other_->setFocus();
  EXPECT_EQ(applied.count(), 2) << "focus moved to another field";
  EXPECT_EQ(spin_->text(), "12");
}

TEST_F(SpinBoxTest, WidthFollowsCharacters) {
  const int eight = spin_->sizeHint().width();
  spin_->set_width_chars(16);
  const int digit = spin_->fontMetrics().horizontalAdvance(QLatin1Char('0'));
  // Going from 8 to 16 characters must add exactly eight digit widths. Taking the difference
  // cancels the frame and arrows, whose size depends on the style.
  EXPECT_EQ(spin_->sizeHint().width() - eight, 8 * digit);
  EXPECT_GE(eight, 8 * digit);
}

}  // namespace
}  // namespace brenvix
