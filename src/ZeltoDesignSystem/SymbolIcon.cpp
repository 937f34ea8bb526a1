#include "ZeltoDesignSystem/SymbolIcon.hpp"

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include <QCache>
#include <QCoreApplication>
#include <QIconEngine>
#include <QPainter>
#include <QSvgRenderer>

#include "ZeltoDesignSystem/Palette.hpp"

namespace zelto {

namespace {
constexpr std::string_view genericGlyph = "questionmark.square.dashed";

// Symbol names that share a drawn glyph; names with a file of their own are not listed.
const std::map<std::string_view, std::string_view, std::less<>>& sharedGlyphs() {
  static const std::map<std::string_view, std::string_view, std::less<>> glyphs{
      {"angle", "bracket"},
      {"archivebox", "box"},
      {"battery.100", "cylinder"},
      {"books.vertical", "box"},
      {"c.circle", "circle"},
      {"cabinet", "box"},
      {"cable.coaxial", "cylinder"},
      {"cable.connector", "cylinder"},
      {"capsule", "cylinder"},
      {"capsule.portrait", "cylinder"},
      {"circle.bottomhalf.filled", "circle"},
      {"circle.circle", "circle"},
      {"circle.circle.fill", "circle.fill"},
      {"circle.dashed", "circle"},
      {"circle.dotted.circle", "circle"},
      {"circle.grid.3x3", "grid"},
      {"circle.hexagonpath", "hexagon"},
      {"cone", "cone"},
      {"cube", "cube"},
      {"cylinder", "cylinder"},
      {"cylinder.split.1x2", "cylinder"},
      {"dial.medium", "circle"},
      {"door.left.hand.open", "bracket"},
      {"drop", "drop"},
      {"gearshape", "gearshape"},
      {"hand.point.up.left", "person"},
      {"hanger", "hook"},
      {"hexagon.fill", "hexagon"},
      {"iphone", "phone"},
      {"l.square", "bracket"},
      {"leaf", "leaf"},
      {"oval", "circle"},
      {"pencil.and.outline", "tag"},
      {"person.crop.circle", "person"},
      {"pyramid", "cone"},
      {"record.circle", "circle"},
      {"righttriangle", "triangle"},
      {"rotate.3d", "cube"},
      {"screwdriver", "wrench"},
      {"shippingbox", "box"},
      {"smallcircle.circle", "circle"},
      {"square.grid.3x2", "grid"},
      {"square.grid.3x3", "grid"},
      {"square.grid.3x3.square", "grid"},
      {"square.split.2x2", "grid"},
      {"square.stack.3d.up", "cube"},
      {"tag", "tag"},
      {"trapezoid.and.line.horizontal", "cone"},
      {"trapezoid.and.line.vertical", "cone"},
      {"tray", "box"},
      {"triangle", "triangle"},
      {"triangle.fill", "triangle"},
      {"u.square", "bracket"},
      {"wrench.and.screwdriver", "wrench"},
  };
  return glyphs;
}

// Glyph files named after the symbol they draw.
const std::map<std::string_view, std::string_view, std::less<>>& ownGlyphs() {
  static const std::map<std::string_view, std::string_view, std::less<>> glyphs = [] {
    std::map<std::string_view, std::string_view, std::less<>> names;
    for (std::string_view name : {"checkmark.circle.fill",
                                  "info.circle.fill",
                                  "exclamationmark.triangle.fill",
                                  "exclamationmark.triangle",
                                  "xmark.octagon.fill",
                                  "folder",
                                  "clock",
                                  "square.and.pencil",
                                  "camera.viewfinder",
                                  "sparkle",
                                  "sidebar.trailing",
                                  "square.and.arrow.up",
                                  "printer",
                                  "chevron.backward",
                                  "chevron.forward",
                                  "cube.transparent",
                                  "circle.fill",
                                  "circle",
                                  "gearshape",
                                  "minus.magnifyingglass",
                                  "plus.magnifyingglass",
                                  "arrow.up.left.and.down.right.magnifyingglass",
                                  "pencil.and.ruler",
                                  "cloud",
                                  "laptopcomputer",
                                  "arrow.up",
                                  "photo.on.rectangle",
                                  "scope",
                                  "ruler",
                                  "grid",
                                  "point.topleft.down.to.point.bottomright.curvepath",
                                  "square.split.1x2",
                                  "plus",
                                  "minus",
                                  "square.and.arrow.down",
                                  "puzzlepiece.extension",
                                  "info.circle",
                                  "questionmark.circle",
                                  "checklist",
                                  "lightbulb",
                                  "thermometer.snowflake",
                                  "puzzlepiece",
                                  "checkmark.seal",
                                  "checkmark.circle",
                                  "arrow.triangle.2.circlepath"}) {
      names.emplace(name, name);
    }
    return names;
  }();
  return glyphs;
}

std::string_view glyphFor(std::string_view name) {
  if (const auto own = ownGlyphs().find(name); own != ownGlyphs().end()) {
    return own->second;
  }
  if (const auto shared = sharedGlyphs().find(name); shared != sharedGlyphs().end()) {
    return shared->second;
  }
  return genericGlyph;
}

struct SymbolCaches {
  std::map<std::string, std::unique_ptr<QSvgRenderer>, std::less<>> renderers;
  // About two hundred 28-pixel icons at ratio 2: a few megabytes at most.
  QCache<QString, QPixmap> pixmaps{2048};
};

SymbolCaches& symbolCaches() {
  static SymbolCaches caches = [] {
    // Pixmaps belong to the application: they go with it, not after it.
    qAddPostRoutine(SymbolIcon::clearCache);
    return SymbolCaches();
  }();
  return caches;
}

QSvgRenderer& rendererFor(std::string_view glyph) {
  auto& renderers = symbolCaches().renderers;
  auto found = renderers.find(glyph);
  if (found == renderers.end()) {
    Palette::shared();  // registers the bundle's resources
    const QString path = Palette::defaultRoot() + QStringLiteral("/symbols/") +
                         QString::fromUtf8(glyph.data(), static_cast<qsizetype>(glyph.size())) + QStringLiteral(".svg");
    found = renderers.emplace(std::string(glyph), std::make_unique<QSvgRenderer>(path)).first;
  }
  return *found->second;
}

class TintedSymbolEngine : public QIconEngine {
 public:
  TintedSymbolEngine(std::string name, QColor color) : name_(std::move(name)), color_(color) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
    const int side = std::min(rect.width(), rect.height());
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QRect square(rect.x() + (rect.width() - side) / 2, rect.y() + (rect.height() - side) / 2, side, side);
    painter->drawPixmap(square, SymbolIcon::pixmap(SymbolName::fromData(name_), tint(mode), side, ratio));
  }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return scaledPixmap(size, mode, state, 1.0);
  }

  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override {
    return SymbolIcon::pixmap(SymbolName::fromData(name_), tint(mode), std::min(size.width(), size.height()), scale);
  }

