// Memory that work after a load will take (the pictures of a batch export), set aside while
// the object lives: availableMemoryBytes() leaves it out, so a load that would leave too
// little room for that work is refused before it reads anything, rather than after it. End
// the object before the work itself asks what is available. One at a time.
#pragma once

#include <cstdint>
#include <string>

namespace Orv {

class MemoryReserve {
public:
    // purpose: what the memory is for, as a refusal names it ("frames of 8000 x 8000").
    MemoryReserve(uint64_t bytes, std::string purpose);
    ~MemoryReserve();
    MemoryReserve(const MemoryReserve&) = delete;
    MemoryReserve& operator=(const MemoryReserve&) = delete;

    // The bytes set aside now (0 when none are).
    static uint64_t bytes();
    // What a refusal adds after the memory it says the machine has: " beside the 688 MB set
    // aside for frames of 8000 x 8000", or empty when nothing is set aside.
    static std::string note();
};

}  // namespace Orv
