#include "base/MemoryReserve.h"

#include <mutex>
#include <utility>

namespace Orv {

namespace {

// Set by the batch tool's main thread, read by a loader that may run on another.
std::mutex guard;
uint64_t reservedBytes = 0;
std::string reservedFor;

}  // namespace

MemoryReserve::MemoryReserve(uint64_t bytes, std::string purpose)
{
    const std::lock_guard<std::mutex> lock(guard);
    reservedBytes = bytes;
    reservedFor = std::move(purpose);
}

MemoryReserve::~MemoryReserve()
{
    const std::lock_guard<std::mutex> lock(guard);
    reservedBytes = 0;
    reservedFor.clear();
}

uint64_t MemoryReserve::bytes()
{
    const std::lock_guard<std::mutex> lock(guard);
    return reservedBytes;
}

std::string MemoryReserve::note()
{
    const std::lock_guard<std::mutex> lock(guard);
    if (reservedBytes == 0)
        return {};
    const uint64_t mb = 1024 * 1024;
    return " beside the " + std::to_string((reservedBytes + mb - 1) / mb) +
           " MB set aside for " + reservedFor;
}

}  // namespace Orv
