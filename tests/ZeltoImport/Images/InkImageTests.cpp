#include "ZeltoImport/Images/InkImage.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include "ZeltoImport/Support/ErrorMatchers.hpp"
#include "ZeltoImport/Tracing/ImageTracer.hpp"
#include "ZeltoTemplates/Support/PictureFiles.hpp"
#include "ZeltoTemplates/Support/ScopedLocale.hpp"

namespace zelto {
namespace inkImageTests {

using E = ProfileImportError;

std::uint8_t at(const std::vector<std::uint8_t>& plane, int width, int x, int y) {
  return plane[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
}

// The bytes of one PNG chunk with its length and checksum.
void appendChunk(Bytes& file, const char* type, const Bytes& data) {
  for (int shift = 24; shift >= 0; shift -= 8) {
    file.push_back(static_cast<std::uint8_t>(data.size() >> shift));
  }
  Bytes body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  file.insert(file.end(), body.begin(), body.end());
  const auto crc = static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size())));
  for (int shift = 24; shift >= 0; shift -= 8) {
    file.push_back(static_cast<std::uint8_t>(crc >> shift));
  }
}

// A grey PNG declaring width × height whose data holds only its first few rows, compressed.
Bytes pngDeclaring(std::uint32_t width, std::uint32_t height) {
  Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes header;
  for (const std::uint32_t side : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8) {
      header.push_back(static_cast<std::uint8_t>(side >> shift));
    }
  }
  header.insert(header.end(), {8, 0, 0, 0, 0});
  appendChunk(file, "IHDR", header);
  const Bytes rows(static_cast<std::size_t>(width + 1) * 3, 0);
  uLongf size = compressBound(static_cast<uLong>(rows.size()));
  Bytes compressed(size);
  compress(compressed.data(), &size, rows.data(), static_cast<uLong>(rows.size()));
  compressed.resize(size);
  appendChunk(file, "IDAT", compressed);
  appendChunk(file, "IEND", {});
  return file;
}

TEST(InkImageTests, FileSizeIsCheckedFirst) {
  const ScopedLocale french("fr_FR");
  // Exactly the limit passes the size test and fails only as an unreadable file.
  EXPECT_EQ(importErrorOf([] { InkImage::decode(Bytes(20971520, 'x')); }), E::malformed(std::nullopt));
  const auto tooLarge = importErrorOf([] { InkImage::decode(Bytes(20971521, 'x')); });
  ASSERT_EQ(tooLarge, E::imageTooLarge(20971521));
  EXPECT_EQ(tooLarge->errorDescription(), "Image trop volumineuse : 20,0 Mo, 20 Mo au plus.");
}

TEST(InkImageTests, BytesThatAreNoPictureAreMalformed) {
  const Bytes png = pngOf(filledPicture(20, 20, {10, 20, 30, 255}));
  const Bytes jpeg = jpegOf(filledPicture(64, 64, {10, 20, 30, 255}));
  const std::string text = "<svg xmlns=\"http://www.w3.org/2000/svg\"/>";
  // The header, then an eXIf chunk claiming 1.9 GB in a file of 45 bytes.
  Bytes claimsHugeChunk(png.begin(), png.begin() + 33);
  claimsHugeChunk.insert(claimsHugeChunk.end(), {0x75, 0, 0, 0x1A, 'e', 'X', 'I', 'f', 'M', 'M', 0, 42});
  const std::vector<Bytes> cases = {
      {},
      Bytes(text.begin(), text.end()),
      Bytes(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2)),
      Bytes(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() / 2)),
      Bytes(png.begin(), png.begin() + 8),
      Bytes(jpeg.begin(), jpeg.begin() + 3),
      claimsHugeChunk,
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(importErrorOf([&] { InkImage::decode(cases[i]); }), E::malformed(std::nullopt)) << "case " << i;
  }
}

// A photograph-like picture: a black disc of radius 60 on a grainy light background, 240 × 180,
// so that the compressed data runs evenly through the whole file.
RgbaImage grainyDisc() {
  RgbaImage picture = filledPicture(240, 180, {255, 255, 255, 255});
  std::uint32_t grain = 12345;
  for (int y = 0; y < 180; ++y) {
    for (int x = 0; x < 240; ++x) {
      grain = grain * 1103515245u + 12345u;
      const bool inDisc = (x - 120) * (x - 120) + (y - 90) * (y - 90) < 60 * 60;
      const auto level = static_cast<std::uint8_t>((inDisc ? 10 : 230) + (grain >> 16) % 16);
      std::copy_n(std::array<std::uint8_t, 4>{level, level, level, 255}.begin(), 4, pixelAt(picture, x, y));
    }
  }
  return picture;
}

