#include "ZeltoGeometry/Profile2D.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <set>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "ZeltoFoundation/Hashing.hpp"
#include "ZeltoFoundation/Json/JsonDecoding.hpp"
#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/ParameterChecks.hpp"

namespace zelto {

namespace {

constexpr double duplicateTolerance = 1e-9;
constexpr double collinearTolerance = 1e-7;
constexpr double degenerateLimit = 1e-12;
constexpr double sharpCornerLimit = 0.02;
constexpr double reversedEdgeLimit = -1e-12;
constexpr double smallestOffsetArea = 1e-9;

struct Vec {
  double x;
  double y;
};

Vec vec(const Point2D& p) { return {p.x.value, p.y.value}; }
Point2D point(double x, double y) { return Point2D{Millimeters{x}, Millimeters{y}}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator*(double s, Vec a) { return {s * a.x, s * a.y}; }
double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
double cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }

double radians(double degrees) { return Degrees(degrees).radians(); }

double distance(const Point2D& a, const Point2D& b) { return std::hypot(a.x.value - b.x.value, a.y.value - b.y.value); }

double shoelaceArea(const Profile2D::Contour& contour) {
  const std::size_t n = contour.size();
  double sum = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const Point2D& a = contour[i];
    const Point2D& b = contour[(i + 1) % n];
    sum += a.x.value * b.y.value - b.x.value * a.y.value;
  }
  return 0.5 * sum;
}

// Even-odd test of a point against one contour, by a horizontal ray towards +x.
bool contains(const Profile2D::Contour& contour, const Point2D& test) {
  const double x0 = test.x.value;
  const double y0 = test.y.value;
  bool inside = false;
  const std::size_t n = contour.size();
  for (std::size_t k = 0; k < n; ++k) {
    const Point2D& pk = contour[k];
    const Point2D& previous = contour[(k + n - 1) % n];
    const double xk = pk.x.value;
    const double yk = pk.y.value;
    const double xp = previous.x.value;
    const double yp = previous.y.value;
    if ((y0 < yk) != (y0 < yp) && x0 < xk + (y0 - yk) * (xp - xk) / (yp - yk)) {
      inside = !inside;
    }
  }
  return inside;
}

int sign(double value) { return (value > 0.0) - (value < 0.0); }

// True when each segment's end points lie strictly on opposite sides of the other's line.
bool segmentsCross(Vec a, Vec b, Vec c, Vec d) {
  const int o1 = sign(cross(b - a, c - a));
  const int o2 = sign(cross(b - a, d - a));
  const int o3 = sign(cross(d - c, a - c));
  const int o4 = sign(cross(d - c, b - c));
  return o1 != 0 && o2 != 0 && o3 != 0 && o4 != 0 && o1 != o2 && o3 != o4;
}

// One edge of a profile, with what tells whether another edge is its neighbour in the contour.
struct ProfileEdge {
  Vec a;
  Vec b;
  std::size_t contour;
  std::size_t index;
  std::size_t pointCount;
};

// Whether two edges cross; neighbours in a contour share an end point and never do.
bool edgesCross(const ProfileEdge& first, const ProfileEdge& second) {
  if (first.contour == second.contour) {
    const std::size_t low = std::min(first.index, second.index);
    const std::size_t high = std::max(first.index, second.index);
    if (high - low == 1 || high - low == first.pointCount - 1) {
      return false;
    }
  }
  return segmentsCross(first.a, first.b, second.a, second.b);
}

bool lexicographicallyBefore(Vec p, Vec q) { return p.x < q.x || (p.x == q.x && p.y < q.y); }

// Whether any two edges cross, by a sweep from left to right (Shamos and Hoey): the edges met by
// the sweep line are kept in their order from bottom to top, and only edges that become neighbours
// in that order are compared. Until the first crossing that order does not change, and just
// before it the two crossing edges (or two others crossing at the same point) are neighbours, so
// the first crossing is always found: n log n for n edges. Edges that touch or overlap on one line
// do not cross and keep a fixed order. Coordinates must be finite.
class CrossingSweep {
 public:
  explicit CrossingSweep(const std::vector<ProfileEdge>& edges) : edges_(edges) {
    ends_.reserve(edges.size());
    for (const ProfileEdge& edge : edges) {
      ends_.push_back(lexicographicallyBefore(edge.b, edge.a) ? std::pair{edge.b, edge.a} : std::pair{edge.a, edge.b});
    }
  }

