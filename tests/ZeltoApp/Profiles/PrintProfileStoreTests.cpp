#include "ZeltoApp/Profiles/PrintProfileStore.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "ZeltoApp/Core/UserDefaults.hpp"

namespace zelto::printProfileStoreTests {

using std::chrono::system_clock;

const QString storedKey = "printProfiles";
const QString olderKey = "printProfile";
const QString copyKey = "printProfiles.unreadable";
const QString notice =
    "Certains profils d’imprimante enregistrés étaient illisibles : une copie a été gardée dans les réglages.";

// 2001-01-01T00:00:00Z, from which stored dates count their seconds.
const system_clock::time_point referenceDate{std::chrono::seconds(978307200)};
// 2026-03-01T12:30:05.25Z.
const system_clock::time_point calibrationTime =
    system_clock::time_point(std::chrono::seconds(1772368205)) + std::chrono::milliseconds(250);

// Stored identifiers and made ones differ in their first group, so a test can tell them apart.
QUuid storedID(int number) {
  return QUuid::fromString(QString("5708ed00-0000-4000-8000-%1").arg(number, 12, 10, QChar('0')));
}
QUuid madeID(int number) {
  return QUuid::fromString(QString("aaaaaaaa-0000-4000-8000-%1").arg(number, 12, 10, QChar('0')));
}
std::string idText(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper().toStdString(); }

nlohmann::json settingsJSON(const PrintProfile& settings) { return settings; }

nlohmann::json profileJSON(int number, const std::string& name, nlohmann::json settings = nlohmann::json::object()) {
  return {{"id", idText(storedID(number))}, {"name", name}, {"settings", std::move(settings)}};
}

nlohmann::json calibrated(nlohmann::json profile, double seconds) {
  profile["calibratedAt"] = seconds;
  return profile;
}

QByteArray bytesOf(const nlohmann::json& json) { return QByteArray::fromStdString(json.dump()); }

QByteArray storedList(const std::vector<nlohmann::json>& profiles, int defaultNumber) {
  return bytesOf({{"profiles", profiles}, {"defaultID", idText(storedID(defaultNumber))}});
}

// A store over its own user defaults, with made identifiers and a fixed clock, that counts the
// writes of the stored list and the store's signals.
struct Harness {
  MemoryUserDefaults defaults;
  int made = 0;
  int writes = 0;
  std::unique_ptr<PrintProfileStore> store;
  std::unique_ptr<QSignalSpy> profilesChanged, defaultChanged, activeChanged;

  Harness() {
    QObject::connect(&defaults, &UserDefaults::changed, [this](const QString& key) { writes += key == storedKey; });
  }

  PrintProfileStore& open() {
    store = std::make_unique<PrintProfileStore>(
        defaults, [] { return calibrationTime; }, [this] { return madeID(++made); });
    profilesChanged = std::make_unique<QSignalSpy>(store.get(), &PrintProfileStore::profilesChanged);
    defaultChanged = std::make_unique<QSignalSpy>(store.get(), &PrintProfileStore::defaultIDChanged);
    activeChanged = std::make_unique<QSignalSpy>(store.get(), &PrintProfileStore::activeIDChanged);
    writes = 0;
    return *store;
  }

