#include "ZeltoApp/Export/DesktopApplications.hpp"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <system_error>
#include <utility>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QStringList>
#include <QUrl>

#include "ZeltoApp/Core/AppText.hpp"
#include "ZeltoApp/Export/MimeAssociations.hpp"

namespace zelto {

namespace fs = std::filesystem;

DesktopLaunchError::DesktopLaunchError(const std::string& application, const std::string& reason)
    : std::runtime_error(appText("Impossible d’ouvrir « %1 » : ", QString::fromStdString(application)).toStdString() +
                         reason) {}

namespace {

// A value of a desktop entry with its escapes (\s \n \t \r \\) resolved.
std::string unescapedValue(std::string_view value) {
  std::string result;
  for (std::size_t index = 0; index < value.size(); ++index) {
    if (value[index] != '\\' || index + 1 == value.size()) {
      result += value[index];
      continue;
    }
    const char next = value[++index];
    switch (next) {
      case 's':
        result += ' ';
        break;
      case 'n':
        result += '\n';
        break;
      case 't':
        result += '\t';
        break;
      case 'r':
        result += '\r';
        break;
      case '\\':
        result += '\\';
        break;
      default:
        // Other escapes (the Exec line's \" and \$) belong to the next level of quoting.
        result += '\\';
        result += next;
    }
  }
  return result;
}

// The Exec line split into arguments by its double-quote rules.
std::vector<std::string> splitExec(const std::string& exec, const std::string& applicationName) {
  std::vector<std::string> arguments;
  std::string current;
  bool inArgument = false;
  bool quoted = false;
  for (std::size_t index = 0; index < exec.size(); ++index) {
    const char character = exec[index];
    if (quoted) {
      if (character == '"') {
        quoted = false;
      } else if (character == '\\' && index + 1 < exec.size() &&
                 std::string_view("\"`$\\").find(exec[index + 1]) != std::string_view::npos) {
        current += exec[++index];
      } else {
        current += character;
      }
    } else if (character == ' ' || character == '\t') {
      if (inArgument) {
        arguments.push_back(std::move(current));
        current.clear();
        inArgument = false;
      }
    } else if (character == '"') {
      quoted = true;
      inArgument = true;
    } else {
      current += character;
      inArgument = true;
    }
  }
  if (quoted) {
    throw DesktopLaunchError(applicationName, appText("guillemet non fermé dans sa commande.").toStdString());
  }
  if (inArgument) {
    arguments.push_back(std::move(current));
  }
  if (arguments.empty() || arguments.front().empty()) {
    throw DesktopLaunchError(applicationName, appText("sa commande est vide.").toStdString());
  }
  return arguments;
}

std::string fileURL(const fs::path& file) {
  return QUrl::fromLocalFile(QString::fromStdString(fs::absolute(file).string()))
      .toString(QUrl::FullyEncoded)
      .toStdString();
}

}  // namespace

std::string keyFileTrimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) {
    return {};
  }
  const std::size_t last = text.find_last_not_of(" \t\r");
  return std::string(text.substr(first, last - first + 1));
}

std::optional<std::string> boundedDesktopFile(const fs::path& file, DesktopFileStamp* stamp) {
  if (stamp) stamp->note(file);
  std::error_code error;
  if (!fs::is_regular_file(file, error)) {
    return std::nullopt;
  }
  const std::uintmax_t size = fs::file_size(file, error);
  if (error || size > maximumDesktopEntrySize) {
    return std::nullopt;
  }
  std::ifstream stream(file, std::ios::binary);
  if (!stream) {
    return std::nullopt;
  }
  std::string text(static_cast<std::size_t>(size), '\0');
  stream.read(text.data(), static_cast<std::streamsize>(size));
  text.resize(static_cast<std::size_t>(stream.gcount()));
  return text;
}

std::vector<fs::path> applicationFolders() { return DesktopFolders::fromEnvironment().applicationFolders(); }

std::optional<fs::path> desktopEntryPath(std::string_view desktopId) {
  return desktopEntryPath(desktopId, applicationFolders());
}

std::optional<fs::path> desktopEntryPath(std::string_view desktopId, const std::vector<fs::path>& folders,
                                         DesktopFileStamp* stamp) {
  if (desktopId.empty() || desktopId.find('/') != std::string_view::npos) {
    return std::nullopt;
  }
  for (const fs::path& folder : folders) {
    std::error_code error;
    // The folder's times follow the entries added, removed or renamed in it.
    if (stamp) stamp->note(folder);
    const fs::path direct = folder / desktopId;
    if (fs::is_regular_file(direct, error)) {
      if (stamp) stamp->note(direct);
      return direct;
    }
    // Entries in sub-folders have ids with "-" in place of "/".
    fs::recursive_directory_iterator entries(folder, fs::directory_options::skip_permission_denied, error);
    for (; !error && entries != fs::recursive_directory_iterator(); entries.increment(error)) {
      std::error_code entryError;
      const bool isFolder = entries->is_directory(entryError);
      if (isFolder && stamp) stamp->note(entries->path());
      if (entries.depth() == 0 && !isFolder) {
        continue;
      }
      // The path under the folder as the walk found it, links left as they are.
      std::string id = entries->path().lexically_relative(folder).string();
      for (char& character : id) {
        if (character == '/') {
          character = '-';
        }
      }
      if (id == desktopId && entries->is_regular_file(entryError)) {
        if (stamp) stamp->note(entries->path());
        return entries->path();
      }
    }
  }
  return std::nullopt;
}