  bool findsCrossing() {
    std::vector<Event> events;
    events.reserve(2 * edges_.size());
    for (std::size_t e = 0; e < edges_.size(); ++e) {
      // A zero-length edge crosses nothing.
      if (ends_[e].first.x == ends_[e].second.x && ends_[e].first.y == ends_[e].second.y) continue;
      events.push_back({ends_[e].first, static_cast<std::uint32_t>(e), true});
      events.push_back({ends_[e].second, static_cast<std::uint32_t>(e), false});
    }
    // By position; at one position edges leave before others arrive, which only touch them there.
    std::sort(events.begin(), events.end(), [](const Event& p, const Event& q) {
      if (lexicographicallyBefore(p.at, q.at)) return true;
      if (lexicographicallyBefore(q.at, p.at)) return false;
      if (p.arrives != q.arrives) return !p.arrives;
      return p.edge < q.edge;
    });
    Status status(Below{this});
    std::vector<Status::iterator> places(edges_.size(), status.end());
    for (const Event& event : events) {
      if (event.arrives) {
        const auto place = status.insert(event.edge).first;
        places[event.edge] = place;
        if (place != status.begin() && edgesCross(edges_[*std::prev(place)], edges_[event.edge])) return true;
        if (std::next(place) != status.end() && edgesCross(edges_[*std::next(place)], edges_[event.edge])) return true;
      } else {
        const auto place = places[event.edge];
        if (place == status.end()) continue;
        const auto next = status.erase(place);
        if (next != status.begin() && next != status.end() && edgesCross(edges_[*std::prev(next)], edges_[*next])) {
          return true;
        }
      }
    }
    return false;
  }

 private:
  struct Event {
    Vec at;
    std::uint32_t edge;
    bool arrives;
  };

  // Edge e lies below edge f where the sweep meets both: seen from the edge that started first,
  // where the other starts, or where it goes when it starts on the first one's line; edges on one
  // line keep the order of their numbers. Only signs of cross products are used, so e below f and
  // f below e never both hold.
  struct Below {
    const CrossingSweep* sweep;
    bool operator()(std::size_t e, std::size_t f) const {
      if (e == f) return false;
      const auto& [eLeft, eRight] = sweep->ends_[e];
      const auto& [fLeft, fRight] = sweep->ends_[f];
      if (lexicographicallyBefore(fLeft, eLeft)) return !(*this)(f, e);
      const int side = sign(cross(eRight - eLeft, fLeft - eLeft));
      if (side != 0) return side > 0;
      const int heading = sign(cross(eRight - eLeft, fRight - eLeft));
      if (heading != 0) return heading > 0;
      return e < f;
    }
  };
  using Status = std::set<std::size_t, Below>;

  const std::vector<ProfileEdge>& edges_;
  std::vector<std::pair<Vec, Vec>> ends_;  // left and right end of every edge
};

int segmentCount(const Tessellation& tessellation, Millimeters radius) {
  return static_cast<int>(tessellation.segmentsForRadius(radius));
}

GeometryError offsetError(const char* reason) { return GeometryError::invalidParameter("distance", reason); }

// One edge of a contour being offset: its start, its unit direction and its right-hand normal,
// which points out of the material for a counter-clockwise outline and into a clockwise hole.
struct OffsetEdge {
  Vec origin;
  Vec direction;
  Vec normal;
};

bool sameSenseParallel(const OffsetEdge& a, const OffsetEdge& b) {
  return std::abs(cross(a.direction, b.direction)) < degenerateLimit && dot(a.direction, b.direction) > 0.0;
}

Profile2D::Contour offsetContour(const Profile2D::Contour& contour, double d) {
  const std::size_t n = contour.size();
  std::vector<OffsetEdge> edges;
  edges.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Vec start = vec(contour[i]);
    const Vec delta = vec(contour[(i + 1) % n]) - start;
    const double length = std::hypot(delta.x, delta.y);
    if (!(length > degenerateLimit)) {
      continue;
    }
    const Vec direction{delta.x / length, delta.y / length};
    const OffsetEdge edge{start, direction, {direction.y, -direction.x}};
    if (!edges.empty() && sameSenseParallel(edges.back(), edge)) {
      continue;  // Merged into the previous edge, whose origin stays.
    }
    edges.push_back(edge);
  }
  if (edges.size() >= 2 && sameSenseParallel(edges.back(), edges.front())) {
    edges.pop_back();
  }

