#include "ZeltoApp/Core/UserDefaults.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <random>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QStringList>

#include "ZeltoApp/Core/AppIdentity.hpp"
#include "ZeltoApp/Support/UnwritableFolder.hpp"

namespace zelto::userDefaultsTests {

QStringList keysOf(const QSignalSpy& spy) {
  QStringList keys;
  for (const QList<QVariant>& arguments : spy) keys.append(arguments.at(0).toString());
  return keys;
}

// What every kind of user defaults does, whatever keeps the values.
void checkValuesAndSignals(UserDefaults& defaults, const QString& prefix) {
  const QString bytesKey = prefix + "bytes";
  const QString textKey = prefix + "display.unit";
  QSignalSpy changes(&defaults, &UserDefaults::changed);

  EXPECT_EQ(defaults.data(bytesKey), std::nullopt);
  EXPECT_EQ(defaults.string(bytesKey), std::nullopt);

  const QByteArray bytes(
      "{\"a\":[1,2],\"b\":\"d\xE2\x80\x99"
      "accord\"}");
  defaults.setData(bytesKey, bytes);
  EXPECT_EQ(defaults.data(bytesKey), bytes);
  EXPECT_EQ(defaults.string(bytesKey), QString::fromUtf8(bytes));

  defaults.setString(textKey, "pouces, réglés");
  EXPECT_EQ(defaults.string(textKey), "pouces, réglés");
  EXPECT_EQ(defaults.data(textKey), QString("pouces, réglés").toUtf8());

  defaults.setString(textKey, "pouces, réglés");  // every write is announced, changed or not
  defaults.remove(bytesKey);
  EXPECT_EQ(defaults.data(bytesKey), std::nullopt);
  defaults.remove(prefix + "never.written");

  EXPECT_EQ(keysOf(changes), QStringList({bytesKey, textKey, textKey, bytesKey, prefix + "never.written"}));
}

TEST(UserDefaultsTests, MemoryDefaultsKeepValuesAndAnnounceEveryWrite) {
  MemoryUserDefaults defaults;
  checkValuesAndSignals(defaults, "memory.");
}

TEST(UserDefaultsTests, SettingsDefaultsKeepValuesAndAnnounceEveryWrite) {
  QSettingsUserDefaults defaults;
  checkValuesAndSignals(defaults, "settings.");
}

TEST(UserDefaultsTests, SettingsDefaultsShareTheApplicationsFileAndItsWrites) {
  QSettingsUserDefaults first;
  QSettingsUserDefaults second;
  MemoryUserDefaults elsewhere;
  QSignalSpy secondChanges(&second, &UserDefaults::changed);
  QSignalSpy elsewhereChanges(&elsewhere, &UserDefaults::changed);

  first.setString("slicer.application", "prusa-slicer");
  EXPECT_EQ(second.string("slicer.application"), "prusa-slicer");
  EXPECT_EQ(keysOf(secondChanges), QStringList({"slicer.application"}));
  EXPECT_EQ(elsewhereChanges.count(), 0);
  EXPECT_EQ(elsewhere.string("slicer.application"), std::nullopt);

  // Written through to the file at once, where another program (or the next run) finds it.
  const QSettings file(AppIdentity::settingsFilePath(), QSettings::IniFormat);
  EXPECT_EQ(file.value("slicer.application").toString(), "prusa-slicer");

  second.remove("slicer.application");
  EXPECT_EQ(first.string("slicer.application"), std::nullopt);
}

TEST(UserDefaultsTests, SettingsDefaultsReadHandEditedTextsAsBytes) {
  const QString path = AppIdentity::settingsFilePath();
  {
    QSettingsUserDefaults defaults;
    defaults.setData("hand.bytes", QByteArray("\x00\xff", 2));
  }
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::Append | QIODevice::Text));
  // Under their own header: an earlier test of the program may have left a group last in the file.
  file.write("\n[General]\nhand.text=réglé à la main\nhand.list=a, b\n");
  file.close();

  const QSettingsUserDefaults defaults;
  EXPECT_EQ(defaults.data("hand.bytes"), QByteArray("\x00\xff", 2));
  EXPECT_EQ(defaults.data("hand.text"), QString("réglé à la main").toUtf8());
  EXPECT_EQ(defaults.data("hand.list"), QByteArray("a, b"));
  EXPECT_EQ(defaults.string("hand.list"), "a, b");
}

QByteArray contentOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList setAsideFiles() {
  const QFileInfo settings(AppIdentity::settingsFilePath());
  return QDir(settings.absolutePath()).entryList({settings.fileName() + ".damaged-*"}, QDir::Files);
}

