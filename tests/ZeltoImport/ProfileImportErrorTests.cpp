#include "ZeltoImport/ProfileImportError.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "ZeltoTemplates/Support/ScopedLocale.hpp"

namespace zelto {
namespace profileImportErrorTests {

using E = ProfileImportError;

struct MessageCase {
  ProfileImportError error;
  std::string french;
};

TEST(ProfileImportErrorTests, FrenchMessagesByteForByte) {
  const ScopedLocale french("fr_FR");
  const MessageCase cases[] = {
      {E::fileTooLarge(5242881), "Fichier trop volumineux : 5,0 Mo, 5 Mo au plus."},
      {E::imageTooLarge(22020096), "Image trop volumineuse : 21,0 Mo, 20 Mo au plus."},
      {E::imageTooLarge(20971521 + 104858), "Image trop volumineuse : 20,1 Mo, 20 Mo au plus."},
      {E::binaryDXF(), "DXF binaire non pris en charge : enregistrez le dessin en DXF ASCII."},
      {E::malformed(std::nullopt), "Fichier illisible : ce n\u2019est ni un SVG ni un DXF ASCII valide."},
      {E::malformed(12), "Fichier illisible à la ligne 12."},
      {E::malformed(12345), "Fichier illisible à la ligne 12345."},
      {E::unsupportedEntity("SPLINE"), "Élément non pris en charge : SPLINE. Convertissez-le en lignes et en arcs."},
      {E::unsupportedUnit("INSUNITS 9"), "Unité non prise en charge : INSUNITS 9. Utilisez mm, cm, in ou px."},
      {E::unknownUnit(), "Le fichier n\u2019indique pas son unité."},
      {E::tooManyEntities(), "Trop d\u2019éléments : 10 000 au plus."},
      {E::tooManyContours(65), "Trop de contours : 65, 64 au plus."},
      {E::noContour(), "Aucun contour fermé dans ce fichier."},
      {E::openContour({12.5, 3}), "Contour ouvert près de (12,5 ; 3) mm : une extrémité ne rejoint aucun autre tracé."},
      {E::intersection({-0.004, 1.236}), "Des tracés se recoupent près de (0 ; 1,24) mm."},
      {E::degenerateContour({0, 7.1}), "Contour sans surface près de (0 ; 7,1) mm."},
      {E::contourTooDetailed(300), "Contour trop détaillé : 300 points, 256 au plus."},
      {E::tooLarge(700, 10), "Contour trop grand : 700 \u00D7 10 mm, 600 mm au plus."},
      {E::notPlanar(), "Tracé hors du plan XY : seuls les dessins plans sont lus."},
  };
  for (const MessageCase& c : cases) {
    EXPECT_EQ(c.error.errorDescription(), c.french) << c.error.what();
    EXPECT_EQ(c.error.message().domain(), "ZeltoImport");
  }
}

TEST(ProfileImportErrorTests, NumbersFollowTheLocale) {
  const ScopedLocale english("en_US");
  EXPECT_EQ(E::fileTooLarge(5242881).errorDescription(), "Fichier trop volumineux : 5.0 Mo, 5 Mo au plus.");
  EXPECT_EQ(E::openContour({12.5, 3}).errorDescription(),
            "Contour ouvert près de (12.5 ; 3) mm : une extrémité ne rejoint aucun autre tracé.");
}

TEST(ProfileImportErrorTests, EqualityAndHashingGoByCaseThenPayload) {
  const std::vector<ProfileImportError> distinct = {
      E::malformed(std::nullopt), E::malformed(0),         E::malformed(1),          E::fileTooLarge(1),
      E::imageTooLarge(1),        E::tooManyContours(1),   E::contourTooDetailed(1), E::openContour({1, 2}),
      E::intersection({1, 2}),    E::openContour({2, 1}),  E::tooLarge(1, 2),        E::tooLarge(2, 1),
      E::unsupportedEntity("A"),  E::unsupportedUnit("A"), E::noContour(),           E::notPlanar(),
  };
  for (std::size_t i = 0; i < distinct.size(); ++i) {
    for (std::size_t j = 0; j < distinct.size(); ++j) {
      EXPECT_EQ(distinct[i] == distinct[j], i == j) << distinct[i].what() << " " << distinct[j].what();
    }
  }
  const std::hash<ProfileImportError> hash;
  EXPECT_EQ(E::openContour({0.0, 1}), E::openContour({-0.0, 1}));
  EXPECT_EQ(hash(E::openContour({0.0, 1})), hash(E::openContour({-0.0, 1})));
  EXPECT_NE(hash(E::malformed(std::nullopt)), hash(E::malformed(0)));
  std::unordered_set<ProfileImportError> set(distinct.begin(), distinct.end());
  EXPECT_EQ(set.size(), distinct.size());
}

}  // namespace profileImportErrorTests
}  // namespace zelto
