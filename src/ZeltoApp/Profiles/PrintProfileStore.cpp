#include "ZeltoApp/Profiles/PrintProfileStore.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>

#include "ZeltoApp/Core/UserDefaults.hpp"
#include "ZeltoApp/Export/ExportGeneratorName.hpp"
#include "ZeltoFoundation/Json/DecodingError.hpp"
#include "ZeltoFoundation/Json/EncodingError.hpp"
#include "ZeltoFoundation/Json/JsonDecoding.hpp"
#include "ZeltoFoundation/Json/OverflowTolerantParsing.hpp"

namespace zelto {

namespace {

const QString storedProfilesKey = QStringLiteral("printProfiles");
const QString olderProfileKey = QStringLiteral("printProfile");
const QString unreadableProfilesKey = QStringLiteral("printProfiles.unreadable");

// Dates are stored as seconds since 2001-01-01T00:00:00Z, with fraction.
const std::chrono::system_clock::time_point referenceDate{std::chrono::seconds(978307200)};
// Far enough for any real date, near enough that the clock's ticks cannot overflow.
constexpr double largestStoredSeconds = 8.0e9;

double secondsSinceReferenceDate(std::chrono::system_clock::time_point date) {
  return std::chrono::duration<double>(date - referenceDate).count();
}

std::chrono::system_clock::time_point dateFromStored(const JsonReader& reader) {
  const double seconds = reader.number();
  if (!(std::fabs(seconds) <= largestStoredSeconds)) {
    throw DecodingError::dataCorrupted(reader.codingPath(), "The date is out of range.");
  }
  const auto nanoseconds = std::chrono::nanoseconds(static_cast<std::int64_t>(std::round(seconds * 1e9)));
  return referenceDate + std::chrono::duration_cast<std::chrono::system_clock::duration>(nanoseconds);
}

QString identifierText(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper(); }

QUuid identifierFromStored(const JsonReader& reader) {
  const QUuid id = QUuid::fromString(QString::fromStdString(reader.string()));
  if (id.isNull()) throw DecodingError::dataCorrupted(reader.codingPath(), "The identifier is not a UUID.");
  return id;
}

// A length that is not a finite number (a hand edit, an exponent too large for a double) cannot be
// worked with nor written back: it takes its standard value.
PrintProfile withFiniteLengths(PrintProfile settings) {
  const PrintProfile& standard = PrintProfile::standard();
  for (auto member :
       {&PrintProfile::nozzleDiameter, &PrintProfile::layerHeight, &PrintProfile::fitClearance,
        &PrintProfile::edgeRadius, &PrintProfile::holeCompensation, &PrintProfile::bedWidth, &PrintProfile::bedDepth}) {
    if (!std::isfinite((settings.*member).value)) settings.*member = standard.*member;
  }
  return settings;
}

// Reads a settings object in which a number too large for a double stands as an infinity.
PrintProfile settingsFromStored(const JsonReader& reader) {
  nlohmann::json settings = reader.json();
  if (settings.is_object()) {
    for (auto& member : settings.items()) {
      if (member.value().is_number_float() && !std::isfinite(member.value().get<double>())) {
        member.value() = nullptr;  // read as missing: the standard value
      }
    }
  }
  return JsonReader(settings, reader.codingPath()).decode<PrintProfile>();
}

NamedPrintProfile profileFromStored(const JsonReader& reader) {
  NamedPrintProfile profile;
  profile.id = identifierFromStored(reader.required("id"));
  profile.name = QString::fromStdString(reader.decode<std::string>("name"));
  profile.settings = settingsFromStored(reader.required("settings"));
  if (const auto date = reader.optional("calibratedAt")) profile.calibratedAt = dateFromStored(*date);
  return profile;
}

nlohmann::json parsed(const QByteArray& bytes) {
  return parseJsonKeepingOverflows(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

struct StoredList {
  QList<NamedPrintProfile> profiles;
  std::optional<QUuid> defaultID;
  bool lostSomething = false;  // some of the stored bytes could not be read
};

StoredList storedList(const QByteArray& bytes) {
  StoredList list;
  try {
    const nlohmann::json json = parsed(bytes);
    const JsonReader reader(json);
    for (const JsonReader& element : reader.required("profiles").elements()) {
      // One damaged profile must not take the others with it.
      try {
        list.profiles.append(profileFromStored(element));
      } catch (const DecodingError&) {
        list.lostSomething = true;
      }
    }
    if (const auto id = reader.optional("defaultID")) {
      try {
        list.defaultID = identifierFromStored(*id);
      } catch (const DecodingError&) {
        // The first profile becomes the default.
      }
    }
  } catch (const DecodingError&) {
    list.lostSomething = true;
  }
  return list;
}

PrintProfile olderSettings(const std::optional<QByteArray>& bytes) {
  if (!bytes) return PrintProfile::standard();
  try {
    const nlohmann::json json = parsed(*bytes);
    return settingsFromStored(JsonReader(json));
  } catch (const DecodingError&) {
    return PrintProfile::standard();
  }
}

QString withName(QString pattern, const QString& name) { return pattern.replace(QStringLiteral("%@"), name); }

}  // namespace

PrintProfileStore::PrintProfileStore(UserDefaults& defaults, Clock clock, IdentifierMaker makeIdentifier,
                                     QObject* parent)
    : QObject(parent), defaults_(defaults), clock_(std::move(clock)), makeIdentifier_(std::move(makeIdentifier)) {
  load();
  save();
}

void PrintProfileStore::load() {
  StoredList stored;
  const std::optional<QByteArray> bytes = defaults_.data(storedProfilesKey);
  if (bytes) stored = storedList(*bytes);
  if (stored.lostSomething) {
    // The rewrite below would lose what could not be read: the user may still recover it by hand.
    defaults_.setData(unreadableProfilesKey, *bytes);
    loadNotice_ =
        tr("Certains profils d’imprimante enregistrés étaient illisibles : une copie a été gardée dans les réglages.");
  }
  if (stored.profiles.isEmpty()) {
    const NamedPrintProfile first{.id = makeIdentifier_(),
                                  .name = tr("Mon imprimante"),
                                  .settings = olderSettings(defaults_.data(olderProfileKey)),
                                  .calibratedAt = std::nullopt};
    stored.profiles = {first};
  }
  profiles_ = std::move(stored.profiles);
  defaultID_ = stored.defaultID && indexOf(*stored.defaultID) >= 0 ? *stored.defaultID : profiles_.first().id;
  activeID_ = defaultID_;
}

const NamedPrintProfile& PrintProfileStore::active() const {
  const qsizetype index = indexOf(activeID_);
  return profiles_.at(index >= 0 ? index : 0);
}

std::optional<NamedPrintProfile> PrintProfileStore::profile(const QUuid& id) const {
  const qsizetype index = indexOf(id);
  if (index < 0) return std::nullopt;
  return profiles_.at(index);
}

void PrintProfileStore::setProfiles(const QList<NamedPrintProfile>& profiles) {
  if (profiles.isEmpty()) return;
  QList<NamedPrintProfile> sanitised = profiles;
  for (NamedPrintProfile& profile : sanitised) profile.settings = withFiniteLengths(profile.settings);
  const bool changed = sanitised != profiles_;
  profiles_ = std::move(sanitised);
  if (changed) emit profilesChanged();
  save();
  if (indexOf(defaultID_) < 0) setDefaultID(profiles_.first().id);
  if (indexOf(activeID_) < 0) setActiveID(defaultID_);
}

void PrintProfileStore::setDefaultID(const QUuid& id) {
  const bool changed = id != defaultID_;
  defaultID_ = id;
  if (changed) emit defaultIDChanged();
  save();
}

void PrintProfileStore::setActiveID(const QUuid& id) {
  if (id == activeID_) return;
  activeID_ = id;
  emit activeIDChanged();
}

void PrintProfileStore::applyCalibration(const QUuid& id, std::optional<Millimeters> holeCompensation,
                                         Millimeters fitClearance) {
  const qsizetype index = indexOf(id);
  if (index < 0) return;
  NamedPrintProfile calibrated = profiles_.at(index);
  calibrated.settings.fitClearance = fitClearance;
  if (holeCompensation) calibrated.settings.holeCompensation = *holeCompensation;
  calibrated.settings = withFiniteLengths(calibrated.settings);
  calibrated.calibratedAt = clock_();
  replace(index, calibrated);
}

void PrintProfileStore::rename(const QUuid& id, const QString& name) {
  const qsizetype index = indexOf(id);
  if (index < 0) return;
  NamedPrintProfile renamed = profiles_.at(index);
  renamed.name = name;
  replace(index, renamed);
}

void PrintProfileStore::update(const QUuid& id, const PrintProfile& settings) {
  const qsizetype index = indexOf(id);
  if (index < 0) return;
  NamedPrintProfile updated = profiles_.at(index);
  updated.settings = withFiniteLengths(settings);
  replace(index, updated);
}

NamedPrintProfile PrintProfileStore::duplicate(const std::optional<QUuid>& id) {
  const qsizetype index = id ? indexOf(*id) : -1;
  const NamedPrintProfile& source = index >= 0 ? profiles_.at(index) : active();
  const NamedPrintProfile copy{.id = makeIdentifier_(),
                               .name = withName(tr("%@ (copie)"), source.name),
                               .settings = source.settings,
                               .calibratedAt = std::nullopt};
  append(copy);
  setActiveID(copy.id);
  return copy;
}

void PrintProfileStore::remove(const QUuid& id) {
  if (profiles_.size() < 2) return;
  if (profiles_.removeIf([&](const NamedPrintProfile& profile) { return profile.id == id; }) > 0) {
    emit profilesChanged();
  }
  save();
  if (defaultID_ == id) setDefaultID(profiles_.first().id);
  if (activeID_ == id) setActiveID(defaultID_);
}

void PrintProfileStore::setDefault(const QUuid& id) {
  if (indexOf(id) >= 0) setDefaultID(id);
}

std::optional<PrintProfileDocument> PrintProfileStore::document(const QUuid& forID) const {
  const qsizetype index = indexOf(forID);
  if (index < 0) return std::nullopt;
  const NamedPrintProfile& profile = profiles_.at(index);
  return PrintProfileDocument(profile.name.toStdString(), profile.settings, profile.calibratedAt,
                              exportGeneratorName());
}

NamedPrintProfile PrintProfileStore::importProfile(const PrintProfileDocument& document) {
  const QString name = QString::fromStdString(document.name);
  const bool nameInUse =
      std::any_of(profiles_.cbegin(), profiles_.cend(), [&](const NamedPrintProfile& p) { return p.name == name; });
  const NamedPrintProfile received{.id = makeIdentifier_(),
                                   .name = nameInUse ? withName(tr("%@ (reçu)"), name) : name,
                                   .settings = withFiniteLengths(document.settings),
                                   .calibratedAt = document.calibratedAt};
  append(received);
  return received;
}

void PrintProfileStore::save() {
  std::string text;
  try {
    nlohmann::ordered_json profiles = nlohmann::ordered_json::array();
    for (const NamedPrintProfile& profile : profiles_) {
      nlohmann::ordered_json object = nlohmann::ordered_json::object();
      object["id"] = identifierText(profile.id).toStdString();
      object["name"] = profile.name.toStdString();
      object["settings"] = nlohmann::ordered_json(nlohmann::json(profile.settings));
      if (profile.calibratedAt) {
        const double seconds = secondsSinceReferenceDate(*profile.calibratedAt);
        if (!std::isfinite(seconds)) throw EncodingError("The calibration date is not finite.");
        object["calibratedAt"] = seconds;
      }
      profiles.push_back(std::move(object));
    }
    nlohmann::ordered_json stored = nlohmann::ordered_json::object();
    stored["profiles"] = std::move(profiles);
    stored["defaultID"] = identifierText(defaultID_).toStdString();
    text = stored.dump();
  } catch (const EncodingError&) {
    return;
  } catch (const nlohmann::json::exception&) {
    return;
  }
  defaults_.setData(storedProfilesKey, QByteArray::fromStdString(text));
}

qsizetype PrintProfileStore::indexOf(const QUuid& id) const {
  for (qsizetype index = 0; index < profiles_.size(); ++index) {
    if (profiles_.at(index).id == id) return index;
  }
  return -1;
}

void PrintProfileStore::replace(qsizetype index, const NamedPrintProfile& changed) {
  if (changed == profiles_.at(index)) return;
  profiles_[index] = changed;
  emit profilesChanged();
  save();
}

void PrintProfileStore::append(const NamedPrintProfile& profile) {
  profiles_.append(profile);
  emit profilesChanged();
  save();
}

}  // namespace zelto
