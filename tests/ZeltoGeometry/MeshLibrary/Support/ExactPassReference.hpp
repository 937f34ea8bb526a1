#pragma once

// The exact pass as the reference a Boolean result is measured against.

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "ZeltoGeometry/MeshLibrary/BooleanEngine.hpp"
#include "ZeltoGeometry/MeshLibrary/ExactBooleanPass.hpp"
#include "ZeltoGeometry/MeshLibrary/TriangleMeshMeasures.hpp"

namespace zelto::meshlib::testing {

// Expects `result` to have the volume and the bounds of the exact pass's result on `operands`,
// within `share` of their size (1e-9; a result of operands scaled apart by a hair lies further);
// returns that result (in doubles, unrounded) for further checks.
inline TriangleMesh expectExactPassVolumeAndBounds(const TriangleMesh& result, BooleanOperation operation,
                                                   const std::vector<BooleanOperand>& operands, double share = 1e-9) {
  std::vector<const BooleanOperand*> pointers;
  double scale = 0.0;
  for (const BooleanOperand& operand : operands) {
    pointers.push_back(&operand);
    scale += std::abs(volumeOf(*operand.mesh));
  }
  ExactBooleanPass::Result exact = ExactBooleanPass::run(operation, pointers);
  EXPECT_NEAR(volumeOf(result), volumeOf(exact.mesh), share * scale);
  const auto bounds = boundingBoxOf(result);
  const auto expected = boundingBoxOf(exact.mesh);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(bounds[i], expected[i], share * std::cbrt(scale));
  return std::move(exact.mesh);
}

}  // namespace zelto::meshlib::testing
