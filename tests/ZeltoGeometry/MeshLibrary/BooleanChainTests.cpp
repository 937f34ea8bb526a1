#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/BooleanTally.hpp"
#include "ZeltoGeometry/MeshLibrary/InexactBooleanPass.hpp"
#include "ZeltoGeometry/MeshLibrary/InsideOutParts.hpp"
#include "ZeltoGeometry/MeshLibrary/MeshBox.hpp"
#include "ZeltoGeometry/MeshLibrary/Support/RandomChainPiece.hpp"
#include "ZeltoGeometry/MeshLibrary/Support/TestSolids.hpp"

namespace zelto::meshlib {
namespace booleanChainTests {

using namespace testing;

// A convex solid as a mesh and as the planes that bound it, so that membership of a point can be
// told without the Booleans under test.
struct ConvexPiece {
  TriangleMesh mesh;
  std::vector<std::array<double, 4>> planes;  // outward normal and offset: n·p <= d inside
  MeshBox box;

  explicit ConvexPiece(TriangleMesh m) : mesh(std::move(m)), box(MeshBox::of(mesh)) {
    for (const auto& t : mesh.triangles) {
      const Point& a = mesh.vertices[t[0]];
      const Point n = faceNormal(mesh, t);
      planes.push_back({n[0], n[1], n[2], n[0] * a[0] + n[1] * a[1] + n[2] * a[2]});
    }
  }

  bool contains(const Point& p) const {
    for (int i = 0; i < 3; ++i) {
      if (p[i] < box.min[i] || p[i] > box.max[i]) return false;
    }
    for (const auto& q : planes) {
      if (q[0] * p[0] + q[1] * p[1] + q[2] * p[2] > q[3]) return false;
    }
    return true;
  }
};

struct Step {
  std::int32_t operation;
  ConvexPiece piece;
};

// Boxes, prisms and spheres on a half-millimetre grid: many faces are coplanar, edges coincide.
std::vector<Step> randomChain(std::uint32_t seed, int count) {
  std::mt19937 random(seed);
  const auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<std::uint32_t>(n)); };
  const auto grid = [&pick](int low, int high) { return 0.5 * (low + pick(high - low + 1)); };
  std::vector<Step> steps;
  steps.push_back({zbAdd, ConvexPiece(boxMesh({2, 2, 2}, {6, 6, 6}))});
  for (int i = 0; i < count; ++i) {
    const int roll = pick(20);
    const std::int32_t operation = roll < 9 ? zbAdd : (roll < 18 ? zbSubtract : zbIntersect);
    if (operation == zbIntersect) {
      steps.push_back({operation, ConvexPiece(boxMesh({grid(0, 2), grid(0, 2), grid(0, 2)},
                                                      {grid(14, 16), grid(14, 16), grid(14, 16)}))});
      continue;
    }
    const int kind = pick(3);
    const Point at{grid(2, 12), grid(2, 12), grid(2, 12)};
    if (kind == 0) {
      steps.push_back(
          {operation, ConvexPiece(boxMesh(at, {at[0] + grid(1, 6), at[1] + grid(1, 6), at[2] + grid(1, 6)}))});
    } else if (kind == 1) {
      steps.push_back({operation, ConvexPiece(cylinderMesh(at, grid(1, 3), grid(1, 6), 8 + 4 * pick(3)))});
    } else {
      steps.push_back({operation, ConvexPiece(sphereMesh(at, grid(1, 3), 8 + 4 * pick(2)))});
    }
  }
  return steps;
}

bool insideChain(const std::vector<Step>& steps, const Point& p) {
  bool inside = false;
  for (const Step& step : steps) {
    const bool here = step.piece.contains(p);
    switch (step.operation) {
      case zbSubtract:
        inside = inside && !here;
        break;
      case zbIntersect:
        inside = inside && here;
        break;
      default:
        inside = inside || here;
        break;
    }
  }
  return inside;
}

