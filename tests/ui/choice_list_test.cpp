// A combobox list replaced through its list model: given names, and numbered names made on demand,
// half a million of them in a shown box whose list still opens and chooses.
#include "ui/choice_list.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include "tests/ui/widget_test_support.h"
#include "ui/choice_combobox.h"

namespace brenvix {
namespace {

// Shows an editable box whose text matches no entry, so a test can tell whether replacing the list
// disturbs the text.
class ChoiceListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_.setLayout(new QHBoxLayout);
    window_.layout()->addWidget(box);
    box->setEditText("Select column");
    window_.show();
    window_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
  }

  QWidget window_;
  ChoiceComboBox* box = new ChoiceComboBox(/*editable=*/true);
  // Set up after the box it listens to; it records choices, and replacing the list must add none.
  QSignalSpy chosen{box, &ChoiceComboBox::entry_chosen};
};

TEST_F(ChoiceListTest, GivenNamesInOrderAndTheTextKept) {
  // The repeated "a" must keep its own place: four names give four entries, with index 2 again
  // reading "a".
  set_choice_list(box, {"a", "b", "a", "größe"});
  ASSERT_EQ(box->count(), 4);
  EXPECT_EQ(box->itemText(2), "a");
  EXPECT_EQ(box->itemText(3), QString::fromUtf8("größe"));
  EXPECT_EQ(box->currentText(), "Select column");
  // An empty list is allowed and removes the earlier entries.
  set_choice_list(box, {});
  EXPECT_EQ(box->count(), 0);
  EXPECT_EQ(chosen.count(), 0);
}

TEST_F(ChoiceListTest, HalfAMillionNumberedNamesOpenAndChoose) {
  set_numbered_choice_list(box, "Column ", 500'000);
  ASSERT_EQ(box->count(), 500'000);
  EXPECT_EQ(box->itemText(0), "Column 1");
  // Indexes start at 0 and the numbers at 1, so the last index, 499999, reads "Column 500000".
  EXPECT_EQ(box->itemText(499'999), "Column 500000");
  EXPECT_EQ(box->currentText(), "Select column");
  auto* list = qobject_cast<QListView*>(box->view());
  ASSERT_NE(list, nullptr);
  // With uniform sizes a list view can measure one row and use it for the rest, which matters for
  // opening half a million rows.
  EXPECT_TRUE(list->uniformItemSizes());
  // Index 2 lies near the top, so few key presses are needed, and it must give "Column 3".
  test::choose_with_keys(box, 2);
  ASSERT_EQ(chosen.count(), 1);
  EXPECT_EQ(chosen.at(0).at(0).toInt(), 2);
  EXPECT_EQ(box->currentText(), "Column 3");
  EXPECT_FALSE(box->view()->isVisible());
}

// Switches from numbered to given names and back. The counts 2 and 5 show that a new list replaces
// the old one and is not added to it.
TEST_F(ChoiceListTest, NumberedAndGivenNamesReplaceEachOther) {
  set_numbered_choice_list(box, "Column ", 3);
  set_choice_list(box, {"x", "y"});
  EXPECT_EQ(box->count(), 2);
  EXPECT_EQ(box->itemText(1), "y");
  set_numbered_choice_list(box, "Column ", 5);
  EXPECT_EQ(box->count(), 5);
  EXPECT_EQ(box->itemText(4), "Column 5");
  // Searching by text must work on numbered names too: "Column 4" is found at index 3.
  EXPECT_EQ(box->findText("Column 4"), 3);
}

}  // namespace
}  // namespace brenvix
