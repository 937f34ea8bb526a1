#include "ZeltoGeometry/TextProfiles.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <variant>

#include "ZeltoFoundation/Text/Utf8.hpp"
#include "ZeltoGeometry/Fonts/Font.hpp"
#include "ZeltoGeometry/Fonts/TextLine.hpp"
#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/ParameterChecks.hpp"

namespace zelto {

namespace {

constexpr int maximumPieces = 64;
constexpr double duplicateTolerance = 1e-9;

// True when a scalar of the UTF-8 text breaks the line. A line-break scalar always starts a
// character of its own, so looking at every scalar is the same as looking at every character's
// first one. Bytes that are not valid UTF-8 decode to no line break.
bool containsLineBreak(std::string_view text) {
  std::size_t offset = 0;
  while (offset < text.size()) {
    const std::optional<char32_t> scalar = decodeUtf8Scalar(text, offset);
    if (!scalar) {
      ++offset;
    } else if (isLineBreak(*scalar)) {
      return true;
    }
  }
  return false;
}

double length(double x, double y) { return std::hypot(x, y); }

}  // namespace

double TextProfiles::flatteningTolerance(const Tessellation& tessellation, Millimeters size) {
  if (const auto* tolerance = std::get_if<Millimeters>(&tessellation.storage())) {
    return tolerance->value;
  }
  const std::int64_t count = std::get<std::int64_t>(tessellation.storage());
  return size.value / static_cast<double>(std::max<std::int64_t>(count, 8));
}

int TextProfiles::subdivisionCount(double secondDifference, double factor, double tolerance) {
  if (secondDifference == 0.0) {
    return 1;
  }
  // A tolerance that is zero, negative or not a number asks for the finest flattening allowed.
  const double pieces = std::ceil(std::sqrt(secondDifference * factor / tolerance));
  if (!(tolerance > 0.0) || !(pieces < maximumPieces)) {
    return maximumPieces;
  }
  return pieces < 2.0 ? 1 : static_cast<int>(pieces);
}

void TextProfiles::closeContour(Profile2D::Contour& current, std::vector<Profile2D::Contour>& contours) {
  if (current.size() > 2) {
    contours.push_back(std::move(current));
  }
  current.clear();
}

void TextProfiles::addPathElement(const GlyphOutlines::Element& element, Profile2D::Contour& current,
                                  std::vector<Profile2D::Contour>& contours, double tolerance) {
  using Kind = GlyphOutlines::Kind;
  switch (element.kind) {
    case Kind::moveTo:
      closeContour(current, contours);
      current.push_back(element.points[0]);
      return;
    case Kind::lineTo:
      current.push_back(element.points[0]);
      return;
    case Kind::quadCurveTo: {
      if (current.empty()) {
        return;
      }
      const double x0 = current.back().x.value, y0 = current.back().y.value;
      const double cx = element.points[0].x.value, cy = element.points[0].y.value;
      const double px = element.points[1].x.value, py = element.points[1].y.value;
      const int n = subdivisionCount(length(x0 - 2 * cx + px, y0 - 2 * cy + py), 0.25, tolerance);
      for (int i = 1; i <= n; ++i) {
        const double t = static_cast<double>(i) / n;
        const double u = 1.0 - t;
        current.push_back(Point2D{u * u * x0 + 2 * t * u * cx + t * t * px, u * u * y0 + 2 * t * u * cy + t * t * py});
      }
      return;
    }
    case Kind::curveTo: {
      if (current.empty()) {
        return;
      }
      const double x0 = current.back().x.value, y0 = current.back().y.value;
      const double ax = element.points[0].x.value, ay = element.points[0].y.value;
      const double bx = element.points[1].x.value, by = element.points[1].y.value;
      const double px = element.points[2].x.value, py = element.points[2].y.value;
      const double difference =
          std::max(length(x0 - 2 * ax + bx, y0 - 2 * ay + by), length(ax - 2 * bx + px, ay - 2 * by + py));
      const int n = subdivisionCount(difference, 0.75, tolerance);
      for (int i = 1; i <= n; ++i) {
        const double t = static_cast<double>(i) / n;
        const double u = 1.0 - t;
        current.push_back(Point2D{u * u * u * x0 + 3 * t * u * u * ax + 3 * t * t * u * bx + t * t * t * px,
                                  u * u * u * y0 + 3 * t * u * u * ay + 3 * t * t * u * by + t * t * t * py});
      }
      return;
    }
    case Kind::closeSubpath:
      closeContour(current, contours);
      return;
  }
}

std::vector<Profile2D::Contour> TextProfiles::flattenedContours(const std::vector<GlyphOutlines::Element>& path,
                                                                double tolerance) {
  std::vector<Profile2D::Contour> contours;
  Profile2D::Contour current;
  for (const GlyphOutlines::Element& element : path) {
    addPathElement(element, current, contours, tolerance);
  }
  closeContour(current, contours);
  std::vector<Profile2D::Contour> cleaned = Profile2D(std::move(contours)).removingDuplicatePoints(duplicateTolerance);
  std::erase_if(cleaned, [](const Profile2D::Contour& contour) { return contour.size() <= 2; });
  return cleaned;
}

Profile2D TextProfiles::glyphProfile(std::vector<Profile2D::Contour> contours) {
  // Fonts fill their outlines by the non-zero rule, and composite glyphs (a cedilla or an ogonek
  // on its letter) overlap or touch their parts. Orienting by nesting would take such a part for a
  // counter and carve it out of the letter, so the font's own directions are kept, all turned
  // when the ink counts negative (TrueType outlines run clockwise). Outlines then run
  // counter-clockwise and counters clockwise.
  Profile2D profile(std::move(contours));
  if (profile.signedArea().value < 0.0) {
    for (Profile2D::Contour& contour : profile.contours) {
      std::reverse(contour.begin(), contour.end());
    }
  }
  return profile;
}

std::vector<Profile2D> TextProfiles::glyphProfiles(std::string_view string, std::string_view fontName, Millimeters size,
                                                   const Tessellation& tessellation) {
  requirePositive(size, "size");
  // Every glyph becomes a solid of its own: the text's length bounds the work.
  if (string.size() > maximumTextBytes) {
    throw GeometryError::invalidParameter("string", "dépasse " + std::to_string(maximumTextBytes) + " octets.");
  }
  if (string.empty() || containsLineBreak(string)) {
    throw GeometryError::invalidParameter("string", "doit tenir sur une ligne non vide.");
  }
  const std::optional<Font> font = Font::named(fontName, size.value);
  if (!font) {
    throw GeometryError::invalidParameter("fontName", "police « " + std::string(fontName) + " » introuvable.");
  }
  const double tolerance = flatteningTolerance(tessellation, size);
  const TextLine line(string, *font);
  std::vector<Profile2D> profiles;
  for (const TextLine::Run& run : line.runs()) {
    for (std::size_t i = 0; i < run.glyphs.size(); ++i) {
      const std::optional<std::vector<GlyphOutlines::Element>> path =
          GlyphOutlines::path(run.font, run.glyphs[i], run.positions[i]);
      if (!path) {
        continue;
      }
      std::vector<Profile2D::Contour> contours = flattenedContours(*path, tolerance);
      if (contours.empty()) {
        continue;
      }
      Profile2D profile = glyphProfile(std::move(contours));
      if (profile.signedArea().value > 0.0) {
        profiles.push_back(std::move(profile));
      }
    }
  }
  return profiles;
}

}  // namespace zelto
