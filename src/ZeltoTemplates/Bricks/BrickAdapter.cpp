#include "ZeltoTemplates/Bricks/BrickAdapter.hpp"

#include <cmath>
#include <string>
#include <utility>

#include "ZeltoFoundation/ClosedRange.hpp"
#include "ZeltoGeometry/Vector3D.hpp"
#include "ZeltoTemplates/Building/FacetedSolid.hpp"
#include "ZeltoTemplates/Building/FeatureDimension.hpp"
#include "ZeltoTemplates/Model/FormattedNumber.hpp"
#include "ZeltoTemplates/Storage/GridfinityGrid.hpp"

namespace zelto {

namespace {

using Kind = ParameterField::Kind;
using Axis = FunctionalDimension::Axis;
using View = FunctionalDimension::View;
using Grid = BrickGrid;
using Gridfinity = GridfinityGrid;

constexpr ClosedRange<std::int64_t> unitsRange{1, Gridfinity::largestUnits};
// Half the 35.6 mm bottom face of a foot.
constexpr double footBottomHalf = (Gridfinity::footSide - 2 * Gridfinity::footProfile[0].inset) / 2;

double outerWidth(std::int64_t units) {
  return static_cast<double>(units) * Gridfinity::pitch - Gridfinity::outlineClearance;
}

// As many whole cells as the side holds; at most 41 for eight units, so the counts stay small.
std::int64_t studsAlong(std::int64_t units, BrickScale scale) {
  if (!unitsRange.contains(units)) {
    return 0;
  }
  return static_cast<std::int64_t>(std::floor(outerWidth(units) / (Grid::pitch * Grid::factor(scale))));
}

// The Gridfinity feet drawn face by face, standing on z = 0 under the plate's bottom face at
// `plateBottom`, and the plate's outline, returned: the outline runs along the outer feet's top
// edges and corners, point for point, so that the plate's walls close onto them. Under the plate,
// each cell's share of the bottom face is its square (the outline where it bounds the cell) less
// the foot's top; where the foot's top runs along the outline, the share splits into the pieces
// the foot leaves.
Profile2D::Contour drawFeet(FacetedSolid& faces, std::int64_t columns, std::int64_t rows) {
  const auto& plane = FacetedSolid::horizontal;
  const Profile2D top =
      Profile2D::roundedRectangle(Millimeters(Gridfinity::footSide), Millimeters(Gridfinity::footSide),
                                  Millimeters(Gridfinity::cornerRadius), Tessellation::standard);
  std::vector<Profile2D> levels;
  for (const Gridfinity::Inset& level : Gridfinity::footProfile) {
    levels.push_back(level.inset == 0 ? top : top.offset(Millimeters(-level.inset)));
  }
  // The top's corners, each a quarter of k segments, counter-clockwise from the bottom-right one:
  // edge e joins point e to point e + 1; the straight edges are k (right), 2k + 1 (top), 3k + 2
  // (left) and 4k + 3 (bottom).
  const std::size_t n = top.contours.front().size();
  const std::size_t k = n / 4 - 1;
  const std::size_t straight[4] = {4 * k + 3, k, 2 * k + 1, 3 * k + 2};  // bottom, right, top, left
  const std::vector<Point2D> cells = Gridfinity::cellCentres(columns, rows);
  std::vector<Profile2D::Contour> tops;
  for (const Point2D& cell : cells) {
    for (std::size_t l = 0; l < levels.size(); ++l) {
      Profile2D::Contour ring = levels[l].contours.front();
      for (Point2D& q : ring) {
        q = {q.x + cell.x, q.y + cell.y};
      }
      if (l == 0) {
        faces.addFace(plane, Profile2D(ring), 0, false);
      } else {
        Profile2D::Contour below = levels[l - 1].contours.front();
        for (Point2D& q : below) {
          q = {q.x + cell.x, q.y + cell.y};
        }
        faces.addBand(plane, below, Gridfinity::footProfile[l - 1].z, ring, Gridfinity::footProfile[l].z);
      }
      if (l + 1 == levels.size()) {
        tops.push_back(std::move(ring));
      }
    }
  }
  const auto foot = [&](std::int64_t i, std::int64_t j) -> const Profile2D::Contour& {
    return tops[static_cast<std::size_t>(j * columns + i)];
  };
  const auto centre = [&](std::int64_t i, std::int64_t j) { return cells[static_cast<std::size_t>(j * columns + i)]; };
  const double half = Gridfinity::pitch / 2;

  // The outline, counter-clockwise from the bottom of the left side.
  Profile2D::Contour outline;
  const auto append = [&](const Profile2D::Contour& f, std::size_t from, std::size_t to) {
    for (std::size_t e = from; e <= to; ++e) {
      outline.push_back(f[e]);
    }
  };
  append(foot(0, 0), 3 * k + 3, 4 * k + 3);
  for (std::int64_t i = 0; i < columns; ++i) {
    const Profile2D::Contour& f = foot(i, 0);
    if (i > 0) {
      outline.push_back(f[4 * k + 3]);
    }
    append(f, 0, i + 1 < columns ? 0 : k);
    if (i + 1 < columns) {
      outline.push_back({centre(i, 0).x + Millimeters(half), f[0].y});
    }
  }
  for (std::int64_t j = 0; j < rows; ++j) {
    const Profile2D::Contour& f = foot(columns - 1, j);
    if (j > 0) {
      outline.push_back(f[k]);
    }
    append(f, k + 1, j + 1 < rows ? k + 1 : 2 * k + 1);
    if (j + 1 < rows) {
      outline.push_back({f[k].x, centre(columns - 1, j).y + Millimeters(half)});
    }
  }
  for (std::int64_t i = columns; i-- > 0;) {
    const Profile2D::Contour& f = foot(i, rows - 1);
    if (i + 1 < columns) {
      outline.push_back(f[2 * k + 1]);
    }
    append(f, 2 * k + 2, i > 0 ? 2 * k + 2 : 3 * k + 2);
    if (i > 0) {
      outline.push_back({centre(i, rows - 1).x - Millimeters(half), f[2 * k + 1].y});
    }
  }
  for (std::int64_t j = rows; j-- > 1;) {
    const Profile2D::Contour& f = foot(0, j);
    if (j + 1 < rows) {
      outline.push_back(f[3 * k + 2]);
    }
    outline.push_back(f[3 * k + 3]);
    outline.push_back({f[3 * k + 3].x, centre(0, j).y - Millimeters(half)});
  }
  if (rows > 1) {
    outline.push_back(foot(0, 0)[3 * k + 2]);
  }

  // The plate's bottom face, cell by cell.
  for (std::int64_t j = 0; j < rows; ++j) {
    for (std::int64_t i = 0; i < columns; ++i) {
      const Profile2D::Contour& f = foot(i, j);
      const Point2D c = centre(i, j);
      // Bottom, right, top and left sides of the cell: on the outline or halfway to the next foot.
      const bool onOutline[4] = {j == 0, i + 1 == columns, j + 1 == rows, i == 0};
      const double bottom = onOutline[0] ? f[0].y.value : c.y.value - half;
      const double right = onOutline[1] ? f[k].x.value : c.x.value + half;
      const double topSide = onOutline[2] ? f[2 * k + 1].y.value : c.y.value + half;
      const double left = onOutline[3] ? f[3 * k + 2].x.value : c.x.value - half;
      const Point2D corners[4] = {{left, bottom}, {right, bottom}, {right, topSide}, {left, topSide}};
      const auto sideOf = [&](std::size_t e) {
        for (std::size_t side = 0; side < 4; ++side) {
          if (straight[side] == e) {
            return static_cast<int>(side);
          }
        }
        return -1;
      };
      // An edge of the foot's top lies on the outline when its side does, a corner's when both sides do.
      const auto along = [&](std::size_t e) {
        const int side = sideOf(e);
        if (side >= 0) {
          return onOutline[side];
        }
        const std::size_t quarter = e / (k + 1);  // 0 bottom-right, 1 top-right, 2 top-left, 3 bottom-left
        return onOutline[quarter] && onOutline[(quarter + 1) % 4];
      };
      std::size_t first = n;
      for (std::size_t e = 0; e < n; ++e) {
        if (along(e)) {
          first = e;
          break;
        }
      }
      if (first == n) {
        Profile2D::Contour hole(f.rbegin(), f.rend());
        faces.addFace(
            plane, Profile2D(std::vector<Profile2D::Contour>{{corners[0], corners[1], corners[2], corners[3]}, hole}),
            BrickAdapter::plateBottom, false);
        continue;
      }
      // Each run of edges off the outline, from the end of one stretch on it to the start of the
      // next, taken backwards and closed by the cell's corners between the two stretches' sides.
      for (std::size_t step = 0; step < n; ++step) {
        const std::size_t a = (first + 1 + step) % n;  // the point ending an edge on the outline
        const std::size_t before = (a + n - 1) % n;
        if (!along(before) || along(a)) {
          continue;
        }
        std::size_t b = a;
        while (!along(b)) {
          b = (b + 1) % n;
        }
        Profile2D::Contour piece;
        for (std::size_t e = b;; e = (e + n - 1) % n) {
          piece.push_back(f[e]);
          if (e == a) {
            break;
          }
        }
        int side = sideOf(before);
        const int end = sideOf(b);
        do {
          side = (side + 1) % 4;
          piece.push_back(corners[side]);
        } while (side != end);
        faces.addFace(plane, Profile2D(std::move(piece)), BrickAdapter::plateBottom, false);
      }
    }
  }
  return outline;
}

}  // namespace

ParameterSchema BrickAdapter::schema() {
  const char* section = "Dimensions Gridfinity";
  return ParameterSchema({
      ParameterField("unitsX", "Cases en largeur", "Nombre de cases de 42 mm selon la largeur.",
                     Kind::integer(unitsRange, 2), section),
      ParameterField("unitsY", "Cases en profondeur", "Nombre de cases de 42 mm selon la profondeur.",
                     Kind::integer(unitsRange, 1), section),
      ParameterField("magnetHoles", "Trous d'aimants", "Quatre logements par case pour aimants de 6 × 2 mm.",
                     Kind::toggle(false), section),
      Grid::scaleField(BrickScale::x1, true),
      Grid::clutchField(),
  });
}

std::vector<BrickAdapter::Parameters> BrickAdapter::examples() {
  return {
      {2, 1, false, BrickScale::x1, BrickClutch::standard},
      {1, 1, true, BrickScale::x1, BrickClutch::standard},
      {3, 2, true, BrickScale::x1, BrickClutch::firm},
      {2, 2, false, BrickScale::x2, BrickClutch::standard},
  };
}

std::vector<ValidationIssue> BrickAdapter::Parameters::validationIssues(const PrintProfile& profile) const {
  if (magnetHoles && Gridfinity::magnetHolesLeaveNoWall(profile)) {
    return {{"magnetHoles", "Pied percé par le trou d'aimant compensé.", ValidationIssue::Severity::blocking}};
  }
  return {};
}

LocalizedText BrickAdapter::shortDescription(const Parameters& parameters) {
  std::vector<std::string> arguments = {std::to_string(parameters.unitsX), std::to_string(parameters.unitsY)};
  if (parameters.scale == BrickScale::x1) {
    return LocalizedText("Adaptateur Gridfinity %lld×%lld pour briques", std::move(arguments));
  }
  arguments.push_back(formattedNumber(Grid::factor(parameters.scale)));
  return LocalizedText("Adaptateur Gridfinity %lld×%lld pour briques ×%@", std::move(arguments));
}

std::int64_t BrickAdapter::studColumns(const Parameters& parameters) {
  return studsAlong(parameters.unitsX, parameters.scale);
}

std::int64_t BrickAdapter::studRows(const Parameters& parameters) {
  return studsAlong(parameters.unitsY, parameters.scale);
}

std::optional<Millimeters> BrickAdapter::sectionPlane(const Parameters& parameters, const PrintProfile&) {
  const double x0 = -(static_cast<double>(parameters.unitsX) - 1) * Gridfinity::pitch / 2;
  return Millimeters(parameters.magnetHoles ? x0 - Gridfinity::magnetOffset : x0);
}

std::vector<FunctionalDimension> BrickAdapter::dimensions(const Parameters& parameters, const PrintProfile&) {
  const double s = Grid::factor(parameters.scale);
  const double p = Grid::pitch * s;
  const double w = outerWidth(parameters.unitsX);
  const double x0 = -(static_cast<double>(parameters.unitsX) - 1) * Gridfinity::pitch / 2;
  const double y0 = -(static_cast<double>(parameters.unitsY) - 1) * Gridfinity::pitch / 2;
  const double top = plateBottom + plateThickness;
  const double studTop = top + Grid::studHeight * s;
  const std::int64_t columns = studColumns(parameters);
  const double xs0 = -static_cast<double>(columns - 1) * p / 2;
  const double ys0 = -static_cast<double>(studRows(parameters) - 1) * p / 2;
  std::vector<FunctionalDimension> dimensions;
  if (parameters.unitsX > 1) {
    dimensions.push_back(featureDimension({x0 - footBottomHalf, y0, 0},
                                          {x0 + Gridfinity::pitch - footBottomHalf, y0, 0}, Axis::x, {View::front},
                                          std::nullopt, parameters.unitsX - 1));
  }
  dimensions.push_back(
      featureDimension({x0 - footBottomHalf, y0, 0}, {-w / 2, y0, plateBottom}, Axis::z, {View::front}, std::nullopt));
  dimensions.push_back(featureDimension({w / 2, y0, 0}, {w / 2, y0, top}, Axis::z, {View::front}, std::nullopt));
  if (columns > 1) {
    dimensions.push_back(
        featureDimension({xs0, ys0, studTop}, {xs0 + p, ys0, studTop}, Axis::x, {View::top}, "scale", columns - 1));
  }
  return dimensions;
}

Solid BrickAdapter::makeSolid(const Parameters& parameters, const PrintProfile& profile) {
  Gridfinity::requireUnits(parameters.unitsX, "unitsX");
  Gridfinity::requireUnits(parameters.unitsY, "unitsY");
  const double s = Grid::factor(parameters.scale);
  const std::vector<Point2D> cells = Gridfinity::cellCentres(parameters.unitsX, parameters.unitsY);

  const double top = plateBottom + plateThickness;
  // Feet, plate and studs drawn face by face: the feet's tops and the studs' feet lie on the
  // plate's faces, which Booleans settle many times slower.
  const auto& plane = FacetedSolid::horizontal;
  FacetedSolid faces;
  const Profile2D outline(drawFeet(faces, parameters.unitsX, parameters.unitsY));
  faces.addWalls(plane, outline, plateBottom, top);
  // A scale the form does not offer may leave a small adapter with no whole stud cell.
  const std::vector<Point2D> studs = Grid::studCentres(studColumns(parameters), studRows(parameters), s);
  if (studs.empty()) {
    faces.addFace(plane, outline, top, true);
  } else {
    Grid::addStuddedTop(faces, outline, studs, top, s, Grid::clutchOffset(parameters.clutch));
  }
  const Solid adapter = faces.solid();
  if (!parameters.magnetHoles) {
    return adapter;
  }
  return adapter.subtracting(Gridfinity::magnetHoles(cells, profile));
}

}  // namespace zelto
