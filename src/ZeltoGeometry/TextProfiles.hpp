#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "ZeltoGeometry/Fonts/GlyphOutlines.hpp"
#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Tessellation.hpp"
#include "ZeltoGeometry/Units.hpp"

namespace zelto {

// One line of text as glyph outlines flattened into profiles, in layout space: x along the
// baseline from the line's origin, y upwards, the baseline at y = 0, in millimetres.
class TextProfiles {
 public:
  // The longest text, in UTF-8 bytes, that becomes glyphs.
  static constexpr std::size_t maximumTextBytes = 4096;

  // The glyph profiles of the line in run and glyph order, outlines counter-clockwise and counters
  // clockwise; glyphs without ink are left out. Throws GeometryError: "size" when not positive,
  // "string" when longer than maximumTextBytes, empty or broken over lines, "fontName" when no
  // installed face carries the name.
  static std::vector<Profile2D> glyphProfiles(std::string_view string, std::string_view fontName, Millimeters size,
                                              const Tessellation& tessellation);

  // The profile of one glyph's flattened contours in the font's own directions, all turned when
  // the ink counts negative: outlines counter-clockwise, counters clockwise, and parts that
  // overlap or touch united as the font's non-zero fill unites them.
  static Profile2D glyphProfile(std::vector<Profile2D::Contour> contours);

  // How far a flattened curve may stray from the glyph's outline: a tolerance tessellation's own
  // tolerance; for a fixed count n, size / max(n, 8).
  static double flatteningTolerance(const Tessellation& tessellation, Millimeters size);

  // The contours of one glyph path, each cleaned of duplicate points and kept with more than 2.
  static std::vector<Profile2D::Contour> flattenedContours(const std::vector<GlyphOutlines::Element>& path,
                                                           double tolerance);

  // Adds one path element to the contour being built; curves become at most 64 straight pieces.
  static void addPathElement(const GlyphOutlines::Element& element, Profile2D::Contour& current,
                             std::vector<Profile2D::Contour>& contours, double tolerance);

  // Keeps the current contour when it has more than 2 points, and starts an empty one.
  static void closeContour(Profile2D::Contour& current, std::vector<Profile2D::Contour>& contours);

  // Wang's bound: the number of straight pieces, ⌈√(secondDifference × factor / tolerance)⌉
  // within 1 … 64, that keeps a Bézier curve within the tolerance. The factor is 1/4 for a
  // quadratic and 3/4 for a cubic; the second difference is the length of the control polygon's
  // largest second difference.
  static int subdivisionCount(double secondDifference, double factor, double tolerance);
};

}  // namespace zelto
