#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ZeltoPrintCheck/Checker.hpp"
#include "ZeltoPrintCheck/Support/CheckerSupport.hpp"
#include "ZeltoPrintCheck/Support/TestMeshes.hpp"
#include "ZeltoTemplates/Support/ScopedLocale.hpp"

namespace zelto {
namespace checkerIslandsTests {

using testing::checkerFor;
using Level = PrintFinding::Level;
using testing::boxMesh;
using testing::joined;
using testing::octahedron;

// A T standing on its 4 mm stem, 10 mm up, with 8 mm arms 2 mm thick, 4 mm deep: one closed mesh
// whose arms' undersides share their inner vertices with the stem.
Mesh standingT() {
  return testing::prism({{-2, 0}, {2, 0}, {2, 10}, {10, 10}, {10, 12}, {-10, 12}, {-10, 10}, {-2, 10}},
                        {{0, 1, 2}, {0, 2, 7}, {5, 6, 7}, {5, 7, 2}, {5, 2, 3}, {5, 3, 4}}, 4);
}

// A 20 × 20 × 10 block whose top dips to a point 1 mm deep in its middle.
Mesh blockWithPit() {
  Mesh block = boxMesh(20, 20, 10);
  // Drop the two top triangles (vertices 4 to 7 form the top) and fan the top to a lower centre.
  block.triangles.erase(block.triangles.begin() + 2, block.triangles.begin() + 4);
  block.vertices.push_back({10, 10, 9});
  block.triangles.insert(block.triangles.end(), {{4, 5, 8}, {5, 7, 8}, {7, 6, 8}, {6, 4, 8}});
  return block;
}

TEST(IslandTests, WhatStartsInTheAirAndWhatDoesNot) {
  struct Case {
    const char* name;
    Mesh mesh;
    std::optional<PrintFinding::Region> island;
  };
  const Mesh base = boxMesh(10, 10, 10);
  const Case cases[] = {
      {"a ball floating 12 mm up", joined({base, octahedron({30, 0, 17}, 5)}),
       PrintFinding::Region{Vector3D{30, 0, 12}, 0, 12}},
      {"a cone tip 5 mm up", joined({base, testing::tipDownPyramid({30, 5, 5}, 3, 4)}),
       PrintFinding::Region{Vector3D{30, 5, 5}, 0, 5}},
      {"a floating plate has a flat bottom", joined({base, boxMesh({20, 0, 3}, {24, 5, 4})}),
       PrintFinding::Region{Vector3D{22, 2.5, 3}, 20, 3}},
      {"a pit in a floor", blockWithPit(), std::nullopt},
      {"a T on its stem", standingT(), std::nullopt},
      {"a block on the bed", base, std::nullopt},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(MeshTopology(c.mesh).isClosedManifold()) << c.name;
    const std::optional<PrintFinding> finding = checkerFor(c.mesh).islandFinding();
    ASSERT_EQ(finding.has_value(), c.island.has_value()) << c.name;
    if (!finding) {
      continue;
    }
    ASSERT_EQ(finding->regions.size(), 1u) << c.name;
    const PrintFinding::Region& region = finding->regions[0];
    EXPECT_NEAR(region.center.x.value, c.island->center.x.value, 1e-9) << c.name;
    EXPECT_NEAR(region.center.y.value, c.island->center.y.value, 1e-9) << c.name;
    EXPECT_NEAR(region.center.z.value, c.island->center.z.value, 1e-9) << c.name;
    EXPECT_NEAR(region.area, c.island->area, 1e-9) << c.name;
    EXPECT_EQ(region.measure, c.island->measure) << c.name;
  }
}

TEST(IslandTests, HalfALayerAboveTheLowestPointIsStillOnTheBed) {
  // Lowest point 5.0; tips at 5.1 (in floats a hair below) and 5.15 (a hair above).
  struct Case {
    float tip;
    bool island;
  };
  for (const Case& c : {Case{5.1F, false}, Case{5.15F, true}}) {
    const Mesh mesh = joined({boxMesh({0, 0, 5}, {10, 10, 10}), testing::tipDownPyramid({30, 0, c.tip}, 3, 4)});
    EXPECT_EQ(checkerFor(mesh).islandFinding().has_value(), c.island) << c.tip;
  }
}

TEST(IslandTests, IslandsAreListedLowestFirstAndGradedByTheProfile) {
  const ScopedLocale locale("fr_FR");
  const Mesh mesh = joined(
      {boxMesh(10, 10, 10), octahedron({20, 0, 8}, 5), octahedron({40, 0, 6.2F}, 5), octahedron({60, 0, 12.5F}, 5)});
  struct Case {
    bool supportFree;
    Level level;
    std::string solution;
  };
  for (const Case& c :
       {Case{true, Level::blocking, "Retourner la pièce ou autoriser les supports : ces zones n'ont rien en dessous."},
        Case{false, Level::warning, "Activer les supports : ces zones n'ont rien en dessous."}}) {
    const std::optional<PrintFinding> finding = checkerFor(mesh, c.supportFree).islandFinding();
    ASSERT_TRUE(finding.has_value());
    EXPECT_EQ(finding->kind, PrintFinding::Kind::island);
    EXPECT_EQ(finding->level, c.level);
    EXPECT_EQ(finding->title.key(), "Zones qui commencent en l'air : %lld");
    EXPECT_EQ(finding->title.string(), "Zones qui commencent en l'air : 3");
    EXPECT_EQ(finding->solution.string(), c.solution);
    ASSERT_EQ(finding->regions.size(), 3u);
    const double heights[] = {1.2, 3.0, 7.5};
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(finding->regions[i].measure, heights[i]) << i;
    }
  }
}

TEST(ContactTests, ContactAreaAndSmallContact) {
  const ScopedLocale locale("fr_FR");
  struct Case {
    const char* name;
    Mesh mesh;
    double contact;
    std::optional<std::string> title;
  };
  const Case cases[] = {
      {"a 20 mm cube", boxMesh(20, 20, 20), 400, std::nullopt},
      {"a 40 mm column on 4 mm²", boxMesh(2, 2, 40), 4, "Contact de 4 mm² seulement avec le plateau"},
      {"a 0.3 mm tile on 4 mm²", boxMesh(2, 2, 0.3F), 4, std::nullopt},
      {"a wide plate on a 4 mm² foot", joined({boxMesh({9, 9, 0}, {11, 11, 1}), boxMesh({0, 0, 1}, {20, 20, 2})}), 4,
       "Contact de 4 mm² seulement avec le plateau"},
      {"a ball on a point", octahedron({0, 0, 5}, 5), 0, "Contact de 0 mm² seulement avec le plateau"},
  };
  for (const Case& c : cases) {
    const Checker checker = checkerFor(c.mesh);
    const double contact = checker.contactArea();
    EXPECT_NEAR(contact, c.contact, 1e-4) << c.name;  // float corners
    const std::optional<PrintFinding> finding = checker.smallContactFinding(contact);
    ASSERT_EQ(finding.has_value(), c.title.has_value()) << c.name;
    if (finding) {
      EXPECT_EQ(finding->kind, PrintFinding::Kind::smallContact) << c.name;
      EXPECT_EQ(finding->level, Level::warning) << c.name;
      EXPECT_EQ(finding->title.string(), *c.title) << c.name;
      EXPECT_EQ(finding->solution.string(), "Ajouter une bordure (brim) ou poser la pièce sur une face plus grande.");
      EXPECT_TRUE(finding->regions.empty());
    }
  }
  EXPECT_FALSE(checkerFor(Mesh()).smallContactFinding(0).has_value());
}

}  // namespace checkerIslandsTests
}  // namespace zelto
