/*
 * Works out how many bytes a large load may still take: physical memory, lowered to the room left
 * under RLIMIT_AS once the address space already in use is subtracted, then less what
 * MemoryReserve holds; for example a 4 GiB limit with 1 GiB used gives 3 GiB, and a reserve of 688
 * MB leaves about 2.3 GiB.
 */
#include "base/MemoryLimit.h"

#include "base/MemoryReserve.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <limits>

namespace Orv {

namespace {

// The address space the process uses now (the first figure of /proc/self/statm, in pages).
uint64_t usedAddressSpaceBytes()
{
    std::ifstream statm("/proc/self/statm");
    uint64_t pages = 0;
    statm >> pages;
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    // A failed read of statm gives 0, so the whole limit then counts as free room.
    return statm && pageSize > 0 ? pages * static_cast<uint64_t>(pageSize) : 0;
}

}  // namespace

uint64_t availableMemoryBytes()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    uint64_t bytes = pages > 0 && pageSize > 0
                         ? static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize)
                         : std::numeric_limits<uint64_t>::max();
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        const uint64_t used = usedAddressSpaceBytes();
        const uint64_t room = limit.rlim_cur > used ? limit.rlim_cur - used : 0;
        bytes = std::min<uint64_t>(bytes, room);
    }
    const uint64_t reserved = MemoryReserve::bytes();
    // Clamped at 0 rather than wrapping when the reserve exceeds what is left.
    return bytes > reserved ? bytes - reserved : 0;
}

}  // namespace Orv
