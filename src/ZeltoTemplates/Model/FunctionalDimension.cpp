#include "ZeltoTemplates/Model/FunctionalDimension.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ZeltoFoundation/Hashing.hpp"

namespace zelto {

namespace {

double coordinate(const Vector3D& point, FunctionalDimension::Axis axis) {
  switch (axis) {
    case FunctionalDimension::Axis::x:
      return point.x.value;
    case FunctionalDimension::Axis::y:
      return point.y.value;
    case FunctionalDimension::Axis::z:
      break;
  }
  return point.z.value;
}

// M × (x, y, z, w), keeping the first three components.
std::array<double, 3> transformed(const std::array<double, 16>& m, double x, double y, double z, double w) {
  std::array<double, 3> result{};
  for (std::size_t row = 0; row < 3; ++row) {
    result[row] = m[row] * x + m[4 + row] * y + m[8 + row] * z + m[12 + row] * w;
  }
  return result;
}

Vector3D transformedPoint(const std::array<double, 16>& m, const Vector3D& point) {
  const auto p = transformed(m, point.x.value, point.y.value, point.z.value, 1.0);
  return Vector3D{Millimeters(p[0]), Millimeters(p[1]), Millimeters(p[2])};
}

bool sameVector(const Vector3D& a, const Vector3D& b) {
  return a.x.value == b.x.value && a.y.value == b.y.value && a.z.value == b.z.value;
}

std::size_t hashVector(std::size_t seed, const Vector3D& v) {
  seed = hashCombine(seed, hashDouble(v.x.value));
  seed = hashCombine(seed, hashDouble(v.y.value));
  return hashCombine(seed, hashDouble(v.z.value));
}

template <class T>
std::size_t hashOptional(std::size_t seed, const std::optional<T>& value) {
  seed = hashCombine(seed, std::hash<bool>{}(value.has_value()));
  return value ? hashCombine(seed, std::hash<T>{}(*value)) : seed;
}

}  // namespace

FunctionalDimension::FunctionalDimension(Vector3D from, Vector3D to, Axis axis, std::vector<View> views,
                                         std::int64_t count, bool isAuxiliary, std::optional<std::string> parameter,
                                         bool fromAxis, bool toAxis, bool spansRepeats, std::optional<Symbol> symbol,
                                         std::optional<std::string> suffix)
    : from(from),
      to(to),
      axis(axis),
      views(std::move(views)),
      count(count),
      spansRepeats(spansRepeats),
      symbol(symbol),
      suffix(std::move(suffix)),
      isAuxiliary(isAuxiliary),
      parameter(std::move(parameter)),
      fromAxis(fromAxis),
      toAxis(toAxis) {}

Millimeters FunctionalDimension::value() const {
  if (symbol == Symbol::radius) {
    const double dx = to.x.value - from.x.value;
    const double dy = to.y.value - from.y.value;
    const double dz = to.z.value - from.z.value;
    return Millimeters(std::sqrt(dx * dx + dy * dy + dz * dz));
  }
  return Millimeters(std::fabs(coordinate(to, axis) - coordinate(from, axis)));
}

FunctionalDimension FunctionalDimension::applying(const std::array<double, 16>& m) const {
  FunctionalDimension result = *this;
  result.from = transformedPoint(m, from);
  result.to = transformedPoint(m, to);
  const auto direction =
      transformed(m, axis == Axis::x ? 1.0 : 0.0, axis == Axis::y ? 1.0 : 0.0, axis == Axis::z ? 1.0 : 0.0, 0.0);
  const double x = std::fabs(direction[0]);
  const double y = std::fabs(direction[1]);
  const double z = std::fabs(direction[2]);
  if (z > std::max(x, y)) {
    result.axis = Axis::z;
  } else if (y > x) {
    result.axis = Axis::y;
  } else {
    result.axis = Axis::x;
  }
  return result;
}

bool operator==(const FunctionalDimension& a, const FunctionalDimension& b) {
  return sameVector(a.from, b.from) && sameVector(a.to, b.to) && a.axis == b.axis && a.views == b.views &&
         a.count == b.count && a.spansRepeats == b.spansRepeats && a.symbol == b.symbol && a.suffix == b.suffix &&
         a.isAuxiliary == b.isAuxiliary && a.parameter == b.parameter && a.fromAxis == b.fromAxis &&
         a.toAxis == b.toAxis;
}

std::size_t hashValue(const FunctionalDimension& dimension) {
  std::size_t seed = hashVector(0, dimension.from);
  seed = hashVector(seed, dimension.to);
  seed = hashCombine(seed, std::hash<FunctionalDimension::Axis>{}(dimension.axis));
  seed = hashCombine(seed, dimension.views.size());
  for (FunctionalDimension::View view : dimension.views) {
    seed = hashCombine(seed, std::hash<FunctionalDimension::View>{}(view));
  }
  seed = hashCombine(seed, std::hash<std::int64_t>{}(dimension.count));
  seed = hashCombine(seed, std::hash<bool>{}(dimension.spansRepeats));
  seed = hashOptional(seed, dimension.symbol);
  seed = hashOptional(seed, dimension.suffix);
  seed = hashCombine(seed, std::hash<bool>{}(dimension.isAuxiliary));
  seed = hashOptional(seed, dimension.parameter);
  seed = hashCombine(seed, std::hash<bool>{}(dimension.fromAxis));
  return hashCombine(seed, std::hash<bool>{}(dimension.toAxis));
}

}  // namespace zelto
