// The Wavelet view with any name the decomposition knows: a name from the settings file, in
// whatever case it was stored, is shown, decomposed and saved back as it was stored, while the
// box keeps offering its six choices.
#include <QAccessible>
#include <QComboBox>
#include <fstream>
#include <sstream>

#include "analysis/wavedec.h"
#include "tests/signals.h"
#include "tests/window/analysis_tab_fixture.h"
#include "ui/settings_variable.h"

namespace brenvix::test {
namespace {

using Labels = std::vector<std::string>;

// In the cases below the two spellings differ at most in letter case. The view must repeat the
// stored one in the box, the title and the saved file, while the canonical one only serves to
// compute the expected coefficients.
struct StoredName {
  const char* stored;     // the settings file's "wavelet_type"
  const char* canonical;  // the wavelet it names
};

class WaveletNamesTest : public AnalysisTabTest, public testing::WithParamInterface<StoredName> {
 protected:
  static std::vector<double> signal() { return sines_plus_noise(200, {{1.0, 3.0}, {0.4, 23.0}}, 0.05, 5); }
};

// What a read-only combobox shows, also for a value outside its list.
std::string shown(QComboBox* combo) {
  const QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(combo);
  return accessible != nullptr ? accessible->text(QAccessible::Value).toStdString() : "(no accessible value)";
}

// Read in binary mode so the bytes arrive unchanged. A file that cannot be opened gives an empty
// string, which then fails the search in the caller.
std::string file_text(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_P(WaveletNamesTest, StoredNameIsShownDecomposedAndSavedAsStored) {
  const StoredName& c = GetParam();
  write_config(std::string(R"({"wavelet_type": ")") + c.stored + R"(", "wavelet_level": 3})");
  SerialPlotter& a = start_views();
  EXPECT_EQ(shown(a.wavelet_type_combo), c.stored);
  const std::vector<double> values = signal();
  add_column(values);

  // Drops whatever the start reported, so the check for an error line covers this update alone.
  reports.clear();
  a.update_wavelet();
  a.finish_analysis_jobs();
  EXPECT_EQ(standard_output(), "") << "no error line";
  EXPECT_EQ(shown_labels(a.wavelet_axes), (Labels{"Original", "D1", "D2", "D3", "A3"}));
  EXPECT_EQ(a.wavelet_axes[0]->get_title(), std::string("Wavelet Decomposition (") + c.stored + ")");
  // The coefficients come coarsest first, the reverse of the axes: for level 3 the front is A3,
  // drawn on axis 4, and the back is D1, drawn on axis 1.
  const auto coeffs = wavedec(values, c.canonical, 3);
  EXPECT_EQ(first_line_y(*a.wavelet_axes[1]), coeffs.back()) << "D1 of " << c.canonical;
  EXPECT_EQ(first_line_y(*a.wavelet_axes[4]), coeffs.front()) << "A3 of " << c.canonical;

  a.save_config();
  const std::string saved = file_text(folder / "brenvix_config.json");
  // The closing quote belongs to the search text, so a longer name that merely begins with the
  // stored one does not match.
  EXPECT_NE(saved.find(std::string(R"("wavelet_type": ")") + c.stored + '"'), std::string::npos) << saved;
}

// None of these is among the six choices of the box, since DB4 and Haar differ from db4 and haar
// by case.
INSTANTIATE_TEST_SUITE_P(Names, WaveletNamesTest,
                         testing::Values(StoredName{"DB4", "db4"}, StoredName{"db2", "db2"},
                                         StoredName{"Haar", "haar"}, StoredName{"Bior2.2", "bior2.2"},
                                         StoredName{"dmey", "dmey"}));

class WaveletChoicesTest : public AnalysisTabTest {};

TEST_F(WaveletChoicesTest, TheBoxOffersItsSixWaveletsAndEachDecomposes) {
  SerialPlotter& a = start_views();
  add_column(sines_plus_noise(200, {{1.0, 3.0}}, 0.05, 6));
  Labels offered;
  for (int i = 0; i < a.wavelet_type_combo->count(); ++i) {
    offered.push_back(a.wavelet_type_combo->itemText(i).toStdString());
    SCOPED_TRACE(offered.back());
    now += 1000;
    reports.clear();
    // Emitting the signal stands in for a pick from the list, so this covers what follows a
    // choice, not the popup itself.
    emit a.wavelet_type_combo->entry_chosen(i);
    a.finish_analysis_jobs();
    EXPECT_EQ(standard_output(), "");
    EXPECT_EQ(a.wavelet_axes[0]->get_title(), "Wavelet Decomposition (" + offered.back() + ")");
  }
  EXPECT_EQ(offered, (Labels{"db4", "db8", "sym4", "sym8", "coif4", "haar"}));
}

}  // namespace
}  // namespace brenvix::test
