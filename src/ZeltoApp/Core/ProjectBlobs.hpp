#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QByteArray>

#include "ZeltoFoundation/Json/JsonDecoding.hpp"

// The JSON blobs a project record keeps (parameters, recipe, messages, conversation), read and
// written the same way by the windows and by the part fabricator.
namespace zelto::ProjectBlobs {

inline QByteArray byteArray(const std::string& text) {
  return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

inline QByteArray byteArray(const std::vector<std::uint8_t>& bytes) {
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// A stored blob as T, or nothing when it is absent or does not decode.
template <class T>
std::optional<T> decoded(const std::optional<QByteArray>& data) {
  if (!data) return std::nullopt;
  try {
    const nlohmann::json json = parseJson(std::string_view(data->constData(), static_cast<std::size_t>(data->size())));
    return JsonReader(json).decode<T>();
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// A blob to store, or nothing when the value cannot be written as JSON.
template <class Encode>
std::optional<QByteArray> encoded(Encode encode) {
  try {
    return byteArray(encode());
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace zelto::ProjectBlobs
