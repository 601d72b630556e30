// The main window as the user finds it: what it shows at start, and what the configuration file
// changes about it.
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include "tests/window/app_fixture.h"
#include "ui/any_text_spinbox.h"
#include "ui/round_toggle.h"
#include "ui/settings_variable.h"

namespace brenvix::test {
namespace {

class WindowTest : public AppTest {};

// What a combobox shows, as a screen reader reads it: for a read-only one, also a value outside
// its list.
std::string shown(QComboBox* combo) {
  const QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(combo);
  return accessible != nullptr ? accessible->text(QAccessible::Value).toStdString() : "(no accessible value)";
}

TEST_F(WindowTest, OpensWithDefaultsWithoutConfigurationFile) {
  testing::internal::CaptureStdout();
  SerialPlotter& a = start();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

  EXPECT_EQ(root->windowTitle().toStdString(), "Tarnwick Serial Monitor and Plotter");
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
  EXPECT_EQ(a.x_cache.size(), 200u);
  EXPECT_EQ(a.x_cache.back(), 199.0);
  EXPECT_TRUE(a.scheduled_update.has_value()) << "the pump runs from the end of construction";
  if (a.ports.empty()) {
    EXPECT_EQ(shown(a.port_menu), "");
  } else {
    EXPECT_EQ(shown(a.port_menu), a.ports.front());
  }
}

TEST_F(WindowTest, StoredSettingsAreShown) {
  write_config(
      R"({"max_text_lines": 750, "plot_sample_size": 300, "sampling_freq": "50", "fft_window": "Hamming",
                   "plot_xaxis": "time", "baudrate": "9600", "timestamp_enabled": false, "wavelet_level": 7,
                   "emd_max_imf": 3, "wavelet_type": "sym8", "fft_scale": "log-log", "unknown": 1})");
  SerialPlotter& a = start();
  EXPECT_EQ(a.max_text_lines, 750);
  EXPECT_EQ(a.max_plot_buffer_size, 750);
  EXPECT_EQ(a.full_text_history.bound(), 750u);
  EXPECT_EQ(shown(a.max_lines_combo), "750");
  EXPECT_EQ(a.max_lines_combo->count(), 5) << "the choice list does not change";
  EXPECT_EQ(shown(a.sample_size_combo), "300");
  EXPECT_EQ(a.x_cache.size(), 300u);
  EXPECT_EQ(a.sampling_freq_var->get(), 50.0);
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
    bool reports_error;
  };
  const Case cases[] = {
      {"[1, 2, 3]", false},
      {"5", false},
      {"{not json", true},
      {"", true},
      {R"({"max_text_lines": -3, "plot_sample_size": 0, "sampling_freq": null, "timestamp_enabled": "yes"})",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    write_config(c.content);
    testing::internal::CaptureStdout();
    SerialPlotter& a = start();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind("Error loading config: ", 0) == 0, c.reports_error) << out;
    EXPECT_EQ(a.max_text_lines, 1000);
    EXPECT_EQ(a.plot_sample_size, 200);
    EXPECT_EQ(a.sampling_freq_var->get(), 1.0);
    EXPECT_TRUE(a.timestamp_var->get());
    delete root;
    root = nullptr;
  }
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
