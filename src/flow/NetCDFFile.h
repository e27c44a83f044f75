// An open NetCDF file (classic, 64-bit offset, CDF-5 or NetCDF-4/HDF5) through the netCDF C
// library: its dimensions, its variables with the attributes the loader reads, and reading of
// hyperslabs as doubles. The file is closed by the destructor. Needs no GL.
#pragma once

#include "flow/CFValueRules.h"
#include "flow/ClassicHeaderCheck.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Orv {

struct NetCDFDimension {
    std::string name;
    size_t length = 0;
};

struct NetCDFVariable {
    int id = -1;
    std::string name;
    int type = 0;           // nc_type
    std::vector<int> dims;  // dimension ids, slowest first
    // Attributes (empty when absent or not text).
    std::string standardName;
    std::string longName;
    std::string units;
    std::string axis;
    std::string calendar;
    std::string coordinates;
    std::string bounds;

    bool isText() const;
};

class NetCDFFile {
public:
    NetCDFFile() = default;
    ~NetCDFFile();
    NetCDFFile(const NetCDFFile&) = delete;
    NetCDFFile& operator=(const NetCDFFile&) = delete;

    // Opens a file for reading and lists its dimensions and variables; false and the library's
    // reason otherwise.
    bool open(const std::string& path, std::string& error);
    // The same for a file image in memory (which must stay valid while the file is open).
    bool openMemory(const void* data, size_t size, std::string& error);

    std::vector<NetCDFDimension> dimensions;  // by id
    std::vector<NetCDFVariable> variables;    // by id, in file order

    // The variable of that name, or null.
    const NetCDFVariable* variable(const std::string& name) const;
    // The 1-D variable named like dimension `dim` (its coordinate variable), or null.
    const NetCDFVariable* coordinateVariable(int dim) const;
    // Elements of a variable: the product of its dimension lengths; false when it overflows.
    bool elementCount(const NetCDFVariable& variable, uint64_t& count) const;
    // The CF value rules of a numeric variable, from its attributes.
    CFValueRules valueRules(const NetCDFVariable& variable) const;
    // Reads the hyperslab start/count (one entry per dimension) of a numeric variable as
    // doubles, stored numbers unconverted; false and the library's reason otherwise.
    bool read(const NetCDFVariable& variable, const std::vector<size_t>& start,
              const std::vector<size_t>& count, std::vector<double>& values,
              std::string& error) const;

    // The same for a variable stored as float, read as floats without conversion.
    bool readFloats(const NetCDFVariable& variable, const std::vector<size_t>& start,
                    const std::vector<size_t>& count, std::vector<float>& values,
                    std::string& error) const;
    bool isFloat(const NetCDFVariable& variable) const;

private:
    // Lists dimensions and variables; a record count the header left open is taken from it.
    bool list(const ClassicHeaderCheck& header, std::string& error);
    std::string textAttribute(int varid, const char* name) const;
    // A numeric attribute's values as doubles; empty when absent or text.
    std::vector<double> numberAttribute(int varid, const char* name) const;

    int ncid = -1;
};

}  // namespace Orv
