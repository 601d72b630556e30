#include "ui/flow_row.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QWidget>
#include <string>
#include <vector>

namespace brenvix {
namespace {

// A control of a known size.
QWidget* block(QWidget* parent, int width, int height = 20) {
  auto* widget = new QWidget(parent);
  widget->setFixedSize(width, height);
  return widget;
}

// A row inside `page` with 10 pixels of margin: 100, [label 40 + 60], 100, 100 wide, each with
// 5 pixels of space on both sides.
struct Row {
  QWidget page;
  FlowRow* row = new FlowRow(&page);
  QWidget* first = block(&page, 100);
  QLabel* label = new QLabel(&page);
  QWidget* named = block(&page, 60);
  QWidget* third = block(&page, 100);
  QWidget* fourth = block(&page, 100, 30);
  Row() {
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(0);
    label->setFixedSize(40, 14);
    for (QWidget* widget : std::vector<QWidget*>{first, label, named, third, fourth}) {
      row->add_padded(widget, 5, 5);
    }
    row->addStretch(1);
  }
  void lay_out(int width) {
    page.resize(width, row->heightForWidth(width));
    row->setGeometry(page.rect());
  }
};

TEST(FlowRow, AsksForOneLineAndNeedsOnlyItsWidestUnit) {
  Row r;
  // 20 margin + 4 controls of 110 + label 50 + named 70.
  EXPECT_EQ(r.row->sizeHint(), QSize(20 + 110 + 50 + 70 + 110 + 110, 20 + 30));
  EXPECT_EQ(r.row->minimumSize().width(), 20 + 120) << "the label and its control share a line";
  EXPECT_TRUE(r.row->hasHeightForWidth());
  EXPECT_EQ(r.row->heightForWidth(r.row->sizeHint().width()), 50);
}

TEST(FlowRow, WrapsWhatDoesNotFitAndKeepsTheSpaceBesideEachControl) {
  struct Case {
    int width;
    std::vector<QPoint> places;  // first, label, named, third, fourth (top left)
    int height;
  };
  const Case cases[] = {
      // One line: each line is as tall as its tallest control, which is centred in it.
      {470, {{15, 15}, {125, 18}, {175, 15}, {245, 15}, {355, 10}}, 50},
      // The fourth control begins a second line, 5 pixels below the first.
      {469, {{15, 10}, {125, 13}, {175, 10}, {245, 10}, {15, 35}}, 20 + 20 + 5 + 30},
      // The label goes down with the control it names.
      {240, {{15, 10}, {15, 38}, {65, 35}, {15, 65}, {125, 60}}, 20 + 20 + 5 + 20 + 5 + 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("width " + std::to_string(c.width));
    Row r;
    r.lay_out(c.width);
    EXPECT_EQ(r.row->heightForWidth(c.width), c.height);
    const QWidget* widgets[] = {r.first, r.label, r.named, r.third, r.fourth};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(widgets[i]->pos(), c.places[i]) << "widget " << i;
  }
}

// Controls with more space before them than the first one: a wrapped line starts where the first
// line does, not indented by the space that separated the control from its left neighbour.
TEST(FlowRow, WrappedLinesStartWhereTheFirstLineStarts) {
  QWidget page;
  auto* row = new FlowRow(&page);
  row->setContentsMargins(5, 5, 5, 0);
  row->setSpacing(0);
  QWidget* first = block(&page, 100);
  auto* label = new QLabel(&page);
  label->setFixedSize(40, 14);
  QWidget* named = block(&page, 80);
  QWidget* last = block(&page, 90);
  row->add_padded(first, 5, 5);
  row->add_padded(label, 15, 4);
  row->add_padded(named, 0, 10);
  row->add_padded(last, 10, 4);
  // Widest unit on a line of its own: 5 + 40 + 4 + 80 + 10 (the label's 15 replaced by 5).
  EXPECT_EQ(row->minimumSize().width(), 10 + 139);
  row->setGeometry(QRect(0, 0, 160, row->heightForWidth(160)));
  EXPECT_EQ(first->pos().x(), 10);
  EXPECT_EQ(label->pos().x(), 10) << "label starting the second line";
  EXPECT_EQ(named->pos().x(), 54);
  EXPECT_EQ(last->pos().x(), 10) << "control starting the third line";
  EXPECT_GT(last->pos().y(), named->pos().y());
  // On one line each control keeps the space before it.
  row->setGeometry(QRect(0, 0, 400, row->heightForWidth(400)));
  EXPECT_EQ(label->pos().x(), 5 + 5 + 100 + 5 + 15);
  EXPECT_EQ(last->pos().x(), 130 + 40 + 4 + 80 + 10 + 10);
}

TEST(FlowRow, HiddenControlsTakeNoRoom) {
  Row r;
  r.third->hide();
  EXPECT_EQ(r.row->sizeHint().width(), 20 + 110 + 50 + 70 + 110);
  r.lay_out(360);
  EXPECT_EQ(r.fourth->pos(), QPoint(245, 10));
}

TEST(FlowRow, BoxRowSpacingsAreGapsThatALineBreakDrops) {
  QWidget page;
  auto* row = new FlowRow(&page);
  row->setContentsMargins(0, 0, 0, 0);
  QWidget* a = block(&page, 100);
  QWidget* b = block(&page, 100);
  row->addWidget(a);
  row->addSpacing(30);
  row->addWidget(b);
  EXPECT_EQ(row->sizeHint().width(), 230);
  row->setGeometry(QRect(0, 0, 230, 20));
  EXPECT_EQ(b->pos(), QPoint(130, 0));
  row->setGeometry(QRect(0, 0, 229, 45));
  EXPECT_EQ(b->pos(), QPoint(0, 25));
}

}  // namespace
}  // namespace brenvix
