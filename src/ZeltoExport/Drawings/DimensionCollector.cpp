#include "ZeltoExport/Drawings/DimensionCollector.hpp"

#include <cmath>
#include <optional>

#include "ZeltoExport/Drawings/DimensionLabels.hpp"
#include "ZeltoExport/Drawings/SpacePoint.hpp"

namespace zelto {
namespace {

using Axis = FunctionalDimension::Axis;

// Tolerance of the anchor tests, model millimetres.
constexpr double anchorTolerance = 0.02;
// An axis shows in a view when its component along the view's right or up exceeds this.
constexpr double visibleComponent = 0.5;

std::optional<SheetView::Kind> viewKind(FunctionalDimension::View view, int part) {
  using View = FunctionalDimension::View;
  if (part == 1) {
    return view == View::front ? std::optional(SheetView::Kind::part2) : std::nullopt;
  }
  switch (view) {
    case View::front:
      return SheetView::Kind::front;
    case View::top:
      return SheetView::Kind::top;
    case View::sectionA:
      return SheetView::Kind::sectionA;
    case View::sectionB:
      return SheetView::Kind::sectionB;
  }
  return std::nullopt;
}

SpacePoint spacePoint(const Vector3D& v) { return {v.x.value, v.y.value, v.z.value}; }

double along(const Vector3D& v, Axis axis) {
  switch (axis) {
    case Axis::x:
      return v.x.value;
    case Axis::y:
      return v.y.value;
    case Axis::z:
      break;
  }
  return v.z.value;
}

SpacePoint unit(Axis axis) {
  switch (axis) {
    case Axis::x:
      return {1, 0, 0};
    case Axis::y:
      return {0, 1, 0};
    case Axis::z:
      break;
  }
  return {0, 0, 1};
}

PlanePoint project(const Vector3D& v, const ProjectionFrame& frame) {
  return {dot(spacePoint(v), frame.right), dot(spacePoint(v), frame.up)};
}

// Hundredths, halves away from zero; nothing when they would not fit 64 bits.
std::optional<std::int64_t> hundredths(double millimetres) {
  const double scaled = std::round(millimetres * 100);
  // 2^63: the first double that no longer fits.
  constexpr double limit = 9223372036854775808.0;
  if (!std::isfinite(scaled) || scaled >= limit || scaled < -limit) {
    return std::nullopt;
  }
  return static_cast<std::int64_t>(scaled);
}

bool endFits(const SheetView& view, PlanePoint point, bool isAxis) {
  return isAxis ? view.hasCircleAnchor(point, anchorTolerance) : view.isNearAnchor(point, anchorTolerance);
}

SheetSide sideFor(const SheetView& view, PlanePoint a, PlanePoint b, bool horizontal) {
  const PlanePoint middle = 0.5 * (a + b);
  if (horizontal) {
    return view.low.y + view.size.y / 2 > middle.y ? SheetSide::bottom : SheetSide::top;
  }
  return view.low.x + view.size.x / 2 > middle.x ? SheetSide::left : SheetSide::right;
}

}  // namespace

std::size_t DimensionCollector::KeyHash::operator()(const Key& key) const noexcept {
  std::size_t seed = std::hash<int>{}(key.part);
  const auto mix = [&seed](std::size_t value) { seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); };
  mix(std::hash<int>{}(static_cast<int>(key.axis)));
  mix(std::hash<std::int64_t>{}(key.low));
  mix(std::hash<std::int64_t>{}(key.high));
  return seed;
}

std::optional<DimensionCollector::Key> DimensionCollector::keyOf(int part, FunctionalDimension::Axis axis, double from,
                                                                 double to) {
  const std::optional<std::int64_t> low = hundredths(std::min(from, to));
  const std::optional<std::int64_t> high = hundredths(std::max(from, to));
  if (!low || !high) {
    return std::nullopt;
  }
  return Key{part, axis, *low, *high};
}

void DimensionCollector::add(const FunctionalDimension& dimension, int part, std::string_view locale) {
  const std::string label = dimensionLabel(dimension, locale);
  if (dimension.symbol == FunctionalDimension::Symbol::radius) {
    addRadius(dimension, part, label);
    return;
  }
  const std::optional<Key> dimensionKey =
      keyOf(part, dimension.axis, along(dimension.from, dimension.axis), along(dimension.to, dimension.axis));
  if (!dimensionKey) {
    return;
  }
  const Key key = *dimensionKey;
  // A declared dimension is always shown where a view can show it: when no view draws both its
  // ends, it goes to the first view that shows its axis, ends as declared.
  std::optional<ViewDimension> unanchored;
  for (const FunctionalDimension::View listed : dimension.views) {
    const std::optional<SheetView::Kind> kind = viewKind(listed, part);
    if (!kind) {
      continue;
    }
    if (seen.contains(key)) {
      return;
    }
    const auto found = views.find(*kind);
    if (found == views.end()) {
      continue;
    }
    const SheetView& view = found->second;
    const SpacePoint e = unit(dimension.axis);
    const double acrossRight = std::abs(dot(e, view.frame.right));
    const double acrossUp = std::abs(dot(e, view.frame.up));
    if (acrossRight <= visibleComponent && acrossUp <= visibleComponent) {
      continue;
    }
    const PlanePoint a = project(dimension.from, view.frame);
    const PlanePoint b = project(dimension.to, view.frame);
    const bool horizontal = acrossRight > visibleComponent;
    const ViewDimension shown{*kind, sideFor(view, a, b, horizontal),        a,    b, label,
                              true,  {dimension.fromAxis, dimension.toAxis}, false};
    if (!endFits(view, a, dimension.fromAxis) || !endFits(view, b, dimension.toAxis)) {
      if (!unanchored) {
        unanchored = shown;
      }
      continue;
    }
    placed.push_back(shown);
    seen.insert(key);
    return;
  }
  if (unanchored) {
    placed.push_back(*unanchored);
    seen.insert(key);
  }
}

void DimensionCollector::addRadius(const FunctionalDimension& dimension, int part, const std::string& label) {
  for (const FunctionalDimension::View listed : dimension.views) {
    const std::optional<SheetView::Kind> kind = viewKind(listed, part);
    if (!kind) {
      continue;
    }
    const auto found = views.find(*kind);
    if (found == views.end()) {
      continue;
    }
    const PlanePoint center = project(dimension.from, found->second.frame);
    const PlanePoint arc = project(dimension.to, found->second.frame);
    if (length(center - arc) > 0 && found->second.isNearAnchor(arc, anchorTolerance)) {
      callouts.push_back(RadiusCallout{*kind, center, arc, label});
      return;
    }
  }
}

}  // namespace zelto
