#include "ZeltoPrintCheck/PrintCheck.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <string>
#include <vector>

#include "ZeltoPrintCheck/Support/TestMeshes.hpp"
#include "ZeltoTemplates/Support/ScopedLocale.hpp"

namespace zelto {
namespace printCheckTests {

using Kind = PrintFinding::Kind;
using Level = PrintFinding::Level;
using testing::boxMesh;
using testing::flipped;

PrintReport analyze(const Mesh& mesh, const PrintProfile& profile = PrintProfile::standard()) {
  return PrintCheck::analyze(mesh, profile, PrintCheckThresholds::standard(), SlicingAssumptions::standard());
}

TEST(PrintCheckTests, AMeshWithoutTrianglesGivesTheEmptyReport) {
  Mesh mesh;
  mesh.vertices = {{0, 0, 0}, {1, 0, 0}};
  const PrintReport report = analyze(mesh);
  EXPECT_EQ(report, PrintReport::empty());
  EXPECT_TRUE(report.findings.empty());
  EXPECT_EQ(report.level(), std::nullopt);
  for (const Level level : PrintFinding::allLevels) {
    EXPECT_EQ(report.count(level), 0);
  }
  EXPECT_EQ(report.volume.value, 0);
  EXPECT_EQ(report.estimatedMass, 0);
  EXPECT_EQ(report.estimatedDuration, std::chrono::seconds(0));
  EXPECT_EQ(report.contactArea, 0);
  EXPECT_EQ(report.orientation, std::nullopt);
}

// Cube volumes and surfaces are exact in doubles; the mass goes through a few roundings, hence 1e-9 g.
TEST(PrintCheckTests, EstimatesOfClosedCubes) {
  struct Case {
    float edge;
    double volume;
    double mass;
    std::int64_t seconds;
  };
  // 20 mm: 737.5 s in exact arithmetic, just under it in doubles.
  for (const Case& c : {Case{20, 8000, 3.51168, 737}, Case{10, 1000, 0.69192, 145}}) {
    const PrintReport report = analyze(boxMesh(c.edge, c.edge, c.edge));
    EXPECT_TRUE(report.findings.empty()) << c.edge;
    EXPECT_EQ(report.volume.value, c.volume);
    EXPECT_NEAR(report.estimatedMass, c.mass, 1e-9) << c.edge;
    EXPECT_EQ(report.estimatedDuration, std::chrono::seconds(c.seconds)) << c.edge;
  }
}

TEST(PrintCheckTests, AnInwardCubeKeepsItsNegativeVolumeAndWeighsNothing) {
  const PrintReport report = analyze(flipped(boxMesh(20, 20, 20)));
  EXPECT_EQ(report.volume.value, -8000);
  EXPECT_EQ(report.estimatedMass, 0);
  EXPECT_EQ(report.estimatedDuration, std::chrono::seconds(0));
  EXPECT_EQ(report.count(Level::blocking), 0);
}

TEST(PrintCheckTests, ProfilesWithoutARateTakeNoTimeAndNeverANegativeMass) {
  struct Case {
    double nozzle;
    double layer;
    bool massPositive;
  };
  const double tiny = 1e-300;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  for (const Case& c :
       {Case{0, 0.2, true}, Case{0.4, 0, true}, Case{tiny, tiny, true}, Case{-0.4, -0.4, true}, Case{0.4, -0.2, true},
        Case{nan, 0.2, true}, Case{infinity, 0.2, true}, Case{0.4, tiny, true}}) {
    PrintProfile profile = PrintProfile::standard();
    profile.nozzleDiameter = c.nozzle;
    profile.layerHeight = c.layer;
    const PrintReport report = analyze(boxMesh(20, 20, 20), profile);
    EXPECT_EQ(report.estimatedDuration, std::chrono::seconds(0)) << c.nozzle << " " << c.layer;
    EXPECT_GE(report.estimatedMass, 0) << c.nozzle << " " << c.layer;
    EXPECT_EQ(report.estimatedMass > 0, c.massPositive) << c.nozzle << " " << c.layer;
  }
}

TEST(PrintCheckTests, AnOpenMeshIsBlockedFirstAndStillChecked) {
  // A 0.5 mm slab without its last triangle: open, and its walls are still measured; standing on
  // its edge, it would rather lie flat.
  Mesh open = boxMesh(0.5F, 10, 3);
  open.triangles.pop_back();
  const PrintReport report = analyze(open);
  ASSERT_EQ(report.findings.size(), 3u);
  const PrintFinding& invalid = report.findings.front();
  EXPECT_EQ(invalid.kind, Kind::invalidMesh);
  EXPECT_EQ(invalid.level, Level::blocking);
  EXPECT_EQ(invalid.title.string(), "Maillage ouvert ou non manifold");
  EXPECT_EQ(invalid.solution.string(), "Régénérer la pièce ; si le défaut persiste, simplifier la recette.");
  EXPECT_EQ(invalid.title.domain(), "ZeltoPrintCheck");
  EXPECT_TRUE(invalid.regions.empty());
  EXPECT_EQ(report.findings[1].kind, Kind::thinWall);
  EXPECT_EQ(report.findings[2].kind, Kind::orientation);
  EXPECT_EQ(report.level(), Level::blocking);
}

TEST(PrintCheckTests, AnIndexOutOfRangeIsAnInvalidMeshNotACrash) {
  for (const std::uint32_t index : {8u, 1000u, 0xFFFFFFFFu}) {
    Mesh mesh = boxMesh(20, 20, 20);
    mesh.triangles.push_back({0, 1, index});
    mesh.triangles[3][2] = index;
    const PrintReport report = analyze(mesh);
    ASSERT_FALSE(report.findings.empty());
    EXPECT_EQ(report.findings.front().kind, Kind::invalidMesh) << index;
  }
}

TEST(PrintCheckTests, FindingsAreSortedByLevelThenKind) {
  const ScopedLocale locale("fr_FR");
  PrintProfile profile = PrintProfile::standard();
  profile.bedWidth = 220;
  profile.bedDepth = 250;
  struct Case {
    float thickness;
    Kind first;
    Level firstLevel;
    Kind second;
  };
  // 230 mm long slabs fit the bed only turned (a warning); 0.25 mm walls block, 0.5 mm walls warn;
  // standing on edge, they would rather lie flat (a hint, last).
  for (const Case& c : {Case{0.25F, Kind::thinWall, Level::blocking, Kind::exceedsBed},
                        Case{0.5F, Kind::exceedsBed, Level::warning, Kind::thinWall}}) {
    const PrintReport report = analyze(boxMesh(230, c.thickness, 10), profile);
    ASSERT_EQ(report.findings.size(), 3u) << c.thickness;
    EXPECT_EQ(report.findings[2].kind, Kind::orientation) << c.thickness;
    EXPECT_EQ(report.findings[0].kind, c.first) << c.thickness;
    EXPECT_EQ(report.findings[0].level, c.firstLevel) << c.thickness;
    EXPECT_EQ(report.findings[1].kind, c.second) << c.thickness;
    EXPECT_EQ(report.findings[1].level, Level::warning) << c.thickness;
    EXPECT_EQ(report.count(Level::warning), c.firstLevel == Level::warning ? 2 : 1);
  }
}

TEST(PrintCheckTests, TheReportCarriesContactAndOrientation) {
  const PrintReport cube = analyze(boxMesh(20, 20, 20));
  EXPECT_TRUE(cube.findings.empty());
  EXPECT_DOUBLE_EQ(cube.contactArea, 400);
  ASSERT_TRUE(cube.orientation.has_value());
  EXPECT_TRUE(cube.orientation->isCurrent);

  // A cylinder lying along X stands up on the end cap it meets first, a 32-gon of 3.12 cm².
  const ScopedLocale locale("fr_FR");
  const auto [outline, caps] = testing::polygon(32, 10);
  const PrintReport lying = analyze(testing::prism(outline, caps, 40, testing::Axis::x));
  ASSERT_TRUE(lying.orientation.has_value());
  EXPECT_FALSE(lying.orientation->isCurrent);
  ASSERT_FALSE(lying.findings.empty());
  const PrintFinding& hint = lying.findings.back();
  EXPECT_EQ(hint.kind, Kind::orientation);
  EXPECT_EQ(hint.level, Level::info);
  EXPECT_TRUE(hint.regions.empty());
  EXPECT_EQ(hint.title.string(), "Poser la pièce sur sa face de 3,1 cm²");
  EXPECT_EQ(hint.solution.string(),
            "Pivoter de 0° autour de X et de -90° autour de Y : plus de contact avec le plateau, moins de "
            "porte-à-faux.");
}

// A few kinds of broken input the check must take without a crash: a report with unique kinds in
// report order, and a resting face for every mesh with triangles.
TEST(PrintCheckTests, BrokenMeshesEndInAReport) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<Mesh> meshes;
  Mesh withNaN = boxMesh(20, 20, 20);
  withNaN.vertices[7] = {nan, 3, nan};
  meshes.push_back(withNaN);
  Mesh huge = boxMesh(20, 20, 20);
  huge.vertices[6] = {1e30F, -1e30F, 1e30F};
  meshes.push_back(huge);
  Mesh doubled = boxMesh(20, 20, 20);
  doubled.triangles.insert(doubled.triangles.end(), doubled.triangles.begin(), doubled.triangles.end());
  meshes.push_back(doubled);
  std::uint32_t state = 7;
  const auto next = [&state] {
    state = state * 1664525U + 1013904223U;
    return state >> 8;
  };
  for (int soup = 0; soup < 20; ++soup) {
    Mesh mesh;
    for (int i = 0; i < 30; ++i) {
      mesh.vertices.push_back({static_cast<float>(next() % 64) / 4, static_cast<float>(next() % 64) / 4,
                               static_cast<float>(next() % 64) / 8});
    }
    for (int i = 0; i < 60; ++i) {
      mesh.triangles.push_back({next() % 30, next() % 30, next() % 30});
    }
    meshes.push_back(mesh);
  }
  for (const Mesh& mesh : meshes) {
    const PrintReport report = analyze(mesh);
    EXPECT_TRUE(report.orientation.has_value());
    for (std::size_t i = 1; i < report.findings.size(); ++i) {
      const PrintFinding& a = report.findings[i - 1];
      const PrintFinding& b = report.findings[i];
      EXPECT_TRUE(a.level > b.level || (a.level == b.level && static_cast<int>(a.kind) < static_cast<int>(b.kind)));
    }
  }
}

}  // namespace printCheckTests
}  // namespace zelto
