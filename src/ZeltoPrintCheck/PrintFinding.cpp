#include "ZeltoPrintCheck/PrintFinding.hpp"

#include <string>

#include "ZeltoFoundation/Hashing.hpp"
#include "ZeltoFoundation/RawValueEnum.hpp"

namespace zelto {

std::string_view rawValue(PrintFinding::Kind kind) {
  switch (kind) {
    case PrintFinding::Kind::invalidMesh:
      return "invalidMesh";
    case PrintFinding::Kind::exceedsBed:
      return "exceedsBed";
    case PrintFinding::Kind::thinWall:
      return "thinWall";
    case PrintFinding::Kind::thinLayer:
      return "thinLayer";
    case PrintFinding::Kind::overhang:
      return "overhang";
    case PrintFinding::Kind::bridge:
      return "bridge";
    case PrintFinding::Kind::cantilever:
      return "cantilever";
    case PrintFinding::Kind::island:
      return "island";
    case PrintFinding::Kind::smallContact:
      return "smallContact";
    case PrintFinding::Kind::orientation:
      return "orientation";
  }
  return {};
}

std::optional<PrintFinding::Kind> findingKindFromRawValue(std::string_view rawValue) {
  return caseFromRawValue(PrintFinding::allKinds, rawValue);
}

std::optional<PrintFinding::Level> findingLevelFromRawValue(std::int64_t rawValue) {
  for (const PrintFinding::Level level : PrintFinding::allLevels) {
    if (zelto::rawValue(level) == rawValue) {
      return level;
    }
  }
  return std::nullopt;
}

bool operator==(const PrintFinding& a, const PrintFinding& b) {
  return a.kind == b.kind && a.level == b.level && a.regions == b.regions && a.title.key() == b.title.key() &&
         a.solution.key() == b.solution.key();
}

std::size_t hashValue(const PrintFinding::Region& region) {
  std::size_t seed = std::hash<Vector3D>{}(region.center);
  seed = hashCombine(seed, hashDouble(region.area));
  return hashCombine(seed, hashDouble(region.measure));
}

std::size_t hashValue(const PrintFinding& finding) {
  std::size_t seed = std::hash<std::string_view>{}(rawValue(finding.kind));
  seed = hashCombine(seed, std::hash<std::int64_t>{}(rawValue(finding.level)));
  seed = hashCombine(seed, std::hash<std::size_t>{}(finding.regions.size()));
  for (const PrintFinding::Region& region : finding.regions) {
    seed = hashCombine(seed, hashDouble(region.center.x.value));
    seed = hashCombine(seed, hashDouble(region.center.y.value));
    seed = hashCombine(seed, hashDouble(region.center.z.value));
    seed = hashCombine(seed, hashDouble(region.area));
    seed = hashCombine(seed, hashDouble(region.measure));
  }
  return seed;
}

}  // namespace zelto
