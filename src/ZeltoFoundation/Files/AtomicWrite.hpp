#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace zelto {

// Writes `bytes` to `path` so that readers see either the old file or the whole new one: the
// bytes go to a new temporary file in the same folder, which is flushed to disk and renamed over
// the target, then the folder itself is flushed. The file gets the mode a plain create gives (0666
// less the umask). Throws FileWriteError; the target is then unchanged and no temporary file stays.
void atomicWrite(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace zelto
