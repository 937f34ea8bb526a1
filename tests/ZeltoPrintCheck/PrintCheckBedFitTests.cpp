#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ZeltoPrintCheck/PrintCheck.hpp"
#include "ZeltoPrintCheck/Support/TestMeshes.hpp"
#include "ZeltoTemplates/Support/ScopedLocale.hpp"

namespace zelto {
namespace printCheckBedFitTests {

using Level = PrintFinding::Level;
using testing::boxMesh;
using testing::joined;

PrintProfile bed(double width, double depth) {
  PrintProfile profile = PrintProfile::standard();
  profile.bedWidth = width;
  profile.bedDepth = depth;
  return profile;
}

TEST(BedFitTests, PartsUpToTheBedAndAMicrometreFit) {
  struct Case {
    float width;
    bool fits;
  };
  for (const Case& c : {Case{220, true}, Case{220.0005F, true}, Case{220.002F, false}, Case{10, true}}) {
    const std::optional<PrintFinding> finding = PrintCheck::bedFinding(boxMesh(c.width, 220, 5), bed(220, 220));
    EXPECT_EQ(!finding.has_value(), c.fits) << c.width;
  }
  EXPECT_EQ(PrintCheck::bedFinding(Mesh{}, bed(220, 220)), std::nullopt);
}

TEST(BedFitTests, EachCaseSaysWhatWouldHelp) {
  const ScopedLocale locale("fr_FR");
  struct Case {
    const char* name;
    Mesh mesh;
    double bedWidth;
    double bedDepth;
    Level level;
    std::string title;
    std::string solution;
  };
  const std::string turn = "Tourner la pièce de 90° autour de Z dans le trancheur.";
  const std::string smaller = "Réduire la pièce, la découper ou choisir un profil d'imprimante au plateau plus grand.";
  const std::string arrange =
      "Chaque pièce tient : les disposer autrement dans le trancheur, ou les imprimer l'une après l'autre.";
  const Case cases[] = {
      {"turned", boxMesh(230, 100, 5), 220, 250, Level::warning,
       "Pièce de 230 × 100 mm : elle ne tient sur le plateau que tournée d'un quart de tour", turn},
      {"half millimetre", boxMesh(230.5F, 100, 5), 220, 250, Level::warning,
       "Pièce de 230,5 × 100 mm : elle ne tient sur le plateau que tournée d'un quart de tour", turn},
      {"too large", boxMesh(230, 230, 5), 220, 220, Level::blocking,
       "Pièce de 230 × 230 mm, plus grande que le plateau de 220 × 220 mm", smaller},
      {"laid out too wide", joined({boxMesh({0, 0, 0}, {150, 50, 5}), boxMesh({160, 0, 0}, {310, 50, 5})}), 220, 220,
       Level::warning, "Pièces disposées sur 310 × 50 mm, plus que le plateau de 220 × 220 mm", arrange},
      {"largest oversized body named", joined({boxMesh({0, 0, 0}, {300, 10, 5}), boxMesh({0, 20, 0}, {250, 220, 5})}),
       220, 220, Level::blocking, "Pièce de 250 × 200 mm, plus grande que le plateau de 220 × 220 mm", smaller},
      // Each body fits, and so does the whole once turned: the turn is the simpler advice.
      {"bodies fit, whole fits turned", joined({boxMesh({0, 0, 0}, {120, 50, 5}), boxMesh({130, 0, 0}, {240, 50, 5})}),
       220, 250, Level::warning, "Pièce de 240 × 50 mm : elle ne tient sur le plateau que tournée d'un quart de tour",
       turn},
      {"bed sizes written as set", boxMesh(300, 300, 5), 220.5, 1000, Level::blocking,
       "Pièce de 300 × 300 mm, plus grande que le plateau de 220,5 × 1\u202F000 mm", smaller},
  };
  for (const Case& c : cases) {
    const std::optional<PrintFinding> finding = PrintCheck::bedFinding(c.mesh, bed(c.bedWidth, c.bedDepth));
    ASSERT_TRUE(finding.has_value()) << c.name;
    EXPECT_EQ(finding->kind, PrintFinding::Kind::exceedsBed) << c.name;
    EXPECT_EQ(finding->level, c.level) << c.name;
    EXPECT_EQ(finding->title.string(), c.title) << c.name;
    EXPECT_EQ(finding->solution.string(), c.solution) << c.name;
    EXPECT_TRUE(finding->regions.empty()) << c.name;
  }
}

}  // namespace printCheckBedFitTests
}  // namespace zelto
