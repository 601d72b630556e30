#pragma once
// The light theme of the window: white surfaces, dark grey text, flat bordered fields, and
// coloured buttons and switches chosen by a style role. Message boxes take the same look, with
// text-only buttons.
#include <QColor>
#include <string>
#include <string_view>

class QApplication;
class QWidget;

namespace brenvix {

// Fusion with the light palette and one style sheet; call once, before the first widget exists.
void apply_light_theme(QApplication& app);

// Gives `widget` a style role and restyles it at once. Buttons: "success", "danger", "warning",
// "info", "primary" (filled, white text), "danger-outline", "info-outline" (coloured border and
// text on white, filled while hovered or pressed). Toggle switches: "info-round-toggle",
// "success-round-toggle". An unknown role gives the default look (primary).
void set_style_role(QWidget* widget, std::string_view role);

// The role `widget` was given; empty when none.
std::string style_role(const QWidget* widget);

// The theme colour a role is drawn with: "success", "success-round-toggle" and
// "success-outline" all give the success green; an unknown or empty role gives primary.
QColor role_colour(std::string_view role);

// Named colours of the theme.
namespace theme_colour {
inline constexpr QRgb kBackground = 0xffffff;
inline constexpr QRgb kText = 0x343a40;
inline constexpr QRgb kPrimary = 0x4582ec;
inline constexpr QRgb kSecondary = 0xadb5bd;
inline constexpr QRgb kSuccess = 0x02b875;
inline constexpr QRgb kInfo = 0x17a2b8;
inline constexpr QRgb kWarning = 0xf0ad4e;
inline constexpr QRgb kDanger = 0xd9534f;
inline constexpr QRgb kBorder = 0xbfbfbf;
}  // namespace theme_colour

}  // namespace brenvix
