#include "ZeltoImport/Affine.hpp"

#include <gtest/gtest.h>

namespace zelto {
namespace affineTests {

TEST(AffineTests, ComposesAsTheMatrixProduct) {
  const Affine a{1, 2, 3, 4, 5, 6};
  const Affine b{7, 8, 9, 10, 11, 12};
  const PlanePoint p{-2, 3};
  const PlanePoint viaProduct = a.multiplied(b).apply(p);
  const PlanePoint stepwise = a.apply(b.apply(p));
  EXPECT_EQ(viaProduct, stepwise);
  EXPECT_EQ(a.multiplied(Affine::identity()), a);
}

}  // namespace affineTests
}  // namespace zelto
