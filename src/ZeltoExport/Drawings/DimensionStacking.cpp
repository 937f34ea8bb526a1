#include "ZeltoExport/Drawings/DimensionStacking.hpp"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "ZeltoExport/Drawings/DimensionLabels.hpp"
#include "ZeltoExport/Drawings/DimensionRows.hpp"
#include "ZeltoExport/Drawings/DraftingStandard.hpp"

namespace zelto {
namespace {

namespace D = DraftingStandard::Dimensioning;

constexpr double shortSpan = 7.0;
// Room the figures of the outermost row take beyond its line: offset, height and a little air.
constexpr double figuresRoom = D::textHeight + D::textOffset + 0.5;
constexpr double captionRoom = 10.0;
constexpr double calloutRoom = 7.5;
constexpr double subtitleLineRoom = 4.5;
constexpr double captionHeight = 5.0;
constexpr double subtitleHeight = 2.5;
constexpr double captionSubtitleGap = 2.0;
constexpr double captionSlack = 20.0;
constexpr double minimumFrontAndTopRoom = 7.0;

// Widths of the labels of one composition: the search restacks the same texts many times.
class LabelWidths {
 public:
  explicit LabelWidths(const TextMeasurer& measure) : measure_(measure) {}

  double operator()(const std::string& label) {
    const auto found = widths_.find(label);
    if (found != widths_.end()) {
      return found->second;
    }
    const double width = measure_ ? measure_(label, false, D::textHeight) : 0.0;
    widths_.emplace(label, width);
    return width;
  }

