#pragma once

#include <string_view>

#include <QColor>
#include <QIcon>
#include <QPixmap>

#include "ZeltoDesignSystem/SymbolName.hpp"

namespace zelto {

// Icons named by the platform symbol names the application and its data use
// ("checkmark.circle.fill", "folder", a template's symbol…), drawn from the bundle's SVG glyphs
// and tinted to one colour. Names written in code are those of symbolNames, each drawn; a name from
// data without a glyph of its own shows a generic one: never a null icon. Main thread only (the
// rendered pixmaps are cached).
class SymbolIcon {
 public:
  // An icon that renders the glyph at any size and device-pixel ratio; disabled, it is dimmed.
  static QIcon named(SymbolName name, const QColor& color);
  // The glyph tinted to `color`, `size` logical pixels square at that device-pixel ratio.
  static QPixmap pixmap(SymbolName name, const QColor& color, int size, qreal devicePixelRatio);
  // Whether the name has a glyph of its own rather than the generic one.
  static bool hasGlyph(std::string_view name);
  // Drops the rendered pixmaps and the parsed glyph files.
  static void clearCache();
};

}  // namespace zelto
