#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "ZeltoApp/Core/DisplayUnit.hpp"
#include "ZeltoTemplates/Model/Material.hpp"
#include "ZeltoTemplates/Model/PrintProfile.hpp"

namespace zelto {

// What the printer-profile form offers and accepts, apart from its widgets. Numbers are written
// and read for `localeIdentifier` (an ICU locale name; empty for the current locale).

// The six length settings the form edits through a text field, in the form's order.
enum class ProfileLength { layerHeight, fitClearance, edgeRadius, bedWidth, bedDepth, holeCompensation };

inline constexpr std::array<ProfileLength, 6> allProfileLengths = {
    ProfileLength::layerHeight, ProfileLength::fitClearance, ProfileLength::edgeRadius,
    ProfileLength::bedWidth,    ProfileLength::bedDepth,     ProfileLength::holeCompensation};

// The nozzle diameters offered, in millimetres and in the order shown.
inline constexpr std::array<double, 4> nozzleOptions = {0.2, 0.4, 0.6, 0.8};

// The closed range a length row brings typed numbers into; never inverted.
struct LengthRange {
  double lower = 0;
  double upper = 0;

  friend bool operator==(const LengthRange&, const LengthRange&) = default;
};

// The French label of the row, as shown before the catalogue's lookup.
const char* profileLengthLabel(ProfileLength length);

// The row's range for these settings. The layer height goes from 0.04 to 0.8 × the nozzle; with a
// nozzle so fine (or unreadable) that this upper bound falls under 0.04, the range is 0.04 alone,
// so the row stays usable.
LengthRange profileLengthRange(ProfileLength length, const PrintProfile& profile);

double profileLengthValue(ProfileLength length, const PrintProfile& profile);
PrintProfile withProfileLength(PrintProfile profile, ProfileLength length, double millimeters);

// `value` brought into the range: below becomes the lower bound, above the upper one.
double clampedInto(double value, LengthRange range);

// What committing `text` in the row stores: the number read for the locale, clamped into the row's
// range; nothing for text that is not wholly one finite number.
std::optional<double> committedLength(std::string_view text, LengthRange range, std::string_view localeIdentifier = {});

// A length field's text: the millimetres with 0 to 2 fraction digits.
std::string lengthFieldText(double millimeters, std::string_view localeIdentifier = {});

// The help of a length row, "De 0 à 5": the bounds with 0 to 1 fraction digits, or 0 to 2 for a
// range of one value ("De 0,04 à 0,04").
std::string rangeHelpText(LengthRange range, std::string_view localeIdentifier = {});

// A nozzle option, "0,4 mm" (0 to 1 fraction digits) or "0,016 in" (0 to 3).
std::string nozzleOptionText(double millimeters, DisplayUnit unit, std::string_view localeIdentifier = {});

// The material's raw text in upper case, "PETG"; never translated.
std::string materialOptionText(Material material);

}  // namespace zelto
