#include "ZeltoExport/Drawings/DrawingParameter.hpp"

#include "ZeltoFoundation/Hashing.hpp"

std::size_t std::hash<zelto::DrawingParameter>::operator()(const zelto::DrawingParameter& parameter) const noexcept {
  const std::hash<std::string> text;
  return zelto::hashCombine(text(parameter.label), text(parameter.value));
}
