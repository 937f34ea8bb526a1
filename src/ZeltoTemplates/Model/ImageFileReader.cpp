#include "ZeltoTemplates/Model/ImageFileReader.hpp"

// libjpeg reports errors by calling a function that must not return; the decoder below jumps back
// with longjmp. Only trivially destructible objects live between the jump's two ends: the guard
// that releases the decoder is made before setjmp, and every buffer comes from the decoder's own
// memory pools, released with it.
#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>
// After jpeglib.h, which it needs: the decoder's message codes.
#include <jerror.h>
#include <libexif/exif-data.h>
#include <png.h>

namespace zelto {

namespace {

constexpr std::uint8_t pngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool startsWith(std::span<const std::uint8_t> data, std::span<const std::uint8_t> prefix) {
  if (data.size() < prefix.size()) {
    return false;
  }
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (data[i] != prefix[i]) {
      return false;
    }
  }
  return true;
}

bool isJpeg(std::span<const std::uint8_t> data) {
  return data.size() >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

// Whether every chunk before the image data fits in the file. libpng allocates each such chunk's
// declared length before reading it, and only warns about lengths beyond its chunk limit: a file
// of a hundred bytes could have it reserve 2 GB for an eXIf chunk. A chunk running past the end
// would fail to read anyway, so refusing it first changes no result.
bool pngChunksFit(std::span<const std::uint8_t> data) {
  constexpr std::uint8_t imageData[] = {'I', 'D', 'A', 'T'};
  std::size_t at = sizeof(pngSignature);
  while (data.size() - at >= 8) {
    const std::uint64_t length = std::uint64_t{data[at]} << 24 | std::uint64_t{data[at + 1]} << 16 |
                                 std::uint64_t{data[at + 2]} << 8 | std::uint64_t{data[at + 3]};
    if (std::equal(std::begin(imageData), std::end(imageData), data.begin() + static_cast<std::ptrdiff_t>(at) + 4)) {
      return true;
    }
    // Header, data and checksum.
    if (length + 12 > data.size() - at) {
      return false;
    }
    at += static_cast<std::size_t>(length) + 12;
  }
  return false;
}

bool tooLarge(std::int64_t width, std::int64_t height, std::int64_t maximumPixels) {
  return width <= 0 || height <= 0 || width > maximumPixels / height;
}

// ---- PNG

struct PngImageRelease {
  png_image* image;
  ~PngImageRelease() { png_image_free(image); }
};

bool readPng(std::span<const std::uint8_t> data, std::int64_t maximumPixels, ImageFileReader::Sink& sink) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  const PngImageRelease release{&image};
  if (png_image_begin_read_from_memory(&image, data.data(), data.size()) == 0) {
    return false;
  }
  // The header alone has been read: refuse a huge declared size before allocating for it.
  if (tooLarge(image.width, image.height, std::min(maximumPixels, ImageFileReader::maximumPngPixels))) {
    return false;
  }
  image.format = PNG_FORMAT_GRAY;
  const std::size_t width = image.width;
  const std::size_t height = image.height;
  std::vector<std::uint8_t> frame(width * height);
  // Transparent parts are composited over white (the green channel is the grey background).
  const png_color white{255, 255, 255};
  if (png_image_finish_read(&image, &white, frame.data(), static_cast<png_int_32>(width), nullptr) == 0) {
    return false;
  }
  const int w = static_cast<int>(width);
  const int h = static_cast<int>(height);
  sink.begin({w, h, w, h, 1});
  for (int y = 0; y < h; ++y) {
    sink.row(y, frame.data() + static_cast<std::size_t>(y) * width);
  }
  return true;
}

// ---- JPEG

struct JpegErrors {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

[[noreturn]] void jumpBack(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1); }

void stayQuiet(j_common_ptr) {}

// Warnings after which the decoder carries on with pixels it never read: data that ends early
// (the missing rows come out flat grey), entropy codes that do not decode and restart markers out
// of place. Tracing such a picture would outline the damage, so these refuse it. Warnings that
// lose no pixel (stray bytes between segments, an unknown JFIF revision, a broken colour profile)
// leave the picture as it is.
bool losesPixels(int messageCode) {
  switch (messageCode) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC:
      return true;
    default:
      return false;
  }
}

