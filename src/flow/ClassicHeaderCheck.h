// A look at the header of a classic-format NetCDF file (CDF-1, CDF-2, CDF-5) before the netCDF
// library opens it. The library allocates what the header declares (so many dimensions,
// attributes, variables, values) before it reads the entries, and does not survive every
// allocation failure: a damaged header that declares billions of entries could crash it. Every
// count is held against the bytes that are left: an entry takes at least 4 bytes, a value at
// least its type's size. Names are at most 256 characters; a variable has a known type and
// names only declared dimensions, the record dimension first.
//
// The file must also hold the values the header places in it: the library reads the missing
// part of a file cut short as zeros, without a word. A fixed variable ends at its offset plus
// its values, a record variable in the last record (the header's record count, or, where the
// header leaves it open, as many whole records as the file holds). A file that ends inside its
// header is refused too. Other formats (NetCDF-4/HDF5) pass untouched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Orv {

// Copies up to `count` bytes of the file from `offset` into `into`; answers how many it could
// (fewer only at the end of the file).
using FileBytes = std::function<size_t(uint64_t offset, size_t count, uint8_t* into)>;

struct ClassicHeaderCheck {
    // Why the file cannot be read, in a few words; empty when it can (or is not classic).
    std::string problem;
    // Set when the header leaves the number of records open ("streaming"): the whole records
    // the file holds. The library takes the open count for a count of 2^32 − 1 (or 2^64 − 1).
    std::optional<uint64_t> streamedRecords;

    // The header of a file of fileSize bytes, read through `bytes`.
    static ClassicHeaderCheck of(const FileBytes& bytes, uint64_t fileSize);
    // The same for a file image in memory.
    static ClassicHeaderCheck of(const uint8_t* data, size_t size);
};

}  // namespace Orv
