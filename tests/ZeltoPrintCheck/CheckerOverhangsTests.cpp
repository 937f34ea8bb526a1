#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ZeltoPrintCheck/Checker.hpp"
#include "ZeltoPrintCheck/Support/CheckerSupport.hpp"
#include "ZeltoPrintCheck/Support/TestMeshes.hpp"
#include "ZeltoTemplates/Support/ScopedLocale.hpp"

namespace zelto {
namespace checkerOverhangsTests {

using testing::checkerFor;
using Kind = PrintFinding::Kind;
using Level = PrintFinding::Level;
using Span = Checker::Span;
using testing::boxMesh;
using testing::joined;

enum class Edge { wallDown, faceUp, open };

// A horizontal ceiling at z = 5, `width` along x and `length` along y, facing down. Its edges at
// x = 0 and x = width meet what `left` and `right` say; its edges at y = 0 and y = length meet
// faces going up to z = 10. A wall goes down to z = 0, which is also the lowest point.
Mesh ceilingMesh(float width, float length, Edge left, Edge right) {
  Mesh mesh;
  mesh.vertices = {{0, 0, 5}, {width, 0, 5}, {width, length, 5}, {0, length, 5}};
  mesh.triangles = {{0, 2, 1}, {0, 3, 2}};
  // Adds the quad on the ceiling's edge from a to b (as the ceiling runs it), rising or falling.
  const auto side = [&mesh](std::uint32_t a, std::uint32_t b, float z) {
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    const auto pa = mesh.vertices[a];
    const auto pb = mesh.vertices[b];
    mesh.vertices.push_back({pa[0], pa[1], z});
    mesh.vertices.push_back({pb[0], pb[1], z});
    mesh.triangles.push_back({b, a, base});
    mesh.triangles.push_back({b, base, base + 1});
  };
  const auto edge = [&](std::uint32_t a, std::uint32_t b, Edge kind) {
    if (kind != Edge::open) {
      side(a, b, kind == Edge::wallDown ? 0.0F : 10.0F);
    }
  };
  edge(0, 3, left);
  edge(2, 1, right);
  edge(1, 0, Edge::faceUp);
  edge(3, 2, Edge::faceUp);
  // The bed level, away from the ceiling.
  return joined({mesh, boxMesh({100, 100, 0}, {101, 101, 1})});
}

TEST(CeilingTests, SpansOfHeldAndFreeCeilings) {
  struct Case {
    const char* name;
    Mesh mesh;
    Span span;
  };
  const Case cases[] = {
      {"bridge", ceilingMesh(20, 50, Edge::wallDown, Edge::wallDown), Span::bridge(20)},
      {"ledge", ceilingMesh(5, 30, Edge::wallDown, Edge::open), Span::cantilever(5)},
      {"ledge with a rising edge", ceilingMesh(5, 30, Edge::wallDown, Edge::faceUp), Span::cantilever(5)},
      {"unsupported", ceilingMesh(20, 50, Edge::faceUp, Edge::open), Span::unsupported()},
  };
  for (const Case& c : cases) {
    const std::vector<Checker::Ceiling> ceilings = checkerFor(c.mesh).ceilings();
    ASSERT_EQ(ceilings.size(), 1u) << c.name;
    EXPECT_EQ(ceilings[0].span.kind, c.span.kind) << c.name;
    // Float corners: lengths within a float's rounding.
    EXPECT_NEAR(ceilings[0].span.length, c.span.length, 1e-5) << c.name;
    const double width = c.mesh.vertices[1][0];
    const double length = c.mesh.vertices[2][1];
    EXPECT_NEAR(ceilings[0].area, width * length, 1e-9) << c.name;
    EXPECT_NEAR(ceilings[0].center.x.value, width / 2, 1e-9) << c.name;
    EXPECT_NEAR(ceilings[0].center.z.value, 5, 1e-9) << c.name;
  }
}

TEST(CeilingTests, OnlyRaisedFacesAreCeilings) {
  // A box's bottom lies on the bed; a down face 0.002 mm above the lowest point does not, one
  // 0.0005 mm above it does.
  EXPECT_TRUE(checkerFor(boxMesh(20, 20, 20)).ceilings().empty());
  struct Case {
    float z;
    std::size_t ceilings;
  };
  for (const Case& c : {Case{0.002F, 1}, Case{0.0005F, 0}}) {
    Mesh mesh = joined({boxMesh({0, 0, 0}, {1, 1, 1}), boxMesh({5, 0, c.z}, {10, 5, 3})});
    EXPECT_EQ(checkerFor(mesh).ceilings().size(), c.ceilings) << c.z;
  }
}

TEST(CeilingTests, BridgeAndCantileverFindings) {
  const ScopedLocale locale("fr_FR");
  struct Case {
    const char* name;
    Mesh mesh;
    bool supportFree;
    Kind kind;
    Level level;
    double measure;
    std::string title;
    std::string solution;
  };
  const std::string cooling = "Activer le refroidissement maximal pour les ponts.";
  const std::string shorter = "Ajouter des supports ou réduire la portée à 30 mm.";
  const std::string chamfer = "Ajouter un chanfrein à 45° dessous ou activer les supports.";
  const Case cases[] = {
      {"20 mm bridge", ceilingMesh(20, 50, Edge::wallDown, Edge::wallDown), true, Kind::bridge, Level::info, 20,
       "Pont de 20 mm", cooling},
      {"40 mm bridge", ceilingMesh(40, 90, Edge::wallDown, Edge::wallDown), true, Kind::bridge, Level::warning, 40,
       "Pont de 40 mm, long sans support", shorter},
      {"10.02 mm bridge", ceilingMesh(10.02F, 30, Edge::wallDown, Edge::wallDown), true, Kind::bridge, Level::info, 10,
       "Pont de 10 mm", cooling},
      {"30.04 mm bridge", ceilingMesh(30.04F, 70, Edge::wallDown, Edge::wallDown), true, Kind::bridge, Level::info, 30,
       "Pont de 30 mm", cooling},
      {"30.06 mm bridge", ceilingMesh(30.06F, 70, Edge::wallDown, Edge::wallDown), true, Kind::bridge, Level::warning,
       30.1, "Pont de 30,1 mm, long sans support", shorter},
      {"ledge without supports", ceilingMesh(5, 30, Edge::wallDown, Edge::open), true, Kind::cantilever, Level::warning,
       5, "Avancée horizontale de 5 mm sans appui", chamfer},
      {"ledge with supports", ceilingMesh(5, 30, Edge::wallDown, Edge::open), false, Kind::cantilever, Level::info, 5,
       "Avancée horizontale de 5 mm sans appui", chamfer},
  };
  for (const Case& c : cases) {
    const Checker checker = checkerFor(c.mesh, c.supportFree);
    const std::vector<PrintFinding> findings = checker.overhangFindings(checker.ceilings());
    ASSERT_EQ(findings.size(), 1u) << c.name;
    EXPECT_EQ(findings[0].kind, c.kind) << c.name;
    EXPECT_EQ(findings[0].level, c.level) << c.name;
    EXPECT_EQ(findings[0].title.string(), c.title) << c.name;
    EXPECT_EQ(findings[0].solution.string(), c.solution) << c.name;
    ASSERT_EQ(findings[0].regions.size(), 1u) << c.name;
    // Stored to 0.1 mm: the same double as the decimal.
    EXPECT_EQ(findings[0].regions[0].measure, c.measure) << c.name;
  }
  // Exactly the reported length, a ledge within 2 mm and a free ceiling say nothing.
  for (const Mesh& quiet :
       {ceilingMesh(10, 30, Edge::wallDown, Edge::wallDown), ceilingMesh(2, 30, Edge::wallDown, Edge::open),
        ceilingMesh(20, 50, Edge::faceUp, Edge::faceUp)}) {
    const Checker checker = checkerFor(quiet);
    EXPECT_TRUE(checker.overhangFindings(checker.ceilings()).empty());
  }
}

TEST(CeilingTests, AFinelyCutCeilingSpansItsWidth) {
  // 3200 ceiling triangles over 80 or 40 supported edges: the same spans as the plain quads.
  struct Case {
    bool bothSides;
    Span span;
  };
  for (const Case& c : {Case{true, Span::bridge(30)}, Case{false, Span::cantilever(30)}}) {
    const std::vector<Checker::Ceiling> ceilings =
        checkerFor(testing::finelyCutCeiling(30, 60, 40, c.bothSides)).ceilings();
    ASSERT_EQ(ceilings.size(), 1u);
    EXPECT_EQ(ceilings[0].span.kind, c.span.kind);
    EXPECT_NEAR(ceilings[0].span.length, c.span.length, 1e-5);  // float corners
  }
}

// A 10 × 10 face leaning `degrees` from the vertical, facing down, its low edge 5 mm above the bed.
Mesh leaningFace(double degrees, float x) {
  const double pi = 3.141592653589793;
  const auto run = static_cast<float>(10 * std::cos(degrees * pi / 180));  // horizontal reach of the face
  const auto rise = static_cast<float>(10 * std::sin(degrees * pi / 180));
  Mesh face;
  face.vertices = {{x, 0, 5}, {x + 10, 0, 5}, {x + 10, run, 5 + rise}, {x, run, 5 + rise}};
  face.triangles = {{0, 2, 1}, {0, 3, 2}};
  return face;
}

TEST(OverhangTests, FacesBeyondTheAngleAreGradedByTheProfile) {
  const ScopedLocale locale("fr_FR");
  // The face at 40° from the vertical has a normal 40° below the horizontal.
  const Mesh bed = boxMesh({100, 100, 0}, {101, 101, 1});
  const Checker mild = checkerFor(joined({bed, leaningFace(90 - 40, 0)}));
  EXPECT_TRUE(mild.overhangFindings({}).empty());

  // Thirteen 60° faces: twelve listed, all thirteen counted in the title's area (grouped in French).
  Mesh steep = bed;
  for (int i = 0; i < 13; ++i) {
    steep = joined({steep, leaningFace(90 - 60, static_cast<float>(20 * i))});
  }
  struct Case {
    bool supportFree;
    Level level;
    std::string solution;
  };
  for (const Case& c :
       {Case{true, Level::warning, "Chanfreiner le dessous à 45°, pivoter la pièce ou activer les supports."},
        Case{false, Level::info, "Activer les supports dans le trancheur pour ces zones."}}) {
    const std::vector<PrintFinding> findings = checkerFor(steep, c.supportFree).overhangFindings({});
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].kind, Kind::overhang);
    EXPECT_EQ(findings[0].level, c.level);
    EXPECT_EQ(findings[0].title.string(), "Porte-à-faux jusqu'à 60° sur 1\u202f300 mm²");
    EXPECT_EQ(findings[0].solution.string(), c.solution);
    ASSERT_EQ(findings[0].regions.size(), 12u);
    for (const PrintFinding::Region& region : findings[0].regions) {
      EXPECT_EQ(region.measure, 60);
      EXPECT_NEAR(region.area, 100, 1e-4);  // float corners
    }
  }
}

}  // namespace checkerOverhangsTests
}  // namespace zelto