  nlohmann::json stored() const { return nlohmann::json::parse(defaults.data(storedKey).value().toStdString()); }
};

std::vector<std::string> namesOf(const PrintProfileStore& store) {
  std::vector<std::string> names;
  for (const NamedPrintProfile& profile : store.profiles()) names.push_back(profile.name.toStdString());
  return names;
}

std::vector<std::string> storedNamesOf(const nlohmann::json& stored) {
  std::vector<std::string> names;
  for (const nlohmann::json& profile : stored.at("profiles")) names.push_back(profile.at("name"));
  return names;
}

PrintProfile withNozzle(double nozzle) {
  PrintProfile settings = PrintProfile::standard();
  settings.nozzleDiameter = nozzle;
  return settings;
}

TEST(PrintProfileStoreTests, FirstStartMakesAndStoresOneStandardProfile) {
  Harness harness;
  const PrintProfileStore& store = harness.open();
  ASSERT_EQ(store.profiles().size(), 1);
  const NamedPrintProfile& first = store.profiles().front();
  EXPECT_EQ(first, (NamedPrintProfile{madeID(1), "Mon imprimante", PrintProfile::standard(), std::nullopt}));
  EXPECT_EQ(store.defaultID(), first.id);
  EXPECT_EQ(store.activeID(), first.id);
  EXPECT_EQ(store.active(), first);
  EXPECT_EQ(store.loadNotice(), std::nullopt);

  // Written in this order, compact, identifiers in upper case, no date for a profile never calibrated.
  const std::string id = "AAAAAAAA-0000-4000-8000-000000000001";
  EXPECT_EQ(harness.defaults.data(storedKey)->toStdString(),
            R"({"profiles":[{"id":")" + id + R"(","name":"Mon imprimante","settings":)" +
                settingsJSON(PrintProfile::standard()).dump() + R"(}],"defaultID":")" + id + R"("})");
  EXPECT_EQ(harness.defaults.data(copyKey), std::nullopt);
}

struct StartCase {
  const char* description;
  std::optional<QByteArray> storedProfiles;
  std::optional<QByteArray> olderProfile;
  std::vector<std::string> names;
  QUuid defaultID;
  double firstNozzle;
  double firstBedWidth;
  bool copied;  // the stored bytes are kept aside and the user is told
};

TEST(PrintProfileStoreTests, StartReadsRecoversOrMigratesTheStoredProfiles) {
  const QByteArray older = R"({"nozzleDiameter":0.6})";
  const auto prusa = profileJSON(1, "Prusa", settingsJSON(withNozzle(0.25)));
  const auto unnamed = nlohmann::json{{"id", idText(storedID(2))}, {"settings", nlohmann::json::object()}};
  const auto ender = profileJSON(3, "Ender");
  const auto voron = profileJSON(2, "Voron");
  const StartCase cases[] = {
      {"older profile only: migrated", std::nullopt, older, {"Mon imprimante"}, madeID(1), 0.6, 220, false},
      {"not JSON: the older profile, the bytes kept", "not json", older, {"Mon imprimante"}, madeID(1), 0.6, 220, true},
      {"not JSON, nothing older: the standard profile",
       "not json",
       std::nullopt,
       {"Mon imprimante"},
       madeID(1),
       0.4,
       220,
       true},
      {"a profile without a name is dropped alone, the stored default kept",
       storedList({prusa, unnamed, ender}, 3),
       older,
       {"Prusa", "Ender"},
       storedID(3),
       0.25,
       220,
       true},
      {"the dropped profile was the default: the first one becomes it",
       storedList({prusa, unnamed, ender}, 2),
       std::nullopt,
       {"Prusa", "Ender"},
       storedID(1),
       0.25,
       220,
       true},
      {"every profile damaged: the older profile",
       storedList({unnamed}, 2),
       older,
       {"Mon imprimante"},
       madeID(1),
       0.6,
       220,
       true},
      {"an empty list loses nothing", storedList({}, 1), std::nullopt, {"Mon imprimante"}, madeID(1), 0.4, 220, false},
      {"an empty list with an older profile", storedList({}, 1), older, {"Mon imprimante"}, madeID(1), 0.6, 220, false},
      {"a default naming no profile: the first one",
       storedList({prusa, voron}, 7),
       std::nullopt,
       {"Prusa", "Voron"},
       storedID(1),
       0.25,
       220,
       false},
      {"no default at all: the first one",
       bytesOf({{"profiles", {voron, prusa}}}),
       std::nullopt,
       {"Voron", "Prusa"},
       storedID(2),
       0.4,
       220,
       false},
      {"identifiers in lower case",
       bytesOf({{"profiles",
                 {{{"id", "5708ed00-0000-4000-8000-000000000002"},
                   {"name", "Voron"},
                   {"settings", nlohmann::json::object()}},
                  prusa}},
                {"defaultID", "5708ed00-0000-4000-8000-000000000001"}}),
       std::nullopt,
       {"Voron", "Prusa"},
       storedID(1),
       0.4,
       220,
       false},
      {"a bed too large for a double: the standard bed",
       R"({"profiles":[{"id":"5708ED00-0000-4000-8000-000000000001","name":"Géante","settings":{"bedWidth":1e400,"nozzleDiameter":0.8}}],"defaultID":"5708ED00-0000-4000-8000-000000000001"})",
       std::nullopt,
       {"Géante"},
       storedID(1),
       0.8,
       220,
       false},
      {"a calibration date beyond any clock: the profile is dropped",
       bytesOf({{"profiles", {prusa, calibrated(profileJSON(2, "Voron"), 1e300)}}, {"defaultID", idText(storedID(1))}}),
       std::nullopt,
       {"Prusa"},
       storedID(1),
       0.25,
       220,
       true},
      {"an identifier that is not a UUID: the profile is dropped",
       bytesOf({{"profiles", {prusa, {{"id", "printer-2"}, {"name", "Voron"}, {"settings", nlohmann::json::object()}}}},
                {"defaultID", idText(storedID(1))}}),
       std::nullopt,
       {"Prusa"},
       storedID(1),
       0.25,
       220,
       true},
      {"profiles that are not a list",
       bytesOf({{"profiles", {{"id", 1}}}, {"defaultID", "x"}}),
       std::nullopt,
       {"Mon imprimante"},
       madeID(1),
       0.4,
       220,
       true},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.description);
    Harness harness;
    if (c.storedProfiles) harness.defaults.setData(storedKey, *c.storedProfiles);
    if (c.olderProfile) harness.defaults.setData(olderKey, *c.olderProfile);
    const PrintProfileStore& store = harness.open();

    EXPECT_EQ(namesOf(store), c.names);
    EXPECT_EQ(store.defaultID(), c.defaultID);
    EXPECT_EQ(store.activeID(), c.defaultID);
    EXPECT_EQ(store.profiles().front().settings.nozzleDiameter.value, c.firstNozzle);
    EXPECT_EQ(store.profiles().front().settings.bedWidth.value, c.firstBedWidth);
    EXPECT_EQ(store.profiles().front().settings.layerHeight.value, PrintProfile::standard().layerHeight.value);

    // Rewritten at once with what was kept; the older profile is only ever read.
    const nlohmann::json stored = harness.stored();
    EXPECT_EQ(storedNamesOf(stored), c.names);
    EXPECT_EQ(stored.at("defaultID"), idText(c.defaultID));
    EXPECT_EQ(stored.at("profiles").at(0).at("settings").at("bedWidth"), c.firstBedWidth);
    EXPECT_EQ(harness.defaults.data(olderKey), c.olderProfile);
    if (c.copied) {
      EXPECT_EQ(harness.defaults.data(copyKey), c.storedProfiles);
      EXPECT_EQ(store.loadNotice(), notice);
    } else {
      EXPECT_EQ(harness.defaults.data(copyKey), std::nullopt);
      EXPECT_EQ(store.loadNotice(), std::nullopt);
    }
  }
}

