#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ZeltoExport/Meshes/LengthUnit.hpp"
#include "ZeltoExport/Meshes/ThreeMFMetadata.hpp"
#include "ZeltoExport/Meshes/ThreeMFObject.hpp"

namespace zelto {

// 3MF packages: the content types, the relationships and one model part in a ZIP container. The
// objects stand side by side along X, 5 mm apart, resting on the bed.
class ThreeMFWriter {
 public:
  ThreeMFWriter() = delete;

  // The namespace of the product metadata, declared with the prefix "zelto".
  static constexpr std::string_view zeltoNamespace = "https://zelto.io/3mf/metadata/1";

  // The package's bytes. Throws ExportError for a mesh no file can hold and ZipArchive::Failure for
  // a model too large for the container.
  static std::vector<std::uint8_t> data(const std::vector<ThreeMFObject>& objects, const ThreeMFMetadata& metadata,
                                        LengthUnit unit);

  // `data` written atomically to `path`; also throws FileWriteError.
  static void write(const std::vector<ThreeMFObject>& objects, const ThreeMFMetadata& metadata,
                    const std::filesystem::path& path, LengthUnit unit);

  static const std::string& contentTypesXML();
  static const std::string& relationshipsXML();

  // The model part. An object without a triangle or with fewer than three vertices cannot stand in
  // a valid model: it is left out and its number stays unused.
  static std::string modelXML(const std::vector<ThreeMFObject>& objects, const ThreeMFMetadata& metadata,
                              LengthUnit unit);

  // One metadata line, or nothing for an absent or empty value. The name is an attribute and is
  // escaped as one; the value is element text.
  static std::string metadataElement(std::string_view name, const std::optional<std::string>& value);

  // `value` rounded to four decimals (halves away from zero), without trailing zeros or a
  // negative zero: 10, 10.25, 0.3333, 0. Throws ExportError for a value that is not finite or
  // beyond ±9·10¹⁴.
  static std::string number(double value);
};

}  // namespace zelto
