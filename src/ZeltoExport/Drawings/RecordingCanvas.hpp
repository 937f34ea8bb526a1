#pragma once

#include <string>
#include <vector>

#include "ZeltoExport/Drawings/DrawingCanvas.hpp"

namespace zelto {

// A canvas that keeps what was drawn, in sheet coordinates, with the state each mark was made in.
class RecordingCanvas final : public DrawingCanvas {
 public:
  enum class MarkKind { stroke, fill, clip, text };

  struct Mark {
    MarkKind kind = MarkKind::stroke;
    std::vector<std::vector<PlanePoint>> subpaths;  // transformed; closed ones repeat their start
    double lineWidth = 0;
    std::vector<double> dash;
    double dashPhase = 0;
    LineJoin join = LineJoin::miter;
    FillRule rule = FillRule::nonZero;
    std::string text;
    bool bold = false;
    double height = 0;
    PlanePoint origin;
    int quarterTurns = 0;
  };

  explicit RecordingCanvas(TextMeasurer measurer);

  void save() override;
  void restore() override;
  void transform(const std::array<double, 6>& matrix) override;
  void setLineWidth(double width) override;
  void setDash(const std::vector<double>& lengths, double phase) override;
  void setLineJoin(LineJoin join) override;
  void moveTo(PlanePoint point) override;
  void lineTo(PlanePoint point) override;
  void closePath() override;
  void stroke() override;
  void fill(FillRule rule) override;
  void clipEvenOdd() override;
  void showText(std::string_view text, bool bold, double height, PlanePoint origin, int quarterTurns) override;
  double textWidth(std::string_view text, bool bold, double height) override;

  const std::vector<Mark>& marks() const noexcept { return marks_; }
  // Saves not yet restored; a restore without a save counts as unbalanced.
  int depth() const noexcept { return static_cast<int>(stack_.size()); }
  bool isUnbalanced() const noexcept { return unbalanced_; }
  // The state as the drawing left it.
  double lineWidth() const noexcept { return state_.lineWidth; }
  const std::vector<double>& dash() const noexcept { return state_.dash; }
  LineJoin join() const noexcept { return state_.join; }

 private:
  struct State {
    std::array<double, 6> matrix = {1, 0, 0, 1, 0, 0};
    double lineWidth = 2;
    std::vector<double> dash;
    double dashPhase = 0;
    LineJoin join = LineJoin::miter;
  };

  PlanePoint apply(PlanePoint point) const;
  void record(MarkKind kind, FillRule rule);

  TextMeasurer measurer_;
  State state_;
  std::vector<State> stack_;
  std::vector<std::vector<PlanePoint>> path_;
  std::vector<Mark> marks_;
  bool unbalanced_ = false;
};

}  // namespace zelto
