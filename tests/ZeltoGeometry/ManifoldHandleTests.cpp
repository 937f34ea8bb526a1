#include <gtest/gtest.h>

#include <memory>

#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/ManifoldHandle.hpp"
#include "ZeltoGeometry/MeshLibrary/MeshLibrary.hpp"
#include "ZeltoGeometry/MeshLibrary/SolidObject.hpp"

namespace zelto {
namespace manifoldHandleTests {

int releaseCount = 0;

void countingRelease(zb_solid* solid) {
  ++releaseCount;
  zb_release(solid);
}

class ManifoldHandleRelease : public ::testing::Test {
 protected:
  void SetUp() override { releaseCount = 0; }
};

TEST_F(ManifoldHandleRelease, RefusedObjectsAreReleasedExactlyOnce) {
  struct Case {
    std::int32_t status;
    GeometryError expected;
  };
  const Case cases[] = {
      {2, GeometryError::engineFailure(EngineStatus::notManifold)},
      {14, GeometryError::engineFailure(EngineStatus::cancelled)},
      {99, GeometryError::engineFailure(EngineStatus::invalidConstruction)},
      {-1, GeometryError::engineFailure(EngineStatus::invalidConstruction)},
      {zbStatusException, GeometryError::engineException()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    releaseCount = 0;
    try {
      ManifoldHandle handle(meshlib::newSolid({}, c.status), &countingRelease);
      ADD_FAILURE() << "the object was accepted";
    } catch (const GeometryError& error) {
      EXPECT_EQ(error, c.expected);
    }
    EXPECT_EQ(releaseCount, 1);
  }
}

TEST_F(ManifoldHandleRelease, MissingObjectFailsWithoutRelease) {
  try {
    ManifoldHandle handle(nullptr, &countingRelease);
    ADD_FAILURE() << "a missing object was accepted";
  } catch (const GeometryError& error) {
    EXPECT_EQ(error, GeometryError::engineException());
  }
  EXPECT_EQ(releaseCount, 0);
}

TEST_F(ManifoldHandleRelease, AcceptedObjectIsReleasedWhenTheLastShareGoes) {
  auto handle = std::make_shared<const ManifoldHandle>(zb_cube(1, 1, 1, false), &countingRelease);
  auto copy = handle;
  handle.reset();
  EXPECT_EQ(releaseCount, 0);
  copy.reset();
  EXPECT_EQ(releaseCount, 1);
}

TEST_F(ManifoldHandleRelease, StatusCheckKeepsTheObject) {
  {
    const ManifoldHandle handle(meshlib::newSolid({}, 3), ManifoldHandle::unchecked, &countingRelease);
    EXPECT_THROW(handle.checkStatus(), GeometryError);
    try {
      handle.checkStatus();
    } catch (const GeometryError& error) {
      EXPECT_EQ(error, GeometryError::engineFailure(EngineStatus::vertexOutOfBounds));
    }
    EXPECT_EQ(releaseCount, 0);
  }
  EXPECT_EQ(releaseCount, 1);

  const ManifoldHandle missing(nullptr, ManifoldHandle::unchecked, &countingRelease);
  EXPECT_THROW(missing.checkStatus(), GeometryError);
  const ManifoldHandle healthy(zb_empty(), ManifoldHandle::unchecked);
  EXPECT_NO_THROW(healthy.checkStatus());
}

}  // namespace manifoldHandleTests
}  // namespace zelto
