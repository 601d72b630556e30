// The main window as a user handles it: how wide it opens and how narrow it can be made, what a
// longer button text does to it, where the panes sit, what the mouse wheel does to the settings
// fields, and what a screen reader hears of a combobox.
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>

#include "tests/fake_device.h"
#include "tests/ui/widget_test_support.h"
#include "tests/window/app_fixture.h"
#include "ui/any_text_spinbox.h"
#include "ui/settings_variable.h"
#include "ui/value_combobox.h"

namespace brenvix::test {
namespace {

class WindowLayoutTest : public AppTest {
 protected:
  // A default QSize is invalid, so without an argument the window keeps the width it opens with.
  // The wait for activation matters to the focus tests, because a widget reports focus only inside
  // the active window.
  SerialPlotter& show_window(QSize size = {}) {
    SerialPlotter& a = start();
    if (size.isValid()) root->resize(size);
    root->show();
    root->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(root));
    return a;
  }
  void resize_to(int width) {
    root->resize(width, root->height());
    EXPECT_TRUE(run_until([&] { return root->width() == width; }))
        << "asked " << width << ", got " << root->width();
    // The window can have its new width before its children are laid out again; pending layout
    // events must run before a caller reads their places.
    QCoreApplication::processEvents();
  }
  // Places of the frame's visible child widgets, in the frame's coordinates.
  static std::vector<std::pair<QWidget*, QRect>> places_in(QFrame* frame) {
    std::vector<std::pair<QWidget*, QRect>> places;
    // Only direct children count. A field's inner parts lie on top of the field by design and
    // would be reported as overlaps.
    for (QWidget* child : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      // Visibility is asked relative to the frame, so a control counts even if the frame's own
      // page is not showing, while one hidden on purpose is left out.
      if (child->isVisibleTo(frame)) places.emplace_back(child, child->geometry());
    }
    return places;
  }
  static std::string name_of(const QWidget* widget) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
      return button->text().toStdString();
    if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->text().toStdString();
    return widget->metaObject()->className();
  }
  // Every control of `frame` lies wholly inside it and no two of them overlap.
  static void expect_laid_out_apart(QFrame* frame) {
    const auto places = places_in(frame);
    // With fewer than two widgets the loops would pass without comparing anything. The assertion
    // ends only this helper; the calling test goes on.
    ASSERT_GE(places.size(), 2u);
    for (std::size_t i = 0; i < places.size(); ++i) {
      EXPECT_TRUE(frame->rect().contains(places[i].second)) << name_of(places[i].first) << " is cut off";
      for (std::size_t j = i + 1; j < places.size(); ++j) {
        // Touching neighbours are fine: a control at x 0 with width 10 ends at pixel 9, so one
        // starting at x 10 does not intersect it.
        EXPECT_FALSE(places[i].second.intersects(places[j].second))
            << name_of(places[i].first) << " overlaps " << name_of(places[j].first);
      }
    }
  }
  std::vector<std::pair<QWidget*, QFrame*>> tab_rows() const {
    return {{app->plot_tab, app->plot_frame},
            {app->fft_tab, app->fft_ctrl_frame},
            {app->wavelet_tab, app->wavelet_ctrl_frame},
            {app->emd_tab, app->emd_ctrl_frame}};
  }
};

TEST_F(WindowLayoutTest, OpensAtTheWidthItsContentAsksForAndNarrowsTo800) {
  show_window();
  const int asked = root->sizeHint().width();
  // The screen limits the opening width: content asking for 1200 pixels on a screen with 1000
  // available opens at 1000.
  EXPECT_EQ(root->width(), std::min(asked, root->screen()->availableGeometry().width()));
  EXPECT_LE(root->minimumSizeHint().width(), 800);
  EXPECT_LE(root->minimumWidth(), 800);

  // The opening width may have been cut to the screen, so the window is set to the asked width
  // before the one-line height is taken as the reference for the later steps.
  resize_to(asked);
  const int one_line = app->frame->layout()->sizeHint().height();
  EXPECT_EQ(app->frame->height(), one_line) << "the toolbar in one line";
  expect_laid_out_apart(app->frame);

  resize_to(800);
  expect_laid_out_apart(app->frame);
  EXPECT_GT(app->frame->height(), one_line) << "the toolbar goes on in a second line";
  for (const auto& [tab, row] : tab_rows()) {
    SCOPED_TRACE(app->notebook->tabText(app->notebook->indexOf(tab)).toStdString());
    // The page is made current first and its events processed, since the layout of a page that is
    // not showing may still be from an earlier width.
    app->notebook->setCurrentWidget(tab);
    QCoreApplication::processEvents();
    expect_laid_out_apart(row);
    // QRect::right() is left plus width minus 1, so in a page 800 pixels wide the last usable
    // column is 799.
    EXPECT_LE(row->geometry().right(), tab->width() - 1);
  }

  // Going back to the full width catches a toolbar that wraps but keeps its two-line height
  // afterwards.
  resize_to(asked);
  EXPECT_EQ(app->frame->height(), one_line) << "one line again";
}

