#include "ZeltoPrintCheck/Checker.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoPrintCheck/Support/TestMeshes.hpp"
#include "ZeltoTemplates/Support/ScopedLocale.hpp"

namespace zelto {
namespace checkerTests {

using Kind = PrintFinding::Kind;
using Level = PrintFinding::Level;
using testing::boxMesh;
using testing::joined;

// Nozzle 0.4 mm, layer 0.2 mm.
std::vector<PrintFinding> thicknessFindings(const Mesh& mesh) {
  return Checker{MeshTopology(mesh), PrintProfile::standard(), PrintCheckThresholds::standard()}.thicknessFindings();
}

TEST(ThicknessTests, RaysReachThreeLinesOrTwoLayers) {
  const Checker checker{MeshTopology(Mesh()), PrintProfile::standard(), PrintCheckThresholds::standard()};
  EXPECT_NEAR(checker.rayReach(), 1.21, 1e-12);
  PrintProfile thickLayers = PrintProfile::standard();
  thickLayers.layerHeight = 0.8;
  EXPECT_NEAR((Checker{MeshTopology(Mesh()), thickLayers, PrintCheckThresholds::standard()}.rayReach()), 1.61, 1e-12);
}

TEST(ThicknessTests, EnoughMaterialGivesNothing) {
  struct Case {
    float width, depth, height;
  };
  // Three lines of wall, two layers of floor, a solid block, a part too small to matter.
  for (const Case& c : {Case{1.2F, 20, 10}, Case{20, 20, 0.4F}, Case{20, 20, 20}, Case{0.25F, 1, 1}}) {
    EXPECT_TRUE(thicknessFindings(boxMesh(c.width, c.depth, c.height)).empty()) << c.width << " " << c.height;
  }
}

TEST(ThicknessTests, AThinWallIsAWarningWithItsPlaces) {
  const ScopedLocale locale("fr_FR");
  const std::vector<PrintFinding> findings = thicknessFindings(boxMesh(0.5F, 10, 3));
  ASSERT_EQ(findings.size(), 1u);
  const PrintFinding& wall = findings[0];
  EXPECT_EQ(wall.kind, Kind::thinWall);
  EXPECT_EQ(wall.level, Level::warning);
  EXPECT_EQ(wall.title.string(), "Paroi de 0,5 mm, moins de deux lignes de buse");
  EXPECT_EQ(wall.solution.string(), "Épaissir la paroi à 1,2 mm (trois lignes de buse).");
  // Both 10 × 3 faces, centred on them, in mesh order on equal areas.
  ASSERT_EQ(wall.regions.size(), 2u);
  const double xs[] = {0.0, 0.5};
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_DOUBLE_EQ(wall.regions[i].area, 30.0);
    EXPECT_EQ(wall.regions[i].measure, 0.5);
    EXPECT_NEAR(wall.regions[i].center.x.value, xs[i], 1e-12);
    EXPECT_NEAR(wall.regions[i].center.y.value, 5.0, 1e-12);
    EXPECT_NEAR(wall.regions[i].center.z.value, 1.5, 1e-12);
  }
}

TEST(ThicknessTests, LevelsAndTextsOfWallsAndFloors) {
  const ScopedLocale locale("fr_FR");
  struct Case {
    const char* name;
    Mesh mesh;
    Kind kind;
    Level level;
    std::string title;
    std::string solution;
  };
  const std::string wallSolution = "Épaissir la paroi à 1,2 mm (trois lignes de buse).";
  const std::string floorSolution = "Épaissir à 0,4 mm au moins (deux couches).";
  const Case cases[] = {
      {"wall under a line", boxMesh(0.25F, 10, 3), Kind::thinWall, Level::blocking,
       "Paroi de 0,25 mm, plus fine qu'une ligne de buse", wallSolution},
      {"wall under three lines", boxMesh(1, 10, 3), Kind::thinWall, Level::info,
       "Paroi de 1 mm, moins de trois lignes de buse", wallSolution},
      {"floor under a layer", boxMesh(10, 10, 0.125F), Kind::thinLayer, Level::blocking,
       "Épaisseur de 0,13 mm, plus fine qu'une couche", floorSolution},
      {"floor under two layers", boxMesh(10, 10, 0.3F), Kind::thinLayer, Level::warning,
       "Plancher ou plafond de 0,3 mm, moins de deux couches", floorSolution},
  };
  for (const Case& c : cases) {
    const std::vector<PrintFinding> findings = thicknessFindings(c.mesh);
    ASSERT_EQ(findings.size(), 1u) << c.name;
    EXPECT_EQ(findings[0].kind, c.kind) << c.name;
    EXPECT_EQ(findings[0].level, c.level) << c.name;
    EXPECT_EQ(findings[0].title.string(), c.title) << c.name;
    EXPECT_EQ(findings[0].solution.string(), c.solution) << c.name;
  }
  // A part thin both ways: the wall finding first, whatever the levels.
  const std::vector<PrintFinding> both = thicknessFindings(boxMesh(1, 20, 0.125F));
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[0].kind, Kind::thinWall);
  EXPECT_EQ(both[0].level, Level::info);
  EXPECT_EQ(both[1].kind, Kind::thinLayer);
  EXPECT_EQ(both[1].level, Level::blocking);
}

