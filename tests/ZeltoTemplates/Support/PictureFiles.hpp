#pragma once

// PNG and JPEG files made in memory with libpng and libjpeg, in the encodings a decoder meets.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include "ZeltoTemplates/Model/RgbaImage.hpp"

namespace zelto {

using Bytes = std::vector<std::uint8_t>;

// A picture of one straight R, G, B, A colour.
inline RgbaImage filledPicture(int width, int height, std::array<std::uint8_t, 4> colour) {
  RgbaImage picture{width, height, {}};
  picture.rgba.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  for (int i = 0; i < width * height; ++i) {
    picture.rgba.insert(picture.rgba.end(), colour.begin(), colour.end());
  }
  return picture;
}

// The four bytes of pixel (x, y).
inline std::uint8_t* pixelAt(RgbaImage& picture, int x, int y) {
  return picture.rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) + x) * 4;
}

// A minimal EXIF TIFF structure holding only an orientation, big-endian; with the JPEG's
// "Exif\0\0" header when `jpegHeader`.
inline Bytes exifWithOrientation(std::uint16_t orientation, bool jpegHeader) {
  Bytes tiff = {'M',
                'M',
                0,
                42,
                0,
                0,
                0,
                8,  // header, first directory at 8
                0,
                1,  // one entry
                0x01,
                0x12,
                0,
                3,
                0,
                0,
                0,
                1,  // orientation, SHORT, count 1
                static_cast<std::uint8_t>(orientation >> 8),
                static_cast<std::uint8_t>(orientation),
                0,
                0,
                0,
                0,
                0,
                0};  // no next directory
  if (jpegHeader) {
    tiff.insert(tiff.begin(), {'E', 'x', 'i', 'f', 0, 0});
  }
  return tiff;
}

enum class PngKind { rgba, rgb, grey, greyAlpha, palette, rgba16 };

struct PngOptions {
  PngKind kind = PngKind::rgba;
  bool interlaced = false;
  std::optional<std::uint16_t> orientation;
};

inline void appendPngBytes(png_structp png, png_bytep data, std::size_t length) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

inline void flushNothing(png_structp) {}

// The picture in the given encoding; grey kinds take the red channel, the palette holds every
// distinct colour (at most 256) with its alpha.
inline Bytes pngOf(const RgbaImage& picture, const PngOptions& options = {}) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, appendPngBytes, flushNothing);
  int colourType = PNG_COLOR_TYPE_RGBA;
  int channels = 4;
  int depth = 8;
  switch (options.kind) {
    case PngKind::rgba:
      break;
    case PngKind::rgba16:
      depth = 16;
      break;
    case PngKind::rgb:
      colourType = PNG_COLOR_TYPE_RGB;
      channels = 3;
      break;
    case PngKind::grey:
      colourType = PNG_COLOR_TYPE_GRAY;
      channels = 1;
      break;
    case PngKind::greyAlpha:
      colourType = PNG_COLOR_TYPE_GRAY_ALPHA;
      channels = 2;
      break;
    case PngKind::palette:
      colourType = PNG_COLOR_TYPE_PALETTE;
      channels = 1;
      break;
  }
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), depth,
               colourType, options.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  std::vector<std::array<std::uint8_t, 4>> palette;
  const std::size_t count = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
  Bytes indices(count);
  if (options.kind == PngKind::palette) {
    for (std::size_t i = 0; i < count; ++i) {
      const std::array<std::uint8_t, 4> colour = {picture.rgba[i * 4], picture.rgba[i * 4 + 1], picture.rgba[i * 4 + 2],
                                                  picture.rgba[i * 4 + 3]};
      auto found = std::find(palette.begin(), palette.end(), colour);
      if (found == palette.end()) {
        palette.push_back(colour);
        found = palette.end() - 1;
      }
      indices[i] = static_cast<std::uint8_t>(found - palette.begin());
    }
    std::vector<png_color> colours;
    Bytes alphas;
    for (const auto& colour : palette) {
      colours.push_back({colour[0], colour[1], colour[2]});
      alphas.push_back(colour[3]);
    }
    png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
    png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
  }
  Bytes exif;
  if (options.orientation) {
    exif = exifWithOrientation(*options.orientation, false);
    png_set_eXIf_1(png, info, static_cast<png_uint_32>(exif.size()), exif.data());
  }
  png_write_info(png, info);
  const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * channels * (depth / 8);
  std::vector<Bytes> rows(static_cast<std::size_t>(picture.height), Bytes(rowBytes));
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t x = i % static_cast<std::size_t>(picture.width);
    Bytes& row = rows[i / static_cast<std::size_t>(picture.width)];
    const std::uint8_t* pixel = picture.rgba.data() + i * 4;
    if (options.kind == PngKind::palette) {
      row[x] = indices[i];
    } else if (depth == 16) {
      for (int c = 0; c < 4; ++c) {
        row[x * 8 + c * 2] = row[x * 8 + c * 2 + 1] = pixel[c];  // v·257: the same value in 16 bits
      }
    } else {
      const int sources[4][4] = {{0}, {0, 3}, {0, 1, 2}, {0, 1, 2, 3}};
      for (int c = 0; c < channels; ++c) {
        row[x * channels + c] = pixel[sources[channels - 1][c]];
      }
    }
  }
  std::vector<png_bytep> pointers;
  for (Bytes& row : rows) {
    pointers.push_back(row.data());
  }
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

enum class JpegKind { rgb, grey, cmyk };

// The picture as a JPEG (alpha dropped; grey takes the red channel; CMYK is written the Adobe way,
// inverted, as Photoshop does).
inline Bytes jpegOf(const RgbaImage& picture, JpegKind kind = JpegKind::rgb, int quality = 95,
                    std::optional<std::uint16_t> orientation = std::nullopt) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(picture.width);
  info.image_height = static_cast<JDIMENSION>(picture.height);
  const int components = kind == JpegKind::grey ? 1 : kind == JpegKind::rgb ? 3 : 4;
  info.input_components = components;
  info.in_color_space = kind == JpegKind::grey ? JCS_GRAYSCALE : kind == JpegKind::rgb ? JCS_RGB : JCS_CMYK;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  if (orientation) {
    const Bytes exif = exifWithOrientation(*orientation, true);
    jpeg_write_marker(&info, JPEG_APP0 + 1, exif.data(), static_cast<unsigned int>(exif.size()));
  }
  std::vector<JSAMPLE> row(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(components));
  while (info.next_scanline < info.image_height) {
    for (int x = 0; x < picture.width; ++x) {
      const std::uint8_t* pixel =
          picture.rgba.data() + (static_cast<std::size_t>(info.next_scanline) * picture.width + x) * 4;
      JSAMPLE* out = row.data() + static_cast<std::size_t>(x) * components;
      if (kind == JpegKind::cmyk) {
        // Inverted inks: full ink is 0. Red, green and blue of the paper through k = 0.
        out[0] = pixel[0];
        out[1] = pixel[1];
        out[2] = pixel[2];
        out[3] = 255;
      } else {
        std::copy(pixel, pixel + components, out);
      }
    }
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  Bytes bytes(buffer, buffer + size);
  std::free(buffer);
  return bytes;
}

}  // namespace zelto