  std::vector<Vec> vertices;
  while (edges.size() > 2) {
    const std::size_t m = edges.size();
    vertices.assign(m, Vec{0.0, 0.0});
    for (std::size_t i = 0; i < m; ++i) {
      const OffsetEdge& previous = edges[(i + m - 1) % m];
      const OffsetEdge& current = edges[i];
      if (1.0 + dot(previous.normal, current.normal) <= sharpCornerLimit) {
        throw offsetError("un angle du profil est trop aigu pour être décalé.");
      }
      const Vec p = previous.origin + d * previous.normal;
      const Vec e = current.origin + d * current.normal;
      const double denominator = cross(previous.direction, current.direction);
      if (std::abs(denominator) <= degenerateLimit) {
        vertices[i] = e;
      } else {
        vertices[i] = p + (cross(e - p, current.direction) / denominator) * previous.direction;
      }
    }
    std::size_t reversed = m;
    for (std::size_t i = 0; i < m; ++i) {
      if (dot(vertices[(i + 1) % m] - vertices[i], edges[i].direction) < reversedEdgeLimit) {
        reversed = i;
        break;
      }
    }
    if (reversed == m) {
      Profile2D::Contour result;
      result.reserve(m);
      for (const Vec& v : vertices) {
        result.push_back(point(v.x, v.y));
      }
      return result;
    }
    // The neighbours of a collapsed edge now meet directly.
    edges.erase(edges.begin() + static_cast<std::ptrdiff_t>(reversed));
  }
  throw offsetError("le décalage fait disparaître un contour.");
}

GeometryError tooManyPoints() { return GeometryError::invalidParameter("profile", "contient trop de points."); }

}  // namespace

Profile2D::Profile2D(std::vector<Contour> contours) : contours(std::move(contours)) {}

Profile2D::Profile2D(Contour points) { contours.push_back(std::move(points)); }

// MARK: constructors

Profile2D Profile2D::rectangle(Millimeters width, Millimeters depth) {
  const double w = width.value / 2.0;
  const double d = depth.value / 2.0;
  return Profile2D(Contour{point(-w, -d), point(w, -d), point(w, d), point(-w, d)});
}

Profile2D Profile2D::roundedRectangle(Millimeters width, Millimeters depth, Millimeters cornerRadius,
                                      const Tessellation& tessellation) {
  requirePositive(width, "width");
  requirePositive(depth, "depth");
  requireNonNegative(cornerRadius, "cornerRadius");
  const double w = width.value;
  const double d = depth.value;
  const double r = cornerRadius.value;
  if (std::min(w, d) < 2.0 * r) {
    throw GeometryError::invalidParameter("cornerRadius", "dépasse la moitié du plus petit côté.");
  }
  if (r == 0.0) {
    return rectangle(width, depth);
  }
  const int n = segmentCount(tessellation, cornerRadius);
  const int k = n >= 8 ? n / 4 : 1;
  const double cx = w / 2.0 - r;
  const double cy = d / 2.0 - r;
  const std::array<std::pair<Vec, double>, 4> corners{{
      {{cx, -cy}, -90.0},
      {{cx, cy}, 0.0},
      {{-cx, cy}, 90.0},
      {{-cx, -cy}, 180.0},
  }};
  Contour points;
  points.reserve(static_cast<std::size_t>(4 * (k + 1)));
  for (const auto& [centre, start] : corners) {
    for (int j = 0; j <= k; ++j) {
      const double theta = radians(start + j * 90.0 / k);
      points.push_back(point(centre.x + r * std::cos(theta), centre.y + r * std::sin(theta)));
    }
  }
  return Profile2D(Profile2D(std::move(points)).removingDuplicatePoints(duplicateTolerance));
}

Profile2D Profile2D::circle(Millimeters radius, const Tessellation& tessellation) {
  return regularPolygon(segmentCount(tessellation, radius), radius, Degrees{0.0});
}

Profile2D Profile2D::slot(Millimeters length, Millimeters width, const Tessellation& tessellation) {
  requirePositive(width, "width");
  if (!std::isfinite(length.value) || !(length.value >= width.value)) {
    throw GeometryError::invalidParameter("length", "doit être au moins égale à la largeur.");
  }
  const double r = width.value / 2.0;
  const int n = segmentCount(tessellation, Millimeters{r});
  const int k = n < 6 ? 2 : n / 2;
  const double c = length.value / 2.0 - r;
  Contour points;
  points.reserve(static_cast<std::size_t>(2 * (k + 1)));
  for (int j = 0; j <= k; ++j) {
    const double theta = radians(-90.0 + j * 180.0 / k);
    points.push_back(point(c + r * std::cos(theta), r * std::sin(theta)));
  }
  for (int j = 0; j <= k; ++j) {
    const double theta = radians(90.0 + j * 180.0 / k);
    points.push_back(point(r * std::cos(theta) - c, r * std::sin(theta)));
  }
  return Profile2D(Profile2D(std::move(points)).removingDuplicatePoints(duplicateTolerance));
}

