#include "ZeltoImport/Dxf/DXFReader.hpp"

#include <locale.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <utility>

#include "ZeltoFoundation/Text/Utf8.hpp"
#include "ZeltoImport/BlankText.hpp"
#include "ZeltoImport/ImportLimits.hpp"
#include "ZeltoImport/ProfileImportError.hpp"

namespace zelto::DXFReader {

namespace {

constexpr double twoPi = 2.0 * std::numbers::pi;
// Extrusion components this small count as zero.
constexpr double axisTolerance = 1e-9;

struct Vertex {
  double x = 0.0;
  double y = 0.0;
  double bulge = 0.0;
};

bool isValidUtf8(std::string_view bytes) {
  std::size_t offset = 0;
  while (offset < bytes.size()) {
    if (static_cast<unsigned char>(bytes[offset]) < 0x80) {
      ++offset;
    } else if (!decodeUtf8Scalar(bytes, offset)) {
      return false;
    }
  }
  return true;
}

// Text that is not UTF-8 is read as ASCII, every byte above 127 standing for U+FFFD.
std::string asciiWithReplacements(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (const char c : bytes) {
    if (static_cast<unsigned char>(c) > 127) {
      text += "\xEF\xBF\xBD";
    } else {
      text += c;
    }
  }
  return text;
}

// Walks the lines of UTF-8 text as views. Breaks: LF, CR, CR LF, VT, FF, NEL, LS and PS; the text
// after the last break is a line too, empty or not.
class LineCursor {
 public:
  explicit LineCursor(std::string_view text) : text_(text) {}

  std::optional<std::string_view> next() {
    if (finished_) {
      return std::nullopt;
    }
    for (std::size_t i = position_; i < text_.size(); ++i) {
      const std::size_t length = breakLength(i);
      if (length > 0) {
        const std::string_view line = text_.substr(position_, i - position_);
        position_ = i + length;
        return line;
      }
    }
    finished_ = true;
    return text_.substr(position_);
  }

 private:
  std::size_t breakLength(std::size_t i) const {
    const auto at = [this](std::size_t k) { return k < text_.size() ? static_cast<unsigned char>(text_[k]) : 0u; };
    switch (at(i)) {
      case '\n':
      case '\v':
      case '\f':
        return 1;
      case '\r':
        return at(i + 1) == '\n' ? 2 : 1;
      case 0xC2:
        return at(i + 1) == 0x85 ? 2 : 0;
      case 0xE2:
        return at(i + 1) == 0x80 && (at(i + 2) == 0xA8 || at(i + 2) == 0xA9) ? 3 : 0;
      default:
        return 0;
    }
  }

  std::string_view text_;
  std::size_t position_ = 0;
  bool finished_ = false;
};

// A decimal integer with an optional sign and nothing else; nothing when it does not fit 64 bits.
std::optional<std::int64_t> decimalInteger(std::string_view text) {
  std::string_view digits = text;
  const bool negative = !digits.empty() && digits.front() == '-';
  if (!digits.empty() && (digits.front() == '+' || negative)) {
    digits.remove_prefix(1);
  }
  if (digits.empty()) {
    return std::nullopt;
  }
  for (const char c : digits) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
  }
  // Parsed with the minus sign in place, so the most negative value fits.
  const std::string_view parsed = negative ? text : digits;
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(parsed.data(), parsed.data() + parsed.size(), value);
  if (error != std::errc() || end != parsed.data() + parsed.size()) {
    return std::nullopt;
  }
  return value;
}

// The C locale, made once, so that the user's locale never changes how numbers read.
locale_t cLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

// The whole value as a finite floating-point number in strtod's syntax (hexadecimal included).
double floatingValue(const Pair& field) {
  const std::string text(field.value);
  char* end = nullptr;
  const double value = text.empty() ? 0.0 : strtod_l(text.c_str(), &end, cLocale());
  if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value)) {
    throw ProfileImportError::malformed(field.line);
  }
  return value;
}

const Pair* firstField(std::int64_t code, std::span<const Pair> fields) {
  for (const Pair& field : fields) {
    if (field.code == code) {
      return &field;
    }
  }
  return nullptr;
}

std::optional<double> number(std::int64_t code, std::span<const Pair> fields) {
  const Pair* field = firstField(code, fields);
  return field ? std::optional<double>(floatingValue(*field)) : std::nullopt;
}

