/*
 * Checks that a field leaves the wheel alone until it has the keyboard focus and moves one step
 * per notch once it does. The fixture's window holds a plain line edit to park the focus on, and
 * the fields join that window before it is shown. Each case then turns the wheel twice, first with
 * the focus parked, then with it on the field.
 */
#include "ui/wheel_focus.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <functional>

#include "ui/any_text_spinbox.h"

namespace brenvix {
namespace {

// One notch of the wheel turned towards the user over `field`; whether the field took it.
bool turn_wheel_down(QWidget* field) {
  const QPointF centre(field->width() / 2.0, field->height() / 2.0);
  QWheelEvent wheel(centre, field->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(field, &wheel);
  return wheel.isAccepted();
}

class WheelFocusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_.setLayout(new QHBoxLayout);
    window_.layout()->addWidget(elsewhere_);
  }
  void show_window() {
    window_.show();
    window_.activateWindow();
    // hasFocus() is true only in the active window, so the focus checks cannot start before this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
  }
  template <typename Field>
  Field* add(Field* field) {
    // The layout makes window_ the parent, which then deletes the field; callers can pass a bare
    // new.
    window_.layout()->addWidget(field);
    step_by_wheel_only_with_focus(field);
    return field;
  }
  QWidget window_;
  QLineEdit* elsewhere_ = new QLineEdit;
};

TEST_F(WheelFocusTest, FieldsStepOnlyWithTheFocus) {
  auto* read_only = add(new QComboBox);
  read_only->addItems({"300", "9600", "115200"});
  // Index 1 leaves an entry on either side, so a step in the wrong direction would show "300"
  // instead of "115200".
  read_only->setCurrentIndex(1);
  auto* editable = add(new QComboBox);
  editable->setEditable(true);
  editable->addItems({"300", "9600", "115200"});
  editable->setCurrentIndex(1);
  auto* spin = add(new AnyTextSpinBox);
  spin->set_range(0, 10);
  spin->set_increment(1);
  spin->set_text("5");
  show_window();
  struct Case {
    const char* name;
    QWidget* field;
    std::function<QString()> shown;
    QString stepped;
  };
  const Case cases[] = {
      {"read-only combobox", read_only, [&] { return read_only->currentText(); }, "115200"},
      {"editable combobox", editable, [&] { return editable->currentText(); }, "115200"},
      {"spinbox", spin, [&] { return spin->text(); }, "4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case ended with the focus on its own field, so it is parked again each time.
    elsewhere_->setFocus();
    const QString before = c.shown();
    EXPECT_EQ(c.field->focusPolicy(), Qt::StrongFocus)
        << "a click or Tab still gives the focus, the wheel not";
    EXPECT_FALSE(turn_wheel_down(c.field)) << "left to the widgets around it";
    EXPECT_EQ(c.shown(), before);
    EXPECT_TRUE(elsewhere_->hasFocus());

    c.field->setFocus();
    ASSERT_TRUE(c.field->hasFocus());
    EXPECT_TRUE(turn_wheel_down(c.field));
    EXPECT_EQ(c.shown(), c.stepped);
  }
}

}  // namespace
}  // namespace brenvix