TEST(InkImageTests, PicturesCutShortAreRefusedWhileWholeOnesTrace) {
  const RgbaImage picture = grainyDisc();
  struct Case {
    const char* name;
    Bytes file;
  };
  const Case cases[] = {
      {"PNG", pngOf(picture, {PngKind::rgb, false, {}})},
      {"interlaced PNG", pngOf(picture, {PngKind::grey, true, {}})},
      {"JPEG", jpegOf(picture, JpegKind::rgb, 90)},
      {"grey JPEG", jpegOf(picture, JpegKind::grey, 90)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The whole file traces to the one disc, of about its drawn area in pixels.
    const InkImage whole = InkImage::decode(c.file);
    ASSERT_EQ(whole.width(), 240);
    const TracedImage traced = ImageTracer::trace(whole, ImageTracer::suggestedSettings(whole));
    ASSERT_EQ(traced.contours.size(), 1u);
    EXPECT_NEAR(std::abs(traced.profile(std::nullopt, std::nullopt).signedArea().value), 3.14159 * 60 * 60, 150);
    // Cut anywhere in its pixel data, it is refused rather than traced with the rows it lost.
    for (const double kept : {0.45, 0.5, 0.9}) {
      const Bytes cut(c.file.begin(), c.file.begin() + static_cast<std::ptrdiff_t>(c.file.size() * kept));
      EXPECT_EQ(importErrorOf([&] { InkImage::decode(cut); }), E::malformed(std::nullopt)) << "kept " << kept;
    }
  }
  // Stray bytes between two header segments (here after the JFIF segment that follows the start
  // marker) make the decoder warn, yet no pixel is lost: the picture is kept as it is.
  const Bytes jpeg = jpegOf(picture, JpegKind::rgb, 90);
  ASSERT_EQ(jpeg[3], 0xE0);
  Bytes stray = jpeg;
  stray.insert(stray.begin() + 4 + (jpeg[4] << 8 | jpeg[5]), {0x12, 0x34, 0x56});
  EXPECT_EQ(InkImage::decode(stray), InkImage::decode(jpeg));
}

TEST(InkImageTests, EveryEncodingGivesTheSamePlanes) {
  // Left half black, right half white, opaque: a size that fills whole JPEG blocks.
  RgbaImage picture = filledPicture(16, 16, {255, 255, 255, 255});
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      std::copy_n(std::array<std::uint8_t, 4>{0, 0, 0, 255}.begin(), 4, pixelAt(picture, x, y));
    }
  }
  struct Case {
    const char* name;
    Bytes file;
    int tolerance;  // JPEG blurs the edge between the halves
  };
  std::vector<Case> cases;
  for (const bool interlaced : {false, true}) {
    for (const PngKind kind :
         {PngKind::rgba, PngKind::rgb, PngKind::grey, PngKind::greyAlpha, PngKind::palette, PngKind::rgba16}) {
      cases.push_back({interlaced ? "interlaced PNG" : "PNG", pngOf(picture, {kind, interlaced, {}}), 0});
    }
  }
  for (const JpegKind kind : {JpegKind::rgb, JpegKind::grey, JpegKind::cmyk}) {
    cases.push_back({"JPEG", jpegOf(picture, kind), 40});
  }
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(std::string(cases[i].name) + " case " + std::to_string(i));
    const InkImage image = InkImage::decode(cases[i].file);
    ASSERT_EQ(image.width(), 16);
    ASSERT_EQ(image.height(), 16);
    EXPECT_FALSE(image.opacity().has_value());
    for (int y = 0; y < 16; ++y) {
      // Away from the edge, where JPEG's blocks keep the levels.
      EXPECT_NEAR(at(image.luminance(), 16, 2, y), 0, cases[i].tolerance);
      EXPECT_NEAR(at(image.luminance(), 16, 13, y), 255, cases[i].tolerance);
    }
  }
}

TEST(InkImageTests, LuminanceOverWhiteAndOpacity) {
  // Transparent, opaque black, red, green, blue, half-transparent black.
  const std::vector<std::array<std::uint8_t, 4>> colours = {{0, 0, 0, 0},     {0, 0, 0, 255},   {255, 0, 0, 255},
                                                            {0, 255, 0, 255}, {0, 0, 255, 255}, {0, 0, 0, 128}};
  const std::vector<std::uint8_t> luminance = {255, 0, 54, 182, 18, 127};
  const std::vector<std::uint8_t> opacity = {0, 255, 255, 255, 255, 128};
  RgbaImage picture = filledPicture(6, 1, {0, 0, 0, 0});
  for (int x = 0; x < 6; ++x) {
    std::copy_n(colours[static_cast<std::size_t>(x)].begin(), 4, pixelAt(picture, x, 0));
  }
  const InkImage decoded = InkImage::decode(pngOf(picture));
  EXPECT_EQ(decoded.luminance(), luminance);
  EXPECT_EQ(decoded.opacity(), opacity);
  // A bitmap comes premultiplied: half-transparent black is (0, 0, 0, 128) as well.
  EXPECT_EQ(InkImage::fromPremultiplied(6, 1, picture.rgba), decoded);
}