TEST_F(WindowLayoutTest, ComboboxWidthsAreCountedInCharactersWithoutRoomForAnIcon) {
  SerialPlotter& a = show_window();
  const int digit = a.port_menu->fontMetrics().horizontalAdvance(QLatin1Char('0'));
  // 30 characters against 15, and 6 against 8, with the same frame and arrow.
  EXPECT_EQ(a.port_menu->width() - a.baudrate_menu->width(), 15 * digit);
  EXPECT_EQ(a.plot_xaxis_combo->width() - a.max_lines_combo->width(), 2 * digit);
  // The 40 pixels are the allowance for frame and arrow. With digits 8 pixels wide the limit is 6
  // * 8 + 40 = 88, which reserved icon space would tend to exceed.
  EXPECT_LT(a.max_lines_combo->width(), 6 * digit + 40) << "the field and its arrow only";
}

TEST_F(WindowLayoutTest, LongerButtonTextsNeverWidenTheWindowNorMoveTheControls) {
  FakeDevice device;
  show_window();
  // The list is built before the first resize, so its first entry is the opening width. The
  // second, 800, repeats the check with the toolbar wrapped.
  for (int width : {root->width(), 800}) {
    SCOPED_TRACE(width);
    resize_to(width);
    // Widgets are kept with their rectangles in child order, so the later comparison also fails if
    // a control appears, vanishes or trades places with another.
    const auto before = places_in(app->frame);

    app->port_var->set(device.path());
    app->connect_btn->click();
    // If connecting fails, the button keeps its short text and the rest would prove nothing. The
    // message then carries the text of the last message box.
    ASSERT_EQ(app->connect_btn->text().toStdString(), "Disconnect")
        << (boxes.empty() ? "" : boxes.back().text);
    app->freeze_btn->click();
    ASSERT_EQ(app->freeze_btn->text().toStdString(), "Unfreeze");
    QCoreApplication::processEvents();
    EXPECT_EQ(root->width(), width);
    EXPECT_EQ(places_in(app->frame), before);
    expect_laid_out_apart(app->frame);

    // Both buttons are switched back so that the next width starts from the same short texts.
    app->connect_btn->click();
    app->freeze_btn->click();
    ASSERT_EQ(app->connect_btn->text().toStdString(), "Connect");
    QCoreApplication::processEvents();
    EXPECT_EQ(root->width(), width);
    EXPECT_EQ(places_in(app->frame), before);
  }
}

TEST_F(WindowLayoutTest, PaneAreasKeepFivePixelsFromThePageEdgesBesideAndBelow) {
  show_window(QSize(900, 600));
  const std::pair<QWidget*, QSplitter*> panes[] = {{app->plot_tab, app->plot_paned},
                                                   {app->fft_tab, app->fft_paned}};
  for (const auto& [tab, pane] : panes) {
    SCOPED_TRACE(app->notebook->tabText(app->notebook->indexOf(tab)).toStdString());
    app->notebook->setCurrentWidget(tab);
    QCoreApplication::processEvents();
    // The pane's rectangle is mapped into the page, because its own geometry is relative to its
    // direct parent, which need not be the page.
    const QRect area(pane->mapTo(tab, QPoint(0, 0)), pane->size());
    const QFrame* row = tab == app->plot_tab ? app->plot_frame : app->fft_ctrl_frame;
    EXPECT_EQ(area.left(), 5);
    // The 1 makes up for right() being inclusive: in a page 900 wide, a pane at x 5 with width 890
    // ends at 894, and 900 - 1 - 894 = 5.
    EXPECT_EQ(tab->width() - 1 - area.right(), 5);
    EXPECT_EQ(tab->height() - 1 - area.bottom(), 5);
    EXPECT_EQ(area.top(), row->geometry().bottom() + 1) << "nothing between the control row and the pane";
    // Guards against a pane squeezed to almost nothing that still keeps its margins.
    EXPECT_GT(area.height(), 100);
  }
}

