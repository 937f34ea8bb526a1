#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "ZeltoGeometry/BooleanOperation.hpp"
#include "ZeltoGeometry/BoundingBox.hpp"
#include "ZeltoGeometry/ManifoldHandle.hpp"
#include "ZeltoGeometry/Mesh.hpp"
#include "ZeltoGeometry/MetricSize.hpp"
#include "ZeltoGeometry/Point2D.hpp"
#include "ZeltoGeometry/RegularPolyhedron.hpp"
#include "ZeltoGeometry/SolidFeatureKinds.hpp"
#include "ZeltoGeometry/Tessellation.hpp"
#include "ZeltoGeometry/Units.hpp"
#include "ZeltoGeometry/Vector3D.hpp"

namespace zelto {

struct LoftSection;
struct Profile2D;
class StructuralSection;

// An immutable closed solid. Copies share one mesh-library object through a reference-counted
// handle; every operation returns a new Solid and leaves its receiver alone.
//
// Booleans and transforms do not look at their result: a failure status the library gave it
// surfaces when the solid is validated, exported, cut or projected (checkStatus()).
class Solid {
 public:
  // Wraps a handle, which must not be null.
  explicit Solid(std::shared_ptr<const ManifoldHandle> handle) noexcept : handle_(std::move(handle)) {}

  // Imports a mesh; coincident vertices along open edges are joined first. Throws GeometryError
  // when the library refuses the mesh (engineFailure with its status).
  explicit Solid(const Mesh& mesh);

  static Solid empty();

  const std::shared_ptr<const ManifoldHandle>& handle() const noexcept { return handle_; }

  // Throws GeometryError for a failure status; nothing is released.
  void checkStatus() const;
  // The receiver itself, sharing its handle, once checkStatus() passed.
  Solid validated() const;
  Mesh toMesh() const;

  // Measures never fail: a library exception gives empty, zero volume, area, genus and count.
  bool isEmpty() const;
  CubicMillimeters volume() const;
  SquareMillimeters surfaceArea() const;
  std::int64_t triangleCount() const;
  std::int32_t genus() const;
  // Nothing for an empty solid.
  std::optional<BoundingBox> boundingBox() const;

  // The receiver combined with `other` (the receiver first).
  Solid boolean(const Solid& other, BooleanOperation operation) const;
  Solid union_(const Solid& other) const;
  // The receiver minus `other`.
  Solid subtracting(const Solid& other) const;
  Solid intersection(const Solid& other) const;
  // The receiver minus all of `others`.
  Solid subtracting(const std::vector<Solid>& others) const;
  static Solid union_(const std::vector<Solid>& solids);
  // One Boolean over all solids in order; with `subtract` the first minus all the others. No
  // solids give the empty solid.
  static Solid batchBoolean(const std::vector<Solid>& solids, BooleanOperation operation);

  Solid translated(Millimeters x, Millimeters y, Millimeters z) const;
  Solid translated(const Vector3D& by) const;
  // About the origin, first about x, then y, then z.
  Solid rotated(Degrees x, Degrees y, Degrees z) const;
  // Factors along x, y and z.
  Solid scaled(const std::array<double, 3>& by) const;
  Solid scaled(double uniformly) const;
  // Across the plane through the origin with this normal.
  Solid mirrored(const std::array<double, 3>& acrossPlaneWithNormal) const;

  // Convex hulls; they throw GeometryError when the library refuses the result.
  Solid hull() const;
  // No solids give the empty solid.
  static Solid hull(const std::vector<Solid>& solids);
  // At least 4 points with finite coordinates that do not all lie in one plane.
  static Solid hull(const std::vector<Vector3D>& points);

