#include "cli/HeapSetUp.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace kelvane {

void SetUpHeapForOneShortRun() {
  constexpr std::uintptr_t HugePage = 2 << 20;
  constexpr int Growth = 32 << 20;  // more than the largest file needs
  ::mallopt(M_MMAP_THRESHOLD, 2 * Growth);  // large blocks from the heap too, not from mappings of their own
  ::mallopt(M_TRIM_THRESHOLD, 4 * Growth);  // kept for the rest of the run
  ::mallopt(M_TOP_PAD, Growth);              // the heap grows in one step
  const auto start = reinterpret_cast<std::uintptr_t>(::sbrk(0));
  void* volatile block = std::malloc(1 << 20);  // volatile: a block never used would not be asked for
  std::free(block);
  const auto end = reinterpret_cast<std::uintptr_t>(::sbrk(0));
  const std::uintptr_t first = (start + HugePage - 1) & ~(HugePage - 1), last = end & ~(HugePage - 1);
  if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

}  // namespace kelvane
