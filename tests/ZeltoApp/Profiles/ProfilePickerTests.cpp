#include "ZeltoApp/Profiles/ProfilePicker.hpp"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QSignalSpy>

#include "ZeltoApp/Core/UserDefaults.hpp"
#include "ZeltoApp/Profiles/PrintProfileStore.hpp"
#include "ZeltoDesignSystem/InspectorRow.hpp"

namespace zelto::profilePickerTests {

QStringList entries(const ProfilePicker& picker) {
  QStringList texts;
  for (int index = 0; index < picker.choice()->count(); ++index) texts << picker.choice()->itemText(index);
  return texts;
}

// Chooses the entry at `index` as a user does.
void choose(ProfilePicker& picker, int index) {
  picker.choice()->setCurrentIndex(index);
  emit picker.choice()->activated(index);
}

TEST(ProfilePickerTests, TheFirstStartShowsTheDefaultProfileMarkedAndChosen) {
  MemoryUserDefaults defaults;
  PrintProfileStore store(defaults);
  ProfilePicker picker(store);
  EXPECT_EQ(entries(picker), QStringList{"Mon imprimante (par défaut)"});
  EXPECT_EQ(picker.choice()->currentIndex(), 0);
  EXPECT_EQ(picker.row()->labelText(), "Profil");
  EXPECT_EQ(picker.choice()->accessibleName(), "Profil d’impression");
  EXPECT_EQ(picker.row()->toolTip(), "Les profils se gèrent dans Réglages > Impression.");
}

TEST(ProfilePickerTests, ChoosingAProfileMakesItActiveWithoutStoringAnything) {
  MemoryUserDefaults defaults;
  PrintProfileStore store(defaults);
  const NamedPrintProfile first = store.active();
  const NamedPrintProfile second = store.duplicate();
  store.setActiveID(first.id);
  ProfilePicker picker(store);
  ASSERT_EQ(entries(picker), (QStringList{"Mon imprimante (par défaut)", "Mon imprimante (copie)"}));
  QSignalSpy writes(&defaults, &UserDefaults::changed);
  choose(picker, 1);
  EXPECT_EQ(store.activeID(), second.id);
  EXPECT_EQ(store.defaultID(), first.id);
  EXPECT_EQ(writes.count(), 0);
  EXPECT_EQ(entries(picker)[0], "Mon imprimante (par défaut)");
  EXPECT_EQ(picker.choice()->currentIndex(), 1);
}

TEST(ProfilePickerTests, EveryOpenPickerFollowsTheStore) {
  MemoryUserDefaults defaults;
  PrintProfileStore store(defaults);
  const NamedPrintProfile first = store.active();
  const NamedPrintProfile second = store.duplicate();
  store.rename(second.id, first.name);
  ProfilePicker one(store);
  ProfilePicker other(store);
  // Options are told apart by id, not by name.
  EXPECT_EQ(entries(one), (QStringList{"Mon imprimante (par défaut)", "Mon imprimante"}));
  EXPECT_EQ(one.choice()->currentIndex(), 1);

  store.setDefault(second.id);
  for (const ProfilePicker* picker : {&one, &other}) {
    EXPECT_EQ(entries(*picker), (QStringList{"Mon imprimante", "Mon imprimante (par défaut)"}));
  }

  choose(one, 0);
  EXPECT_EQ(other.choice()->currentIndex(), 0);
  EXPECT_EQ(other.choice()->itemData(0).toUuid(), first.id);

  // The active profile removed elsewhere: the store falls back to the default.
  store.remove(first.id);
  for (const ProfilePicker* picker : {&one, &other}) {
    EXPECT_EQ(entries(*picker), QStringList{"Mon imprimante (par défaut)"});
    EXPECT_EQ(picker->choice()->currentIndex(), 0);
  }
}

TEST(ProfilePickerTests, NamesAreShownAsPlainText) {
  MemoryUserDefaults defaults;
  PrintProfileStore store(defaults);
  store.rename(store.active().id, "<b>Prusa</b> & co");
  ProfilePicker picker(store);
  EXPECT_EQ(entries(picker), QStringList{"<b>Prusa</b> & co (par défaut)"});
}

}  // namespace zelto::profilePickerTests
