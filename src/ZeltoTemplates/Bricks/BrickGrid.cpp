#include "ZeltoTemplates/Bricks/BrickGrid.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "ZeltoGeometry/Tessellation.hpp"
#include "ZeltoTemplates/Model/ChoiceOption.hpp"

namespace zelto {

namespace {

using Severity = ValidationIssue::Severity;

struct ScaleEntry {
  BrickScale scale;
  std::string_view raw;
  const char* label;
  double factor;
};

constexpr ScaleEntry scaleTable[] = {
    {BrickScale::x1, "1", "×1", 1}, {BrickScale::x1_5, "1.5", "×1,5", 1.5}, {BrickScale::x2, "2", "×2", 2},
    {BrickScale::x3, "3", "×3", 3}, {BrickScale::x4, "4", "×4", 4},         {BrickScale::x5, "5", "×5", 5},
    {BrickScale::x6, "6", "×6", 6}, {BrickScale::x7, "7", "×7", 7},         {BrickScale::x8, "8", "×8", 8},
    {BrickScale::x9, "9", "×9", 9}, {BrickScale::x10, "10", "×10", 10},
};

const ScaleEntry& entryOf(BrickScale scale) {
  for (const ScaleEntry& entry : scaleTable) {
    if (entry.scale == scale) {
      return entry;
    }
  }
  return scaleTable[0];
}

// A circle's contour about `centre`, counter-clockwise from angle 0.
Profile2D::Contour circleAt(Point2D centre, double radius) {
  Profile2D::Contour contour = Profile2D::circle(radius, Tessellation::standard).contours.front();
  for (Point2D& point : contour) {
    point = {point.x + centre.x, point.y + centre.y};
  }
  return contour;
}

}  // namespace

std::string_view rawValue(BrickScale scale) { return entryOf(scale).raw; }

std::string_view rawValue(BrickClutch clutch) {
  switch (clutch) {
    case BrickClutch::loose:
      return "loose";
    case BrickClutch::standard:
      return "standard";
    case BrickClutch::firm:
      return "firm";
  }
  return "standard";
}

double BrickGrid::factor(BrickScale scale) { return entryOf(scale).factor; }

double BrickGrid::clutchOffset(BrickClutch clutch) {
  switch (clutch) {
    case BrickClutch::loose:
      return -0.1;
    case BrickClutch::standard:
      return 0;
    case BrickClutch::firm:
      return 0.1;
  }
  return 0;
}

double BrickGrid::length(std::int64_t studs, double s) { return pitch * s * static_cast<double>(studs) - play * s; }

std::vector<Point2D> BrickGrid::studCentres(std::int64_t nx, std::int64_t ny, double s) {
  std::vector<Point2D> centres;
  if (nx <= 0 || ny <= 0) {
    return centres;
  }
  const double p = pitch * s;
  centres.reserve(static_cast<std::size_t>(nx * ny));
  for (std::int64_t j = 0; j < ny; ++j) {
    for (std::int64_t i = 0; i < nx; ++i) {
      centres.push_back({Millimeters((static_cast<double>(i) - static_cast<double>(nx - 1) / 2) * p),
                         Millimeters((static_cast<double>(j) - static_cast<double>(ny - 1) / 2) * p)});
    }
  }
  return centres;
}

Profile2D BrickGrid::studCircles(const std::vector<Point2D>& centres, double s, double clutch) {
  const double radius = (studDiameter * s + clutch) / 2;
  std::vector<Profile2D::Contour> contours;
  contours.reserve(centres.size());
  for (const Point2D& centre : centres) {
    contours.push_back(circleAt(centre, radius));
  }
  return Profile2D(std::move(contours));
}

Solid BrickGrid::studs(const std::vector<Point2D>& centres, double zFrom, double zTo, double s, double clutch) {
  if (centres.empty()) {
    return Solid::empty();
  }
  return Solid::extrude(studCircles(centres, s, clutch), zTo - zFrom).translated(0, 0, zFrom);
}

void BrickGrid::addStuddedTop(FacetedSolid& solid, const Profile2D& face, const std::vector<Point2D>& centres, double z,
                              double s, double clutch) {
  const Profile2D circles = studCircles(centres, s, clutch);
  const Profile2D around = FacetedSolid::joined({face, FacetedSolid::reversed(circles)});
  solid.addFace(FacetedSolid::horizontal, around, z, true);
  solid.addStandingPrism(FacetedSolid::horizontal, circles, z, z + studHeight * s);
}

Profile2D BrickGrid::tubes(std::int64_t nx, std::int64_t ny, double s, double clutch) {
  const double p = pitch * s;
  std::vector<Profile2D::Contour> contours;
  if (hasTubes(nx, ny)) {
    const double outer = (tubeOuterDiameter * s + clutch) / 2;
    const double inner = tubeInnerDiameter * s / 2;
    contours.reserve(static_cast<std::size_t>(2 * (nx - 1) * (ny - 1)));
    for (std::int64_t j = 0; j + 1 < ny; ++j) {
      for (std::int64_t i = 0; i + 1 < nx; ++i) {
        const Point2D centre{Millimeters((static_cast<double>(i) - static_cast<double>(nx - 2) / 2) * p),
                             Millimeters((static_cast<double>(j) - static_cast<double>(ny - 2) / 2) * p)};
        contours.push_back(circleAt(centre, outer));
        Profile2D::Contour hole = circleAt(centre, inner);
        std::reverse(hole.begin(), hole.end());
        contours.push_back(std::move(hole));
      }
    }
  } else if (nx >= 2 || ny >= 2) {
    const double radius = (pinDiameter * s + clutch) / 2;
    const std::int64_t pins = std::max(nx, ny) - 1;
    contours.reserve(static_cast<std::size_t>(pins));
    for (std::int64_t k = 0; k < pins; ++k) {
      const double along = (static_cast<double>(k) - static_cast<double>(pins - 1) / 2) * p;
      contours.push_back(circleAt(
          nx >= 2 ? Point2D{Millimeters(along), Millimeters(0)} : Point2D{Millimeters(0), Millimeters(along)}, radius));
    }
  }
  return Profile2D(std::move(contours));
}

double BrickGrid::tubeWall(double s, double clutch) {
  return (tubeOuterDiameter * s + clutch - tubeInnerDiameter * s) / 2;
}

bool BrickGrid::fitsBed(double x, double y, const PrintProfile& profile) {
  const double width = profile.bedWidth.value;
  const double depth = profile.bedDepth.value;
  return (x <= width && y <= depth) || (y <= width && x <= depth);
}

std::optional<ValidationIssue> BrickGrid::bedCheck(double x, double y, const PrintProfile& profile) {
  if (fitsBed(x, y, profile)) {
    return std::nullopt;
  }
  return ValidationIssue("scale", "Trop grand pour le plateau de l'imprimante : réduisez l'échelle.",
                         Severity::warning);
}

std::optional<ValidationIssue> BrickGrid::undersideCheck(std::int64_t nx, std::int64_t ny, double s, double clutch,
                                                         double outerWall, const PrintProfile& profile) {
  const double thinnestWall = hasTubes(nx, ny) ? tubeWall(s, clutch) : outerWall;
  if (thinnestWall >= profile.minimumWall().value) {
    return std::nullopt;
  }
  return ValidationIssue("scale", "Parois du dessous plus fines que deux lignes de buse : augmentez l'échelle.",
                         Severity::warning);
}

Millimeters BrickGrid::firstTubeColumn(std::int64_t studsX, double s) {
  if (studsX < 2) {
    return Millimeters(0);
  }
  const double p = pitch * s;
  return Millimeters(-(static_cast<double>(studsX) - 2) * p / 2);
}

double BrickGrid::bottomBevel(double s, const PrintProfile& profile) {
  return std::min(profile.edgeRadius.value, 0.2 * s);
}

ParameterField BrickGrid::studsXField(const char* section) {
  return ParameterField("studsX", "Tenons en longueur", "Nombre de tenons le long de X.",
                        ParameterField::Kind::integer(footprintStuds, 4), section);
}

ParameterField BrickGrid::studsYField(const char* section) {
  return ParameterField("studsY", "Tenons en largeur", "Nombre de tenons le long de Y.",
                        ParameterField::Kind::integer(footprintStuds, 2), section);
}

ParameterField BrickGrid::scaleField(BrickScale default_, bool smallScalesOnly) {
  std::vector<ChoiceOption> options;
  for (const ScaleEntry& entry : scaleTable) {
    if (!smallScalesOnly || entry.scale == BrickScale::x1 || entry.scale == BrickScale::x2) {
      options.push_back({std::string(entry.raw), entry.label});
    }
  }
  return ParameterField("scale", "Échelle",
                        "×1 pour les briques courantes, ×2 pour les grandes briques des tout-petits ; au-delà, des "
                        "briques géantes qui s'emboîtent entre elles.",
                        ParameterField::Kind::choice(std::move(options), std::string(rawValue(default_))),
                        "Emboîtement");
}

ParameterField BrickGrid::clutchField() {
  return ParameterField(
      "clutch", "Serrage", "Ajuste le diamètre des tenons et des tubes de −0,1, 0 ou +0,1 mm selon l'imprimante.",
      ParameterField::Kind::choice({{"loose", "Souple"}, {"standard", "Standard"}, {"firm", "Ferme"}}, "standard"),
      "Emboîtement");
}

}  // namespace zelto