std::optional<std::map<std::string, std::string>> desktopEntryKeys(std::string_view text) {
  std::map<std::string, std::string> keys;
  bool inGroup = false;
  bool sawGroup = false;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string line = keyFileTrimmed(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
    if (line.empty() || line.front() == '#') {
      continue;
    }
    if (line.front() == '[') {
      inGroup = line == "[Desktop Entry]";
      sawGroup = sawGroup || inGroup;
      continue;
    }
    const std::size_t equals = line.find('=');
    if (!inGroup || equals == std::string::npos) {
      continue;
    }
    keys.emplace(keyFileTrimmed(std::string_view(line).substr(0, equals)),
                 unescapedValue(keyFileTrimmed(std::string_view(line).substr(equals + 1))));
  }
  if (!sawGroup) {
    return std::nullopt;
  }
  return keys;
}

std::optional<std::map<std::string, std::string>> desktopEntryKeys(const fs::path& file, DesktopFileStamp* stamp) {
  const std::optional<std::string> text = boundedDesktopFile(file, stamp);
  if (!text) {
    return std::nullopt;
  }
  return desktopEntryKeys(std::string_view(*text));
}

std::string withoutAppSuffix(std::string name) {
  for (std::size_t found; (found = name.find(".app")) != std::string::npos;) {
    name.erase(found, 4);
  }
  return name;
}

std::optional<DesktopApplication> desktopApplication(const fs::path& entryFile, DesktopFileStamp* stamp) {
  const std::optional<std::map<std::string, std::string>> keys = desktopEntryKeys(entryFile, stamp);
  return keys ? desktopApplication(*keys, entryFile) : std::nullopt;
}

std::optional<DesktopApplication> desktopApplication(const std::map<std::string, std::string>& keys,
                                                     const fs::path& entryFile) {
  const auto value = [&](const char* key) -> std::string {
    const auto found = keys.find(key);
    return found == keys.end() ? std::string() : found->second;
  };
  if (value("Hidden") == "true" || value("Exec").empty()) {
    return std::nullopt;
  }
  std::string name = value("Name[fr_FR]");
  if (name.empty()) {
    name = value("Name[fr]");
  }
  if (name.empty()) {
    name = value("Name");
  }
  if (name.empty()) {
    name = entryFile.stem().string();
  }
  return DesktopApplication{withoutAppSuffix(name), entryFile, value("Exec"), value("Icon")};
}

std::vector<std::string> launchArguments(const DesktopApplication& application, const std::vector<fs::path>& files) {
  if (application.exec.empty()) {
    std::vector<std::string> arguments{application.path.string()};
    for (const fs::path& file : files) {
      arguments.push_back(file.string());
    }
    return arguments;
  }
  std::vector<std::string> arguments;
  for (const std::string& token : splitExec(application.exec, application.name)) {
    if (token == "%f" || token == "%F") {
      for (const fs::path& file : files) {
        arguments.push_back(file.string());
        if (token == "%f") {
          break;
        }
      }
      continue;
    }
    if (token == "%u" || token == "%U") {
      for (const fs::path& file : files) {
        arguments.push_back(fileURL(file));
        if (token == "%u") {
          break;
        }
      }
      continue;
    }
    if (token == "%i") {
      if (!application.icon.empty()) {
        arguments.push_back("--icon");
        arguments.push_back(application.icon);
      }
      continue;
    }
    std::string expanded;
    bool hadCode = false;
    for (std::size_t index = 0; index < token.size(); ++index) {
      if (token[index] != '%' || index + 1 == token.size()) {
        expanded += token[index];
        continue;
      }
      hadCode = true;
      switch (token[++index]) {
        case '%':
          expanded += '%';
          break;
        case 'c':
          expanded += application.name;
          break;
        case 'k':
          expanded += application.path.string();
          break;
        case 'f':
          expanded += files.empty() ? std::string() : files.front().string();
          break;
        case 'u':
          expanded += files.empty() ? std::string() : fileURL(files.front());
          break;
        default:
          // Deprecated and unknown codes (%d %D %n %N %v %m, lists inside a word) are dropped.
          break;
      }
    }
    if (!expanded.empty() || !hadCode) {
      arguments.push_back(std::move(expanded));
    }
  }
  if (arguments.empty() || arguments.front().empty()) {
    throw DesktopLaunchError(application.name, appText("sa commande est vide.").toStdString());
  }
  return arguments;
}

