#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The drawing conventions every piece of a technical drawing reads: the A4 sheet, ISO 128 line
// widths and types, ISO 3098 lettering, ISO 5455 scales, sections and hatching, dimensioning, the
// ISO 2768 general tolerance, the first-angle symbol and the axonometries. Lengths are millimetres
// on the sheet, angles degrees. Nothing here holds state.
namespace zelto::DraftingStandard {

inline constexpr std::array<double, 9> lineWidthSeries = {0.13, 0.18, 0.25, 0.35, 0.5, 0.7, 1.0, 1.4, 2.0};
// How far a centre line runs past the outline it marks.
inline constexpr double centerLineOvershoot = 2.5;
// Circles below this diameter get continuous centre lines.
inline constexpr double smallCircleDiameter = 8.0;

// The sheet, used in landscape.
namespace Sheet {
inline constexpr double width = 297.0;
inline constexpr double height = 210.0;
inline constexpr std::string_view formatName = "A4";
inline constexpr double margin = 10.0;  // sheet edge to frame
inline constexpr double frameLineWidth = 0.7;
inline constexpr double titleBlockMaximumWidth = 180.0;
}  // namespace Sheet

// A pair of line widths: thick, and thin at half of it.
struct LineGroup {
  double thick;

  constexpr double thin() const { return thick * 0.5; }

  // The group of the A4 sheet: 0.5 and 0.25.
  static constexpr LineGroup a4() { return LineGroup{0.5}; }

  friend constexpr bool operator==(const LineGroup&, const LineGroup&) = default;
};

enum class LineType { continuousThick, continuousThin, dashedThin, chainThin, cuttingPlane, doubleChainThin };

inline constexpr std::array<LineType, 6> allLineTypes = {LineType::continuousThick, LineType::continuousThin,
                                                         LineType::dashedThin,      LineType::chainThin,
                                                         LineType::cuttingPlane,    LineType::doubleChainThin};

// Only visible outlines are thick; a cutting plane's thick ends come from Section::thickEndLength.
bool isThick(LineType type);
double width(LineType type, LineGroup group);
// Dash, gap, dash, gap ... in millimetres for a stroking routine; empty for a continuous line.
std::vector<double> pattern(LineType type, LineGroup group);
// Where lines coincide the smaller number is drawn: outline 0, hidden 1, cutting plane 2,
// centre 3, double chain 4, thin continuous 5.
int priority(LineType type);

// Text heights.
namespace Lettering {
inline constexpr std::array<double, 6> series = {1.8, 2.5, 3.5, 5.0, 7.0, 10.0};
inline constexpr double dimension = 3.5;
inline constexpr double title = 5.0;
inline constexpr double designation = 5.0;
inline constexpr double heading = 3.5;
inline constexpr double note = 2.5;

constexpr double lowercaseHeight(double height) { return 0.7 * height; }
constexpr double strokeWidth(double height) { return 0.1 * height; }
// Baseline to baseline.
constexpr double minimumLineSpacing(double height) { return 1.4 * height; }
}  // namespace Lettering

namespace Scale {
// Drawing length per real length, largest first: 2 is 2:1, 0.05 is 1:20.
inline constexpr std::array<double, 12> ratios = {50, 20, 10, 5, 2, 1, 0.5, 0.2, 0.1, 0.05, 0.02, 0.01};

// "2:1", "1:1", "1:20"; the figures are rounded half away from zero. Empty for a ratio that is not
// positive and finite, or whose figure would not fit a 64-bit integer.
std::string label(double ratio);
}  // namespace Scale

namespace Section {
inline constexpr double thickEndLength = 5.0;
inline constexpr double arrowLength = 6.0;

// "A-A" for 'A'.
std::string designation(char letter);
}  // namespace Section

namespace Hatching {
inline constexpr double angle = 45.0;
inline constexpr double minimumPitch = 1.5;
inline constexpr double maximumPitch = 3.0;
// White gap kept between adjacent blackened sections.
inline constexpr double blackenedGap = 0.7;

// extent / 25 kept within the minimum and maximum pitch.
double pitch(double extent);
// A section thinner than one pitch is filled black instead of hatched.
constexpr bool isBlackened(double meanThickness, double pitch) { return meanThickness < pitch; }
}  // namespace Hatching

namespace Dimensioning {
inline constexpr double extensionOvershoot = 2.0;
inline constexpr double extensionGap = 1.0;
inline constexpr double firstLineOffset = 10.0;
inline constexpr double lineSpacing = 7.0;
inline constexpr double arrowLength = 3.0;
inline constexpr double arrowOpening = 30.0;
// arrowLength × tan(arrowOpening / 2).
inline constexpr double arrowHalfWidth = 0.8038475772933681;
inline constexpr double textOffset = 1.0;
inline constexpr double textHeight = 3.5;
inline constexpr std::string_view diameter = "Ø";
inline constexpr std::string_view radius = "R";
inline constexpr std::string_view sphericalDiameter = "SØ";
inline constexpr std::string_view sphericalRadius = "SR";
inline constexpr std::string_view square = "□";

// "4 × Ø5" for 4 features; the text alone for fewer than 2.
std::string repeated(std::int64_t count, std::string_view text);
}  // namespace Dimensioning

namespace Tolerancing {
inline constexpr std::string_view general = "ISO 2768-c";
}  // namespace Tolerancing

// The first-angle projection symbol for a lettering height h, in a frame with x to the right: a
// truncated cone seen from the side, and its end view.
struct FirstAngleSymbol {
  struct Point {
    double x;
    double y;
    friend constexpr bool operator==(const Point&, const Point&) = default;
  };
  struct Radii {
    double small;
    double large;
    friend constexpr bool operator==(const Radii&, const Radii&) = default;
  };
  struct Axis {
    Point from;
    Point to;
    friend constexpr bool operator==(const Axis&, const Axis&) = default;
  };