// Volume by sampling a regular grid over every piece's box, an eighth of a millimetre apart so that
// each half-millimetre plane falls between the same samples, shifted off those planes.
double sampledVolume(const std::vector<Step>& steps) {
  constexpr double h = 0.125;
  double low = 0.0;
  double high = 0.0;
  for (const Step& step : steps) {
    const MeshBox& box = step.piece.box;
    low = std::min({low, box.min[0], box.min[1], box.min[2]});
    high = std::max({high, box.max[0], box.max[1], box.max[2]});
  }
  low = std::floor(low);
  const int n = static_cast<int>(std::ceil((high - low) / h));
  long inside = 0;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      for (int k = 0; k < n; ++k) {
        const Point p{low + (i + 0.5123) * h, low + (j + 0.4871) * h, low + (k + 0.5311) * h};
        if (insideChain(steps, p)) ++inside;
      }
    }
  }
  return static_cast<double>(inside) * h * h * h;
}

struct ChainCase {
  int steps;
  bool evaluateEachStep;
};

class BooleanChain : public ::testing::TestWithParam<ChainCase> {};

TEST_P(BooleanChain, StaysClosedWithTheSampledVolume) {
  const bool evaluateEachStep = GetParam().evaluateEachStep;
  const std::vector<Step> steps = randomChain(20240611u, GetParam().steps);
  SolidPointer result = solidOf(steps.front().piece.mesh);
  for (std::size_t i = 1; i < steps.size(); ++i) {
    SolidPointer piece = solidOf(steps[i].piece.mesh);
    SolidPointer next(zb_boolean(result.get(), piece.get(), steps[i].operation));
    ASSERT_NE(next, nullptr);
    result = std::move(next);
    if (evaluateEachStep) {
      const SolidResult& r = resultOf(*result);
      ASSERT_EQ(r.status, 0) << "step " << i;
      ASSERT_TRUE(isClosedOrEmpty(r.mesh)) << "step " << i;
    }
  }
  const SolidResult& r = resultOf(*result);
  ASSERT_EQ(r.status, 0);
  EXPECT_TRUE(isClosedOrEmpty(r.mesh));
  const double expected = sampledVolume(steps);
  EXPECT_GT(expected, 10.0);
  EXPECT_NEAR(signedVolume(r.mesh), expected, 0.01 * expected);
}

std::string chainName(const ::testing::TestParamInfo<ChainCase>& info) {
  return std::to_string(info.param.steps) + (info.param.evaluateEachStep ? "StepsEachStep" : "StepsLazily");
}

// These chains once failed: until step 25 results touching themselves at a point were refused by
// the next corefinement; until step 115 such contacts stayed unparted where their sides lay nearly
// flat against each other among features left by earlier retries, or arose inside a batch. Exact
// coordinates grow along a chain, so each step costs more than the last. The sanitized build, run
// on every change, stops at 150 steps, well past both.
#ifdef ZELTO_SANITIZED
constexpr ChainCase lazyChain{150, false};
constexpr ChainCase steppedChain{150, true};
#else
constexpr ChainCase lazyChain{200, false};
constexpr ChainCase steppedChain{200, true};
#endif
INSTANTIATE_TEST_SUITE_P(Evaluation, BooleanChain, ::testing::Values(lazyChain, steppedChain), chainName);

// The chain of the benchmarks, on the library's own primitives: boxes from a corner, prisms and
// spheres about their centres, with other sizes and segment counts than the chain above.
std::vector<std::pair<std::int32_t, SolidPointer>> primitiveChain(std::uint32_t seed, int count) {
  std::mt19937 random(seed);
  std::vector<std::pair<std::int32_t, SolidPointer>> steps;
  SolidPointer first(zb_cube(4, 4, 4, false));
  steps.emplace_back(zbAdd, SolidPointer(zb_translate(first.get(), 2, 2, 2)));
  for (int i = 0; i < count; ++i) {
    std::int32_t operation = zbAdd;
    SolidPointer piece(randomChain::randomPiece(random, operation));
    steps.emplace_back(operation, std::move(piece));
  }
  return steps;
}

std::vector<std::pair<std::int32_t, SolidPointer>> testChain(std::uint32_t seed, int count) {
  std::vector<std::pair<std::int32_t, SolidPointer>> solids;
  for (const Step& step : randomChain(seed, count)) solids.emplace_back(step.operation, solidOf(step.piece.mesh));
  return solids;
}

