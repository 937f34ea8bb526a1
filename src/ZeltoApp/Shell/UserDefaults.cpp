#include "ZeltoApp/Shell/UserDefaults.hpp"

#include <utility>

#include <QList>
#include <QMultiHash>
#include <QPointer>
#include <QStringList>

#include "ZeltoApp/Shell/AppIdentity.hpp"

namespace zelto {

namespace {

// Every living instance by the values it sees. Instances live on the main thread only.
QMultiHash<QString, UserDefaults*>& instancesByDomain() {
  static QMultiHash<QString, UserDefaults*> instances;
  return instances;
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

void UserDefaults::announce(const QString& key) {
  // A receiver may destroy an instance of the domain while the others are told.
  QList<QPointer<UserDefaults>> receivers;
  for (UserDefaults* instance : instancesByDomain().values(domain_)) receivers.append(instance);
  for (const QPointer<UserDefaults>& receiver : receivers) {
    if (receiver) emit receiver->changed(key);
  }
}

QSettingsUserDefaults::QSettingsUserDefaults(QObject* parent)
    : UserDefaults(AppIdentity::settingsFilePath(), parent), settings_(AppIdentity::makeSettings()) {}

QSettingsUserDefaults::~QSettingsUserDefaults() = default;

QVariant QSettingsUserDefaults::value(const QString& key) const { return settings_->value(key); }

void QSettingsUserDefaults::store(const QString& key, const QVariant& value) {
  settings_->setValue(key, value);
  settings_->sync();
}

void QSettingsUserDefaults::erase(const QString& key) {
  settings_->remove(key);
  settings_->sync();
}

MemoryUserDefaults::MemoryUserDefaults(QObject* parent)
    : UserDefaults(QStringLiteral("memory:%1").arg(reinterpret_cast<quintptr>(this)), parent) {}

MemoryUserDefaults::~MemoryUserDefaults() = default;

QVariant MemoryUserDefaults::value(const QString& key) const { return values_.value(key); }

void MemoryUserDefaults::store(const QString& key, const QVariant& value) { values_.insert(key, value); }

void MemoryUserDefaults::erase(const QString& key) { values_.remove(key); }

}  // namespace zelto
