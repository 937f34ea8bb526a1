#include "ZeltoExport/Drawings/CairoCanvas.hpp"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <numbers>

#include "ZeltoExport/Drawings/DrawingText.hpp"
#include "ZeltoExport/ExportError.hpp"
#include "ZeltoFoundation/Text/Utf8.hpp"

namespace zelto {
namespace {

constexpr double pointsPerMillimeter = 72.0 / 25.4;

struct SurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDeleter {
  void operator()(cairo_t* context) const { cairo_destroy(context); }
};
using SurfacePointer = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using ContextPointer = std::unique_ptr<cairo_t, ContextDeleter>;

[[noreturn]] void fail() { throw ExportError::drawing(TechnicalDrawing::Failure::pdfContext); }

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// Runs `draw` on a canvas whose user space is the page in millimetres, y up.
void drawPage(cairo_surface_t* surface, double deviceHeight, double unitsPerMillimeter,
              const CairoCanvas::Drawing& draw) {
  ContextPointer context(cairo_create(surface));
  if (cairo_status(context.get()) != CAIRO_STATUS_SUCCESS) {
    fail();
  }
  cairo_set_source_rgb(context.get(), 0, 0, 0);
  cairo_matrix_t page;
  cairo_matrix_init(&page, unitsPerMillimeter, 0, 0, -unitsPerMillimeter, 0, deviceHeight);
  cairo_transform(context.get(), &page);
  {
    CairoCanvas canvas(context.get());
    draw(canvas);
  }
  cairo_show_page(context.get());
  if (cairo_status(context.get()) != CAIRO_STATUS_SUCCESS) {
    fail();
  }
}

bool isPageSize(double width, double height) {
  return std::isfinite(width) && std::isfinite(height) && width > 0 && height > 0;
}

std::uint8_t unpremultiplied(std::uint32_t channel, std::uint32_t alpha) {
  if (alpha == 255) {
    return static_cast<std::uint8_t>(channel);
  }
  return alpha == 0 ? 0 : static_cast<std::uint8_t>((channel * 255 + alpha / 2) / alpha);
}

}  // namespace

CairoCanvas::CairoCanvas(cairo_t* context) : context_(context) {}

CairoCanvas::~CairoCanvas() {
  for (auto& [key, face] : faces_) {
    cairo_font_face_destroy(face);
  }
}

std::string CairoCanvas::pdf(double width, double height, const Drawing& draw, const Metadata& metadata) {
  if (!isPageSize(width, height)) {
    fail();
  }
  std::string bytes;
  {
    SurfacePointer surface(cairo_pdf_surface_create_for_stream(appendBytes, &bytes, width * pointsPerMillimeter,
                                                               height * pointsPerMillimeter));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
      fail();
    }
    // cairo reads metadata as UTF-8 and writes it escaped; ill-formed bytes are replaced first.
    if (!metadata.title.empty()) {
      cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE,
                                     replacingInvalidUtf8(metadata.title).c_str());
    }
    if (!metadata.creator.empty()) {
      cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR,
                                     replacingInvalidUtf8(metadata.creator).c_str());
    }
    drawPage(surface.get(), height * pointsPerMillimeter, pointsPerMillimeter, draw);
    cairo_surface_finish(surface.get());
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
      fail();
    }
  }
  return bytes;
}

RgbaImage CairoCanvas::image(double width, double height, double pixelsPerMillimeter, const Drawing& draw) {
  const double columns = std::round(width * pixelsPerMillimeter);
  const double rows = std::round(height * pixelsPerMillimeter);
  if (!isPageSize(width, height) || !(pixelsPerMillimeter > 0) || !(columns >= 1 && columns <= maximumImageSide) ||
      !(rows >= 1 && rows <= maximumImageSide)) {
    fail();
  }
  RgbaImage image{static_cast<int>(columns), static_cast<int>(rows), {}};
  // cairo draws straight into the image's own bytes, which start as opaque white (0xffffffff in
  // every format); rows are packed when cairo's stride is four bytes a pixel, as it is for ARGB32.
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, image.width);
  if (stride != image.width * 4) {
    fail();
  }
  try {
    image.rgba.assign(static_cast<std::size_t>(stride) * static_cast<std::size_t>(image.height), 0xff);
  } catch (const std::bad_alloc&) {
    // A bitmap near cairo's limit holds gigabytes; without them there is no surface.
    fail();
  }
  {
    SurfacePointer surface(
        cairo_image_surface_create_for_data(image.rgba.data(), CAIRO_FORMAT_ARGB32, image.width, image.height, stride));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
      fail();
    }
    drawPage(surface.get(), image.height, pixelsPerMillimeter, draw);
    cairo_surface_flush(surface.get());
  }
  // From native-endian premultiplied ARGB words to R, G, B, A bytes, in place.
  for (std::size_t at = 0; at < image.rgba.size(); at += 4) {
    std::uint32_t argb = 0;
    std::memcpy(&argb, &image.rgba[at], 4);
    const std::uint32_t alpha = argb >> 24;
    image.rgba[at] = unpremultiplied((argb >> 16) & 0xff, alpha);
    image.rgba[at + 1] = unpremultiplied((argb >> 8) & 0xff, alpha);
    image.rgba[at + 2] = unpremultiplied(argb & 0xff, alpha);
    image.rgba[at + 3] = static_cast<std::uint8_t>(alpha);
  }
  return image;
}

