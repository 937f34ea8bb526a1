#include "ZeltoGeometry/Fonts/FontLibrary.hpp"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace zelto {

namespace {

struct Alias {
  std::string_view requested;
  std::string_view installed;
};

// Faces of the platform the designs were drawn on, mapped to the closest installed open faces of
// similar metrics and weight.
constexpr std::array aliases{
    Alias{"Helvetica", "NimbusSans-Regular"},
    Alias{"Helvetica-Bold", "NimbusSans-Bold"},
    Alias{"Helvetica-Oblique", "NimbusSans-Italic"},
    Alias{"Helvetica-BoldOblique", "NimbusSans-BoldItalic"},
    Alias{"Helvetica-Light", "NimbusSans-Regular"},
    Alias{"Helvetica-LightOblique", "NimbusSans-Italic"},
    Alias{"Avenir-Light", "URWGothic-Book"},
    Alias{"Avenir-LightOblique", "URWGothic-BookOblique"},
    Alias{"Avenir-Book", "URWGothic-Book"},
    Alias{"Avenir-BookOblique", "URWGothic-BookOblique"},
    Alias{"Avenir-Roman", "URWGothic-Book"},
    Alias{"Avenir-Oblique", "URWGothic-BookOblique"},
    Alias{"Avenir-Medium", "URWGothic-Book"},
    Alias{"Avenir-MediumOblique", "URWGothic-BookOblique"},
    Alias{"Avenir-Heavy", "URWGothic-Demi"},
    Alias{"Avenir-HeavyOblique", "URWGothic-DemiOblique"},
    Alias{"Avenir-Black", "URWGothic-Demi"},
    Alias{"Avenir-BlackOblique", "URWGothic-DemiOblique"},
    Alias{".AppleSystemUIFont", "DejaVuSans"},
    Alias{".AppleSystemUIFontBold", "DejaVuSans-Bold"},
    Alias{".AppleSystemUIFontEmphasized", "DejaVuSans-Bold"},
    Alias{".SFNS-Regular", "DejaVuSans"},
    Alias{".SFNS-Semibold", "DejaVuSans-Bold"},
    Alias{".SFNS-Bold", "DejaVuSans-Bold"},
};

struct PatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct FontSetDeleter {
  void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
struct ObjectSetDeleter {
  void operator()(FcObjectSet* set) const { FcObjectSetDestroy(set); }
};
struct CharSetDeleter {
  void operator()(FcCharSet* set) const { FcCharSetDestroy(set); }
};
using PatternPointer = std::unique_ptr<FcPattern, PatternDeleter>;
using FontSetPointer = std::unique_ptr<FcFontSet, FontSetDeleter>;
using ObjectSetPointer = std::unique_ptr<FcObjectSet, ObjectSetDeleter>;
using CharSetPointer = std::unique_ptr<FcCharSet, CharSetDeleter>;

const FcChar8* fcText(const char* text) { return reinterpret_cast<const FcChar8*>(text); }

std::optional<std::string> stringProperty(const FcPattern* pattern, const char* object) {
  FcChar8* value = nullptr;
  if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || value == nullptr) {
    return std::nullopt;
  }
  return std::string(reinterpret_cast<const char*>(value));
}

bool isOutlineFace(const FcPattern* pattern) {
  FcBool outline = FcFalse;
  return FcPatternGetBool(pattern, FC_OUTLINE, 0, &outline) == FcResultMatch && outline == FcTrue;
}

// The file, index and PostScript name of a font pattern, when it names a readable outline face.
std::optional<FontFile> fontFile(const FcPattern* pattern) {
  if (!isOutlineFace(pattern)) {
    return std::nullopt;
  }
  std::optional<std::string> path = stringProperty(pattern, FC_FILE);
  std::optional<std::string> name = stringProperty(pattern, FC_POSTSCRIPT_NAME);
  int index = 0;
  if (!path || path->empty() || !name || FcPatternGetInteger(pattern, FC_INDEX, 0, &index) != FcResultMatch) {
    return std::nullopt;
  }
  return FontFile{std::move(*path), static_cast<std::int32_t>(index), std::move(*name)};
}

// Lower is better: formats whose layout tables the shaper reads come first.
int formatRank(const FcPattern* pattern) {
  const std::optional<std::string> format = stringProperty(pattern, FC_FONTFORMAT);
  if (format == "CFF" || format == "TrueType") {
    return 0;
  }
  if (format == "Type 1") {
    return 1;
  }
  return 2;
}

bool fontconfigReady() { return FcInit() == FcTrue; }

// Every character some installed outline face draws, gathered once: a character outside it has no
// fallback, and saying so takes no search.
const FcCharSet* installedCoverage() {
  static const CharSetPointer coverage = [] {
    CharSetPointer all(FcCharSetCreate());
    PatternPointer pattern(FcPatternCreate());
    ObjectSetPointer objects(FcObjectSetBuild(FC_CHARSET, FC_OUTLINE, static_cast<char*>(nullptr)));
    if (!all || !pattern || !objects) return all;
    const FontSetPointer faces(FcFontList(nullptr, pattern.get(), objects.get()));
    for (int i = 0; faces && i < faces->nfont; ++i) {
      FcCharSet* drawn = nullptr;
      if (isOutlineFace(faces->fonts[i]) &&
          FcPatternGetCharSet(faces->fonts[i], FC_CHARSET, 0, &drawn) == FcResultMatch && drawn != nullptr) {
        FcCharSetMerge(all.get(), drawn, nullptr);
      }
    }
    return all;
  }();
  return coverage.get();
}

}  // namespace

