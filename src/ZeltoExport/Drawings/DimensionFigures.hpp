#pragma once

// Where the line and the figures of a linear dimension go along its line, shared by the drawing,
// the row packing and the placement of dimensions. Sheet millimetres.
namespace zelto::DimensionFigures {

// Below this span the arrows stand outside, and the line runs on past each end.
inline constexpr double shortSpan = 7.0;
inline constexpr double shortRunOut = 4.0;
// Between the end of a short dimension's line and figures placed outside it.
inline constexpr double outsideLabelGap = 0.5;

constexpr bool isShort(double span) { return span < shortSpan; }

// Figures wider than a short span go beyond one end; others are centred.
constexpr double labelCentre(double low, double high, double labelWidth, bool labelAtLow) {
  if (isShort(high - low) && high - low < labelWidth) {
    return labelAtLow ? low - shortRunOut - outsideLabelGap - labelWidth / 2
                      : high + shortRunOut + outsideLabelGap + labelWidth / 2;
  }
  return (low + high) / 2;
}

}  // namespace zelto::DimensionFigures
