#include "ZeltoTemplates/Building/ScrewHoles.hpp"

#include <algorithm>
#include <array>
#include <cstddef>

#include "ZeltoGeometry/Point2D.hpp"
#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Tessellation.hpp"
#include "ZeltoTemplates/Building/Placement.hpp"
#include "ZeltoTemplates/Building/PrintedHoles.hpp"

namespace zelto {

namespace {

// In the order of MetricSize: M2, M2.5, M3, M4, M5, M6, M8.
constexpr std::array<double, allMetricSizes.size()> headDiameters{4.4, 5.5, 6.3, 9.4, 10.4, 12.6, 17.3};

Solid revolved(std::vector<Point2D> section) {
  return Solid::revolve(polygonProfile(std::move(section)), Degrees(360.0), Tessellation::standard);
}

}  // namespace

Millimeters countersunkHeadDiameter(MetricSize size) {
  return Millimeters(headDiameters.at(static_cast<std::size_t>(size)));
}

Millimeters countersinkDepth(MetricSize size, Millimeters holeDiameter) {
  return (countersunkHeadDiameter(size) - holeDiameter) / 2;
}

std::vector<Solid> screwHoleCutters(MetricSize size, Millimeters holeDiameter, bool countersunk, Millimeters seat,
                                    std::optional<Millimeters> counterbore, Millimeters top,
                                    const PrintProfile& profile) {
  const double comp = profile.holeCompensation.value;
  const double r = (holeDiameter.value + comp) / 2;
  const double k = countersunk ? countersinkDepth(size, holeDiameter).value : 0;
  const double s = seat.value;
  const double z1 = top.value;
  // The hole starts 1 mm under the part, or under the countersink of a seat that low.
  const double bottom = std::min(-1.0, s - k - 1);
  // At 45° the countersink widens by as much as it rises.
  const double head = r + k;

  if (!profile.polyholes) {
    std::vector<Point2D> section{{0, bottom}, {r, bottom}, {r, s - k}};
    if (counterbore) {
      const double rc = (counterbore->value + comp) / 2;
      section.insert(section.end(), {{head, s}, {rc, s}, {rc, z1}});
    } else if (countersunk) {
      section.push_back({head + (z1 - s), z1});
    } else {
      section.push_back({r, z1});
    }
    section.push_back({0, z1});
    return {revolved(std::move(section))};
  }

  // The hole ends inside the countersink or the counterbore, where they are wider than its corners.
  double holeTop = z1;
  if (countersunk) {
    holeTop = s - k / 2;
  } else if (counterbore) {
    holeTop = (s + z1) / 2;
  }
  std::vector<Solid> cutters{roundHole(holeDiameter, Millimeters(holeTop - bottom), Millimeters(bottom), profile)};
  if (counterbore) {
    cutters.push_back(roundHole(*counterbore, top - seat, seat, profile));
  }
  if (countersunk) {
    // From halfway in to the hole, so that the cone crosses its walls rather than ending on them;
    // under a counterbore it stops halfway to the counterbore's flats, which touch its circle.
    const double start = r / 2;
    const double coneTop = counterbore ? s + std::max(0.0, (counterbore->value + comp) / 2 - head) / 2 : z1;
    cutters.push_back(
        revolved({{0, s - k - start}, {r - start, s - k - start}, {head + (coneTop - s), coneTop}, {0, coneTop}}));
  }
  return cutters;
}

bool screwWayReachesSide(Millimeters room, MetricSize size, Millimeters holeDiameter, bool countersunk,
                         std::optional<Millimeters> counterbore, const PrintProfile& profile) {
  if (holeReachesSide(room, holeDiameter, profile) || (counterbore && holeReachesSide(room, *counterbore, profile))) {
    return true;
  }
  PrintProfile revolved = profile;
  revolved.polyholes = false;
  return countersunk && holeReachesSide(room, countersunkHeadDiameter(size), revolved);
}

}  // namespace zelto
