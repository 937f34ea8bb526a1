#pragma once

#include <cstdint>

namespace zelto::meshlib {

// The library status codes the adapter itself reports (0 is success).
inline constexpr std::int32_t statusNonFiniteVertex = 1;
inline constexpr std::int32_t statusNotManifold = 2;
inline constexpr std::int32_t statusVertexOutOfBounds = 3;
inline constexpr std::int32_t statusResultTooLarge = 12;

// Largest triangle count a primitive may have; beyond it the result is refused with
// statusResultTooLarge instead of exhausting memory on an absurd segment count.
inline constexpr std::int64_t maxPrimitiveTriangles = std::int64_t{1} << 24;

}  // namespace zelto::meshlib
