// The Wavelet and EMD tabs through the application object: the rows a redraw shows for each
// setting, the console lines of a refused decomposition, unreadable settings, the bindings and
// the tall figures' geometry.
#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "tests/signals.h"
#include "tests/window/analysis_tab_fixture.h"
#include "ui/any_text_spinbox.h"
#include "ui/choice_combobox.h"
#include "ui/settings_variable.h"

namespace brenvix::test {
namespace {

using Labels = std::vector<std::string>;

// The usual order in these tests is to add values, move `now` on by at least the view's interval,
// request the redraw and call finish_analysis_jobs() before looking at the axes. Without the step
// in time the request is dropped, and without the last call the result may not have been drawn
// yet.
class DecompositionTabsTest : public AnalysisTabTest {
 protected:
  // 200 values with structure at several scales.
  static std::vector<double> live_like() {
    return sines_plus_noise(200, {{1.0, 2.0}, {0.6, 11.0}, {0.3, 37.0}}, 0.05, 11);
  }
};

// What one level gives the Wavelet view (db4, 200 values).
struct LevelCase {
  // The level is text, as a user would type it, so that fractions and blanks can be tried as well.
  const char* level;
  Labels labels;  // of the shown rows, top to bottom
};

TEST_F(DecompositionTabsTest, WaveletRowsForEachLevel) {
  // The level is cut to a whole number, so "2.7" gives two details. Twelve rows are available:
  // level 10 fills them exactly with the original, ten details and A10. Level 12 would need
  // fourteen, so D11 and D12 are left out and the last row still shows A12.
  const LevelCase cases[] = {
      {"4", {"Original", "D1", "D2", "D3", "D4", "A4"}},
      {"1", {"Original", "D1", "A1"}},
      {"2.7", {"Original", "D1", "D2", "A2"}},
      {" 3 ", {"Original", "D1", "D2", "D3", "A3"}},
      {"0", {"Original", "A0"}},
      {"10", {"Original", "D1", "D2", "D3", "D4", "D5", "D6", "D7", "D8", "D9", "D10", "A10"}},
      {"12", {"Original", "D1", "D2", "D3", "D4", "D5", "D6", "D7", "D8", "D9", "D10", "A12"}},
  };
  SerialPlotter& a = start_views();
  const std::vector<double> signal = live_like();
  add_column(signal);
  for (const LevelCase& c : cases) {
    SCOPED_TRACE(c.level);
    a.wavelet_level_var->set_text(c.level);
    // Exactly the Wavelet interval, so the request is accepted for each case in the shared window.
    now += 1000;
    a.update_wavelet();
    a.finish_analysis_jobs();
    ASSERT_EQ(a.wavelet_axes.size(), 12u);
    EXPECT_EQ(shown_labels(a.wavelet_axes), c.labels);
    const std::size_t shown = c.labels.size();
    // Goes over the hidden rows too: after the six rows of level 4, level 1 needs three, and the
    // other three must have lost their lines as well as their visibility.
    for (std::size_t k = 0; k < 12; ++k) {
      const plot::Axes& ax = *a.wavelet_axes[k];
      EXPECT_EQ(ax.get_visible(), k < shown) << "row " << k;
      EXPECT_EQ(ax.lines().size(), k < shown ? 1u : 0u) << "row " << k;
      if (k >= shown) continue;
      const plot::Line& line = *ax.lines().front();
      // Black for the original, blue for the approximation in the last shown row, red for the
      // details between. At level 0 row 1 is already the last one, so it is blue.
      const plot::Colour colour = k == 0           ? plot::colours::kBlack
                                  : k + 1 == shown ? plot::colours::kBlue
                                                   : plot::colours::kRed;
      EXPECT_EQ(line.style().color, colour) << "row " << k;
      EXPECT_EQ(line.style().linewidth, 0.5);
      EXPECT_EQ(line.xdata().front(), 0.0);
      EXPECT_EQ(line.xdata().back(), 199.0) << "every row spans the signal's samples";
      EXPECT_EQ(ax.grid_style(), (plot::GridStyle{.major = true, .minor = false, .alpha = 0.3}));
      EXPECT_EQ(ax.get_xlim(), (plot::Range{0.0, 199.0}));
    }
    EXPECT_EQ(a.wavelet_axes[0]->get_title(), "Wavelet Decomposition (db4)");
    // The first row shows the input unchanged, hence the exact comparison.
    EXPECT_EQ(first_line_y(*a.wavelet_axes[0]), signal);
    EXPECT_EQ(a.wavelet_axes[11]->get_xlabel(), "Sample") << "also when the 12th row is hidden";
    for (std::size_t k = 0; k < 11; ++k) EXPECT_EQ(a.wavelet_axes[k]->get_xlabel(), "");
  }
}

TEST_F(DecompositionTabsTest, LevelZeroRepeatsTheSignalAsTheApproximation) {
  SerialPlotter& a = start_views();
  add_column(live_like());
  a.wavelet_level_var->set(0);
  a.update_wavelet();
  a.finish_analysis_jobs();
  // With no level to split off, rows 0 and 1 are the original and A0, and they must agree to the
  // last bit.
  EXPECT_EQ(first_line_y(*a.wavelet_axes[1]), first_line_y(*a.wavelet_axes[0]));
}

// A decomposition that refuses its input prints one line and keeps the drawing it had.
struct RefusalCase {
  const char* name;
  const char* wavelet;
  const char* level;
  // A part of the message that names the refused value; the rest of the wording is left open.
  const char* message_part;
};

TEST_F(DecompositionTabsTest, RefusedWaveletPrintsItsLineAndKeepsTheDrawing) {
  // Each case sets both the wavelet and the level, because the settings of the case before stay in
  // the window. The last one therefore has to put the level back to 4, or it could be refused for
  // 1001 instead of for its wavelet.
  const RefusalCase cases[] = {
      {"negative level", "db4", "-1", "Level value of -1"},
      {"level above the bound", "db4", "1001", "Level value of 1001"},
      {"unknown wavelet", "db99", "4", "db99"},
  };
  SerialPlotter& a = start_views();
  add_column(live_like());
  a.update_wavelet();
  a.finish_analysis_jobs();
  const Labels before = shown_labels(a.wavelet_axes);
  const std::vector<double> d1 = first_line_y(*a.wavelet_axes[1]);
  // Original, D1 to D4 and A4: the window starts with level 4. This drawing is what must survive
  // the refusals.
  ASSERT_EQ(before.size(), 6u);
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    a.wavelet_type_var->set(c.wavelet);
    a.wavelet_level_var->set_text(c.level);
    now += 1000;
    // Drops earlier reports, so that the line count below covers this request alone.
    reports.clear();
    EXPECT_NO_THROW(a.update_wavelet());
    a.finish_analysis_jobs();
    const std::string out = standard_output();
    // rfind with position 0 can match at the very start only, so 0 means that the output begins
    // with this text.
    EXPECT_EQ(out.rfind("Wavelet decomposition error: ", 0), 0u) << out;
    EXPECT_NE(out.find(c.message_part), std::string::npos) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_EQ(shown_labels(a.wavelet_axes), before);
    EXPECT_EQ(first_line_y(*a.wavelet_axes[1]), d1);
    // The time stamp is taken although nothing was drawn: a refused request uses up the interval,
    // which keeps a bad setting from printing its line at every refresh.
    EXPECT_EQ(a.last_wavelet_update, now);
  }
}

TEST_F(DecompositionTabsTest, RefusedEmdPrintsItsLineAndKeepsTheDrawing) {
  SerialPlotter& a = start_views();
  add_column(live_like());
  a.update_emd();
  a.finish_analysis_jobs();
  const Labels before = shown_labels(a.emd_axes);
  ASSERT_GE(before.size(), 2u);
  // One infinite value after a good drawing is enough to have the whole signal refused.
  add_row({std::numeric_limits<double>::infinity()});
  now += 1500;
  reports.clear();
  EXPECT_NO_THROW(a.update_emd());
  a.finish_analysis_jobs();
  const std::string out = standard_output();
  EXPECT_EQ(out, "EMD decomposition error: `y` must contain only finite values.\n");
  // The number of modes depends on the signal, so the labels are compared with those seen before,
  // not with a fixed list.
  EXPECT_EQ(shown_labels(a.emd_axes), before);
}

// A setting that is no whole number ends the request with an error for the caller's guard: no
// console line, nothing cleared or drawn, the time stamp taken.
struct UnreadableCase {
  const char* name;
  const char* text;
};

TEST_F(DecompositionTabsTest, UnreadableIntegerSettingsDrawAndPrintNothing) {
  // "inf" and "nan" are readable as floating-point numbers, unlike the first two, but have no
  // whole number to be cut to.
  const UnreadableCase cases[] = {{"empty", ""}, {"letters", "abc"}, {"infinity", "inf"}, {"nan", "nan"}};
  SerialPlotter& a = start_views();
  add_column(live_like());
  for (const UnreadableCase& c : cases) {
    SCOPED_TRACE(c.name);
    a.wavelet_level_var->set_text(c.text);
    a.emd_max_imf_var->set_text(c.text);
    // The longer of the two intervals, so that both views accept the request and get as far as
    // reading their setting.
    now += 1500;
    reports.clear();
    // Called directly, the update lets the error out to its caller. The same error through the
    // spinbox signals below is caught and reported on standard error under the name of the update.
    EXPECT_THROW(a.update_wavelet(), std::invalid_argument);
    EXPECT_THROW(a.update_emd(), std::invalid_argument);
    EXPECT_EQ(a.last_wavelet_update, now);
    EXPECT_EQ(a.last_emd_update, now);

    // The failed calls above took their time stamps, so without this step the signals would be
    // dropped before the settings are read, and nothing would be reported.
    now += 1500;
    emit a.wavelet_level_spin->applied();
    a.finish_analysis_jobs();
    emit a.emd_max_imf_spin->applied();
    a.finish_analysis_jobs();
    const std::string err = standard_error();
    EXPECT_EQ(standard_output(), "");
    EXPECT_NE(err.find("update_wavelet"), std::string::npos) << err;
    EXPECT_NE(err.find("update_emd"), std::string::npos) << err;
    // No case in this test draws, so the axes must still be as they were created: without lines
    // and all visible.
    for (const auto* axes : {&a.wavelet_axes, &a.emd_axes}) {
      for (const plot::Axes* ax : *axes) {
        EXPECT_TRUE(ax->lines().empty());
        EXPECT_TRUE(ax->get_visible()) << "not even cleared or hidden";
      }
    }
  }
}

// What the EMD view shows: the modes in blue, the last shown row as the residue in red.
struct EmdCase {
  const char* name;
  std::vector<double> signal;
  const char* max_imf;
  const char* title;
  Labels labels;
};

// Rises steadily from 3.0 in steps of 0.5, so it has no turning point and offers no oscillation to
// split off: the view shows the original and a residue without modes.
std::vector<double> ramp(std::size_t n) {
  std::vector<double> y(n);
  for (std::size_t i = 0; i < n; ++i) y[i] = 0.5 * static_cast<double>(i) + 3.0;
  return y;
}

TEST_F(DecompositionTabsTest, EmdRowsAndTheirColours) {
  const std::vector<double> waves = sines_plus_noise(200, {{1.0, 2.0}, {0.6, 11.0}, {0.3, 37.0}}, 0.0, 1);
  // "2.7" is cut to 2, both for the number of modes and in the title.
  const EmdCase cases[] = {
      {"one row only", ramp(200), "5", "Empirical Mode Decomposition (Max IMF=5)", {"Original", "Residue"}},
      {"one mode", waves, "1", "Empirical Mode Decomposition (Max IMF=1)", {"Original", "IMF1", "Residue"}},
      {"cut toward zero",
       waves,
       "2.7",
       "Empirical Mode Decomposition (Max IMF=2)",
       {"Original", "IMF1", "IMF2", "Residue"}},
  };
  for (const EmdCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The first case starts the window and the later ones reuse it.
    SerialPlotter& a = app ? *app : start_views();
    // Without this the values of the next case would be appended to those of the last one.
    a.raw_plot_data.clear();
    add_column(c.signal);
    a.emd_max_imf_var->set_text(c.max_imf);
    now += 1500;
    a.update_emd();
    a.finish_analysis_jobs();
    ASSERT_EQ(a.emd_axes.size(), 17u);
    EXPECT_EQ(a.emd_axes[0]->get_title(), c.title);
    EXPECT_EQ(shown_labels(a.emd_axes), c.labels);
    const std::size_t shown = c.labels.size();
    // Starts at 1 to leave out the original. The last shown row is the residue in red and the
    // modes are blue, the reverse of the Wavelet view's details and approximation.
    for (std::size_t k = 1; k < shown; ++k) {
      const plot::Colour colour = k + 1 == shown ? plot::colours::kRed : plot::colours::kBlue;
      EXPECT_EQ(a.emd_axes[k]->lines().front()->style().color, colour) << "row " << k;
      EXPECT_EQ(a.emd_axes[k]->lines().front()->ydata().size(), c.signal.size()) << "row " << k;
    }
    EXPECT_FALSE(a.emd_axes[shown]->get_visible());
    EXPECT_EQ(a.emd_axes[16]->get_xlabel(), "Sample");
  }
}

TEST_F(DecompositionTabsTest, EmdWithoutLimitShowsEveryModeThenTheResidue) {
  SerialPlotter& a = start_views();
  add_column(live_like());
  // 0 lifts the limit on the number of modes.
  a.emd_max_imf_var->set(0);
  a.update_emd();
  a.finish_analysis_jobs();
  const Labels labels = shown_labels(a.emd_axes);
  // The original, at least one mode and the residue. How many modes there are is left to the
  // decomposition, so the loop below checks their numbering from IMF1 instead.
  ASSERT_GE(labels.size(), 3u);
  EXPECT_EQ(labels.back(), "Residue");
  for (std::size_t k = 1; k + 1 < labels.size(); ++k) EXPECT_EQ(labels[k], "IMF" + std::to_string(k));
  EXPECT_EQ(a.emd_axes[0]->get_title(), "Empirical Mode Decomposition (Max IMF=0)");
}

// The title shows Max IMFs as read, whatever the decomposition made of it.
TEST_F(DecompositionTabsTest, EmdTitleShowsMaxImfsAsRead) {
  SerialPlotter& a = start_views();
  add_column(live_like());
  for (const char* text : {"-3", "5000"}) {
    a.emd_max_imf_var->set_text(text);
    // The second text would otherwise fall inside the interval and leave the title of the first.
    now += 1500;
    a.update_emd();
    a.finish_analysis_jobs();
    EXPECT_EQ(a.emd_axes[0]->get_title(), std::string("Empirical Mode Decomposition (Max IMF=") + text + ")");
  }
}

// The views as one table: how to request a redraw, its time stamp and interval, and how many
// values it needs before it draws.
struct ViewCase {
  // Pointers to members let one test body serve the three views: (a.*v.update)() requests the
  // redraw and a.*v.stamp reads its time stamp.
  const char* name;
  void (SerialPlotter::*update)();
  double SerialPlotter::*stamp;
  double interval;
  std::size_t min_values;
  // Whether the view's axes hold any drawing.
  bool (*drawn)(const SerialPlotter&);
  // The data of the drawing, to tell one redraw from the next.
  std::vector<double> (*shown)(const SerialPlotter&);
};

// Intervals are in milliseconds of the test clock. For the two decompositions `shown` reads row 0,
// the original signal, which changes as soon as a redraw takes in new values. The FFT line is null
// until the first drawing, hence the checks.
const ViewCase kViews[] = {
    {"FFT", &SerialPlotter::update_fft, &SerialPlotter::last_fft_update, 200, 2,
     [](const SerialPlotter& a) { return static_cast<bool>(a.fft_line); },
     [](const SerialPlotter& a) { return a.fft_line ? a.fft_line->ydata() : std::vector<double>(); }},
    {"Wavelet", &SerialPlotter::update_wavelet, &SerialPlotter::last_wavelet_update, 1000, 8,
     [](const SerialPlotter& a) { return !a.wavelet_axes[0]->lines().empty(); },
     [](const SerialPlotter& a) { return first_line_y(*a.wavelet_axes[0]); }},
    {"EMD", &SerialPlotter::update_emd, &SerialPlotter::last_emd_update, 1500, 8,
     [](const SerialPlotter& a) { return !a.emd_axes[0]->lines().empty(); },
     [](const SerialPlotter& a) { return first_line_y(*a.emd_axes[0]); }},
};

TEST_F(DecompositionTabsTest, RateLimitOfEachView) {
  for (const ViewCase& v : kViews) {
    SCOPED_TRACE(v.name);
    SerialPlotter& a = app ? *app : start_views();
    a.raw_plot_data.clear();
    add_column(live_like());
    // Longer than the longest interval of 1500, so the first request of a view is accepted
    // whatever the case before did.
    const double start = now += 10'000;
    (a.*v.update)();
    a.finish_analysis_jobs();
    EXPECT_EQ(a.*v.stamp, start);
    const std::vector<double> first = v.shown(a);
    ASSERT_FALSE(first.empty());

    // Without new values a second drawing would equal the first, and the checks below could not
    // tell a dropped request from an accepted one.
    add_column({5.0, -5.0});  // new values in the window
    now = start + v.interval - 1;
    (a.*v.update)();
    a.finish_analysis_jobs();
    EXPECT_EQ(v.shown(a), first) << "dropped inside the interval";
    // A dropped request must leave the time stamp alone; if it moved, frequent requests would put
    // the next redraw off again and again.
    EXPECT_EQ(a.*v.stamp, start);

    // The bound is inclusive. For the FFT the request at start + 199 is dropped and the one at
    // start + 200 draws.
    now = start + v.interval;
    (a.*v.update)();
    a.finish_analysis_jobs();
    EXPECT_NE(v.shown(a), first) << "exactly one interval later it draws";
    EXPECT_EQ(a.*v.stamp, start + v.interval);
  }
}

TEST_F(DecompositionTabsTest, TooFewValuesDrawNothingYetUseUpTheInterval) {
  for (const ViewCase& v : kViews) {
    SCOPED_TRACE(v.name);
    AppTest::TearDown();  // a fresh window for each view: nothing drawn yet
    AppTest::SetUp();
    SerialPlotter& a = start_views();
    const std::vector<double> values = live_like();
    // One value short of the minimum: 1 for the FFT, 7 for the Wavelet and EMD views.
    add_column(std::vector<double>(values.begin(), values.begin() + static_cast<long>(v.min_values) - 1));
    (a.*v.update)();
    a.finish_analysis_jobs();
    EXPECT_FALSE(v.drawn(a));
    // The attempt counts for the rate limit although nothing was drawn.
    EXPECT_EQ(a.*v.stamp, now);

    // The next value of the same signal brings the rows to exactly the minimum, so from here on
    // only the interval can hold the drawing back.
    add_row({values[v.min_values - 1]});
    now += v.interval - 1;
    (a.*v.update)();
    a.finish_analysis_jobs();
    EXPECT_FALSE(v.drawn(a)) << "enough values now, but inside the interval";

    // Completes the interval counted from the first attempt, as the request just before it was
    // dropped and took no time stamp.
    now += 1;
    (a.*v.update)();
    a.finish_analysis_jobs();
    EXPECT_TRUE(v.drawn(a)) << v.min_values << " values are enough";
  }
}

// Frozen, no column, no rows: nothing happens, and the time stamp is not taken.
struct IdleCase {
  const char* name;
  void (*arrange)(SerialPlotter&);
};

TEST_F(DecompositionTabsTest, IdleConditionsTakeNoTimeStamp) {
  // Each of these alone must stop a view that could otherwise draw.
  const IdleCase cases[] = {
      {"frozen", [](SerialPlotter& a) { a.freeze_updates = true; }},
      {"no column", [](SerialPlotter& a) { a.plot_column.reset(); }},
      {"no rows", [](SerialPlotter& a) { a.raw_plot_data.clear(); }},
  };
  SerialPlotter& a = start_views();
  for (const IdleCase& c : cases) {
    for (const ViewCase& v : kViews) {
      SCOPED_TRACE(std::string(c.name) + ", " + v.name);
      // Puts back what an earlier case took away, so that the condition set by `arrange` is the
      // only one in force.
      a.freeze_updates = false;
      a.plot_column = 0;
      a.raw_plot_data.clear();
      add_column(live_like());
      c.arrange(a);
      // With the time stamp at 0 and the clock moved on, the rate limit cannot be the reason why
      // nothing is drawn.
      a.*v.stamp = 0;
      now += 10'000;
      (a.*v.update)();
      a.finish_analysis_jobs();
      EXPECT_EQ(a.*v.stamp, 0);
      EXPECT_FALSE(v.drawn(a));
    }
  }
}

// After a time-plot redraw only the view of the shown tab is asked to redraw.
struct ShownTabCase {
  int tab;  // notebook position
  const char* name;
  double SerialPlotter::*refreshed;  // null: none
};

TEST_F(DecompositionTabsTest, RefreshCallsOnlyTheShownTabsView) {
  const ShownTabCase cases[] = {
      {0, "Serial Output", nullptr},
      {1, "Plot", nullptr},
      {2, "FFT", &SerialPlotter::last_fft_update},
      {3, "Wavelet", &SerialPlotter::last_wavelet_update},
      {4, "EMD", &SerialPlotter::last_emd_update},
  };
  SerialPlotter& a = start_views();
  add_column(live_like());
  for (const ShownTabCase& c : cases) {
    SCOPED_TRACE(c.name);
    a.notebook->setCurrentIndex(c.tab);
    ASSERT_EQ(a.notebook->tabText(c.tab).toStdString(), c.name);
    // Past the interval of all three views, so a time stamp that stays behind means that the view
    // was not asked.
    now += 10'000;
    a.refresh_shown_analysis_view();
    a.finish_analysis_jobs();
    for (double SerialPlotter::*stamp : {&SerialPlotter::last_fft_update, &SerialPlotter::last_wavelet_update,
                                         &SerialPlotter::last_emd_update}) {
      // Checks both directions: the shown tab's view has taken the time stamp and the others have
      // not. For the first two tabs `refreshed` is null, which equals no real member pointer, so
      // no stamp may have moved.
      EXPECT_EQ(a.*stamp == now, stamp == c.refreshed);
    }
  }
}

TEST_F(DecompositionTabsTest, RefreshIgnoresTheViewsErrors) {
  SerialPlotter& a = start_views();
  add_column(live_like());
  a.wavelet_level_var->set_text("abc");
  a.fft_scale_var->set("log");
  for (QWidget* tab : {a.wavelet_tab, a.fft_tab}) {
    a.notebook->setCurrentWidget(tab);
    now += 10'000;
    reports.clear();
    // The same unreadable level is reported when it comes through the spinbox; a refresh that
    // follows the time plot swallows the error without a report.
    EXPECT_NO_THROW(a.refresh_shown_analysis_view());
    a.finish_analysis_jobs();
    EXPECT_EQ(standard_error(), "");
  }
}

// The settings request a redraw, within the rate limit: a change inside the interval shows at the
// next request after it.
TEST_F(DecompositionTabsTest, SettingsRequestRedrawsWithinTheRateLimit) {
  SerialPlotter& a = start_views();
  add_column(live_like());
  a.update_wavelet();
  a.finish_analysis_jobs();
  a.update_emd();
  a.finish_analysis_jobs();

  // 500 of the Wavelet interval of 1000 have passed, so the choice is stored in its variable but
  // the redraw is dropped. The second choice, 500 later, lands exactly on the interval and draws.
  now += 500;
  const int sym8 = a.wavelet_type_combo->findText("sym8");
  emit a.wavelet_type_combo->entry_chosen(sym8);
  a.finish_analysis_jobs();
  EXPECT_EQ(a.wavelet_type_var->get(), "sym8");
  EXPECT_EQ(a.wavelet_axes[0]->get_title(), "Wavelet Decomposition (db4)") << "inside the interval";

  now += 500;
  emit a.wavelet_type_combo->entry_chosen(sym8);
  a.finish_analysis_jobs();
  EXPECT_EQ(a.wavelet_axes[0]->get_title(), "Wavelet Decomposition (sym8)");

  // Setting the variable requests nothing; the spinbox's applied signal does.
  a.wavelet_level_var->set(2);
  now += 1000;
  emit a.wavelet_level_spin->applied();
  a.finish_analysis_jobs();
  EXPECT_EQ(shown_labels(a.wavelet_axes), (Labels{"Original", "D1", "D2", "A2"}));

  a.emd_max_imf_var->set(1);
  // No step in time is needed here: 2000 have passed since the EMD view was drawn, more than its
  // 1500.
  emit a.emd_max_imf_spin->applied();
  a.finish_analysis_jobs();
  EXPECT_EQ(a.emd_axes[0]->get_title(), "Empirical Mode Decomposition (Max IMF=1)");
}

// The tall figures keep their height in pixels and follow the visible width.
struct FigureCase {
  const char* name;
  QWidget* SerialPlotter::*tab;
  plot::FigureCanvas* SerialPlotter::*canvas;
  QScrollArea* SerialPlotter::*scroll;
  int rows;
  int height;
};

TEST_F(DecompositionTabsTest, TallFiguresKeepTheirHeightAndFollowTheWidth) {
  // Both heights come to 200 pixels a row: 12 rows give 2400 and 17 give 3400.
  const FigureCase cases[] = {
      {"Wavelet", &SerialPlotter::wavelet_tab, &SerialPlotter::wavelet_canvas,
       &SerialPlotter::wavelet_scroll_canvas, 12, 2400},
      {"EMD", &SerialPlotter::emd_tab, &SerialPlotter::emd_canvas, &SerialPlotter::emd_scroll_canvas, 17,
       3400},
  };
  SerialPlotter& a = start_views();
  root->resize(1000, 700);
  root->show();
  for (const FigureCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The page is brought to the front first, so that its layout follows the window when the sizes
    // are read.
    a.notebook->setCurrentWidget(a.*c.tab);
    plot::FigureCanvas& canvas = *(a.*c.canvas);
    EXPECT_EQ(canvas.figure().rows(), c.rows);
    EXPECT_TRUE(canvas.figure().options().sharex);
    EXPECT_EQ(canvas.figure().layout_pad(), 2.0);
    EXPECT_EQ(canvas.sizeHint(), QSize(800, c.height));
    for (int width : {1000, 1400}) {
      root->resize(width, 700);
      // Lets the pending layout and resize events run; before that the canvas could still have its
      // old width.
      QCoreApplication::processEvents();
      QScrollArea& scroll = *(a.*c.scroll);
      EXPECT_EQ(canvas.height(), c.height) << width;
      // The viewport is the part of the scroll area that shows the figure; the full width of the
      // area may include the vertical scroll bar.
      EXPECT_EQ(canvas.width(), scroll.viewport()->width()) << width;
      EXPECT_GT(scroll.verticalScrollBar()->maximum(), 0) << "the figure is taller than the page";
    }
  }
}

}  // namespace
}  // namespace brenvix::test
