#include "ZeltoApp/Export/MimeAssociations.hpp"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <set>
#include <system_error>
#include <utility>

namespace zelto {

namespace fs = std::filesystem;

namespace {

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

std::string lowerCase(std::string_view text) {
  std::string result(text);
  for (char& character : result) {
    if (character >= 'A' && character <= 'Z') {
      character = static_cast<char>(character - 'A' + 'a');
    }
  }
  return result;
}

std::vector<std::string> split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  while (true) {
    const std::size_t end = std::min(text.find(separator), text.size());
    std::string part = keyFileTrimmed(text.substr(0, end));
    if (!part.empty()) {
      parts.push_back(std::move(part));
    }
    if (end == text.size()) {
      return parts;
    }
    text.remove_prefix(end + 1);
  }
}

// An absolute folder from the environment, or the default; a relative value counts as unset.
fs::path folderVariable(const char* name, const fs::path& fallback) {
  const std::string value = environment(name);
  return !value.empty() && value.front() == '/' ? fs::path(value) : fallback;
}

std::vector<fs::path> folderListVariable(const char* name, std::string_view fallback) {
  std::string value = environment(name);
  std::vector<fs::path> folders;
  for (const std::string& part : split(value, ':')) {
    if (part.front() == '/') {
      folders.emplace_back(part);
    }
  }
  if (folders.empty()) {
    for (const std::string& part : split(fallback, ':')) {
      folders.emplace_back(part);
    }
  }
  return folders;
}

// Calls `line` with each line of the text that is neither empty nor a comment.
template <class Line>
void forEachLine(std::string_view text, Line line) {
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string content = keyFileTrimmed(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
    if (!content.empty() && content.front() != '#') {
      line(content);
    }
  }
}

// The "type=a.desktop;b.desktop;" lines of one group of a key file, types made canonical.
using Associations = std::map<std::string, std::vector<std::string>>;

struct ListFile {
  Associations defaults;
  Associations added;
  Associations removed;
};

template <class Canonical>
std::map<std::string, Associations> groupsOf(std::string_view text, Canonical canonical) {
  std::map<std::string, Associations> groups;
  Associations* group = nullptr;
  forEachLine(text, [&](const std::string& line) {
    if (line.front() == '[') {
      group = line.back() == ']' ? &groups[line.substr(1, line.size() - 2)] : nullptr;
      return;
    }
    const std::size_t equals = line.find('=');
    if (group == nullptr || equals == std::string::npos) {
      return;
    }
    std::vector<std::string>& ids = (*group)[canonical(keyFileTrimmed(std::string_view(line).substr(0, equals)))];
    for (std::string& id : split(std::string_view(line).substr(equals + 1), ';')) {
      ids.push_back(std::move(id));
    }
  });
  return groups;
}

void addOnce(std::vector<std::string>& list, const std::string& id) {
  if (std::find(list.begin(), list.end(), id) == list.end()) {
    list.push_back(id);
  }
}

const std::vector<std::string>& idsFor(const Associations& associations, const std::string& type) {
  static const std::vector<std::string> none;
  const auto found = associations.find(type);
  return found == associations.end() ? none : found->second;
}

// One place the associations come from, in the order they are read.
struct Source {
  std::vector<ListFile> desktopLists;   // the desktop's own files: defaults only
  std::optional<ListFile> list;         // mimeapps.list
  std::optional<Associations> entries;  // an applications folder: its entries' types
};

}  // namespace

