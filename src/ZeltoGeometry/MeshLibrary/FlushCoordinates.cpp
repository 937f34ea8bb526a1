#include "ZeltoGeometry/MeshLibrary/FlushCoordinates.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace zelto::meshlib {

namespace {

// Four rounding steps of the larger value.
bool withinRounding(double a, double b) {
  return std::abs(b - a) <= 4.0 * std::numeric_limits<double>::epsilon() * std::max(std::abs(a), std::abs(b));
}

// The value of the sorted `values` nearest to `value`, if any is within rounding of it.
const double* nearest(const std::vector<double>& values, double value) {
  const auto at = std::lower_bound(values.begin(), values.end(), value);
  const double* best = nullptr;
  for (auto it : {at, at == values.begin() ? values.end() : at - 1}) {
    if (it == values.end() || !withinRounding(*it, value)) continue;
    if (best == nullptr || std::abs(*it - value) < std::abs(*best - value)) best = &*it;
  }
  return best;
}

}  // namespace

FlushCoordinates::FlushCoordinates(const std::vector<const BooleanOperand*>& operands) {
  for (std::size_t axis = 0; axis < 3; ++axis) {
    std::vector<double> earlier;
    for (const BooleanOperand* operand : operands) {
      if (operand->exact != nullptr) continue;
      std::vector<double> own;
      own.reserve(operand->mesh->vertices.size());
      for (const auto& v : operand->mesh->vertices) own.push_back(v[axis]);
      std::sort(own.begin(), own.end());
      own.erase(std::unique(own.begin(), own.end()), own.end());
      Moves& moves = moves_[operand][axis];
      for (std::size_t i = 0; i < own.size(); ++i) {
        const bool crowded = (i > 0 && withinRounding(own[i - 1], own[i])) ||
                             (i + 1 < own.size() && withinRounding(own[i], own[i + 1]));
        if (crowded) continue;
        const double* target = nearest(earlier, own[i]);
        if (target != nullptr && *target != own[i]) moves.emplace_back(own[i], *target);
      }
      std::vector<double> merged;
      merged.reserve(earlier.size() + own.size());
      std::merge(earlier.begin(), earlier.end(), own.begin(), own.end(), std::back_inserter(merged));
      earlier = std::move(merged);
    }
  }
}

std::array<double, 3> FlushCoordinates::operator()(const BooleanOperand* operand, const std::array<double, 3>& point) const {
  const auto found = moves_.find(operand);
  if (found == moves_.end()) return point;
  std::array<double, 3> result = point;
  for (std::size_t axis = 0; axis < 3; ++axis) {
    const Moves& moves = found->second[axis];
    const auto at = std::lower_bound(moves.begin(), moves.end(), point[axis],
                                     [](const std::pair<double, double>& move, double value) { return move.first < value; });
    if (at != moves.end() && at->first == point[axis]) result[axis] = at->second;
  }
  return result;
}

}  // namespace zelto::meshlib
