#pragma once

#include <cstddef>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <utility>

namespace zelto {

// The identifier of a template in the catalogue, in documents and in tool requests. Any string is
// accepted unchanged; the "group.name" shape of the catalogue's identifiers is a convention only.
struct TemplateID {
  std::string rawValue;

  explicit TemplateID(std::string rawValue) : rawValue(std::move(rawValue)) {}

  const std::string& description() const noexcept { return rawValue; }

  friend bool operator==(const TemplateID&, const TemplateID&) = default;
};

}  // namespace zelto

template <>
struct std::hash<zelto::TemplateID> {
  std::size_t operator()(const zelto::TemplateID& id) const { return std::hash<std::string>{}(id.rawValue); }
};

// JSON form: the bare string.
template <>
struct nlohmann::adl_serializer<zelto::TemplateID> {
  static zelto::TemplateID from_json(const nlohmann::json& json);
  static void to_json(nlohmann::json& json, const zelto::TemplateID& id);
};