DesktopFolders DesktopFolders::fromEnvironment() {
  const std::string homeValue = environment("HOME");
  const fs::path home = homeValue.empty() ? fs::path("/") : fs::path(homeValue);
  DesktopFolders folders;
  folders.configHome = folderVariable("XDG_CONFIG_HOME", home / ".config");
  folders.configDirs = folderListVariable("XDG_CONFIG_DIRS", "/etc/xdg");
  folders.dataHome = folderVariable("XDG_DATA_HOME", home / ".local/share");
  folders.dataDirs = folderListVariable("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
  for (const std::string& name : split(environment("XDG_CURRENT_DESKTOP"), ':')) {
    // The name becomes part of a file name: nothing may lead out of the folder.
    const bool plain = std::all_of(name.begin(), name.end(), [](char character) {
      return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
             (character >= '0' && character <= '9') || character == '-' || character == '_' || character == '.';
    });
    if (plain && name != "." && name != "..") {
      folders.desktops.push_back(lowerCase(name));
    }
  }
  return folders;
}

std::vector<fs::path> DesktopFolders::applicationFolders() const {
  std::vector<fs::path> folders{dataHome / "applications"};
  for (const fs::path& folder : dataDirs) {
    folders.push_back(folder / "applications");
  }
  return folders;
}

MimeAssociations::MimeAssociations(DesktopFolders folders, DesktopFileStamp* stamp)
    : folders_(std::move(folders)), stamp_(stamp) {
  std::vector<fs::path> mimeFolders{folders_.dataHome / "mime"};
  for (const fs::path& folder : folders_.dataDirs) {
    mimeFolders.push_back(folder / "mime");
  }
  for (const fs::path& folder : mimeFolders) {
    // The more important folder's alias stands; parents add up.
    if (const std::optional<std::string> text = boundedDesktopFile(folder / "aliases", stamp_)) {
      forEachLine(*text, [&](const std::string& line) {
        const std::vector<std::string> pair = split(line, ' ');
        if (pair.size() == 2) {
          aliases_.emplace(lowerCase(pair[0]), lowerCase(pair[1]));
        }
      });
    }
    if (const std::optional<std::string> text = boundedDesktopFile(folder / "subclasses", stamp_)) {
      forEachLine(*text, [&](const std::string& line) {
        const std::vector<std::string> pair = split(line, ' ');
        if (pair.size() == 2) {
          addOnce(parents_[lowerCase(pair[0])], lowerCase(pair[1]));
        }
      });
    }
  }
}

std::string MimeAssociations::canonicalType(std::string_view type) const {
  std::string lower = lowerCase(keyFileTrimmed(type));
  const auto found = aliases_.find(lower);
  return found == aliases_.end() ? lower : found->second;
}

std::vector<std::string> MimeAssociations::typeAndParents(std::string_view type) const {
  std::vector<std::string> types{canonicalType(type)};
  // Each type enters once, so a cycle in the database ends.
  for (std::size_t index = 0; index < types.size(); ++index) {
    const auto found = parents_.find(types[index]);
    if (found == parents_.end()) {
      continue;
    }
    for (const std::string& parent : found->second) {
      addOnce(types, canonicalType(parent));
    }
  }
  return types;
}

std::optional<DesktopApplication> MimeAssociations::defaultApplication(std::string_view type) const {
  const auto canonical = [this](std::string_view name) { return canonicalType(name); };
  const auto listFile = [&](const fs::path& file) -> std::optional<ListFile> {
    const std::optional<std::string> text = boundedDesktopFile(file, stamp_);
    if (!text) {
      return std::nullopt;
    }
    std::map<std::string, Associations> groups = groupsOf(*text, canonical);
    return ListFile{std::move(groups["Default Applications"]), std::move(groups["Added Associations"]),
                    std::move(groups["Removed Associations"])};
  };
  const auto source = [&](const fs::path& folder) {
    Source read;
    for (const std::string& desktop : folders_.desktops) {
      if (std::optional<ListFile> list = listFile(folder / (desktop + "-mimeapps.list"))) {
        read.desktopLists.push_back(std::move(*list));
      }
    }
    read.list = listFile(folder / "mimeapps.list");
    return read;
  };
  // The types an applications folder's entries declare, by entry id.
  const auto entryTypes = [&](const fs::path& folder) {
    if (const std::optional<std::string> cache = boundedDesktopFile(folder / "mimeinfo.cache", stamp_)) {
      return std::move(groupsOf(*cache, canonical)["MIME Cache"]);
    }
    Associations byType;
    std::error_code error;
    if (stamp_) stamp_->note(folder);
    fs::recursive_directory_iterator entries(folder, fs::directory_options::skip_permission_denied, error);
    std::size_t scanned = 0;
    for (; !error && entries != fs::recursive_directory_iterator() && scanned < maximumScannedEntries;
         entries.increment(error)) {
      std::error_code entryError;
      if (stamp_ && entries->is_directory(entryError)) stamp_->note(entries->path());
      if (entries->path().extension() != ".desktop" || !entries->is_regular_file(entryError)) {
        continue;
      }
      ++scanned;
      const std::optional<std::map<std::string, std::string>> keys = desktopEntryKeys(entries->path(), stamp_);
      if (!keys || !keys->contains("MimeType")) {
        continue;
      }
      // The path under the folder as the walk found it, links left as they are.
      std::string id = entries->path().lexically_relative(folder).string();
      std::replace(id.begin(), id.end(), '/', '-');
      for (const std::string& declared : split(keys->at("MimeType"), ';')) {
        addOnce(byType[canonicalType(declared)], id);
      }
    }
    return byType;
  };

  std::vector<Source> sources;
  sources.push_back(source(folders_.configHome));
  for (const fs::path& folder : folders_.configDirs) {
    sources.push_back(source(folder));
  }
  for (const fs::path& folder : folders_.applicationFolders()) {
    Source read = source(folder);
    read.entries = entryTypes(folder);
    sources.push_back(std::move(read));
  }

  const std::vector<fs::path> applicationFolders = folders_.applicationFolders();
  std::set<std::string> removed;
  for (const std::string& candidateType : typeAndParents(type)) {
    std::vector<std::string> candidates;
    for (const Source& read : sources) {
      for (const ListFile& list : read.desktopLists) {
        for (const std::string& id : idsFor(list.defaults, candidateType)) addOnce(candidates, id);
      }
      if (read.list) {
        for (const std::string& id : idsFor(read.list->defaults, candidateType)) addOnce(candidates, id);
      }
    }
    for (const Source& read : sources) {
      if (read.list) {
        for (const std::string& id : idsFor(read.list->added, candidateType)) {
          if (!removed.contains(id)) addOnce(candidates, id);
        }
        for (const std::string& id : idsFor(read.list->removed, candidateType)) removed.insert(id);
      }
      if (read.entries) {
        for (const std::string& id : idsFor(*read.entries, candidateType)) {
          if (!removed.contains(id)) addOnce(candidates, id);
        }
      }
    }
    for (const std::string& id : candidates) {
      if (const std::optional<fs::path> entry = desktopEntryPath(id, applicationFolders, stamp_)) {
        if (std::optional<DesktopApplication> application = desktopApplication(*entry, stamp_)) {
          return application;
        }
      }
    }
  }
  return std::nullopt;
}

}  // namespace zelto
