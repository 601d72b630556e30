/*
 * Builds one light look for the whole application and lets single widgets pick a coloured variant
 * of it. The look has two layers: a palette for what Fusion paints itself, and a style sheet,
 * assembled as text, for fields, tabs, scroll bars and buttons. A variant is a string kept in a
 * dynamic property of the widget; attribute selectors in the sheet match that string, so setting
 * it and polishing again recolours a button. One table of names and colours feeds both the
 * generated button rules and the colour lookup, which keeps the two in agreement.
 */
#include "ui/theme.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QVariant>
#include <QWidget>

namespace brenvix {
namespace {

// The button selectors below spell this property name out again, so a rename must also reach both
// rule builders and the text removed for the default button.
constexpr const char* kRoleProperty = "style_role";

struct NamedColour {
  std::string_view name;
  // Held without an alpha byte: QColor's QRgb constructor ignores alpha and gives an opaque
  // colour.
  QRgb rgb;
};

// Each entry yields a filled role and an "-outline" role in the sheet. Other suffixes, such as
// "-round-toggle", get no button rule here, but role_colour() still resolves them.
constexpr NamedColour kRoleColours[] = {
    {"primary", theme_colour::kPrimary}, {"secondary", theme_colour::kSecondary},
    {"success", theme_colour::kSuccess}, {"info", theme_colour::kInfo},
    {"warning", theme_colour::kWarning}, {"danger", theme_colour::kDanger},
};

QString hex(const QColor& colour) {
  return colour.name(QColor::HexRgb);
}

// The one-colour constructor derives the roles of all three groups from white; the loops then
// replace chosen ones.
QPalette light_palette() {
  const QColor white(theme_colour::kBackground);
  const QColor text(theme_colour::kText);
  const QColor muted(theme_colour::kSecondary);
  QPalette palette(white);
  // Disabled is left out, so it keeps the derived colours except for the three text roles set
  // further down.
  for (auto group : {QPalette::Active, QPalette::Inactive}) {
    palette.setColor(group, QPalette::Window, white);
    palette.setColor(group, QPalette::Base, white);
    palette.setColor(group, QPalette::Button, white);
    palette.setColor(group, QPalette::AlternateBase, QColor(0xf8f9fa));
    palette.setColor(group, QPalette::WindowText, text);
    palette.setColor(group, QPalette::Text, text);
    palette.setColor(group, QPalette::ButtonText, text);
    palette.setColor(group, QPalette::PlaceholderText, muted);
    palette.setColor(group, QPalette::Highlight, QColor(theme_colour::kPrimary));
    palette.setColor(group, QPalette::HighlightedText, white);
    palette.setColor(group, QPalette::ToolTipBase, text);
    palette.setColor(group, QPalette::ToolTipText, white);
  }
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    palette.setColor(QPalette::Disabled, role, muted);
  }
  return palette;
}

// darker() divides the HSV value and lighter() multiplies it, both in percent. For kPrimary
// (#4582ec) the value 236 falls to about 211 on hover and 189 when pressed. lighter(140) would
// reach 330, above the limit of 255, so Qt caps the value and lowers the saturation instead, which
// pales the disabled fill.
QString filled_button_rules(std::string_view role, const QColor& colour) {
  const QString selector = QStringLiteral("QPushButton[style_role=\"%1\"]").arg(QLatin1String(role));
  // Hover and pressed rules weigh the same, so their order decides: a button held down under the
  // mouse matches both, and the later pressed rule wins.
  return QStringLiteral(
             "%1 { background: %2; border-color: %2; color: white; }\n"
             "%1:hover { background: %3; border-color: %3; }\n"
             "%1:pressed, %1:checked { background: %4; border-color: %4; }\n"
             "%1:disabled { background: %5; border-color: %5; }\n")
      .arg(selector, hex(colour), hex(colour.darker(112)), hex(colour.darker(125)), hex(colour.lighter(140)));
}

QString outline_button_rules(std::string_view role, const QColor& colour) {
  const QString selector = QStringLiteral("QPushButton[style_role=\"%1\"]").arg(QLatin1String(role));
  // The hover rule sets no border colour; the border keeps %2 from the first rule and so blends
  // into the fill.
  return QStringLiteral(
             "%1 { background: white; border-color: %2; color: %2; }\n"
             "%1:hover { background: %2; color: white; }\n"
             "%1:pressed, %1:checked { background: %3; border-color: %3; color: white; }\n"
             "%1:disabled { border-color: %4; color: %4; }\n")
      .arg(selector, hex(colour), hex(colour.darker(120)), hex(colour.lighter(140)));
}

QString style_sheet() {
  const QString text = hex(QColor(theme_colour::kText));
  const QString border = hex(QColor(theme_colour::kBorder));
  const QString primary = hex(QColor(theme_colour::kPrimary));
  const QString secondary = hex(QColor(theme_colour::kSecondary));
  // %1 to %5 are text, border, primary, secondary and a darker secondary for the hovered scroll
  // handle. The first rule leaves the button border without a colour, which the button rules
  // appended below supply. Greys written as literals do not follow the theme constants: #adb5bd
  // for disabled fields equals kSecondary but must be changed separately.
  QString sheet =
      QStringLiteral(
          "QPushButton { border: 1px solid; border-radius: 3px; padding: 5px 10px; }\n"
          // Fields: flat one-pixel border that turns primary with the focus.
          "QComboBox, QAbstractSpinBox, QLineEdit, QPlainTextEdit, QTextEdit {"
          " background: white; color: %1; border: 1px solid %2; border-radius: 3px;"
          " selection-background-color: %3; selection-color: white; }\n"
          "QComboBox, QAbstractSpinBox, QLineEdit { padding: 4px 5px; }\n"
          "QComboBox { combobox-popup: 0; }\n"
          "QComboBox:focus, QAbstractSpinBox:focus, QLineEdit:focus, QPlainTextEdit:focus,"
          " QTextEdit:focus, QComboBox:on { border-color: %3; }\n"
          "QComboBox:disabled, QAbstractSpinBox:disabled, QLineEdit:disabled { color: #adb5bd; }\n"
          // Fields carry their arrows on the white fill, without a button frame.
          "QComboBox::drop-down { border: none; width: 20px; }\n"
          "QComboBox::down-arrow, QAbstractSpinBox::down-arrow {"
          " image: url(:/brenvix/images/arrow_down.png); width: 9px; height: 5px; }\n"
          "QAbstractSpinBox::up-arrow {"
          " image: url(:/brenvix/images/arrow_up.png); width: 9px; height: 5px; }\n"
          "QAbstractSpinBox::up-button, QAbstractSpinBox::down-button { border: none; width: 18px; }\n"
          "QAbstractSpinBox::up-button { subcontrol-position: top right; margin-top: 3px; }\n"
          "QAbstractSpinBox::down-button { subcontrol-position: bottom right; margin-bottom: 3px; }\n"
          "QComboBox QAbstractItemView { border: 1px solid %2; background: white; outline: 0; }\n"
          "QComboBox QAbstractItemView::item { padding: 3px 5px; color: %1; background: white; }\n"
          "QComboBox QAbstractItemView::item:selected, QComboBox QAbstractItemView::item:hover {"
          " background: %3; color: white; }\n"
          "QPlainTextEdit, QTextEdit { padding: 2px; }\n"
          // Notebook: the selected tab joins the page; the others sit back in grey.
          "QTabWidget::pane { border: 1px solid %2; top: -1px; background: white; }\n"
          "QTabBar::tab { background: #f0f0f0; color: %1; border: 1px solid %2;"
          " padding: 5px 12px; margin-right: -1px; }\n"
          "QTabBar::tab:selected { background: white; border-bottom-color: white; }\n"
          "QTabBar::tab:!selected { margin-top: 2px; }\n"
          "QTabBar::tab:!selected:hover { background: #e6e6e6; }\n"
          // Dialog buttons carry their text only, whatever the desktop's theme prefers.
          "QDialogButtonBox { dialogbuttonbox-buttons-have-icons: 0; }\n"
          // Scroll bars: a grey handle on a pale trough, primary while dragged; no arrow buttons.
          "QScrollBar { background: #f0f0f0; border: none; margin: 0; }\n"
          "QScrollBar:vertical { width: 14px; }\n"
          "QScrollBar:horizontal { height: 14px; }\n"
          "QScrollBar::handle { background: %4; border-radius: 4px; }\n"
          "QScrollBar::handle:vertical { min-height: 24px; margin: 2px 3px; }\n"
          "QScrollBar::handle:horizontal { min-width: 24px; margin: 3px 2px; }\n"
          "QScrollBar::handle:hover { background: %5; }\n"
          "QScrollBar::handle:pressed { background: %3; }\n"
          "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; background: none; "
          "}\n"
          "QScrollBar::add-page, QScrollBar::sub-page { background: none; }\n")
          .arg(text, border, primary, secondary, hex(QColor(theme_colour::kSecondary).darker(120)));
  // The default button is primary, as the theme's buttons are. Its rules come first: a role rule
  // of equal selector weight (a role without a state against the default with one) must win.
  sheet +=
      filled_button_rules("", QColor(theme_colour::kPrimary)).remove(QStringLiteral("[style_role=\"\"]"));
  // Order among the roles does not matter, since a button holds one role string and the selectors
  // compare it whole: "danger" does not match "danger-outline".
  for (const auto& [name, rgb] : kRoleColours) {
    sheet += filled_button_rules(name, QColor(rgb));
    // The temporary string lives until the end of this statement, long enough for the view passed
    // to the call.
    sheet += outline_button_rules(std::string(name) + "-outline", QColor(rgb));
  }
  return sheet;
}

}  // namespace

