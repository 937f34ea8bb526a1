#include "ZeltoApp/Core/SharedFolderPublishing.hpp"

#include <QCoreApplication>
#include <QFileInfo>

#include "ZeltoApp/Core/BuildInfo.hpp"
#include "ZeltoFoundation/Json/JsonEncoding.hpp"

namespace zelto {

namespace {

void writeQuietly(const std::vector<std::uint8_t>& bytes, const std::filesystem::path& file) {
  try {
    SharedFolder::write(bytes, file);
  } catch (...) {
    // The tool server keeps reading the previous file; nothing is shown for it.
  }
}

}  // namespace

std::optional<std::filesystem::path> sharedFolderInboxURL() {
  if (const std::optional<SharedFolder> folder = SharedFolder::group()) {
    return folder->inbox();
  }
  return std::nullopt;
}

std::string sharedFolderServerExecutablePath() {
  const QFileInfo beside(QCoreApplication::applicationDirPath() + "/zelto-mcp");
  if (beside.isFile() && beside.isExecutable()) {
    return beside.absoluteFilePath().toStdString();
  }
  return std::string(BuildInfo::installedBinaryFolder) + "/zelto-mcp";
}

void sharedFolderPublishProfile(const PrintProfile& profile, const std::optional<SharedFolder>& folder) {
  if (!folder) {
    return;
  }
  std::string text;
  try {
    text = jsonText(nlohmann::json(profile));
  } catch (...) {
    return;
  }
  writeQuietly(std::vector<std::uint8_t>(text.begin(), text.end()), folder->printProfile());
}

void sharedFolderPublishOpenPart(const std::optional<ZeltoDocument>& document, bool sharingAllowed,
                                 const std::optional<SharedFolder>& folder) {
  if (!folder) {
    return;
  }
  if (!sharingAllowed || !document) {
    SharedFolder::remove(folder->currentPart());
    return;
  }
  ZeltoDocument shared = *document;
  shared.messages.clear();
  shared.assistantState.reset();
  std::vector<std::uint8_t> bytes;
  try {
    bytes = shared.data();
  } catch (...) {
    return;
  }
  writeQuietly(bytes, folder->currentPart());
}

}  // namespace zelto
