#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ZeltoExport/Drawings/DrawingCanvas.hpp"
#include "ZeltoTemplates/Model/RgbaImage.hpp"

typedef struct _cairo cairo_t;
typedef struct _cairo_font_face cairo_font_face_t;

namespace zelto {

// A DrawingCanvas over a cairo context whose user space the caller has set to sheet millimetres,
// y up. Text is drawn with the glyphs of makeTextLine, with its characters attached so that a
// PDF's text can be searched and copied; glyphs no face draws are dropped.
class CairoCanvas final : public DrawingCanvas {
 public:
  using Drawing = std::function<void(DrawingCanvas& canvas)>;

  explicit CairoCanvas(cairo_t* context);
  CairoCanvas(const CairoCanvas&) = delete;
  CairoCanvas& operator=(const CairoCanvas&) = delete;
  ~CairoCanvas() override;

  // The document information of a PDF; empty entries are left out.
  struct Metadata {
    std::string title;
    std::string creator;
  };

  // A one-page PDF of `width` × `height` millimetres. Throws ExportError (pdfContext) when cairo
  // cannot make it or the size is not positive and finite; nothing partial is returned.
  static std::string pdf(double width, double height, const Drawing& draw, const Metadata& metadata = {});
  // A bitmap of the same page at `pixelsPerMillimeter`, black on opaque white, each side rounded to
  // whole pixels (halves away from zero). Throws ExportError (pdfContext) for a density that is not
  // positive and finite, a side of no pixels or one above cairo's maximumImageSide.
  static RgbaImage image(double width, double height, double pixelsPerMillimeter, const Drawing& draw);
  static constexpr int maximumImageSide = 32767;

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

 private:
  cairo_font_face_t* faceFor(const std::string& path, int index);

  cairo_t* context_;
  std::map<std::pair<std::string, int>, cairo_font_face_t*> faces_;
};

}  // namespace zelto
