#include "file/bigmemory.h"

#include <sys/mman.h>

#include <cstdint>

namespace zindral {

void AdviseHugePages(const void* data, std::size_t bytes) noexcept {
  constexpr std::uintptr_t kHuge = std::uintptr_t{1} << 21;
  if (data == nullptr || bytes < 2 * kHuge) return;
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t from = (start + kHuge - 1) & ~(kHuge - 1);
  const std::uintptr_t to = (start + bytes) & ~(kHuge - 1);
#ifdef MADV_HUGEPAGE  // not in WebAssembly
  // Errors change nothing but the speed: memory without the advice works as before.
  if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
  (void)from, (void)to;
#endif
}

}  // namespace zindral