// A triangle whose normal has z exactly 0.9 (in doubles, from these float corners), and a copy of it
// 0.3 mm behind, wound the same way so that only the front one measures anything. 0.3 mm is a
// blocking wall but only a warning floor.
Mesh slopedPair(float w, float u, float b) {
  Mesh mesh;
  mesh.vertices = {{0, 0, 0}, {1, 0, w}, {u, 9, b}};
  const double squared = 81.0 * w * w + (double(w) * u - b) * (double(w) * u - b) + 81.0;
  const double normal[] = {-9.0 * w / std::sqrt(squared), (double(w) * u - b) / std::sqrt(squared),
                           9.0 / std::sqrt(squared)};
  for (int i = 0; i < 3; ++i) {
    const auto& p = mesh.vertices[static_cast<std::size_t>(i)];
    mesh.vertices.push_back({static_cast<float>(p[0] - 0.3 * normal[0]), static_cast<float>(p[1] - 0.3 * normal[1]),
                             static_cast<float>(p[2] - 0.3 * normal[2])});
  }
  mesh.triangles = {{0, 1, 2}, {3, 4, 5}};
  return mesh;
}

TEST(ThicknessTests, ANormalZOfExactlyPointNineIsAWall) {
  const Mesh exact = slopedPair(0.354230135679245F, 8.39164924621582F, 9.168357451017073e-08F);
  ASSERT_EQ(MeshTopology(exact).normals()[0][2], 0.9);
  const Mesh flatter = slopedPair(0.25F, 0, 0);
  ASSERT_GT(MeshTopology(flatter).normals()[0][2], 0.9);
  struct Case {
    const Mesh& mesh;
    Kind kind;
    Level level;
  };
  for (const Case& c : {Case{exact, Kind::thinWall, Level::blocking}, Case{flatter, Kind::thinLayer, Level::warning}}) {
    const std::vector<PrintFinding> findings = thicknessFindings(c.mesh);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].kind, c.kind);
    EXPECT_EQ(findings[0].level, c.level);
    ASSERT_EQ(findings[0].regions.size(), 1u);
    EXPECT_NEAR(findings[0].regions[0].measure, 0.3, 1e-9);
  }
}

TEST(ThicknessTests, RegionsUnderTheNegligibleAreaAreDropped) {
  // The 1 × h faces of a 0.5 mm slab: 2 mm² exactly stays, 1/64 mm less is dropped (and so are the
  // 0.5 × h end faces, 1 mm thick but smaller still).
  struct Case {
    float height;
    std::size_t regions;
  };
  for (const Case& c : {Case{2, 2}, Case{2 - 1.0F / 64, 0}}) {
    const std::vector<PrintFinding> findings = thicknessFindings(boxMesh(0.5F, 1, c.height));
    ASSERT_EQ(findings.size(), c.regions == 0 ? 0u : 1u) << c.height;
    if (c.regions > 0) {
      EXPECT_EQ(findings[0].regions.size(), c.regions);
      EXPECT_EQ(findings[0].regions[0].area, 2.0);
    }
  }
}

