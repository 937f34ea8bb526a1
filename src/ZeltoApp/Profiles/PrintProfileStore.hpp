#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <utility>

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include "ZeltoApp/Profiles/NamedPrintProfile.hpp"
#include "ZeltoExport/Documents/PrintProfileDocument.hpp"
#include "ZeltoGeometry/Units.hpp"

namespace zelto {

class UserDefaults;

// The user's named printer profiles, kept in the user defaults, with the default profile (active
// after every start) and the one active in this run, which is never stored. One store serves every
// window of the run; it lives on the main thread. The list is never empty, and the default always
// names one of its profiles. Signals fire only when a value really changed.
class PrintProfileStore : public QObject {
  Q_OBJECT

 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;
  using IdentifierMaker = std::function<QUuid()>;

  // Loads the stored profiles (or makes the first one) and writes them back at once, so that a
  // corrected or recovered list is stored.
  explicit PrintProfileStore(
      UserDefaults& defaults, Clock clock = std::chrono::system_clock::now,
      IdentifierMaker makeIdentifier = [] { return QUuid::createUuid(); }, QObject* parent = nullptr);

  const QList<NamedPrintProfile>& profiles() const { return profiles_; }
  QUuid defaultID() const { return defaultID_; }
  QUuid activeID() const { return activeID_; }

  // The active profile, or the first one when the active one is gone.
  const NamedPrintProfile& active() const;
  std::optional<NamedPrintProfile> profile(const QUuid& id) const;

  // Set when some stored profiles could not be read at start; said once to the user.
  const std::optional<QString>& loadNotice() const { return loadNotice_; }
  // The load notice for the window that says it; nothing from then on, so that it is said once.
  std::optional<QString> takeLoadNotice() { return std::exchange(loadNotice_, std::nullopt); }

  // Saves, also when nothing changed. An empty list is refused; a default or active profile that
  // the new list lacks is replaced as `remove` replaces it.
  void setProfiles(const QList<NamedPrintProfile>& profiles);
  // Saves, also when nothing changed.
  void setDefaultID(const QUuid& id);
  // Never saves.
  void setActiveID(const QUuid& id);

  // Sets the fit clearance, the hole compensation when one is given, and the calibration date.
  void applyCalibration(const QUuid& id, std::optional<Millimeters> holeCompensation, Millimeters fitClearance);
  void rename(const QUuid& id, const QString& name);
  void update(const QUuid& id, const PrintProfile& settings);
  // Copies the profile (the active one when `id` is unknown or nothing) under the name followed by
  // " (copie)", appends the copy and makes it active.
  NamedPrintProfile duplicate(const std::optional<QUuid>& id = std::nullopt);
  // Refused while only one profile exists.
  void remove(const QUuid& id);
  void setDefault(const QUuid& id);
  std::optional<PrintProfileDocument> document(const QUuid& forID) const;
  // Appends a received profile, its name followed by " (reçu)" when the name is already in use.
  NamedPrintProfile importProfile(const PrintProfileDocument& document);

  void save();

 signals:
  void profilesChanged();
  void defaultIDChanged();
  void activeIDChanged();

 private:
  void load();
  qsizetype indexOf(const QUuid& id) const;
  void replace(qsizetype index, const NamedPrintProfile& changed);
  void append(const NamedPrintProfile& profile);

  UserDefaults& defaults_;
  Clock clock_;
  IdentifierMaker makeIdentifier_;
  QList<NamedPrintProfile> profiles_;
  QUuid defaultID_;
  QUuid activeID_;
  std::optional<QString> loadNotice_;
};

}  // namespace zelto