 private:
  const TextMeasurer& measure_;
  std::unordered_map<std::string, double> widths_;
};

DimensionStack stack(const std::vector<ViewDimension>& dimensions, double scale, LabelWidths& widths) {
  DimensionStack result;
  result.rows.assign(dimensions.size(), 0);
  for (const auto& [group, indices] : dimensionGroups(dimensions, 0, dimensions.size())) {
    std::vector<DimensionRows::Item> items;
    for (const std::size_t i : indices) {
      const ViewDimension& d = dimensions[i];
      const double a = isHorizontal(d.side) ? d.a.x : d.a.y;
      const double b = isHorizontal(d.side) ? d.b.x : d.b.y;
      items.push_back({scale * std::min(a, b), scale * std::max(a, b), widths(d.label), d.labelAtLow});
    }
    const DimensionRows::Assignment assignment = DimensionRows::assign(items);
    for (std::size_t k = 0; k < indices.size(); ++k) {
      result.rows[indices[k]] = assignment.rows[k];
    }
    for (const std::size_t k : assignment.crossings) {
      result.crossings.push_back(indices[k]);
    }
    if (assignment.count > 0) {
      result.margins[group.view].on(group.side) =
          D::firstLineOffset + D::lineSpacing * (assignment.count - 1) + figuresRoom;
    }
  }
  std::ranges::sort(result.crossings);
  return result;
}

std::vector<std::vector<ViewDimension>> candidates(const std::vector<ViewDimension>& dimensions,
                                                   const DimensionStack& current, double scale, LabelWidths& widths) {
  std::set<DimensionGroup> affected;
  for (const std::size_t i : current.crossings) {
    affected.insert({dimensions[i].view, dimensions[i].side});
  }
  std::vector<std::size_t> members;
  for (std::size_t i = 0; i < dimensions.size(); ++i) {
    if (affected.contains({dimensions[i].view, dimensions[i].side})) {
      members.push_back(i);
    }
  }
  std::vector<std::vector<ViewDimension>> result;
  for (const std::size_t i : members) {
    const ViewDimension& d = dimensions[i];
    const double span = scale * std::abs(isHorizontal(d.side) ? d.b.x - d.a.x : d.b.y - d.a.y);
    if (span < shortSpan && span < widths(d.label)) {
      result.push_back(dimensions);
      result.back()[i].labelAtLow = !d.labelAtLow;
    }
  }
  for (const std::size_t i : members) {
    result.push_back(dimensions);
    result.back()[i].side = opposite(dimensions[i].side);
  }
  return result;
}

StackedDimensions resolve(const std::vector<ViewDimension>& dimensions, double scale, LabelWidths& widths) {
  std::vector<ViewDimension> current = dimensions;
  DimensionStack stacked = stack(current, scale, widths);
  // Every accepted candidate lowers the crossing count, so the search ends.
  bool improved = !stacked.crossings.empty();
  while (improved) {
    improved = false;
    for (std::vector<ViewDimension>& candidate : candidates(current, stacked, scale, widths)) {
      DimensionStack trial = stack(candidate, scale, widths);
      if (trial.crossings.size() < stacked.crossings.size()) {
        current = std::move(candidate);
        stacked = std::move(trial);
        improved = !stacked.crossings.empty();
        break;
      }
    }
  }
  return {std::move(current), std::move(stacked.rows), std::move(stacked.margins)};
}

double atLeast(double& value, double minimum) { return value = std::max(value, minimum); }

}  // namespace

std::map<DimensionGroup, std::vector<std::size_t>> dimensionGroups(const std::vector<ViewDimension>& dimensions,
                                                                   std::size_t first, std::size_t end) {
  std::map<DimensionGroup, std::vector<std::size_t>> groups;
  for (std::size_t i = first; i < std::min(end, dimensions.size()); ++i) {
    groups[{dimensions[i].view, dimensions[i].side}].push_back(i);
  }
  return groups;
}

DimensionStack stackDimensions(const std::vector<ViewDimension>& dimensions, double scale,
                               const TextMeasurer& measure) {
  LabelWidths widths(measure);
  return stack(dimensions, scale, widths);
}

StackedDimensions resolveCrossings(const std::vector<ViewDimension>& dimensions, double scale,
                                   const TextMeasurer& measure) {
  LabelWidths widths(measure);
  return resolve(dimensions, scale, widths);
}

StackedDimensions viewMargins(const std::vector<ViewDimension>& dimensions,
                              const std::set<SheetView::Kind>& captionKinds, const PartMeasures& measures,
                              const std::map<SheetView::Kind, ViewCaption>& captions, const SheetLayout::Sizes& sizes,
                              double scale, const TextMeasurer& measure, std::string_view locale) {
  LabelWidths widths(measure);
  StackedDimensions result = resolve(dimensions, scale, widths);
  SheetLayout::MarginMap& margins = result.margins;
  for (const SheetView::Kind kind : captionKinds) {
    margins[kind].top += captionRoom;
  }
  if (measures.outerCorner) {
    SheetLayout::Margins& section = margins[SheetView::Kind::sectionA];
    section.top += calloutRoom;
    atLeast(section.right, widths(radiusLabel(measures.outerCorner->radius, locale)) + calloutRoom);
  }
  const auto textWidth = [&](const std::string& text, bool bold, double height) {
    return measure ? measure(text, bold, height) : 0.0;
  };
  for (const auto& [kind, caption] : captions) {
    const auto size = sizes.find(kind);
    const double viewWidth = size == sizes.end() ? 0.0 : scale * size->second.x;
    const double title = textWidth(caption.title, true, captionHeight);
    double width = title;
    if (caption.subtitle) {
      const double subtitle = textWidth(*caption.subtitle, false, subtitleHeight);
      width = title + captionSubtitleGap + subtitle;
      if (viewWidth + captionSlack < width) {
        margins[kind].top += subtitleLineRoom;
        width = std::max(title, subtitle);
      }
    }
    if (viewWidth < width) {
      atLeast(margins[kind].right, width - viewWidth);
    }
  }
  SheetLayout::Margins& front = margins[SheetView::Kind::front];
  atLeast(front.left, minimumFrontAndTopRoom);
  atLeast(front.right, minimumFrontAndTopRoom);
  SheetLayout::Margins& top = margins[SheetView::Kind::top];
  atLeast(top.top, minimumFrontAndTopRoom);
  atLeast(top.bottom, minimumFrontAndTopRoom);
  return result;
}

}  // namespace zelto