  // Primitive solids. Each stands on z = 0 (its lowest points on that plane) centred on the z axis,
  // rectangular ones centred in x and y. They throw GeometryError for the first refused parameter
  // or a failure of the library.
  static Solid cylinder(Millimeters radius, Millimeters height, const Tessellation& tessellation);
  static Solid frustum(Millimeters bottomRadius, Millimeters topRadius, Millimeters height,
                       const Tessellation& tessellation);
  // Apex at (0, 0, height).
  static Solid cone(Millimeters radius, Millimeters height, const Tessellation& tessellation);
  static Solid box(Millimeters width, Millimeters depth, Millimeters height);
  // A bad edge is reported as "width".
  static Solid cube(Millimeters edge);
  // Vertical face at y = -depth/2, sloping down to the edge at y = depth/2, z = 0.
  static Solid wedge(Millimeters width, Millimeters depth, Millimeters height);
  static Solid tube(Millimeters outerRadius, Millimeters innerRadius, Millimeters height,
                    const Tessellation& tessellation);
  static Solid flatRing(Millimeters outerRadius, Millimeters innerRadius, Millimeters thickness,
                        const Tessellation& tessellation);
  static Solid torus(Millimeters majorRadius, Millimeters minorRadius, const Tessellation& tessellation);
  static Solid sphere(Millimeters radius, const Tessellation& tessellation);
  // Flat face on z = 0.
  static Solid hemisphere(Millimeters radius, const Tessellation& tessellation);
  static Solid ellipsoid(Millimeters radiusX, Millimeters radiusY, Millimeters radiusZ,
                         const Tessellation& tessellation);
  // The length includes both hemispherical ends.
  static Solid capsule(Millimeters radius, Millimeters length, const Tessellation& tessellation);
  static Solid pyramid(Millimeters baseWidth, Millimeters baseDepth, Millimeters height);
  static Solid truncatedPyramid(Millimeters bottomWidth, Millimeters bottomDepth, Millimeters topWidth,
                                Millimeters topDepth, Millimeters height);
  // One vertex on +y.
  static Solid triangularPrism(Millimeters side, Millimeters height);
  // Vertices on ±x, flats at y = ±acrossFlats/2.
  static Solid hexagonalPrism(Millimeters acrossFlats, Millimeters height);
  // One vertex on +y.
  static Solid polygonalPrism(std::int64_t sides, Millimeters circumradius, Millimeters height);
  // Diagonals on the x and y axes.
  static Solid rhombusPrism(Millimeters width, Millimeters depth, Millimeters height);
  // First tip on +y.
  static Solid starPrism(std::int64_t points, Millimeters outerRadius, Millimeters innerRadius, Millimeters height);
  static Solid tetrahedron(Millimeters edge);
  // Resting on one face, every edge `edge` long.
  static Solid regularPolyhedron(RegularPolyhedron kind, Millimeters edge);

  // An externally threaded rod with the ISO metric basic profile along the z axis, from z = 0 to
  // `length`, right-handed. The crest radius is diameter/2 + radialOffset and every radius of the
  // profile moves with it.
  static Solid threadedRod(Millimeters diameter, Millimeters pitch, Millimeters length, Millimeters radialOffset,
                           const Tessellation& tessellation);

  // Solids from profiles. All throw GeometryError; counts whose mesh the adapter could not count
  // in 32 bits are refused before anything is allocated ("trop de sections pour être construit.",
  // "trop de points pour être construit.").
  //
  // From z = 0 to `height`; the top is turned counter-clockwise by `twist` and scaled by
  // `scaleTop` about the origin, with `divisions` interpolated sections in between. The contours
  // are used with the winding they have.
  static Solid extrude(const Profile2D& profile, Millimeters height, Degrees twist = Degrees(0.0),
                       std::array<double, 2> scaleTop = {1.0, 1.0}, std::int64_t divisions = 0);
  // About the z axis, which the profile's y axis becomes; the profile stays on x >= 0.
  static Solid revolve(const Profile2D& profile, Degrees angle, const Tessellation& tessellation);
  // Refined so that no chord, along the contours or along the twist, strays beyond the tolerance.
  static Solid twistedExtrude(const Profile2D& profile, Millimeters height, Degrees twist,
                              const Tessellation& tessellation);
  // Walls leaning inwards by a positive draft angle, outwards by a negative one.
  static Solid draftedExtrude(const Profile2D& profile, Millimeters height, Degrees draftAngle);
  static Solid plate(const Profile2D& outline, Millimeters thickness);
  // From `from` at z = 0 to `to` at `height`; contours are paired by position.
  static Solid loft(const Profile2D& from, const Profile2D& to, Millimeters height);
  // Through the sections, bottom first, at strictly increasing heights.
  static Solid loft(const std::vector<LoftSection>& sections);
  // The loft without the height and shape checks.
  static Solid loftUnchecked(const std::vector<LoftSection>& sections);