void CairoCanvas::save() { cairo_save(context_); }

void CairoCanvas::restore() { cairo_restore(context_); }

void CairoCanvas::transform(const std::array<double, 6>& m) {
  cairo_matrix_t matrix;
  cairo_matrix_init(&matrix, m[0], m[1], m[2], m[3], m[4], m[5]);
  cairo_transform(context_, &matrix);
}

void CairoCanvas::setLineWidth(double width) { cairo_set_line_width(context_, width); }

void CairoCanvas::setDash(const std::vector<double>& lengths, double phase) {
  cairo_set_dash(context_, lengths.data(), static_cast<int>(lengths.size()), phase);
}

void CairoCanvas::setLineJoin(LineJoin join) {
  cairo_set_line_join(context_, join == LineJoin::round ? CAIRO_LINE_JOIN_ROUND : CAIRO_LINE_JOIN_MITER);
}

void CairoCanvas::moveTo(PlanePoint point) { cairo_move_to(context_, point.x, point.y); }

void CairoCanvas::lineTo(PlanePoint point) { cairo_line_to(context_, point.x, point.y); }

void CairoCanvas::closePath() { cairo_close_path(context_); }

void CairoCanvas::stroke() { cairo_stroke(context_); }

void CairoCanvas::fill(FillRule rule) {
  cairo_set_fill_rule(context_, rule == FillRule::evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
  cairo_fill(context_);
}

void CairoCanvas::clipEvenOdd() {
  cairo_set_fill_rule(context_, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_clip(context_);
}

cairo_font_face_t* CairoCanvas::faceFor(const std::string& path, int index) {
  const auto key = std::make_pair(path, index);
  if (const auto found = faces_.find(key); found != faces_.end()) {
    return found->second;
  }
  FcPattern* pattern = FcPatternCreate();
  if (pattern == nullptr) {
    return nullptr;
  }
  FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(path.c_str()));
  FcPatternAddInteger(pattern, FC_INDEX, index);
  cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(pattern);
  FcPatternDestroy(pattern);
  if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(face);
    return nullptr;
  }
  faces_.emplace(key, face);
  return face;
}

void CairoCanvas::showText(std::string_view bytes, bool bold, double height, PlanePoint origin, int quarterTurns) {
  // cairo puts a context that is handed ill-formed text into an error state, losing the page.
  const std::string text = replacingInvalidUtf8(bytes);
  const DrawingTextLine shaped = makeTextLine(text, bold, height);
  if (!shaped.line) {
    return;
  }
  cairo_save(context_);
  cairo_translate(context_, origin.x, origin.y);
  cairo_rotate(context_, (quarterTurns % 4) * std::numbers::pi / 2);
  // Glyph space runs y down; the sheet runs y up.
  cairo_scale(context_, 1, -1);
  for (const TextLine::Run& run : shaped.line->runs()) {
    cairo_font_face_t* face = faceFor(run.font.file().path, run.font.file().faceIndex);
    if (face == nullptr || run.glyphs.empty() || run.textStart + run.textLength > text.size()) {
      continue;
    }
    cairo_set_font_face(context_, face);
    cairo_set_font_size(context_, run.font.size());
    std::vector<cairo_glyph_t> glyphs;
    for (std::size_t i = 0; i < run.glyphs.size(); ++i) {
      glyphs.push_back({run.glyphs[i], run.positions[i].x.value, -run.positions[i].y.value});
    }
    // One cluster for the run: its characters stand for all its glyphs.
    const cairo_text_cluster_t cluster{static_cast<int>(run.textLength), static_cast<int>(glyphs.size())};
    cairo_show_text_glyphs(context_, text.data() + run.textStart, static_cast<int>(run.textLength), glyphs.data(),
                           static_cast<int>(glyphs.size()), &cluster, 1, cairo_text_cluster_flags_t{});
  }
  cairo_restore(context_);
}

double CairoCanvas::textWidth(std::string_view text, bool bold, double height) {
  return fontTextWidth(text, bold, height);
}

}  // namespace zelto
