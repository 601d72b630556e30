// The text view as users and the pump meet it: line count and trimming, scrolling to the end,
// marks for control and break characters, selection that survives appends, the clipboard, the
// context menu, the keyboard and the wheel, and what screen readers get.
#include "ui/text_view/text_view.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "tests/ui/widget_test_support.h"

namespace brenvix {
namespace {

// Both ends are included and each piece ends in a line feed, so n pieces appended to an empty view
// give n + 1 lines, the last one empty.
std::vector<std::string> numbered(int from, int to) {
  std::vector<std::string> lines;
  for (int i = from; i <= to; ++i) lines.push_back("line " + std::to_string(i) + "\n");
  return lines;
}

std::vector<QString> lines_of(const TextView& view) {
  std::vector<QString> lines;
  for (long long i = 0; i < view.line_count(); ++i) lines.push_back(view.line_text(i));
  return lines;
}

class TextViewTest : public ::testing::Test {
 protected:
  // The pending events are handled here so that showing and resizing have taken effect before a
  // test asks where a character is.
  void SetUp() override {
    view = std::make_unique<TextView>(10, 80);
    view->resize(420, 200);
    view->show();
    QApplication::processEvents();
  }
  // The place on screen of the character at byte `offset` of line `index` (0 the oldest held).
  QPoint point_of(long long index, std::size_t offset, bool right_half = false) const {
    // The half matters for the caret: a point in the left half stands for the place before the
    // character, one in the right half for the place after it. The result is in the viewport's
    // coordinates, so mouse events made from it go to area().
    const QRect rect = view->character_rect(pos(index, offset));
    EXPECT_FALSE(rect.isNull()) << "line " << index << " byte " << offset << " is not on screen";
    return {right_half ? rect.right() - 1 : rect.left() + 1, rect.center().y()};
  }
  // Positions name a line by its serial, which differs from its index once lines have been
  // dropped. The first serial is counted back from the last line: with an end serial of 9 and four
  // lines held, index 0 is serial 6.
  TextPos pos(long long index, std::size_t offset) const {
    const std::uint64_t first =
        view->end_position().serial - static_cast<std::uint64_t>(view->line_count() - 1);
    return {first + static_cast<std::uint64_t>(index), offset};
  }
  QWidget* area() const { return view->viewport(); }

