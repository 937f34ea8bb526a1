#include "ZeltoApp/Core/UserDefaults.hpp"

#include <algorithm>
#include <utility>

#include <QByteArrayView>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMultiHash>
#include <QPointer>
#include <QStringList>

#include "ZeltoApp/Core/AppIdentity.hpp"
#include "ZeltoApp/Core/AppText.hpp"

namespace zelto {

namespace {

// Every living instance by the values it sees. Instances live on the main thread only.
QMultiHash<QString, UserDefaults*>& instancesByDomain() {
  static QMultiHash<QString, UserDefaults*> instances;
  return instances;
}

bool isSettingsLineBreak(char c) { return c == '\n' || c == '\r'; }

bool isSettingsSpace(char c) { return c == ' ' || c == '\t' || isSettingsLineBreak(c); }

// Where the line that starts at `start` ends, read as QSettings reads its files: at a line break
// or a ";" outside double quotes, a backslash taking the character after it (a line break too,
// which carries the line on). `equals` tells whether a "=" stands outside quotes.
qsizetype settingsLineEnd(QByteArrayView text, qsizetype start, bool& equals) {
  equals = false;
  bool quoted = false;
  qsizetype index = start;
  for (; index < text.size(); ++index) {
    const char c = text[index];
    if (c == '\\') {
      ++index;
      // "\r\n" and "\n\r" after a backslash are one line break.
      if (index + 1 < text.size() && isSettingsLineBreak(text[index + 1]) && text[index + 1] != text[index] &&
          isSettingsLineBreak(text[index])) {
        ++index;
      }
    } else if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && (isSettingsLineBreak(c) || c == ';')) {
      break;
    } else if (!quoted && c == '=') {
      equals = true;
    }
  }
  return std::min(index, text.size());
}

// Whether `text` is what this program or a hand edit writes as settings: UTF-8 without a NUL byte,
// and every line a section "[…]", a key "name=value", a comment ";…" or blank. QSettings takes any
// bytes without a word, and its next write would replace the file with the little it made of them.
bool isSettingsText(QByteArrayView text) {
  if (!text.isValidUtf8() || text.contains('\0')) return false;
  qsizetype position = text.startsWith("\xEF\xBB\xBF") ? 3 : 0;  // a byte order mark, as some editors write
  while (true) {
    while (position < text.size() && isSettingsSpace(text[position])) ++position;
    if (position == text.size()) return true;
    if (text[position] == ';') {
      while (position < text.size() && !isSettingsLineBreak(text[position])) ++position;
      continue;
    }
    bool equals = false;
    const qsizetype end = settingsLineEnd(text, position, equals);
    const QByteArrayView line = text.sliced(position, end - position);
    if (line.startsWith('[') ? !line.contains(']') : !equals) return false;
    position = end;
  }
}

// Whether the settings file at `path` holds something other than settings. A file that cannot be
// read is left to QSettings, which says so itself.
bool holdsForeignBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  return !isSettingsText(file.readAll());
}

// Moves the unreadable settings file to a name of its own beside it, so that the fresh file written
// next replaces nothing; gives that name, or nothing when the file could not be moved.
QString setAside(const QString& path) {
  const QString stem = path + ".damaged-" + QDateTime::currentDateTimeUtc().toString("yyyy-MM-dd-HHmmss");
  for (int attempt = 1; attempt <= 100; ++attempt) {
    const QString candidate = attempt == 1 ? stem : stem + "-" + QString::number(attempt);
    if (QFileInfo::exists(candidate)) continue;
    return QFile::rename(path, candidate) ? candidate : QString();
  }
  return {};
}

}  // namespace

UserDefaults::UserDefaults(QString domain, QObject* parent) : QObject(parent), domain_(std::move(domain)) {
  instancesByDomain().insert(domain_, this);
}

UserDefaults::~UserDefaults() { instancesByDomain().remove(domain_, this); }

std::optional<QByteArray> UserDefaults::data(const QString& key) const {
  const QVariant stored = value(key);
  switch (stored.typeId()) {
    case QMetaType::UnknownType:
      return std::nullopt;
    case QMetaType::QByteArray:
      return stored.toByteArray();
    case QMetaType::QStringList:
      // The settings file reads a hand-written value with unquoted commas as a list.
      return stored.toStringList().join(QStringLiteral(", ")).toUtf8();
    default:
      return stored.toString().toUtf8();
  }
}