  // A ring is one section in space: contours of points (x, y, z) that follow the profile's
  // contours point for point. The rings are joined in order into a closed solid capped by the
  // profile's triangulation.
  using RingPoint = std::array<double, 3>;
  using Ring = std::vector<std::vector<RingPoint>>;
  static Solid stitched(const std::vector<Ring>& sections, const Profile2D& profile);
  // A closed surface drawn by the caller: triangles over `vertices`, counter-clockwise seen from
  // outside, kept in double precision. Throws GeometryError when a count does not fit the
  // adapter, an index lies outside the vertices, or the triangles enclose no positive volume.
  using Triangle = std::array<std::uint32_t, 3>;
  static Solid fromTriangles(const std::vector<RingPoint>& vertices, const std::vector<Triangle>& triangles);

  // The cross-section by the plane z = height, normalised: outlines counter-clockwise, holes
  // clockwise. Throws GeometryError.
  Profile2D section(Millimeters height) const;
  // The cross-sections at several heights, each as section() gives it, or nothing where section()
  // would throw its GeometryError; cheaper than one section() a height, as the mesh is made ready
  // for cutting once. Throws GeometryError, as section() does, for a solid that failed.
  std::vector<std::optional<Profile2D>> sections(const std::vector<Millimeters>& heights) const;
  // The outline of the solid's shadow on the XY plane, as the mesh library gives it (not
  // normalised). Throws GeometryError.
  std::vector<std::vector<Point2D>> projectedContours() const;

  // ---- Workshop features, edge treatments and shelling ----
  //
  // Tools are placed from the receiver's bounding box: holes and slots are vertical, the top is
  // z = maxZ. Cutters reach 1 mm (a tapped hole one pitch) beyond every face they open. All
  // throw GeometryError for the first refused parameter; an empty receiver is refused as "solid".

  // Spans the whole thickness.
  Solid drillingThroughHole(Point2D at, Millimeters diameter, const Tessellation& tessellation) const;
  // `depth` below the face it is drilled from; it must stay inside the part.
  Solid drillingBlindHole(Point2D at, Millimeters diameter, Millimeters depth, SolidFace from,
                          const Tessellation& tessellation) const;
  // A through hole widened by a cone of the full included angle that reaches `headDiameter` at the
  // top face.
  Solid drillingCountersunkHole(Point2D at, Millimeters diameter, Millimeters headDiameter, Degrees countersinkAngle,
                                const Tessellation& tessellation) const;
  // A through hole with a flat-bottomed head recess `headDepth` deep in the top face.
  Solid drillingCounterboredHole(Point2D at, Millimeters diameter, Millimeters headDiameter, Millimeters headDepth,
                                 const Tessellation& tessellation) const;
  // An ISO metric coarse internal thread from the top, `depth` deep or through the part when none
  // is given; `clearance` widens every radius of the thread.
  Solid tappingThread(Point2D at, MetricSize size, std::optional<Millimeters> depth, Millimeters clearance,
                      const Tessellation& tessellation) const;
  // A square-ended groove in the top face from `from` to `to`; a groove deeper than the part cuts
  // it through.
  Solid cuttingGroove(Point2D from, Point2D to, Millimeters width, Millimeters depth) const;
  // A neck open at the top over a wider slot.
  Solid cuttingTSlot(Point2D from, Point2D to, Millimeters neckWidth, Millimeters neckDepth, Millimeters slotWidth,
                     Millimeters slotDepth) const;
  // A dovetail groove in the top face, or a matching tongue standing on it. `angle` lies between
  // each flank and the base plane; a rail fits a slot of the same parameters.
  Solid addingDovetail(DovetailKind kind, Point2D from, Point2D to, Millimeters narrowWidth, Millimeters height,
                       Degrees angle) const;
  // A rounded slot through the part, `length` overall, turned by `angle` about its centre `at`.
  Solid cuttingSlot(Point2D at, Millimeters length, Millimeters width, Degrees angle,
                    const Tessellation& tessellation) const;
  // A rectangular notch into one side, `offset` along that side from its middle; full height when
  // no height is given, otherwise `height` down from the top.
  Solid cuttingNotch(SolidEdge edge, Millimeters offset, Millimeters width, Millimeters depth,
                     std::optional<Millimeters> height) const;

  // Edge treatments rebuild the band of the part next to the face from its cross-section, which
  // must not change over that band: a 45° bevel of `distance`, or a quarter-round of `radius`.
  Solid chamfering(SolidFace face, Millimeters distance) const;
  Solid filleting(SolidFace face, Millimeters radius, const Tessellation& tessellation) const;
  // Hollows a part of constant cross-section to walls, floor and ceiling `thickness` thick; the
  // open faces are cut away.
  Solid shelling(Millimeters thickness, const std::set<SolidFace>& openFaces) const;

