#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "ZeltoTemplates/Model/FunctionalDimension.hpp"

namespace zelto {
namespace functionalDimensionTests {

using Axis = FunctionalDimension::Axis;
using View = FunctionalDimension::View;
using Symbol = FunctionalDimension::Symbol;
using Matrix = std::array<double, 16>;

FunctionalDimension dimension(Vector3D from, Vector3D to, Axis axis, std::optional<Symbol> symbol = std::nullopt) {
  return FunctionalDimension(from, to, axis, {View::front, View::top}, 1, false, "width", false, false, false, symbol,
                             std::nullopt);
}

// Column-major, as the transform is given: m[column * 4 + row].
Matrix columns(std::array<double, 4> c0, std::array<double, 4> c1, std::array<double, 4> c2, std::array<double, 4> c3) {
  Matrix m{};
  for (std::size_t row = 0; row < 4; ++row) {
    m[row] = c0[row];
    m[4 + row] = c1[row];
    m[8 + row] = c2[row];
    m[12 + row] = c3[row];
  }
  return m;
}

Matrix withXDirection(double x, double y, double z) {
  return columns({x, y, z, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1});
}

TEST(FunctionalDimensionTests, ValueAlongTheAxisOrStraightForARadius) {
  const Vector3D origin{0, 0, 0};
  const Vector3D far{3, 4, 12};
  EXPECT_EQ(dimension(origin, far, Axis::y).value(), 4.0);
  EXPECT_EQ(dimension(origin, far, Axis::z).value(), 12.0);
  EXPECT_EQ(dimension(origin, far, Axis::y, Symbol::radius).value(), 13.0);
  EXPECT_EQ(dimension(origin, far, Axis::y, Symbol::diameter).value(), 4.0);
  EXPECT_EQ(dimension(far, origin, Axis::x).value(), 3.0);
}

TEST(FunctionalDimensionTests, MembersKeepTheirPlacesDespiteTheArgumentOrder) {
  const FunctionalDimension d(Vector3D{1, 2, 3}, Vector3D{4, 5, 6}, Axis::z, {View::sectionA}, 4, true, "spacing", true,
                              false, true, Symbol::diameter, "H7");
  EXPECT_EQ(d.count, 4);
  EXPECT_TRUE(d.isAuxiliary);
  EXPECT_EQ(d.parameter, "spacing");
  EXPECT_TRUE(d.fromAxis);
  EXPECT_FALSE(d.toAxis);
  EXPECT_TRUE(d.spansRepeats);
  EXPECT_EQ(d.symbol, Symbol::diameter);
  EXPECT_EQ(d.suffix, "H7");
  EXPECT_EQ(d.views, std::vector<View>{View::sectionA});
}

TEST(FunctionalDimensionTests, ARotationAboutZTurnsXIntoY) {
  const Matrix quarterTurn = columns({0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1});
  const FunctionalDimension turned = dimension(Vector3D{1, 0, 0}, Vector3D{5, 2, 3}, Axis::x).applying(quarterTurn);
  EXPECT_EQ(turned.axis, Axis::y);
  EXPECT_EQ(turned.from, (Vector3D{0, 1, 0}));
  EXPECT_EQ(turned.to, (Vector3D{-2, 5, 3}));
  EXPECT_EQ(turned.value(), 4.0);
  EXPECT_EQ(turned.views, (std::vector<View>{View::front, View::top}));
  EXPECT_EQ(turned.parameter, "width");
}

TEST(FunctionalDimensionTests, ATranslationMovesThePointsOnly) {
  const Matrix shift = columns({1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {10, -20, 30, 1});
  for (Axis axis : FunctionalDimension::allAxes) {
    const FunctionalDimension moved = dimension(Vector3D{0, 0, 0}, Vector3D{1, 2, 3}, axis).applying(shift);
    EXPECT_EQ(moved.axis, axis);
    EXPECT_EQ(moved.from, (Vector3D{10, -20, 30}));
    EXPECT_EQ(moved.to, (Vector3D{11, -18, 33}));
  }
}

TEST(FunctionalDimensionTests, TiesGoToXThenY) {
  const FunctionalDimension x = dimension(Vector3D{}, Vector3D{1, 0, 0}, Axis::x);
  EXPECT_EQ(x.applying(withXDirection(1, 1, 0)).axis, Axis::x);
  EXPECT_EQ(x.applying(withXDirection(1, 1, 1)).axis, Axis::x);
  EXPECT_EQ(x.applying(withXDirection(0, 1, 1)).axis, Axis::y);
  EXPECT_EQ(x.applying(withXDirection(0.5, -1, 0.9)).axis, Axis::y);
  EXPECT_EQ(x.applying(withXDirection(0.5, 0.5, -0.6)).axis, Axis::z);
}

TEST(FunctionalDimensionTests, AMirrorKeepsTheAxis) {
  const Matrix mirrorY = columns({1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1});
  const FunctionalDimension mirrored = dimension(Vector3D{0, 1, 0}, Vector3D{0, 4, 0}, Axis::y).applying(mirrorY);
  EXPECT_EQ(mirrored.axis, Axis::y);
  EXPECT_EQ(mirrored.value(), 3.0);
}

TEST(FunctionalDimensionTests, EveryMemberTakesPartInEquality) {
  const FunctionalDimension base = dimension(Vector3D{0, 0, 0}, Vector3D{1, 2, 3}, Axis::x);
  FunctionalDimension other = base;
  EXPECT_EQ(base, other);
  EXPECT_EQ(std::hash<FunctionalDimension>{}(base), std::hash<FunctionalDimension>{}(other));
  other.parameter = "height";
  EXPECT_NE(base, other);
  other = base;
  other.parameter = std::nullopt;
  EXPECT_NE(base, other);
  other = base;
  other.views = {View::top, View::front};
  EXPECT_NE(base, other);
  other = base;
  other.toAxis = true;
  EXPECT_NE(base, other);
  other = base;
  other.from.x = -0.0;
  EXPECT_EQ(base, other);
  EXPECT_EQ(std::hash<FunctionalDimension>{}(base), std::hash<FunctionalDimension>{}(other));
}

}  // namespace functionalDimensionTests
}  // namespace zelto
