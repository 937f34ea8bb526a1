#pragma once

#include <cstdint>
#include <span>

namespace zelto {

// Decodes PNG and JPEG files into rows of opaque grey, for reduction into a luminance grid, or
// into colour rows with their transparency.
// The declared size is checked before any pixel is decoded, so a small file that claims a huge
// picture is refused without allocating for it; JPEGs are reduced while decoding when they are
// much larger than needed. A file whose data ends early, or whose coded pixels are corrupt, is
// refused, even where the decoder would carry on and fill in what it lost.
class ImageFileReader {
 public:
  // PNGs are decoded whole, one grey byte per pixel, so they get a lower limit of their own.
  static constexpr std::int64_t maximumPngPixels = 40'000'000;
  // The JPEG decoder refuses to need more working memory than this (progressive files keep all
  // their coefficients).
  static constexpr long maximumDecoderMemory = 256L * 1024 * 1024;
  // Progressive JPEGs with more scans than this are refused: each scan is a pass over the picture.
  static constexpr int maximumScans = 1000;

  // What the reader tells its sink before the first row.
  struct Layout {
    int width;  // of the rows delivered (a JPEG may already be reduced while decoding)
    int height;
    int fullWidth;  // as stored in the file
    int fullHeight;
    int orientation;  // EXIF orientation 1 … 8 that turns the stored rows upright; 1 when none
  };

  class Sink {
   public:
    virtual ~Sink() = default;
    virtual void begin(const Layout& layout) = 0;
    // One delivered row, top first: `Layout::width` grey bytes, alpha already composited over white.
    virtual void row(int y, const std::uint8_t* grey) = 0;
  };

  // Receives pictures in colour, for readers that need the transparency itself.
  class ColourSink {
   public:
    virtual ~ColourSink() = default;
    virtual void begin(const Layout& layout) = 0;
    // `count` pixels of row y (top first) at the columns firstColumn, firstColumn + columnStep, …:
    // four bytes R, G, B, A each, alpha straight. An interlaced PNG delivers a row in several
    // passes, each with other columns; every pixel comes exactly once.
    virtual void pixels(int y, int firstColumn, int columnStep, int count, const std::uint8_t* rgba) = 0;
  };

  // What a colour read accepts: the declared size is checked against these before anything is
  // allocated for the pixels.
  struct ColourLimits {
    std::int64_t maximumPixels;
    int maximumSide;
    // A JPEG is decoded at 1/2, 1/4 or 1/8 of its size while its longer side stays at least this.
    int reductionTarget;
    // The JPEG decoder's working memory, at most maximumDecoderMemory.
    long decoderMemory = maximumDecoderMemory;
  };

  // Whether `data` is a PNG or a JPEG that was read completely into `sink`. A picture larger than
  // `maximumPixels` (or `maximumPngPixels` for a PNG) is refused before `begin` is called and
  // before anything is allocated for its pixels; `begin` is called at most once. A JPEG is
  // decoded at 1/2, 1/4 or 1/8 of its size while its longer side stays at least
  // `reductionTarget`.
  static bool read(std::span<const std::uint8_t> data, std::int64_t maximumPixels, int reductionTarget, Sink& sink);

  // Whether `data` is a PNG or a JPEG that was read completely into `sink`, in colour. PNGs of any
  // kind (palette, grey, with alpha or a transparent colour, 16 bits, interlaced) are read row by
  // row, never held whole; grey and CMYK JPEGs come out as RGB. The EXIF orientation comes from a
  // JPEG's APP1 block or a PNG's eXIf chunk.
  static bool readColour(std::span<const std::uint8_t> data, const ColourLimits& limits, ColourSink& sink);
};

}  // namespace zelto
