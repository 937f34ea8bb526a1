#include "ZeltoApp/Photo/UprightThumbnail.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ZeltoImport/Images/InkImage.hpp"
#include "ZeltoTemplates/Support/PictureFiles.hpp"

namespace zelto::uprightThumbnailTests {

std::uint32_t crc32Of(const std::uint8_t* bytes, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= bytes[i];
    for (int bit = 0; bit < 8; ++bit) {
      crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
  }
  return ~crc;
}

void putBigEndian(Bytes& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) {
    bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * (3 - i)));
  }
}

// A small PNG whose header claims width × height pixels, its checksum kept valid.
Bytes pngDeclaring(std::uint32_t width, std::uint32_t height) {
  Bytes png = pngOf(filledPicture(16, 16, {10, 20, 30, 255}));
  putBigEndian(png, 16, width);
  putBigEndian(png, 20, height);
  putBigEndian(png, 29, crc32Of(png.data() + 12, 17));
  return png;
}

// A picture with a little of everything: a gradient, a second tone in stripes and, where asked,
// an alpha ramp.
RgbaImage patterned(int width, int height, bool translucent) {
  RgbaImage picture{width, height, {}};
  picture.rgba.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const auto red = static_cast<std::uint8_t>(255 * x / std::max(width - 1, 1));
      const auto green = static_cast<std::uint8_t>(255 * y / std::max(height - 1, 1));
      const auto blue = static_cast<std::uint8_t>((x / 7 + y / 5) % 2 ? 220 : 30);
      const auto alpha = static_cast<std::uint8_t>(translucent ? 40 + 215 * x / std::max(width - 1, 1) : 255);
      picture.rgba.insert(picture.rgba.end(), {red, green, blue, alpha});
    }
  }
  return picture;
}

bool isRed(const RgbaImage& image, int x, int y) {
  const std::uint8_t* p = image.rgba.data() + (static_cast<std::size_t>(y) * image.width + x) * 4;
  return p[0] > 200 && p[1] < 60 && p[2] < 60;
}

TEST(UprightThumbnailTests, APhotoIsReducedToItsWorkingSizeAndNeverEnlarged) {
  struct Case {
    int width;
    int height;
    int maximumSide;
    int expectedWidth;
    int expectedHeight;
  };
  const Case cases[] = {
      {6000, 4000, 3000, 3000, 2000},
      {300, 200, 3000, 300, 200},
      {4000, 3000, 512, 512, 384},
      {1000, 3, 100, 100, 1},  // the shorter side keeps at least one pixel
  };
  for (const Case& c : cases) {
    const Bytes jpeg = jpegOf(patterned(c.width, c.height, false), JpegKind::rgb, 80);
    const std::optional<RgbaImage> image = uprightThumbnail(jpeg, c.maximumSide);
    ASSERT_TRUE(image) << c.width << " × " << c.height;
    EXPECT_EQ(image->width, c.expectedWidth) << c.width << " × " << c.height;
    EXPECT_EQ(image->height, c.expectedHeight) << c.width << " × " << c.height;
    EXPECT_EQ(image->rgba.size(), static_cast<std::size_t>(c.expectedWidth) * c.expectedHeight * 4);
  }
}

TEST(UprightThumbnailTests, APictureThatFitsComesBackPixelForPixel) {
  const RgbaImage picture = patterned(300, 200, true);
  const std::optional<RgbaImage> image = uprightThumbnail(pngOf(picture), 3000);
  ASSERT_TRUE(image);
  EXPECT_EQ(*image, picture);
}

TEST(UprightThumbnailTests, CellsAverageTheirColourByOpacity) {
  // Left cell: two red and two blue opaque pixels. Right cell: two green opaque pixels and two
  // transparent white ones, which lend the cell no colour but halve its opacity.
  RgbaImage picture = filledPicture(4, 2, {0, 0, 0, 0});
  const std::array<std::array<std::uint8_t, 4>, 8> pixels = {{{255, 0, 0, 255},
                                                              {0, 0, 255, 255},
                                                              {0, 255, 0, 255},
                                                              {255, 255, 255, 0},
                                                              {0, 0, 255, 255},
                                                              {255, 0, 0, 255},
                                                              {255, 255, 255, 0},
                                                              {0, 255, 0, 255}}};
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    std::memcpy(picture.rgba.data() + i * 4, pixels[i].data(), 4);
  }
  const std::optional<RgbaImage> image = uprightThumbnail(pngOf(picture), 2);
  ASSERT_TRUE(image);
  ASSERT_EQ(image->width, 2);
  ASSERT_EQ(image->height, 1);
  EXPECT_EQ(image->rgba, (std::vector<std::uint8_t>{128, 0, 128, 255, 0, 255, 0, 128}));
}