TEST(PrintProfileStoreTests, AnOlderCopyOfUnreadableProfilesGivesWayToTheNewOne) {
  Harness harness;
  harness.defaults.setData(copyKey, "older damage");
  harness.defaults.setData(storedKey, "{\"profiles\":");
  harness.open();
  EXPECT_EQ(harness.defaults.data(copyKey), QByteArray("{\"profiles\":"));
  // The next start finds the rewritten list readable and keeps the copy.
  const PrintProfileStore& again = harness.open();
  EXPECT_EQ(again.loadNotice(), std::nullopt);
  EXPECT_EQ(harness.defaults.data(copyKey), QByteArray("{\"profiles\":"));
}

TEST(PrintProfileStoreTests, EveryStartMakesTheDefaultActiveAndTheActiveProfileIsNeverStored) {
  Harness harness;
  harness.defaults.setData(storedKey, storedList({profileJSON(1, "Prusa"), profileJSON(2, "Voron")}, 1));
  PrintProfileStore& store = harness.open();
  const QByteArray before = harness.defaults.data(storedKey).value();
  store.setActiveID(storedID(2));
  EXPECT_EQ(store.active().name, "Voron");
  EXPECT_EQ(harness.writes, 0);
  EXPECT_EQ(harness.defaults.data(storedKey), before);

  const PrintProfileStore& reopened = harness.open();
  EXPECT_EQ(reopened.activeID(), storedID(1));
  EXPECT_EQ(reopened.active().name, "Prusa");
}