void refuseLostPixels(j_common_ptr info, int level) {
  // A negative level is a warning; others are trace messages.
  if (level < 0 && losesPixels(info->err->msg_code)) {
    jumpBack(info);
  }
}

// Called by the decoder while it reads; refuses files with an abusive number of scans.
void watchScans(j_common_ptr info) {
  if (info->is_decompressor) {
    const auto* decompressor = reinterpret_cast<j_decompress_ptr>(info);
    if (decompressor->input_scan_number > ImageFileReader::maximumScans) {
      jumpBack(info);
    }
  }
}

struct JpegRelease {
  jpeg_decompress_struct* info;
  ~JpegRelease() { jpeg_destroy_decompress(info); }
};

// The orientation of an EXIF block ("Exif\0\0" and a TIFF structure), 1 when it has none.
int exifOrientation(const std::uint8_t* bytes, unsigned int length) {
  ExifData* exif = exif_data_new_from_data(bytes, length);
  if (exif == nullptr) {
    return 1;
  }
  int orientation = 1;
  if (ExifEntry* entry = exif_data_get_entry(exif, EXIF_TAG_ORIENTATION);
      entry != nullptr && entry->format == EXIF_FORMAT_SHORT && entry->components >= 1 && entry->data != nullptr &&
      entry->size >= 2) {
    const int value = exif_get_short(entry->data, exif_data_get_byte_order(exif));
    if (value >= 1 && value <= 8) {
      orientation = value;
    }
  }
  exif_data_unref(exif);
  return orientation;
}

int jpegOrientation(const jpeg_decompress_struct& info) {
  constexpr std::uint8_t exifHeader[] = {'E', 'x', 'i', 'f', 0, 0};
  for (jpeg_saved_marker_ptr marker = info.marker_list; marker != nullptr; marker = marker->next) {
    if (marker->marker == JPEG_APP0 + 1 &&
        startsWith(std::span<const std::uint8_t>(marker->data, marker->data_length), exifHeader)) {
      return exifOrientation(marker->data, marker->data_length);
    }
  }
  return 1;
}

std::uint8_t greyOfCmyk(const JSAMPLE* ink, bool adobeInverted) {
  // Adobe's files store the inks inverted (0 is full ink).
  const int c = adobeInverted ? ink[0] : 255 - ink[0];
  const int m = adobeInverted ? ink[1] : 255 - ink[1];
  const int y = adobeInverted ? ink[2] : 255 - ink[2];
  const int k = adobeInverted ? ink[3] : 255 - ink[3];
  const int luma1000 = 299 * (c * k / 255) + 587 * (m * k / 255) + 114 * (y * k / 255);
  return static_cast<std::uint8_t>((luma1000 + 500) / 1000);
}

// Red, green and blue of a CMYK pixel, as four bytes with an opaque alpha.
void rgbaOfCmyk(const JSAMPLE* ink, bool adobeInverted, std::uint8_t* rgba) {
  const int k = adobeInverted ? ink[3] : 255 - ink[3];
  for (int channel = 0; channel < 3; ++channel) {
    const int paper = adobeInverted ? ink[channel] : 255 - ink[channel];
    rgba[channel] = static_cast<std::uint8_t>((paper * k + 127) / 255);
  }
  rgba[3] = 255;
}

