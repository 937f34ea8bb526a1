#include "ZeltoImport/Svg/TransformList.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>

#include "ZeltoImport/BlankText.hpp"
#include "ZeltoImport/ProfileImportError.hpp"
#include "ZeltoImport/Svg/SVGScanner.hpp"

namespace zelto {

namespace {

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

std::optional<Affine> transformFor(std::string_view name, const std::array<double, 6>& v, std::size_t n) {
  if (name == "matrix" && n == 6) return Affine{v[0], v[1], v[2], v[3], v[4], v[5]};
  if (name == "translate" && (n == 1 || n == 2)) return Affine{1, 0, 0, 1, v[0], n == 2 ? v[1] : 0.0};
  if (name == "scale" && (n == 1 || n == 2)) return Affine{v[0], 0, 0, n == 2 ? v[1] : v[0], 0, 0};
  if (name == "rotate" && (n == 1 || n == 3)) {
    const double phi = radians(v[0]);
    const double cs = std::cos(phi);
    const double sn = std::sin(phi);
    if (n == 1) return Affine{cs, sn, -sn, cs, 0, 0};
    const double cx = v[1];
    const double cy = v[2];
    return Affine{cs, sn, -sn, cs, cx - cx * cs + cy * sn, cy - cx * sn - cy * cs};
  }
  if (name == "skewX" && n == 1) return Affine{1, 0, std::tan(radians(v[0])), 1, 0, 0};
  if (name == "skewY" && n == 1) return Affine{1, std::tan(radians(v[0])), 0, 1, 0, 0};
  return std::nullopt;
}

}  // namespace

std::optional<Affine> parseTransform(std::optional<std::string_view> attribute, std::optional<int> line) {
  if (!attribute) {
    return std::nullopt;
  }
  const std::string_view text = trimmedBlanks(*attribute);
  if (text.empty()) {
    return std::nullopt;
  }
  const auto malformed = [line] { return ProfileImportError::malformed(line); };
  SVGScanner scanner(text);
  Affine m = Affine::identity();
  std::array<double, 6> arguments{};
  while (true) {
    scanner.skipSeparators();
    if (scanner.atEnd()) {
      break;
    }
    const std::size_t nameStart = scanner.position();
    while (scanner.peek() && isLetter(*scanner.peek())) {
      scanner.advance();
    }
    const std::string_view name = text.substr(nameStart, scanner.position() - nameStart);
    scanner.skipSeparators();
    if (scanner.peek() != '(') {
      throw malformed();
    }
    scanner.advance();
    std::size_t count = 0;
    while (true) {
      scanner.skipSeparators();
      if (scanner.atEnd()) {
        throw malformed();
      }
      if (!scanner.atNumber()) {
        break;
      }
      // No function takes more than six numbers: past that they are only counted, so a long list
      // costs no memory and still fails on its count.
      const double value = scanner.readNumber();
      if (count < arguments.size()) {
        arguments[count] = value;
      }
      ++count;
    }
    scanner.skipSeparators();
    if (scanner.peek() != ')') {
      throw malformed();
    }
    scanner.advance();
    const std::optional<Affine> t = transformFor(name, arguments, count);
    if (!t) {
      throw malformed();
    }
    m = m.multiplied(*t);
  }
  if (!m.isFinite()) {
    throw malformed();
  }
  return m;
}

}  // namespace zelto
