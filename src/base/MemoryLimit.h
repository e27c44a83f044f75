// How much memory a large piece of work may still take: what the machine has, or less when
// the process's address space is limited (ulimit -v) and partly used already, less what is set
// aside for work still to come (MemoryReserve).
#pragma once

#include <cstdint>

namespace Orv {

// Physical memory, or the room left under the address-space limit when that is smaller, less
// the memory set aside.
uint64_t availableMemoryBytes();

}  // namespace Orv
