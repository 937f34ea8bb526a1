#include "ZeltoExport/Drawings/DrawingPrimitives.hpp"

#include "ZeltoExport/Drawings/DimensionFigures.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace zelto {
namespace {

namespace Standard = DraftingStandard;

constexpr double thin = Standard::LineGroup::a4().thin();
constexpr double thick = Standard::LineGroup::a4().thick;

// Saves the canvas on construction and restores it on destruction.
class SavedState {
 public:
  explicit SavedState(DrawingCanvas& canvas) : canvas_(canvas) { canvas_.save(); }
  SavedState(const SavedState&) = delete;
  SavedState& operator=(const SavedState&) = delete;
  ~SavedState() { canvas_.restore(); }

 private:
  DrawingCanvas& canvas_;
};

void addClosedPath(DrawingCanvas& canvas, const std::vector<PlanePoint>& points) {
  canvas.moveTo(points.front());
  for (std::size_t i = 1; i < points.size(); ++i) {
    canvas.lineTo(points[i]);
  }
  canvas.closePath();
}

void addSectionPath(DrawingCanvas& canvas, const std::vector<std::vector<PlanePoint>>& contours) {
  for (const std::vector<PlanePoint>& contour : contours) {
    if (contour.size() > 2) {
      addClosedPath(canvas, contour);
    }
  }
}

// A point given as along and across coordinates of a dimension.
PlanePoint at(bool horizontal, double along, double across) {
  return horizontal ? PlanePoint{along, across} : PlanePoint{across, along};
}

void drawExtensionLine(bool horizontal, DrawingCanvas& canvas, PlanePoint feature, double line, double width) {
  const double along = horizontal ? feature.x : feature.y;
  const double across = horizontal ? feature.y : feature.x;
  if (std::abs(line - across) <= Standard::Dimensioning::extensionGap) {
    return;
  }
  const double toward = across < line ? 1.0 : -1.0;
  strokeLine(canvas, at(horizontal, along, across + toward * Standard::Dimensioning::extensionGap),
             at(horizontal, along, line + toward * Standard::Dimensioning::extensionOvershoot), width, {}, 0);
}

}  // namespace

void strokeLine(DrawingCanvas& canvas, PlanePoint a, PlanePoint b, double width, const std::vector<double>& dash,
                double phase) {
  strokePolyline(canvas, {a, b}, false, width, dash, phase);
}

void strokePolyline(DrawingCanvas& canvas, const std::vector<PlanePoint>& points, bool closed, double width,
                    const std::vector<double>& dash, double phase) {
  if (points.empty()) {
    return;
  }
  SavedState saved(canvas);
  canvas.setLineWidth(width);
  canvas.setDash(dash, phase);
  canvas.setLineJoin(DrawingCanvas::LineJoin::round);
  canvas.moveTo(points.front());
  for (std::size_t i = 1; i < points.size(); ++i) {
    canvas.lineTo(points[i]);
  }
  if (closed) {
    canvas.closePath();
  }
  canvas.stroke();
}

double strokedWidth(double width, double minimumLineWidth) { return std::max(width, minimumLineWidth); }

std::vector<double> dashLengths(Standard::LineType type) { return Standard::pattern(type, Standard::LineGroup::a4()); }

const std::vector<double>& dashedPattern() {
  static const std::vector<double> pattern = dashLengths(Standard::LineType::dashedThin);
  return pattern;
}

const std::vector<double>& chainPattern() {
  static const std::vector<double> pattern = dashLengths(Standard::LineType::chainThin);
  return pattern;
}

void drawArrowhead(DrawingCanvas& canvas, PlanePoint tip, PlanePoint direction, double length) {
  const double norm = zelto::length(direction);
  if (!(norm > 0) || !std::isfinite(norm)) {
    return;
  }
  const PlanePoint unit = (1.0 / norm) * direction;
  const PlanePoint across{-unit.y, unit.x};
  const double halfWidth = length * Standard::Dimensioning::arrowHalfWidth / Standard::Dimensioning::arrowLength;
  const PlanePoint base = tip - length * unit;
  canvas.moveTo(tip);
  canvas.lineTo(base + halfWidth * across);
  canvas.lineTo(base - halfWidth * across);
  canvas.closePath();
  canvas.fill(DrawingCanvas::FillRule::nonZero);
}

