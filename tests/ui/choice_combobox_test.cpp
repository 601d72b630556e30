/*
 * Checks that a combobox reports a choice only when the user picks an entry in its open list. Keys
 * and wheel on the closed box, typed text, a cancelled list and a bare toolkit signal must all
 * leave the choice records empty. A pick by key or mouse must instead give one report carrying the
 * index, even for the entry already current. The fixture runs the rules on a read-only and an
 * editable box side by side.
 */
#include "ui/choice_combobox.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <string>

#include "tests/ui/widget_test_support.h"
#include "ui/value_combobox.h"

namespace brenvix {
namespace {

// One notch of the wheel over `box`.
void turn_wheel(QWidget* box, int notches) {
  const QPointF centre(box->width() / 2.0, box->height() / 2.0);
  // Qt counts wheel rotation in eighths of a degree, and 120 is one usual notch. A positive count
  // turns away from the user, a negative one towards them.
  QWheelEvent wheel(centre, box->mapToGlobal(centre), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  // Delivered directly, so the box has handled the wheel by the time this returns.
  QCoreApplication::sendEvent(box, &wheel);
}

// A read-only box showing "1000" of 500, 1000, 5000 and an editable one showing "a" of a, b, c, in
// a shown window, each with a record of its choices.
class ChoiceComboBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_.setLayout(new QHBoxLayout);
    read_only->addItems({"500", "1000", "5000"});
    read_only->setCurrentIndex(1);
    editable->addItems({"a", "b", "c"});
    editable->setCurrentIndex(0);
    // The element type is spelled out because the three pointers have different types and none
    // could be deduced. Adding them to the layout also makes the window their parent, which then
    // deletes them.
    for (QWidget* box : std::initializer_list<QWidget*>{read_only, editable, elsewhere}) {
      window_.layout()->addWidget(box);
    }
    window_.show();
    window_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
  }
  static bool list_open(ChoiceComboBox* box) { return box->view()->isVisible(); }

  QWidget window_;
  ValueComboBox* read_only = new ValueComboBox;
  ChoiceComboBox* editable = new ChoiceComboBox(/*editable=*/true);
  QLineEdit* elsewhere = new QLineEdit;
  // Declared after the boxes because members are initialised in order and the spies connect to
  // them. The spies exist before SetUp fills the lists, so a report caused by the filling would be
  // counted too.
  QSignalSpy read_only_chosen{read_only, &ChoiceComboBox::entry_chosen};
  QSignalSpy editable_chosen{editable, &ChoiceComboBox::entry_chosen};
};

TEST_F(ChoiceComboBoxTest, KeysAndWheelOnTheClosedBoxNeverChoose) {
  struct Case {
    const char* name;
    Qt::Key key;
    // Needed because Alt changes what an arrow key does on a combobox; Alt+Down must open the list
    // and Alt+Up must not.
    Qt::KeyboardModifiers modifiers;
    bool opens_list;
  };
  const Case cases[] = {
      {"Down", Qt::Key_Down, Qt::NoModifier, true},
      {"Alt+Down", Qt::Key_Down, Qt::AltModifier, true},
      {"F4", Qt::Key_F4, Qt::NoModifier, true},
      {"Up", Qt::Key_Up, Qt::NoModifier, false},
      {"Alt+Up", Qt::Key_Up, Qt::AltModifier, false},
      {"Page Up", Qt::Key_PageUp, Qt::NoModifier, false},
      {"Page Down", Qt::Key_PageDown, Qt::NoModifier, false},
      {"Home", Qt::Key_Home, Qt::NoModifier, false},
      {"End", Qt::Key_End, Qt::NoModifier, false},
      {"Return", Qt::Key_Return, Qt::NoModifier, false},
      {"a letter", Qt::Key_B, Qt::NoModifier, false},
      {"a digit", Qt::Key_5, Qt::NoModifier, false},
  };
  // The text and index a box must go back to or keep through the whole table of keys.
  struct Box {
    const char* name;
    ChoiceComboBox* box;
    QString shown;
    int index;
  };
  const Box boxes[] = {{"read-only", read_only, "1000", 1}, {"editable", editable, "a", 0}};
  for (const Box& b : boxes) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(b.name) + " box, " + c.name);
      b.box->setFocus();
      // The letter and digit cases type into the editable box, so its text is put back before each
      // key.
      b.box->setEditText(b.shown);
      QTest::keyClick(b.box, c.key, c.modifiers);
      EXPECT_EQ(list_open(b.box), c.opens_list);
      // Escape goes to the list's view, which has the keyboard while open. A list left open would
      // swallow the next case's key.
      if (list_open(b.box)) QTest::keyClick(b.box->view(), Qt::Key_Escape);
      EXPECT_FALSE(list_open(b.box));
      EXPECT_EQ(b.box->currentIndex(), b.index);
      // The editable box is left out, since a typed letter rightly changes its text; for that box
      // the unchanged index is the proof.
      if (b.box == read_only) {
        EXPECT_EQ(read_only->shown_text(), b.shown);
      }
      // The wheel over the focused box, either way.
      turn_wheel(b.box, 1);
      // Both directions are needed: the read-only box stands at the middle entry and can move
      // either way, while the editable one is at the first and could only move down.
      turn_wheel(b.box, -1);
      EXPECT_EQ(b.box->currentIndex(), b.index);
    }
  }
  QTest::keyClick(read_only, Qt::Key_Space);
  EXPECT_TRUE(list_open(read_only)) << "Space opens the list of a read-only box";
  QTest::keyClick(read_only->view(), Qt::Key_Escape);
  EXPECT_EQ(read_only->shown_text(), "1000");
  // Counted once at the end, so a single report from any key or wheel turn above fails the test.
  EXPECT_EQ(read_only_chosen.count(), 0);
  EXPECT_EQ(editable_chosen.count(), 0);
}

