#pragma once

#include <memory>
#include <optional>

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QSettings>
#include <QString>
#include <QVariant>

namespace zelto {

// The user's standing preferences, one value per key, shared by every area of the application.
// `changed` fires on every instance that sees the same values, whichever of them made the write,
// so that a view follows a setting another window changed.
class UserDefaults : public QObject {
  Q_OBJECT

 public:
  ~UserDefaults() override;

  // The bytes stored under `key`; a text value (a hand edit of the settings file) gives its UTF-8
  // bytes. Nothing when the key is absent.
  std::optional<QByteArray> data(const QString& key) const;
  // The text stored under `key`; bytes are read as UTF-8. Nothing when the key is absent.
  std::optional<QString> string(const QString& key) const;

  void setData(const QString& key, const QByteArray& value);
  void setString(const QString& key, const QString& value);
  void remove(const QString& key);

 signals:
  void changed(const QString& key);

 protected:
  // Instances made with the same `domain` see the same values and each other's writes.
  UserDefaults(QString domain, QObject* parent);

  virtual QVariant value(const QString& key) const = 0;
  virtual void store(const QString& key, const QVariant& value) = 0;
  virtual void erase(const QString& key) = 0;

 private:
  void announce(const QString& key);

  QString domain_;
};

// The application's own settings file, `~/.config/zelto/zelto.conf`. Every write is flushed to the
// disk before it returns, so that a crash loses nothing the user saved.
class QSettingsUserDefaults final : public UserDefaults {
  Q_OBJECT

 public:
  explicit QSettingsUserDefaults(QObject* parent = nullptr);
  ~QSettingsUserDefaults() override;

 protected:
  QVariant value(const QString& key) const override;
  void store(const QString& key, const QVariant& value) override;
  void erase(const QString& key) override;

 private:
  std::unique_ptr<QSettings> settings_;
};

// Values held in memory for as long as the object lives; for tests.
class MemoryUserDefaults final : public UserDefaults {
  Q_OBJECT

 public:
  explicit MemoryUserDefaults(QObject* parent = nullptr);
  ~MemoryUserDefaults() override;

 protected:
  QVariant value(const QString& key) const override;
  void store(const QString& key, const QVariant& value) override;
  void erase(const QString& key) override;

 private:
  QHash<QString, QVariant> values_;
};

}  // namespace zelto
