// The registry: the catalogue's fixed order, the image-template list, the lookups, and the lists
// built once.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"
#include "ZeltoTemplates/Model/LuminanceGrid.hpp"
#include "ZeltoTemplates/Model/PrintProfile.hpp"

namespace zelto {
namespace templateRegistryTests {

using Family = TemplateFamily;

struct CatalogueRow {
  const char* id;
  Family family;
  int level;
};

// Position n of the catalogue is row n.
const std::vector<CatalogueRow> catalogueTable = {
    {"gridfinity.bin", Family::storage, 4},
    {"box.lid", Family::boxes, 4},
    {"box.compartments", Family::boxes, 4},
    {"fixing.spacer", Family::fixings, 3},
    {"plate.perforated", Family::plates, 3},
    {"calibration.fit", Family::workshop, 3},
    {"gridfinity.baseplate", Family::storage, 4},
    {"storage.batteries", Family::storage, 4},
    {"fixing.bracket", Family::fixings, 3},
    {"fixing.ubracket", Family::fixings, 3},
    {"fixing.hook", Family::fixings, 3},
    {"fixing.cableclip", Family::fixings, 3},
    {"fixing.plug", Family::fixings, 3},
    {"workshop.hexkeys", Family::workshop, 4},
    {"home.phonestand", Family::home, 4},
    {"home.doorstop", Family::home, 3},
    {"shape.box", Family::shapes, 0},
    {"shape.cylinder", Family::shapes, 0},
    {"shape.tube", Family::shapes, 0},
    {"shape.sphere", Family::shapes, 0},
    {"shape.cone", Family::shapes, 0},
    {"shape.frustum", Family::shapes, 0},
    {"shape.hexprism", Family::shapes, 0},
    {"shape.ring", Family::shapes, 0},
    {"shape.extrusion", Family::shapes, 1},
    {"shape.revolution", Family::shapes, 1},
    {"mech.gear", Family::mechanics, 3},
    {"mech.pulley", Family::mechanics, 3},
    {"mech.wheel", Family::mechanics, 3},
    {"mech.knob", Family::mechanics, 3},
    {"mech.hinge", Family::mechanics, 4},
    {"box.hinged", Family::boxes, 4},
    {"storage.drawers", Family::storage, 4},
    {"home.funnel", Family::home, 3},
    {"home.planter", Family::home, 4},
    {"workshop.spool", Family::workshop, 4},
    {"fixing.bushing", Family::fixings, 3},
    {"fixing.washer", Family::fixings, 3},
    {"storage.tray", Family::storage, 3},
    {"fixing.cap", Family::fixings, 3},
    {"fixing.shim", Family::fixings, 3},
    {"fixing.clip", Family::fixings, 3},
    {"workshop.screws", Family::workshop, 4},
    {"fixing.cableguide", Family::fixings, 3},
    {"gridfinity.label", Family::storage, 4},
    {"fixing.insert", Family::fixings, 3},
    {"shape.ellipsoid", Family::shapes, 0},
    {"shape.capsule", Family::shapes, 0},
    {"shape.pyramid", Family::shapes, 0},
    {"shape.wedge", Family::shapes, 0},
    {"shape.triprism", Family::shapes, 0},
    {"shape.drafted", Family::shapes, 1},
    {"shape.section", Family::shapes, 1},
    {"home.handle", Family::home, 4},
    {"home.foot", Family::home, 4},
    {"home.riser", Family::home, 3},
    {"bricks.brick", Family::bricks, 3},
    {"bricks.box", Family::bricks, 4},
    {"bricks.pencilcup", Family::bricks, 3},
    {"bricks.bookend", Family::bricks, 3},
    {"bricks.adapter", Family::bricks, 3},
};

std::vector<std::string> idsOf(const std::vector<TemplateDescriptor>& descriptors) {
  std::vector<std::string> ids;
  for (const TemplateDescriptor& descriptor : descriptors) {
    ids.push_back(descriptor.id().rawValue);
  }
  return ids;
}

TEST(TemplateRegistryTests, TheCatalogueHoldsEveryTemplateInItsFixedOrder) {
  const std::vector<TemplateDescriptor>& all = TemplateRegistry::all();
  ASSERT_EQ(all.size(), 61u);
  ASSERT_EQ(catalogueTable.size(), 61u);
  for (std::size_t position = 0; position < all.size(); ++position) {
    SCOPED_TRACE(position);
    EXPECT_EQ(all[position].id().rawValue, catalogueTable[position].id);
    EXPECT_EQ(all[position].family(), catalogueTable[position].family);
    EXPECT_EQ(all[position].level(), catalogueTable[position].level);
  }
}

TEST(TemplateRegistryTests, CatalogueEntriesAreDistinctAndTakeNoPicture) {
  std::set<std::string> ids;
  std::map<Family, int> families;
  std::map<int, int> levels;
  for (const TemplateDescriptor& entry : TemplateRegistry::all()) {
    EXPECT_TRUE(ids.insert(entry.id().rawValue).second) << entry.id().rawValue;
    EXPECT_FALSE(entry.image().has_value()) << entry.id().rawValue;
    EXPECT_FALSE(entry.replacingImage(LuminanceGrid(1, 1, {0})).has_value()) << entry.id().rawValue;
    ++families[entry.family()];
    ++levels[entry.level()];
  }
  EXPECT_FALSE(ids.contains("home.spiralPortrait"));
  EXPECT_EQ(families, (std::map<Family, int>{{Family::storage, 6},
                                             {Family::boxes, 3},
                                             {Family::fixings, 13},
                                             {Family::plates, 1},
                                             {Family::workshop, 4},
                                             {Family::home, 7},
                                             {Family::mechanics, 5},
                                             {Family::shapes, 17},
                                             {Family::bricks, 5}}));
  EXPECT_EQ(levels, (std::map<int, int>{{0, 13}, {1, 4}, {3, 27}, {4, 17}}));
}

TEST(TemplateRegistryTests, TheImageTemplateIsBoundToItsDemonstrationPicture) {
  const std::vector<TemplateDescriptor>& images = TemplateRegistry::imageTemplates();
  ASSERT_EQ(images.size(), 1u);
  const TemplateDescriptor& portrait = images[0];
  EXPECT_EQ(portrait.id().rawValue, "home.spiralPortrait");
  EXPECT_EQ(portrait.family(), Family::home);
  EXPECT_EQ(portrait.level(), 3);
  ASSERT_TRUE(portrait.image().has_value());
  EXPECT_EQ(portrait.image()->width(), 256);
  EXPECT_EQ(portrait.image()->height(), 256);

  const LuminanceGrid black(64, 64, std::vector<std::uint8_t>(64 * 64, 0));
  const std::optional<TemplateDescriptor> rebound = portrait.replacingImage(black);
  ASSERT_TRUE(rebound.has_value());
  EXPECT_EQ(rebound->image(), black);
  EXPECT_EQ(TemplateRegistry::imageTemplates()[0].image(), portrait.image());
  const ParameterValues defaults = portrait.schema().defaults();
  // A black picture draws the widest line everywhere: more material than the drawn face.
  EXPECT_GT(rebound->build(defaults, PrintProfile::standard()).volume().value,
            portrait.build(defaults, PrintProfile::standard()).volume().value);
}

TEST(TemplateRegistryTests, LookupByIdentifierIsExact) {
  const std::optional<TemplateDescriptor> box = TemplateRegistry::descriptor(TemplateID("shape.box"));
  ASSERT_TRUE(box.has_value());
  EXPECT_EQ(box->localizedName().string(), "Pavé");
  for (const char* id : {"home.spiralPortrait", "Shape.box", "shape.box ", ""}) {
    EXPECT_FALSE(TemplateRegistry::descriptor(TemplateID(id)).has_value()) << '"' << id << '"';
  }
}

TEST(TemplateRegistryTests, LookupByFamilyKeepsTheCatalogueOrder) {
  const auto idsIn = [](Family family) { return idsOf(TemplateRegistry::templates(family)); };
  using Ids = std::vector<std::string>;
  EXPECT_EQ(idsIn(Family::shapes),
            (Ids{"shape.box", "shape.cylinder", "shape.tube", "shape.sphere", "shape.cone", "shape.frustum",
                 "shape.hexprism", "shape.ring", "shape.extrusion", "shape.revolution", "shape.ellipsoid",
                 "shape.capsule", "shape.pyramid", "shape.wedge", "shape.triprism", "shape.drafted", "shape.section"}));
  EXPECT_EQ(idsIn(Family::plates), Ids{"plate.perforated"});
  EXPECT_EQ(idsIn(Family::home), (Ids{"home.phonestand", "home.doorstop", "home.funnel", "home.planter", "home.handle",
                                      "home.foot", "home.riser"}));
  EXPECT_EQ(idsIn(Family::storage), (Ids{"gridfinity.bin", "gridfinity.baseplate", "storage.batteries",
                                         "storage.drawers", "storage.tray", "gridfinity.label"}));
  EXPECT_EQ(idsIn(Family::mechanics), (Ids{"mech.gear", "mech.pulley", "mech.wheel", "mech.knob", "mech.hinge"}));
  EXPECT_EQ(idsIn(Family::bricks),
            (Ids{"bricks.brick", "bricks.box", "bricks.pencilcup", "bricks.bookend", "bricks.adapter"}));
}

TEST(TemplateRegistryTests, EveryReaderSharesTheOneList) {
  std::vector<const std::vector<TemplateDescriptor>*> seen(16, nullptr);
  std::vector<std::thread> readers;
  for (std::size_t i = 0; i < seen.size(); ++i) {
    readers.emplace_back([&seen, i] { seen[i] = &TemplateRegistry::all(); });
  }
  for (std::thread& reader : readers) {
    reader.join();
  }
  for (const auto* list : seen) {
    EXPECT_EQ(list, &TemplateRegistry::all());
  }
  EXPECT_EQ(TemplateRegistry::catalogueBuildCount(), 1);
}

// Each list is built on its own first use. Run in a fresh process, since any earlier test of this
// one may have built either list.
TEST(TemplateRegistryDeathTest, EachListIsBuiltOnItsOwnFirstUse) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const bool found = TemplateRegistry::descriptor(TemplateID("shape.box")).has_value();
        const bool onlyCatalogue =
            TemplateRegistry::catalogueBuildCount() == 1 && TemplateRegistry::imageTemplateBuildCount() == 0;
        std::exit(found && onlyCatalogue ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(
      {
        const bool one = TemplateRegistry::imageTemplates().size() == 1;
        const bool onlyImages =
            TemplateRegistry::imageTemplateBuildCount() == 1 && TemplateRegistry::catalogueBuildCount() == 0;
        std::exit(one && onlyImages ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace templateRegistryTests
}  // namespace zelto
