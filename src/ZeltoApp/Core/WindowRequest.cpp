#include "ZeltoApp/Core/WindowRequest.hpp"

#include <nlohmann/json.hpp>

#include "ZeltoFoundation/Hashing.hpp"
#include "ZeltoFoundation/Json/DecodingError.hpp"
#include "ZeltoFoundation/Json/JsonDecoding.hpp"
#include "ZeltoFoundation/Text/CanonicalEquivalence.hpp"

namespace zelto {

const std::string* WindowRequest::templateID() const {
  const auto* request = std::get_if<TemplateRequest>(&content);
  return request ? &request->templateID : nullptr;
}

const QUuid* WindowRequest::projectID() const {
  const auto* request = std::get_if<ProjectRequest>(&content);
  return request ? &request->projectID : nullptr;
}

bool operator==(const WindowRequest& a, const WindowRequest& b) {
  if (a.content.index() != b.content.index()) return false;
  if (const std::string* text = a.templateID()) return canonicallyEquivalent(*text, *b.templateID());
  return *a.projectID() == *b.projectID();
}

std::size_t hashValue(const WindowRequest& request) {
  const std::size_t caseHash = std::hash<std::size_t>{}(request.content.index());
  if (const std::string* text = request.templateID())
    return hashCombine(caseHash, std::hash<std::string>{}(canonicalComposition(*text)));
  return hashCombine(caseHash, static_cast<std::size_t>(qHash(*request.projectID())));
}

void to_json(nlohmann::json& json, const WindowRequest& request) {
  if (const std::string* text = request.templateID()) {
    json = {{"template", {{"_0", *text}}}};
  } else {
    const QString uuid = request.projectID()->toString(QUuid::WithoutBraces).toUpper();
    json = {{"project", {{"_0", uuid.toStdString()}}}};
  }
}

void from_json(const nlohmann::json& json, WindowRequest& request) {
  const JsonKeyedCase keyed = JsonReader(json).keyedCase({"template", "project"});
  const JsonReader payload = keyed.payload.required("_0");
  if (keyed.index == 0) {
    request = WindowRequest::forTemplate(payload.string());
    return;
  }
  const std::string text = payload.string();
  // The UUID text without braces, in either case, as written by every UUID encoder we read.
  const QUuid uuid = QUuid::fromString(QString::fromStdString(text));
  if (text.size() != 36 || (uuid.isNull() && text != "00000000-0000-0000-0000-000000000000")) {
    throw DecodingError::dataCorrupted(payload.codingPath(), "Attempted to decode UUID from invalid UUID string.");
  }
  request = WindowRequest::forProject(uuid);
}

}  // namespace zelto