std::string_view FontLibrary::installedName(std::string_view postScriptName) {
  for (const Alias& alias : aliases) {
    if (alias.requested == postScriptName) {
      return alias.installed;
    }
  }
  return postScriptName;
}

std::optional<FontFile> FontLibrary::locate(std::string_view postScriptName) {
  const std::string wanted(installedName(postScriptName));
  if (wanted.empty() || wanted.find('\0') != std::string::npos || !fontconfigReady()) {
    return std::nullopt;
  }
  PatternPointer pattern(FcPatternCreate());
  ObjectSetPointer objects(
      FcObjectSetBuild(FC_FILE, FC_INDEX, FC_POSTSCRIPT_NAME, FC_FONTFORMAT, FC_OUTLINE, static_cast<char*>(nullptr)));
  if (!pattern || !objects || !FcPatternAddString(pattern.get(), FC_POSTSCRIPT_NAME, fcText(wanted.c_str()))) {
    return std::nullopt;
  }
  FontSetPointer fonts(FcFontList(nullptr, pattern.get(), objects.get()));
  if (!fonts) {
    return std::nullopt;
  }
  std::optional<FontFile> best;
  int bestRank = 0;
  for (int i = 0; i < fonts->nfont; ++i) {
    const FcPattern* candidate = fonts->fonts[i];
    std::optional<FontFile> file = fontFile(candidate);
    // fontconfig compares names without regard to case; the face must carry the name exactly.
    if (!file || file->postScriptName != wanted) {
      continue;
    }
    const int rank = formatRank(candidate);
    if (!best || rank < bestRank ||
        (rank == bestRank && std::tie(file->path, file->faceIndex) < std::tie(best->path, best->faceIndex))) {
      best = std::move(file);
      bestRank = rank;
    }
  }
  return best;
}

std::optional<FontFile> FontLibrary::fallback(const std::u32string& codePoints) {
  // Asking fontconfig costs milliseconds, and a text in a script no installed face draws asks for
  // every character: answers, found or not, are kept for the process, within a bound.
  static std::mutex mutex;
  static std::map<std::u32string, std::optional<FontFile>> answers;
  constexpr std::size_t mostAnswers = 4096;
  {
    const std::lock_guard<std::mutex> lock(mutex);
    if (const auto known = answers.find(codePoints); known != answers.end()) {
      return known->second;
    }
  }
  std::optional<FontFile> answer = searchFallback(codePoints);
  const std::lock_guard<std::mutex> lock(mutex);
  if (answers.size() >= mostAnswers) {
    answers.clear();
  }
  answers.emplace(codePoints, answer);
  return answer;
}

std::optional<FontFile> FontLibrary::searchFallback(const std::u32string& codePoints) {
  if (codePoints.empty() || !fontconfigReady()) {
    return std::nullopt;
  }
  const FcCharSet* installed = installedCoverage();
  if (installed == nullptr || !std::all_of(codePoints.begin(), codePoints.end(), [installed](char32_t codePoint) {
        return FcCharSetHasChar(installed, codePoint) == FcTrue;
      })) {
    return std::nullopt;
  }
  CharSetPointer wanted(FcCharSetCreate());
  PatternPointer pattern(FcPatternCreate());
  if (!wanted || !pattern) {
    return std::nullopt;
  }
  for (char32_t codePoint : codePoints) {
    if (!FcCharSetAddChar(wanted.get(), codePoint)) {
      return std::nullopt;
    }
  }
  if (!FcPatternAddCharSet(pattern.get(), FC_CHARSET, wanted.get()) ||
      !FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue) || !FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue) ||
      !FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern)) {
    return std::nullopt;
  }
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  FontSetPointer sorted(FcFontSort(nullptr, pattern.get(), FcTrue, nullptr, &result));
  if (!sorted) {
    return std::nullopt;
  }
  for (int i = 0; i < sorted->nfont; ++i) {
    const FcPattern* candidate = sorted->fonts[i];
    FcCharSet* coverage = nullptr;
    if (FcPatternGetCharSet(candidate, FC_CHARSET, 0, &coverage) != FcResultMatch || coverage == nullptr ||
        !FcCharSetIsSubset(wanted.get(), coverage)) {
      continue;
    }
    if (std::optional<FontFile> file = fontFile(candidate)) {
      return file;
    }
  }
  return std::nullopt;
}

}  // namespace zelto
