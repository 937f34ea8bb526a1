#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ZeltoFoundation/ClosedRange.hpp"
#include "ZeltoGeometry/Point2D.hpp"
#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoGeometry/Vector3D.hpp"
#include "ZeltoTemplates/Building/FacetedSolid.hpp"
#include "ZeltoTemplates/Model/FunctionalDimension.hpp"
#include "ZeltoTemplates/Model/ParameterField.hpp"
#include "ZeltoTemplates/Model/PrintProfile.hpp"
#include "ZeltoTemplates/Model/ValidationIssue.hpp"

namespace zelto {

// How much larger than a toy brick a part is built: every measure is multiplied by the factor.
enum class BrickScale { x1, x1_5, x2, x3, x4, x5, x6, x7, x8, x9, x10 };
inline constexpr std::array<BrickScale, 11> allBrickScales = {
    BrickScale::x1, BrickScale::x1_5, BrickScale::x2, BrickScale::x3, BrickScale::x4, BrickScale::x5,
    BrickScale::x6, BrickScale::x7,   BrickScale::x8, BrickScale::x9, BrickScale::x10};
// The factor written as a decimal ("1", "1.5", "2" …), as requests write it.
std::string_view rawValue(BrickScale scale);

// The printer's tolerance on the parts that grip: studs, tubes and pins grow or shrink by a fixed
// amount whatever the scale.
enum class BrickClutch { loose, standard, firm };
inline constexpr std::array<BrickClutch, 3> allBrickClutches = {BrickClutch::loose, BrickClutch::standard,
                                                                BrickClutch::firm};
std::string_view rawValue(BrickClutch clutch);

// The measures of toy construction bricks at scale ×1, in millimetres, and the pieces every brick
// part is made of. Lengths given to the functions below are already multiplied by the scale.
struct BrickGrid {
  static constexpr double pitch = 8;
  // A part is this much shorter than its cells along each side (half on either end), at ×1.
  static constexpr double play = 0.2;
  static constexpr double plateHeight = 3.2;
  static constexpr double roof = 1;
  static constexpr double wall = 1.2;
  static constexpr double studDiameter = 4.8;
  static constexpr double studHeight = 1.7;
  static constexpr double tubeOuterDiameter = 6.51;
  static constexpr double tubeInnerDiameter = 4.8;
  static constexpr double pinDiameter = 3.2;
  // The largest number of studs along a side that any brick form offers.
  static constexpr std::int64_t mostStuds = 16;
  // The studs a side of a brick or a box may have.
  static constexpr ClosedRange<std::int64_t> footprintStuds{1, mostStuds};

  static double factor(BrickScale scale);
  // The change of diameter of studs, tubes and pins, never scaled.
  static double clutchOffset(BrickClutch clutch);

  // The side of a part `studs` cells long: whole cells less the play.
  static double length(std::int64_t studs, double s);

  // Cell centres of an nx × ny part, centred on the origin, row by row from the front-left.
  // Callers bound the counts.
  static std::vector<Point2D> studCentres(std::int64_t nx, std::int64_t ny, double s);

  // All studs as one extrusion of their circles, from `zFrom` to `zTo`; empty for no centre.
  static Solid studs(const std::vector<Point2D>& centres, double zFrom, double zTo, double s, double clutch);
  // The studs' circles, counter-clockwise, as one profile.
  static Profile2D studCircles(const std::vector<Point2D>& centres, double s, double clutch);
  // A flat top `face` (outlines counter-clockwise) at height `z` with the studs standing on it:
  // the face around their feet, their walls and their tops. The studs lie inside the face.
  static void addStuddedTop(FacetedSolid& solid, const Profile2D& face, const std::vector<Point2D>& centres, double z,
                            double s, double clutch);

  // The underside's tubes (ring contours) of a part at least 2 × 2, or the pins of a part one
  // stud wide and at least two long, as one profile; empty for a single cell. Callers bound the
  // counts.
  static Profile2D tubes(std::int64_t nx, std::int64_t ny, double s, double clutch);
  static bool hasTubes(std::int64_t nx, std::int64_t ny) { return nx >= 2 && ny >= 2; }
  // Between the outer and inner faces of a tube.
  static double tubeWall(double s, double clutch);

  // Whether an x × y footprint fits the profile's bed, either way round.
  static bool fitsBed(double x, double y, const PrintProfile& profile);

  // The two checks the brick parts share, both on "scale": a footprint too large for the bed, and
  // an underside wall thinner than two nozzle lines. The thinnest wall under an nx × ny part is a
  // tube's where it has tubes, its outer wall (`outerWall`) otherwise.
  static std::optional<ValidationIssue> bedCheck(double x, double y, const PrintProfile& profile);
  static std::optional<ValidationIssue> undersideCheck(std::int64_t nx, std::int64_t ny, double s, double clutch,
                                                       double outerWall, const PrintProfile& profile);

  // The section through the first column of tubes or pins of a part `studsX` cells long; through
  // the middle for a single column.
  static Millimeters firstTubeColumn(std::int64_t studsX, double s);

  // The bevel along the bottom edge: the profile's edge radius, at most a fifth of ×1's.
  static double bottomBevel(double s, const PrintProfile& profile);

  // The footprint fields of a brick or a box, in `section`: studs along X (4 by default) and along
  // Y (2 by default), each within footprintStuds.
  static ParameterField studsXField(const char* section);
  static ParameterField studsYField(const char* section);

  // The fields of the "Emboîtement" section. The adapter offers only ×1 and ×2.
  static ParameterField scaleField(BrickScale default_, bool smallScalesOnly = false);
  static ParameterField clutchField();
};

}  // namespace zelto
