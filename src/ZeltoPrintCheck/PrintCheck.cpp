#include "ZeltoPrintCheck/PrintCheck.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

#include "ZeltoPrintCheck/Checker.hpp"
#include "ZeltoPrintCheck/FindingText.hpp"
#include "ZeltoPrintCheck/MaterialData.hpp"

namespace zelto {

namespace {

// The printer runs about a quarter slower than its nominal speed once travel and acceleration count.
constexpr double durationAllowance = 1.25;
// Beyond 2^53 s whole seconds are no longer exact in a double, and long before the count would not
// fit the duration type.
constexpr double longestDuration = 9007199254740992.0;

PrintFinding invalidMeshFinding() {
  return {PrintFinding::Kind::invalidMesh,
          PrintFinding::Level::blocking,
          findingText("Maillage ouvert ou non manifold"),
          findingText("Régénérer la pièce ; si le défaut persiste, simplifier la recette."),
          {}};
}

PrintFinding orientationFinding(const SuggestedOrientation& orientation) {
  return {
      PrintFinding::Kind::orientation,
      PrintFinding::Level::info,
      findingText("Poser la pièce sur sa face de %@ cm²", {findingNumber(orientation.area / 100.0, 1, 1)}),
      findingText("Pivoter de %@° autour de X et de %@° autour de Y : plus de contact avec le plateau, moins de "
                  "porte-à-faux.",
                  {findingNumber(orientation.rotationX.value, 0, 0), findingNumber(orientation.rotationY.value, 0, 0)}),
      {}};
}

std::size_t kindRank(PrintFinding::Kind kind) {
  const auto& kinds = PrintFinding::allKinds;
  return static_cast<std::size_t>(std::find(kinds.begin(), kinds.end(), kind) - kinds.begin());
}

bool positiveAndFinite(double value) { return std::isfinite(value) && value > 0.0; }

// Mass and time from the volume V and the surface A: a shell of the assumed perimeters around the
// surface, the rest filled at the assumed infill, laid down at speed × nozzle × layer.
void estimate(PrintReport& report, double surface, const PrintProfile& profile, const SlicingAssumptions& assumptions) {
  const double volume = report.volume.value;
  if (!(volume > 0.0)) {
    return;
  }
  const double nozzle = profile.nozzleDiameter.value;
  const double layer = profile.layerHeight.value;
  double shell = surface * static_cast<double>(assumptions.perimeters) * nozzle;
  if (!(shell < volume)) {
    shell = volume;
  }
  // A profile with a negative nozzle would otherwise make a negative shell and a negative mass.
  shell = std::max(shell, 0.0);
  const double material = shell + assumptions.infill * (volume - shell);
  report.estimatedMass = material / 1000.0 * MaterialData::density(profile.material);
  if (!positiveAndFinite(nozzle) || !positiveAndFinite(layer) || !positiveAndFinite(assumptions.speed)) {
    return;
  }
  const double rate = assumptions.speed * nozzle * layer;
  if (!(rate > 0.0)) {
    return;
  }
  const double seconds = std::round(material / rate * durationAllowance);
  // Converting a NaN, an infinity or a huge count to whole seconds would be undefined.
  if (seconds >= 0.0 && seconds < longestDuration) {
    report.estimatedDuration = std::chrono::seconds(static_cast<std::int64_t>(seconds));
  }
}

}  // namespace

PrintReport PrintCheck::analyze(const Mesh& mesh, const PrintProfile& profile, const PrintCheckThresholds& thresholds,
                                const SlicingAssumptions& assumptions) {
  if (mesh.isEmpty()) {
    return PrintReport::empty();
  }
  const Checker checker{MeshTopology(mesh), profile, thresholds};
  PrintReport report;
  if (!checker.topology.isClosedManifold()) {
    report.findings.push_back(invalidMeshFinding());
  }
  if (std::optional<PrintFinding> bed = bedFinding(mesh, profile)) {
    report.findings.push_back(std::move(*bed));
  }
  for (PrintFinding& finding : checker.thicknessFindings()) {
    report.findings.push_back(std::move(finding));
  }
  const std::vector<Checker::Ceiling> ceilings = checker.ceilings();
  for (PrintFinding& finding : checker.overhangFindings(ceilings)) {
    report.findings.push_back(std::move(finding));
  }
  if (std::optional<PrintFinding> island = checker.islandFinding()) {
    report.findings.push_back(std::move(*island));
  }
  report.contactArea = checker.contactArea();
  if (std::optional<PrintFinding> contact = checker.smallContactFinding(report.contactArea)) {
    report.findings.push_back(std::move(*contact));
  }
  report.orientation = checker.suggestedOrientation(ceilings, report.contactArea);
  if (report.orientation && !report.orientation->isCurrent) {
    report.findings.push_back(orientationFinding(*report.orientation));
  }
  std::stable_sort(report.findings.begin(), report.findings.end(), [](const PrintFinding& a, const PrintFinding& b) {
    return a.level != b.level ? b.level < a.level : kindRank(a.kind) < kindRank(b.kind);
  });

  report.volume = mesh.signedVolume();
  const auto& areas = checker.topology.areas();
  estimate(report, std::accumulate(areas.begin(), areas.end(), 0.0), profile, assumptions);
  return report;
}

}  // namespace zelto
