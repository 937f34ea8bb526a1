#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "ZeltoPrintCheck/MeshTopology.hpp"
#include "ZeltoPrintCheck/PrintCheckThresholds.hpp"
#include "ZeltoPrintCheck/PrintFinding.hpp"
#include "ZeltoPrintCheck/SuggestedOrientation.hpp"
#include "ZeltoTemplates/Model/LocalizedText.hpp"
#include "ZeltoTemplates/Model/PrintProfile.hpp"

namespace zelto {

// What every check of one print check reads: the mesh's topology, the printer profile and the
// limits. Each check is an operation on it.
struct Checker {
  using LevelMap = std::unordered_map<std::int64_t, PrintFinding::Level>;
  // The title of a finding for its level and the thickness (mm) it names.
  using TitleMaker = std::function<LocalizedText(PrintFinding::Level, double)>;

  // Corners this close above the lowest point lie on the bed.
  static constexpr double bedTolerance = 0.001;
  // A finding lists at most this many regions.
  static constexpr std::size_t listedRegions = 12;

  // How a ceiling is held: on two roughly opposite sides (`bridge`, the free length between them),
  // on one side (`cantilever`, how far it reaches out), or not at all.
  struct Span {
    enum class Kind { bridge, cantilever, unsupported };
    Kind kind = Kind::unsupported;
    double length = 0.0;  // mm; 0 for `unsupported`

    static Span bridge(double length) { return {Kind::bridge, length}; }
    static Span cantilever(double length) { return {Kind::cantilever, length}; }
    static Span unsupported() { return {}; }
    friend bool operator==(const Span&, const Span&) = default;
  };

  // An edge-connected region of nearly horizontal downward faces that is not on the bed.
  struct Ceiling {
    Vector3D center;    // area-weighted, mm
    double area = 0.0;  // mm²
    Span span;
  };

  MeshTopology topology;
  PrintProfile profile;
  PrintCheckThresholds thresholds;

  // Walls thinner than three nozzle lines, then floors and ceilings thinner than two layers: the
  // `thinWall` finding first when there is one, then the `thinLayer` one.
  std::vector<PrintFinding> thicknessFindings() const;
  // The share of a flagged triangle's area where `isThin` holds, from samples across it.
  double thinShare(std::size_t triangle, const std::function<bool(const Vector3&)>& isThin) const;
  // How far the thickness rays look: a little beyond three nozzle lines or two layers.
  double rayReach() const;

  // Whether all three corners of the triangle lie within 0.001 mm of the lowest point.
  bool isOnBed(std::int64_t triangle) const;
  // The ceiling regions, in the order of `MeshTopology::regions`, none dropped.
  std::vector<Ceiling> ceilings() const;
  // How the region (triangle indices, its first triangle first) is held by faces going down from its
  // edges, measured in the XY plane.
  Span span(std::span<const std::int64_t> region) const;
  // The `overhang`, `bridge` and `cantilever` findings, in that order, each when there is one.
  std::vector<PrintFinding> overhangFindings(const std::vector<Ceiling>& ceilings) const;

  // Low points of the surface that hang above the bed with nothing under them.
  std::optional<PrintFinding> islandFinding() const;
  // The area of the downward faces lying on the bed, mm².
  double contactArea() const;
  // A warning when the contact is small for the part's footprint or height.
  std::optional<PrintFinding> smallContactFinding(double contactArea) const;

  // The face to rest the part on, always present for a mesh with triangles. Its rotations bring
  // that face down when applied about X first, then about Y, both about the fixed axes.
  std::optional<SuggestedOrientation> suggestedOrientation(const std::vector<Ceiling>& ceilings,
                                                           double contactArea) const;
  // The area that would overhang with the unit direction `down` pointing at the bed.
  double overhangArea(const Vector3& down) const;
  // The same for several directions at once, in one pass over the triangles.
  std::vector<double> overhangAreas(std::span<const Vector3> downs) const;

  // One finding from flagged triangles: `levels` maps each flagged triangle to its level,
  // `thickness` holds the measured thickness of at least every flagged triangle (NaN elsewhere), and
  // `shares` the share of each flagged triangle's area found thin (NaN: all of it). Regions are
  // edge-connected triangles of one level, those whose thin area is negligible dropped; the finding
  // takes the highest level and lists at most 12 regions, highest level and largest first.
  std::optional<PrintFinding> levelFinding(PrintFinding::Kind kind, const LevelMap& levels,
                                           std::span<const double> thickness, std::span<const double> shares,
                                           const LocalizedText& solution, const TitleMaker& title) const;
};

}  // namespace zelto
