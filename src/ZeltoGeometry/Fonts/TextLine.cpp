#include "ZeltoGeometry/Fonts/TextLine.hpp"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "ZeltoGeometry/Fonts/FontFace.hpp"
#include "ZeltoGeometry/GeometryError.hpp"

namespace zelto {

namespace {

struct BufferDeleter {
  void operator()(hb_buffer_t* buffer) const { hb_buffer_destroy(buffer); }
};
using BufferPointer = std::unique_ptr<hb_buffer_t, BufferDeleter>;

// A span of the text, in bytes, shaped with one face.
struct Segment {
  unsigned start = 0;
  unsigned length = 0;
  std::size_t font = 0;  // index into the line's faces, 0 the requested one
};

// One cluster of the primary shaping: its bytes, its characters and whether the face lacks one.
struct Cluster {
  unsigned start = 0;
  unsigned end = 0;
  std::u32string codePoints;
  bool missing = false;
};

BufferPointer newBuffer(std::string_view text, unsigned start, unsigned length) {
  BufferPointer buffer(hb_buffer_create());
  // The whole text is the context, so that shaping at a segment's edges sees its neighbours.
  hb_buffer_add_utf8(buffer.get(), text.data(), static_cast<int>(text.size()), start, static_cast<int>(length));
  return buffer;
}

// Shapes the segment and appends its drawn glyphs to `runs`, advancing the pen.
void appendRun(std::string_view text, const Segment& segment, const Font& font,
               const hb_segment_properties_t& properties, double& penX, std::vector<TextLine::Run>& runs) {
  BufferPointer buffer = newBuffer(text, segment.start, segment.length);
  hb_buffer_set_segment_properties(buffer.get(), &properties);
  hb_shape(font.face().shaper, buffer.get(), nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer.get(), &count);
  const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer.get(), &count);
  // The shaper's values are 1/64 design unit.
  const double scale = font.millimetersPerUnit() / 64.0;
  TextLine::Run run{font, {}, {}, segment.start, segment.length};
  double penY = 0.0;
  for (unsigned i = 0; i < count; ++i) {
    // Glyph 0 is the face's "missing character" box, not a drawing of the text.
    if (infos[i].codepoint != 0) {
      run.glyphs.push_back(infos[i].codepoint);
      run.positions.push_back(Point2D{penX + positions[i].x_offset * scale, penY + positions[i].y_offset * scale});
    }
    penX += positions[i].x_advance * scale;
    penY += positions[i].y_advance * scale;
  }
  if (!run.glyphs.empty()) {
    runs.push_back(std::move(run));
  }
}

}  // namespace

TextLine::TextLine(std::string_view text, const Font& font) {
  if (text.size() > static_cast<std::size_t>(INT_MAX)) {
    throw GeometryError::invalidParameter("string", "est trop long.");
  }
  if (text.empty()) {
    return;
  }
  const auto length = static_cast<unsigned>(text.size());
  BufferPointer buffer = newBuffer(text, 0, length);
  hb_buffer_guess_segment_properties(buffer.get());
  hb_segment_properties_t properties;
  hb_buffer_get_segment_properties(buffer.get(), &properties);

  // Before shaping, the buffer holds the decoded characters with their byte offsets.
  unsigned characterCount = 0;
  const hb_glyph_info_t* characterInfos = hb_buffer_get_glyph_infos(buffer.get(), &characterCount);
  const std::vector<hb_glyph_info_t> characters(characterInfos, characterInfos + characterCount);

  hb_shape(font.face().shaper, buffer.get(), nullptr, 0);
  unsigned glyphCount = 0;
  const hb_glyph_info_t* glyphs = hb_buffer_get_glyph_infos(buffer.get(), &glyphCount);

  std::vector<unsigned> starts;
  std::vector<unsigned> missingStarts;
  for (unsigned i = 0; i < glyphCount; ++i) {
    starts.push_back(glyphs[i].cluster);
    if (glyphs[i].codepoint == 0) {
      missingStarts.push_back(glyphs[i].cluster);
    }
  }
  std::vector<Font> fonts{font};
  if (missingStarts.empty()) {
    appendRun(text, Segment{0, length, 0}, font, properties, advance_, runs_);
    return;
  }

  std::sort(starts.begin(), starts.end());
  starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
  std::sort(missingStarts.begin(), missingStarts.end());
  std::vector<Cluster> clusters;
  std::size_t nextCharacter = 0;  // characters come in text order
  for (std::size_t k = 0; k < starts.size(); ++k) {
    Cluster cluster;
    cluster.start = k == 0 ? 0 : starts[k];
    cluster.end = k + 1 < starts.size() ? starts[k + 1] : length;
    cluster.missing = std::binary_search(missingStarts.begin(), missingStarts.end(), starts[k]);
    while (nextCharacter < characters.size() && characters[nextCharacter].cluster < cluster.end) {
      cluster.codePoints.push_back(static_cast<char32_t>(characters[nextCharacter].codepoint));
      ++nextCharacter;
    }
    clusters.push_back(std::move(cluster));
  }

  // A face for every cluster: the requested one unless it lacks a character of the cluster.
  std::vector<Segment> segments;
  for (const Cluster& cluster : clusters) {
    std::size_t chosen = 0;
    if (cluster.missing) {
      const auto coversCluster = [&](const Font& candidate) {
        return std::all_of(cluster.codePoints.begin(), cluster.codePoints.end(),
                           [&](char32_t codePoint) { return candidate.covers(codePoint); });
      };
      const auto known = std::find_if(fonts.begin() + 1, fonts.end(), coversCluster);
      if (known != fonts.end()) {
        chosen = static_cast<std::size_t>(known - fonts.begin());
      } else if (std::optional<FontFile> file = FontLibrary::fallback(cluster.codePoints)) {
        if (std::optional<Font> fallback = Font::opening(*file, font.size()); fallback && coversCluster(*fallback)) {
          fonts.push_back(std::move(*fallback));
          chosen = fonts.size() - 1;
        }
      }
    }
    if (!segments.empty() && segments.back().font == chosen) {
      segments.back().length = cluster.end - segments.back().start;
    } else {
      segments.push_back(Segment{cluster.start, cluster.end - cluster.start, chosen});
    }
  }
  if (HB_DIRECTION_IS_BACKWARD(properties.direction)) {
    std::reverse(segments.begin(), segments.end());
  }
  for (const Segment& segment : segments) {
    appendRun(text, segment, fonts[segment.font], properties, advance_, runs_);
  }
}

}  // namespace zelto