  std::vector<Point> trapezoid;  // narrow end (h) on the left, wide end (2h) on the right
  Point circleCenter;
  Radii circleRadii;
  std::vector<Axis> axes;  // the horizontal centre line, then the end view's vertical one
  double width;
  double height;

  explicit FirstAngleSymbol(double h);

  friend bool operator==(const FirstAngleSymbol&, const FirstAngleSymbol&) = default;
};

// A pictorial projection: the angles of the receding x and y axes from the horizontal, and the
// length factors along x, y and z.
struct Axonometry {
  struct AxisAngles {
    double x;
    double y;
    friend constexpr bool operator==(const AxisAngles&, const AxisAngles&) = default;
  };

  AxisAngles axisAngles;
  std::array<double, 3> coefficients;

  static const Axonometry isometric;
  static const Axonometry trueIsometric;
  static const Axonometry dimetric;
  static const Axonometry cavalier;
  static const Axonometry cabinet;

  friend constexpr bool operator==(const Axonometry&, const Axonometry&) = default;
};

inline constexpr Axonometry Axonometry::isometric{{30, 30}, {1, 1, 1}};
// The square root of 2/3 along every axis.
inline constexpr Axonometry Axonometry::trueIsometric{{30, 30},
                                                      {0.816496580927726, 0.816496580927726, 0.816496580927726}};
inline constexpr Axonometry Axonometry::dimetric{{7, 42}, {1, 0.5, 1}};
inline constexpr Axonometry Axonometry::cavalier{{0, 45}, {1, 1, 1}};
inline constexpr Axonometry Axonometry::cabinet{{0, 45}, {1, 0.5, 1}};

}  // namespace zelto::DraftingStandard

template <>
struct std::hash<zelto::DraftingStandard::LineGroup> {
  std::size_t operator()(const zelto::DraftingStandard::LineGroup& group) const noexcept;
};
