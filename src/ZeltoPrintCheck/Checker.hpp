#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "ZeltoPrintCheck/MeshTopology.hpp"
#include "ZeltoPrintCheck/PrintCheckThresholds.hpp"
#include "ZeltoPrintCheck/PrintFinding.hpp"
#include "ZeltoTemplates/Model/LocalizedText.hpp"
#include "ZeltoTemplates/Model/PrintProfile.hpp"

namespace zelto {

// What every check of one print check reads: the mesh's topology, the printer profile and the
// limits. Each check is an operation on it.
struct Checker {
  using LevelMap = std::unordered_map<std::int64_t, PrintFinding::Level>;
  // The title of a finding for its level and the thickness (mm) it names.
  using TitleMaker = std::function<LocalizedText(PrintFinding::Level, double)>;

  MeshTopology topology;
  PrintProfile profile;
  PrintCheckThresholds thresholds;

  // Walls thinner than three nozzle lines, then floors and ceilings thinner than two layers: the
  // `thinWall` finding first when there is one, then the `thinLayer` one.
  std::vector<PrintFinding> thicknessFindings() const;
  // How far the thickness rays look: a little beyond three nozzle lines or two layers.
  double rayReach() const;

  // One finding from flagged triangles: `levels` maps each flagged triangle to its level,
  // `thickness` holds the measured thickness of every triangle (NaN where nothing was measured).
  // Regions are edge-connected triangles of one level, those under the negligible area dropped; the
  // finding takes the highest level and lists at most 12 regions, highest level and largest first.
  std::optional<PrintFinding> levelFinding(PrintFinding::Kind kind, const LevelMap& levels,
                                           const std::vector<double>& thickness, const LocalizedText& solution,
                                           const TitleMaker& title) const;
};

}  // namespace zelto
