#pragma once

// The allocator's handling of the large working arrays of Booleans. By default glibc maps each
// block above a threshold fresh from the system and unmaps it when freed, and gives freed memory
// at the top of the heap back at once: every call of a Boolean then pays page faults for the same
// few megabytes of edges, boxes and tables again (a fifth of a sphere union's time). Kept, freed
// memory serves the next call.

#include <cstddef>

namespace zelto::meshlib {

class WorkingMemory {
 public:
  // Keeps freed blocks below `kMappedFrom` in the heap and up to `kKeptFree` bytes of free heap
  // before any goes back to the system. Done once per process; later calls do nothing.
  static void keepFreedBlocks();

  // The largest threshold glibc accepts on 64-bit systems: larger blocks are rare (meshes of
  // millions of triangles) and still mapped apart.
  static constexpr std::size_t kMappedFrom = std::size_t{32} << 20;
  static constexpr std::size_t kKeptFree = std::size_t{128} << 20;
};

}  // namespace zelto::meshlib
