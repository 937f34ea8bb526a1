#pragma once

#include <string>

#include "ZeltoIntelligence/LanguageModels/Tool.hpp"

namespace zelto {

// Sourced figures for metric screws, so that the model looks them up rather than inventing them:
// clearance holes (ISO 273), holes for heat-set inserts and coarse pitches (ISO 261). Holds only
// the texts it was made with; calls never fail and may run side by side.
class ReferenceTableTool : public Tool {
 public:
  static constexpr const char* defaultName = "lookupReferenceTable";
  static constexpr const char* defaultDescription =
      "Donne une cote de référence sourcée pour une vis métrique : trou de passage ISO 273, trou d'insert fileté ou "
      "pas ISO 261.";

  ReferenceTableTool(std::string name = defaultName, std::string description = defaultDescription)
      : name_(std::move(name)), description_(std::move(description)) {}

  std::string name() const override { return name_; }
  std::string description() const override { return description_; }
  // "table" and "size", each guided to its few accepted texts.
  GenerationSchema parameters() const override;
  // One French sentence; "Taille inconnue." for a size that is not exactly one of the table's.
  std::string call(const GeneratedContent& arguments) override;

 private:
  std::string name_;
  std::string description_;
};

}  // namespace zelto
