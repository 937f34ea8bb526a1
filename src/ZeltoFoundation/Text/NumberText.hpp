#pragma once

#include <cstdint>
#include <string>

namespace zelto {

// The text of a double in messages: the shortest decimal form that reads back to the same double,
// with at least one digit after the point for integral values ("12.0", "0.1", "-2.5",
// "0.30000000000000004"). Very large or very small magnitudes use the exponent form whenever it is
// shorter ("1e+20", "1e-07"); NaN reads "nan" and the infinities "inf" and "-inf". The text never
// depends on the locale.
std::string numberText(double value);

// The text of an integer in plain decimal ("-12", "1024").
std::string integerText(std::int64_t value);

}  // namespace zelto
