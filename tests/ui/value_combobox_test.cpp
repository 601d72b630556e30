/*
 * Checks a combobox that can show a value its list does not hold: no entry is current then, yet
 * the shown text, the accessible value and the painted box must all present that value. Values
 * enter through show_value or a bound variable, and an entry picked by the user replaces them. The
 * cases share one list of choices and compare against it or against a box that really lists the
 * value.
 */
#include "ui/value_combobox.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QHBoxLayout>
#include <QTest>
#include <QWidget>

#include "tests/ui/widget_test_support.h"
#include "ui/settings_variable.h"

namespace brenvix {
namespace {

const QStringList kChoices = {"500", "1000", "2000", "5000", "10000"};

QString accessible_value(QComboBox* box) {
  return QAccessible::queryAccessibleInterface(box)->text(QAccessible::Value);
}

TEST(ValueComboBox, ValueOutsideTheListIsWhatAScreenReaderReads) {
  ValueComboBox box;
  box.addItems(kChoices);
  box.show_value("750");
  EXPECT_EQ(box.currentIndex(), -1);
  EXPECT_EQ(box.shown_text(), "750");
  EXPECT_EQ(box.count(), 5) << "the list stays as it is";

  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&box);
  ASSERT_NE(accessible, nullptr);
  EXPECT_EQ(accessible->role(), QAccessible::ComboBox);
  EXPECT_EQ(accessible->text(QAccessible::Value), "750");
#ifdef Q_OS_UNIX
  EXPECT_EQ(accessible->text(QAccessible::Name), "750") << "Unix desktops name a box by what it shows";
#endif
  ASSERT_EQ(accessible->childCount(), 1);
  EXPECT_EQ(accessible->child(0)->object(), static_cast<QObject*>(box.view()))
      << "the list is still reachable";
  EXPECT_EQ(accessible->indexOfChild(accessible->child(0)), 0);
  ASSERT_NE(accessible->actionInterface(), nullptr);
  EXPECT_TRUE(
      accessible->actionInterface()->actionNames().contains(QAccessibleActionInterface::showMenuAction()));

  // Entry 2, counted from 0, is "2000": a value that matches an entry's text selects it and takes
  // the place of "750".
  box.show_value("2000");
  EXPECT_EQ(box.currentIndex(), 2);
  EXPECT_EQ(accessible_value(&box), "2000");
  box.show_value("1e3");  // no choice, though it is the same number
  EXPECT_EQ(box.currentIndex(), -1);
  EXPECT_EQ(accessible_value(&box), "1e3");
}

TEST(ValueComboBox, PickedChoiceReplacesTheOutsideValue) {
  QWidget window;
  window.setLayout(new QHBoxLayout);
  auto* box = new ValueComboBox;
  window.layout()->addWidget(box);
  box->addItems(kChoices);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  box->show_value("750");
  test::choose_with_keys(box, 0);
  EXPECT_EQ(box->shown_text(), "500");
  EXPECT_EQ(accessible_value(box), "500");
  // The index goes from 0 to -1, and the earlier "750" must not come back with it.
  box->setCurrentIndex(-1);  // cleared by the program: nothing is shown
  EXPECT_EQ(box->shown_text(), "");
}

TEST(ValueComboBox, ValueOutsideTheListIsDrawnAsAChoiceIs) {
  ValueComboBox outside;
  outside.addItems(kChoices);
  outside.show_value("750");
  ValueComboBox chosen;
  chosen.addItems({"500", "750", "1000"});
  chosen.show_value("750");
  ASSERT_EQ(chosen.currentIndex(), 1);
  // render() gives a hidden widget its size hint, which may differ as the lists do ("10000"
  // against "1000"). The fixed size overrules it, so the images can be compared pixel for pixel.
  for (ValueComboBox* box : {&outside, &chosen}) box->setFixedSize(120, 30);
  EXPECT_EQ(test::render(outside), test::render(chosen));
}

TEST(ValueComboBox, BoundVariableShowsThroughTheBox) {
  IntVar max_lines(750);
  ValueComboBox box;
  box.addItems(kChoices);
  bind_variable(&box, &max_lines);
  EXPECT_EQ(accessible_value(&box), "750");
  EXPECT_EQ(box.placeholderText(), "");
  max_lines.set(5000);
  EXPECT_EQ(box.currentText(), "5000");
  max_lines.set(300);
  EXPECT_EQ(accessible_value(&box), "300");
  // Emitting the signal by hand passes only the index; the binding has to turn entry 0, "500",
  // into the number 500.
  emit box.entry_chosen(0);  // as when the user picks the first choice
  EXPECT_EQ(max_lines.get(), 500);
}

}  // namespace
}  // namespace brenvix
