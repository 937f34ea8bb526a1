#pragma once

namespace zelto {

// A closed interval: both bounds are allowed values. A NaN lies in no range.
template <class Bound>
struct ClosedRange {
  Bound lowerBound;
  Bound upperBound;

  bool contains(const Bound& value) const { return lowerBound <= value && value <= upperBound; }

  friend bool operator==(const ClosedRange&, const ClosedRange&) = default;
};

}  // namespace zelto
