#pragma once

#include <algorithm>
#include <array>
#include <string_view>

namespace zelto {

// Every symbol name that the application's and the design system's code ask for. SymbolName keeps
// a name written in code from building unless it is listed here, and the symbol set's tests check
// that each one listed is drawn, so no window shows the generic glyph in place of a symbol.
// Template symbols are data, not code: the tests check them against the catalogue.
inline constexpr std::array<std::string_view, 41> symbolNames{
    "arrow.triangle.2.circlepath",
    "arrow.up",
    "arrow.up.left.and.down.right.magnifyingglass",
    "camera.viewfinder",
    "checklist",
    "checkmark.circle",
    "checkmark.circle.fill",
    "checkmark.seal",
    "clock",
    "cloud",
    "cube.transparent",
    "exclamationmark.triangle",
    "exclamationmark.triangle.fill",
    "folder",
    "gearshape",
    "grid",
    "info.circle",
    "info.circle.fill",
    "laptopcomputer",
    "lightbulb",
    "minus",
    "minus.magnifyingglass",
    "pencil.and.ruler",
    "photo.on.rectangle",
    "plus",
    "plus.magnifyingglass",
    "point.topleft.down.to.point.bottomright.curvepath",
    "printer",
    "puzzlepiece",
    "puzzlepiece.extension",
    "questionmark.circle",
    "ruler",
    "scope",
    "sidebar.trailing",
    "sparkle",
    "square.and.arrow.down",
    "square.and.arrow.up",
    "square.and.pencil",
    "square.split.1x2",
    "thermometer.snowflake",
    "xmark.octagon.fill",
};

namespace symbolNameDetail {
// Never defined and never run: a constant evaluation that reaches it fails, naming it.
void symbolNameMissingFromSymbolNames();
}  // namespace symbolNameDetail

// The name of a symbol of the set (see SymbolIcon). Written in code, it must be one of
// symbolNames: the build stops at a name that is not.
class SymbolName {
 public:
  consteval SymbolName(const char* name) : name_(name) {  // NOLINT: implicit by design
    if (std::find(symbolNames.begin(), symbolNames.end(), name_) == symbolNames.end()) {
      symbolNameDetail::symbolNameMissingFromSymbolNames();
    }
  }

  // A name that comes with data, such as a template's symbol: not checked. The text must outlive
  // the value.
  static constexpr SymbolName fromData(std::string_view name) { return SymbolName(name, Unchecked{}); }

  constexpr std::string_view text() const { return name_; }

  friend constexpr bool operator==(SymbolName symbol, std::string_view name) { return symbol.name_ == name; }

 private:
  struct Unchecked {};
  constexpr SymbolName(std::string_view name, Unchecked) : name_(name) {}

  std::string_view name_;
};

}  // namespace zelto
