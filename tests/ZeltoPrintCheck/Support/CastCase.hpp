#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "ZeltoPrintCheck/Vector3.hpp"

namespace zelto::testing {

// One cast and the distance it should give.
struct CastCase {
  const char* name;
  Vector3 origin;
  Vector3 direction;
  double maxDistance;
  std::int64_t skipping;
  std::optional<double> distance;
};

// Distances on float-exact geometry are exact up to the last bits of Möller–Trumbore: 1e-12 mm.
inline void expectDistance(const std::optional<double>& found, const CastCase& expected) {
  ASSERT_EQ(found.has_value(), expected.distance.has_value()) << expected.name;
  if (found) {
    EXPECT_NEAR(*found, *expected.distance, 1e-12) << expected.name;
  }
}

}  // namespace zelto::testing
