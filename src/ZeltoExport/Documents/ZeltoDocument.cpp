#include "ZeltoExport/Documents/ZeltoDocument.hpp"

#include <nlohmann/json.hpp>
#include <utility>

#include "ZeltoExport/Documents/DocumentCoding.hpp"
#include "ZeltoFoundation/Json/DecodingError.hpp"
#include "ZeltoFoundation/Json/JsonDecoding.hpp"
#include "ZeltoFoundation/Json/JsonEncoding.hpp"
#include "ZeltoFoundation/RawValueEnum.hpp"
#include "ZeltoFoundation/Text/Base64.hpp"

namespace zelto {

namespace {

nlohmann::json designJson(const ZeltoDocument::Design& design) {
  if (const auto* recipe = std::get_if<Recipe>(&design)) {
    return encodeKeyedValue("recipe", *recipe);
  }
  const auto& chosen = std::get<ZeltoDocument::TemplateDesign>(design);
  nlohmann::json parameters = nlohmann::json::object();
  for (const auto& [key, literal] : chosen.parameters) parameters[key] = literal;
  return encodeKeyedCase("template", {{"id", chosen.id}, {"parameters", std::move(parameters)}});
}

ZeltoDocument::Design decodeDesign(const JsonReader& reader) {
  const JsonKeyedCase found = reader.keyedCase({"template", "recipe"});
  if (found.name == "recipe") {
    return found.payload.decode<Recipe>("_0");
  }
  ZeltoDocument::TemplateDesign chosen{found.payload.decode<std::string>("id"), {}};
  for (const auto& [key, value] : found.payload.required("parameters").members()) {
    chosen.parameters.emplace(key, value.decode<ParameterLiteral>());
  }
  return chosen;
}

ZeltoDocument::Message decodeMessage(const JsonReader& reader) {
  return ZeltoDocument::Message{decodeRawValue(reader.required("role"), allMessageRoles, "Role"),
                                reader.decode<std::string>("text")};
}

std::vector<std::uint8_t> decodeBytes(const JsonReader& reader) {
  if (std::optional<std::vector<std::uint8_t>> bytes = base64Decoded(reader.string())) {
    return std::move(*bytes);
  }
  throw DecodingError::dataCorrupted(reader.codingPath(), "Encountered Data is not valid Base64.");
}

ZeltoDocument decodeBody(const JsonReader& reader) {
  const std::string format = reader.decode<std::string>("format");
  const std::int64_t version = reader.decode<std::int64_t>("version");
  std::vector<ZeltoDocument::Message> messages;
  for (const JsonReader& item : reader.required("messages").elements()) messages.push_back(decodeMessage(item));
  std::optional<std::vector<std::uint8_t>> assistantState;
  if (const auto state = reader.optional("assistantState")) assistantState = decodeBytes(*state);
  ZeltoDocument document(reader.decode<std::string>("title"), decodeDesign(reader.required("design")),
                         reader.decode<PrintProfile>("printProfile"), std::move(messages), std::move(assistantState),
                         reader.decodeIfPresent<LuminanceGrid>("image"), reader.decode<std::string>("generator"),
                         DocumentCoding::decodeDate(reader.required("created")));
  document.format = format;
  document.version = version;
  return document;
}

}  // namespace

std::string_view rawValue(ZeltoDocument::Message::Role role) {
  return role == ZeltoDocument::Message::Role::user ? "user" : "assistant";
}

ZeltoDocument::ZeltoDocument(std::string title, Design design, PrintProfile printProfile, std::vector<Message> messages,
                             std::optional<std::vector<std::uint8_t>> assistantState,
                             std::optional<LuminanceGrid> image, std::string generator,
                             std::chrono::system_clock::time_point created)
    : format(formatIdentifier),
      version(currentVersion),
      generator(std::move(generator)),
      title(std::move(title)),
      created(created),
      design(std::move(design)),
      printProfile(std::move(printProfile)),
      messages(std::move(messages)),
      assistantState(std::move(assistantState)),
      image(std::move(image)) {}

std::vector<std::uint8_t> ZeltoDocument::data() const {
  nlohmann::json json = nlohmann::json::object();
  if (assistantState) json["assistantState"] = base64Encoded(*assistantState);
  json["created"] = DocumentCoding::dateText(created);
  json["design"] = designJson(design);
  json["format"] = format;
  json["generator"] = generator;
  if (image) json["image"] = *image;
  nlohmann::json conversation = nlohmann::json::array();
  for (const Message& message : messages) {
    conversation.push_back({{"role", rawValue(message.role)}, {"text", message.text}});
  }
  json["messages"] = std::move(conversation);
  json["printProfile"] = printProfile;
  json["title"] = title;
  json["version"] = version;
  return DocumentCoding::bytes(json);
}

ZeltoDocument ZeltoDocument::read(std::span<const std::uint8_t> bytes) {
  const nlohmann::json json = DocumentCoding::readable(bytes, formatIdentifier, currentVersion);
  try {
    return decodeBody(JsonReader(json));
  } catch (const DecodingError& error) {
    throw ReadError::malformed(error.what());
  } catch (const LuminanceGrid::DecodingError& error) {
    throw ReadError::malformed(error.what());
  }
}

}  // namespace zelto