// Exactly one of the two sinks is given: grey rows, or colour rows with an opaque alpha.
bool readJpeg(std::span<const std::uint8_t> data, std::int64_t maximumPixels, std::int64_t maximumSide,
              int reductionTarget, long decoderMemory, ImageFileReader::Sink* greySink,
              ImageFileReader::ColourSink* colourSink) {
  jpeg_decompress_struct info{};
  JpegErrors errors{};
  jpeg_progress_mgr progress{};
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = jumpBack;
  errors.manager.output_message = stayQuiet;
  errors.manager.emit_message = refuseLostPixels;
  progress.progress_monitor = watchScans;
  const JpegRelease release{&info};
  if (setjmp(errors.jump) != 0) {
    return false;
  }
  jpeg_create_decompress(&info);
  info.mem->max_memory_to_use = std::min(decoderMemory, ImageFileReader::maximumDecoderMemory);
  info.progress = &progress;
  jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
  jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
    return false;
  }
  if (tooLarge(info.image_width, info.image_height, maximumPixels) || info.image_width > maximumSide ||
      info.image_height > maximumSide) {
    return false;
  }
  const int orientation = jpegOrientation(info);

  // Decode at 1/2, 1/4 or 1/8 of the size when the picture stays at least as large as needed.
  const JDIMENSION longer = info.image_width > info.image_height ? info.image_width : info.image_height;
  unsigned int denominator = 8;
  while (denominator > 1 && static_cast<std::int64_t>(denominator) * reductionTarget > longer) {
    denominator /= 2;
  }
  info.scale_num = 1;
  info.scale_denom = denominator;
  const bool inks = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = inks ? JCS_CMYK : (colourSink != nullptr ? JCS_EXT_RGBA : JCS_GRAYSCALE);
  const bool adobeInverted = info.saw_Adobe_marker != 0;
  if (jpeg_start_decompress(&info) == FALSE) {
    return false;
  }
  const JDIMENSION width = info.output_width;
  const JDIMENSION components = static_cast<JDIMENSION>(info.output_components);
  const JDIMENSION converted = colourSink != nullptr ? width * 4 : width;
  JSAMPARRAY decoded =
      (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE, width * components, 1);
  JSAMPARRAY conversion = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE, converted, 1);
  const ImageFileReader::Layout layout{static_cast<int>(width), static_cast<int>(info.output_height),
                                       static_cast<int>(info.image_width), static_cast<int>(info.image_height),
                                       orientation};
  if (colourSink != nullptr) {
    colourSink->begin(layout);
  } else {
    greySink->begin(layout);
  }
  while (info.output_scanline < info.output_height) {
    const int y = static_cast<int>(info.output_scanline);
    if (jpeg_read_scanlines(&info, decoded, 1) != 1) {
      return false;
    }
    const JSAMPLE* row = decoded[0];
    if (inks) {
      for (JDIMENSION x = 0; x < width; ++x) {
        if (colourSink != nullptr) {
          rgbaOfCmyk(decoded[0] + x * 4, adobeInverted, conversion[0] + x * 4);
        } else {
          conversion[0][x] = greyOfCmyk(decoded[0] + x * 4, adobeInverted);
        }
      }
      row = conversion[0];
    }
    if (colourSink != nullptr) {
      colourSink->pixels(y, 0, 1, static_cast<int>(width), row);
    } else {
      greySink->row(y, row);
    }
  }
  jpeg_finish_decompress(&info);
  return true;
}

// ---- PNG in colour, row by row

struct PngReadRelease {
  png_structp png;
  png_infop info;
  ~PngReadRelease() { png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr); }
};

struct PngSource {
  std::span<const std::uint8_t> data;
  std::size_t next = 0;
};

void readPngBytes(png_structp png, png_bytep out, std::size_t length) {
  auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
  if (length > source->data.size() - source->next) {
    png_error(png, "truncated");
  }
  std::memcpy(out, source->data.data() + source->next, length);
  source->next += length;
}

[[noreturn]] void pngFailure(png_structp png, png_const_charp) { png_longjmp(png, 1); }

void pngWarning(png_structp, png_const_charp) {}

// The orientation of a PNG's eXIf chunk (a TIFF structure without the JPEG's "Exif" header).
int pngOrientation(png_structp png, png_infop info) {
  png_uint_32 length = 0;
  png_bytep exif = nullptr;
  if (png_get_eXIf_1(png, info, &length, &exif) == 0 || exif == nullptr || length == 0) {
    return 1;
  }
  std::vector<std::uint8_t> block = {'E', 'x', 'i', 'f', 0, 0};
  block.insert(block.end(), exif, exif + length);
  return exifOrientation(block.data(), static_cast<unsigned int>(block.size()));
}