void apply_light_theme(QApplication& app) {
  // The application takes ownership of the created style.
  app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  app.setPalette(light_palette());
  app.setStyleSheet(style_sheet());
}

// `widget` must not be null. The length is passed along because a string_view need not end in a
// null character.
void set_style_role(QWidget* widget, std::string_view role) {
  widget->setProperty(kRoleProperty, QString::fromUtf8(role.data(), static_cast<qsizetype>(role.size())));
  // Property selectors of a style sheet are matched at polish time only.
  widget->style()->unpolish(widget);
  // Polishing matches the rules against the new property value, after unpolish() has undone the
  // style's earlier setup of the widget.
  widget->style()->polish(widget);
  widget->update();
}

// A property that was never set reads as an invalid QVariant, whose string is empty.
std::string style_role(const QWidget* widget) {
  return widget->property(kRoleProperty).toString().toStdString();
}

QColor role_colour(std::string_view role) {
  for (const auto& [name, rgb] : kRoleColours) {
    // The dash test stops a longer word from matching: "success-outline" has '-' at index 7, right
    // after "success", while "successful" has 'f' there and falls through to primary. The size
    // test comes before the index to keep it in range.
    if (role == name || (role.starts_with(name) && role.size() > name.size() && role[name.size()] == '-')) {
      return QColor(rgb);
    }
  }
  return QColor(theme_colour::kPrimary);
}

}  // namespace brenvix
