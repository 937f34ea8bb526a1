#include "ZeltoGeometry/MeshLibrary/WorkingMemory.hpp"

#include <mutex>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace zelto::meshlib {

void WorkingMemory::keepFreedBlocks() {
  static std::once_flag once;
  std::call_once(once, [] {
#if defined(__GLIBC__)
    // Each setting also stops glibc from moving that threshold itself. A refusal leaves the
    // allocator as it was, which is only slower.
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kMappedFrom));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(kKeptFree));
#endif
  });
}

}  // namespace zelto::meshlib