  QIconEngine* clone() const override { return new TintedSymbolEngine(name_, color_); }
  QString key() const override { return QStringLiteral("zelto.symbol"); }

 private:
  QColor tint(QIcon::Mode mode) const {
    if (mode != QIcon::Disabled) {
      return color_;
    }
    QColor dimmed = color_;
    dimmed.setAlphaF(color_.alphaF() * 0.4f);
    return dimmed;
  }

  std::string name_;
  QColor color_;
};
}  // namespace

QIcon SymbolIcon::named(SymbolName name, const QColor& color) {
  return QIcon(new TintedSymbolEngine(std::string(name.text()), color));
}

QPixmap SymbolIcon::pixmap(SymbolName name, const QColor& color, int size, qreal devicePixelRatio) {
  const std::string_view glyph = glyphFor(name.text());
  const int pixels = std::max(1, static_cast<int>(std::ceil(size * devicePixelRatio)));
  const QString key = QString::fromUtf8(glyph.data(), static_cast<qsizetype>(glyph.size())) + QLatin1Char('|') +
                      QString::number(color.rgba(), 16) + QLatin1Char('|') + QString::number(pixels) +
                      QLatin1Char('|') + QString::number(devicePixelRatio);
  auto& pixmaps = symbolCaches().pixmaps;
  if (const QPixmap* cached = pixmaps.object(key)) {
    return *cached;
  }
  QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    rendererFor(glyph).render(&painter, QRectF(0, 0, pixels, pixels));
    // Keeps the glyph's coverage and replaces its colour.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
  }
  auto* result = new QPixmap(QPixmap::fromImage(std::move(image)));
  result->setDevicePixelRatio(devicePixelRatio);
  const QPixmap copy = *result;
  pixmaps.insert(key, result);
  return copy;
}

bool SymbolIcon::hasGlyph(std::string_view name) { return glyphFor(name) != genericGlyph; }

void SymbolIcon::clearCache() {
  symbolCaches().pixmaps.clear();
  symbolCaches().renderers.clear();
}

}  // namespace zelto
