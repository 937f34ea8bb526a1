#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "ZeltoIntelligence/Designs/GeneratedShape.hpp"
#include "ZeltoIntelligence/LanguageModels/GeneratedContent.hpp"
#include "ZeltoIntelligence/LanguageModels/GenerationSchema.hpp"

namespace zelto {

// One operation of a generated design, applied to the object built so far. Measures are
// millimetres as the model wrote them; nothing is checked here.
struct GeneratedFeature {
  // Joins `shape` with its base at (x, y, z).
  struct Add {
    GeneratedShape shape;
    double x;
    double y;
    double z;
    friend bool operator==(const Add&, const Add&) = default;
  };
  // Removes `shape` with its base at (x, y, z).
  struct Cut {
    GeneratedShape shape;
    double x;
    double y;
    double z;
    friend bool operator==(const Cut&, const Cut&) = default;
  };
  // A vertical hole through the object at (x, y).
  struct Hole {
    double radius;
    double x;
    double y;
    friend bool operator==(const Hole&, const Hole&) = default;
  };
  // `count` vertical holes spread evenly on a circle around the z axis.
  struct HoleCircle {
    std::int64_t count;
    double holeRadius;
    double circleRadius;
    friend bool operator==(const HoleCircle&, const HoleCircle&) = default;
  };
  struct ChamferTop {
    double size;
    friend bool operator==(const ChamferTop&, const ChamferTop&) = default;
  };
  struct FilletTop {
    double radius;
    friend bool operator==(const FilletTop&, const FilletTop&) = default;
  };
  // Hollows the object, leaving the top open.
  struct Shell {
    double thickness;
    friend bool operator==(const Shell&, const Shell&) = default;
  };
  struct EngraveTop {
    std::string text;
    double textSize;
    friend bool operator==(const EngraveTop&, const EngraveTop&) = default;
  };
  using Case = std::variant<Add, Cut, Hole, HoleCircle, ChamferTop, FilletTop, Shell, EngraveTop>;

  Case feature;

  // One branch per case, in the order above, each an object whose "type" is fixed to the case's
  // name ("add", "holeCircle" ...) and whose fields follow in order.
  static GenerationSchema generationSchema();
  // Throws GeneratedContent::ReadingError for a missing or mistyped property and
  // GeneratedContent::ParsingError for an unknown "type"; other properties are ignored. A count
  // beyond the 64-bit range reads as the nearest bound.
  static GeneratedFeature read(const GeneratedContent& content);
  // "type" first, then the fields in order.
  GeneratedContent generatedContent() const;

  // A top chamfer or fillet, which a design can do without.
  bool isTopFinishing() const;

  friend bool operator==(const GeneratedFeature&, const GeneratedFeature&) = default;
};

}  // namespace zelto
