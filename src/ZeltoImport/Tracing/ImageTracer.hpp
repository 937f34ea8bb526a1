#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "ZeltoImport/Images/InkImage.hpp"
#include "ZeltoImport/PlanePoint.hpp"
#include "ZeltoImport/Tracing/TraceSettings.hpp"
#include "ZeltoImport/Tracing/TracedImage.hpp"

namespace zelto {

// Turns a decoded picture into closed outlines: picks the ink plane, follows the iso-lines of the
// threshold by marching squares with linear interpolation, drops small contours, nests them,
// optionally drops holes, simplifies until every contour fits the point limit and checks that no
// two contours meet. The orders of contours and points below are part of the contract.
namespace ImageTracer {

// Simplification tolerances in pixels, in order of trial.
inline constexpr double simplificationTolerances[] = {0.25, 0.5, 0.75, 1, 1.5, 2, 3, 4};

using Contour = std::vector<PlanePoint>;

// The plane in which high values are ink: the opacity plane (or 255 − luminance without one),
// whatever `inverted` says; or for luminance, dark pixels unless inverted.
std::vector<std::uint8_t> ink(const InkImage& image, TraceSettings::Channel channel, bool inverted);

// Otsu's threshold of a plane, as a fraction within 0.02 … 0.98: the middle of the plateau of
// best splits, half a level up. A plane that never splits gives 0.5.
double otsuThreshold(std::span<const std::uint8_t> plane);

// Opacity when the picture has transparency; otherwise luminance, inverted when the border is dark;
// the Otsu threshold of that ink, holes kept, minimum area 0.001.
TraceSettings suggestedSettings(const InkImage& image);

// Throws ProfileImportError: noContour, tooManyContours, contourTooDetailed, degenerateContour or
// intersection (positions in pixels).
TracedImage trace(const InkImage& image, const TraceSettings& settings);

// The iso-contours of `threshold` over the ink plane of a width × height picture, samples outside
// the picture counting 0; chains of fewer than 3 points are dropped. Turning direction as found.
std::vector<Contour> traceContours(std::span<const std::uint8_t> ink, int width, int height, double threshold);

// For each contour, how many others contain its first point (even-odd rule, bounds included).
std::vector<int> nestingDepths(const std::vector<Contour>& contours);

// Douglas–Peucker on a closed contour, split at the point farthest from its first point.
Contour simplifyClosed(const Contour& contour, double tolerance);
// Douglas–Peucker with fixed ends.
Contour simplifyOpen(const Contour& polyline, double tolerance);

}  // namespace ImageTracer

}  // namespace zelto
