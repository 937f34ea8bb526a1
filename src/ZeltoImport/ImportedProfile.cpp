#include "ZeltoImport/ImportedProfile.hpp"

#include "ZeltoFoundation/Hashing.hpp"

namespace zelto {

Profile2D ImportedProfile::centered() const {
  const std::optional<Profile2D::Bounds> bounds = profile.bounds();
  if (!bounds) {
    return profile;
  }
  return profile.translated(-(bounds->min.x.value + bounds->max.x.value) / 2.0,
                            -(bounds->min.y.value + bounds->max.y.value) / 2.0);
}

Profile2D ImportedProfile::grounded() const {
  const std::optional<Profile2D::Bounds> bounds = profile.bounds();
  return bounds ? profile.translated(0.0, -bounds->min.y.value) : profile;
}

ImportedProfile::Size ImportedProfile::size() const {
  const std::optional<Profile2D::Bounds> bounds = profile.bounds();
  if (!bounds) {
    return {};
  }
  return {bounds->max.x.value - bounds->min.x.value, bounds->max.y.value - bounds->min.y.value};
}

std::size_t hashValue(const ImportedProfile& imported) {
  std::size_t seed = std::hash<Profile2D>{}(imported.profile);
  seed = hashCombine(seed, static_cast<std::size_t>(imported.format));
  seed = hashCombine(seed, static_cast<std::size_t>(imported.unit));
  for (const std::string& name : imported.ignored) {
    seed = hashCombine(seed, std::hash<std::string>{}(name));
  }
  return hashCombine(seed, hashDouble(imported.chordTolerance));
}

}  // namespace zelto