TEST(PrintProfileStoreTests, CalibrationDatesRoundTripAsSecondsSince2001) {
  Harness harness;
  PrintProfileStore& store = harness.open();
  const NamedPrintProfile second = store.duplicate();
  store.applyCalibration(second.id, std::nullopt, Millimeters(0.25));

  const nlohmann::json stored = harness.stored();
  EXPECT_FALSE(stored.at("profiles").at(0).contains("calibratedAt"));
  EXPECT_EQ(stored.at("profiles").at(1).at("calibratedAt").get<double>(), 794061005.25);
  EXPECT_NE(harness.defaults.data(storedKey)->indexOf("\"calibratedAt\":794061005.25}"), -1);

  const QList<NamedPrintProfile> written = store.profiles();
  const PrintProfileStore& reopened = harness.open();
  EXPECT_EQ(reopened.profiles().at(1).calibratedAt, calibrationTime);
  EXPECT_EQ(reopened.profiles().at(0).calibratedAt, std::nullopt);
  EXPECT_EQ(reopened.profiles(), written);

  // Dates before 2001 are negative numbers.
  harness.defaults.setData(storedKey, bytesOf({{"profiles", {calibrated(profileJSON(1, "Prusa"), -86400.5)}},
                                               {"defaultID", idText(storedID(1))}}));
  const PrintProfileStore& older = harness.open();
  EXPECT_EQ(older.profiles().at(0).calibratedAt,
            referenceDate - std::chrono::hours(24) - std::chrono::milliseconds(500));
}

// The three profiles every operation starts from: Prusa (default and active, calibrated), Voron
// (its hole compensation set) and Ender.
void openThree(Harness& harness) {
  PrintProfile voron = withNozzle(0.6);
  voron.holeCompensation = 0.12;
  harness.defaults.setData(storedKey,
                           storedList({calibrated(profileJSON(1, "Prusa"), 700000000.5),
                                       profileJSON(2, "Voron", settingsJSON(voron)), profileJSON(3, "Ender")},
                                      1));
  harness.open();
}

struct OperationCase {
  const char* description;
  std::function<void(Harness&)> operation;
  int writes;
  int profilesSignals;
  int defaultSignals;
  int activeSignals;
  std::vector<std::string> names;
  QUuid defaultID;
  QUuid activeID;
};

