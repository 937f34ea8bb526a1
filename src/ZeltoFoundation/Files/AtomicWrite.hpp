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

// The complete bytes in a new hidden file beside `target`, flushed to disk, for a caller that puts
// it in place itself (renameWithoutReplacing). Gives the temporary file's path; throws
// FileWriteError naming `target`, and then no temporary file stays.
std::filesystem::path writeTemporaryFile(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);

// Renames `from` to `to` in one step unless `to` exists: true when moved, false when the name was
// taken (it is then left untouched, and so is `from`). Throws FileWriteError naming `to` for any
// other failure.
bool renameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace zelto