// Reads after libpng's set-up; its errors jump back here. The row buffer lives in the caller's
// frame, so the jump leaves nothing of this frame to release.
bool decodeColourPng(png_structp png, png_infop info, const ImageFileReader::ColourLimits& limits,
                     ImageFileReader::ColourSink& sink, PngSource& source, std::vector<png_byte>& row) {
  if (setjmp(png_jmpbuf(png)) != 0) {
    return false;
  }
  png_set_read_fn(png, &source, readPngBytes);
  // Ancillary chunks (text, colour profiles) are held whole while read: keep them small.
  png_set_chunk_malloc_max(png, 1 << 20);
  png_read_info(png, info);
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int depth = 0;
  int colourType = 0;
  int interlace = 0;
  png_get_IHDR(png, info, &width, &height, &depth, &colourType, &interlace, nullptr, nullptr);
  // The header alone has been read: refuse a huge declared size before allocating for it.
  if (tooLarge(width, height, limits.maximumPixels) || width > static_cast<png_uint_32>(limits.maximumSide) ||
      height > static_cast<png_uint_32>(limits.maximumSide)) {
    return false;
  }
  const int orientation = pngOrientation(png, info);
  // Everything becomes 8-bit RGBA: palettes and small grey depths expanded, a transparent colour
  // turned into alpha, 16 bits scaled down, grey copied to the three channels, opaque alpha added.
  png_set_expand(png);
  png_set_scale_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<std::size_t>(width) * 4) {
    return false;
  }
  row.resize(static_cast<std::size_t>(width) * 4);
  const int w = static_cast<int>(width);
  const int h = static_cast<int>(height);
  sink.begin({w, h, w, h, orientation});
  if (interlace == PNG_INTERLACE_NONE) {
    for (int y = 0; y < h; ++y) {
      png_read_row(png, row.data(), nullptr);
      sink.pixels(y, 0, 1, w, row.data());
    }
    return true;
  }
  // Without libpng's interlace handling, each Adam7 pass is read as the small picture it is, and
  // its pixels go straight to where they belong.
  for (int pass = 0; pass < PNG_INTERLACE_ADAM7_PASSES; ++pass) {
    const int columns = static_cast<int>(PNG_PASS_COLS(width, pass));
    const int rows = static_cast<int>(PNG_PASS_ROWS(height, pass));
    if (columns == 0 || rows == 0) {
      continue;
    }
    for (int r = 0; r < rows; ++r) {
      png_read_row(png, row.data(), nullptr);
      const int y = static_cast<int>(PNG_PASS_START_ROW(pass)) + (r << PNG_PASS_ROW_SHIFT(pass));
      sink.pixels(y, static_cast<int>(PNG_PASS_START_COL(pass)), 1 << PNG_PASS_COL_SHIFT(pass), columns, row.data());
    }
  }
  return true;
}

bool readColourPng(std::span<const std::uint8_t> data, const ImageFileReader::ColourLimits& limits,
                   ImageFileReader::ColourSink& sink) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFailure, pngWarning);
  if (png == nullptr) {
    return false;
  }
  const PngReadRelease release{png, png_create_info_struct(png)};
  if (release.info == nullptr) {
    return false;
  }
  PngSource source{data};
  std::vector<png_byte> row;
  return decodeColourPng(png, release.info, limits, sink, source, row);
}

}  // namespace

bool ImageFileReader::read(std::span<const std::uint8_t> data, std::int64_t maximumPixels, int reductionTarget,
                           Sink& sink) {
  if (startsWith(data, pngSignature)) {
    return pngChunksFit(data) && readPng(data, maximumPixels, sink);
  }
  if (isJpeg(data)) {
    return readJpeg(data, maximumPixels, maximumPixels, reductionTarget, maximumDecoderMemory, &sink, nullptr);
  }
  return false;
}

bool ImageFileReader::readColour(std::span<const std::uint8_t> data, const ColourLimits& limits, ColourSink& sink) {
  if (startsWith(data, pngSignature)) {
    return pngChunksFit(data) && readColourPng(data, limits, sink);
  }
  if (isJpeg(data)) {
    return readJpeg(data, limits.maximumPixels, limits.maximumSide, limits.reductionTarget, limits.decoderMemory,
                    nullptr, &sink);
  }
  return false;
}

}  // namespace zelto