double requiredNumber(std::int64_t code, const Entity& entity) {
  const std::optional<double> value = number(code, entity.fields);
  if (!value) {
    throw ProfileImportError::malformed(entity.line);
  }
  return *value;
}

std::int64_t integer(std::int64_t code, std::span<const Pair> fields) {
  const Pair* field = firstField(code, fields);
  if (!field) {
    return 0;
  }
  const std::optional<std::int64_t> value = decimalInteger(field->value);
  if (!value) {
    throw ProfileImportError::malformed(field->line);
  }
  return *value;
}

// +1 for the usual object coordinate system, −1 for one seen from below (its x axis along −x).
double extrusionSign(std::span<const Pair> fields) {
  const std::optional<double> x = number(210, fields);
  const std::optional<double> y = number(220, fields);
  const double z = number(230, fields).value_or(1.0);
  if ((x && std::abs(*x) >= axisTolerance) || (y && std::abs(*y) >= axisTolerance) || std::abs(z) <= axisTolerance) {
    throw ProfileImportError::notPlanar();
  }
  return z > 0.0 ? 1.0 : -1.0;
}

Affine fileToMillimeters(double sign, double scale) { return Affine{sign * scale, 0.0, 0.0, scale, 0.0, 0.0}; }

void addPolyline(const std::vector<Vertex>& vertices, bool closed, double sign, double scale, Drawing& drawing) {
  if (vertices.size() < 2) {
    return;
  }
  const std::size_t count = vertices.size();
  const std::size_t edges = closed ? count : count - 1;
  const Affine transform = fileToMillimeters(sign, scale);
  for (std::size_t k = 0; k < edges; ++k) {
    const Vertex& a = vertices[k];
    const Vertex& b = vertices[(k + 1) % count];
    if (a.x == b.x && a.y == b.y) {
      continue;
    }
    if (a.bulge == 0.0) {
      drawing.append(SegmentLine{transform.apply({a.x, a.y}), transform.apply({b.x, b.y})});
      continue;
    }
    // The bulge is the tangent of a quarter of the included angle, positive counter-clockwise.
    const double theta = 4.0 * std::atan(a.bulge);
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double chord = std::hypot(dx, dy);
    const double radius = chord / (2.0 * std::sin(std::abs(theta) / 2.0));
    const double offset = theta < 0.0 ? -radius * std::cos(theta / 2.0) : radius * std::cos(theta / 2.0);
    const PlanePoint center{(a.x + b.x) / 2.0 - offset * dy / chord, (a.y + b.y) / 2.0 + offset * dx / chord};
    const double start = std::atan2(a.y - center.y, a.x - center.x);
    drawing.append(SegmentArc{center, {radius, radius}, 0.0, start, theta, transform});
  }
}

class EntityPass {
 public:
  EntityPass(const std::vector<Entity>& entities, double scale, Drawing& drawing)
      : entities_(entities), scale_(scale), drawing_(drawing) {}

  void run() {
    for (std::size_t i = 0; i < entities_.size(); ++i) {
      const Entity& entity = entities_[i];
      const std::string_view name = entity.name;
      if (name == "LINE") {
        addLine(entity);
      } else if (name == "CIRCLE" || name == "ARC") {
        addArc(entity, name == "ARC");
      } else if (name == "LWPOLYLINE") {
        addLightweightPolyline(entity);
      } else if (name == "POLYLINE") {
        i = addPolyline(i);
      } else if (name == "VERTEX" || name == "SEQEND") {
        throw ProfileImportError::malformed(entity.line);
      } else if (unsupportedNames().contains(name)) {
        throw ProfileImportError::unsupportedEntity(std::string(name));
      } else if (!drawing_.ignored.contains(std::string(name))) {
        drawing_.ignored.emplace(name);
      }
    }
  }

 private:
  void addLine(const Entity& entity) {
    const double x1 = requiredNumber(10, entity);
    const double y1 = requiredNumber(20, entity);
    const double x2 = requiredNumber(11, entity);
    const double y2 = requiredNumber(21, entity);
    drawing_.append(SegmentLine{{x1 * scale_, y1 * scale_}, {x2 * scale_, y2 * scale_}});
  }