  std::unique_ptr<TextView> view;
};

TEST_F(TextViewTest, KeepsMaxLinesCountedAsLineFeedsPlusOne) {
  view->append_lines(numbered(1, 600), 500);
  const auto lines = lines_of(*view);
  ASSERT_EQ(lines.size(), 500u);
  EXPECT_EQ(lines.front(), "line 102");
  EXPECT_EQ(lines[498], "line 600");
  EXPECT_EQ(lines.back(), "");
  // A lower bound trims at the next append, not before.
  view->append_lines(numbered(601, 601), 100);
  EXPECT_EQ(view->line_count(), 100);
  EXPECT_EQ(view->line_text(0), "line 503");
}

// Only the line feed ends a line, so the second piece joins the first with its time stamp left in
// the middle of the text.
TEST_F(TextViewTest, PiecesWithoutLineFeedContinueTheVisualLine) {
  view->append_lines(std::vector<std::string>{"[10:00:00.000] 12,3", "[10:00:00.000] 4\n"}, 1000);
  EXPECT_EQ(lines_of(*view), (std::vector<QString>{"[10:00:00.000] 12,3[10:00:00.000] 4", ""}));
}

TEST_F(TextViewTest, ReadOnlyFromTheFirstAppendOrClearOn) {
  EXPECT_FALSE(view->isReadOnly());
  view->setFocus();
  QTest::keyClicks(view.get(), "ab");
  QTest::keyClick(view.get(), Qt::Key_Return);
  QTest::keyClick(view.get(), Qt::Key_C);
  // Takes back the "c" typed on the second line, so Return and Backspace are both shown to edit
  // before the first append locks the view.
  QTest::keyClick(view.get(), Qt::Key_Backspace);
  EXPECT_EQ(view->toPlainText(), "ab\n") << "a new view is editable, as a new text widget is";
  view->append_lines(std::vector<std::string>{"x\n"}, 1000);
  EXPECT_TRUE(view->isReadOnly());
  QTest::keyClicks(view.get(), "zz");
  EXPECT_EQ(view->toPlainText(), "ab\nx\n");
  view->clear();
  EXPECT_TRUE(view->isReadOnly());
  EXPECT_EQ(view->line_count(), 1);
  EXPECT_EQ(view->toPlainText(), "");
}

TEST_F(TextViewTest, ControlAndBreakCharactersAreKeptAndCountNoLine) {
  struct Case {
    const char* name;
    std::string received;
  };
  const Case cases[] = {
      {"noncharacter FDD0", "L\xef\xb7\x90x"},
      {"noncharacter FDD1", "L\xef\xb7\x91x"},
      {"line separator", "L\xe2\x80\xa8x"},
      {"paragraph separator", "L\xe2\x80\xa9x"},
      {"NUL", std::string("L\0x", 3)},
      {"lone CR", "L\rx"},
      {"NEL", "L\xc2\x85x"},
      {"escape", "L\x1b[0mx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view->clear();
    std::vector<std::string> pieces;
    // The leading number makes the lines differ. The limit is exactly the expected count, so if a
    // character counted as a line break, the first line would be pushed out and the text
    // comparison below would fail even with the count still at five.
    for (int i = 1; i <= 4; ++i) pieces.push_back(std::to_string(i) + c.received + "\n");
    view->append_lines(pieces, 5);
    ASSERT_EQ(view->line_count(), 5) << "four lines and the empty one after the last line feed";
    for (int i = 0; i < 4; ++i) {
      // The string carries its own length into fromUtf8(); a plain char pointer would end at the
      // NUL of that case.
      const std::string expected = std::to_string(i + 1) + c.received;
      EXPECT_EQ(view->line_text(i),
                QString::fromUtf8(expected.data(), static_cast<qsizetype>(expected.size())));
    }
  }
}

// Paints "a", the mark of `received`, then "b"; the mark is drawn as a chip in its cells and "b"
// keeps its own cell after it.
TEST_F(TextViewTest, MarksAreDrawnInTheirCells) {
  // The width is averaged over 64 digits because a cell can be a fraction of a pixel wide, and
  // rounding it first would add up over a mark of four cells.
  const QFontMetricsF metrics(view->font());
  const double cell = metrics.horizontalAdvance(QString(64, QChar(u'0'))) / 64.0;
  const std::pair<std::string, int> cases[] = {{std::string("\0", 1), 3}, {"\r", 2},           {"\x1b", 3},
                                               {"\xef\xb7\x90", 4},       {"\xe2\x80\xa8", 2}, {"\x7f", 3}};
  for (const auto& [received, cells] : cases) {
    SCOPED_TRACE(cells);
    view->clear();
    view->append_lines(std::vector<std::string>{"a" + received + "b\n"}, 10);
    // Offsets are bytes, not characters: U+FDD0 takes three bytes, so "b" is at byte 4 although it
    // is the third character.
    const QRect b = view->character_rect(pos(0, 1 + received.size()));
    const QRect mark = view->character_rect(pos(0, 1));
    // Rectangles have whole pixels while cell widths may not, hence the tolerance of one pixel.
    EXPECT_NEAR(b.left() - mark.left(), cells * cell, 1.0);
    const QImage image = test::render(*view);
    // The chip is filled in a light shade of the text colour, which plain text never leaves in
    // the middle of a cell.
    const QPoint middle = area()->mapTo(view.get(), mark.center());
    // The rendered image covers the whole view, while the rectangle is relative to the viewport,
    // so both coordinates are moved by the viewport's place in the view.
    const QColor fill = image.pixelColor(middle.x(), mark.top() + area()->y() + 2);
    // Lightness runs from 0 to 255. The upper bound rules out a white ground, the lower one a
    // pixel in a dark text colour.
    EXPECT_LT(fill.lightness(), 250) << test::describe(fill);
    EXPECT_GT(fill.lightness(), 190) << test::describe(fill);
  }
}

TEST_F(TextViewTest, ScrollsToTheEndOnEveryAppendEvenWhenScrolledBack) {
  // The limit of 1000 lies far above the 201 lines used, so nothing is dropped and line indexes
  // from before and after the second append can be compared.
  view->append_lines(numbered(1, 200), 1000);
  EXPECT_TRUE(view->shows_end());
  view->setFocus();
  QTest::keyClick(view.get(), Qt::Key_PageUp);
  QTest::keyClick(view.get(), Qt::Key_PageUp);
  EXPECT_FALSE(view->shows_end());
  const long long scrolled_back = view->first_visible_line();
  view->append_lines(numbered(201, 201), 1000);
  EXPECT_TRUE(view->shows_end());
  EXPECT_GT(view->first_visible_line(), scrolled_back);
}

TEST_F(TextViewTest, SelectionSurvivesAppends) {
  view->append_lines(numbered(1, 5), 1000);
  QTest::mousePress(area(), Qt::LeftButton, {}, point_of(2, 0));
  QTest::mouseMove(area(), point_of(3, 3, true));
  QTest::mouseRelease(area(), Qt::LeftButton, {}, point_of(3, 3, true));
  ASSERT_EQ(view->selected_text(), "line 3\nline");
  view->append_lines(numbered(6, 50), 1000);
  EXPECT_EQ(view->selected_text(), "line 3\nline") << "appending leaves the selection alone";
  EXPECT_TRUE(view->shows_end());
  // Dropping the selected lines takes the selection with them.
  view->append_lines(numbered(51, 100), 10);
  EXPECT_FALSE(view->has_selection());
}

TEST_F(TextViewTest, MouseSelectsWordsLinesAndExtendsWithShift) {
  view->append_lines(std::vector<std::string>{"hello world 12.5,7\n", "second line\n"}, 1000);
  // Byte 8 is the "r" inside "world", so the word has to be found in both directions from the
  // click.
  QTest::mouseDClick(area(), Qt::LeftButton, {}, point_of(0, 8));
  EXPECT_EQ(view->selected_text(), "world");
  QTest::mouseClick(area(), Qt::LeftButton, {}, point_of(0, 0));
  // Byte 5 is the space. Its left half puts the caret before it, and Shift keeps the anchor at 0,
  // which gives the five letters of "hello".
  QTest::mouseClick(area(), Qt::LeftButton, Qt::ShiftModifier, point_of(0, 5));
  EXPECT_EQ(view->selected_text(), "hello");
  // Byte 13 is the "2". The point and the comma must not end the word here, though the space
  // before the number does.
  QTest::mouseDClick(area(), Qt::LeftButton, {}, point_of(0, 13));
  EXPECT_EQ(view->selected_text(), "12.5,7") << "numbers are words of their own";
  QTest::mouseClick(area(), Qt::LeftButton, {}, point_of(1, 2));
  EXPECT_FALSE(view->has_selection());
}

TEST_F(TextViewTest, SelectAllAndCopyGiveTheReceivedCharacters) {
  // The explicit length keeps the NUL inside the string. The text ends in CR and LF, so the test
  // also shows that copying leaves that pair as received.
  const std::string received = std::string("a\0b\rc\x1b", 6) + "\xef\xb7\x90" + "\r\n";
  view->append_lines(std::vector<std::string>{received, "next"}, 1000);
  view->setFocus();
  QTest::keyClick(view.get(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(view.get(), Qt::Key_C, Qt::ControlModifier);
  const std::string all = received + "next";
  EXPECT_EQ(QGuiApplication::clipboard()->text(),
            QString::fromUtf8(all.data(), static_cast<qsizetype>(all.size())));
}

TEST_F(TextViewTest, ContextMenuOffersCopyAndSelectAll) {
  view->append_lines(std::vector<std::string>{"one\n", "two"}, 1000);
  // The caller owns the menu. Its actions belong to it, so `copy` and `select_all` must not be
  // used after the reset() further down.
  std::unique_ptr<QMenu> menu(view->createStandardContextMenu());
  QStringList texts;
  QAction* copy = nullptr;
  QAction* select_all = nullptr;
  for (QAction* action : menu->actions()) {
    if (action->isSeparator()) continue;
    texts << action->text();
    if (action->text() == "&Copy") copy = action;
    if (action->text() == "Select All") select_all = action;
  }
  EXPECT_EQ(texts, (QStringList{"&Copy", "Select All"}));
  ASSERT_TRUE(copy && select_all);
  EXPECT_FALSE(copy->isEnabled()) << "nothing selected yet";
  select_all->trigger();
  EXPECT_EQ(view->selected_text(), "one\ntwo");
  // A new menu is made once there is a selection, and Copy is looked up in it again, because the
  // earlier pointer went with the old menu.
  menu.reset(view->createStandardContextMenu());
  for (QAction* action : menu->actions()) {
    if (action->text() == "&Copy") {
      EXPECT_TRUE(action->isEnabled());
      action->trigger();
    }
  }
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "one\ntwo");
}

TEST_F(TextViewTest, KeyboardMovesTheCaretAndSelects) {
  view->append_lines(std::vector<std::string>{"abcdef\n", "ghijkl\n"}, 1000);
  // The click lands in the left half of "b", so the caret starts at byte 1 and three steps right
  // reach byte 4.
  QTest::mouseClick(area(), Qt::LeftButton, {}, point_of(0, 1));
  view->setFocus();
  for (int i = 0; i < 3; ++i) QTest::keyClick(view.get(), Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(view->selected_text(), "bcd");
  // Down keeps the column: from byte 4 of the first line to byte 4 of the second, after "ghij".
  QTest::keyClick(view.get(), Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(view->selected_text(), "bcdef\nghij");
  // The caret goes to byte 1, the start of the selection, not one step left of its moving end.
  // Shift and End from there select "bcdef", which proves where it was.
  QTest::keyClick(view.get(), Qt::Key_Left);
  EXPECT_FALSE(view->has_selection()) << "Left ends the selection at its start";
  QTest::keyClick(view.get(), Qt::Key_End, Qt::ShiftModifier);
  EXPECT_EQ(view->selected_text(), "bcdef");
  // The first Right drops the selection and stands at its end, after "f"; the next one, with
  // Shift, crosses the line feed.
  QTest::keyClick(view.get(), Qt::Key_Right);
  QTest::keyClick(view.get(), Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(view->selected_text(), "\n") << "Right ends it at its end, then moves on";
}

TEST_F(TextViewTest, PageKeysCtrlHomeEndAndWheelScroll) {
  view->append_lines(numbered(1, 300), 1000);
  view->setFocus();
  const long long end_top = view->first_visible_line();
  QTest::keyClick(view.get(), Qt::Key_PageUp);
  const long long page_up = view->first_visible_line();
  EXPECT_LT(page_up, end_top);
  QTest::keyClick(view.get(), Qt::Key_PageDown);
  // Page Up and Page Down must move by the same distance for the first visible line to come back
  // exactly.
  EXPECT_EQ(view->first_visible_line(), end_top);
  QTest::keyClick(view.get(), Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(view->first_visible_line(), 0);
  // An angle of 120 is one notch of a usual wheel, and the negative sign scrolls down. These short
  // lines take one row apiece, so from the top the first visible line equals the number of lines
  // per notch.
  QWheelEvent down(QPointF(20, 20), area()->mapToGlobal(QPointF(20, 20)), {}, QPoint(0, -120), Qt::NoButton,
                   {}, Qt::NoScrollPhase, false);
  QApplication::sendEvent(area(), &down);
  EXPECT_EQ(view->first_visible_line(), QApplication::wheelScrollLines());
  QTest::keyClick(view.get(), Qt::Key_End, Qt::ControlModifier);
  EXPECT_TRUE(view->shows_end());
}

TEST_F(TextViewTest, ScrollBarShowsOnlyWhileThePointerIsInside) {
  EXPECT_EQ(view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  QEvent leave_first(QEvent::Leave);  // the pointer of an earlier test may still be over it
  QApplication::sendEvent(view.get(), &leave_first);
  EXPECT_EQ(view->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  // Enter and leave are sent directly to the view, so the result does not depend on where the real
  // pointer is.
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), view->mapToGlobal(QPointF(5, 5)));
  QApplication::sendEvent(view.get(), &enter);
  EXPECT_EQ(view->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(view.get(), &leave);
  EXPECT_EQ(view->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

// The upper bounds leave room for frame and margins but for less than one more column or line plus
// 20 pixels. With characters 7 pixels wide, the width must be at least 560 and below 587.
TEST_F(TextViewTest, AsksForEightyColumnsAndTenLines) {
  const QFontMetrics metrics(view->font());
  const QSize hint = view->sizeHint();
  EXPECT_GE(hint.width(), 80 * metrics.horizontalAdvance(QLatin1Char('x')));
  EXPECT_LT(hint.width(), 81 * metrics.horizontalAdvance(QLatin1Char('x')) + 20);
  EXPECT_GE(hint.height(), 10 * metrics.lineSpacing());
  EXPECT_LT(hint.height(), 11 * metrics.lineSpacing() + 20);
}

TEST_F(TextViewTest, LongLinesWrapAtTheWidgetWidth) {
  view->append_lines(std::vector<std::string>{std::string(500, 'x') + "\n"}, 1000);
  const QRect first = view->character_rect(pos(0, 0));
  ASSERT_FALSE(first.isNull());
  std::size_t first_wrapped = 0;
  // Looks for the first byte placed lower than byte 0. The index stays 0 if nothing wraps, which
  // the assertion after the loop reports before `first_wrapped - 1` is used.
  for (std::size_t i = 1; i < 500 && first_wrapped == 0; ++i) {
    if (view->character_rect(pos(0, i)).top() > first.top()) first_wrapped = i;
  }
  ASSERT_GT(first_wrapped, 10u);
  EXPECT_LE(view->character_rect(pos(0, first_wrapped - 1)).right(), area()->width());
  EXPECT_EQ(view->character_rect(pos(0, first_wrapped)).left(), first.left());
  // Wrapping adds rows, not lines: one line feed still gives two lines.
  EXPECT_EQ(view->line_count(), 2);
}

// A megabyte without a line feed: the view shows its end, and scrolling to its middle shows the
// rows of the middle.
TEST_F(TextViewTest, LineOfAMegabyteScrollsToItsMiddle) {
  std::string piece;
  // Digits and commas take one byte and one cell each, so scrolling halfway through the rows
  // should land about halfway through the bytes.
  for (int i = 0; piece.size() < 1000000; ++i) piece += std::to_string(i) + ",";
  view->append_lines(std::vector<std::string>{piece}, 1000);
  EXPECT_TRUE(view->shows_end());
  // The bottom right corner lies on or past the last character, so the position found there must
  // be the end of the text.
  EXPECT_EQ(view->pos_at_point(QPointF(area()->width() - 1, area()->height() - 1)).offset, piece.size());
  QScrollBar* bar = view->verticalScrollBar();
  bar->setValue(bar->maximum() / 2);
  const std::size_t top_left = view->pos_at_point(QPointF(0, 0)).offset;
  // Allows one percent, about 10,000 bytes, because the bar moves in whole steps and its maximum
  // leaves out the last page.
  EXPECT_NEAR(static_cast<double>(top_left), piece.size() / 2.0, piece.size() / 100.0);
  (void)test::render(*view);
}

TEST_F(TextViewTest, ScreenReadersReadTheWholeTextTheCaretAndTheSelection) {
  // Screen readers count UTF-16 units over the whole text, the view counts bytes within a line.
  // Here the first line has units 0 to 6, "é" is 7, the emoji 8 and 9, and "z" 10, which makes 11
  // in total.
  const std::string received = std::string("ab\0cd\r\n", 7) + "\xc3\xa9\xf0\x9f\x98\x80z";
  view->append_lines(std::vector<std::string>{received}, 1000);
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(view.get());
  ASSERT_NE(accessible, nullptr);
  EXPECT_EQ(accessible->role(), QAccessible::EditableText);
  EXPECT_TRUE(accessible->state().readOnly);
  QAccessibleTextInterface* text = accessible->textInterface();
  ASSERT_NE(text, nullptr);
  const QString expected = QString::fromUtf8(received.data(), static_cast<qsizetype>(received.size()));
  ASSERT_EQ(text->characterCount(), expected.size());
  EXPECT_EQ(text->text(0, text->characterCount()), expected);
  EXPECT_EQ(text->text(2, 3), QString(QChar(u'\0'))) << "NUL is part of the text";

  // Byte 2 of the second line is the place after the two bytes of "é", so the end is 7 + 1 = 8 in
  // units. The caret stands at that end.
  view->set_selection(pos(0, 1), pos(1, 2));  // "b\0cd\r\n" and "é"
  EXPECT_EQ(text->selectionCount(), 1);
  int start = -1;
  int end = -1;
  text->selection(0, &start, &end);
  EXPECT_EQ(start, 1);
  EXPECT_EQ(end, 8);
  EXPECT_EQ(text->cursorPosition(), 8);

  text->setSelection(0, 8, 11);  // "😀z": a surrogate pair and a letter
  EXPECT_EQ(view->selected_text(), QString::fromUtf8("\xf0\x9f\x98\x80z"));
  // Placing the caret also ends the selection, hence the count of zero below.
  text->setCursorPosition(3);
  EXPECT_EQ(text->cursorPosition(), 3);
  EXPECT_EQ(text->selectionCount(), 0);
  // The line around an offset includes its CR and line feed, and the end offset is the one after
  // them.
  EXPECT_EQ(text->textAtOffset(3, QAccessible::LineBoundary, &start, &end),
            QString::fromUtf8("ab\0cd\r\n", 7));
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 7);
  EXPECT_FALSE(text->characterRect(0).isEmpty());
  EXPECT_EQ(text->offsetAtPoint(area()->mapToGlobal(view->character_rect(pos(1, 0)).center())), 7);
}

// Screen readers are told what an append drops from the front: exactly the text that is gone
// afterwards, the rest of the old text staying in front of the new.
TEST_F(TextViewTest, TextToBeDroppedIsWhatAnAppendRemoves) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    long long max_lines;
    QString dropped;
  };
  // The old text counts as four lines with the empty one at its end. Adding "four\n" makes five,
  // so a limit of 4 drops one line. In the fourth case the batch has three lines for two places;
  // "a" is lost as well but is not reported, because it was not in the view before.
  const Case cases[] = {
      {"nothing dropped", {"four\n"}, 10, ""},
      {"the first line", {"four\n"}, 4, "one\n"},
      {"two lines", {"four\n", "five"}, 3, "one\ntwo\n"},
      {"everything, the batch alone fills the view", {"a\n", "b\n", "c"}, 2, "one\ntwo\nthree\n"},
      {"everything, no lines kept", {"x\n"}, 0, "one\ntwo\nthree\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view->clear();
    view->append_lines(std::vector<std::string>{"one\n", "two\n", "three\n"}, 100);
    const QString before = view->toPlainText();
    // Asked before the append, since the answer is worked out from the text still held and has to
    // match what the append then removes.
    const QString dropped = view->text_to_be_dropped(c.lines, c.max_lines);
    EXPECT_EQ(dropped, c.dropped);
    view->append_lines(c.lines, c.max_lines);
    // When the whole old text goes, nothing of it is left to be found in front of the new text.
    if (dropped != before) {
      EXPECT_TRUE(view->toPlainText().startsWith(before.mid(dropped.size())));
    }
  }
}

}  // namespace
}  // namespace brenvix
