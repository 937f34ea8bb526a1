#include "ZeltoExport/Drawings/RecordingCanvas.hpp"

#include <utility>

namespace zelto {

RecordingCanvas::RecordingCanvas(TextMeasurer measurer) : measurer_(std::move(measurer)) {}

void RecordingCanvas::save() { stack_.push_back(state_); }

void RecordingCanvas::restore() {
  if (stack_.empty()) {
    unbalanced_ = true;
    return;
  }
  state_ = std::move(stack_.back());
  stack_.pop_back();
}

void RecordingCanvas::transform(const std::array<double, 6>& m) {
  const std::array<double, 6>& c = state_.matrix;
  // The new map applies `m` first, then the current one.
  state_.matrix = {m[0] * c[0] + m[1] * c[2], m[0] * c[1] + m[1] * c[3],        m[2] * c[0] + m[3] * c[2],
                   m[2] * c[1] + m[3] * c[3], m[4] * c[0] + m[5] * c[2] + c[4], m[4] * c[1] + m[5] * c[3] + c[5]};
}

void RecordingCanvas::setLineWidth(double width) { state_.lineWidth = width; }

void RecordingCanvas::setDash(const std::vector<double>& lengths, double phase) {
  state_.dash = lengths;
  state_.dashPhase = phase;
}

void RecordingCanvas::setLineJoin(LineJoin join) { state_.join = join; }

PlanePoint RecordingCanvas::apply(PlanePoint p) const {
  const std::array<double, 6>& m = state_.matrix;
  return {m[0] * p.x + m[2] * p.y + m[4], m[1] * p.x + m[3] * p.y + m[5]};
}

void RecordingCanvas::moveTo(PlanePoint point) { path_.push_back({apply(point)}); }

void RecordingCanvas::lineTo(PlanePoint point) {
  if (path_.empty()) {
    path_.emplace_back();
  }
  path_.back().push_back(apply(point));
}

void RecordingCanvas::closePath() {
  if (!path_.empty() && !path_.back().empty()) {
    path_.back().push_back(path_.back().front());
  }
}

void RecordingCanvas::record(MarkKind kind, FillRule rule) {
  Mark mark;
  mark.kind = kind;
  mark.subpaths = std::move(path_);
  mark.lineWidth = state_.lineWidth;
  mark.dash = state_.dash;
  mark.dashPhase = state_.dashPhase;
  mark.join = state_.join;
  mark.rule = rule;
  marks_.push_back(std::move(mark));
  path_.clear();
}

void RecordingCanvas::stroke() { record(MarkKind::stroke, FillRule::nonZero); }

void RecordingCanvas::fill(FillRule rule) { record(MarkKind::fill, rule); }

void RecordingCanvas::clipEvenOdd() { record(MarkKind::clip, FillRule::evenOdd); }

void RecordingCanvas::showText(std::string_view text, bool bold, double height, PlanePoint origin, int quarterTurns) {
  Mark mark;
  mark.kind = MarkKind::text;
  mark.text = std::string(text);
  mark.bold = bold;
  mark.height = height;
  mark.origin = apply(origin);
  mark.quarterTurns = quarterTurns;
  marks_.push_back(std::move(mark));
}

double RecordingCanvas::textWidth(std::string_view text, bool bold, double height) {
  return measurer_ ? measurer_(text, bold, height) : 0.0;
}

}  // namespace zelto