TEST(ThicknessTests, ALongTriangleCountsOnlyTheShareOfItThatIsThin) {
  // A 12 × 6 mm block 3 mm high, pocketed from above down to 0.2 mm over the centroid of one of its
  // two bottom triangles. Taken whole, that 36 mm² triangle would be a thin floor; only the floor
  // under the pocket is, which a 0.5 mm pocket leaves negligible and a 4 mm one does not.
  const Solid block = Solid::box(Millimeters(12), Millimeters(6), Millimeters(3));
  const Mesh plain = block.toMesh();
  std::array<double, 3> centroid{};
  for (const auto& t : plain.triangles) {
    if (plain.vertices[t[0]][2] == 0 && plain.vertices[t[1]][2] == 0 && plain.vertices[t[2]][2] == 0) {
      for (int axis = 0; axis < 3; ++axis) {
        centroid[axis] = (plain.vertices[t[0]][axis] + plain.vertices[t[1]][axis] + plain.vertices[t[2]][axis]) / 3.0;
      }
      break;
    }
  }
  const auto pocketed = [&](double side) {
    const Solid pocket =
        Solid::box(Millimeters(side), Millimeters(side), Millimeters(3))
            .translated(Millimeters(centroid[0] - side / 2), Millimeters(centroid[1] - side / 2), Millimeters(0.2));
    return thicknessFindings(block.subtracting(pocket).toMesh());
  };
  EXPECT_TRUE(pocketed(0.5).empty());
  const std::vector<PrintFinding> wide = pocketed(4);
  ASSERT_EQ(wide.size(), 1u);
  EXPECT_EQ(wide[0].kind, Kind::thinLayer);
  ASSERT_FALSE(wide[0].regions.empty());
  EXPECT_GT(wide[0].regions[0].area, 8.0);
  EXPECT_LT(wide[0].regions[0].area, 30.0);
}

TEST(ThicknessTests, TheMostSevereRegionsLeadAndNameTheFinding) {
  const ScopedLocale locale("fr_FR");
  // A small blocking wall beside a larger warning one.
  const std::vector<PrintFinding> mixed =
      thicknessFindings(joined({boxMesh({0, 0, 0}, {10, 0.5F, 3}), boxMesh({0, 5, 0}, {4, 5.25F, 1})}));
  ASSERT_EQ(mixed.size(), 1u);
  EXPECT_EQ(mixed[0].level, Level::blocking);
  EXPECT_EQ(mixed[0].title.string(), "Paroi de 0,25 mm, plus fine qu'une ligne de buse");
  ASSERT_EQ(mixed[0].regions.size(), 4u);
  const double measures[] = {0.25, 0.25, 0.5, 0.5};
  const double areas[] = {4, 4, 30, 30};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(mixed[0].regions[i].measure, measures[i]) << i;
    EXPECT_DOUBLE_EQ(mixed[0].regions[i].area, areas[i]) << i;
  }

  // Seven warning slabs, fourteen faces: the 0.5 mm one is smallest and not listed, yet the title
  // names its thickness.
  std::vector<Mesh> slabs;
  Mesh many;
  for (int i = 0; i < 6; ++i) {
    const auto x = static_cast<float>(i * 20);
    many = joined({many, boxMesh({x, 0, 0}, {x + 10, 0.75F, 3})});
  }
  many = joined({many, boxMesh({0, 10, 0}, {2, 10.5F, 2})});
  const std::vector<PrintFinding> crowded = thicknessFindings(many);
  ASSERT_EQ(crowded.size(), 1u);
  EXPECT_EQ(crowded[0].level, Level::warning);
  EXPECT_EQ(crowded[0].title.string(), "Paroi de 0,5 mm, moins de deux lignes de buse");
  ASSERT_EQ(crowded[0].regions.size(), 12u);
  for (const PrintFinding::Region& region : crowded[0].regions) {
    EXPECT_EQ(region.measure, 0.75);
  }
}

}  // namespace checkerTests
}  // namespace zelto
