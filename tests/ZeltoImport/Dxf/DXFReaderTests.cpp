#include "ZeltoImport/Dxf/DXFReader.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "ZeltoImport/ImportLimits.hpp"
#include "ZeltoImport/Support/DxfText.hpp"
#include "ZeltoImport/Support/ErrorMatchers.hpp"

namespace zelto {
namespace dXFReaderTests {

constexpr double pi = std::numbers::pi;
// Angles and bulge centres come out of a few trigonometric calls: a few rounding errors.
constexpr double trigTolerance = 1e-12;

Drawing readDxf(std::string_view text, std::optional<DrawingUnit> assumed = std::nullopt) {
  return DXFReader::read(text, assumed);
}

std::optional<ProfileImportError> dxfError(std::string_view text, std::optional<DrawingUnit> assumed = std::nullopt) {
  return importErrorOf([&] { readDxf(text, assumed); });
}

const SegmentArc& arcOf(const Segment& segment) { return std::get<SegmentArc>(segment.cases()); }

void expectPointNear(PlanePoint actual, PlanePoint expected, const std::string& context) {
  EXPECT_NEAR(actual.x, expected.x, trigTolerance) << context;
  EXPECT_NEAR(actual.y, expected.y, trigTolerance) << context;
}

const std::initializer_list<std::string_view> unitLine = {"0", "LINE", "10", "0", "20", "0", "11", "1", "21", "0"};

TEST(DXFReaderTests, PairsAreTrimmedNumberedAndEndAtEOF) {
  const std::vector<DXFReader::Pair> pairs = DXFReader::pairs(" 10 \n\t1.5 \n0\nEOF\n999\nafter");
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(pairs[0], (DXFReader::Pair{10, "1.5", 1}));
  EXPECT_EQ(pairs[1], (DXFReader::Pair{0, "EOF", 3}));

  // Every line break the text may use counts as one, CR LF included.
  const std::string lf = dxfText(unitLine);
  std::string crlf;
  for (const char c : lf) {
    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  }
  EXPECT_EQ(readDxf(crlf), readDxf(lf));
  EXPECT_EQ(DXFReader::pairs("0\rA\v0\fB\xC2\x85"
                             "0\xE2\x80\xA8"
                             "EOF\xE2\x80\xA9")
                .size(),
            3u);
  EXPECT_EQ(DXFReader::pairs("0\r\n\r\n0\nEOF").front(), (DXFReader::Pair{0, "", 1}));
}

TEST(DXFReaderTests, BrokenPairStructureIsMalformedAtItsLine) {
  struct Case {
    std::string text;
    std::optional<std::int64_t> line;
  };
  const Case cases[] = {
      {"", std::nullopt},
      {"0", std::nullopt},
      {"0\nSECTION", 3},
      {"0\nSECTION\n2", 3},
      {"0\nSECTION\n2\nENTITIES\n", 5},
      {"0\nSECTION\n1O\nENTITIES\n0\nEOF", 3},
      {"0\nSECTION\n\nENTITIES\n0\nEOF", 3},
      {"+\nx\n0\nEOF", 1},
      {"1.0\nx\n0\nEOF", 1},
      {"99999999999999999999\nx\n0\nEOF", 1},
      {"0\nSECTION\n0\nEOF", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dxfError(c.text, DrawingUnit::millimeter), ProfileImportError::malformed(c.line)) << c.text;
  }
  // Signed codes are codes; a code that is no group code the reader knows is skipped.
  EXPECT_NO_THROW(readDxf("-5\nx\n+999\ny\n0\nEOF", DrawingUnit::millimeter));
}

TEST(DXFReaderTests, HeaderUnitsScaleEveryPoint) {
  struct Case {
    std::optional<int> code;
    std::optional<DrawingUnit> assumed;
    DrawingUnit unit;
    double length;
  };
  const Case cases[] = {
      {4, std::nullopt, DrawingUnit::millimeter, 1.0},
      {1, std::nullopt, DrawingUnit::inch, 25.4},
      {2, DrawingUnit::millimeter, DrawingUnit::foot, 304.8},
      {5, std::nullopt, DrawingUnit::centimeter, 10.0},
      {6, std::nullopt, DrawingUnit::meter, 1000.0},
      {0, DrawingUnit::inch, DrawingUnit::inch, 25.4},
      {std::nullopt, DrawingUnit::centimeter, DrawingUnit::centimeter, 10.0},
  };
  for (const Case& c : cases) {
    const Drawing drawing = readDxf(dxfText(unitLine, c.code), c.assumed);
    EXPECT_EQ(drawing.unit, c.unit);
    ASSERT_EQ(drawing.segments.size(), 1u);
    EXPECT_EQ(drawing.segments[0], (Segment(SegmentLine{{0, 0}, {c.length, 0}})));
  }
  EXPECT_EQ(dxfError(dxfText(unitLine, 0)), ProfileImportError::unknownUnit());
  EXPECT_EQ(dxfError(dxfText(unitLine, std::nullopt)), ProfileImportError::unknownUnit());
  // The unit is settled before any entity is read.
  EXPECT_EQ(dxfError(dxfText({}, 3)), ProfileImportError::unsupportedUnit("INSUNITS 3"));
  EXPECT_EQ(dxfError(dxfText({}, -1)), ProfileImportError::unsupportedUnit("INSUNITS -1"));
  // Outside the header the variable means nothing; inside, the last one counts.
  EXPECT_EQ(dxfError(dxfText({"9", "$INSUNITS", "70", "1"}, std::nullopt)), ProfileImportError::unknownUnit());
  const std::string twice = "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n3\n9\n$INSUNITS\n70\n1\n0\nENDSEC\n0\nEOF";
  EXPECT_EQ(readDxf(twice).unit, DrawingUnit::inch);
  EXPECT_EQ(dxfError("0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\nmm\n0\nEOF"), ProfileImportError::malformed(5));
}

TEST(DXFReaderTests, LineFieldsAreRequiredFiniteNumbers) {
  const int first = dxfFirstEntityLine();
  EXPECT_EQ(dxfError(dxfText({"0", "LINE", "10", "0", "20", "0", "11", "1"})), ProfileImportError::malformed(first));
  struct Case {
    const char* value;
    bool accepted;
  };
  const Case values[] = {{"1.5e1", true}, {"0x1p3", true},  {"-.5", true}, {"1,5", false}, {"inf", false},
                         {"nan", false},  {"1e999", false}, {"", false},   {"1 2", false}};
  for (const Case& c : values) {
    const std::string text = dxfText({"0", "LINE", "10", c.value, "20", "0", "11", "1", "21", "1"});
    EXPECT_EQ(dxfError(text), c.accepted ? std::nullopt : std::optional(ProfileImportError::malformed(first + 2)))
        << c.value;
  }
  // Z values are not read: the line is taken flat.
  const Drawing flat = readDxf(
      dxfText({"0", "LINE", "10", "0x1p3", "20", "1", "30", "5", "11", "2", "21", "3", "31", "-7", "230", "-1"}));
  EXPECT_EQ(flat.segments, (std::vector<Segment>{SegmentLine{{8, 1}, {2, 3}}}));
}

TEST(DXFReaderTests, ArcsSweepCounterClockwiseFromStartToEnd) {
  struct Case {
    const char* start;
    const char* end;
    double sweep;
  };
  const Case cases[] = {
      {"350", "10", 20.0}, {"10", "10", 360.0}, {"0", "90", 90.0}, {"90", "0", 270.0}, {"-30", "30", 60.0}};
  for (const Case& c : cases) {
    const Drawing drawing = readDxf(dxfText({"0", "ARC", "10", "1", "20", "2", "40", "3", "50", c.start, "51", c.end}));
    ASSERT_EQ(drawing.segments.size(), 1u);
    const SegmentArc& arc = arcOf(drawing.segments[0]);
    EXPECT_NEAR(arc.sweep, c.sweep * pi / 180.0, trigTolerance) << c.start << " " << c.end;
    EXPECT_EQ(arc.center, (PlanePoint{1, 2}));
    EXPECT_EQ(arc.radii, (PlanePoint{3, 3}));
  }
  const Drawing circle = readDxf(dxfText({"0", "CIRCLE", "10", "1", "20", "2", "40", "3"}, 1));
  const SegmentArc& full = arcOf(circle.segments.at(0));
  EXPECT_EQ(full.start, 0.0);
  EXPECT_EQ(full.sweep, 2.0 * pi);
  EXPECT_EQ(full.transform, (Affine{25.4, 0, 0, 25.4, 0, 0}));

  const int first = dxfFirstEntityLine();
  for (const char* radius : {"0", "-1"}) {
    EXPECT_EQ(dxfError(dxfText({"0", "CIRCLE", "10", "0", "20", "0", "40", radius})),
              ProfileImportError::malformed(first));
  }
  EXPECT_EQ(dxfError(dxfText({"0", "ARC", "10", "0", "20", "0", "40", "1", "50", "0"})),
            ProfileImportError::malformed(first));
}

TEST(DXFReaderTests, ExtrusionDirectionMirrorsOrRefuses) {
  const auto circleWith = [](std::string_view x, std::string_view y, std::string_view z) {
    return dxfText({"0", "CIRCLE", "10", "4", "20", "0", "40", "1", "210", x, "220", y, "230", z});
  };
  const Drawing mirrored = readDxf(circleWith("0", "0", "-1"));
  const Segment& arc = mirrored.segments.at(0);
  EXPECT_EQ(arcOf(arc).transform, (Affine{-1, 0, 0, 1, 0, 0}));
  expectPointNear(arc.point(0.0), {-5, 0}, "mirrored circle");
  EXPECT_NO_THROW(readDxf(circleWith("1e-10", "0", "0.5")));
  for (const auto& [x, y, z] : {std::array<const char*, 3>{"0", "1", "0"}, {"0", "0", "0"}, {"0.001", "0", "1"}}) {
    EXPECT_EQ(dxfError(circleWith(x, y, z)), ProfileImportError::notPlanar()) << x << y << z;
  }
}

TEST(DXFReaderTests, LightweightPolylinesCloseOnFlagAndBulge) {
  const std::initializer_list<std::string_view> square = {"0",  "LWPOLYLINE", "90", "4",  "10", "0",  "20",
                                                          "0",  "10",         "10", "20", "0",  "10", "10",
                                                          "20", "10",         "10", "0",  "20", "10"};
  std::vector<std::string_view> closed(square);
  closed.insert(closed.end(), {"70", "1"});
  const auto textOf = [](const std::vector<std::string_view>& lines) {
    std::string body;
    for (const std::string_view line : lines) {
      body += std::string(line) + "\n";
    }
    return "0\nSECTION\n2\nENTITIES\n" + body + "0\nENDSEC\n0\nEOF\n";
  };
  EXPECT_EQ(readDxf(textOf(closed), DrawingUnit::millimeter).segments.size(), 4u);
  EXPECT_EQ(readDxf(dxfText(square)).segments.size(), 3u);

  // Bulge 1 on the first edge of a counter-clockwise square: a half circle bulging outwards.
  std::vector<std::string_view> bulged(square);
  bulged.insert(bulged.begin() + 8, {"42", "1"});
  const Drawing drawing = readDxf(textOf(bulged), DrawingUnit::millimeter);
  ASSERT_EQ(drawing.segments.size(), 3u);
  const SegmentArc& half = arcOf(drawing.segments[0]);
  expectPointNear(half.center, {5, 0}, "centre");
  EXPECT_NEAR(half.radii.x, 5.0, trigTolerance);
  EXPECT_NEAR(half.sweep, pi, trigTolerance);
  expectPointNear(drawing.segments[0].point(0.0), {0, 0}, "start");
  expectPointNear(drawing.segments[0].point(0.5), {5, -5}, "middle");
  expectPointNear(drawing.segments[0].point(1.0), {10, 0}, "end");

  // A negative bulge turns the other way; a repeated vertex adds nothing.
  const Drawing inward = readDxf(
      dxfText({"0", "LWPOLYLINE", "10", "0", "20", "0", "42", "-1", "10", "10", "20", "0", "10", "10", "20", "0"}));
  ASSERT_EQ(inward.segments.size(), 1u);
  expectPointNear(inward.segments[0].point(0.5), {5, 5}, "inward middle");

  const int first = dxfFirstEntityLine();
  EXPECT_EQ(dxfError(dxfText({"0", "LWPOLYLINE", "20", "0"})), ProfileImportError::malformed(first + 2));
  EXPECT_EQ(dxfError(dxfText({"0", "LWPOLYLINE", "42", "1", "10", "0", "20", "0"})),
            ProfileImportError::malformed(first + 2));
  EXPECT_EQ(dxfError(dxfText({"0", "LWPOLYLINE", "10", "0", "20", "0", "10", "5"})),
            ProfileImportError::malformed(first));
  EXPECT_EQ(dxfError(dxfText({"0", "LWPOLYLINE", "10", "0", "20", "0", "42", "x"})),
            ProfileImportError::malformed(first + 6));
}

TEST(DXFReaderTests, PolylinesTakeTheirVerticesUpToSeqend) {
  const int first = dxfFirstEntityLine();
  const Drawing triangle =
      readDxf(dxfText({"0",  "POLYLINE", "70", "1",    "0",  "VERTEX", "10", "0",      "20", "0", "0",  "VERTEX",
                       "10", "4",        "20", "0",    "42", "0.5",    "0",  "VERTEX", "10", "0", "20", "3",
                       "0",  "SEQEND",   "0",  "LINE", "10", "9",      "20", "9",      "11", "8", "21", "8"}));
  ASSERT_EQ(triangle.segments.size(), 4u);
  EXPECT_EQ(triangle.segments[0], (Segment(SegmentLine{{0, 0}, {4, 0}})));
  EXPECT_TRUE(std::holds_alternative<SegmentArc>(triangle.segments[1].cases()));
  expectPointNear(triangle.segments[1].point(1.0), {0, 3}, "bulged edge end");
  EXPECT_EQ(triangle.segments[3], (Segment(SegmentLine{{9, 9}, {8, 8}})));

  EXPECT_EQ(dxfError(dxfText({"0", "POLYLINE", "70", "8", "0", "SEQEND"})),
            ProfileImportError::unsupportedEntity("POLYLINE 3D"));
  EXPECT_EQ(dxfError(dxfText({"0", "POLYLINE", "0", "VERTEX", "10", "0", "20", "0", "0", "LINE"})),
            ProfileImportError::malformed(first));
  EXPECT_EQ(dxfError(dxfText({"0", "POLYLINE", "0", "VERTEX", "10", "0", "20", "0"})),
            ProfileImportError::malformed(first));
  EXPECT_EQ(dxfError(dxfText({"0", "POLYLINE", "0", "VERTEX", "10", "0", "0", "SEQEND"})),
            ProfileImportError::malformed(first + 2));
  EXPECT_EQ(dxfError(dxfText({"0", "LINE", "10", "0", "20", "0", "11", "1", "21", "0", "0", "VERTEX"})),
            ProfileImportError::malformed(first + 10));
  EXPECT_EQ(dxfError(dxfText({"0", "SEQEND"})), ProfileImportError::malformed(first));
}

TEST(DXFReaderTests, OtherEntitiesAreRefusedOrIgnoredByName) {
  for (const std::string& name : DXFReader::unsupportedNames()) {
    EXPECT_EQ(dxfError(dxfText({"0", "POINT", "0", name})), ProfileImportError::unsupportedEntity(name));
  }
  EXPECT_EQ(DXFReader::unsupportedNames().size(), 16u);
  const Drawing drawing =
      readDxf(dxfText({"0",    "TEXT", "1",    "label", "0", "HATCH", "0", "POINT", "0", "TEXT", "0",
                       "line", "0",    "LINE", "10",    "0", "20",    "0", "11",    "1", "21",   "0"}));
  EXPECT_EQ(drawing.ignored, (std::set<std::string>{"HATCH", "POINT", "TEXT", "line"}));
  EXPECT_EQ(drawing.segments.size(), 1u);

  // Blocks are neither read nor reported, whatever they hold.
  const std::string blocks =
      "0\nSECTION\n2\nBLOCKS\n0\nSPLINE\n0\nTEXT\n0\nVERTEX\n0\nENDSEC\n" + dxfText(unitLine, std::nullopt);
  const Drawing withBlocks = readDxf(blocks, DrawingUnit::millimeter);
  EXPECT_TRUE(withBlocks.ignored.empty());
  EXPECT_EQ(withBlocks.segments.size(), 1u);

  // Bytes that are not UTF-8 read as ASCII, each byte above 127 a replacement character.
  const Drawing latin = readDxf(dxfText({"0", "CAF\xC9", "0", "\xEF\xBB\xBF"}));
  EXPECT_EQ(latin.ignored, (std::set<std::string>{"CAF\xEF\xBF\xBD", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}));
}

TEST(DXFReaderTests, EntityAndSegmentCountsAreBounded) {
  const auto points = [](std::int64_t count) {
    std::string text = dxfText({}, 4);
    std::string entities;
    for (std::int64_t k = 0; k < count; ++k) {
      entities += "0\nPOINT\n";
    }
    return text.insert(text.find("0\nENDSEC\n0\nEOF"), entities);
  };
  EXPECT_NO_THROW(readDxf(points(ImportLimits::maximumEntities)));
  EXPECT_EQ(dxfError(points(ImportLimits::maximumEntities + 1)), ProfileImportError::tooManyEntities());
  // Reading stops at the first entity too many: what follows it is never looked at, broken code
  // lines and a missing end of file included, while the same fault within the limit is still found.
  const std::string overflowing = points(ImportLimits::maximumEntities + 1);
  const std::string brokenTail = overflowing.substr(0, overflowing.rfind("0\nENDSEC")) + "1O\nx\n";
  EXPECT_EQ(dxfError(brokenTail), ProfileImportError::tooManyEntities());
  const std::string withinLimit = points(ImportLimits::maximumEntities);
  const std::string brokenWithin = withinLimit.substr(0, withinLimit.rfind("0\nENDSEC")) + "1O\nx\n";
  EXPECT_EQ(dxfError(brokenWithin),
            ProfileImportError::malformed(dxfFirstEntityLine() + 2 * ImportLimits::maximumEntities));

  // One polyline of 10002 vertices makes 10001 edges.
  std::string zigzag = "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n";
  for (std::int64_t k = 0; k <= ImportLimits::maximumEntities + 1; ++k) {
    zigzag += "10\n" + std::to_string(k) + "\n20\n" + std::to_string(k % 2) + "\n";
  }
  zigzag += "0\nENDSEC\n0\nEOF\n";
  EXPECT_EQ(dxfError(zigzag, DrawingUnit::millimeter), ProfileImportError::tooManyEntities());
}

}  // namespace dXFReaderTests
}  // namespace zelto