void drawDimension(bool horizontal, std::string_view label, bool labelAtLow, DrawingCanvas& canvas, PlanePoint from,
                   PlanePoint to, double line, double minimumLineWidth, std::optional<double> labelCentre) {
  namespace D = Standard::Dimensioning;
  const double width = strokedWidth(thin, minimumLineWidth);
  drawExtensionLine(horizontal, canvas, from, line, width);
  drawExtensionLine(horizontal, canvas, to, line, width);

  const double a = horizontal ? from.x : from.y;
  const double b = horizontal ? to.x : to.y;
  const double low = std::min(a, b);
  const double high = std::max(a, b);
  const double span = high - low;
  const double labelWidth = canvas.textWidth(label, false, D::textHeight);
  const PlanePoint lowTip = at(horizontal, low, line);
  const PlanePoint highTip = at(horizontal, high, line);
  const PlanePoint inwards = at(horizontal, 1, 0);
  if (DimensionFigures::isShort(span)) {
    constexpr double runOut = DimensionFigures::shortRunOut;
    strokeLine(canvas, at(horizontal, low - runOut, line), at(horizontal, high + runOut, line), width, {}, 0);
    drawArrowhead(canvas, lowTip, inwards, D::arrowLength);
    drawArrowhead(canvas, highTip, -1.0 * inwards, D::arrowLength);
  } else {
    strokeLine(canvas, lowTip, highTip, width, {}, 0);
    drawArrowhead(canvas, lowTip, -1.0 * inwards, D::arrowLength);
    drawArrowhead(canvas, highTip, inwards, D::arrowLength);
  }
  const double centre = labelCentre.value_or(DimensionFigures::labelCentre(low, high, labelWidth, labelAtLow));
  const double start = centre - labelWidth / 2;
  if (labelCentre) {
    // Figures moved past the drawn line stand on a continuation of it.
    const double runOut = DimensionFigures::isShort(span) ? DimensionFigures::shortRunOut : 0.0;
    if (start + labelWidth > high + runOut) {
      strokeLine(canvas, at(horizontal, high + runOut, line), at(horizontal, start + labelWidth, line), width, {}, 0);
    }
    if (start < low - runOut) {
      strokeLine(canvas, at(horizontal, start, line), at(horizontal, low - runOut, line), width, {}, 0);
    }
  }
  if (horizontal) {
    canvas.showText(label, false, D::textHeight, {start, line + D::textOffset}, 0);
  } else {
    canvas.showText(label, false, D::textHeight, {line - D::textOffset, start}, 1);
  }
}

void drawCenterMark(DrawingCanvas& canvas, PlanePoint center, double radius, double minimumLineWidth) {
  const bool chained = 2 * radius >= Standard::smallCircleDiameter;
  const std::vector<double>& pattern = chained ? chainPattern() : std::vector<double>{};
  const double half = radius + Standard::centerLineOvershoot;
  double phase = 0;
  if (chained) {
    // The middle of a long dash falls on the centre.
    const double period = std::accumulate(pattern.begin(), pattern.end(), 0.0);
    phase = std::fmod(pattern.front() / 2 - half, period);
    if (phase < 0) {
      phase += period;
    }
  }
  const double width = strokedWidth(thin, minimumLineWidth);
  strokeLine(canvas, center - PlanePoint{half, 0}, center + PlanePoint{half, 0}, width, pattern, phase);
  strokeLine(canvas, center - PlanePoint{0, half}, center + PlanePoint{0, half}, width, pattern, phase);
}