TEST(PrintProfileStoreTests, OperationsWriteOnlyRealChangesAndKeepDefaultAndActiveSound) {
  const std::vector<std::string> three = {"Prusa", "Voron", "Ender"};
  const OperationCase cases[] = {
      {"duplicate a known profile",
       [](Harness& h) { h.store->duplicate(storedID(2)); },
       1,
       1,
       0,
       1,
       {"Prusa", "Voron", "Ender", "Voron (copie)"},
       storedID(1),
       madeID(1)},
      {"duplicate an unknown id copies the active profile",
       [](Harness& h) {
         h.store->setActiveID(storedID(3));
         h.store->duplicate(madeID(9));
       },
       1,
       1,
       0,
       2,
       {"Prusa", "Voron", "Ender", "Ender (copie)"},
       storedID(1),
       madeID(1)},
      {"duplicate without an id copies the active profile",
       [](Harness& h) { h.store->duplicate(); },
       1,
       1,
       0,
       1,
       {"Prusa", "Voron", "Ender", "Prusa (copie)"},
       storedID(1),
       madeID(1)},
      {"remove the default and active profile",
       [](Harness& h) { h.store->remove(storedID(1)); },
       2,
       1,
       1,
       1,
       {"Voron", "Ender"},
       storedID(2),
       storedID(2)},
      {"remove the active profile that is not the default",
       [](Harness& h) {
         h.store->setActiveID(storedID(3));
         h.store->remove(storedID(3));
       },
       1,
       1,
       0,
       2,
       {"Prusa", "Voron"},
       storedID(1),
       storedID(1)},
      {"remove an unknown id still writes", [](Harness& h) { h.store->remove(madeID(9)); }, 1, 0, 0, 0, three,
       storedID(1), storedID(1)},
      {"rename to the current name", [](Harness& h) { h.store->rename(storedID(2), "Voron"); }, 0, 0, 0, 0, three,
       storedID(1), storedID(1)},
      {"rename, not trimmed",
       [](Harness& h) { h.store->rename(storedID(2), " Prusa "); },
       1,
       1,
       0,
       0,
       {"Prusa", " Prusa ", "Ender"},
       storedID(1),
       storedID(1)},
      {"rename an unknown id", [](Harness& h) { h.store->rename(madeID(9), "Bambu"); }, 0, 0, 0, 0, three, storedID(1),
       storedID(1)},
      {"update with equal settings", [](Harness& h) { h.store->update(storedID(3), PrintProfile::standard()); }, 0, 0,
       0, 0, three, storedID(1), storedID(1)},
      {"update with other settings", [](Harness& h) { h.store->update(storedID(3), withNozzle(1.0)); }, 1, 1, 0, 0,
       three, storedID(1), storedID(1)},
      {"calibrate an unknown id",
       [](Harness& h) { h.store->applyCalibration(madeID(9), Millimeters(0.1), Millimeters(0.3)); }, 0, 0, 0, 0, three,
       storedID(1), storedID(1)},
      {"set an unknown default", [](Harness& h) { h.store->setDefault(madeID(9)); }, 0, 0, 0, 0, three, storedID(1),
       storedID(1)},
      {"set a known default, the active one unchanged", [](Harness& h) { h.store->setDefault(storedID(3)); }, 1, 0, 1,
       0, three, storedID(3), storedID(1)},
      {"assign the same default: written, not announced", [](Harness& h) { h.store->setDefaultID(storedID(1)); }, 1, 0,
       0, 0, three, storedID(1), storedID(1)},
      {"assign the same active profile", [](Harness& h) { h.store->setActiveID(storedID(1)); }, 0, 0, 0, 0, three,
       storedID(1), storedID(1)},
      {"assign an empty list: refused", [](Harness& h) { h.store->setProfiles({}); }, 0, 0, 0, 0, three, storedID(1),
       storedID(1)},
      {"assign the same list: written, not announced", [](Harness& h) { h.store->setProfiles(h.store->profiles()); }, 1,
       0, 0, 0, three, storedID(1), storedID(1)},
      {"assign a list without the active profile",
       [](Harness& h) {
         h.store->setActiveID(storedID(2));
         h.store->setProfiles({h.store->profiles().at(0), h.store->profiles().at(2)});
       },
       1,
       1,
       0,
       2,
       {"Prusa", "Ender"},
       storedID(1),
       storedID(1)},
      {"assign a list without the default and active profile",
       [](Harness& h) {
         h.store->setProfiles({h.store->profiles().at(2), h.store->profiles().at(1)});
       },
       2,
       1,
       1,
       1,
       {"Ender", "Voron"},
       storedID(3),
       storedID(3)},
  };
  for (const OperationCase& c : cases) {
    SCOPED_TRACE(c.description);
    Harness harness;
    openThree(harness);
    c.operation(harness);
    EXPECT_EQ(harness.writes, c.writes);
    EXPECT_EQ(harness.profilesChanged->count(), c.profilesSignals);
    EXPECT_EQ(harness.defaultChanged->count(), c.defaultSignals);
    EXPECT_EQ(harness.activeChanged->count(), c.activeSignals);
    EXPECT_EQ(namesOf(*harness.store), c.names);
    EXPECT_EQ(harness.store->defaultID(), c.defaultID);
    EXPECT_EQ(harness.store->activeID(), c.activeID);
    // What is stored is always what the store holds.
    const nlohmann::json stored = harness.stored();
    EXPECT_EQ(storedNamesOf(stored), c.names);
    EXPECT_EQ(stored.at("defaultID"), idText(c.defaultID));
  }
}

