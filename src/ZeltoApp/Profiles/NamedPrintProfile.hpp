#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include <QHashFunctions>
#include <QString>
#include <QUuid>

#include "ZeltoFoundation/Hashing.hpp"
#include "ZeltoTemplates/Model/PrintProfile.hpp"

namespace zelto {

// One of the user's printers: its settings under a name the user chose (not necessarily unique),
// identified by `id`, which never changes.
struct NamedPrintProfile {
  QUuid id;
  QString name;
  PrintProfile settings;
  // When the calibration assistant last applied its results; nothing when never calibrated.
  std::optional<std::chrono::system_clock::time_point> calibratedAt;

  friend bool operator==(const NamedPrintProfile&, const NamedPrintProfile&) = default;
};

inline std::size_t hashValue(const NamedPrintProfile& profile) {
  std::size_t seed = qHash(profile.id);
  seed = hashCombine(seed, qHash(profile.name));
  seed = hashCombine(seed, hashValue(profile.settings));
  if (!profile.calibratedAt) return seed;
  const std::int64_t ticks = profile.calibratedAt->time_since_epoch().count();
  return hashCombine(hashCombine(seed, 1), std::hash<std::int64_t>{}(ticks));
}

}  // namespace zelto

template <>
struct std::hash<zelto::NamedPrintProfile> {
  std::size_t operator()(const zelto::NamedPrintProfile& profile) const { return zelto::hashValue(profile); }
};