Profile2D Profile2D::regularPolygon(std::int64_t sides, Millimeters circumradius, Degrees rotation) {
  requireAtLeast(sides, 0, "sides");
  Contour points;
  points.reserve(static_cast<std::size_t>(sides));
  for (std::int64_t i = 0; i < sides; ++i) {
    const double theta = radians(rotation.value + static_cast<double>(i) * 360.0 / static_cast<double>(sides));
    points.push_back(point(circumradius.value * std::cos(theta), circumradius.value * std::sin(theta)));
  }
  return Profile2D(std::move(points));
}

Profile2D Profile2D::star(std::int64_t points, Millimeters outerRadius, Millimeters innerRadius) {
  requireAtLeast(points, 0, "points");
  // Counted unsigned so that twice any count stays defined.
  const std::uint64_t count = 2 * static_cast<std::uint64_t>(points);
  Contour contour;
  contour.reserve(static_cast<std::size_t>(count));
  for (std::uint64_t i = 0; i < count; ++i) {
    const double theta = radians(90.0 + static_cast<double>(i) * 180.0 / static_cast<double>(points));
    const double r = i % 2 == 0 ? outerRadius.value : innerRadius.value;
    contour.push_back(point(r * std::cos(theta), r * std::sin(theta)));
  }
  return Profile2D(std::move(contour));
}

// MARK: transforms

Profile2D Profile2D::rotated(Degrees angle) const {
  const double a = radians(angle.value);
  const double c = std::cos(a);
  const double s = std::sin(a);
  Profile2D result = *this;
  for (Contour& contour : result.contours) {
    for (Point2D& p : contour) {
      const double x = p.x.value;
      const double y = p.y.value;
      p = point(x * c - y * s, x * s + y * c);
    }
  }
  return result;
}

Profile2D Profile2D::translated(Millimeters x, Millimeters y) const {
  Profile2D result = *this;
  for (Contour& contour : result.contours) {
    for (Point2D& p : contour) {
      p = point(p.x.value + x.value, p.y.value + y.value);
    }
  }
  return result;
}

Profile2D Profile2D::scaled(double x, double y) const {
  Profile2D result = *this;
  for (Contour& contour : result.contours) {
    for (Point2D& p : contour) {
      p = point(p.x.value * x, p.y.value * y);
    }
  }
  return result;
}

Profile2D Profile2D::addingHoles(const std::vector<Profile2D>& holes) const {
  Profile2D result = *this;
  for (const Profile2D& hole : holes) {
    for (Contour contour : hole.contours) {
      if (contour.size() >= 3 && shoelaceArea(contour) > 0.0) {
        std::reverse(contour.begin(), contour.end());
      }
      result.contours.push_back(std::move(contour));
    }
  }
  return result;
}

Profile2D Profile2D::normalizedWinding() const {
  const std::vector<Contour> cleaned = removingDuplicatePoints(duplicateTolerance);
  Profile2D result(cleaned);
  for (std::size_t i = 0; i < cleaned.size(); ++i) {
    if (cleaned[i].empty()) {
      continue;
    }
    const Point2D& test = cleaned[i].front();
    std::size_t depth = 0;
    for (std::size_t j = 0; j < cleaned.size(); ++j) {
      if (j != i && contains(cleaned[j], test)) {
        ++depth;
      }
    }
    const double area = cleaned[i].size() > 2 ? shoelaceArea(cleaned[i]) : 0.0;
    if ((area > 0.0) != (depth % 2 == 0)) {
      std::reverse(result.contours[i].begin(), result.contours[i].end());
    }
  }
  return result;
}