  void addArc(const Entity& entity, bool isArc) {
    const double sign = extrusionSign(entity.fields);
    const double x = requiredNumber(10, entity);
    const double y = requiredNumber(20, entity);
    const double radius = requiredNumber(40, entity);
    if (!(radius > 0.0)) {
      throw ProfileImportError::malformed(entity.line);
    }
    double start = 0.0;
    double sweep = twoPi;
    if (isArc) {
      start = requiredNumber(50, entity) * std::numbers::pi / 180.0;
      const double end = requiredNumber(51, entity) * std::numbers::pi / 180.0;
      // Counter-clockwise from start to end, in (0, 2π]: equal angles make a full circle.
      sweep = std::fmod(end - start, twoPi);
      if (sweep <= 0.0) {
        sweep += twoPi;
      }
    }
    drawing_.append(SegmentArc{{x, y}, {radius, radius}, 0.0, start, sweep, fileToMillimeters(sign, scale_)});
  }

  void addLightweightPolyline(const Entity& entity) {
    const double sign = extrusionSign(entity.fields);
    std::vector<Vertex> vertices;
    // A plain flag beside the value: GCC 12 warns falsely on an optional double here.
    bool hasPendingX = false;
    double pendingX = 0.0;
    for (const Pair& field : entity.fields) {
      if (field.code == 10) {
        pendingX = floatingValue(field);
        hasPendingX = true;
      } else if (field.code == 20) {
        if (!hasPendingX) {
          throw ProfileImportError::malformed(field.line);
        }
        vertices.push_back({pendingX, floatingValue(field), 0.0});
        hasPendingX = false;
      } else if (field.code == 42) {
        if (vertices.empty()) {
          throw ProfileImportError::malformed(field.line);
        }
        vertices.back().bulge = floatingValue(field);
      }
    }
    if (hasPendingX) {
      throw ProfileImportError::malformed(entity.line);
    }
    const bool closed = (integer(70, entity.fields) & 1) != 0;
    DXFReader::addPolyline(vertices, closed, sign, scale_, drawing_);
  }

  // Reads the POLYLINE at `index` with its VERTEX entities and SEQEND; returns the SEQEND's index.
  std::size_t addPolyline(std::size_t index) {
    const Entity& polyline = entities_[index];
    const std::int64_t flags = integer(70, polyline.fields);
    // 3-D polylines, polygon meshes and polyface meshes.
    if ((flags & (8 | 16 | 64)) != 0) {
      throw ProfileImportError::unsupportedEntity("POLYLINE 3D");
    }
    const double sign = extrusionSign(polyline.fields);
    std::vector<Vertex> vertices;
    std::size_t next = index + 1;
    for (; next < entities_.size() && entities_[next].name == "VERTEX"; ++next) {
      const Entity& vertex = entities_[next];
      const double x = requiredNumber(10, vertex);
      const double y = requiredNumber(20, vertex);
      vertices.push_back({x, y, number(42, vertex.fields).value_or(0.0)});
    }
    if (next >= entities_.size() || entities_[next].name != "SEQEND") {
      throw ProfileImportError::malformed(polyline.line);
    }
    DXFReader::addPolyline(vertices, (flags & 1) != 0, sign, scale_, drawing_);
    return next;
  }

  const std::vector<Entity>& entities_;
  double scale_;
  Drawing& drawing_;
};

// Reads the pairs of decoded text one at a time, so that a file can be refused at the pair where
// its fault shows without the rest of it being read.
class PairCursor {
 public:
  explicit PairCursor(std::string_view text) : lines_(text) {}

  // The next pair; nothing after the 0/EOF pair. Throws malformed at a code line that is not a
  // decimal integer, and malformed when the text ends before 0/EOF.
  std::optional<Pair> next() {
    if (finished_) {
      return std::nullopt;
    }
    const std::optional<std::string_view> codeLine = lines_.next();
    const std::optional<std::string_view> valueLine = codeLine ? lines_.next() : std::nullopt;
    if (!valueLine) {
      finished_ = true;
      if (consumed_ == 0) {
        throw ProfileImportError::malformed(std::nullopt);
      }
      throw ProfileImportError::malformed(consumed_ + 1);
    }
    const std::int64_t line = consumed_ + 1;
    consumed_ += 2;
    const std::optional<std::int64_t> code = decimalInteger(trimmedBlanks(*codeLine));
    if (!code) {
      finished_ = true;
      throw ProfileImportError::malformed(line);
    }
    const Pair pair{*code, trimmedBlanks(*valueLine), line};
    finished_ = *code == 0 && pair.value == "EOF";
    return pair;
  }

 private:
  LineCursor lines_;
  std::int64_t consumed_ = 0;
  bool finished_ = false;
};

