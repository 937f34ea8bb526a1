#include "ZeltoApp/Viewport/ViewDirection.hpp"

#include "ZeltoFoundation/RawValueEnum.hpp"

namespace zelto {
namespace {

struct DirectionRow {
  std::string_view name;
  Vector3f vector;
  Vector3f up;
  std::string_view key;
  std::string_view label;
};

const DirectionRow& directionRow(ViewDirection direction) {
  static const std::array<DirectionRow, 6> rows = {{
      {"right", {1, 0, 0}, {0, 0, 1}, "4", "+X"},
      {"left", {-1, 0, 0}, {0, 0, 1}, "3", "\u2212X"},
      {"back", {0, 1, 0}, {0, 0, 1}, "2", "+Y"},
      {"front", {0, -1, 0}, {0, 0, 1}, "1", "\u2212Y"},
      {"top", {0, 0, 1}, {0, 1, 0}, "5", "+Z"},
      {"bottom", {0, 0, -1}, {0, -1, 0}, "6", "\u2212Z"},
  }};
  return rows[static_cast<std::size_t>(direction)];
}

}  // namespace

std::string_view rawValue(ViewDirection direction) { return directionRow(direction).name; }

std::optional<ViewDirection> viewDirectionFromRawValue(std::string_view rawValue) {
  return caseFromRawValue(allViewDirections, rawValue);
}

Vector3f vector(ViewDirection direction) { return directionRow(direction).vector; }
Vector3f upDirection(ViewDirection direction) { return directionRow(direction).up; }
std::string_view keyEquivalent(ViewDirection direction) { return directionRow(direction).key; }
std::string_view axisLabel(ViewDirection direction) { return directionRow(direction).label; }

}  // namespace zelto
