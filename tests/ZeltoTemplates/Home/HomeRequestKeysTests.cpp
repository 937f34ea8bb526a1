// The keys that a request sets on the household templates: "soucoupe", "5 trous", "hexagonal",
// "fente", a diameter, a width or a height land on these fields with this meaning.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>

#include "ZeltoTemplates/Home/DoorStop.hpp"
#include "ZeltoTemplates/Home/Funnel.hpp"
#include "ZeltoTemplates/Home/FurnitureFoot.hpp"
#include "ZeltoTemplates/Home/FurnitureHandle.hpp"
#include "ZeltoTemplates/Home/FurnitureRiser.hpp"
#include "ZeltoTemplates/Home/HexKeyHolder.hpp"
#include "ZeltoTemplates/Home/PhoneStand.hpp"
#include "ZeltoTemplates/Home/Planter.hpp"
#include "ZeltoTemplates/Home/ScrewSorter.hpp"
#include "ZeltoTemplates/Home/SpoolHolder.hpp"

namespace zelto {
namespace homeRequestKeysTests {

using Kind = ParameterField::Kind;

const ParameterField* fieldOf(const ParameterSchema& schema, const std::string& key) {
  const auto found = std::find_if(schema.fields.begin(), schema.fields.end(),
                                  [&](const ParameterField& field) { return field.key == key; });
  return found == schema.fields.end() ? nullptr : &*found;
}

template <class Alternative>
bool fieldIs(const ParameterSchema& schema, const std::string& key) {
  const ParameterField* field = fieldOf(schema, key);
  return field != nullptr && std::holds_alternative<Alternative>(field->kind.payload());
}

// Whether the choice field `key` offers the option `id`.
bool offers(const ParameterSchema& schema, const std::string& key, const std::string& id) {
  const ParameterField* field = fieldOf(schema, key);
  if (field == nullptr || !std::holds_alternative<ParameterField::Kind::Choice>(field->kind.payload())) {
    return false;
  }
  const auto& options = std::get<ParameterField::Kind::Choice>(field->kind.payload()).options;
  return std::any_of(options.begin(), options.end(), [&](const ChoiceOption& o) { return o.id == id; });
}

TEST(HomeRequestKeysTests, RequestKeysLandOnFieldsOfTheirMeaning) {
  const ParameterSchema planter = Planter::schema();
  EXPECT_TRUE(fieldIs<Kind::Toggle>(planter, "saucer"));
  EXPECT_TRUE(fieldIs<Kind::Integer>(planter, "drainHoles"));
  EXPECT_TRUE(fieldIs<Kind::Length>(planter, "diameter"));
  EXPECT_TRUE(fieldIs<Kind::Length>(planter, "height"));
  ASSERT_TRUE(fieldIs<Kind::Choice>(planter, "shape"));
  const auto& options = std::get<Kind::Choice>(fieldOf(planter, "shape")->kind.payload()).options;
  for (const char* shape : {"round", "square", "hexagon"}) {
    EXPECT_TRUE(std::any_of(options.begin(), options.end(), [&](const ChoiceOption& o) { return o.id == shape; }))
        << shape;
  }

  const ParameterSchema stand = PhoneStand::schema();
  EXPECT_TRUE(fieldIs<Kind::Toggle>(stand, "slot"));
  EXPECT_TRUE(fieldIs<Kind::Length>(stand, "width"));
  EXPECT_TRUE(fieldIs<Kind::Length>(stand, "height"));

  EXPECT_TRUE(fieldIs<Kind::Length>(Funnel::schema(), "diameter"));
  EXPECT_TRUE(fieldIs<Kind::Length>(DoorStop::schema(), "width"));
  EXPECT_TRUE(fieldIs<Kind::Length>(DoorStop::schema(), "height"));
}

// "feutre", "fraisé", "carré", "hexagonal", "M5", a diameter or a height on the furniture parts.
TEST(HomeRequestKeysTests, RequestKeysLandOnTheFurnitureFields) {
  const ParameterSchema foot = FurnitureFoot::schema();
  EXPECT_TRUE(fieldIs<Kind::Toggle>(foot, "feltRecess"));
  EXPECT_TRUE(fieldIs<Kind::Toggle>(foot, "countersunk"));
  EXPECT_TRUE(fieldIs<Kind::Length>(foot, "diameter"));
  EXPECT_TRUE(fieldIs<Kind::Length>(foot, "height"));
  EXPECT_TRUE(offers(foot, "shape", "square"));
  EXPECT_TRUE(offers(foot, "shape", "hexagon"));
  EXPECT_TRUE(offers(foot, "screwSize", "M5"));

  const ParameterSchema riser = FurnitureRiser::schema();
  EXPECT_TRUE(offers(riser, "shape", "square"));
  EXPECT_FALSE(offers(riser, "shape", "hexagon"));
  // The riser's size is the leg's, which a request's diameter does not name.
  EXPECT_EQ(fieldOf(riser, "diameter"), nullptr);

  EXPECT_TRUE(offers(FurnitureHandle::schema(), "screwSize", "M5"));
}

// "patte", "fraisé", "encoche", "4 x 3", "120 x 80 x 40 mm", "6 compartiments", a diameter or "M5" on
// the workshop parts.
TEST(HomeRequestKeysTests, RequestKeysLandOnTheWorkshopFields) {
  const ParameterSchema keys = HexKeyHolder::schema();
  EXPECT_TRUE(fieldIs<Kind::Toggle>(keys, "mountingTab"));
  EXPECT_TRUE(fieldIs<Kind::Length>(keys, "height"));
  EXPECT_TRUE(offers(keys, "screwSize", "M5"));

  const ParameterSchema spool = SpoolHolder::schema();
  EXPECT_TRUE(fieldIs<Kind::Toggle>(spool, "countersunk"));
  EXPECT_TRUE(fieldIs<Kind::Length>(spool, "diameter"));
  EXPECT_TRUE(offers(spool, "screwSize", "M5"));

  const ParameterSchema sorter = ScrewSorter::schema();
  EXPECT_TRUE(fieldIs<Kind::Toggle>(sorter, "scoop"));
  EXPECT_TRUE(fieldIs<Kind::Integer>(sorter, "columns"));
  EXPECT_TRUE(fieldIs<Kind::Integer>(sorter, "rows"));
  EXPECT_TRUE(fieldIs<Kind::Length>(sorter, "dividerThickness"));
  for (const char* key : {"width", "depth", "height"}) {
    EXPECT_TRUE(fieldIs<Kind::Length>(sorter, key)) << key;
  }
}

// Only the slot's width, the hole's diameter and the tabs' screw depend on a toggle.
TEST(HomeRequestKeysTests, OnlyTheSizesOfOptionalCutsHideWithTheirToggle) {
  const struct {
    ParameterSchema schema;
    const char* dependent;
    const char* toggle;
  } cases[] = {
      {PhoneStand::schema(), "slotWidth", "slot"},   {DoorStop::schema(), "holeDiameter", "hole"},
      {Funnel::schema(), nullptr, nullptr},          {Planter::schema(), nullptr, nullptr},
      {FurnitureHandle::schema(), nullptr, nullptr}, {FurnitureFoot::schema(), nullptr, nullptr},
      {FurnitureRiser::schema(), nullptr, nullptr},  {HexKeyHolder::schema(), "screwSize", "mountingTab"},
      {SpoolHolder::schema(), nullptr, nullptr},     {ScrewSorter::schema(), nullptr, nullptr},
  };
  for (const auto& c : cases) {
    for (const ParameterField& field : c.schema.fields) {
      SCOPED_TRACE(field.key);
      if (c.dependent != nullptr && field.key == c.dependent) {
        EXPECT_EQ(field.visibility, ParameterField::Visibility::enabled(c.toggle));
      } else {
        EXPECT_FALSE(field.visibility.has_value());
      }
    }
  }
}

}  // namespace homeRequestKeysTests
}  // namespace zelto