Profile2D Profile2D::offset(Millimeters distance) const {
  const Profile2D source = normalizedWinding();
  source.validateContours();
  const double d = distance.value;
  if (!std::isfinite(d)) {
    throw offsetError("doit être fini.");
  }
  if (d == 0.0) {
    return source;
  }
  Profile2D result;
  result.contours.reserve(source.contours.size());
  for (const Contour& contour : source.contours) {
    Contour moved = offsetContour(contour, d);
    const bool sourcePositive = !std::signbit(shoelaceArea(contour));
    const double area = shoelaceArea(moved);
    const bool keepsSign = sourcePositive ? area > 0.0 : area < 0.0;
    if (!keepsSign || !(std::abs(area) > smallestOffsetArea)) {
      throw offsetError("le décalage fait disparaître un contour.");
    }
    result.contours.push_back(std::move(moved));
  }
  if (!result.isSimple()) {
    throw offsetError("le profil décalé se recoupe.");
  }
  // A hole pushed out of its outline changes depth, so normalising would reverse it.
  if (!(result.normalizedWinding() == result)) {
    throw offsetError("un trou dépasse le contour qui l'entoure.");
  }
  return result;
}

// MARK: measures

SquareMillimeters Profile2D::signedArea() const {
  double sum = 0.0;
  for (const Contour& contour : contours) {
    if (contour.size() >= 3) {
      sum += shoelaceArea(contour);
    }
  }
  return SquareMillimeters{sum};
}

std::optional<Profile2D::Bounds> Profile2D::bounds() const {
  std::optional<Bounds> result;
  for (const Contour& contour : contours) {
    for (const Point2D& p : contour) {
      if (!result) {
        result = Bounds{p, p};
        continue;
      }
      result->min = point(std::min(result->min.x.value, p.x.value), std::min(result->min.y.value, p.y.value));
      result->max = point(std::max(result->max.x.value, p.x.value), std::max(result->max.y.value, p.y.value));
    }
  }
  return result;
}

bool Profile2D::isSimple() const {
  std::size_t edgeCount = 0;
  for (const Contour& contour : contours) {
    edgeCount += contour.size();
  }
  std::vector<ProfileEdge> edges;
  edges.reserve(edgeCount);
  bool finite = true;
  for (std::size_t c = 0; c < contours.size(); ++c) {
    const Contour& contour = contours[c];
    const std::size_t n = contour.size();
    for (std::size_t i = 0; i < n; ++i) {
      const Vec a = vec(contour[i]);
      const Vec b = vec(contour[(i + 1) % n]);
      finite = finite && std::isfinite(a.x) && std::isfinite(a.y);
      edges.push_back({a, b, c, i, n});
    }
  }
  if (!finite) {
    // Without an order on the coordinates, every pair is compared.
    for (std::size_t e = 0; e < edges.size(); ++e) {
      for (std::size_t f = e + 1; f < edges.size(); ++f) {
        if (edgesCross(edges[e], edges[f])) {
          return false;
        }
      }
    }
    return true;
  }
  return !CrossingSweep(edges).findsCrossing();
}

// MARK: checks

void Profile2D::validateContours() const {
  if (contours.empty()) {
    throw GeometryError::invalidParameter("profile", "ne contient aucun contour.");
  }
  for (const Contour& contour : contours) {
    if (contour.size() < 3) {
      throw GeometryError::invalidParameter("profile", "un contour a moins de 3 points.");
    }
    for (const Point2D& p : contour) {
      if (!std::isfinite(p.x.value) || !std::isfinite(p.y.value)) {
        throw GeometryError::invalidParameter("profile", "contient une coordonnée non finie.");
      }
    }
  }
}

void Profile2D::validateShape() const {
  validateContours();
  if (!isSimple()) {
    throw GeometryError::invalidParameter("profile", "des contours se recoupent.");
  }
  if (!(signedArea().value > 0.0)) {
    throw GeometryError::invalidParameter("profile", "l'aire du profil est nulle.");
  }
}

// MARK: clean-up

std::vector<Profile2D::Contour> Profile2D::removingDuplicatePoints(double tolerance) const {
  std::vector<Contour> result;
  result.reserve(contours.size());
  for (const Contour& contour : contours) {
    Contour kept;
    kept.reserve(contour.size());
    for (const Point2D& p : contour) {
      if (kept.empty() || distance(p, kept.back()) > tolerance) {
        kept.push_back(p);
      }
    }
    if (kept.size() > 1 && distance(kept.back(), kept.front()) <= tolerance) {
      kept.pop_back();
    }
    if (!kept.empty()) {
      result.push_back(std::move(kept));
    }
  }
  return result;
}

