#include "ZeltoImport/Svg/PathData.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ZeltoImport/ProfileImportError.hpp"
#include "ZeltoImport/Svg/SVGScanner.hpp"

namespace zelto {

namespace {

constexpr double fullTurn = 2.0 * std::numbers::pi;

bool isLower(char c) { return c >= 'a' && c <= 'z'; }

char upper(char c) { return isLower(c) ? static_cast<char>(c - 'a' + 'A') : c; }

// The state of one path as its commands run.
class PathRun {
 public:
  PathRun(Drawing& drawing, std::string_view text, const Affine& transform, std::optional<int> line)
      : drawing_(drawing), scanner_(text), m_(transform), line_(line) {}

  void run() {
    while (true) {
      scanner_.skipSeparators();
      if (scanner_.atEnd()) {
        return;
      }
      const char command = nextCommand();
      execute(command);
      previous_ = command;
    }
  }

 private:
  ProfileImportError malformed() const { return ProfileImportError::malformed(line_); }

  char nextCommand() {
    if (const std::optional<char> letter = scanner_.readCommand()) {
      if (!previous_ && upper(*letter) != 'M') {
        throw malformed();
      }
      return *letter;
    }
    // A close-path reads nothing, so repeating it would never move on.
    if (!previous_ || upper(*previous_) == 'Z') {
      throw malformed();
    }
    if (*previous_ == 'M') return 'L';
    if (*previous_ == 'm') return 'l';
    return *previous_;
  }

  PlanePoint readPair(PlanePoint base) {
    const double x = scanner_.readNumber();
    const double y = scanner_.readNumber();
    return base + PlanePoint{x, y};
  }

  // The reflection of the last control point about the current point, when the previous command
  // belongs to the same curve family; the current point otherwise.
  PlanePoint reflectedControl(char family) const {
    const bool follows = previous_ && upper(*previous_) == family;
    const bool smoothFollows = previous_ && upper(*previous_) == (family == 'C' ? 'S' : 'T');
    if ((follows || smoothFollows) && lastControl_) {
      return 2.0 * current_ - *lastControl_;
    }
    return current_;
  }

  void lineTo(PlanePoint p) {
    appendLine(drawing_, current_, p, m_);
    current_ = p;
    lastControl_.reset();
  }

  void execute(char command) {
    const PlanePoint base = isLower(command) ? current_ : PlanePoint{};
    switch (upper(command)) {
      case 'M':
        current_ = readPair(base);
        subpathStart_ = current_;
        lastControl_.reset();
        break;
      case 'Z':
        lineTo(subpathStart_);
        if (scanner_.atNumber()) {
          throw malformed();
        }
        break;
      case 'L':
        lineTo(readPair(base));
        break;
      case 'H':
        lineTo({scanner_.readNumber() + base.x, current_.y});
        break;
      case 'V':
        lineTo({current_.x, scanner_.readNumber() + base.y});
        break;
      case 'C':
      case 'S': {
        const PlanePoint c1 = upper(command) == 'C' ? readPair(base) : reflectedControl('C');
        const PlanePoint c2 = readPair(base);
        cubicTo(c1, c2, readPair(base));
        break;
      }
      case 'Q':
      case 'T': {
        const PlanePoint c = upper(command) == 'Q' ? readPair(base) : reflectedControl('Q');
        quadraticTo(c, readPair(base));
        break;
      }
      case 'A':
        arcTo(base);
        break;
      default:
        throw malformed();
    }
  }

  void cubicTo(PlanePoint c1, PlanePoint c2, PlanePoint p) {
    if (!(p == current_ && c1 == current_ && c2 == current_)) {
      drawing_.append(SegmentCubic{m_.apply(current_), m_.apply(c1), m_.apply(c2), m_.apply(p)});
    }
    lastControl_ = c2;
    current_ = p;
  }

  void quadraticTo(PlanePoint c, PlanePoint p) {
    if (!(p == current_)) {
      drawing_.append(SegmentQuadratic{m_.apply(current_), m_.apply(c), m_.apply(p)});
    }
    lastControl_ = c;
    current_ = p;
  }

  void arcTo(PlanePoint base) {
    const double rx = scanner_.readNumber();
    const double ry = scanner_.readNumber();
    const double angle = scanner_.readNumber();
    const bool largeArc = scanner_.readFlag();
    const bool sweepFlag = scanner_.readFlag();
    const PlanePoint p = readPair(base);
    const PlanePoint p0 = current_;
    current_ = p;
    lastControl_.reset();
    if (p == p0) {
      return;
    }
    if (rx == 0.0 || ry == 0.0) {
      appendLine(drawing_, p0, p, m_);
      return;
    }
    appendArc(p0, p, rx, ry, angle * std::numbers::pi / 180.0, largeArc, sweepFlag);
  }

  // Conversion from end points to centre, as the SVG implementation notes give it.
  void appendArc(PlanePoint p0, PlanePoint p, double rx, double ry, double phi, bool largeArc, bool sweepFlag) {
    const double cs = std::cos(phi);
    const double sn = std::sin(phi);
    const PlanePoint half = (p0 - p) * 0.5;
    const double x1 = cs * half.x + sn * half.y;
    const double y1 = -sn * half.x + cs * half.y;
    const double lambda = x1 * x1 / (rx * rx) + y1 * y1 / (ry * ry);
    const double grow = lambda > 1.0 ? std::sqrt(lambda) : 1.0;
    const double rxs = std::abs(rx) * grow;
    const double rys = std::abs(ry) * grow;
    const double numerator = rxs * rxs * rys * rys - rxs * rxs * y1 * y1 - rys * rys * x1 * x1;
    const double denominator = rxs * rxs * y1 * y1 + rys * rys * x1 * x1;
    // Ends so close that the denominator underflows lie on the centre line: k is then 0.
    double k = denominator > 0.0 ? std::sqrt(std::max(0.0, numerator) / denominator) : 0.0;
    if (largeArc == sweepFlag) {
      k = -k;
    }
    const double cx = k * rxs * y1 / rys;
    const double cy = -k * rys * x1 / rxs;
    const double theta1 = std::atan2((y1 - cy) / rys, (x1 - cx) / rxs);
    const double theta2 = std::atan2((-y1 - cy) / rys, (-x1 - cx) / rxs);
    double delta = theta2 - theta1;
    if (sweepFlag && delta < 0.0) {
      delta += fullTurn;
    } else if (!sweepFlag && delta > 0.0) {
      delta -= fullTurn;
    }
    const PlanePoint center = (p0 + p) * 0.5 + PlanePoint{cs * cx - sn * cy, sn * cx + cs * cy};
    drawing_.append(SegmentArc{center, {rxs, rys}, phi, theta1, delta, m_});
  }

  Drawing& drawing_;
  SVGScanner scanner_;
  const Affine& m_;
  std::optional<int> line_;
  PlanePoint current_;
  PlanePoint subpathStart_;
  std::optional<PlanePoint> lastControl_;
  std::optional<char> previous_;
};

}  // namespace

void parsePathData(Drawing& drawing, std::string_view pathData, const Affine& transform, std::optional<int> line) {
  PathRun(drawing, pathData, transform, line).run();
}

void appendLine(Drawing& drawing, PlanePoint start, PlanePoint end, const Affine& transform) {
  if (start == end) {
    return;
  }
  drawing.append(SegmentLine{transform.apply(start), transform.apply(end)});
}

void appendEllipse(Drawing& drawing, PlanePoint center, PlanePoint radii, const Affine& transform) {
  drawing.append(SegmentArc{center, radii, 0.0, 0.0, fullTurn, transform});
}

}  // namespace zelto