TEST(UprightThumbnailTests, TheOrientationTagTurnsThePhotoUpright) {
  // Stored 400 × 300 with a red mark at its bottom-left corner: turned a quarter clockwise, as
  // orientation 6 asks, the mark lands at the top left of a 300 × 400 picture.
  RgbaImage stored = filledPicture(400, 300, {240, 240, 240, 255});
  for (int y = 250; y < 300; ++y) {
    for (int x = 0; x < 50; ++x) {
      std::memcpy(pixelAt(stored, x, y), std::array<std::uint8_t, 4>{230, 20, 20, 255}.data(), 4);
    }
  }
  const Bytes files[] = {jpegOf(stored, JpegKind::rgb, 95, 6), pngOf(stored, PngOptions{.orientation = 6})};
  for (const Bytes& file : files) {
    const std::optional<RgbaImage> image = uprightThumbnail(file, 3000);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 300);
    EXPECT_EQ(image->height, 400);
    EXPECT_TRUE(isRed(*image, 10, 10));
    EXPECT_FALSE(isRed(*image, 289, 10));
    EXPECT_FALSE(isRed(*image, 10, 389));
    EXPECT_FALSE(isRed(*image, 289, 389));
  }
}

TEST(UprightThumbnailTests, WhatCannotBeReadGivesNothing) {
  const Bytes jpeg = jpegOf(patterned(64, 48, false));
  const std::string text = "Ceci n’est pas une image.";
  const Bytes cases[] = {
      Bytes(text.begin(), text.end()),
      Bytes{},
      Bytes(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() / 2)),
      pngDeclaring(100'000, 100'000),  // refused before anything is allocated for its pixels
      pngDeclaring(40'000, 10),        // a side beyond the limit, however few its pixels
  };
  for (const Bytes& bytes : cases) {
    EXPECT_FALSE(uprightThumbnail(bytes, 3000)) << bytes.size();
  }
  EXPECT_FALSE(uprightThumbnail(jpeg, 0));
}

TEST(UprightThumbnailTests, AtTheTracingSizeItMatchesThePictureDecodedForTracing) {
  struct Sample {
    int width;
    int height;
    std::optional<std::uint16_t> orientation;
    bool png;
  };
  const Sample samples[] = {
      {1024, 768, std::nullopt, false},
      {1025, 769, std::nullopt, false},
      {2048, 1537, std::nullopt, false},
      {2100, 1575, 6, false},
      {1600, 2100, 8, false},
      {1500, 1000, 3, false},
      {1999, 1001, std::nullopt, false},
      {333, 2222, 5, false},
      {4100, 30, std::nullopt, false},
      {700, 700, 2, false},
      {3000, 37, 7, false},
      {1024, 1, 4, false},
      {1200, 900, std::nullopt, true},
      {1025, 2049, 6, true},
      {3001, 17, std::nullopt, true},
      {640, 480, std::nullopt, true},
      {2100, 1050, 8, true},
      {1, 1500, std::nullopt, true},
      {1111, 2222, 5, true},
      {2049, 2049, 3, true},
  };
  for (const Sample& sample : samples) {
    const RgbaImage picture = patterned(sample.width, sample.height, sample.png);
    const Bytes bytes = sample.png ? pngOf(picture, PngOptions{.orientation = sample.orientation})
                                   : jpegOf(picture, JpegKind::rgb, 90, sample.orientation);
    const std::optional<RgbaImage> thumbnail = uprightThumbnail(bytes, InkImage::maximumSide);
    const InkImage traced = InkImage::decode(bytes);
    ASSERT_TRUE(thumbnail) << sample.width << " × " << sample.height;
    EXPECT_EQ(thumbnail->width, traced.width()) << sample.width << " × " << sample.height;
    EXPECT_EQ(thumbnail->height, traced.height()) << sample.width << " × " << sample.height;
  }
}

}  // namespace zelto::uprightThumbnailTests