// Typing "b" matches an entry exactly, yet the index has to stay at 0: text becomes a choice
// neither by completion nor by leaving the field. The ways of leaving are stored as functions so
// that one loop can check them alike.
TEST_F(ChoiceComboBoxTest, TypedTextStaysTextOnReturnTabAndFocusOut) {
  EXPECT_EQ(editable->completer(), nullptr);
  QSignalSpy edited(editable, &QComboBox::editTextChanged);
  const struct {
    const char* name;
    const char* typed;
    std::function<void()> leave;
  } cases[] = {
      {"Return", "b", [&] { QTest::keyClick(editable, Qt::Key_Return); }},
      {"Enter", "c", [&] { QTest::keyClick(editable, Qt::Key_Enter); }},
      {"Tab", "c", [&] { QTest::keyClick(editable, Qt::Key_Tab); }},
      {"a click elsewhere", "b", [&] { elsewhere->setFocus(Qt::MouseFocusReason); }},
      {"a prefix of no entry but one", "B", [&] { QTest::keyClick(editable, Qt::Key_Tab); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    editable->setFocus();
    // Selecting the old text lets the typed letter replace it; otherwise "b" could be added to the
    // "a" already there.
    editable->lineEdit()->selectAll();
    QTest::keyClicks(editable, c.typed);
    c.leave();
    EXPECT_EQ(editable->currentText(), c.typed) << "no completion, no choice";
    // Index and text may disagree here: the text reads "b" while the current entry is still "a".
    EXPECT_EQ(editable->currentIndex(), 0);
    EXPECT_EQ(editable->count(), 3) << "nothing added to the list";
  }
  EXPECT_EQ(editable_chosen.count(), 0);
  // Guards against a test that passes because no key reached the box.
  EXPECT_GT(edited.count(), 0) << "the typing itself was seen";
}

TEST_F(ChoiceComboBoxTest, AChoiceInTheOpenListIsAppliedOnce) {
  const struct {
    const char* name;
    ChoiceComboBox* box;
    QSignalSpy* chosen;
    // Picks the entry with the given index in the open list, by keys or by mouse.
    std::function<void(int)> choose;
  } cases[] = {
      {"read-only, keys", read_only, &read_only_chosen, [&](int i) { test::choose_with_keys(read_only, i); }},
      {"read-only, mouse", read_only, &read_only_chosen,
       [&](int i) { test::choose_with_mouse(read_only, i); }},
      {"editable, keys", editable, &editable_chosen, [&](int i) { test::choose_with_keys(editable, i); }},
      {"editable, mouse", editable, &editable_chosen, [&](int i) { test::choose_with_mouse(editable, i); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Index 2 moves away from the start, 0 moves back, and the second 0 picks the current entry
    // again. A report tied to a change of index would miss that last one.
    for (int index : {2, 0, 0}) {  // the entry shown already counts as a choice too
      c.chosen->clear();
      c.choose(index);
      EXPECT_FALSE(list_open(c.box));
      // Stops here on a wrong count, because the next line reads the first record and needs one to
      // exist.
      ASSERT_EQ(c.chosen->count(), 1);
      EXPECT_EQ(c.chosen->at(0).at(0).toInt(), index);
      EXPECT_EQ(c.box->currentIndex(), index);
      EXPECT_EQ(c.box->currentText(), c.box->itemText(index));
      // Lets queued events run, so a second report that arrives late is caught as well.
      QCoreApplication::processEvents();
      EXPECT_EQ(c.chosen->count(), 1) << "only once";
    }
  }
}

TEST_F(ChoiceComboBoxTest, ChoosingAnEntryReplacesTypedText) {
  editable->setFocus();
  editable->lineEdit()->selectAll();
  QTest::keyClicks(editable, "typed");
  // The index stays at 0 throughout, so the text must be restored by the choice itself and not by
  // a change of index.
  test::choose_with_keys(editable, 0);  // the entry that was current before the typing
  EXPECT_EQ(editable->currentText(), "a");
  EXPECT_EQ(editable_chosen.count(), 1);
}

TEST_F(ChoiceComboBoxTest, ClosingTheListWithoutAChoiceAppliesNothing) {
  for (ChoiceComboBox* box : {static_cast<ChoiceComboBox*>(read_only), editable}) {
    const int before = box->currentIndex();
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Down);
    // Moves the highlight inside the open list, so Escape has a different entry to discard.
    QTest::keyClick(box->view(), Qt::Key_Down);
    QTest::keyClick(box->view(), Qt::Key_Escape);
    EXPECT_FALSE(list_open(box));
    EXPECT_EQ(box->currentIndex(), before);
    // A choice the toolkit reports later, not from the list, is no choice of the user.
    QCoreApplication::processEvents();
    // Emitted by hand with the list closed. The counts below must still be 0, which shows that the
    // signal is not passed on by itself.
    emit box->activated(2);
  }
  EXPECT_EQ(read_only_chosen.count(), 0);
  EXPECT_EQ(editable_chosen.count(), 0);
}

}  // namespace
}  // namespace brenvix
