// The FFT tab through the application object: what a redraw puts on the axes for each setting,
// the Fs fields' handler and the bindings of the tab's controls.
#include <QSplitter>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "tests/window/analysis_tab_fixture.h"
#include "ui/any_text_spinbox.h"
#include "ui/choice_combobox.h"
#include "ui/plot/figure_canvas.h"
#include "ui/settings_variable.h"

namespace brenvix::test {
namespace {

constexpr double kPi = 3.14159265358979323846;

class SpectrumTabTest : public AnalysisTabTest {};

// 200 values of a sine of `hz` sampled at `fs`.
std::vector<double> sine(double hz, double fs, std::size_t n = 200) {
  // With hz = 10 and fs = 100 a period takes 10 samples, so 200 values hold 20 whole periods and
  // the sine falls exactly on bin 20.
  std::vector<double> y(n);
  for (std::size_t i = 0; i < n; ++i) y[i] = std::sin(2 * kPi * hz * static_cast<double>(i) / fs);
  return y;
}

TEST_F(SpectrumTabTest, SineAtFs100PeaksAtItsFrequency) {
  SerialPlotter& a = start_views();
  add_column(sine(10.0, 100.0));
  a.sampling_freq_var->set(100.0);
  a.update_fft();
  // The redraw hands its calculation to a job; the line and the axes are checked only after the
  // jobs have finished.
  a.finish_analysis_jobs();

  ASSERT_TRUE(a.fft_line);
  const auto& freq = a.fft_line->xdata();
  const auto& mag = a.fft_line->ydata();
  ASSERT_EQ(freq.size(), 100u) << "200 values give 101 bins, bin 0 left out";
  // Bins lie fs / N = 100 / 200 = 0.5 Hz apart. With bin 0 left out, the first is at 0.5 Hz and
  // the hundredth at 50 Hz, half the sampling frequency.
  EXPECT_DOUBLE_EQ(freq.front(), 0.5);
  EXPECT_DOUBLE_EQ(freq.back(), 50.0);
  // The index is one less than the bin number because bin 0 is missing: the peak in bin 20 is
  // found at index 19. The symmetric Hann window sums to 199 / 2 = 99.5 over 200 values, and a
  // sine of amplitude 1 shows half of that, about 49.75.
  const auto peak = std::max_element(mag.begin(), mag.end()) - mag.begin();
  EXPECT_DOUBLE_EQ(freq[static_cast<std::size_t>(peak)], 10.0);
  EXPECT_NEAR(mag[static_cast<std::size_t>(peak)], 49.7499, 1e-4) << "about N/4 under the Hann window";

  const plot::Axes& ax = *a.fft_ax;
  EXPECT_EQ(ax.lines().size(), 1u);
  EXPECT_EQ(ax.get_title(), "FFT Spectrum (Fs=100 Hz, DC removed)");
  EXPECT_EQ(ax.get_xlabel(), "Frequency (Hz)");
  EXPECT_EQ(ax.get_ylabel(), "Magnitude");
  EXPECT_EQ(ax.grid_style(), (plot::GridStyle{.major = true, .minor = true, .alpha = 0.3}));
  // The x range runs from the first drawn frequency to the last, with no margin on either side.
  EXPECT_EQ(ax.get_xlim(), (plot::Range{0.5, 50.0}));
  EXPECT_EQ(ax.get_xscale(), plot::Scale::kLinear);
  EXPECT_EQ(ax.get_yscale(), plot::Scale::kLog);
  EXPECT_EQ(a.fft_line->style().color, plot::colours::kTabOrange);
  EXPECT_EQ(a.fft_line->style().linewidth, 1.0);
  EXPECT_EQ(a.last_fft_update, now);
}

TEST_F(SpectrumTabTest, LaterRedrawsReuseTheLineAndRefitOnlyY) {
  SerialPlotter& a = start_views();
  a.sampling_freq_var->set(100.0);
  add_column(sine(10.0, 100.0));
  a.update_fft();
  a.finish_analysis_jobs();
  ASSERT_TRUE(a.fft_line);
  const auto line = a.fft_line;

  a.raw_plot_data.clear();
  // Both length and loudness change. 100 values at Fs 100 give bins 1 Hz apart, 50 of them without
  // bin 0, and the eightfold amplitude lifts the peak from about 50 to about 198 in spite of the
  // shorter window.
  std::vector<double> louder = sine(10.0, 100.0, 100);
  for (double& v : louder) v *= 8.0;
  add_column(louder);
  // Moves the test clock past the redraw interval; an ordinary update_fft() that comes too soon
  // after the last one is skipped.
  now += 200;
  a.update_fft();
  a.finish_analysis_jobs();

  EXPECT_EQ(a.fft_line, line);
  EXPECT_EQ(a.fft_ax->lines().size(), 1u);
  EXPECT_EQ(a.fft_line->xdata().size(), 50u);
  EXPECT_EQ(a.fft_ax->get_xlim(), (plot::Range{1.0, 50.0}))
      << "100 values at Fs 100: bins 1 .. 50 Hz, the x range set anew";
  EXPECT_EQ(a.fft_ax->get_xlim().hi, a.fft_line->xdata().back());
  const double top = *std::max_element(a.fft_line->ydata().begin(), a.fft_line->ydata().end());
  EXPECT_GE(a.fft_ax->get_ylim().hi, top) << "the y range follows the louder signal";
}

// What the settings give one redraw: title, axis scales.
struct SettingsCase {
  const char* name;
  const char* fs_text;
  const char* scale;
  const char* title;
  plot::Scale x_scale;
  plot::Scale y_scale;
};

// The scale choice is split at its dashes: the first part sets the x axis, the second the y axis,
// and a third is ignored, so "log-log-linear" gives two log axes. Only the exact word "log"
// counts, which is why "LOG-LOG" ends up linear on both.
TEST_F(SpectrumTabTest, SettingsAsReadAtTheRedraw) {
  using plot::Scale;
  // The title shows Fs with three significant digits, switching to an exponent from 1000 upwards:
  // 250 stays "250", while 44100 becomes "4.41e+04". Text that is no number, zero and negative
  // values are all drawn as Fs = 1.
  const SettingsCase cases[] = {
      {"fs 1000", "1000", "linear-log", "FFT Spectrum (Fs=1e+03 Hz, DC removed)", Scale::kLinear,
       Scale::kLog},
      {"fs 44100", "44100", "linear-log", "FFT Spectrum (Fs=4.41e+04 Hz, DC removed)", Scale::kLinear,
       Scale::kLog},
      {"fs 0.5", "0.5", "linear-log", "FFT Spectrum (Fs=0.5 Hz, DC removed)", Scale::kLinear, Scale::kLog},
      {"fs 250", "250", "linear-log", "FFT Spectrum (Fs=250 Hz, DC removed)", Scale::kLinear, Scale::kLog},
      {"fs letters", "abc", "linear-log", "FFT Spectrum (Fs=1 Hz, DC removed)", Scale::kLinear, Scale::kLog},
      {"fs empty", "", "linear-log", "FFT Spectrum (Fs=1 Hz, DC removed)", Scale::kLinear, Scale::kLog},
      {"fs zero", "0", "linear-log", "FFT Spectrum (Fs=1 Hz, DC removed)", Scale::kLinear, Scale::kLog},
      {"fs negative", "-5", "linear-log", "FFT Spectrum (Fs=1 Hz, DC removed)", Scale::kLinear, Scale::kLog},
      {"log-log", "1", "log-log", "FFT Spectrum (Fs=1 Hz, DC removed)", Scale::kLog, Scale::kLog},
      {"log-linear", "1", "log-linear", "FFT Spectrum (Fs=1 Hz, DC removed)", Scale::kLog, Scale::kLinear},
      {"linear-linear", "1", "linear-linear", "FFT Spectrum (Fs=1 Hz, DC removed)", Scale::kLinear,
       Scale::kLinear},
      {"capitals", "1", "LOG-LOG", "FFT Spectrum (Fs=1 Hz, DC removed)", Scale::kLinear, Scale::kLinear},
      {"more parts", "1", "log-log-linear", "FFT Spectrum (Fs=1 Hz, DC removed)", Scale::kLog, Scale::kLog},
  };
  SerialPlotter& a = start_views();
  add_column(sine(3.0, 100.0));
  for (const SettingsCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Set as text and not as a number, so the variable can hold what a user may type, "abc"
    // included.
    a.sampling_freq_var->set_text(c.fs_text);
    a.fft_scale_var->set(c.scale);
    now += 200;
    a.update_fft();
    a.finish_analysis_jobs();
    EXPECT_EQ(a.fft_ax->get_title(), c.title);
    EXPECT_EQ(a.fft_ax->get_xscale(), c.x_scale);
    EXPECT_EQ(a.fft_ax->get_yscale(), c.y_scale);
    EXPECT_EQ(a.sampling_freq_var->text().toStdString(), c.fs_text) << "the redraw leaves Fs as typed";
  }
}

// The window is chosen by its exact name: a constant signal shows the window's own spectrum, which
// is zero beyond bin 0 only for the rectangular window.
struct WindowCase {
  const char* choice;
  double first_bin;  // |X_1| for 200 ones, worked out from the window's definition
};

TEST_F(SpectrumTabTest, WindowChosenByExactName) {
  // The ones are not reduced by their mean before the window is applied, or every window would
  // give zeros here; the constant part disappears from the plot because bin 0 is left out. A name
  // in the wrong case is no error and acts like "None".
  const WindowCase cases[] = {
      {"Hann", 50.1233}, {"Hamming", 46.1134}, {"Bartlett", 40.7305},
      {"None", 0.0},     {"hann", 0.0},        {"HAMMING", 0.0},
      {"", 0.0},
  };
  SerialPlotter& a = start_views();
  add_column(std::vector<double>(200, 1.0));
  for (const WindowCase& c : cases) {
    SCOPED_TRACE(c.choice);
    a.fft_window_var->set(c.choice);
    now += 200;
    a.update_fft();
    a.finish_analysis_jobs();
    ASSERT_TRUE(a.fft_line);
    EXPECT_NEAR(a.fft_line->ydata().front(), c.first_bin, 1e-4);
    // The tolerance of 1e-4 is too loose to tell zero from a small leak, so the rectangular cases
    // get a tighter bound. They are not compared with 0 itself because magnitudes are raised to at
    // least 1e-12.
    if (c.first_bin == 0.0) {
      EXPECT_LT(a.fft_line->ydata().front(), 1e-9);
    }
  }
}

TEST_F(SpectrumTabTest, MagnitudesFlooredAtOneTrillionth) {
  SerialPlotter& a = start_views();
  a.fft_window_var->set("None");
  a.fft_scale_var->set("log-log");
  add_column(std::vector<double>(200, 1.0));
  a.update_fft();
  a.finish_analysis_jobs();
  ASSERT_TRUE(a.fft_line);
  for (double m : a.fft_line->ydata()) EXPECT_GE(m, 1e-12);
  // Ones under a rectangular window leave nothing but rounding noise beyond bin 0. The smallest
  // value can be compared exactly because it is the floor itself and not the result of a
  // calculation.
  EXPECT_EQ(*std::min_element(a.fft_line->ydata().begin(), a.fft_line->ydata().end()), 1e-12);
  EXPECT_LE(a.fft_ax->get_ylim().lo, 1e-12) << "the log axis reaches down to the floor";
}

TEST_F(SpectrumTabTest, WindowTakesNewestValuesOfLongEnoughRows) {
  SerialPlotter& a = start_views();
  a.plot_column = 1;
  a.plot_sample_size = 4;
  // Column 1 receives 9, 9, 1, 2, 3, 4, and a window of four takes the newest: 1, 2, 3, 4. The
  // nines would show up if older values were used. The short row must not use up a place either,
  // or the window would come out one value short.
  for (double v : {9.0, 9.0, 1.0, 2.0}) add_row({0.0, v});
  add_row({7.0});  // too short for column 1: skipped
  for (double v : {3.0, 4.0}) add_row({0.0, v});
  a.fft_window_var->set("None");
  a.fft_scale_var->set("linear-linear");
  a.update_fft();
  a.finish_analysis_jobs();
  ASSERT_TRUE(a.fft_line);
  // x = 1, 2, 3, 4: |X_1| = |-2 + 2i|, |X_2| = 2.
  ASSERT_EQ(a.fft_line->ydata().size(), 2u);
  // X_1 = 1 - 2i - 3 + 4i = -2 + 2i, with magnitude sqrt(8), about 2.83, and X_2 = 1 - 2 + 3 - 4 =
  // -2. Four values have bins 0 to 2, so two remain without bin 0.
  EXPECT_NEAR(a.fft_line->ydata()[0], std::sqrt(8.0), 1e-12);
  EXPECT_NEAR(a.fft_line->ydata()[1], 2.0, 1e-12);
}

TEST_F(SpectrumTabTest, InfiniteFsDrawsNothingAndSaysWhyUntilChanged) {
  write_config(R"({"sampling_freq": "inf"})");
  SerialPlotter& a = start_views();
  add_column(sine(3.0, 100.0));
  // Infinity passes the test for positive numbers that replaces bad values by 1, so it reaches the
  // redraw and fails there. A direct caller gets the exception, and the axes' title gives the
  // reason.
  EXPECT_THROW(a.update_fft(), std::invalid_argument);
  EXPECT_FALSE(a.fft_line) << "nothing drawn";
  EXPECT_NE(a.fft_ax->get_title().find("Fs=inf"), std::string::npos) << a.fft_ax->get_title();
  EXPECT_EQ(a.last_fft_update, now) << "the failed request still used up the interval";

  reports.clear();
  // Through the signal the same failure does not reach the emitter as an exception: it is reported
  // on standard error with the handler's name.
  emit a.sampling_freq_spin->applied();  // inf is no bad value for the handler: it stays
  const std::string reported = standard_error();
  EXPECT_NE(reported.find("update_sampling_freq"), std::string::npos) << reported;
  EXPECT_EQ(a.sampling_freq_var->text().toStdString(), "inf");

  // After a failed redraw a usable Fs is enough to recover; no restart and no new data are needed.
  a.sampling_freq_var->set(10.0);
  emit a.sampling_freq_spin->applied();
  a.finish_analysis_jobs();
  ASSERT_TRUE(a.fft_line);
  EXPECT_EQ(a.fft_ax->get_title(), "FFT Spectrum (Fs=10 Hz, DC removed)");
}

TEST_F(SpectrumTabTest, ScaleWithoutDashKeepsThePreviousDrawing) {
  SerialPlotter& a = start_views();
  add_column(sine(3.0, 100.0));
  a.update_fft();
  a.finish_analysis_jobs();
  ASSERT_TRUE(a.fft_line);
  // A copy, since a redraw would change the line's values in place. The data is then swapped for
  // another sine, so a redraw that got as far as the line would be noticed.
  const std::vector<double> before = a.fft_line->ydata();
  a.fft_scale_var->set("log");
  a.raw_plot_data.clear();
  add_column(sine(7.0, 100.0));
  now += 200;
  // "log" has no second part for the y axis. The exception has to come before the line is touched,
  // so that the old curve stays and only the title tells what is wrong.
  EXPECT_THROW(a.update_fft(), std::invalid_argument);
  EXPECT_EQ(a.fft_line->ydata(), before);
  EXPECT_NE(a.fft_ax->get_title().find("\"log\""), std::string::npos) << a.fft_ax->get_title();
}

// The Fs fields' handler: what it writes back into both fields.
struct FsCase {
  const char* typed;
  const char* shown_after;
};

TEST_F(SpectrumTabTest, ApplyingFsWritesOneForBadValuesIntoBothFields) {
  // A bad value is replaced by "1.0" in the shared variable, and so in both fields. A usable one
  // stays exactly as typed, blanks and exponent included: " 2e3 " is read as 2000 but not
  // rewritten.
  const FsCase cases[] = {
      {"abc", "1.0"}, {"0", "1.0"}, {"-2.5", "1.0"},    {"", "1.0"},
      {"nan", "1.0"}, {"50", "50"}, {" 2e3 ", " 2e3 "},
  };
  SerialPlotter& a = start_views();
  add_column(sine(3.0, 100.0));
  for (const FsCase& c : cases) {
    SCOPED_TRACE(c.typed);
    a.sampling_freq_var->set_text(c.typed);
    a.update_sampling_freq();
    a.finish_analysis_jobs();
    EXPECT_EQ(a.sampling_freq_spin->text().toStdString(), c.shown_after);
    EXPECT_EQ(a.plot_sampling_freq_spin->text().toStdString(), c.shown_after);
    EXPECT_EQ(a.last_fft_update, now) << "forced redraw, whatever the time since the last one";
  }
  EXPECT_EQ(a.fft_ax->get_title(), "FFT Spectrum (Fs=2e+03 Hz, DC removed)");
}

// Each control's event reaches its handler, which forces a redraw inside the interval.
TEST_F(SpectrumTabTest, ControlsForceARedrawInsideTheInterval) {
  SerialPlotter& a = start_views();
  add_column(sine(3.0, 100.0));
  a.update_fft();
  a.finish_analysis_jobs();
  ASSERT_EQ(a.fft_ax->get_xscale(), plot::Scale::kLinear);

  // Steps of 50 ms stay inside the interval, so an ordinary redraw would be skipped and a changed
  // plot shows that the handler forced one.
  now += 50;
  const int log_linear = a.fft_scale_combo->findText("log-linear");
  // Emitting the signal stands for a user's pick. The entry's text must be in the variable before
  // the redraw reads it, or the plot would still use the old scale.
  emit a.fft_scale_combo->entry_chosen(log_linear);
  a.finish_analysis_jobs();
  EXPECT_EQ(a.fft_scale_var->get(), "log-linear");
  EXPECT_EQ(a.fft_ax->get_xscale(), plot::Scale::kLog);
  EXPECT_EQ(a.fft_ax->get_yscale(), plot::Scale::kLinear);

  now += 50;
  emit a.fft_window_combo->entry_chosen(a.fft_window_combo->findText("None"));
  a.finish_analysis_jobs();
  EXPECT_EQ(a.fft_window_var->get(), "None");
  EXPECT_EQ(a.last_fft_update, now);

  now += 50;
  a.sampling_freq_var->set_text("25");
  // The Fs field on the plot tab drives the FFT too, as both fields share one variable and one
  // handler.
  emit a.plot_sampling_freq_spin->applied();
  a.finish_analysis_jobs();
  EXPECT_EQ(a.fft_ax->get_title(), "FFT Spectrum (Fs=25 Hz, DC removed)");
  now += 50;
  a.sampling_freq_var->set_text("xyz");
  emit a.sampling_freq_spin->applied();
  a.finish_analysis_jobs();
  EXPECT_EQ(a.plot_sampling_freq_spin->text().toStdString(), "1.0");
  EXPECT_EQ(a.fft_ax->get_title(), "FFT Spectrum (Fs=1 Hz, DC removed)");
}

TEST_F(SpectrumTabTest, FigureIsOneAxesInTheTabsPane) {
  SerialPlotter& a = start_views();
  ASSERT_NE(a.fft_canvas, nullptr);
  EXPECT_EQ(a.fft_fig, &a.fft_canvas->figure());
  EXPECT_EQ(a.fft_fig->rows(), 1);
  EXPECT_EQ(a.fft_canvas->sizeHint(), QSize(600, 250));
  EXPECT_EQ(a.fft_paned->count(), 1);
  EXPECT_EQ(a.fft_paned->widget(0), a.fft_canvas_widget);
  // Before the first redraw the axes exist but are bare: the line is created only once there is
  // something to draw.
  EXPECT_FALSE(a.fft_line);
  EXPECT_TRUE(a.fft_ax->lines().empty());
  EXPECT_EQ(a.fft_ax->get_title(), "");
}

}  // namespace
}  // namespace brenvix::test