void startDetached(const std::vector<std::string>& arguments, const std::string& applicationName) {
  if (arguments.empty()) {
    throw DesktopLaunchError(applicationName, appText("sa commande est vide.").toStdString());
  }
  QStringList list;
  for (std::size_t index = 1; index < arguments.size(); ++index) {
    list << QString::fromStdString(arguments[index]);
  }
  QProcess process;
  process.setProgram(QString::fromStdString(arguments.front()));
  process.setArguments(list);
  process.setStandardInputFile(QProcess::nullDevice());
  process.setStandardOutputFile(QProcess::nullDevice());
  process.setStandardErrorFile(QProcess::nullDevice());
  if (!process.startDetached()) {
    throw DesktopLaunchError(applicationName, process.errorString().toStdString());
  }
}

// An answer and what it was read from.
struct KeptAnswer {
  DesktopFolders folders;
  DesktopFileStamp stamp;
  std::optional<DesktopApplication> application;
};

struct XdgDesktopApplications::Kept {
  std::map<std::string, KeptAnswer, std::less<>> defaults;      // by MIME type as asked
  std::map<std::string, KeptAnswer, std::less<>> applications;  // by desktop id
};

namespace {

// The kept answer while the environment names the same folders and nothing it was read from has
// changed; otherwise the look-up, whose answer is kept in its place. The files are read without
// the lock, so a slow disk holds up no other look-up.
template <class LookUp>
std::optional<DesktopApplication> keptOrLookedUp(std::mutex& mutex, std::map<std::string, KeptAnswer, std::less<>>& kept,
                                                 std::string_view key, std::chrono::milliseconds racyMargin,
                                                 LookUp lookUp) {
  DesktopFolders folders = DesktopFolders::fromEnvironment();
  {
    std::lock_guard lock(mutex);
    const auto found = kept.find(key);
    if (found != kept.end() && found->second.folders == folders && found->second.stamp.isCurrent()) {
      return found->second.application;
    }
  }
  KeptAnswer answer{folders, DesktopFileStamp(racyMargin), std::nullopt};
  answer.application = lookUp(folders, answer.stamp);
  std::optional<DesktopApplication> application = answer.application;
  std::lock_guard lock(mutex);
  kept.insert_or_assign(std::string(key), std::move(answer));
  return application;
}

}  // namespace

XdgDesktopApplications::XdgDesktopApplications(std::chrono::milliseconds racyMargin)
    : racyMargin_(racyMargin), kept_(std::make_unique<Kept>()) {}

XdgDesktopApplications::~XdgDesktopApplications() = default;

std::optional<DesktopApplication> XdgDesktopApplications::defaultApplication(std::string_view mimeType) {
  return keptOrLookedUp(mutex_, kept_->defaults, mimeType, racyMargin_,
                        [mimeType](const DesktopFolders& folders, DesktopFileStamp& stamp) {
                          return MimeAssociations(folders, &stamp).defaultApplication(mimeType);
                        });
}

std::optional<DesktopApplication> XdgDesktopApplications::application(const fs::path& path) {
  std::error_code error;
  if (path.extension() == ".desktop") {
    return desktopApplication(path);
  }
  if (!fs::is_regular_file(path, error) || ::access(path.c_str(), X_OK) != 0) {
    return std::nullopt;
  }
  return DesktopApplication{withoutAppSuffix(path.filename().string()), path, {}, {}};
}

std::optional<DesktopApplication> XdgDesktopApplications::findApplication(std::string_view desktopId) {
  return keptOrLookedUp(mutex_, kept_->applications, desktopId, racyMargin_,
                        [desktopId](const DesktopFolders& folders, DesktopFileStamp& stamp) {
                          const std::optional<fs::path> entry =
                              desktopEntryPath(desktopId, folders.applicationFolders(), &stamp);
                          return entry ? desktopApplication(*entry, &stamp) : std::nullopt;
                        });
}

void XdgDesktopApplications::open(const std::vector<fs::path>& files, const DesktopApplication& application) {
  startDetached(launchArguments(application, files), application.name);
}

void XdgDesktopApplications::openWithDefault(const fs::path& file) {
  startDetached({"xdg-open", fs::absolute(file).string()}, file.filename().string());
}

void XdgDesktopApplications::reveal(const fs::path& folder) {
  const fs::path absolute = fs::absolute(folder);
  QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                                                     "org.freedesktop.FileManager1", "ShowItems");
  call << QStringList{QString::fromStdString(fileURL(absolute))} << QString();
  const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 2000);
  if (reply.type() == QDBusMessage::ReplyMessage) {
    return;
  }
  startDetached({"xdg-open", absolute.string()}, absolute.filename().string());
}

}  // namespace zelto
