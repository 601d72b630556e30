// The edge trigger inside the real application object, offscreen: its controls, the threshold
// line and the sweep gap on the time plot, and sweeps recorded from a device's square wave.
#include <QComboBox>
#include <QCoreApplication>
#include <cmath>
#include <string>
#include <vector>

#include "tests/fake_device.h"
#include "tests/window/app_fixture.h"
#include "ui/plot/axes.h"
#include "ui/plot/line.h"
#include "ui/round_toggle.h"
#include "ui/settings_variable.h"

namespace brenvix::test {
namespace {

class TriggerTest : public AppTest {
 protected:
  void start_at(double now_ms = 1'000'000.0) {
    start();
    now = now_ms;
    app->clock_ms = [this] { return now; };
  }
  void receive(const std::vector<std::string>& lines) {
    queue_lines(lines, Queues::plot);
    app->process_plot_buffer();
  }
  void receive_values(const std::vector<double>& values) {
    std::vector<std::string> lines;
    for (double v : values) lines.push_back(std::to_string(v) + "\n");
    receive(lines);
  }
  void switch_trigger(bool on) {
    app->trigger_cb->click();  // the switch changes trigger_var, then runs toggle_trigger
    ASSERT_EQ(app->trigger_var->get(), on);
  }
  void redraw() {
    now += 1000;
    app->update_plot();
  }
  double now = 0;
};

TEST_F(TriggerTest, SwitchingOnSetsTheAutomaticThresholdAndDrawsItsLine) {
  struct Case {
    double maximum;
    const char* shown;
  } cases[] = {{15625, "12000"}, {12499, "10000"}, {156.25, "120"}, {3, "2.4"}, {0.5, "0.4"}, {-20, "-16"}};
  for (const Case& c : cases) {
    start_at();
    receive_values({c.maximum - std::abs(c.maximum), c.maximum});  // c.maximum is the largest
    switch_trigger(true);
    EXPECT_EQ(app->trigger_thresh_var->text().toStdString(), c.shown) << c.maximum;
    redraw();
    ASSERT_TRUE(app->trigger_threshold_line) << c.maximum;
    EXPECT_EQ(app->trigger_threshold_line->ydata().front(), app->trigger.trigger_threshold()) << c.maximum;
    // The y range takes the line in.
    EXPECT_LE(app->ax->get_ylim().lo, app->trigger.trigger_threshold()) << c.maximum;
    EXPECT_GE(app->ax->get_ylim().hi, app->trigger.trigger_threshold()) << c.maximum;
    TearDown();
    SetUp();
  }
}

TEST_F(TriggerTest, TheThresholdLineGoesAtTheFirstRedrawAfterSwitchingOff) {
  start_at();
  receive_values({1, 2, 3});
  switch_trigger(true);
  redraw();
  ASSERT_TRUE(app->trigger_threshold_line);
  switch_trigger(false);
  EXPECT_TRUE(app->trigger_threshold_line) << "no redraw of its own";
  redraw();
  EXPECT_FALSE(app->trigger_threshold_line);
  for (const auto& line : app->ax->lines()) EXPECT_NE(line->kind(), plot::LineKind::kHorizontal);
}

TEST_F(TriggerTest, AThresholdThatDoesNotReadPutsTheLastValidOneBack) {
  start_at();
  app->trigger_thresh_var->set_text("7.5");
  app->update_trigger_threshold();
  EXPECT_EQ(app->trigger.trigger_threshold(), 7.5);
  for (const char* text : {"", "abc", "nan", "1,5"}) {
    app->trigger_thresh_var->set_text(text);
    app->update_trigger_threshold();
    EXPECT_EQ(app->trigger.trigger_threshold(), 7.5) << text;
    EXPECT_EQ(app->trigger_thresh_var->text().toStdString(), "7.5") << text;
  }
  app->trigger_edge_var->set("falling");
  app->update_trigger_edge();
  EXPECT_EQ(app->trigger.trigger_edge(), "falling");
}

TEST_F(TriggerTest, TheSweepGapBlanksTheWritePositionWhenTheWindowIsFull) {
  start_at();
  app->plot_xaxis_var->set("Sample");
  std::vector<double> ramp;
  for (int i = 0; i < 200; ++i) ramp.push_back(i % 2 == 0 ? 0.0 : 10.0);
  receive_values(ramp);
  switch_trigger(true);  // a full window arms at once; threshold 8 from the maximum 10
  ASSERT_TRUE(app->trigger.trigger_sweep_complete());
  receive_values({0, 10});  // a rising crossing: sweeping at position 0, plot_data still the old sweep
  ASSERT_FALSE(app->trigger.trigger_sweep_complete());
  ASSERT_EQ(app->trigger.trigger_sweep_position(), 0u);
  redraw();
  const std::vector<double>& y = app->plot_line->ydata();
  ASSERT_EQ(y.size(), 200u);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(std::isnan(y[i])) << "gap of 4 at the start, index " << i;
  EXPECT_FALSE(std::isnan(y[4]));
  EXPECT_FALSE(std::isnan(y[199]));
}

// A device sends a square wave (20 rows low, 20 high) with the row's number in the second column.
// With 100 samples and threshold 5, every sweep starts right after a rising edge: the crossing
// at row 20 records rows 21..120, the next edge after that (160) records 161..260, and so on;
// the last, at row 980, has recorded rows 981..999 when the data end.
TEST_F(TriggerTest, SweepsOfADeviceSquareWaveStartRightAfterEachRisingEdge) {
  start();
  app->sample_size_var->set(100);
  app->update_plot_sample_size();
  switch_trigger(true);
  app->trigger_thresh_var->set_text("5");
  app->update_trigger_threshold();
  FakeDevice device;
  app->port_var->set(device.path());
  app->toggle_connection();
  ASSERT_TRUE(boxes.empty());
  std::string data;
  for (int i = 0; i < 1000; ++i)
    data += std::string((i / 20) % 2 == 1 ? "10," : "0,") + std::to_string(i) + "\n";
  device.write(data);
  ASSERT_TRUE(run_until([&] { return app->raw_plot_data.size() == 1000; }, std::chrono::seconds(10)));
  EXPECT_FALSE(app->trigger.trigger_sweep_complete());
  EXPECT_EQ(app->trigger.trigger_sweep_position(), 19u);
  ASSERT_EQ(app->plot_data.size(), 19u);
  for (std::size_t k = 0; k < 19; ++k) EXPECT_EQ(app->plot_data[k].values()[1], 981.0 + k);
  // The rest of the sweep still holds the previous one, which started after the edge at 860.
  const PlotRows& sweep = app->trigger.trigger_plot_data();
  ASSERT_EQ(sweep.size(), 100u);
  EXPECT_EQ(sweep[19].values()[1], 880.0);
  EXPECT_EQ(sweep[99].values()[1], 960.0);
}

// Switching on over a window of many rows reads them a step per event while the rows received
// meanwhile wait: the trigger then ends as switching on at once and receiving those rows after.
TEST_F(TriggerTest, SwitchingOnOverManyRowsEndsAsSwitchingOnAtOnce) {
  struct Outcome {
    std::vector<std::vector<double>> plot_rows, sweep;
    std::size_t raw_rows = 0, position = 0;
    bool enabled = false, complete = false;
    std::string threshold;
    bool operator==(const Outcome&) const = default;
  };
  const auto values = [](const auto& rows) {
    std::vector<std::vector<double>> out;
    for (const PlotRow& row : rows) out.emplace_back(row.begin(), row.end());
    return out;
  };
  const auto wave = [](int from, int count) {
    std::vector<double> out;
    for (int i = from; i < from + count; ++i) out.push_back(i % 40 < 20 ? 0.0 : 10.0 + i % 7);
    return out;
  };
  enum class Meanwhile { nothing, clear_data, switch_off };
  const auto run = [&](std::size_t step, Meanwhile meanwhile) {
    start_at();
    app->max_lines_var->set(100'000);
    app->update_max_lines();
    app->sample_size_var->set(300);
    app->update_plot_sample_size();
    receive_values(wave(0, 900));
    app->plot_rows_per_step = step;
    switch_trigger(true);
    EXPECT_EQ(app->trigger_switching_on(), step < 900);
    receive_values(wave(900, 250));
    if (meanwhile == Meanwhile::clear_data) app->clear_data();
    if (meanwhile == Meanwhile::switch_off) switch_trigger(false);
    receive_values(wave(1150, 250));
    for (int events = 0; app->trigger_switching_on() && events < 100; ++events)
      QCoreApplication::processEvents();
    EXPECT_FALSE(app->trigger_switching_on());
    const TriggerSweep& t = app->trigger;
    return Outcome{values(app->plot_data),
                   values(t.trigger_plot_data()),
                   app->raw_plot_data.size(),
                   t.trigger_sweep_position(),
                   t.trigger_enabled(),
                   t.trigger_sweep_complete(),
                   app->trigger_thresh_var->text().toStdString()};
  };
  const Outcome at_once = run(1'000'000, Meanwhile::nothing);
  const Outcome in_steps = run(100, Meanwhile::nothing);
  EXPECT_TRUE(in_steps == at_once) << "rows " << in_steps.plot_rows.size() << " / "
                                   << at_once.plot_rows.size() << ", position " << in_steps.position << " / "
                                   << at_once.position;
  EXPECT_TRUE(in_steps.enabled);
  EXPECT_EQ(in_steps.threshold, "13");
  // Clear Data before it was on: the rows read are gone with the rest, so the trigger comes on over
  // no rows (the threshold stays as the user left it), and only the rows received after the clear
  // reach it.
  const Outcome cleared = run(100, Meanwhile::clear_data);
  EXPECT_TRUE(cleared.enabled);
  EXPECT_EQ(cleared.threshold, "0.0");
  EXPECT_EQ(cleared.raw_rows, 250u);
  // Switched off before it was on: the trigger never took the rows, which are all drawn as received.
  const Outcome off = run(100, Meanwhile::switch_off);
  EXPECT_FALSE(off.enabled);
  EXPECT_EQ(off.raw_rows, 1400u);
  ASSERT_EQ(off.plot_rows.size(), 1400u);
  for (std::size_t i = 0; i < off.plot_rows.size(); ++i) {
    ASSERT_EQ(off.plot_rows[i], std::vector<double>{wave(0, 1400)[i]}) << i;
  }
}

}  // namespace
}  // namespace brenvix::test
