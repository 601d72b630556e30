// The comboboxes of the shown window as a user handles them: only an entry chosen in the open list
// is applied; keys and the wheel on the closed box and text typed into the column box are not.
#include <QAbstractItemView>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "tests/ui/widget_test_support.h"
#include "tests/window/app_fixture.h"
#include "ui/choice_combobox.h"
#include "ui/plot/axes.h"
#include "ui/plot/line.h"
#include "ui/settings_variable.h"

namespace brenvix::test {
namespace {

class ChooseEntryTest : public AppTest {
 protected:
  // The window shown and active, with the pump stopped as after a disconnect: queued lines then
  // stay queued until something drains them.
  SerialPlotter& show_window() {
    start();
    app->stop_event.set();
    app->clock_ms = [this] { return now; };
    root->show();
    root->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(root));
    return *app;
  }
  void receive(const std::vector<std::string>& lines) {
    queue(lines);
    app->process_text_buffer();
    app->process_plot_buffer();
  }
  void queue(const std::vector<std::string>& lines) { queue_lines(lines); }
  bool queue_drained() const { return app->text_buffer.size() == 0; }
  // The newest value the time plot draws (the window's trace ends where the data end).
  double last_drawn() const {
    const std::vector<double>& y = app->plot_line->ydata();
    auto last = std::find_if(y.rbegin(), y.rend(), [](double v) { return std::isfinite(v); });
    return last == y.rend() ? std::nan("") : *last;
  }
  static void turn_wheel(QWidget* box, int notches) {
    const QPointF centre(box->width() / 2.0, box->height() / 2.0);
    QWheelEvent wheel(centre, box->mapToGlobal(centre), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(box, &wheel);
  }

  double now = 1'000'000.0;
};

TEST_F(ChooseEntryTest, ColumnBoxAppliesOnlyAnEntryChosenFromItsList) {
  SerialPlotter& a = show_window();
  a.notebook->setCurrentWidget(a.plot_tab);
  receive({"#setlabel a,b,c\n", "1,2,3\n", "4,5,6\n"});
  ASSERT_EQ(a.plot_column, 0);
  queue({"7,8,9\n"});  // arrived, not yet shown

  const struct {
    const char* name;
    const char* typed;
    std::function<void()> then;
  } cases[] = {
      {"Return", "b", [&] { QTest::keyClick(a.column_menu, Qt::Key_Return); }},
      {"Tab", "c", [&] { QTest::keyClick(a.column_menu, Qt::Key_Tab); }},
      {"Down on the closed box", "c",
       [&] {
         QTest::keyClick(a.column_menu, Qt::Key_Down);
         EXPECT_TRUE(a.column_menu->view()->isVisible()) << "the list opens";
         QTest::keyClick(a.column_menu->view(), Qt::Key_Escape);
       }},
      {"Up and the wheel", "b",
       [&] {
         QTest::keyClick(a.column_menu, Qt::Key_Up);
         turn_wheel(a.column_menu, -1);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    a.column_menu->setFocus();
    a.column_menu->lineEdit()->selectAll();
    QTest::keyClicks(a.column_menu, c.typed);
    c.then();
    EXPECT_EQ(a.column_var->get(), c.typed) << "typed text stays text";
    EXPECT_EQ(a.plot_column, 0) << "the drawn column stays";
    EXPECT_FALSE(queue_drained()) << "no rebuild";
  }
  // The title follows the typed text at the next redraw; the line is still column a.
  now += 200;
  a.update_plot();
  EXPECT_EQ(a.ax->get_title(), "Plot of b");
  EXPECT_EQ(last_drawn(), 4.0);

  choose_with_keys(a.column_menu, 2);
  EXPECT_EQ(a.column_var->get(), "c");
  EXPECT_EQ(a.plot_column, 2);
  EXPECT_TRUE(queue_drained()) << "the queued line is shown and taken into the rebuild";
  EXPECT_EQ(last_drawn(), 9.0);

  choose_with_mouse(a.column_menu, 1);
  EXPECT_EQ(a.column_var->get(), "b");
  EXPECT_EQ(a.plot_column, 1);
  EXPECT_EQ(last_drawn(), 8.0);
}

TEST_F(ChooseEntryTest, ReadOnlyBoxesChangeOnlyByAChoiceFromTheirList) {
  SerialPlotter& a = show_window();
  const struct {
    QWidget* tab;
    ChoiceComboBox* box;
    SettingsVariable* variable;
  } boxes[] = {
      {a.text_tab, a.max_lines_combo, a.max_lines_var},
      {a.text_tab, a.sample_size_combo, a.sample_size_var},
      {a.plot_tab, a.plot_xaxis_combo, a.plot_xaxis_var},
      {a.plot_tab, a.trigger_edge_combo, a.trigger_edge_var},
      {a.fft_tab, a.fft_window_combo, a.fft_window_var},
      {a.fft_tab, a.fft_scale_combo, a.fft_scale_var},
      {a.wavelet_tab, a.wavelet_type_combo, a.wavelet_type_var},
  };
  for (const auto& b : boxes) {
    const QString before = b.variable->text();
    SCOPED_TRACE(before.toStdString());
    a.notebook->setCurrentWidget(b.tab);
    b.box->setFocus();
    ASSERT_TRUE(b.box->hasFocus());
    QTest::keyClick(b.box, Qt::Key_Down);
    EXPECT_TRUE(b.box->view()->isVisible()) << "Down opens the list";
    QTest::keyClick(b.box->view(), Qt::Key_Escape);
    for (Qt::Key key : {Qt::Key_Up, Qt::Key_PageDown, Qt::Key_End, Qt::Key_5, Qt::Key_S, Qt::Key_L}) {
      QTest::keyClick(b.box, key);
    }
    turn_wheel(b.box, -1);
    turn_wheel(b.box, 1);
    EXPECT_EQ(b.variable->text(), before);
    EXPECT_EQ(b.box->currentText(), before);
  }
  EXPECT_EQ(a.max_text_lines, 1000) << "not applied";

  a.notebook->setCurrentWidget(a.text_tab);
  choose_with_keys(a.max_lines_combo, 3);
  EXPECT_EQ(a.max_lines_var->get(), 5000);
  EXPECT_EQ(a.max_text_lines, 5000);
}

}  // namespace
}  // namespace brenvix::test
