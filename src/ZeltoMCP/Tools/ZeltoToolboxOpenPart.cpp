// The part open in the application, read from the copy it keeps in the shared folder.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "ZeltoExport/Documents/DocumentReadError.hpp"
#include "ZeltoFoundation/Json/EncodingError.hpp"
#include "ZeltoMCP/Tools/ZeltoToolbox.hpp"

namespace zelto {

namespace {

// Far above any real document; a larger file is not read at all.
constexpr std::uintmax_t maximumDocumentBytes = std::uintmax_t{64} << 20;

// The file's bytes, or nothing for a missing, special, oversized or unreadable file. The file is
// opened without blocking and checked on the open descriptor, so a pipe put in its place cannot hang
// the server. The application replaces the file atomically, so one descriptor sees one whole version.
std::optional<std::vector<std::uint8_t>> readDocument(const std::filesystem::path& path) {
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) {
    return std::nullopt;
  }
  struct stat status {};
  std::optional<std::vector<std::uint8_t>> bytes;
  if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
      static_cast<std::uintmax_t>(status.st_size) <= maximumDocumentBytes) {
    bytes.emplace(static_cast<std::size_t>(status.st_size));
    std::size_t done = 0;
    while (done < bytes->size()) {
      const ssize_t count = ::read(descriptor, bytes->data() + done, bytes->size() - done);
      if (count < 0 && errno == EINTR) {
        continue;
      }
      if (count <= 0) {
        break;
      }
      done += static_cast<std::size_t>(count);
    }
    if (done != bytes->size()) {
      bytes.reset();  // shortened while being read
    }
  }
  ::close(descriptor);
  return bytes;
}

std::string lineOf(const JSON& value, std::string fallback) {
  try {
    return value.jsonString();
  } catch (const EncodingError&) {
    return fallback;
  }
}

}  // namespace

ToolResult ZeltoToolbox::openPart() const {
  static const std::string nothingShared =
      "No part is shared. In Zelto, open a part and allow Claude to read it (Settings > Intelligence).";
  const std::optional<std::vector<std::uint8_t>> bytes =
      environment_.currentPart ? readDocument(*environment_.currentPart) : std::nullopt;
  if (!bytes) {
    return ToolResult::refusal(nothingShared);
  }
  std::optional<ZeltoDocument> document;
  try {
    document = ZeltoDocument::read(*bytes);
  } catch (const DocumentReadError&) {
    return ToolResult::refusal(nothingShared);
  }
  // A document's title is echoed like an argument: the application may have kept a longer one.
  document->title = echoed(document->title);
  if (const auto* design = std::get_if<ZeltoDocument::TemplateDesign>(&document->design)) {
    JSON parameters = literalsJSON(design->parameters);
    std::string text = document->title + ": template " + design->id + ", parameters " + lineOf(parameters, "{}");
    return ToolResult(
        std::move(text),
        JSON::Object{{"title", document->title}, {"template_id", design->id}, {"parameters", std::move(parameters)}},
        false);
  }
  const JSON recipe = recipeJSON(std::get<Recipe>(document->design)).value_or(JSON());
  std::string text = document->title + ": recipe " + lineOf(recipe, "");
  return ToolResult(std::move(text), JSON::Object{{"title", document->title}, {"recipe", recipe}}, false);
}

}  // namespace zelto