TEST(UserDefaultsTests, AnUnreadableSettingsFileIsKeptBesideAndTheDefaultsStart) {
  const QString path = AppIdentity::settingsFilePath();
  ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
  // A section that never closes, then bytes no editor wrote: Qt reads a little of it.
  const QByteArray damaged("slicer.application=prusa-slicer\n[fen\xc3\xaatres\n\x01\x02\xff=\n");
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(damaged);
  }
  ASSERT_TRUE(setAsideFiles().isEmpty());

  QSettingsUserDefaults defaults;
  ASSERT_EQ(setAsideFiles().size(), 1);
  const QString kept = QFileInfo(path).absolutePath() + "/" + setAsideFiles().first();
  EXPECT_EQ(defaults.setAsidePath(), kept);
  EXPECT_EQ(contentOf(kept), damaged);
  EXPECT_EQ(defaults.string("slicer.application"), std::nullopt);
  EXPECT_EQ(defaults.takeNotices(),
            QStringList({"Vos réglages étaient illisibles ; une copie a été gardée (" + kept +
                         "). Zelto repart des réglages par défaut."}));
  EXPECT_TRUE(defaults.takeNotices().isEmpty()) << "said once";

  // The fresh file takes new values and leaves the copy alone.
  defaults.setString("slicer.application", "cura");
  EXPECT_TRUE(defaults.takeNotices().isEmpty());
  EXPECT_EQ(QSettings(path, QSettings::IniFormat).value("slicer.application").toString(), "cura");
  EXPECT_EQ(contentOf(kept), damaged);
  const QSettingsUserDefaults next;
  EXPECT_EQ(next.setAsidePath(), QString());
  EXPECT_EQ(setAsideFiles().size(), 1);

  defaults.remove("slicer.application");
  ASSERT_TRUE(QFile::remove(kept));
}

// Bytes that are not settings text, which QSettings reads without a word, are kept beside as a copy
// and said once, and nothing read from them reaches the fresh file; a file edited by hand is read
// as it stands.
TEST(UserDefaultsTests, FilesThatAreNotSettingsTextAreKeptBesideAndSaidOnce) {
  const QString path = AppIdentity::settingsFilePath();
  ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
  const QByteArray before = contentOf(path);
  QByteArray random(2000, '\0');
  std::mt19937 generator(20261212);
  for (char& byte : random) byte = static_cast<char>(generator() & 0xFF);
  struct Row {
    const char* name;
    QByteArray content;
    bool damaged;
    std::optional<QString> slicer;  // what "slicer.application" reads
  };
  const Row rows[] = {
      {"NUL bytes", QByteArray(4096, '\0'), true, std::nullopt},
      {"random bytes", random, true, std::nullopt},
      {"a line cut before its equals sign", "[General]\nslicer.application=cura\ndisplay.un", true, std::nullopt},
      {"a character cut in two", "slicer.application=cura\nnote=r\xc3", true, std::nullopt},
      {"a file edited by hand",
       "\xEF\xBB\xBF; réglé à la main\r\n\n[General]\r\nslicer.application = cura ; au lieu de prusa\n"
       "note=\"deux\nlignes\"\nsuite=a\\\nb\n[fenêtres]\nlargeur=3\n",
       false, QStringLiteral("cura")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write(row.content);
    }
    QSettingsUserDefaults defaults;
    EXPECT_EQ(defaults.string("slicer.application"), row.slicer);
    if (!row.damaged) {
      EXPECT_TRUE(setAsideFiles().isEmpty());
      EXPECT_EQ(defaults.setAsidePath(), QString());
      EXPECT_TRUE(defaults.takeNotices().isEmpty());
      EXPECT_EQ(defaults.string("note"), "deux\nlignes");
      continue;
    }
    ASSERT_EQ(setAsideFiles().size(), 1);
    const QString kept = QFileInfo(path).absolutePath() + "/" + setAsideFiles().first();
    EXPECT_EQ(defaults.setAsidePath(), kept);
    EXPECT_EQ(contentOf(kept), row.content);
    EXPECT_EQ(defaults.takeNotices(),
              QStringList({"Vos réglages étaient illisibles ; une copie a été gardée (" + kept +
                           "). Zelto repart des réglages par défaut."}));
    EXPECT_TRUE(defaults.takeNotices().isEmpty()) << "said once";
    defaults.setString("slicer.application", "prusa-slicer");
    EXPECT_EQ(QSettings(path, QSettings::IniFormat).allKeys(), QStringList({"slicer.application"}))
        << "nothing read from the damaged bytes is written back";
    ASSERT_TRUE(QFile::remove(kept));
  }
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(before);
}

TEST(UserDefaultsTests, AWriteThatFailsIsSaidOnceAndTheValueHoldsForTheRun) {
  const QString folder = QFileInfo(AppIdentity::settingsFilePath()).absolutePath();
  ASSERT_TRUE(QDir().mkpath(folder));
  QSettingsUserDefaults defaults;
  std::optional<testing::UnwritableFolder> unwritable(std::in_place, folder);
  if (!unwritable->held()) GTEST_SKIP() << "no way here to make a folder refuse new files";
  QSignalSpy raised(&defaults, &UserDefaults::noticeRaised);

  defaults.setString("readonly.first", "1");
  defaults.setString("readonly.second", "2");
  defaults.remove("readonly.first");
  EXPECT_EQ(defaults.string("readonly.second"), "2");
  EXPECT_EQ(defaults.string("readonly.first"), std::nullopt);
  EXPECT_EQ(raised.count(), 1);
  EXPECT_EQ(defaults.takeNotices(),
            QStringList({"Vos réglages ne peuvent pas être enregistrés dans " + folder +
                         " ; vos changements valent jusqu’à la fermeture de Zelto."}));
  defaults.setString("readonly.second", "3");
  EXPECT_EQ(raised.count(), 1);
  EXPECT_TRUE(defaults.takeNotices().isEmpty());

  unwritable.reset();
  defaults.remove("readonly.second");
}

}  // namespace zelto::userDefaultsTests
