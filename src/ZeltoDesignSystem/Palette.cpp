#include "ZeltoDesignSystem/Palette.hpp"

#include <mutex>

#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPalette>

// Resources of a static library are registered by hand, outside any namespace.
static void registerDesignSystemResources() { Q_INIT_RESOURCE(ZeltoDesignSystem); }

namespace zelto {

namespace {
QColor variant(Appearance appearance, QColor light, QColor dark) {
  return appearance == Appearance::dark ? dark : light;
}

QColor namedOr(const Palette& palette, std::string_view name, QColor fallback) {
  return palette.named(name).value_or(fallback);
}
}  // namespace

Appearance currentAppearance() {
  return QGuiApplication::palette().color(QPalette::Window).lightness() < 128 ? Appearance::dark : Appearance::light;
}

QString Palette::defaultRoot() { return QStringLiteral(":/ZeltoDesignSystem_ZeltoDesignSystem"); }

std::optional<Palette> Palette::load(const QString& root) {
  QFile file(root + QStringLiteral("/palette.json"));
  if (!file.open(QIODevice::ReadOnly)) {
    return std::nullopt;
  }
  const QJsonDocument document = QJsonDocument::fromJson(file.read(1 << 20));
  if (!document.isObject()) {
    return std::nullopt;
  }
  Palette palette;
  const QJsonObject colors = document.object();
  for (auto entry = colors.begin(); entry != colors.end(); ++entry) {
    const QJsonObject values = entry.value().toObject();
    const QColor light(values.value(QStringLiteral("light")).toString());
    const QColor dark(values.value(QStringLiteral("dark")).toString());
    if (light.isValid() && dark.isValid()) {
      palette.colors_.emplace(entry.key().toStdString(), Variants{light, dark});
    }
  }
  return palette;
}

Palette Palette::locate(const QString& root) {
  static std::once_flag registered;
  std::call_once(registered, registerDesignSystemResources);
  std::optional<Palette> palette = load(root);
  if (!palette) {
    qFatal("unable to find bundle named ZeltoDesignSystem_ZeltoDesignSystem");
  }
  return *std::move(palette);
}

const Palette& Palette::shared() {
  static const Palette palette = locate();
  return palette;
}

std::optional<QColor> Palette::named(std::string_view name, Appearance appearance) const {
  const auto found = colors_.find(name);
  if (found == colors_.end()) {
    return std::nullopt;
  }
  return appearance == Appearance::dark ? found->second.dark : found->second.light;
}

namespace SystemColor {
QColor red() { return variant(currentAppearance(), QColor(0xff, 0x3b, 0x30), QColor(0xff, 0x45, 0x3a)); }
QColor orange() { return variant(currentAppearance(), QColor(0xff, 0x95, 0x00), QColor(0xff, 0x9f, 0x0a)); }
QColor green() { return variant(currentAppearance(), QColor(0x28, 0xa7, 0x45), QColor(0x30, 0xd1, 0x58)); }
QColor gray() { return variant(currentAppearance(), QColor(0x8e, 0x8e, 0x93), QColor(0x98, 0x98, 0x9d)); }
QColor secondaryLabel() { return QGuiApplication::palette().color(QPalette::PlaceholderText); }
QColor accent() { return QGuiApplication::palette().color(QPalette::Highlight); }
}  // namespace SystemColor

namespace Color {
QColor zeltoModel() { return Palette::shared().named("ZeltoModel").value_or(QColor()); }
QColor zeltoPlate() { return Palette::shared().named("ZeltoPlate").value_or(QColor()); }
QColor zeltoGridMinor() { return Palette::shared().named("ZeltoGridMinor").value_or(QColor()); }
QColor zeltoGridMajor() { return Palette::shared().named("ZeltoGridMajor").value_or(QColor()); }
QColor zeltoCanvasCenter() { return Palette::shared().named("ZeltoCanvasCenter").value_or(QColor()); }
QColor zeltoCanvasEdge() { return Palette::shared().named("ZeltoCanvasEdge").value_or(QColor()); }
QColor zeltoAxisX() { return Palette::shared().named("ZeltoAxisX").value_or(QColor()); }
QColor zeltoAxisY() { return Palette::shared().named("ZeltoAxisY").value_or(QColor()); }
QColor zeltoAxisZ() { return Palette::shared().named("ZeltoAxisZ").value_or(QColor()); }
QColor zeltoOnAxis() { return Qt::white; }
QColor zeltoPaper() { return Qt::white; }
}  // namespace Color

namespace ZeltoPlatformColor {
QColor model(const Palette& palette) { return namedOr(palette, "ZeltoModel", SystemColor::gray()); }
QColor plate(const Palette& palette) { return namedOr(palette, "ZeltoPlate", SystemColor::gray()); }
QColor gridMinor(const Palette& palette) { return namedOr(palette, "ZeltoGridMinor", SystemColor::gray()); }
QColor gridMajor(const Palette& palette) { return namedOr(palette, "ZeltoGridMajor", SystemColor::gray()); }
QColor bedOverflow() { return SystemColor::red(); }
QColor bedWarning() { return SystemColor::orange(); }
QColor measure(const Palette& palette) { return namedOr(palette, "ZeltoMeasure", SystemColor::gray()); }
}  // namespace ZeltoPlatformColor

namespace RadialGradient {
QRadialGradient zeltoCanvas(const QSizeF& area) {
  QRadialGradient gradient(QPointF(0.5 * area.width(), 0.4 * area.height()), 700);
  gradient.setColorAt(0, Color::zeltoCanvasCenter());
  gradient.setColorAt(1, Color::zeltoCanvasEdge());
  return gradient;
}
}  // namespace RadialGradient

}  // namespace zelto