TEST(PrintProfileStoreTests, ACopyKeepsTheSettingsButNotTheCalibrationDate) {
  Harness harness;
  openThree(harness);
  const NamedPrintProfile source = harness.store->profiles().at(0);
  ASSERT_TRUE(source.calibratedAt);
  const NamedPrintProfile copy = harness.store->duplicate(source.id);
  EXPECT_EQ(copy, (NamedPrintProfile{madeID(1), "Prusa (copie)", source.settings, std::nullopt}));
  EXPECT_EQ(harness.store->profiles().back(), copy);
  EXPECT_EQ(harness.store->active(), copy);
  // Copying the copy adds the suffix once more, unchecked.
  EXPECT_EQ(harness.store->duplicate().name, "Prusa (copie) (copie)");
}

TEST(PrintProfileStoreTests, OnlyTheLastProfileCannotBeRemoved) {
  Harness harness;
  PrintProfileStore& store = harness.open();
  const NamedPrintProfile only = store.active();
  store.remove(only.id);
  EXPECT_EQ(store.profiles(), QList<NamedPrintProfile>({only}));
  EXPECT_EQ(harness.writes, 0);
  EXPECT_EQ(harness.profilesChanged->count(), 0);

  const NamedPrintProfile copy = store.duplicate();
  store.remove(copy.id);
  EXPECT_EQ(store.profiles(), QList<NamedPrintProfile>({only}));
  EXPECT_EQ(store.activeID(), only.id);
}

TEST(PrintProfileStoreTests, CalibrationSetsTheClearanceAndKeepsTheCompensationWhenNoneIsGiven) {
  struct CalibrationCase {
    const char* description;
    std::optional<Millimeters> holeCompensation;
    Millimeters fitClearance;
    double expectedCompensation;
    double expectedClearance;
  };
  const CalibrationCase cases[] = {
      {"clearance only", std::nullopt, 0.3, 0.12, 0.3},
      {"both", Millimeters(0.15), 0.15, 0.15, 0.15},
      {"a clearance that is not a number takes the standard one", Millimeters(-0.05),
       std::numeric_limits<double>::quiet_NaN(), -0.05, 0.2},
  };
  for (const CalibrationCase& c : cases) {
    SCOPED_TRACE(c.description);
    Harness harness;
    openThree(harness);
    const NamedPrintProfile before = *harness.store->profile(storedID(2));
    harness.store->applyCalibration(storedID(2), c.holeCompensation, c.fitClearance);
    const NamedPrintProfile after = *harness.store->profile(storedID(2));
    EXPECT_EQ(after.settings.holeCompensation.value, c.expectedCompensation);
    EXPECT_EQ(after.settings.fitClearance.value, c.expectedClearance);
    EXPECT_EQ(after.settings.nozzleDiameter.value, before.settings.nozzleDiameter.value);
    EXPECT_EQ(after.calibratedAt, calibrationTime);
    EXPECT_EQ(harness.writes, 1);
    EXPECT_EQ(harness.profilesChanged->count(), 1);
    EXPECT_EQ(harness.stored().at("profiles").at(1).at("calibratedAt"), 794061005.25);
  }
}

TEST(PrintProfileStoreTests, ReceivedProfilesAreAppendedUnderAFreeOrMarkedName) {
  Harness harness;
  openThree(harness);
  const auto calibrated = referenceDate + std::chrono::seconds(800000000);
  PrintProfileDocument document("Voron", withNozzle(0.5), calibrated, "Zelto 0.9");

  const NamedPrintProfile first = harness.store->importProfile(document);
  EXPECT_EQ(first, (NamedPrintProfile{madeID(1), "Voron (reçu)", withNozzle(0.5), calibrated}));
  const NamedPrintProfile second = harness.store->importProfile(document);
  EXPECT_EQ(second.name, "Voron (reçu)");
  EXPECT_NE(second.id, first.id);
  document.name = "voron";  // names are compared exactly
  EXPECT_EQ(harness.store->importProfile(document).name, "voron");

  EXPECT_EQ(namesOf(*harness.store),
            (std::vector<std::string>{"Prusa", "Voron", "Ender", "Voron (reçu)", "Voron (reçu)", "voron"}));
  EXPECT_EQ(harness.writes, 3);
  EXPECT_EQ(harness.store->defaultID(), storedID(1));
  EXPECT_EQ(harness.store->activeID(), storedID(1));
  EXPECT_EQ(harness.defaultChanged->count() + harness.activeChanged->count(), 0);
  EXPECT_EQ(harness.stored().at("profiles").at(3).at("name"), "Voron (reçu)");
}

