#pragma once

#include <cstddef>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <variant>

#include <QUuid>

namespace zelto {

// What a new main window opens: a catalogue template by its identifier, or a stored project.
// Template identifiers are equal when they are canonically equivalent texts, so a composed and a
// decomposed "é" name the same template.
struct WindowRequest {
  struct TemplateRequest {
    std::string templateID;
  };
  struct ProjectRequest {
    QUuid projectID;
  };

  std::variant<TemplateRequest, ProjectRequest> content;

  static WindowRequest forTemplate(std::string templateID) { return {TemplateRequest{std::move(templateID)}}; }
  static WindowRequest forProject(QUuid projectID) { return {ProjectRequest{projectID}}; }

  const std::string* templateID() const;
  const QUuid* projectID() const;

  friend bool operator==(const WindowRequest& a, const WindowRequest& b);
};

std::size_t hashValue(const WindowRequest& request);

// {"template":{"_0":"storage.batteries"}} or {"project":{"_0":"<UUID in upper case>"}}. Reading
// ignores other keys and fails with a DecodingError when neither or both cases are present or the
// payload is missing or of the wrong type.
void to_json(nlohmann::json& json, const WindowRequest& request);
void from_json(const nlohmann::json& json, WindowRequest& request);

}  // namespace zelto

template <>
struct std::hash<zelto::WindowRequest> {
  std::size_t operator()(const zelto::WindowRequest& request) const { return zelto::hashValue(request); }
};
