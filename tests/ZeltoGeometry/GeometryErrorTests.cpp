#include <gtest/gtest.h>

#include <cstdint>

#include "ZeltoGeometry/GeometryError.hpp"

namespace zelto {

TEST(EngineStatus, ExistsOnlyForTheFailureCodes) {
  for (const std::int32_t raw : {0, -1, 15, 1000}) {
    EXPECT_FALSE(engineStatusFromRaw(raw).has_value()) << raw;
  }
  for (std::int32_t raw = 1; raw <= 14; ++raw) {
    ASSERT_TRUE(engineStatusFromRaw(raw).has_value()) << raw;
    EXPECT_EQ(static_cast<std::int32_t>(*engineStatusFromRaw(raw)), raw);
  }
  EXPECT_EQ(engineStatusFromRaw(2), EngineStatus::notManifold);
  EXPECT_EQ(engineStatusName(EngineStatus::nonFiniteVertex), "nonFiniteVertex");
  EXPECT_EQ(engineStatusName(EngineStatus::faceIDWrongLength), "faceIDWrongLength");
  EXPECT_EQ(engineStatusName(EngineStatus::cancelled), "cancelled");
}

TEST(GeometryError, Descriptions) {
  EXPECT_STREQ(GeometryError::invalidParameter("width", "doit être fini (reçu nan mm).").what(),
               "Paramètre « width » invalide : doit être fini (reçu nan mm).");
  EXPECT_EQ(GeometryError::engineFailure(EngineStatus::notManifold).description(),
            "CGAL a renvoyé un solide invalide (notManifold).");
  EXPECT_EQ(GeometryError::engineFailure(EngineStatus::resultTooLarge).description(),
            "CGAL a renvoyé un solide invalide (resultTooLarge).");
  EXPECT_EQ(GeometryError::engineException().description(), "CGAL a levé une exception.");
}

TEST(GeometryError, CarriesItsCaseAndPayload) {
  const GeometryError invalid = GeometryError::invalidParameter("height", "raison");
  EXPECT_EQ(invalid.kind(), GeometryError::Case::invalidParameter);
  EXPECT_EQ(invalid.name(), "height");
  EXPECT_EQ(invalid.reason(), "raison");
  EXPECT_FALSE(invalid.status().has_value());
  const GeometryError failure = GeometryError::engineFailure(EngineStatus::cancelled);
  EXPECT_EQ(failure.kind(), GeometryError::Case::engineFailure);
  EXPECT_EQ(failure.status(), EngineStatus::cancelled);
  EXPECT_EQ(GeometryError::engineException().kind(), GeometryError::Case::engineException);
}

TEST(GeometryError, EqualityAndHashingGoByCaseAndPayload) {
  const std::hash<GeometryError> hash;
  EXPECT_EQ(GeometryError::invalidParameter("a", "r"), GeometryError::invalidParameter("a", "r"));
  EXPECT_EQ(hash(GeometryError::invalidParameter("a", "r")), hash(GeometryError::invalidParameter("a", "r")));
  EXPECT_NE(GeometryError::invalidParameter("a", "r"), GeometryError::invalidParameter("a", "s"));
  EXPECT_NE(GeometryError::invalidParameter("a", "r"), GeometryError::invalidParameter("b", "r"));
  EXPECT_EQ(GeometryError::engineFailure(EngineStatus::notManifold),
            GeometryError::engineFailure(EngineStatus::notManifold));
  EXPECT_NE(GeometryError::engineFailure(EngineStatus::notManifold),
            GeometryError::engineFailure(EngineStatus::cancelled));
  EXPECT_NE(GeometryError::engineFailure(EngineStatus::notManifold), GeometryError::engineException());
  EXPECT_EQ(GeometryError::engineException(), GeometryError::engineException());
}

}  // namespace zelto
