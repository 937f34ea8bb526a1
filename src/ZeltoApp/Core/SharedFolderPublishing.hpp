#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "ZeltoExport/Documents/ZeltoDocument.hpp"
#include "ZeltoMCP/Sharing/SharedFolder.hpp"
#include "ZeltoTemplates/Model/PrintProfile.hpp"

// The application's side of the folder it shares with the tool server: it publishes the active
// printer profile and the open part there, and never reads them back. Publishing never fails: a
// file that cannot be written keeps its previous content.
namespace zelto {

// Where the tool server leaves the parts it creates; nothing without a shared folder.
std::optional<std::filesystem::path> sharedFolderInboxURL();

// The tool server program an assistant client should start: the one beside this program when
// there is one (a build or an installation), else where the installation puts it.
std::string sharedFolderServerExecutablePath();

void sharedFolderPublishProfile(const PrintProfile& profile, const std::optional<SharedFolder>& folder);

// Publishes the open part without its conversation, or withdraws it when sharing is off or no part
// is open.
void sharedFolderPublishOpenPart(const std::optional<ZeltoDocument>& document, bool sharingAllowed,
                                 const std::optional<SharedFolder>& folder);

}  // namespace zelto
