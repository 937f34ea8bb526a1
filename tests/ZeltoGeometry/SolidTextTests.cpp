#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "ZeltoGeometry/Fonts/Font.hpp"
#include "ZeltoGeometry/Fonts/GlyphOutlines.hpp"
#include "ZeltoGeometry/Fonts/TextLine.hpp"
#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoGeometry/TextProfiles.hpp"

#include "ZeltoGeometry/Support/SolidChecks.hpp"

namespace zelto {
namespace solidTextTests {

using testing::errorOf;
using testing::expectClosedSolid;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The inked area of a line: what every glyph's outline encloses less its counters.
double inkedArea(std::string_view text, std::string_view fontName, double size) {
  double area = 0.0;
  for (const Profile2D& profile :
       TextProfiles::glyphProfiles(text, fontName, Millimeters(size), Tessellation::standard)) {
    area += profile.signedArea().value;
  }
  return area;
}

Solid text(std::string_view string, double size, double height, std::string_view fontName = "Helvetica-Bold") {
  return Solid::text(string, fontName, Millimeters(size), Millimeters(height), Tessellation::standard);
}

// A plate standing on z = 0, centred on the origin.
Solid plate(double width, double depth, double thickness) {
  return Solid::box(Millimeters(width), Millimeters(depth), Millimeters(thickness));
}

Solid lettering(const Solid& part, std::string_view string, TextStyle style, Point2D at, double size, double depth,
                double rotation = 0.0) {
  return part.addingText(string, style, at, Millimeters(size), Millimeters(depth), Degrees(rotation), "Helvetica-Bold",
                         Tessellation::standard);
}

TEST(SolidText, ChecksRunInOrderAndTheHeightOnlyOnceAGlyphExists) {
  const struct {
    const char* label;
    std::function<void()> operation;
    GeometryError expected;
  } cases[] = {
      {"size before everything", [] { (void)text("a\nb", 0.0, -1.0, "NoSuchFont"); },
       GeometryError::invalidParameter("size", "doit être strictement positif (reçu 0.0 mm).")},
      {"line break before the font", [] { (void)text("a\nb", 10.0, -1.0, "NoSuchFont"); },
       GeometryError::invalidParameter("string", "doit tenir sur une ligne non vide.")},
      {"empty", [] { (void)text("", 10.0, 1.0); },
       GeometryError::invalidParameter("string", "doit tenir sur une ligne non vide.")},
      {"line separator", [] { (void)text("a\u2028b", 10.0, 1.0); },
       GeometryError::invalidParameter("string", "doit tenir sur une ligne non vide.")},
      {"unknown font before the height", [] { (void)text("abc", 10.0, -1.0, "NoSuchFont-Bold"); },
       GeometryError::invalidParameter("fontName", "police « NoSuchFont-Bold » introuvable.")},
      {"height once there is a glyph", [] { (void)text("a", 10.0, 0.0); },
       GeometryError::invalidParameter("height", "doit être strictement positif (reçu 0.0 mm).")},
      {"height not a number", [] { (void)text("a", 10.0, nan); },
       GeometryError::invalidParameter("height", "doit être strictement positif (reçu nan mm).")},
      {"spaces only, whatever the height", [] { (void)text("   ", 10.0, -1.0); },
       GeometryError::invalidParameter("string", "ne contient aucun caractère visible.")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(errorOf(c.operation), c.expected) << c.label;
  }
}

TEST(SolidText, WordIsAClosedSolidAsWideAsItsAdvances) {
  const Solid word = text("Zelto", 10.0, 1.0);
  expectClosedSolid(word);
  // Five separate letters, two of them (e, o) with a counter: genus 1 − 5 + 2.
  EXPECT_EQ(word.genus(), -2);
  EXPECT_NEAR(word.volume().value, inkedArea("Zelto", "Helvetica-Bold", 10.0) * 1.0, 1e-6);

  const BoundingBox box = *word.boundingBox();
  // Advance widths of Z, e, l, t and o in Helvetica-Bold: 611 + 556 + 278 + 333 + 611 thousandths
  // of the em.
  const double advances = 23.89;
  EXPECT_NEAR(box.max.x.value - box.min.x.value, advances, 0.05 * advances);
  // From the bottom of e and o (23 thousandths below the baseline) to the top of Z and l (729).
  EXPECT_NEAR(box.max.y.value - box.min.y.value, 7.52, 0.03);
  // Centred on the ink, base on z = 0.
  EXPECT_NEAR(box.min.x.value, -box.max.x.value, 1e-9);
  EXPECT_NEAR(box.min.y.value, -box.max.y.value, 1e-9);
  EXPECT_DOUBLE_EQ(box.min.z.value, 0.0);
  EXPECT_DOUBLE_EQ(box.max.z.value, 1.0);
}

TEST(SolidText, CountersStayOpen) {
  const struct {
    const char* text;
    std::int32_t genus;
  } cases[] = {{"o", 1}, {"A", 1}, {"8", 2}, {"I", 0}, {"oA8", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const Solid letters = text(c.text, 12.0, 2.0);
    expectClosedSolid(letters);
    EXPECT_EQ(letters.genus(), c.genus);
    EXPECT_NEAR(letters.volume().value, inkedArea(c.text, "Helvetica-Bold", 12.0) * 2.0, 1e-6);
  }
}

TEST(SolidText, ASingleMarkIsCentredOnItsOwnInk) {
  // A full stop sits on the baseline, far from the middle of its line: the centring follows the ink.
  const BoundingBox box = *text(".", 20.0, 0.5).boundingBox();
  EXPECT_NEAR(box.min.x.value, -box.max.x.value, 1e-9);
  EXPECT_NEAR(box.min.y.value, -box.max.y.value, 1e-9);
  // Its ink is 150 by 146 thousandths of the em.
  EXPECT_NEAR(box.max.x.value - box.min.x.value, 3.0, 0.03);
  EXPECT_NEAR(box.max.y.value - box.min.y.value, 2.92, 0.03);
}

// The area a line's glyph outlines cover under the fonts' non-zero fill, estimated on a fine grid
// of sample points straight from the outlines as the fonts give them.
double sampledInk(std::string_view string, std::string_view fontName, double size) {
  const std::optional<Font> font = Font::named(fontName, size);
  if (!font) {
    ADD_FAILURE() << "no face for " << fontName;
    return 0.0;
  }
  std::vector<Profile2D::Contour> contours;
  const TextLine line(string, *font);
  for (const TextLine::Run& run : line.runs()) {
    for (std::size_t i = 0; i < run.glyphs.size(); ++i) {
      if (const auto path = GlyphOutlines::path(run.font, run.glyphs[i], run.positions[i])) {
        for (Profile2D::Contour& contour : TextProfiles::flattenedContours(*path, 0.001)) {
          contours.push_back(std::move(contour));
        }
      }
    }
  }
  const auto winding = [&](double x, double y) {
    int sum = 0;
    for (const Profile2D::Contour& contour : contours) {
      for (std::size_t i = 0; i < contour.size(); ++i) {
        const Point2D& a = contour[i];
        const Point2D& b = contour[(i + 1) % contour.size()];
        const double side = (b.x.value - a.x.value) * (y - a.y.value) - (x - a.x.value) * (b.y.value - a.y.value);
        if (a.y.value <= y && b.y.value > y && side > 0) ++sum;
        if (a.y.value > y && b.y.value <= y && side < 0) --sum;
      }
    }
    return sum;
  };
  const Profile2D::Bounds bounds = *Profile2D(contours).bounds();
  constexpr int samples = 400;
  const double dx = (bounds.max.x.value - bounds.min.x.value) / samples;
  const double dy = (bounds.max.y.value - bounds.min.y.value) / samples;
  int inked = 0;
  for (int i = 0; i < samples; ++i) {
    for (int j = 0; j < samples; ++j) {
      inked += winding(bounds.min.x.value + (i + 0.5) * dx, bounds.min.y.value + (j + 0.5) * dy) != 0 ? 1 : 0;
    }
  }
  return inked * dx * dy;
}

TEST(SolidText, MarksThatOverlapOrTouchTheirLetterAreInk) {
  // A cedilla crosses its c in the PostScript faces; in DejaVu Sans (drawn with the other
  // orientation) cedillas and ogoneks hang from the letter's bottom edge.
  const struct {
    const char* text;
    const char* fontName;
    std::int32_t genus;
  } cases[] = {
      {"ç", "Helvetica-Bold", 0}, {"Ç", "Helvetica", 0},  {"ç", "DejaVuSans", 0},
      {"Ş", "DejaVuSans", 0},     {"Ą", "DejaVuSans", 1}, {"ę", "DejaVuSans", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " in " + c.fontName);
    const Solid letter = text(c.text, 10.0, 1.0, c.fontName);
    expectClosedSolid(letter);
    EXPECT_EQ(letter.genus(), c.genus);
    const double ink = sampledInk(c.text, c.fontName, 10.0);
    EXPECT_NEAR(letter.volume().value, ink, 0.01 * ink);
  }
}

TEST(SolidLettering, ChecksRunInOrder) {
  const Solid part = plate(40.0, 20.0, 3.0);
  const struct {
    const char* label;
    std::function<void()> operation;
    GeometryError expected;
  } cases[] = {
      {"depth before the receiver", [] { (void)lettering(Solid::empty(), "A", TextStyle::engraved, {}, 5.0, 0.0); },
       GeometryError::invalidParameter("depth", "doit être strictement positif (reçu 0.0 mm).")},
      {"empty receiver", [] { (void)lettering(Solid::empty(), "A", TextStyle::embossed, {}, 5.0, 1.0); },
       GeometryError::invalidParameter("solid", "le solide est vide.")},
      {"engraving as deep as the part", [&] { (void)lettering(part, "A", TextStyle::engraved, {}, 5.0, 3.0); },
       GeometryError::invalidParameter("depth", "la gravure traverse la pièce.")},
      {"engraving checked before the text", [&] { (void)lettering(part, "", TextStyle::engraved, {}, 0.0, 4.0); },
       GeometryError::invalidParameter("depth", "la gravure traverse la pièce.")},
      {"the text's own checks", [&] { (void)lettering(part, "  ", TextStyle::engraved, {}, 5.0, 1.0); },
       GeometryError::invalidParameter("string", "ne contient aucun caractère visible.")},
      {"the text's size", [&] { (void)lettering(part, "A", TextStyle::embossed, {}, -2.0, 1.0); },
       GeometryError::invalidParameter("size", "doit être strictement positif (reçu -2.0 mm).")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(errorOf(c.operation), c.expected) << c.label;
  }
}

TEST(SolidLettering, EngravedTextSinksIntoTheTopFace) {
  const Solid part = plate(40.0, 20.0, 3.0);
  const double area = inkedArea("Zelto", "Helvetica-Bold", 8.0);
  const struct { double depth; } cases[] = {{0.6}, {2.999}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.depth);
    const Solid engraved = lettering(part, "Zelto", TextStyle::engraved, {2.0, -1.0}, 8.0, c.depth);
    expectClosedSolid(engraved);
    EXPECT_NEAR(engraved.volume().value, 40.0 * 20.0 * 3.0 - area * c.depth, 1e-6);
    // Pockets, counters and all, leave the plate one body without a hole through it.
    EXPECT_EQ(engraved.genus(), 0);
    EXPECT_EQ(engraved.boundingBox(), part.boundingBox());
  }
}

TEST(SolidLettering, EmbossedTextStandsOnTheTopFaceWhateverTheThickness) {
  const Solid part = plate(40.0, 20.0, 3.0);
  const double area = inkedArea("Zelto", "Helvetica-Bold", 8.0);
  // Embossing is not compared with the thickness.
  const Solid embossed = lettering(part, "Zelto", TextStyle::embossed, {2.0, -1.0}, 8.0, 5.0);
  expectClosedSolid(embossed);
  EXPECT_NEAR(embossed.volume().value, 40.0 * 20.0 * 3.0 + area * 5.0, 1e-6);
  EXPECT_EQ(embossed.genus(), 0);
  EXPECT_DOUBLE_EQ(embossed.boundingBox()->max.z.value, 8.0);
}

TEST(SolidLettering, TextIsTurnedAboutItsCentreAndMovedToThePoint) {
  const Solid part = plate(60.0, 60.0, 2.0);
  const BoundingBox own = *text("Zelto", 8.0, 1.0).boundingBox();
  const double width = own.max.x.value - own.min.x.value;
  const double height = own.max.y.value - own.min.y.value;
  const struct {
    double rotation;
    double xExtent;
    double yExtent;
  } cases[] = {{0.0, width, height}, {90.0, height, width}, {180.0, width, height}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rotation);
    const Solid embossed = lettering(part, "Zelto", TextStyle::embossed, {5.0, -7.0}, 8.0, 1.0, c.rotation);
    // The letters alone: what stands above the plate.
    const Solid letters = embossed.intersection(
        Solid::box(Millimeters(100.0), Millimeters(100.0), Millimeters(10.0)).translated(0_mm, 0_mm, 2.5_mm));
    const BoundingBox box = *letters.boundingBox();
    EXPECT_NEAR((box.min.x.value + box.max.x.value) / 2.0, 5.0, 1e-6);
    EXPECT_NEAR((box.min.y.value + box.max.y.value) / 2.0, -7.0, 1e-6);
    EXPECT_NEAR(box.max.x.value - box.min.x.value, c.xExtent, 1e-6);
    EXPECT_NEAR(box.max.y.value - box.min.y.value, c.yExtent, 1e-6);
    EXPECT_NEAR(box.max.z.value, 3.0, 1e-9);
    EXPECT_NEAR(embossed.boundingBox()->min.z.value, 0.0, 1e-9);
  }
}

TEST(SolidLettering, NonFinitePlacementSurfacesAsAFailureNotAPart) {
  const Solid part = plate(40.0, 20.0, 3.0);
  const Solid turned = lettering(part, "A", TextStyle::engraved, {}, 5.0, 1.0, nan);
  EXPECT_THROW(turned.checkStatus(), GeometryError);
  const Solid moved = lettering(part, "A", TextStyle::embossed, {nan, 0.0}, 5.0, 1.0);
  EXPECT_THROW(moved.checkStatus(), GeometryError);
}

}  // namespace solidTextTests
}  // namespace zelto