std::optional<QString> UserDefaults::string(const QString& key) const {
  const QVariant stored = value(key);
  switch (stored.typeId()) {
    case QMetaType::UnknownType:
      return std::nullopt;
    case QMetaType::QByteArray:
      return QString::fromUtf8(stored.toByteArray());
    case QMetaType::QStringList:
      return stored.toStringList().join(QStringLiteral(", "));
    default:
      return stored.toString();
  }
}

void UserDefaults::setData(const QString& key, const QByteArray& value) {
  store(key, QVariant(value));
  announce(key);
}

void UserDefaults::setString(const QString& key, const QString& value) {
  store(key, QVariant(value));
  announce(key);
}

void UserDefaults::remove(const QString& key) {
  erase(key);
  announce(key);
}

QStringList UserDefaults::takeNotices() { return std::exchange(notices_, {}); }

void UserDefaults::raiseNotice(const QString& text) {
  notices_.append(text);
  emit noticeRaised();
}

void UserDefaults::announce(const QString& key) {
  // A receiver may destroy an instance of the domain while the others are told.
  QList<QPointer<UserDefaults>> receivers;
  for (UserDefaults* instance : instancesByDomain().values(domain_)) receivers.append(instance);
  for (const QPointer<UserDefaults>& receiver : receivers) {
    if (receiver) emit receiver->changed(key);
  }
}

QSettingsUserDefaults::QSettingsUserDefaults(QObject* parent)
    : UserDefaults(AppIdentity::settingsFilePath(), parent), settings_(AppIdentity::makeSettings()) {
  const QString path = AppIdentity::settingsFilePath();
  if (settings_->status() != QSettings::FormatError && !holdsForeignBytes(path)) return;
  // The first write would replace the file with the little that could be read of it.
  settings_.reset();
  setAsidePath_ = setAside(path);
  settings_ = AppIdentity::makeSettings();
  if (setAsidePath_.isEmpty()) {
    raiseNotice(appText("Vos réglages étaient illisibles et n’ont pas pu être mis de côté ; le fichier %1 est "
                        "laissé tel quel.",
                        QDir::toNativeSeparators(path)));
  } else {
    raiseNotice(appText("Vos réglages étaient illisibles ; une copie a été gardée (%1). Zelto repart des réglages "
                        "par défaut.",
                        QDir::toNativeSeparators(setAsidePath_)));
  }
}

QSettingsUserDefaults::~QSettingsUserDefaults() = default;

QVariant QSettingsUserDefaults::value(const QString& key) const { return settings_->value(key); }

void QSettingsUserDefaults::store(const QString& key, const QVariant& value) {
  settings_->setValue(key, value);
  settings_->sync();
  checkWritten();
}

void QSettingsUserDefaults::erase(const QString& key) {
  settings_->remove(key);
  settings_->sync();
  checkWritten();
}

void QSettingsUserDefaults::checkWritten() {
  // The value stays in force for this run; saying it at every change would only repeat it.
  if (settings_->status() != QSettings::AccessError || writeFailureSaid_) return;
  writeFailureSaid_ = true;
  raiseNotice(appText("Vos réglages ne peuvent pas être enregistrés dans %1 ; vos changements valent jusqu’à la "
                      "fermeture de Zelto.",
                      QDir::toNativeSeparators(QFileInfo(AppIdentity::settingsFilePath()).absolutePath())));
}

MemoryUserDefaults::MemoryUserDefaults(QObject* parent)
    : UserDefaults(QStringLiteral("memory:%1").arg(reinterpret_cast<quintptr>(this)), parent) {}

MemoryUserDefaults::~MemoryUserDefaults() = default;

QVariant MemoryUserDefaults::value(const QString& key) const { return values_.value(key); }

void MemoryUserDefaults::store(const QString& key, const QVariant& value) { values_.insert(key, value); }

void MemoryUserDefaults::erase(const QString& key) { values_.remove(key); }

}  // namespace zelto
