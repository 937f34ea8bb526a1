#include "ZeltoGeometry/MeshLibrary/SubtractionGrid.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <numbers>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/MeshBox.hpp"
#include "ZeltoGeometry/MeshLibrary/Support/TestSolids.hpp"
#include "ZeltoGeometry/MeshLibrary/TriangleMeshMeasures.hpp"

namespace zelto::meshlib {
namespace subtractionGridTests {

using testing::boxMesh;
using testing::cylinderMesh;
using testing::isClosedOrEmpty;

struct Batch {
  std::vector<TriangleMesh> meshes;
  std::vector<BooleanOperand> operands;

  void add(TriangleMesh mesh) { meshes.push_back(std::move(mesh)); }

  std::vector<const BooleanOperand*> pointers() {
    operands.clear();
    for (const TriangleMesh& mesh : meshes) operands.push_back({&mesh, MeshBox::of(mesh), nullptr});
    std::vector<const BooleanOperand*> result;
    for (const BooleanOperand& operand : operands) result.push_back(&operand);
    return result;
  }
};

// A square plate with an n × n grid of 8-sided holes on its diagonal-symmetric pitch: hole
// corners fall exactly on the plate's face diagonals, which the cuts must not disturb.
Batch drilledPlate(int n, double pitch) {
  Batch batch;
  batch.add(boxMesh({0, 0, 0}, {pitch * n, pitch * n, 3}));
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) batch.add(cylinderMesh({pitch * (i + 0.5), pitch * (j + 0.5), -1}, 4, 5, 8));
  }
  return batch;
}

double octagonArea() { return 0.5 * 8 * 16 * std::sin(2 * std::numbers::pi / 8); }

BooleanOutcome wholeSubtraction(const std::vector<const BooleanOperand*>& operands) {
  return BooleanEngine::evaluate(
      BooleanOperation::subtract,
      [&] {
        std::vector<BooleanOperand> copies;
        for (const BooleanOperand* operand : operands) copies.push_back(*operand);
        return copies;
      }(),
      ResultVertices::all);
}

// The grid's subtraction, counting the parts it subtracts.
std::optional<BooleanOutcome> subtractCountingParts(Batch& batch, int& parts) {
  std::atomic<int> calls{0};
  auto outcome = SubtractionGrid::subtract(batch.pointers(), [&calls](const auto& part) {
    ++calls;
    return wholeSubtraction(part);
  });
  parts = calls.load();
  return outcome;
}

TEST(SubtractionGrid, DrillsEveryHoleOfALargeGrid) {
  for (int n : {3, 12}) {
    SCOPED_TRACE(n);
    Batch batch = drilledPlate(n, 21);
    const auto outcome = SubtractionGrid::subtract(batch.pointers(), wholeSubtraction);
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->result.status, 0);
    EXPECT_TRUE(isClosedOrEmpty(outcome->result.mesh));
    EXPECT_EQ(genusOf(outcome->result.mesh), n * n);
    EXPECT_NEAR(volumeOf(outcome->result.mesh), (21.0 * 21 * n * n - n * n * octagonArea()) * 3, 1e-6);
  }
}

TEST(SubtractionGrid, CuttersAcrossTheWholePlateLeaveOnlyTheOtherAxis) {
  Batch batch = drilledPlate(4, 21);
  // Slots along x through the whole plate, between the rows of holes: no plane across x is free.
  for (int j = 1; j < 4; ++j) batch.add(boxMesh({-1, 21.0 * j - 1, -1}, {85, 21.0 * j + 1, 4}));
  const auto outcome = SubtractionGrid::subtract(batch.pointers(), wholeSubtraction);
  ASSERT_TRUE(outcome.has_value());
  EXPECT_TRUE(isClosedOrEmpty(outcome->result.mesh));
  EXPECT_NEAR(volumeOf(outcome->result.mesh), (84.0 * 84 - 16 * octagonArea() - 3 * 84 * 2) * 3, 1e-6);
}

// An octagonal frustum along z, from radius r0 at z0 to r1 at z1.
TriangleMesh frustumMesh(double x, double y, double z0, double r0, double z1, double r1) {
  TriangleMesh mesh = cylinderMesh({x, y, z0}, 1, z1 - z0, 8);
  for (auto& v : mesh.vertices) {
    const double r = v[2] == z0 ? r0 : r1;
    if (v[0] != x || v[1] != y) {
      v[0] = x + (v[0] - x) * r;
      v[1] = y + (v[1] - y) * r;
    }
  }
  return mesh;
}

TEST(SubtractionGrid, CuttersMayOverlapBeyondTheBase) {
  // Countersinks that flare past their neighbours above the plate, apart within it.
  Batch batch;
  batch.add(boxMesh({0, 0, 0}, {84, 84, 3}));
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) batch.add(frustumMesh(21.0 * i + 10.5, 21.0 * j + 10.5, -1, 4, 5, 12));
  }
  int parts = 0;
  const auto outcome = subtractCountingParts(batch, parts);
  ASSERT_TRUE(outcome.has_value());
  EXPECT_GT(parts, 1);
  EXPECT_TRUE(isClosedOrEmpty(outcome->result.mesh));
  EXPECT_EQ(genusOf(outcome->result.mesh), 16);
  const auto octagon = [](double r) { return 2 * std::numbers::sqrt2 * r * r; };
  const double low = octagon(4 + 8.0 / 6);
  const double high = octagon(4 + 8.0 * 4 / 6);
  const double frustum = 3.0 / 3 * (low + high + std::sqrt(low * high));
  EXPECT_NEAR(volumeOf(outcome->result.mesh), 84.0 * 84 * 3 - 16 * frustum, 1e-6);
}

TEST(SubtractionGrid, CutterHoldingPartOfTheBaseKeepsItsWholeBox) {
  // The large box's surface meets the plate only at x = 40, yet it removes all of x < 40.
  Batch batch = drilledPlate(4, 21);
  batch.add(boxMesh({-10, -10, -10}, {40, 100, 10}));
  const auto outcome = SubtractionGrid::subtract(batch.pointers(), wholeSubtraction);
  ASSERT_TRUE(outcome.has_value());
  EXPECT_TRUE(isClosedOrEmpty(outcome->result.mesh));
  EXPECT_NEAR(volumeOf(outcome->result.mesh), (44.0 * 84 - 8 * octagonArea()) * 3, 1e-6);
}

TEST(SubtractionGrid, DeclinesWhenNoPlanePassesBetweenTheCutters) {
  Batch batch;
  batch.add(boxMesh({0, 0, 0}, {100, 100, 3}));
  // Overlapping cutters along a diagonal: every plane across x or y meets one.
  for (int i = 0; i < 12; ++i) batch.add(boxMesh({8.0 * i, 8.0 * i, -1}, {8.0 * i + 10, 8.0 * i + 10, 4}));
  int parts = 0;
  const auto outcome = subtractCountingParts(batch, parts);
  EXPECT_FALSE(outcome.has_value());
  EXPECT_EQ(parts, 0);
}

TEST(SubtractionGrid, DeclinesWhenAPartFails) {
  Batch batch = drilledPlate(4, 21);
  const auto outcome = SubtractionGrid::subtract(batch.pointers(), [](const auto& part) {
    const MeshBox& box = part.front()->box;
    if (box.min[0] == 0.0 && box.min[1] == 0.0) throw MeshRefusal{};
    return wholeSubtraction(part);
  });
  EXPECT_FALSE(outcome.has_value());
}

}  // namespace subtractionGridTests
}  // namespace zelto::meshlib
