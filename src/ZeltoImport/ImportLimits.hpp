#pragma once

#include <cstdint>

namespace zelto {

// The bounds every outline import keeps to, whatever the file says.
struct ImportLimits {
  ImportLimits() = delete;

  // Largest accepted input, in bytes (5 MiB).
  static constexpr std::int64_t maximumFileSize = 5242880;
  // Most DXF entities in a file, and most segments in one drawing.
  static constexpr std::int64_t maximumEntities = 10000;
  static constexpr std::int64_t maximumContours = 64;
  static constexpr std::int64_t maximumPointsPerContour = 256;
  // Largest width and largest height of a finished profile, in millimetres.
  static constexpr double maximumExtent = 600.0;
  // Segment ends closer than this (inclusive), in millimetres, are one point.
  static constexpr double weldTolerance = 0.01;
};

}  // namespace zelto
