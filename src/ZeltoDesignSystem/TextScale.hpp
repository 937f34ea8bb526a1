#pragma once

namespace zelto {

// The user's text size, relative to the size the application font had when it was first asked
// (the first component of the design system asks as it is built): widths that hold text grow
// with it.
class TextScale {
 public:
  // The application font's point size over its starting size; 1 by default.
  static double factor();
  // From 1.6 on, rows stack their label above their content.
  static bool isAccessibilitySize();
  // round(base × factor).
  static int scaled(double base);
};

}  // namespace zelto
