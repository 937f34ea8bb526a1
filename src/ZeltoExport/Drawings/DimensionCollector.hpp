#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "ZeltoExport/Drawings/PlanePoint.hpp"
#include "ZeltoExport/Drawings/SheetView.hpp"
#include "ZeltoExport/Drawings/ViewDimension.hpp"
#include "ZeltoTemplates/Model/FunctionalDimension.hpp"

namespace zelto {

// A radius written beside its arc; in the view's model coordinates.
struct RadiusCallout {
  SheetView::Kind view = SheetView::Kind::front;
  PlanePoint center;
  PlanePoint arc;
  std::string label;
  friend bool operator==(const RadiusCallout&, const RadiusCallout&) = default;
};

// Matches declared dimensions against the drawn views of one sheet: one dimension per part, axis
// and extent, on the first listed view whose outlines carry both ends.
struct DimensionCollector {
  struct Key {
    int part = 0;
    FunctionalDimension::Axis axis = FunctionalDimension::Axis::x;
    std::int64_t low = 0;  // hundredths of a millimetre
    std::int64_t high = 0;
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const noexcept;
  };

  std::map<SheetView::Kind, SheetView> views;
  std::vector<ViewDimension> placed;
  std::vector<RadiusCallout> callouts;
  std::unordered_set<Key, KeyHash> seen;

  // The key of a dimension of `part` along `axis` between the two coordinates, in hundredths of a
  // millimetre; nothing when they do not fit 64 bits.
  static std::optional<Key> keyOf(int part, FunctionalDimension::Axis axis, double from, double to);

  // `part` is 0 for the main part and 1 for the second, whose dimensions go to its own view.
  // Labels are written for `locale` (empty: the current one).
  void add(const FunctionalDimension& dimension, int part, std::string_view locale = {});
  void addRadius(const FunctionalDimension& dimension, int part, const std::string& label);
};

}  // namespace zelto
