/*
 * Builds rows of controls with add_control_row in a real window and drives them with simulated
 * keys and clicks, to check where the controls land, when their handlers run and what those
 * handlers can read. In each test the row is built first, with any settings variables bound to it,
 * and show() then lays the window out before positions are measured or input is sent. The
 * recording handlers append to one shared record, so its final contents prove both the number and
 * the order of the calls.
 */
#include "ui/control_row.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/ui/widget_test_support.h"
#include "ui/any_text_spinbox.h"
#include "ui/choice_combobox.h"
#include "ui/round_toggle.h"
#include "ui/settings_variable.h"

namespace brenvix {
namespace {

// A shown page with one control row, and a record of what the handlers saw when they ran.
class ControlRowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    page_ = add_page_layout(&window_);
    window_.resize(600, 200);
  }
  // Call this once the row is complete, since positions and widths are read from the laid-out
  // window. The assertion returns only from this helper, so a window that never appears marks the
  // test failed but does not stop its body.
  void show() {
    window_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
  }
  // A handler that records `what()` each time it runs.
  Handler recording(std::function<std::string()> what) {
    return {"recording", [this, what = std::move(what)] { seen_.push_back(what()); }};
  }

  std::vector<std::string> seen_;
  QWidget window_;
  QVBoxLayout* page_ = nullptr;
  // The handlers' receiver; it goes first, so a field losing the focus as the window closes runs
  // no handler.
  QObject context_;
};

TEST_F(ControlRowTest, ControlsStandInTheRowInTheOrderListedWithTheirPadding) {
  ControlRow row = add_control_row(page_, {5, 5, 5, 0}, &context_);
  StringVar choice("b");
  IntVar count(3);
  QLabel* label = row.label("First:", {2, 4});
  ChoiceComboBox* combo = row.combobox(&choice, {"a", "b"}, 6, {0, 10}, {});
  AnyTextSpinBox* spin = row.spinbox({"Count:", {10, 4}}, &count, {1, 9, 1}, 5, {0, 10}, {});
  row.stretch();
  show();

  for (QWidget* control : std::vector<QWidget*>{label, combo, spin})
    EXPECT_EQ(control->parent(), row.frame());
  // The left margin of 5 plus the label's own left padding of 2 puts it at 7.
  EXPECT_EQ(label->x(), 5 + 2);
  // QRect::right() is x + width - 1, so the added 1 gives the first pixel past the label; then
  // comes its right padding of 4.
  EXPECT_EQ(combo->x(), label->geometry().right() + 1 + 4);
  const auto labels = row.frame()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
  ASSERT_EQ(labels.size(), 2);
  EXPECT_EQ(labels[1]->text(), "Count:");
  // Neighbouring paddings add up instead of overlapping: 10 after the combobox and 10 before the
  // second label.
  EXPECT_EQ(labels[1]->x(), combo->geometry().right() + 1 + 10 + 10);
  EXPECT_EQ(spin->x(), labels[1]->geometry().right() + 1 + 4);
  EXPECT_EQ(combo->currentText(), "b");
  EXPECT_EQ(spin->text(), "3");
}

TEST_F(ControlRowTest, NoHandlerRunsWhileTheRowIsBuiltOrItsVariablesAreSet) {
  ControlRow row = add_control_row(page_, {}, &context_);
  StringVar choice("a");
  DoubleVar level(1.0);
  BooleanVar on(false);
  row.combobox(&choice, {"a", "b"}, 6, {}, recording([] { return std::string("combo"); }));
  row.spinbox(&level, {0, 10, 1}, 5, {}, recording([] { return std::string("spin"); }));
  row.toggle("On", "info-round-toggle", &on, {}, recording([] { return std::string("toggle"); }));
  show();
  // Each new value differs from the initial one, so a handler tied to plain value changes would be
  // caught here.
  choice.set("b");
  level.set(2.0);
  on.set(true);
  EXPECT_TRUE(seen_.empty());
}

TEST_F(ControlRowTest, AHandlerReadsTheValueItApplies) {
  ControlRow row = add_control_row(page_, {}, &context_);
  StringVar edge("rising");
  DoubleVar threshold(0.0);
  BooleanVar trigger(false);
  auto* combo =
      row.combobox(&edge, {"rising", "falling"}, 8, {}, recording([&] { return "edge " + edge.get(); }));
  auto* spin = row.spinbox(&threshold, {-10, 10, 1}, 8, {},
                           recording([&] { return "threshold " + threshold.text().toStdString(); }));
  auto* toggle = row.toggle("Trigger", "success-round-toggle", &trigger, {},
                            recording([&] { return std::string(trigger.get() ? "on" : "off"); }));
  show();

  test::choose_with_keys(combo, 1);
  QTest::mouseClick(toggle, Qt::LeftButton);
  spin->setFocus();
  QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(spin, "7.5");
  QTest::keyClick(spin, Qt::Key_Return);
  // The single threshold entry shows that typing 7.5 ran nothing until Return; a run for each key
  // would have left more entries.
  EXPECT_EQ(seen_, (std::vector<std::string>{"edge falling", "on", "threshold 7.5"}));
}

TEST_F(ControlRowTest, AnErrorInAHandlerEndsOnlyThatCall) {
  ControlRow row = add_control_row(page_, {}, &context_);
  StringVar choice("a");
  int calls = 0;
  auto* combo = row.combobox(&choice, {"a", "b"}, 6, {}, {"failing", [&] {
                                                            ++calls;
                                                            throw std::runtime_error("refused");
                                                          }});
  show();
  test::choose_with_keys(combo, 1);
  // The second choice reaches the handler although the first call threw, and its value is stored
  // although this call throws too.
  test::choose_with_keys(combo, 0);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(choice.get(), "a");
}

TEST_F(ControlRowTest, AButtonIsWideEnoughForEachTextItShows) {
  ControlRow row = add_control_row(page_, {}, &context_);
  int clicks = 0;
  QPushButton* button = row.button({"Go", "Stop everything"}, "success", {}, {"count", [&] { ++clicks; }});
  // Never shown; it only supplies the width that the longer text needs.
  QPushButton plain_wide("Stop everything");
  show();
  EXPECT_EQ(button->text(), "Go");
  EXPECT_GE(button->width(), plain_wide.sizeHint().width());
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ControlRowTest, AnEditableComboboxWithoutHandlerKeepsTypedText) {
  ControlRow row = add_control_row(page_, {}, &context_);
  StringVar port("");
  auto* combo = row.editable_combobox(&port, {"/dev/ttyS0"}, 30, {});
  show();
  combo->setFocus();
  QTest::keyClick(combo, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(combo, "/dev/ttyUSB3");
  // The variable follows the typing without Return, even for text that is not among the listed
  // choices.
  EXPECT_EQ(port.get(), "/dev/ttyUSB3");
}

}  // namespace
}  // namespace brenvix