TEST(InkImageTests, OpacityStaysOnlyForRealTransparency) {
  struct Case {
    const char* name;
    std::uint8_t background;
    std::uint8_t drawing;
    bool keeps;
  };
  const Case cases[] = {
      {"opaque", 255, 255, false},
      {"nearly opaque everywhere", 250, 255, false},
      {"transparent background, opaque drawing", 0, 255, true},
      {"slightly translucent background", 249, 255, true},
      {"all but invisible", 0, 5, false},
      {"a faint drawing", 0, 6, true},
  };
  for (const Case& c : cases) {
    RgbaImage picture = filledPicture(8, 8, {255, 255, 255, c.background});
    for (int y = 2; y < 6; ++y) {
      for (int x = 2; x < 6; ++x) {
        std::copy_n(std::array<std::uint8_t, 4>{0, 0, 0, c.drawing}.begin(), 4, pixelAt(picture, x, y));
      }
    }
    const InkImage image = InkImage::decode(pngOf(picture));
    EXPECT_EQ(image.opacity().has_value(), c.keeps) << c.name;
    if (c.keeps) {
      EXPECT_EQ(at(*image.opacity(), 8, 3, 3), c.drawing) << c.name;
      EXPECT_EQ(at(*image.opacity(), 8, 0, 0), c.background) << c.name;
    }
  }
}

TEST(InkImageTests, OrientationTagsTurnThePictureUpright) {
  // One black pixel at (1, 0) of a 4 × 2 picture, and where each orientation puts it.
  struct Case {
    std::uint16_t orientation;
    int width;
    int height;
    int x;
    int y;
  };
  const Case cases[] = {{1, 4, 2, 1, 0}, {2, 4, 2, 2, 0}, {3, 4, 2, 2, 1}, {4, 4, 2, 1, 1},
                        {5, 2, 4, 0, 1}, {6, 2, 4, 1, 1}, {7, 2, 4, 1, 2}, {8, 2, 4, 0, 2}};
  RgbaImage picture = filledPicture(4, 2, {255, 255, 255, 255});
  std::copy_n(std::array<std::uint8_t, 4>{0, 0, 0, 255}.begin(), 4, pixelAt(picture, 1, 0));
  for (const Case& c : cases) {
    const InkImage image = InkImage::decode(pngOf(picture, {PngKind::rgb, false, c.orientation}));
    ASSERT_EQ(image.width(), c.width) << "orientation " << c.orientation;
    ASSERT_EQ(image.height(), c.height) << "orientation " << c.orientation;
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        EXPECT_EQ(at(image.luminance(), c.width, x, y), x == c.x && y == c.y ? 0 : 255)
            << "orientation " << c.orientation << " at " << x << ", " << y;
      }
    }
  }
}

TEST(InkImageTests, LargePhotographsAreReducedAndTurned) {
  // 4000 × 3000, white with a black square in the bottom-left corner.
  RgbaImage photograph = filledPicture(4000, 3000, {255, 255, 255, 255});
  for (int y = 2600; y < 3000; ++y) {
    for (int x = 0; x < 400; ++x) {
      std::copy_n(std::array<std::uint8_t, 4>{0, 0, 0, 255}.begin(), 4, pixelAt(photograph, x, y));
    }
  }
  const InkImage level = InkImage::decode(jpegOf(photograph, JpegKind::rgb, 85));
  EXPECT_EQ(level.width(), 1024);
  EXPECT_EQ(level.height(), 768);
  EXPECT_LT(at(level.luminance(), 1024, 0, 767), 20);
  EXPECT_GT(at(level.luminance(), 1024, 0, 0), 235);

  const InkImage turned = InkImage::decode(jpegOf(photograph, JpegKind::rgb, 85, 6));
  EXPECT_EQ(turned.width(), 768);
  EXPECT_EQ(turned.height(), 1024);
  // Turned a quarter clockwise: the original's bottom-left corner is now the top-left one.
  EXPECT_LT(at(turned.luminance(), 768, 0, 0), 20);
  for (const auto& [x, y] : {std::pair{767, 0}, std::pair{0, 1023}, std::pair{767, 1023}}) {
    EXPECT_GT(at(turned.luminance(), 768, x, y), 235) << x << ", " << y;
  }
}

