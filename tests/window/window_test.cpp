// The main window as the user finds it: what it shows at start, and what the configuration file
// changes about it.
#include <sys/stat.h>

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "acquisition/config_file.h"
#include "tests/window/app_fixture.h"
#include "ui/any_text_spinbox.h"
#include "ui/choice_combobox.h"
#include "ui/round_toggle.h"
#include "ui/settings_variable.h"

namespace brenvix::test {
namespace {

class WindowTest : public AppTest {};

// What a combobox shows, as a screen reader reads it: for a read-only one, also a value outside
// its list.
std::string shown(QComboBox* combo) {
  // Qt keeps and owns the returned interface, so it is not deleted here. The fallback text makes a
  // missing interface fail as a readable mismatch instead of a crash.
  const QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(combo);
  return accessible != nullptr ? accessible->text(QAccessible::Value).toStdString() : "(no accessible value)";
}

TEST_F(WindowTest, OpensWithDefaultsWithoutConfigurationFile) {
  reports.clear();
  SerialPlotter& a = start();
  EXPECT_EQ(standard_output(), "");

  EXPECT_EQ(root->windowTitle().toStdString(), "Tarnwick Serial Monitor and Plotter");
  // Asserted rather than expected, since the loop below reads five tabs by index.
  ASSERT_EQ(a.notebook->count(), 5);
  const char* tabs[] = {"Serial Output", "Plot", "FFT", "Wavelet", "EMD"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(a.notebook->tabText(i).toStdString(), tabs[i]);
  EXPECT_EQ(a.notebook->currentIndex(), 0);

  EXPECT_EQ(a.connect_btn->text().toStdString(), "Connect");
  EXPECT_EQ(a.save_btn->text().toStdString(), "Save Data");
  EXPECT_EQ(a.clear_btn->text().toStdString(), "Clear Data");
  EXPECT_EQ(a.freeze_btn->text().toStdString(), "Freeze");
  EXPECT_EQ(a.max_lines_label->text().toStdString(), "Max Lines:");
  EXPECT_EQ(a.sample_size_label->text().toStdString(), "Plot Samples:");
  EXPECT_EQ(a.timestamp_cb->text().toStdString(), "Timestamp");
  EXPECT_EQ(a.trigger_cb->text().toStdString(), "Trigger");

  EXPECT_EQ(a.sampling_freq_var->get(), 1.0);
  EXPECT_EQ(a.sampling_freq_spin->text().toStdString(), "1.0");
  EXPECT_EQ(shown(a.max_lines_combo), "1000");
  EXPECT_EQ(shown(a.sample_size_combo), "200");
  EXPECT_EQ(shown(a.baudrate_menu), "115200");
  EXPECT_TRUE(a.timestamp_var->get());
  EXPECT_EQ(shown(a.plot_xaxis_combo), "Time");
  EXPECT_EQ(shown(a.fft_window_combo), "Hann");
  EXPECT_EQ(shown(a.fft_scale_combo), "linear-log");
  EXPECT_EQ(shown(a.wavelet_type_combo), "db4");
  EXPECT_EQ(a.wavelet_level_spin->text().toStdString(), "4");
  EXPECT_EQ(a.emd_max_imf_spin->text().toStdString(), "5");
  EXPECT_EQ(shown(a.column_menu), "Select column");
  EXPECT_EQ(shown(a.trigger_edge_combo), "rising");
  EXPECT_EQ(a.trigger_thresh_var->get(), 0.0);

  EXPECT_EQ(a.common_baudrates.size(), 11u);
  EXPECT_EQ(a.baudrate_menu->count(), 11);
  EXPECT_EQ(a.max_lines_combo->count(), 5);
  EXPECT_EQ(a.sample_size_combo->count(), 7);
  // One entry per plot sample: counting from 0 in steps of 1, the 200th entry is 199.
  EXPECT_EQ(a.time_axis.x_cache.size(), 200u);
  EXPECT_EQ(a.time_axis.x_cache.back(), 199.0);
  EXPECT_TRUE(a.scheduled_update.has_value()) << "the pump runs from the end of construction";
  // The serial ports depend on the machine running the test, so either an empty box or the first
  // port found is right.
  if (a.ports.empty()) {
    EXPECT_EQ(shown(a.port_menu), "");
  } else {
    EXPECT_EQ(shown(a.port_menu), a.ports.front());
  }
}

TEST_F(WindowTest, StoredSettingsAreShown) {
  // The mapping mixes forms on purpose: the frequency is a string but must arrive as the number
  // 50, and the key "unknown" must not disturb the others.
  write_config(
      R"({"max_text_lines": 750, "plot_sample_size": 300, "sampling_freq": "50", "fft_window": "Hamming",
                   "plot_xaxis": "time", "baudrate": "9600", "timestamp_enabled": false, "wavelet_level": 7,
                   "emd_max_imf": 3, "wavelet_type": "sym8", "fft_scale": "log-log", "unknown": 1})");
  SerialPlotter& a = start();
  EXPECT_EQ(a.max_text_lines, 750);
  // The one setting max_text_lines also bounds the plot buffer and the text history, so all three
  // must show 750.
  EXPECT_EQ(a.max_plot_buffer_size, 750);
  EXPECT_EQ(a.full_text_history.bound(), 750u);
  EXPECT_EQ(shown(a.max_lines_combo), "750");
  EXPECT_EQ(a.max_lines_combo->count(), 5) << "the choice list does not change";
  EXPECT_EQ(shown(a.sample_size_combo), "300");
  EXPECT_EQ(a.time_axis.x_cache.size(), 300u);
  EXPECT_EQ(a.sampling_freq_var->get(), 50.0);
  // The Plot page's field follows the same stored frequency and shows it with a decimal, "50.0",
  // though the file says "50".
  EXPECT_EQ(a.plot_sampling_freq_spin->text().toStdString(), "50.0");
  EXPECT_EQ(shown(a.fft_window_combo), "Hamming");
  EXPECT_EQ(shown(a.plot_xaxis_combo), "time") << "shown unchanged";
  EXPECT_EQ(shown(a.baudrate_menu), "9600");
  EXPECT_FALSE(a.timestamp_var->get());
  EXPECT_EQ(a.wavelet_level_spin->text().toStdString(), "7");
  EXPECT_EQ(a.emd_max_imf_spin->text().toStdString(), "3");
  EXPECT_EQ(shown(a.wavelet_type_combo), "sym8");
  EXPECT_EQ(shown(a.fft_scale_combo), "log-log");
}

TEST_F(WindowTest, UnusableConfigurationFilesGiveDefaults) {
  struct Case {
    const char* content;
    // An error line is due only where the text fails to parse, which includes an empty file. Valid
    // JSON that is no object, or has values of the wrong type, falls back to defaults silently.
    bool reports_error;
  };
  const Case cases[] = {
      {"[1, 2, 3]", false},
      {"5", false},
      {"{not json", true},
      {"", true},
      {R"({"max_text_lines": "750", "plot_sample_size": 2.5e2, "sampling_freq": null, "timestamp_enabled": "yes"})",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    write_config(c.content);
    reports.clear();
    SerialPlotter& a = start();
    const std::string out = standard_output();
    // Searching backwards from position 0 can match only at the very start, so this compares
    // "begins with the error prefix" with what the case expects.
    EXPECT_EQ(out.rfind("Error loading config: ", 0) == 0, c.reports_error) << out;
    EXPECT_EQ(a.max_text_lines, 1000);
    // In the last case 2.5e2 equals 250 but is written as a real number, and the default of 200
    // must stand.
    EXPECT_EQ(a.plot_sample_size, 200);
    EXPECT_EQ(a.sampling_freq_var->get(), 1.0);
    EXPECT_TRUE(a.timestamp_var->get());
    // Each case needs a fresh window, and the fixture's pointer is cleared so that it does not
    // point to the deleted one.
    delete root;
    root = nullptr;
  }
}

std::string file_text(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(WindowTest, NonFiniteSamplingFrequencySurvivesACloseAndTheNextStart) {
  // The file holds the JSON-style literal, while the field shows the lower-case short form; each
  // direction has its own spelling to keep.
  const struct {
    const char* stored;
    const char* shown;
  } cases[] = {{"NaN", "nan"}, {"Infinity", "inf"}, {"-Infinity", "-inf"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    // The value goes in without quotes, giving for example {"sampling_freq": NaN, "fft_window":
    // "Hamming"}, so the loader has to accept a literal that standard JSON does not have.
    write_config(std::string(R"({"sampling_freq": )") + c.stored + R"(, "fft_window": "Hamming"})");
    // The file is written by hand only before the first run. The second run starts from what the
    // first one saved at close, which proves the full round trip.
    for (int run = 1; run <= 2; ++run) {
      SCOPED_TRACE(run);
      reports.clear();
      SerialPlotter& a = start();
      EXPECT_EQ(a.plot_sampling_freq_spin->text().toStdString(), c.shown);
      EXPECT_EQ(a.sampling_freq_spin->text().toStdString(), c.shown);
      EXPECT_EQ(shown(a.fft_window_combo), "Hamming");
      a.on_close();
      EXPECT_EQ(standard_output(), "");
      delete root;
      root = nullptr;

      const std::string written = file_text(folder / "brenvix_config.json");
      // The search runs from the key to the comma, so the sign counts: a saved -Infinity does not
      // match the case for Infinity.
      EXPECT_NE(written.find(std::string(R"("sampling_freq": )") + c.stored + ","), std::string::npos)
          << written;
      const ConfigLoad load = load_config_file(folder / "brenvix_config.json");
      EXPECT_EQ(load.error, std::nullopt);
      // The starting file held two settings, so the other ten come from the close writing its
      // current values.
      EXPECT_EQ(load.mapping.size(), 12u) << "every setting is written";
    }
  }
}

TEST_F(WindowTest, AnotherValueInTheFieldReplacesAStoredNaNAtClose) {
  write_config(R"({"sampling_freq": NaN})");
  SerialPlotter& a = start();
  // Setting the variable's text stands in for typing into the field. The stored NaN must not win
  // over this newer value when the settings are saved.
  a.sampling_freq_var->set_text("250");
  reports.clear();
  a.on_close();
  EXPECT_EQ(standard_output(), "");
  // The file is read back through the same conversion as at a start, so the check does not depend
  // on how 250 is spelled in it.
  EXPECT_EQ(settings_from_config(load_config_file(folder / "brenvix_config.json").mapping).sampling_freq,
            250.0);
}

TEST_F(WindowTest, SettingsBesideAnUnusualValueSurviveTheStart) {
  const struct {
    const char* name;
    std::string content;
    double sampling_freq;
    // Null where the case stores no port, which skips the check of the mapping.
    const char* port_in_mapping;
  } cases[] = {
      {"a number too large for a double", R"({"sampling_freq": 1e400, "fft_window": "Hamming"})",
       std::numeric_limits<double>::infinity(), nullptr},
      {"a lone surrogate", R"({"port": "\ud800", "fft_window": "Hamming"})", 1.0, "\xef\xbf\xbd"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_config(c.content);
    reports.clear();
    SerialPlotter& a = start();
    // Such values are replaced, not refused: 1e400 is beyond the largest double, about 1.8e308,
    // and becomes infinity, and the lone surrogate becomes U+FFFD, the bytes EF BF BD. Neither may
    // cost the window setting beside it.
    EXPECT_EQ(standard_output(), "");
    EXPECT_EQ(shown(a.fft_window_combo), "Hamming");
    EXPECT_EQ(a.sampling_freq_var->get(), c.sampling_freq);
    if (c.port_in_mapping != nullptr) {
      EXPECT_EQ(a.config["port"].asString(), c.port_in_mapping);
    }
    delete root;
    root = nullptr;
  }
}

TEST_F(WindowTest, NumbersThatStandardJsonRefusesGiveTheErrorLineAndTheDefaults) {
  // Every text puts a good "Hamming" before or around the fault, so a file applied up to the error
  // would show. The last one is an ordinary literal because it needs a real tab character; in a
  // raw string \t would be a valid escape.
  for (const char* content :
       {R"({"fft_window": "Hamming", "wavelet_level": [-]})",
        R"({"fft_window": "Hamming", "wavelet_level": +1})",
        R"({"fft_window": "Hamming", "wavelet_level": 012})",
        R"({"fft_window": "Hamming", "sampling_freq": 2.})",
        R"({"fft_window": "Hamming", "sampling_freq": -.123})", "{\"fft_window\": \"Ham\tming\"}"}) {
    SCOPED_TRACE(content);
    write_config(content);
    reports.clear();
    SerialPlotter& a = start();
    const std::string out = standard_output();
    // Only the part up to the column is compared, since the position differs from case to case.
    EXPECT_EQ(out.rfind("Error loading config: Line 1, Column ", 0), 0u) << out;
    // The default "Hann" instead of "Hamming" shows that the whole file was dropped.
    EXPECT_EQ(shown(a.fft_window_combo), "Hann");
    EXPECT_EQ(a.wavelet_level_spin->text().toStdString(), "4");
    delete root;
    root = nullptr;
  }
}

TEST_F(WindowTest, AFifoOfTheFileNameDoesNotStopTheStart) {
  // Opening a FIFO for reading normally blocks until a writer appears, and none does here, so a
  // loader that simply opened the name would hang the start.
  ASSERT_EQ(::mkfifo((folder / "brenvix_config.json").c_str(), 0600), 0);
  reports.clear();
  SerialPlotter& a = start();
  // The message names the file without its folder, and the whole output is compared, so no second
  // line may follow.
  EXPECT_EQ(standard_output(), "Error loading config: Not a regular file: 'brenvix_config.json'\n");
  EXPECT_EQ(shown(a.fft_window_combo), "Hann");
}

TEST_F(WindowTest, FreezeButtonSwitchesTextAndBack) {
  SerialPlotter& a = start();
  a.freeze_btn->click();
  EXPECT_TRUE(a.freeze_updates);
  EXPECT_EQ(a.freeze_btn->text().toStdString(), "Unfreeze");
  a.freeze_btn->click();
  EXPECT_FALSE(a.freeze_updates);
  EXPECT_EQ(a.freeze_btn->text().toStdString(), "Freeze");
}

}  // namespace
}  // namespace brenvix::test