  // The cross-section next to height `to`, after checking that it is the same next to `from`;
  // refused under `name` otherwise. Throws GeometryError.
  Profile2D uniformSection(std::string_view name, Millimeters from, Millimeters to) const;
  // sin(i × 90°/steps) for i = 0 ... steps: the heights of a fillet's layers as fractions of its
  // radius.
  static std::vector<double> filletFractions(std::int64_t steps);
  // ---- end of workshop features ----

  // --- Stock shapes: structural bars, bent sheets and sweeps -----------------------------------
  // All throw GeometryError for the first refused parameter or a failure of the library.

  // The section's outline (centred on the z axis) extruded from z = 0 to `length`; a bad length is
  // reported as "height".
  static Solid structuralBar(const StructuralSection& section, Millimeters length);
  // A plate of constant thickness bent once, standing from z = 0 to `width`. Seen from +z the
  // first flange runs along -x with its inner face on y = 0, the bend turns counter-clockwise by
  // `bendAngle` (0 excluded to 180°) about (0, innerRadius), and the second flange leaves along
  // (cos bendAngle, sin bendAngle). The bend gets its share of a full circle's segments.
  static Solid bentSheet(Millimeters thickness, Millimeters width, Millimeters firstLength, Millimeters secondLength,
                         Degrees bendAngle, Millimeters innerRadius, const Tessellation& tessellation);
  // The profile carried along the polyline: held perpendicular to each run, turned from run to run
  // by the smallest rotation, mitred on the bisecting plane at every corner. Corners must stay
  // below 120° and leave room for the profile's reach from the path.
  static Solid sweep(const Profile2D& profile, const std::vector<Vector3D>& path);
  // --- End of stock shapes ----------------------------------------------------------------------

  // ---- Lettering, additions and patterns ----------------------------------------------------
  // Features share one frame: the receiver's bounding box, its top the plane z = maxZ. Checks run
  // in the order of the parameters and throw GeometryError (invalidParameter) for the first
  // failure.

  // One line of raised letters from z = 0 to `height`, centred in x and y on its inked box (not
  // on the layout line). `size` is the font's em in millimetres. Fails "string" for an empty text
  // or one with a line break and, once the glyphs are built, for a text without any visible
  // character; "fontName" when no installed face carries the PostScript name.
  static Solid text(std::string_view string, std::string_view fontName, Millimeters size, Millimeters height,
                    const Tessellation& tessellation);

  // A box `thickness` wide and `height` high along the segment, standing on z = baseZ.
  Solid addingRib(Point2D from, Point2D to, Millimeters thickness, Millimeters height, Millimeters baseZ) const;
  // A right-angled triangular web, `size` high and long, whose upright face stands at `at` and
  // whose foot runs out in the direction `facing` (degrees from +x).
  Solid addingGusset(const Vector3D& at, Degrees facing, Millimeters size, Millimeters thickness) const;

  // Copies united in one batch union, copy 0 the receiver in place; a pattern of an empty solid
  // is empty. Copy i moved by i × spacing.
  Solid linearPattern(std::int64_t count, const Vector3D& spacing) const;
  // Row by row; copy (row r, column c) moved by (c × columnSpacing, r × rowSpacing, 0).
  Solid gridPattern(std::int64_t columns, std::int64_t rows, Millimeters columnSpacing, Millimeters rowSpacing) const;
  // Copies turned about the vertical axis through `around`: a full turn spreads them evenly, a
  // smaller angle puts the first at 0 and the last at `totalAngle` (0 < totalAngle ≤ 360).
  Solid circularPattern(std::int64_t count, Point2D around, Degrees totalAngle) const;
  // Every pattern holds at most this many copies.
  static constexpr std::int64_t maximumPatternCopies = 10'000;

  // Lettering centred on `at`, turned by `rotation` about its centre: sunk `depth` into the top
  // face (engraved, depth below the thickness) or raised `depth` above it (embossed).
  Solid addingText(std::string_view text, TextStyle style, Point2D at, Millimeters size, Millimeters depth,
                   Degrees rotation, std::string_view fontName, const Tessellation& tessellation) const;
  // ---- end of lettering, additions and patterns ----------------------------------------------

 private:
  std::shared_ptr<const ManifoldHandle> handle_;
};

}  // namespace zelto
