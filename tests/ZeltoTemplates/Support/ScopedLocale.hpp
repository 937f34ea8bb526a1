#pragma once

#include <gtest/gtest.h>
#include <unicode/locid.h>

// Sets the locale in which texts format their numbers for the lifetime of the object and puts the
// previous one back, so that no test depends on the machine's locale.
class ScopedLocale {
 public:
  explicit ScopedLocale(const char* identifier) : previous_(icu::Locale::getDefault()) { set(icu::Locale(identifier)); }
  ~ScopedLocale() { set(previous_); }

  ScopedLocale(const ScopedLocale&) = delete;
  ScopedLocale& operator=(const ScopedLocale&) = delete;

 private:
  static void set(const icu::Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(locale, status);
    EXPECT_TRUE(U_SUCCESS(status));
  }

  icu::Locale previous_;
};
