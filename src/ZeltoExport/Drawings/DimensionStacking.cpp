#include "ZeltoExport/Drawings/DimensionStacking.hpp"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "ZeltoExport/Drawings/DimensionFigures.hpp"
#include "ZeltoExport/Drawings/DimensionLabels.hpp"
#include "ZeltoExport/Drawings/DimensionRows.hpp"
#include "ZeltoExport/Drawings/DraftingStandard.hpp"

namespace zelto {
namespace {

namespace D = DraftingStandard::Dimensioning;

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

using Groups = std::map<DimensionGroup, std::vector<std::size_t>>;

DimensionGroup groupOf(const ViewDimension& d) { return {d.view, d.side}; }

// The dimensions of one side of one view, packed into rows.
DimensionRows::Assignment stackGroup(const std::vector<ViewDimension>& dimensions,
                                     const std::vector<std::size_t>& indices, const std::vector<double>& widths,
                                     double scale) {
  std::vector<DimensionRows::Item> items;
  items.reserve(indices.size());
  for (const std::size_t i : indices) {
    const ViewDimension& d = dimensions[i];
    const double a = isHorizontal(d.side) ? d.a.x : d.a.y;
    const double b = isHorizontal(d.side) ? d.b.x : d.b.y;
    items.push_back({scale * std::min(a, b), scale * std::max(a, b), widths[i], d.labelAtLow});
  }
  return DimensionRows::assign(items);
}

// The crossing search's state: every group's indices and rows, restacked one group at a time.
class Stacking {
 public:
  Stacking(std::vector<ViewDimension> dimensions, std::vector<double> widths, double scale)
      : dimensions_(std::move(dimensions)), widths_(std::move(widths)), scale_(scale) {
    groups_ = dimensionGroups(dimensions_, 0, dimensions_.size());
    for (const auto& [group, indices] : groups_) {
      assignments_[group] = stackGroup(dimensions_, indices, widths_, scale_);
      crossings_ += assignments_[group].crossings.size();
    }
  }

  std::size_t crossings() const { return crossings_; }

  // Runs the search: each accepted candidate lowers the crossing count, so it ends.
  void resolve() {
    while (crossings_ > 0 && tryCandidates()) {
    }
  }

  DimensionStack result() const {
    DimensionStack stack;
    stack.rows.assign(dimensions_.size(), 0);
    for (const auto& [group, indices] : groups_) {
      const DimensionRows::Assignment& assignment = assignments_.at(group);
      for (std::size_t k = 0; k < indices.size(); ++k) {
        stack.rows[indices[k]] = assignment.rows[k];
      }
      for (const std::size_t k : assignment.crossings) {
        stack.crossings.push_back(indices[k]);
      }
      if (assignment.count > 0) {
        stack.margins[group.view].on(group.side) =
            D::firstLineOffset + D::lineSpacing * (assignment.count - 1) + figuresRoom;
      }
    }
    std::ranges::sort(stack.crossings);
    return stack;
  }

  std::vector<ViewDimension>& dimensions() { return dimensions_; }

 private:
  // Tries the flips, then the moves, of the dimensions of every group with a crossing, in index
  // order; keeps the first that lowers the crossings.
  bool tryCandidates() {
    std::vector<std::size_t> members;
    for (std::size_t i = 0; i < dimensions_.size(); ++i) {
      if (!assignments_.at(groupOf(dimensions_[i])).crossings.empty()) {
        members.push_back(i);
      }
    }
    for (const std::size_t i : members) {
      const ViewDimension& d = dimensions_[i];
      const double span = scale_ * std::abs(isHorizontal(d.side) ? d.b.x - d.a.x : d.b.y - d.a.y);
      if (DimensionFigures::isShort(span) && span < widths_[i] && tryChange(i, opposite(d.side), !d.labelAtLow)) {
        return true;
      }
    }
    return std::ranges::any_of(members, [&](std::size_t i) {
      return tryChange(i, opposite(dimensions_[i].side), dimensions_[i].labelAtLow, true);
    });
  }

  // Flips dimension i's figures, or moves it to `side` when `moves`; kept only when it helps.
  bool tryChange(std::size_t i, SheetSide side, bool labelAtLow, bool moves = false) {
    ViewDimension& d = dimensions_[i];
    const ViewDimension before = d;
    const DimensionGroup from = groupOf(d);
    if (moves) {
      d.side = side;
    } else {
      d.labelAtLow = labelAtLow;
    }
    const DimensionGroup to = groupOf(d);
    Groups changed;
    changed[from] = groups_[from];
    if (moves) {
      std::erase(changed[from], i);
      std::vector<std::size_t> target = groups_.contains(to) ? groups_[to] : std::vector<std::size_t>{};
      target.insert(std::ranges::upper_bound(target, i), i);
      changed[to] = std::move(target);
    }
    std::size_t total = crossings_;
    std::map<DimensionGroup, DimensionRows::Assignment> restacked;
    for (const auto& [group, indices] : changed) {
      if (const auto old = assignments_.find(group); old != assignments_.end()) {
        total -= old->second.crossings.size();
      }
      restacked[group] = stackGroup(dimensions_, indices, widths_, scale_);
      total += restacked[group].crossings.size();
    }
    if (total >= crossings_) {
      d = before;
      return false;
    }
    for (auto& [group, indices] : changed) {
      if (indices.empty()) {
        groups_.erase(group);
        assignments_.erase(group);
      } else {
        groups_[group] = std::move(indices);
        assignments_[group] = std::move(restacked[group]);
      }
    }
    crossings_ = total;
    return true;
  }

  std::vector<ViewDimension> dimensions_;
  std::vector<double> widths_;
  double scale_;
  Groups groups_;
  std::map<DimensionGroup, DimensionRows::Assignment> assignments_;
  std::size_t crossings_ = 0;
};

std::vector<double> labelWidths(const std::vector<ViewDimension>& dimensions, LabelWidths& widths) {
  std::vector<double> result;
  result.reserve(dimensions.size());
  for (const ViewDimension& d : dimensions) {
    result.push_back(widths(d.label));
  }
  return result;
}

StackedDimensions resolve(const std::vector<ViewDimension>& dimensions, double scale, LabelWidths& widths) {
  Stacking stacking(dimensions, labelWidths(dimensions, widths), scale);
  stacking.resolve();
  DimensionStack stacked = stacking.result();
  return {std::move(stacking.dimensions()), std::move(stacked.rows), std::move(stacked.margins)};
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
  return Stacking(dimensions, labelWidths(dimensions, widths), scale).result();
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
