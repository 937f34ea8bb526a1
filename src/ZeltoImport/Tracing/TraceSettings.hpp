#pragma once

#include <array>
#include <cstddef>
#include <functional>

#include "ZeltoFoundation/ClosedRange.hpp"
#include "ZeltoFoundation/Hashing.hpp"

namespace zelto {

// How a picture is traced: which plane carries the ink, the ink level above which a pixel counts,
// and which contours stay.
struct TraceSettings {
  enum class Channel { luminance, opacity };
  static constexpr std::array<Channel, 2> allChannels = {Channel::luminance, Channel::opacity};
  // The thresholds offered to the user; the tracer clamps to the same bounds.
  static constexpr ClosedRange<double> thresholdRange = {0.02, 0.98};

  Channel channel = Channel::luminance;
  // Ink level, as a fraction of 255, above which a pixel counts as ink.
  double threshold = 0.5;
  // For the luminance channel: light pixels are ink instead of dark ones.
  bool inverted = false;
  // Whether contours nested inside others stay.
  bool keepsHoles = true;
  // Smallest contour area kept, as a fraction of the picture's area.
  double minimumArea = 0.001;

  friend bool operator==(const TraceSettings&, const TraceSettings&) = default;
};

inline std::size_t hashValue(const TraceSettings& settings) {
  std::size_t seed = std::hash<int>{}(static_cast<int>(settings.channel));
  seed = hashCombine(seed, hashDouble(settings.threshold));
  seed = hashCombine(seed, std::hash<bool>{}(settings.inverted));
  seed = hashCombine(seed, std::hash<bool>{}(settings.keepsHoles));
  return hashCombine(seed, hashDouble(settings.minimumArea));
}

}  // namespace zelto

template <>
struct std::hash<zelto::TraceSettings> {
  std::size_t operator()(const zelto::TraceSettings& settings) const noexcept { return zelto::hashValue(settings); }
};
