#include "ZeltoExport/Drawings/DimensionRows.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "ZeltoExport/Drawings/DimensionFigures.hpp"

namespace zelto::DimensionRows {
namespace {

using DimensionFigures::outsideLabelGap;
using DimensionFigures::shortRunOut;
using DimensionFigures::shortSpan;
constexpr double clearance = 1.0;
// End positions closer than this share one extension line.
constexpr double sameEnd = 1e-6;

bool overlaps(const Extent& a, const Extent& b) { return a.low < b.high + clearance && b.low < a.high + clearance; }

// The outer dimension's extension lines run from the view through the inner dimension's row.
bool cuts(const Item& outer, const Item& inner) {
  const Extent covered = extent(inner);
  const auto cutsAt = [&](double end) {
    return end >= covered.low - clearance && end <= covered.high + clearance && std::abs(end - inner.low) > sameEnd &&
           std::abs(end - inner.high) > sameEnd;
  };
  return cutsAt(outer.low) || cutsAt(outer.high);
}

}  // namespace

Extent extent(const Item& item) {
  const double span = item.high - item.low;
  const double w = item.labelWidth;
  if (span < shortSpan && w > span) {
    return item.labelAtLow ? Extent{item.low - shortRunOut - outsideLabelGap - w, item.high + shortRunOut}
                           : Extent{item.low - shortRunOut, item.high + shortRunOut + outsideLabelGap + w};
  }
  const double runOut = span < shortSpan ? shortRunOut : 0.0;
  const double centre = (item.low + item.high) / 2;
  return {std::min(centre - w / 2, item.low - runOut), std::max(centre + w / 2, item.high + runOut)};
}

Assignment assign(const std::vector<Item>& items) {
  std::vector<std::size_t> order(items.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::ranges::stable_sort(order, [&](std::size_t a, std::size_t b) {
    const double spanA = items[a].high - items[a].low;
    const double spanB = items[b].high - items[b].low;
    if (spanA != spanB) {
      return spanA < spanB;
    }
    return items[a].low < items[b].low;
  });
  Assignment result;
  result.rows.assign(items.size(), -1);
  std::vector<std::size_t> done;
  const auto conflicts = [&](std::size_t k, int row, bool crossingsOnly) {
    for (const std::size_t j : done) {
      const int other = result.rows[j];
      if (other == row) {
        if (!crossingsOnly && overlaps(extent(items[k]), extent(items[j]))) {
          return true;
        }
      } else if (other < row ? cuts(items[k], items[j]) : cuts(items[j], items[k])) {
        return true;
      }
    }
    return false;
  };
  for (const std::size_t k : order) {
    int chosen = result.count;
    for (int row = 0; row < result.count; ++row) {
      if (!conflicts(k, row, false)) {
        chosen = row;
        break;
      }
    }
    result.rows[k] = chosen;
    if (chosen == result.count) {
      ++result.count;
      if (conflicts(k, chosen, true)) {
        result.crossings.push_back(k);
      }
    }
    done.push_back(k);
  }
  return result;
}

}  // namespace zelto::DimensionRows
