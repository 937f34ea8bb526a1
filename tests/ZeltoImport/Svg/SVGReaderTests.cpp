#include "ZeltoImport/Svg/SVGReader.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>

#include "ZeltoImport/ImportLimits.hpp"
#include "ZeltoImport/Support/ErrorMatchers.hpp"

namespace zelto {
namespace sVGReaderTests {

constexpr double pi = std::numbers::pi;
constexpr double pixel = 25.4 / 96.0;
// Scales and transforms are products of a few doubles.
constexpr double scaleTolerance = 1e-12;

std::string svg(std::string_view rootAttributes, std::string_view body) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + std::string(rootAttributes) + ">\n" + std::string(body) +
         "\n</svg>\n";
}

std::optional<ProfileImportError> svgError(std::string_view text) {
  return importErrorOf([&] { SVGReader::read(text); });
}

// The millimetre scale of a root: where its user point (1, 0) lands.
double scaleOf(std::string_view rootAttributes) {
  const Drawing drawing = SVGReader::read(svg(rootAttributes, "<line x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\"/>"));
  return std::get<SegmentLine>(drawing.segments.at(0).cases()).end.x;
}

void expectPointNear(PlanePoint actual, PlanePoint expected, const std::string& context) {
  EXPECT_NEAR(actual.x, expected.x, scaleTolerance) << context;
  EXPECT_NEAR(actual.y, expected.y, scaleTolerance) << context;
}

TEST(SVGReaderTests, RootSizeAndViewBoxGiveTheScaleAndUnit) {
  struct Case {
    const char* attributes;
    double scale;
    DrawingUnit unit;
  };
  const Case cases[] = {
      {R"(width="100mm" height="50mm" viewBox="0 0 200 100")", 0.5, DrawingUnit::millimeter},
      {R"(width="100mm" viewBox="0 0 200 100")", 0.5, DrawingUnit::millimeter},
      {R"(width="10cm" height="1in" viewBox="0 0 200 100")", 0.254, DrawingUnit::centimeter},
      {R"(height="2in" viewBox="-5,-5,100,100")", 0.508, DrawingUnit::inch},
      {R"(width="400" viewBox="0 0 200 100")", 2.0 * pixel, DrawingUnit::pixel},
      {R"(width="100mm" height="50mm")", pixel, DrawingUnit::pixel},
      {R"(width="50%" viewBox="0 0 10 10")", pixel, DrawingUnit::pixel},
      {R"(width="" height=" 20px " viewBox="0 0 10 10")", 2.0 * pixel, DrawingUnit::pixel},
      {"", pixel, DrawingUnit::pixel},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(scaleOf(c.attributes), c.scale, scaleTolerance) << c.attributes;
    EXPECT_EQ(SVGReader::read(svg(c.attributes, "")).unit, c.unit) << c.attributes;
  }
}

TEST(SVGReaderTests, BadRootSizesAreRefused) {
  struct Case {
    const char* attributes;
    ProfileImportError error;
  };
  const Case cases[] = {
      {R"(width="100pt")", ProfileImportError::unsupportedUnit("pt")},
      {R"(width="100pt" viewBox="0 0 1 1")", ProfileImportError::unsupportedUnit("pt")},
      {R"(height="3 em")", ProfileImportError::unsupportedUnit("em")},
      {R"(width="0")", ProfileImportError::malformed(1)},
      {R"(width="-5mm")", ProfileImportError::malformed(1)},
      {R"(width="mm")", ProfileImportError::malformed(std::nullopt)},
      {R"(viewBox="0 0 0 10")", ProfileImportError::malformed(1)},
      {R"(viewBox="0 0 10 10 10")", ProfileImportError::malformed(1)},
      {R"(viewBox="0 0 10")", ProfileImportError::malformed(std::nullopt)},
      {R"(width="1e308in" viewBox="0 0 1e-300 1")", ProfileImportError::malformed(1)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(svgError(svg(c.attributes, "")), c.error) << c.attributes;
  }
}

TEST(SVGReaderTests, YPointsUpAndTransformsCompose) {
  const Drawing flipped = SVGReader::read(svg("", R"(<line x1="0" y1="0" x2="0" y2="10"/>)"));
  EXPECT_EQ(flipped.segments, (std::vector<Segment>{SegmentLine{{0, 0}, {0, -10 * pixel}}}));

  // root × translate × scale: the point (1, 0) goes to (2, 0), then (12, 0), then millimetres.
  const Drawing nested = SVGReader::read(svg(R"x(width="10mm" viewBox="0 0 10 10" transform="translate(0 5)")x",
                                             R"x(<g transform="translate(10)"><g transform="scale(2)">
                                                  <path d="M0 0 L1 0"/></g></g>
                                                <path d="M0 0 L1 0"/>)x"));
  ASSERT_EQ(nested.segments.size(), 2u);
  const SegmentLine& inner = std::get<SegmentLine>(nested.segments[0].cases());
  expectPointNear(inner.start, {10, -5}, "inner start");
  expectPointNear(inner.end, {12, -5}, "inner end");
  // The groups' transforms end with the groups.
  expectPointNear(std::get<SegmentLine>(nested.segments[1].cases()).end, {1, -5}, "outer end");
}

TEST(SVGReaderTests, HiddenMetadataAndUnknownSubtreesAreSkipped) {
  const std::string square = R"(d="M0 0 H1 V1 H0 Z")";
  const Drawing drawing = SVGReader::read(
      svg(R"(xmlns:x="urn:other")", "<x:path " + square +
                                        "/>"
                                        "<g display=\"none\"><path " +
                                        square +
                                        "/></g>"
                                        "<rect width=\"1\" height=\"1\" style=\"fill:red; display : none\"/>"
                                        "<title>t</title><desc>d</desc><metadata><path " +
                                        square +
                                        "/></metadata>"
                                        "<text><path " +
                                        square +
                                        "/></text>"
                                        "<svg><path " +
                                        square +
                                        "/></svg>"
                                        "<foo><g><path " +
                                        square + "/></g><path " + square +
                                        "/></foo>"
                                        "<g display=\"None\"><path " +
                                        square + "/></g>"));
  EXPECT_EQ(drawing.ignored, (std::set<std::string>{"foo", "svg", "text"}));
  // Only the last group draws, and the skipping ended exactly where each skipped element did.
  EXPECT_EQ(drawing.segments.size(), 4u);

  EXPECT_EQ(svgError(svg("", "<g>\n<foo transform=\"rotate(\"/></g>")), ProfileImportError::malformed(3));
  EXPECT_EQ(svgError(svg("", "<g>\n<title transform=\"rotate(\"/></g>")), std::nullopt);
}

TEST(SVGReaderTests, SkippedSubtreesNestDeeplyUpToTheDepthLimit) {
  // The root, a skipped element and groups inside it fill the limit; a path after them is read.
  const auto nested = [](std::int64_t groups) {
    std::string body = "<foo>";
    for (std::int64_t k = 0; k < groups; ++k) {
      body += "<g>";
    }
    for (std::int64_t k = 0; k < groups; ++k) {
      body += "</g>";
    }
    return svg("", body + "</foo><line x2=\"1\"/>");
  };
  const Drawing deepest = SVGReader::read(nested(SVGReader::maximumDepth - 2));
  EXPECT_EQ(deepest.segments.size(), 1u);
  EXPECT_EQ(deepest.ignored, (std::set<std::string>{"foo"}));
  EXPECT_EQ(svgError(nested(SVGReader::maximumDepth - 1)), ProfileImportError::malformed(2));
}

TEST(SVGReaderTests, RectanglesCircleAndEllipsesFollowTheirAttributes) {
  const Drawing rounded =
      SVGReader::read(svg(R"(viewBox="0 0 1 1" width="1mm")", R"(<rect x="0" y="0" width="10" height="4" rx="3"/>)"));
  ASSERT_EQ(rounded.segments.size(), 6u);
  EXPECT_EQ(rounded.segments[0], (Segment(SegmentLine{{3, 0}, {7, 0}})));
  const SegmentArc& corner = std::get<SegmentArc>(rounded.segments[1].cases());
  EXPECT_EQ(corner.radii, (PlanePoint{3, 2}));
  EXPECT_EQ(corner.center, (PlanePoint{7, 2}));
  EXPECT_EQ(corner.start, -pi / 2);

  struct Case {
    const char* element;
    std::size_t segments;
  };
  const Case cases[] = {
      {R"(<rect width="10" height="4" rx="0" ry="5"/>)", 4},
      {R"(<rect width="10" height="10" ry="5"/>)", 4},
      {R"(<rect width="10" height="20" ry="2"/>)", 8},
      {R"(<rect width="0" height="4"/>)", 0},
      {R"(<circle r="0"/>)", 0},
      {R"(<circle r="-2" cx="1"/>)", 0},
      {R"(<circle r="5px"/>)", 1},
      {R"(<ellipse rx="2" ry="0"/>)", 0},
      {R"(<ellipse rx="2" ry="1" cx="3"/>)", 1},
      {R"(<line x1="1" x2="1"/>)", 0},
      {R"(<polyline points="0,0 10,0 10,10"/>)", 2},
      {R"(<polygon points="0,0 10,0 10,10"/>)", 3},
      {R"(<polygon points="5 5"/>)", 0},
      {R"(<polygon/>)", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SVGReader::read(svg("", c.element)).segments.size(), c.segments) << c.element;
  }
  const Drawing circle = SVGReader::read(svg(R"(viewBox="0 0 1 1" width="1mm")", R"(<circle r="5" cx="1" cy="2"/>)"));
  const SegmentArc& arc = std::get<SegmentArc>(circle.segments.at(0).cases());
  EXPECT_EQ(arc.center, (PlanePoint{1, 2}));
  EXPECT_EQ(arc.radii, (PlanePoint{5, 5}));
  EXPECT_EQ(arc.transform, (Affine{1, 0, 0, -1, 0, 0}));
}

TEST(SVGReaderTests, BadShapesAndDocumentsAreRefused) {
  struct Case {
    std::string text;
    std::optional<ProfileImportError> error;
  };
  const Case cases[] = {
      {svg("", R"(<circle r="5mm"/>)"), ProfileImportError::unsupportedUnit("mm")},
      {svg("", R"(<rect width="50%" height="1"/>)"), ProfileImportError::unsupportedUnit("%")},
      {svg("", "\n<polygon points=\"0,0 10\"/>"), ProfileImportError::malformed(std::nullopt)},
      {svg("", "\n<polygon points=\"0,0 10,0 x\"/>"), ProfileImportError::malformed(3)},
      {svg("", "\n<path d=\"L 1 1\"/>"), ProfileImportError::malformed(3)},
      {"<html xmlns=\"http://www.w3.org/1999/xhtml\"/>", ProfileImportError::malformed(1)},
      {"", ProfileImportError::malformed(1)},
      {"<svg>\n<g>\n</svg>", ProfileImportError::malformed(3)},
      {"<?xml version=\"1.0\"?>", ProfileImportError::malformed(1)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(svgError(c.text), c.error) << c.text;
  }
  std::string full;
  for (std::int64_t k = 0; k <= ImportLimits::maximumEntities; ++k) {
    full += "<line x2=\"1\"/>";
  }
  EXPECT_EQ(svgError(svg("", full)), ProfileImportError::tooManyEntities());
}

TEST(SVGReaderTests, EntitiesStayInsideTheDocument) {
  // Namespace names declared as internal entities, as vector editors write them, are fine.
  const std::string declared = R"(<?xml version="1.0"?>
<!DOCTYPE svg [<!ENTITY ns_svg "http://www.w3.org/2000/svg"><!ENTITY d "M0 0 L1 0">]>
<svg xmlns="&ns_svg;"><path d="&d;"/></svg>)";
  EXPECT_EQ(SVGReader::read(declared).segments.size(), 1u);

  // Nine levels of tenfold expansion stop at expat's amplification guard, long before 1 GB.
  std::string laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [\n<!ENTITY l0 \"M0 0 L1 0 \">\n";
  for (int level = 1; level <= 9; ++level) {
    laughs += "<!ENTITY l" + std::to_string(level) + " \"";
    for (int k = 0; k < 10; ++k) {
      laughs += "&l" + std::to_string(level - 1) + ";";
    }
    laughs += "\">\n";
  }
  laughs += "]>\n<svg xmlns=\"http://www.w3.org/2000/svg\"><path d=\"&l9;\"/></svg>\n";
  const std::optional<ProfileImportError> error = svgError(laughs);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->errorCase(), ProfileImportError::Case::malformed);
  EXPECT_TRUE(std::get<std::optional<std::int64_t>>(error->payload()).has_value());

  // An external entity naming a readable file of valid path data never brings it in.
  const std::filesystem::path secret = std::filesystem::temp_directory_path() / "zelto-svg-external-entity.txt";
  std::ofstream(secret) << "M0 0 L10 0 L10 10 Z";
  for (const std::string use : {R"(<path d="&x;"/>)", R"(<text>&x;</text><path d="M0 0"/>)"}) {
    const std::string external = "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [<!ENTITY x SYSTEM \"file://" +
                                 secret.string() + "\">]>\n<svg xmlns=\"http://www.w3.org/2000/svg\">" + use + "</svg>";
    std::optional<Drawing> drawing;
    const std::optional<ProfileImportError> failure = importErrorOf([&] { drawing = SVGReader::read(external); });
    EXPECT_TRUE(failure || drawing->segments.empty()) << use;
  }
  std::filesystem::remove(secret);
}

}  // namespace sVGReaderTests
}  // namespace zelto
