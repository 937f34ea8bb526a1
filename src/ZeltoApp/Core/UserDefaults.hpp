#pragma once

#include <memory>
#include <optional>

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QSettings>
#include <QString>
#include <QStringList>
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

  // What the user is to be told about where the values are kept (unreadable at start, a write
  // that failed), each said once: the texts waiting since the last call, oldest first.
  QStringList takeNotices();

 signals:
  void changed(const QString& key);
  // A notice waits to be taken.
  void noticeRaised();

 protected:
  // Instances made with the same `domain` see the same values and each other's writes.
  UserDefaults(QString domain, QObject* parent);

  void raiseNotice(const QString& text);

  virtual QVariant value(const QString& key) const = 0;
  virtual void store(const QString& key, const QVariant& value) = 0;
  virtual void erase(const QString& key) = 0;

 private:
  void announce(const QString& key);

  QString domain_;
  QStringList notices_;
};

// The application's own settings file, `~/.config/zelto/zelto.conf`. Every write is flushed to the
// disk before it returns, so that a crash loses nothing the user saved. A file that cannot be read
// is set aside as `zelto.conf.damaged-<date>` in the same folder, and the values start from their
// defaults; a write that fails keeps the value for this run and is said once.
class QSettingsUserDefaults final : public UserDefaults {
  Q_OBJECT

 public:
  explicit QSettingsUserDefaults(QObject* parent = nullptr);
  ~QSettingsUserDefaults() override;

  // Where the unreadable file found at start was set aside; empty when there was none, or when it
  // could not be moved.
  const QString& setAsidePath() const { return setAsidePath_; }

 protected:
  QVariant value(const QString& key) const override;
  void store(const QString& key, const QVariant& value) override;
  void erase(const QString& key) override;

 private:
  void checkWritten();

  std::unique_ptr<QSettings> settings_;
  QString setAsidePath_;
  bool writeFailureSaid_ = false;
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
