// A look at the header of a classic-format NetCDF file (CDF-1, CDF-2, CDF-5) before the netCDF
// library opens it. The library allocates what the header declares (so many dimensions,
// attributes, variables, values) before it reads the entries, and does not survive every
// allocation failure: a damaged header that declares billions of entries could crash it. Every
// count is held against the bytes that are left: an entry takes at least 4 bytes, a value at
// least its type's size. Names are at most 256 characters; a variable has a known type and
// names only declared dimensions, the record dimension first. A header that ends early passes,
// as the library reports that itself; other formats (NetCDF-4/HDF5) pass untouched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Orv {

// False and the reason when the header declares more entries than a file of fileSize bytes
// could hold. data holds the file's first `size` bytes (all of it or enough for the header; a
// header that runs past them passes).
bool classicHeaderFits(const uint8_t* data, size_t size, uint64_t fileSize, std::string& reason);

}  // namespace Orv