// The section walk: the header's unit code and the pairs of the ENTITIES sections, which start
// with the group-0 pair of their entity (pairs before the first one belong to no entity).
struct Sections {
  std::optional<std::int64_t> unitCode;
  std::vector<Pair> entityPairs;
};

// Counts the entities while it walks: a file past the entity limit is refused at the group-0 pair
// of its first entity too many, whatever follows it, so that an oversized file costs no more than
// the limit's worth of reading.
Sections walkSections(PairCursor& cursor) {
  Sections sections;
  std::int64_t entityCount = 0;
  // Empty outside every section (a section named by an empty value reads nothing either).
  std::string_view current;
  while (const std::optional<Pair> pair = cursor.next()) {
    if (pair->code == 0 && pair->value == "SECTION") {
      const std::optional<Pair> name = cursor.next();
      if (!name || name->code != 2) {
        throw ProfileImportError::malformed(pair->line);
      }
      current = name->value;
    } else if (pair->code == 0 && pair->value == "ENDSEC") {
      current = {};
    } else if (pair->code == 0 && pair->value == "EOF") {
      break;
    } else if (pair->code == 9 && pair->value == "$INSUNITS" && current == "HEADER") {
      const std::optional<Pair> value = cursor.next();
      const std::optional<std::int64_t> code = value ? decimalInteger(value->value) : std::nullopt;
      if (!code) {
        throw ProfileImportError::malformed(pair->line);
      }
      sections.unitCode = code;
    } else if (current == "ENTITIES") {
      if (pair->code == 0 && ++entityCount > ImportLimits::maximumEntities) {
        throw ProfileImportError::tooManyEntities();
      }
      if (pair->code == 0 || !sections.entityPairs.empty()) {
        sections.entityPairs.push_back(*pair);
      }
    }
  }
  return sections;
}

std::vector<Entity> groupedEntities(const std::vector<Pair>& pairs) {
  std::vector<Entity> entities;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    if (pairs[i].code != 0) {
      continue;
    }
    std::size_t end = i + 1;
    while (end < pairs.size() && pairs[end].code != 0) {
      ++end;
    }
    entities.push_back({pairs[i].value, pairs[i].line, std::span<const Pair>(pairs).subspan(i + 1, end - i - 1)});
    i = end - 1;
  }
  return entities;
}

DrawingUnit unitFor(std::optional<std::int64_t> code, std::optional<DrawingUnit> assumedUnit) {
  switch (code.value_or(0)) {
    case 0:
      if (!assumedUnit) {
        throw ProfileImportError::unknownUnit();
      }
      return *assumedUnit;
    case 1:
      return DrawingUnit::inch;
    case 2:
      return DrawingUnit::foot;
    case 4:
      return DrawingUnit::millimeter;
    case 5:
      return DrawingUnit::centimeter;
    case 6:
      return DrawingUnit::meter;
    default:
      throw ProfileImportError::unsupportedUnit("INSUNITS " + std::to_string(*code));
  }
}

}  // namespace

const std::set<std::string, std::less<>>& unsupportedNames() {
  static const std::set<std::string, std::less<>> names = {
      "SPLINE",  "ELLIPSE", "HELIX",  "INSERT",  "DIMENSION", "ARC_DIMENSION", "LARGE_RADIAL_DIMENSION",
      "3DSOLID", "BODY",    "REGION", "SURFACE", "MESH",      "3DFACE",        "POLYFACE",
      "XLINE",   "RAY",
  };
  return names;
}

std::vector<Pair> pairs(std::string_view text) {
  std::vector<Pair> result;
  PairCursor cursor(text);
  while (std::optional<Pair> pair = cursor.next()) {
    result.push_back(*pair);
  }
  return result;
}

Drawing read(std::string_view bytes, std::optional<DrawingUnit> assumedUnit) {
  std::string replaced;
  std::string_view text = bytes;
  if (!isValidUtf8(bytes)) {
    replaced = asciiWithReplacements(bytes);
    text = replaced;
  }
  PairCursor cursor(text);
  const Sections sections = walkSections(cursor);
  Drawing drawing;
  drawing.unit = unitFor(sections.unitCode, assumedUnit);
  const std::vector<Entity> entities = groupedEntities(sections.entityPairs);
  EntityPass(entities, millimeters(drawing.unit), drawing).run();
  return drawing;
}

}  // namespace zelto::DXFReader
