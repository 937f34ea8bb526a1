#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <QColor>
#include <QRadialGradient>
#include <QSizeF>
#include <QString>

namespace zelto {

// Light or dark variant of a colour: dark when the application palette's window colour is dark.
enum class Appearance { light, dark };
Appearance currentAppearance();

// The named colours of the module's resource bundle, each with a light and a dark value.
class Palette {
 public:
  // Where the compiled-in bundle lives.
  static QString defaultRoot();
  // Reads `root`/palette.json; none when the file is missing or unreadable.
  static std::optional<Palette> load(const QString& root);
  // As load, but a missing bundle is a broken installation: the program stops.
  static Palette locate(const QString& root = defaultRoot());
  // The bundle of the process, located once at first use.
  static const Palette& shared();

  // The colour of that name for the appearance, or none when the bundle lacks the name.
  std::optional<QColor> named(std::string_view name, Appearance appearance) const;
  std::optional<QColor> named(std::string_view name) const { return named(name, currentAppearance()); }

 private:
  struct Variants {
    QColor light;
    QColor dark;
  };
  std::map<std::string, Variants, std::less<>> colors_;
};

// The platform's own colours, in their light and dark variants.
namespace SystemColor {
QColor red();
QColor orange();
QColor green();
QColor gray();
// Dimmed text: the application palette's placeholder text colour.
QColor secondaryLabel();
QColor accent();
}  // namespace SystemColor

// The colours of the application's views, from the bundle (no fallback of their own: an
// unknown name gives an invalid colour).
namespace Color {
QColor zeltoModel();
QColor zeltoPlate();
QColor zeltoGridMinor();
QColor zeltoGridMajor();
QColor zeltoCanvasCenter();
QColor zeltoCanvasEdge();
QColor zeltoAxisX();
QColor zeltoAxisY();
QColor zeltoAxisZ();
QColor zeltoOnAxis();
QColor zeltoPaper();
}  // namespace Color

// The 3D viewport's colours, computed anew on each call: a named colour the bundle lacks is gray.
namespace ZeltoPlatformColor {
QColor model(const Palette& palette = Palette::shared());
QColor plate(const Palette& palette = Palette::shared());
QColor gridMinor(const Palette& palette = Palette::shared());
QColor gridMajor(const Palette& palette = Palette::shared());
QColor bedOverflow();
QColor bedWarning();
QColor measure(const Palette& palette = Palette::shared());
}  // namespace ZeltoPlatformColor

namespace RadialGradient {
// The canvas background for an area of that size: centre colour at (0.5 w, 0.4 h), edge colour
// from 700 pixels on.
QRadialGradient zeltoCanvas(const QSizeF& area);
}  // namespace RadialGradient

}  // namespace zelto
