#include "ZeltoApp/Export/DesktopApplications.hpp"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <system_error>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QStringList>
#include <QUrl>

#include "ZeltoApp/Export/MimeAssociations.hpp"
#include "ZeltoApp/Shell/AppText.hpp"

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

std::optional<std::string> boundedDesktopFile(const fs::path& file) {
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

std::optional<fs::path> desktopEntryPath(std::string_view desktopId, const std::vector<fs::path>& folders) {
  if (desktopId.empty() || desktopId.find('/') != std::string_view::npos) {
    return std::nullopt;
  }
  for (const fs::path& folder : folders) {
    std::error_code error;
    const fs::path direct = folder / desktopId;
    if (fs::is_regular_file(direct, error)) {
      return direct;
    }
    // Entries in sub-folders have ids with "-" in place of "/".
    fs::recursive_directory_iterator entries(folder, fs::directory_options::skip_permission_denied, error);
    for (; !error && entries != fs::recursive_directory_iterator(); entries.increment(error)) {
      if (entries.depth() == 0 && !entries->is_directory(error)) {
        continue;
      }
      std::string id = fs::relative(entries->path(), folder, error).string();
      for (char& character : id) {
        if (character == '/') {
          character = '-';
        }
      }
      if (id == desktopId && entries->is_regular_file(error)) {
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

std::optional<std::map<std::string, std::string>> desktopEntryKeys(const fs::path& file) {
  const std::optional<std::string> text = boundedDesktopFile(file);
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

std::optional<DesktopApplication> desktopApplication(const fs::path& entryFile) {
  const std::optional<std::map<std::string, std::string>> keys = desktopEntryKeys(entryFile);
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

std::optional<DesktopApplication> XdgDesktopApplications::defaultApplication(std::string_view mimeType) {
  return MimeAssociations(DesktopFolders::fromEnvironment()).defaultApplication(mimeType);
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
  const std::optional<fs::path> entry = desktopEntryPath(desktopId);
  return entry ? desktopApplication(*entry) : std::nullopt;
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