Profile2D::Contour Profile2D::removingCollinearPoints(const Contour& contour) {
  if (contour.size() < 4) {
    return contour;
  }
  Contour points = contour;
  std::size_t i = 0;
  while (points.size() > 3 && i < points.size()) {
    const std::size_t n = points.size();
    const Vec previous = vec(points[(i + n - 1) % n]);
    const Vec next = vec(points[(i + 1) % n]);
    const Vec current = vec(points[i]);
    const Vec d = next - previous;
    const double lengthSquared = dot(d, d);
    bool collinear = false;
    if (lengthSquared > 0.0) {
      const double offLine = std::abs(cross(current - previous, d)) / std::sqrt(lengthSquared);
      const double along = dot(current - previous, d);
      collinear = offLine <= collinearTolerance && along > 0.0 && along < lengthSquared;
    }
    if (collinear) {
      points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  return points;
}

Profile2D Profile2D::simplified() const {
  std::vector<Contour> cleaned = removingDuplicatePoints(duplicateTolerance);
  for (Contour& contour : cleaned) {
    contour = removingCollinearPoints(contour);
  }
  return Profile2D(std::move(cleaned));
}

bool Profile2D::liesOn(const Profile2D& other, double tolerance) const {
  std::vector<std::pair<Point2D, Point2D>> edges;
  for (const Contour& contour : other.contours) {
    const std::size_t n = contour.size();
    for (std::size_t i = 0; i < n; ++i) {
      edges.emplace_back(contour[i], contour[(i + 1) % n]);
    }
  }
  if (edges.empty()) {
    return false;
  }
  for (const Contour& contour : contours) {
    for (const Point2D& p : contour) {
      const bool near = std::any_of(edges.begin(), edges.end(), [&](const auto& edge) {
        return segmentDistance(p, edge.first, edge.second) <= tolerance;
      });
      if (!near) {
        return false;
      }
    }
  }
  return true;
}

// MARK: adapter exchange

Profile2D::BridgeArrays Profile2D::bridgeArrays() const {
  constexpr std::size_t largestCount = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
  if (contours.size() > largestCount) {
    throw tooManyPoints();
  }
  std::size_t total = 0;
  for (const Contour& contour : contours) {
    if (contour.size() > largestCount) {
      throw tooManyPoints();
    }
    total += contour.size();
  }
  BridgeArrays arrays;
  arrays.coordinates.reserve(2 * total);
  arrays.counts.reserve(contours.size());
  for (const Contour& contour : contours) {
    arrays.counts.push_back(static_cast<std::int32_t>(contour.size()));
    for (const Point2D& p : contour) {
      arrays.coordinates.push_back(p.x.value);
      arrays.coordinates.push_back(p.y.value);
    }
  }
  return arrays;
}

double Profile2D::segmentDistance(Point2D p, Point2D a, Point2D b) {
  const Vec ab = vec(b) - vec(a);
  const Vec ap = vec(p) - vec(a);
  const double lengthSquared = dot(ab, ab);
  if (lengthSquared == 0.0) {
    return std::hypot(ap.x, ap.y);
  }
  const double t = std::clamp(dot(ap, ab) / lengthSquared, 0.0, 1.0);
  const Vec away = ap - t * ab;
  return std::hypot(away.x, away.y);
}

std::size_t Profile2D::hashValue() const {
  std::size_t seed = contours.size();
  for (const Contour& contour : contours) {
    seed = hashCombine(seed, contour.size());
    for (const Point2D& p : contour) {
      seed = hashCombine(seed, std::hash<Point2D>{}(p));
    }
  }
  return seed;
}

// MARK: JSON

void to_json(nlohmann::json& json, const Profile2D& profile) {
  nlohmann::json contours = nlohmann::json::array();
  for (const Profile2D::Contour& contour : profile.contours) {
    contours.push_back(contour);
  }
  json = nlohmann::json{{"contours", std::move(contours)}};
}

void from_json(const nlohmann::json& json, Profile2D& profile) {
  const JsonReader reader(json);
  // Counted before anything is decoded, so that an oversized profile costs no allocation.
  if (json.is_object()) {
    const auto contours = json.find("contours");
    if (contours != json.end() && contours->is_array()) {
      std::size_t pointCount = 0;
      for (const nlohmann::json& contour : *contours) {
        pointCount += contour.is_array() ? contour.size() : 0;
      }
      if (pointCount > Profile2D::maximumPointCount) {
        throw DecodingError::dataCorrupted(
            "contours", "A profile holds at most " + std::to_string(Profile2D::maximumPointCount) + " points.");
      }
    }
  }
  profile = Profile2D(reader.decode<std::vector<Profile2D::Contour>>("contours"));
}

}  // namespace zelto