TEST(InkImageTests, ReductionAveragesAreasAndKeepsProportions) {
  // 2048 × 4 columns alternating black and white: every cell averages to mid grey.
  RgbaImage stripes = filledPicture(2048, 4, {255, 255, 255, 255});
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 2048; x += 2) {
      std::copy_n(std::array<std::uint8_t, 4>{0, 0, 0, 255}.begin(), 4, pixelAt(stripes, x, y));
    }
  }
  const InkImage image = InkImage::decode(pngOf(stripes, {PngKind::grey, true, {}}));
  EXPECT_EQ(image.width(), 1024);
  EXPECT_EQ(image.height(), 2);
  for (const std::uint8_t value : image.luminance()) {
    EXPECT_EQ(value, 128);
  }
}

TEST(InkImageTests, DeclaredSizesBeyondTheLimitsAreRefused) {
  // Longest accepted side: a 32768 × 1 strip decodes, one pixel longer does not.
  const Bytes longest = pngOf(filledPicture(32768, 1, {0, 0, 0, 255}), {PngKind::grey, false, {}});
  const InkImage strip = InkImage::decode(longest);
  EXPECT_EQ(strip.width(), 1024);
  EXPECT_EQ(strip.height(), 1);
  for (const auto& size : {std::pair{32769u, 1u}, std::pair{10001u, 10000u}, std::pair{60000u, 60000u}}) {
    EXPECT_EQ(importErrorOf([&] { InkImage::decode(pngDeclaring(size.first, size.second)); }),
              E::malformed(std::nullopt))
        << size.first << " × " << size.second;
  }
}

TEST(InkImageTests, LowerDecodeLimitsRefuseAndReduceSooner) {
  const Bytes picture = pngOf(filledPicture(300, 200, {0, 0, 0, 255}), {PngKind::grey, false, {}});
  const Bytes wide = pngOf(filledPicture(2000, 1000, {0, 0, 0, 255}), {PngKind::grey, false, {}});
  struct Case {
    const Bytes* file;
    InkImage::DecodeLimits limits;
    std::optional<std::pair<int, int>> size;  // none when refused
  };
  const Case cases[] = {
      {&picture, {60'000, 4096, 64}, std::pair{64, 43}},
      {&picture, {59'999, 4096, 64}, std::nullopt},
      {&picture, {60'000, 299, 64}, std::nullopt},
      // Limits above the application's are capped at them.
      {&wide, {1'000'000'000, 1'000'000, 5000}, std::pair{1024, 512}},
      {&picture, {60'000, 4096, 0}, std::pair{1, 1}},
  };
  for (const Case& c : cases) {
    const std::string label = std::to_string(c.limits.maximumDeclaredPixels) + " px, side " +
                              std::to_string(c.limits.maximumDeclaredSide) + ", to " +
                              std::to_string(c.limits.maximumSide);
    if (!c.size) {
      EXPECT_EQ(importErrorOf([&] { InkImage::decode(*c.file, c.limits); }), E::malformed(std::nullopt)) << label;
      continue;
    }
    const InkImage image = InkImage::decode(*c.file, c.limits);
    EXPECT_EQ(std::pair(image.width(), image.height()), *c.size) << label;
    EXPECT_EQ(image.luminance().front(), 0) << label;
  }
}

#ifndef ZELTO_SANITIZED
// The sanitizers reserve terabytes of address space, so the limit is tried without them.
TEST(InkImageTests, AHugeDeclaredPictureAllocatesNothingForItself) {
  const Bytes file = pngDeclaring(60000, 60000);
  ASSERT_LT(file.size(), 8000u);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit limit{512UL << 20, 512UL << 20};
    setrlimit(RLIMIT_AS, &limit);
    try {
      InkImage::decode(file);
    } catch (const ProfileImportError& error) {
      _exit(error == E::malformed(std::nullopt) ? 0 : 2);
    } catch (...) {
      _exit(3);
    }
    _exit(4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}
#endif

TEST(InkImageTests, BitmapsOfImpossibleSizesAreMalformed) {
  const Bytes pixel = {0, 0, 0, 255};
  EXPECT_EQ(importErrorOf([&] { InkImage::fromPremultiplied(0, 1, {}); }), E::malformed(std::nullopt));
  EXPECT_EQ(importErrorOf([&] { InkImage::fromPremultiplied(2, 1, pixel); }), E::malformed(std::nullopt));
  EXPECT_EQ(importErrorOf([&] { InkImage::fromPremultiplied(4097, 1, Bytes(4097 * 4, 255)); }),
            E::malformed(std::nullopt));
  EXPECT_EQ(InkImage::fromPremultiplied(4096, 1, Bytes(4096 * 4, 255)).width(), 4096);
}

TEST(InkImageTests, FileExtensions) {
  EXPECT_EQ(InkImage::fileExtensions(), (std::set<std::string>{"png", "jpg", "jpeg"}));
}

}  // namespace inkImageTests
}  // namespace zelto