// What is wrong with a result, the tally counting since the chain began; empty when nothing is.
std::string faultOfResult(const SolidResult& r) {
  if (r.status != 0) return "status " + std::to_string(r.status);
  if (BooleanTally::figures().exactResults > 0) return "exact coordinates kept";
  if (!isClosedOrEmpty(r.mesh)) return "open result";
  if (InsideOutParts::removedFrom(r.mesh)) return "a part that bounds nothing";
  return {};
}

// Whether the mesh crosses or touches itself anywhere: checked on a chain's last result only, as
// checking every step would make the sweep ten times as long.
std::string crossingOf(const SolidResult& r) {
  return InexactBooleanPass::isFreeOfCrossings(r.mesh) ? std::string{} : "a result crossing itself";
}

// Every step of a chain evaluated in turn: none refused, every result closed and in doubles (no
// exact coordinates kept past the call that made them), none holding a part that bounds nothing,
// and the last free of crossings. Returns the first step that fails, with what failed.
std::string firstFaultOfChain(const std::vector<std::pair<std::int32_t, SolidPointer>>& steps) {
  BooleanTally::reset();
  SolidPointer result(zb_translate(steps.front().second.get(), 0, 0, 0));
  for (std::size_t i = 1; i < steps.size(); ++i) {
    SolidPointer next(zb_boolean(result.get(), steps[i].second.get(), steps[i].first));
    if (next == nullptr) return "no solid at step " + std::to_string(i);
    result = std::move(next);
    if (const std::string fault = faultOfResult(resultOf(*result)); !fault.empty()) {
      return fault + " at step " + std::to_string(i);
    }
  }
  return crossingOf(resultOf(*result));
}

// The chain evaluated once, at its end, as batches of the runs of one operation: the same checks on
// the one result.
std::string faultOfLazyChain(const std::vector<std::pair<std::int32_t, SolidPointer>>& steps) {
  SolidPointer result(zb_translate(steps.front().second.get(), 0, 0, 0));
  for (std::size_t i = 1; i < steps.size(); ++i) {
    result = SolidPointer(zb_boolean(result.get(), steps[i].second.get(), steps[i].first));
    if (result == nullptr) return "no solid at step " + std::to_string(i);
  }
  BooleanTally::reset();
  const std::string fault = faultOfResult(resultOf(*result));
  return fault.empty() ? crossingOf(resultOf(*result)) : fault;
}

struct SeededChain {
  std::string name;
  bool primitives;
  bool lazy;
  std::uint32_t seed;
};

// Seeds 1 to 600 of both generators, 200 steps each, step by step and lazily: too long for every
// build (half an hour on one core), run on demand with --gtest_also_run_disabled_tests, sharded over cores with
// GTEST_TOTAL_SHARDS and GTEST_SHARD_INDEX.
class ChainSweep : public ::testing::TestWithParam<SeededChain> {};

TEST_P(ChainSweep, DISABLED_EndsInDoublesWithoutARefusal) {
  const SeededChain& chain = GetParam();
  const auto steps = chain.primitives ? primitiveChain(chain.seed, 200) : testChain(chain.seed, 200);
  EXPECT_EQ(chain.lazy ? faultOfLazyChain(steps) : firstFaultOfChain(steps), "");
}

std::vector<SeededChain> sweptSeeds() {
  std::vector<SeededChain> seeds;
  for (std::uint32_t seed = 1; seed <= 600; ++seed) {
    for (const bool lazy : {false, true}) {
      const std::string mode = lazy ? "Lazy" : "";
      seeds.push_back({mode + "Test" + std::to_string(seed), false, lazy, seed});
      seeds.push_back({mode + "Primitives" + std::to_string(seed), true, lazy, seed});
    }
  }
  return seeds;
}

INSTANTIATE_TEST_SUITE_P(Seeds, ChainSweep, ::testing::ValuesIn(sweptSeeds()),
                         [](const auto& info) { return info.param.name; });

}  // namespace booleanChainTests
}  // namespace zelto::meshlib