void drawSection(const std::vector<std::vector<PlanePoint>>& contours, DrawingCanvas& canvas, double minimumLineWidth) {
  double perimeter = 0;
  double doubleArea = 0;
  PlanePoint lowest{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
  PlanePoint highest = -1.0 * lowest;
  bool any = false;
  for (const std::vector<PlanePoint>& contour : contours) {
    if (contour.size() <= 2) {
      continue;
    }
    any = true;
    for (std::size_t i = 0; i < contour.size(); ++i) {
      const PlanePoint p = contour[i];
      const PlanePoint q = contour[(i + 1) % contour.size()];
      perimeter += length(q - p);
      doubleArea += cross(p, q);
      lowest = {std::min(lowest.x, p.x), std::min(lowest.y, p.y)};
      highest = {std::max(highest.x, p.x), std::max(highest.y, p.y)};
    }
  }
  if (!any) {
    return;
  }
  const double area = std::abs(doubleArea) / 2;
  const PlanePoint box = highest - lowest;
  const double pitch = Standard::Hatching::pitch(std::min(box.x, box.y));
  SavedState saved(canvas);
  if (perimeter > 0 && Standard::Hatching::isBlackened(2 * area / perimeter, pitch)) {
    addSectionPath(canvas, contours);
    canvas.fill(DrawingCanvas::FillRule::evenOdd);
  } else if (std::isfinite(box.x) && std::isfinite(box.y) && pitch > 0) {
    SavedState clipped(canvas);
    addSectionPath(canvas, contours);
    canvas.clipEvenOdd();
    canvas.setLineWidth(strokedWidth(thin, minimumLineWidth));
    // Hatching line t runs along x − y = offset + t. Lines that miss the sheet are skipped: a part
    // too large for every scale runs far over the frame and would cost a line per pitch of its size.
    const double step = pitch * std::sqrt(2.0);
    const double offset = lowest.x - lowest.y;
    const double low = std::max(-box.y, -Standard::Sheet::height - offset);
    const double high = std::min(box.x, Standard::Sheet::width - offset);
    const double first = std::max(0.0, std::ceil((low + box.y) / step));
    // Counted steps: a huge box against a small pitch must not spin on rounding.
    const double steps = std::ceil((high - low) / step) + 1;
    const auto count = static_cast<long>(std::clamp(steps, 0.0, 1e6));
    for (long i = 0; i < count; ++i) {
      const double t = -box.y + (first + static_cast<double>(i)) * step;
      if (!(t < high)) {
        break;
      }
      canvas.moveTo({lowest.x + t, lowest.y});
      canvas.lineTo({lowest.x + t + box.y, highest.y});
    }
    canvas.stroke();
  }
  canvas.setLineWidth(strokedWidth(thick, minimumLineWidth));
  addSectionPath(canvas, contours);
  canvas.stroke();
}

void drawFirstAngleSymbol(const Standard::FirstAngleSymbol& symbol, DrawingCanvas& canvas, PlanePoint origin,
                          double minimumLineWidth) {
  const auto place = [&](Standard::FirstAngleSymbol::Point p) { return origin + PlanePoint{p.x, p.y}; };
  for (const Standard::FirstAngleSymbol::Axis& axis : symbol.axes) {
    strokeLine(canvas, place(axis.from), place(axis.to), strokedWidth(thin, minimumLineWidth), chainPattern(), 0);
  }
  SavedState saved(canvas);
  canvas.setLineWidth(strokedWidth(thick, minimumLineWidth));
  if (symbol.trapezoid.size() > 1) {
    // A polyline like every other; only the circles keep the canvas's join.
    SavedState polyline(canvas);
    canvas.setLineJoin(DrawingCanvas::LineJoin::round);
    std::vector<PlanePoint> points;
    for (const auto& p : symbol.trapezoid) {
      points.push_back(place(p));
    }
    addClosedPath(canvas, points);
    canvas.stroke();
  }
  const PlanePoint centre = place(symbol.circleCenter);
  for (const double radius : {symbol.circleRadii.small, symbol.circleRadii.large}) {
    // Enough chords that the polygon stays within a hundredth of the circle at sheet sizes.
    constexpr int chords = 72;
    canvas.moveTo(centre + PlanePoint{radius, 0});
    for (int i = 1; i < chords; ++i) {
      const double angle = 2 * M_PI * i / chords;
      canvas.lineTo(centre + PlanePoint{radius * std::cos(angle), radius * std::sin(angle)});
    }
    canvas.closePath();
    canvas.stroke();
  }
}

}  // namespace zelto
