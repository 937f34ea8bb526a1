#include "ZeltoImport/Svg/SVGReader.hpp"

#include <expat.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <memory>
#include <new>
#include <numbers>
#include <string>
#include <vector>

#include "ZeltoImport/BlankText.hpp"
#include "ZeltoImport/ProfileImportError.hpp"
#include "ZeltoImport/Svg/PathData.hpp"
#include "ZeltoImport/Svg/SVGScanner.hpp"
#include "ZeltoImport/Svg/TransformList.hpp"

namespace zelto::SVGReader {

namespace {

constexpr std::string_view svgNamespace = "http://www.w3.org/2000/svg";
// Between namespace name and local name in the names expat reports. XML text cannot hold this
// character, so no namespace name contains it.
constexpr XML_Char namespaceSeparator = '\x01';
// Internal entities may expand the document at most tenfold once it passes 1 MiB: real files
// declare a few short entities, a billion-laughs file is stopped within a few megabytes.
constexpr float maximumAmplification = 10.0f;
constexpr unsigned long long amplificationThreshold = 1 << 20;
// Expat takes its input in pieces whose length fits an int. One piece when it can: a token left
// unfinished at the end of a piece is parsed again from its start with the next one.
constexpr std::size_t chunkSize = INT_MAX;

template <std::size_t N>
bool isListed(const std::array<std::string_view, N>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The unprefixed attributes of one element, as expat hands them over: name, value, name, value, ...
class Attributes {
 public:
  explicit Attributes(const XML_Char** pairs) : pairs_(pairs) {}

  std::optional<std::string_view> operator[](std::string_view name) const {
    for (const XML_Char** pair = pairs_; *pair != nullptr; pair += 2) {
      if (name == pair[0]) {
        return std::string_view(pair[1]);
      }
    }
    return std::nullopt;
  }

 private:
  const XML_Char** pairs_;
};

bool styleHides(std::optional<std::string_view> style) {
  if (!style) {
    return false;
  }
  std::string compact(*style);
  std::erase(compact, ' ');
  return compact.find("display:none") != std::string::npos;
}

// The transforms of the open elements, read from the root down. Nested elements that bring no
// transform of their own share one entry, so deep nesting costs memory only where transforms change.
class TransformStack {
 public:
  bool empty() const { return depth_ == 0; }
  std::size_t size() const { return depth_; }
  const Affine& top() const { return entries_.back().transform; }

  void push(const Affine& transform) {
    if (!entries_.empty() && entries_.back().transform == transform) {
      ++entries_.back().repeats;
    } else {
      entries_.push_back({transform, 1});
    }
    ++depth_;
  }

  void pop() {
    if (--entries_.back().repeats == 0) {
      entries_.pop_back();
    }
    --depth_;
  }

 private:
  struct Entry {
    Affine transform;
    std::size_t repeats = 0;
  };
  std::vector<Entry> entries_;
  std::size_t depth_ = 0;
};

// One reader per document: the expat handlers' state.
class Reader {
 public:
  explicit Reader(XML_Parser parser) : parser_(parser) { drawing_.unit = DrawingUnit::pixel; }

  static void XMLCALL onStart(void* self, const XML_Char* name, const XML_Char** attributes) {
    static_cast<Reader*>(self)->guarded([&](Reader& reader) { reader.startElement(name, Attributes(attributes)); });
  }

  static void XMLCALL onEnd(void* self, const XML_Char*) {
    static_cast<Reader*>(self)->guarded([](Reader& reader) { reader.endElement(); });
  }

  // The stored failure, thrown again now that expat's frames are gone.
  void rethrowFailure() const {
    if (failure_) {
      std::rethrow_exception(failure_);
    }
  }

  bool sawRoot() const { return !transforms_.empty(); }
  Drawing takeDrawing() { return std::move(drawing_); }

 private:
  // No exception may cross expat's C frames: the first one is kept and the parse stopped.
  template <typename Action>
  void guarded(Action action) {
    if (failure_) {
      return;
    }
    try {
      action(*this);
    } catch (...) {
      failure_ = std::current_exception();
      XML_StopParser(parser_, XML_FALSE);
    }
  }

  int currentLine() const { return static_cast<int>(std::min<XML_Size>(XML_GetCurrentLineNumber(parser_), INT_MAX)); }

  ProfileImportError malformedHere() const { return ProfileImportError::malformed(currentLine()); }

  void startElement(std::string_view name, const Attributes& attributes) {
    if (++depth_ > maximumDepth) {
      throw malformedHere();
    }
    if (skippedDepth_ > 0) {
      ++skippedDepth_;
      return;
    }
    const std::size_t split = name.rfind(namespaceSeparator);
    const std::string_view local = split == std::string_view::npos ? name : name.substr(split + 1);
    const std::string_view space = split == std::string_view::npos ? std::string_view() : name.substr(0, split);
    if (transforms_.empty()) {
      startRoot(local, attributes);
      return;
    }
    if ((!space.empty() && space != svgNamespace) || attributes["display"] == "none" ||
        styleHides(attributes["style"])) {
      skippedDepth_ = 1;
      return;
    }
    if (isListed(metadataElements, local)) {
      skippedDepth_ = 1;
      return;
    }
    if (isListed(skippedElements, local)) {
      skip(local);
      return;
    }
    // A bad transform fails here, before the name decides whether the element is read at all.
    const Affine m = transformed(transforms_.top(), attributes);
    if (!appendGeometry(local, attributes, m)) {
      skip(local);
      return;
    }
    transforms_.push(m);
  }

  // `parent` × the element's own transform. The line is looked up only for a transform to read.
  Affine transformed(const Affine& parent, const Attributes& attributes) const {
    const std::optional<std::string_view> text = attributes["transform"];
    if (!text) {
      return parent;
    }
    const std::optional<Affine> own = parseTransform(text, currentLine());
    return own ? parent.multiplied(*own) : parent;
  }

  void endElement() {
    --depth_;
    if (skippedDepth_ > 0) {
      --skippedDepth_;
    } else if (transforms_.size() >= 2) {
      transforms_.pop();
    }
  }

  void skip(std::string_view name) {
    drawing_.ignored.emplace(name);
    skippedDepth_ = 1;
  }

  void startRoot(std::string_view local, const Attributes& attributes) {
    if (local != "svg") {
      throw malformedHere();
    }
    // The root's own transform applies first, the unit scale after it.
    transforms_.push(transformed(parseUnits(attributes), attributes));
  }

  // User units to millimetres, y turned upwards. Only the view box's size enters the scale.
  Affine parseUnits(const Attributes& attributes) {
    const Length width = parseLength(attributes["width"], currentLine());
    const Length height = parseLength(attributes["height"], currentLine());
    drawing_.unit = DrawingUnit::pixel;
    double scale = millimeters(DrawingUnit::pixel);
    if (const std::optional<std::string_view> viewBox = attributes["viewBox"]) {
      SVGScanner scanner(*viewBox);
      scanner.readNumber();
      scanner.readNumber();
      const double viewWidth = scanner.readNumber();
      const double viewHeight = scanner.readNumber();
      scanner.skipSeparators();
      if (!scanner.atEnd() || !(viewWidth > 0.0) || !(viewHeight > 0.0)) {
        throw malformedHere();
      }
      std::optional<double> candidate;
      if (width.unit) {
        candidate = width.millimeters / viewWidth;
      }
      if (height.unit) {
        candidate = std::min(candidate.value_or(INFINITY), height.millimeters / viewHeight);
      }
      scale = candidate.value_or(scale);
      if (const std::optional<DrawingUnit> unit = width.unit ? width.unit : height.unit) {
        drawing_.unit = *unit;
      }
    }
    if (!(scale > 0.0) || !std::isfinite(scale)) {
      throw malformedHere();
    }
    return Affine{scale, 0.0, 0.0, -scale, 0.0, 0.0};
  }

  // False for a name that draws nothing the import knows.
  bool appendGeometry(std::string_view name, const Attributes& a, const Affine& m) {
    if (name == "g") {
      return true;
    }
    if (name == "path") {
      parsePathData(drawing_, a["d"].value_or(""), m, currentLine());
    } else if (name == "rect") {
      appendRect(a, m);
    } else if (name == "circle") {
      const double r = parseNumber(a["r"]);
      if (r > 0.0) {
        const double cx = parseNumber(a["cx"]);
        appendEllipse(drawing_, {cx, parseNumber(a["cy"])}, {r, r}, m);
      }
    } else if (name == "ellipse") {
      const double rx = parseNumber(a["rx"]);
      const double ry = parseNumber(a["ry"]);
      if (rx > 0.0 && ry > 0.0) {
        const double cx = parseNumber(a["cx"]);
        appendEllipse(drawing_, {cx, parseNumber(a["cy"])}, {rx, ry}, m);
      }
    } else if (name == "line") {
      const double x1 = parseNumber(a["x1"]);
      const double y1 = parseNumber(a["y1"]);
      const double x2 = parseNumber(a["x2"]);
      appendLine(drawing_, {x1, y1}, {x2, parseNumber(a["y2"])}, m);
    } else if (name == "polygon" || name == "polyline") {
      appendPoints(a["points"].value_or(""), name == "polygon", m);
    } else {
      return false;
    }
    return true;
  }

  void appendRect(const Attributes& a, const Affine& m) {
    const double x = parseNumber(a["x"]);
    const double y = parseNumber(a["y"]);
    const double w = parseNumber(a["width"]);
    const double h = parseNumber(a["height"]);
    if (!(w > 0.0) || !(h > 0.0)) {
      return;
    }
    const std::optional<double> rx = a["rx"] ? std::optional<double>(parseNumber(a["rx"])) : std::nullopt;
    const std::optional<double> ry = a["ry"] ? std::optional<double>(parseNumber(a["ry"])) : std::nullopt;
    const double radiusX = rx ? *rx : ry.value_or(0.0);
    const double radiusY = ry.value_or(radiusX);
    const double kx = radiusX > 0.0 ? std::min(w / 2.0, radiusX) : 0.0;
    const double right = x + w;
    const double bottom = y + h;
    if (!(radiusY > 0.0) || !(kx > 0.0)) {
      appendLine(drawing_, {x, y}, {right, y}, m);
      appendLine(drawing_, {right, y}, {right, bottom}, m);
      appendLine(drawing_, {right, bottom}, {x, bottom}, m);
      appendLine(drawing_, {x, bottom}, {x, y}, m);
      return;
    }
    const double ky = std::min(h / 2.0, radiusY);
    const auto corner = [&](PlanePoint center, double start) {
      drawing_.append(SegmentArc{center, {kx, ky}, 0.0, start, std::numbers::pi / 2.0, m});
    };
    appendLine(drawing_, {x + kx, y}, {right - kx, y}, m);
    corner({right - kx, y + ky}, -std::numbers::pi / 2.0);
    appendLine(drawing_, {right, y + ky}, {right, bottom - ky}, m);
    corner({right - kx, bottom - ky}, 0.0);
    appendLine(drawing_, {right - kx, bottom}, {x + kx, bottom}, m);
    corner({x + kx, bottom - ky}, std::numbers::pi / 2.0);
    appendLine(drawing_, {x, bottom - ky}, {x, y + ky}, m);
    corner({x + kx, y + ky}, std::numbers::pi);
  }

  // The list is checked whole before any line is added, then read again: no copy of the points.
  void appendPoints(std::string_view text, bool closed, const Affine& m) {
    std::size_t count = 0;
    SVGScanner check(text);
    while (check.atNumber()) {
      check.readNumber();
      check.readNumber();
      ++count;
    }
    check.skipSeparators();
    if (!check.atEnd()) {
      throw malformedHere();
    }
    if (count < 2) {
      return;
    }
    SVGScanner scanner(text);
    const PlanePoint first{scanner.readNumber(), scanner.readNumber()};
    PlanePoint previous = first;
    for (std::size_t k = 1; k < count; ++k) {
      const PlanePoint p{scanner.readNumber(), scanner.readNumber()};
      appendLine(drawing_, previous, p, m);
      previous = p;
    }
    if (closed) {
      appendLine(drawing_, previous, first, m);
    }
  }

  XML_Parser parser_;
  Drawing drawing_;
  TransformStack transforms_;
  std::int64_t skippedDepth_ = 0;
  // Elements open now, skipped ones included.
  std::int64_t depth_ = 0;
  std::exception_ptr failure_;
};

struct ParserDeleter {
  void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};

}  // namespace

Length parseLength(std::optional<std::string_view> value, std::optional<int> line) {
  const std::string_view text = value ? trimmedBlanks(*value) : std::string_view();
  if (text.empty() || text.back() == '%') {
    return {};
  }
  SVGScanner scanner(text);
  const double number = scanner.readNumber();
  const std::string_view rest = trimmedBlanks(text.substr(scanner.position()));
  std::optional<DrawingUnit> unit;
  if (rest.empty() || rest == "px") {
    unit = DrawingUnit::pixel;
  } else if (rest == "mm") {
    unit = DrawingUnit::millimeter;
  } else if (rest == "cm") {
    unit = DrawingUnit::centimeter;
  } else if (rest == "in") {
    unit = DrawingUnit::inch;
  } else {
    throw ProfileImportError::unsupportedUnit(std::string(rest));
  }
  if (!(number > 0.0)) {
    throw ProfileImportError::malformed(line);
  }
  return {number * millimeters(*unit), unit};
}

double parseNumber(std::optional<std::string_view> value) {
  const std::string_view text = value ? trimmedBlanks(*value) : std::string_view();
  if (text.empty()) {
    return 0.0;
  }
  SVGScanner scanner(text);
  const double number = scanner.readNumber();
  const std::string_view rest = trimmedBlanks(text.substr(scanner.position()));
  if (!rest.empty() && rest != "px") {
    throw ProfileImportError::unsupportedUnit(std::string(rest));
  }
  return number;
}

Drawing read(std::string_view bytes) {
  const std::unique_ptr<XML_ParserStruct, ParserDeleter> parser(XML_ParserCreateNS(nullptr, namespaceSeparator));
  if (!parser) {
    throw std::bad_alloc();
  }
  // No external entity handler is installed and no parameter entity is read: nothing outside the
  // bytes is ever loaded.
  XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);
  XML_SetBillionLaughsAttackProtectionMaximumAmplification(parser.get(), maximumAmplification);
  XML_SetBillionLaughsAttackProtectionActivationThreshold(parser.get(), amplificationThreshold);
  Reader reader(parser.get());
  XML_SetUserData(parser.get(), &reader);
  XML_SetElementHandler(parser.get(), Reader::onStart, Reader::onEnd);

  bool wellFormed = true;
  std::size_t offset = 0;
  do {
    const std::size_t length = std::min(chunkSize, bytes.size() - offset);
    const bool last = offset + length == bytes.size();
    if (XML_Parse(parser.get(), bytes.data() + offset, static_cast<int>(length), last ? XML_TRUE : XML_FALSE) !=
        XML_STATUS_OK) {
      wellFormed = false;
      break;
    }
    offset += length;
  } while (offset < bytes.size());

  reader.rethrowFailure();
  if (!wellFormed) {
    const XML_Size line = XML_GetCurrentLineNumber(parser.get());
    throw ProfileImportError::malformed(line >= 1 ? std::optional<std::int64_t>(std::min<XML_Size>(line, INT64_MAX))
                                                  : std::nullopt);
  }
  if (!reader.sawRoot()) {
    throw ProfileImportError::malformed(std::nullopt);
  }
  return reader.takeDrawing();
}

}  // namespace zelto::SVGReader
