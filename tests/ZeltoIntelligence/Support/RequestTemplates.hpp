#pragma once

// Small templates for the request corrections: each has just the fields a rule reads, with ranges
// narrow enough that an out-of-range reading shows.

#include <vector>

#include "ZeltoTemplates/Catalogue/TemplateDescriptor.hpp"
#include "ZeltoTemplates/Support/RecordTemplate.hpp"

namespace zelto::fakes {

using Kind = ParameterField::Kind;

inline ParameterField lengthField(const char* key, double lower, double upper) {
  return ParameterField(key, "Longueur", "Une longueur.", Kind::length({lower, upper}, 0.5, lower));
}

inline ParameterField integerField(const char* key, std::int64_t lower, std::int64_t upper) {
  return ParameterField(key, "Nombre", "Un nombre.", Kind::integer({lower, upper}, lower));
}

inline ParameterField toggleField(const char* key) {
  return ParameterField(key, "Option", "Une option.", Kind::toggle(false));
}

inline ParameterField choiceField(const char* key, const std::vector<const char*>& options) {
  std::vector<ChoiceOption> choices;
  for (const char* option : options) {
    choices.emplace_back(option, "Option");
  }
  return ParameterField(key, "Choix", "Un choix.", Kind::choice(choices, options.front()));
}

// A Gridfinity bin: cells, outer sizes and compartments along both axes.
struct FakeBin : RecordTemplate {
  static TemplateID id() { return TemplateID("gridfinity.fakebin"); }
  static TemplateFamily family() { return TemplateFamily::storage; }
  static LocalizedText localizedName() { return "Bac d'essai"; }
  static LocalizedText summary() { return "Un bac"; }
  static ParameterSchema schema() {
    return ParameterSchema({integerField("unitsX", 1, 8), integerField("unitsY", 1, 8), integerField("unitsZ", 2, 20),
                            lengthField("width", 1, 400), lengthField("depth", 1, 400), lengthField("height", 1, 300),
                            lengthField("dividerThickness", 0.4, 5), integerField("compartmentsX", 1, 10),
                            integerField("compartmentsY", 1, 10), toggleField("magnetHoles"),
                            choiceField("lidStyle", {"sliding", "pressFit"})});
  }
};

// A tray divided in columns and rows.
struct FakeTray : RecordTemplate {
  static TemplateID id() { return TemplateID("storage.faketray"); }
  static TemplateFamily family() { return TemplateFamily::storage; }
  static LocalizedText localizedName() { return "Plateau d'essai"; }
  static LocalizedText summary() { return "Un plateau"; }
  static ParameterSchema schema() {
    return ParameterSchema({lengthField("width", 10, 400), lengthField("depth", 10, 400),
                            lengthField("dividerThickness", 0.4, 5), integerField("columns", 1, 10),
                            integerField("rows", 1, 10)});
  }
};

// A square plate counted in studs.
struct FakePlate : RecordTemplate {
  static TemplateID id() { return TemplateID("bricks.fakeplate"); }
  static TemplateFamily family() { return TemplateFamily::bricks; }
  static LocalizedText localizedName() { return "Plaque d'essai"; }
  static LocalizedText summary() { return "Une plaque"; }
  static ParameterSchema schema() { return ParameterSchema({integerField("studs", 1, 16)}); }
};

// A brick counted in studs along both sides, which may be drawn at another scale.
struct FakeBrick : RecordTemplate {
  static TemplateID id() { return TemplateID("bricks.fakebrick"); }
  static TemplateFamily family() { return TemplateFamily::bricks; }
  static LocalizedText localizedName() { return "Brique d'essai"; }
  static LocalizedText summary() { return "Une brique"; }
  static ParameterSchema schema() {
    return ParameterSchema({integerField("studsX", 1, 16), integerField("studsY", 1, 16), toggleField("clutch"),
                            choiceField("scale", {"1", "1.5", "2"})});
  }
};

// A scale without the clutch that makes it a brick.
struct FakeFigure : RecordTemplate {
  static TemplateID id() { return TemplateID("shape.fakefigure"); }
  static TemplateFamily family() { return TemplateFamily::shapes; }
  static LocalizedText localizedName() { return "Figure d'essai"; }
  static LocalizedText summary() { return "Une figure"; }
  static ParameterSchema schema() { return ParameterSchema({choiceField("scale", {"1", "2"})}); }
};

// A gear: counted teeth, a module and an outer diameter only.
struct FakeGear : RecordTemplate {
  static TemplateID id() { return TemplateID("mech.fakegear"); }
  static TemplateFamily family() { return TemplateFamily::mechanics; }
  static LocalizedText localizedName() { return "Engrenage d'essai"; }
  static LocalizedText summary() { return "Un engrenage"; }
  static ParameterSchema schema() {
    return ParameterSchema(
        {integerField("teeth", 6, 200), lengthField("module", 0.5, 5), lengthField("outerDiameter", 5, 300)});
  }
};

// A washer sized by screw, with a standard or a chosen thickness.
struct FakeWasher : RecordTemplate {
  static TemplateID id() { return TemplateID("fixing.fakewasher"); }
  static TemplateFamily family() { return TemplateFamily::fixings; }
  static LocalizedText localizedName() { return "Rondelle d'essai"; }
  static LocalizedText summary() { return "Une rondelle"; }
  static ParameterSchema schema() {
    return ParameterSchema({lengthField("diameter", 2, 200), lengthField("outerDiameter", 2, 200),
                            choiceField("screwSize", {"M2", "M3", "M4"}), choiceField("marking", {"M3", "M4"}),
                            toggleField("standardThickness"), lengthField("thickness", 0.5, 10)});
  }
};

}  // namespace zelto::fakes