// A wheel turn over `field`, as the toolkit delivers it to the widget under the pointer.
bool turn_wheel(QWidget* field, int notches) {
  const QPointF centre(field->width() / 2.0, field->height() / 2.0);
  // One notch is 120 units of angle delta, and negative y turns the wheel towards the user. So a
  // positive count scrolls down and a negative one scrolls up.
  QWheelEvent wheel(centre, field->mapToGlobal(centre), QPoint(), QPoint(0, -120 * notches), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(field, &wheel);
  return wheel.isAccepted();
}

// Callers must pass an AnyTextSpinBox or a combobox: whatever is not the former is cast to
// QComboBox unchecked.
QString shown_value(QWidget* field) {
  if (auto* spin = qobject_cast<AnyTextSpinBox*>(field)) return spin->text();
  return static_cast<QComboBox*>(field)->currentText();
}

TEST_F(WindowLayoutTest, WheelLeavesEveryFieldWithoutFocusAlone) {
  SerialPlotter& a = show_window();
  const std::vector<std::pair<QWidget*, QWidget*>> fields = {
      {a.text_tab, a.port_menu},
      {a.text_tab, a.baudrate_menu},
      {a.text_tab, a.max_lines_combo},
      {a.text_tab, a.sample_size_combo},
      {a.plot_tab, a.column_menu},
      {a.plot_tab, a.plot_sampling_freq_spin},
      {a.plot_tab, a.plot_xaxis_combo},
      {a.plot_tab, a.trigger_thresh_spin},
      {a.plot_tab, a.trigger_edge_combo},
      {a.fft_tab, a.sampling_freq_spin},
      {a.fft_tab, a.fft_window_combo},
      {a.fft_tab, a.fft_scale_combo},
      {a.wavelet_tab, a.wavelet_type_combo},
      {a.wavelet_tab, a.wavelet_level_spin},
      {a.emd_tab, a.emd_max_imf_spin},
  };
  for (const auto& [tab, field] : fields) {
    SCOPED_TRACE(field->metaObject()->className() + std::string(" in ") +
                 a.notebook->tabText(a.notebook->indexOf(tab)).toStdString());
    a.notebook->setCurrentWidget(tab);
    // The focus is parked on the tab widget, since switching pages may hand it to a field of the
    // new page.
    a.notebook->setFocus();
    QCoreApplication::processEvents();
    // WheelFocus contains the bits of StrongFocus plus one more, so the masked value is compared
    // with the whole flag. A plain test for nonzero would also reject fields reached by Tab or
    // click.
    EXPECT_NE(field->focusPolicy() & Qt::WheelFocus, Qt::WheelFocus) << "the wheel would take the focus";
    const QString before = shown_value(field);
    EXPECT_FALSE(turn_wheel(field, 1)) << "passed on to the widgets around it";
    // Both directions are tried, because a field at one end of its range would not move one way in
    // any case. A step undone by the opposite step still shows up as an accepted event.
    EXPECT_FALSE(turn_wheel(field, -1));
    EXPECT_EQ(shown_value(field), before);
    EXPECT_FALSE(field->hasFocus());
  }
  // With the focus, the wheel steps a spinbox as before; a combobox changes only by a choice from
  // its list.
  a.notebook->setCurrentWidget(a.text_tab);
  a.baudrate_menu->setFocus();
  ASSERT_TRUE(a.baudrate_menu->hasFocus());
  EXPECT_FALSE(turn_wheel(a.baudrate_menu, 1));
  EXPECT_EQ(a.baudrate_var->get(), "115200");
  a.notebook->setCurrentWidget(a.plot_tab);
  a.trigger_thresh_spin->setFocus();
  ASSERT_TRUE(a.trigger_thresh_spin->hasFocus());
  // One notch up from the default threshold of 0 gives 1.
  turn_wheel(a.trigger_thresh_spin, -1);
  EXPECT_EQ(a.trigger_thresh_spin->text().toStdString(), "1");
}

TEST_F(WindowLayoutTest, StoredValueOutsideTheListIsTheComboboxValue) {
  // The value 750 is in no choice and "hann" differs by case from the offered "Hann". Nothing is
  // stored for the sample size, so its default of 200 serves as the ordinary case.
  write_config(R"({"max_text_lines": 750, "fft_window": "hann"})");
  SerialPlotter& a = show_window();
  const std::pair<QComboBox*, const char*> cases[] = {
      {a.max_lines_combo, "750"}, {a.fft_window_combo, "hann"}, {a.sample_size_combo, "200"}};
  for (const auto& [combo, value] : cases) {
    SCOPED_TRACE(value);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(combo);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::ComboBox);
    EXPECT_EQ(accessible->text(QAccessible::Value).toStdString(), value);
    // A combobox without a current entry can draw its placeholder text, which would look right on
    // screen but be styled as a hint.
    EXPECT_EQ(combo->placeholderText(), "") << "drawn as a value, not as a hint";
    ASSERT_NE(qobject_cast<ValueComboBox*>(combo), nullptr);
    EXPECT_EQ(static_cast<ValueComboBox*>(combo)->shown_text().toStdString(), value);
  }
  EXPECT_EQ(a.max_lines_combo->count(), 5) << "the list stays as it is";

  // Picking from the list must still work while the shown value is outside it: the first choice,
  // 500, replaces the stored 750 in the variable and in the accessible text.
  choose_with_keys(a.max_lines_combo, 0);  // the user picks the first choice
  EXPECT_EQ(a.max_lines_var->get(), 500);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(a.max_lines_combo)->text(QAccessible::Value), "500");
}

}  // namespace
}  // namespace brenvix::test