TEST(PrintProfileStoreTests, SettingsThatAreNotFiniteTakeTheirStandardValues) {
  Harness harness;
  openThree(harness);
  PrintProfile received = withNozzle(std::numeric_limits<double>::infinity());
  received.bedDepth = std::numeric_limits<double>::quiet_NaN();
  received.bedWidth = 1500;  // outside the form's range, yet a real number: kept
  const NamedPrintProfile imported =
      harness.store->importProfile(PrintProfileDocument("Géante", received, std::nullopt, "Zelto 1.0"));
  PrintProfile expected = PrintProfile::standard();
  expected.bedWidth = 1500;
  EXPECT_EQ(imported.settings, expected);

  harness.store->update(storedID(3), received);
  EXPECT_EQ(harness.store->profile(storedID(3))->settings, expected);

  // Every change above reached the stored list.
  const nlohmann::json stored = harness.stored();
  EXPECT_EQ(stored.at("profiles").at(2).at("settings").at("bedWidth"), 1500);
  EXPECT_EQ(stored.at("profiles").at(3).at("settings").at("nozzleDiameter"), 0.4);
}

TEST(PrintProfileStoreTests, DocumentsCarryTheProfileAndTheApplicationsVersion) {
  Harness harness;
  openThree(harness);
  const QString kept = QCoreApplication::applicationVersion();
  const NamedPrintProfile prusa = *harness.store->profile(storedID(1));

  QCoreApplication::setApplicationVersion("1.0");
  const std::optional<PrintProfileDocument> document = harness.store->document(storedID(1));
  ASSERT_TRUE(document);
  EXPECT_EQ(*document, PrintProfileDocument("Prusa", prusa.settings, prusa.calibratedAt, "Zelto 1.0"));
  QCoreApplication::setApplicationVersion(QString());
  EXPECT_EQ(harness.store->document(storedID(1))->generator, "Zelto ?");
  QCoreApplication::setApplicationVersion(kept);

  EXPECT_EQ(harness.store->document(madeID(9)), std::nullopt);
  EXPECT_EQ(harness.writes, 0);
}

// As a user meets it: two starts of a program over the real settings file, with the file edited by
// hand in between.
TEST(PrintProfileStoreTests, AHandDamagedSettingsFileIsRecoveredAndKeptAside) {
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  const auto start = [&] {
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path());
    environment.remove("XDG_CONFIG_HOME");
    probe.setProcessEnvironment(environment);
    probe.start(ZELTO_PROFILE_STORE_PROBE, QStringList());
    EXPECT_TRUE(probe.waitForFinished(60000));
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
    return QString::fromUtf8(probe.readAllStandardOutput());
  };
  const QString path = home.path() + "/.config/zelto/zelto.conf";

  EXPECT_EQ(start(), "profile: Mon imprimante\n");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
  QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
  file.close();
  qsizetype edited = 0;
  for (QString& line : lines) {
    if (line.startsWith("printProfiles=")) {
      EXPECT_TRUE(line.contains("Mon imprimante"));
      line = "printProfiles=}} garbage";
      ++edited;
    }
  }
  ASSERT_EQ(edited, 1);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
  file.write(lines.join('\n').toUtf8());
  file.close();

  EXPECT_EQ(start(), "profile: Mon imprimante\nnotice: " + notice + "\n");
  const QSettings settings(path, QSettings::IniFormat);
  EXPECT_EQ(settings.value("printProfiles.unreadable").toByteArray(), "}} garbage");
  EXPECT_TRUE(settings.value("printProfiles").toByteArray().contains("\"name\":\"Mon imprimante\""));
}

}  // namespace zelto::printProfileStoreTests
