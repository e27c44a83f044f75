#include "flow/NetCDFFile.h"

#include "flow/ClassicHeaderCheck.h"

#include <hdf5.h>
#include <netcdf.h>
#include <netcdf_mem.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <vector>

namespace Orv {

namespace {

// Attributes longer than this are not names or units: a damaged file may claim any length.
constexpr size_t longestAttribute = 1 << 16;

std::string libraryError(int status)
{
    return nc_strerror(status);
}

// Under NetCDF-4 files the HDF5 library prints a stack of diagnostics on standard error for
// every failed look-up, and netCDF looks up attributes that may be absent on purpose (some
// 150 lines per file). netCDF turns that printing off when it starts, but a thread-safe HDF5
// keeps the setting per thread, and files are opened and read on worker threads too (the
// window's load). Every call into the library makes sure it is off on the calling thread;
// failures come back as status codes.
void quietLibraryOnThisThread()
{
    thread_local bool quiet = false;
    if (!quiet) {
        H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr);
        quiet = true;
    }
}

// The header check on a file, read in pieces as far as its header goes. A file that cannot be
// looked at passes: the library then says why it cannot open it.
ClassicHeaderCheck checkHeader(const std::string& path)
{
    std::error_code sizeError;
    const uintmax_t fileSize = std::filesystem::file_size(path, sizeError);
    std::ifstream file(path, std::ios::binary);
    if (sizeError || !file)
        return {};
    return ClassicHeaderCheck::of(
        [&file](uint64_t offset, size_t count, uint8_t* into) -> size_t {
            file.clear();
            file.seekg(static_cast<std::streamoff>(offset));
            file.read(reinterpret_cast<char*>(into), static_cast<std::streamsize>(count));
            return static_cast<size_t>(file.gcount());
        },
        fileSize);
}

// A name the library hands back. It copies its own copy of a name whole, with no size given:
// from a NetCDF-4 file it keeps at most 256 characters of a longer name, and copies them from a
// buffer it does not terminate, so stray bytes may follow them. The buffer here is far larger
// than anything that can follow, and the length is held against the limit: a name of 256
// characters or more from a NetCDF-4 file, or of more than 256 from any file, cannot be
// trusted and is refused. `what` names the entry ("variable 3").
bool libraryName(const std::function<int(char*)>& inquire, bool netcdf4, const std::string& what,
                 std::string& name, std::string& error)
{
    std::vector<char> buffer(16 * (NC_MAX_NAME + 1), '\0');
    const int status = inquire(buffer.data());
    if (status != NC_NOERR) {
        error = libraryError(status);
        return false;
    }
    const size_t length = strnlen(buffer.data(), buffer.size());
    const size_t longest = netcdf4 ? NC_MAX_NAME - 1 : NC_MAX_NAME;
    if (length > longest) {
        // The first characters say which entry it is; the cut falls between UTF-8 characters.
        size_t shown = 40;
        while (shown > 0 && (static_cast<unsigned char>(buffer[shown]) & 0xC0) == 0x80)
            --shown;
        error = "the name of " + what + " (\"" + std::string(buffer.data(), shown) +
                "…\") is longer than " + std::to_string(longest) + " characters, the most " +
                (netcdf4 ? "the netCDF library reads back from a NetCDF-4 file"
                         : "a NetCDF name may have");
        return false;
    }
    name.assign(buffer.data(), length);
    return true;
}

}  // namespace

bool NetCDFFile::isFloat(const NetCDFVariable& variable) const
{
    return variable.type == NC_FLOAT;
}

bool NetCDFVariable::isText() const
{
    return type == NC_CHAR || type == NC_STRING;
}

NetCDFFile::~NetCDFFile()
{
    quietLibraryOnThisThread();
    if (ncid >= 0)
        nc_close(ncid);
}

bool NetCDFFile::open(const std::string& path, std::string& error)
{
    // Classic files are read through the library's own buffer: a large one reads a plane in a
    // few system calls instead of thousands (NetCDF-4 files ignore the hint).
    size_t bufferHint = 4 << 20;
    quietLibraryOnThisThread();
    const ClassicHeaderCheck header = checkHeader(path);
    if (!header.problem.empty()) {
        error = header.problem;
        return false;
    }
    const int status = nc__open(path.c_str(), NC_NOWRITE, &bufferHint, &ncid);
    if (status != NC_NOERR) {
        ncid = -1;
        error = libraryError(status);
        return false;
    }
    return list(header, error);
}

bool NetCDFFile::openMemory(const void* data, size_t size, std::string& error)
{
    const ClassicHeaderCheck header =
        ClassicHeaderCheck::of(static_cast<const uint8_t*>(data), size);
    if (!header.problem.empty()) {
        error = header.problem;
        return false;
    }
    quietLibraryOnThisThread();
    // Opened read-only: the library does not write through the pointer.
    const int status = nc_open_mem("memory", NC_NOWRITE, size, const_cast<void*>(data), &ncid);
    if (status != NC_NOERR) {
        ncid = -1;
        error = libraryError(status);
        return false;
    }
    return list(header, error);
}

bool NetCDFFile::list(const ClassicHeaderCheck& header, std::string& error)
{
    int format = 0;
    nc_inq_format(ncid, &format);
    const bool netcdf4 = format == NC_FORMAT_NETCDF4 || format == NC_FORMAT_NETCDF4_CLASSIC;
    int recordDim = -1;
    nc_inq_unlimdim(ncid, &recordDim);
    int dimCount = 0;
    int status = nc_inq_dimids(ncid, &dimCount, nullptr, 0);
    std::vector<int> dimIds(static_cast<size_t>(dimCount > 0 ? dimCount : 0));
    if (status == NC_NOERR && dimCount > 0)
        status = nc_inq_dimids(ncid, &dimCount, dimIds.data(), 0);
    if (status != NC_NOERR) {
        error = libraryError(status);
        return false;
    }
    for (int id : dimIds) {
        if (id < 0 || id > 1 << 20) {
            error = "dimension id " + std::to_string(id) + " out of range";
            return false;
        }
        if (static_cast<size_t>(id) >= dimensions.size())
            dimensions.resize(static_cast<size_t>(id) + 1);
        std::string name;
        size_t length = 0;
        if (!libraryName([this, id](char* into) { return nc_inq_dimname(ncid, id, into); },
                         netcdf4, "dimension " + std::to_string(id), name, error))
            return false;
        status = nc_inq_dimlen(ncid, id, &length);
        if (status != NC_NOERR) {
            error = libraryError(status);
            return false;
        }
        if (id == recordDim && header.streamedRecords)
            length = static_cast<size_t>(*header.streamedRecords);
        dimensions[static_cast<size_t>(id)] = {name, length};
    }

    int varCount = 0;
    status = nc_inq_varids(ncid, &varCount, nullptr);
    std::vector<int> varIds(static_cast<size_t>(varCount > 0 ? varCount : 0));
    if (status == NC_NOERR && varCount > 0)
        status = nc_inq_varids(ncid, &varCount, varIds.data());
    if (status != NC_NOERR) {
        error = libraryError(status);
        return false;
    }
    for (int id : varIds) {
        NetCDFVariable variable;
        variable.id = id;
        nc_type type = 0;
        int dimsOfVariable = 0;
        status = nc_inq_varndims(ncid, id, &dimsOfVariable);
        if (status == NC_NOERR && (dimsOfVariable < 0 || dimsOfVariable > NC_MAX_VAR_DIMS)) {
            error = "variable " + std::to_string(id) + " claims " +
                    std::to_string(dimsOfVariable) + " dimensions";
            return false;
        }
        variable.dims.resize(static_cast<size_t>(dimsOfVariable));
        if (status == NC_NOERR)
            status = nc_inq_var(ncid, id, nullptr, &type, nullptr, variable.dims.data(), nullptr);
        if (status != NC_NOERR) {
            error = libraryError(status);
            return false;
        }
        if (!libraryName([this, id](char* into) { return nc_inq_varname(ncid, id, into); },
                         netcdf4, "variable " + std::to_string(id), variable.name, error))
            return false;
        for (int dim : variable.dims) {
            if (dim < 0 || static_cast<size_t>(dim) >= dimensions.size()) {
                error = "variable " + variable.name + " uses an unknown dimension";
                return false;
            }
        }
        variable.type = type;
        variable.standardName = textAttribute(id, "standard_name");
        variable.longName = textAttribute(id, "long_name");
        variable.units = textAttribute(id, "units");
        variable.axis = textAttribute(id, "axis");
        variable.calendar = textAttribute(id, "calendar");
        variable.coordinates = textAttribute(id, "coordinates");
        variable.bounds = textAttribute(id, "bounds");
        variables.push_back(std::move(variable));
    }
    return true;
}

const NetCDFVariable* NetCDFFile::variable(const std::string& name) const
{
    for (const NetCDFVariable& v : variables) {
        if (v.name == name)
            return &v;
    }
    return nullptr;
}

const NetCDFVariable* NetCDFFile::coordinateVariable(int dim) const
{
    const std::string& name = dimensions[static_cast<size_t>(dim)].name;
    for (const NetCDFVariable& v : variables) {
        if (v.name == name && v.dims.size() == 1 && v.dims[0] == dim && !v.isText())
            return &v;
    }
    return nullptr;
}

bool NetCDFFile::elementCount(const NetCDFVariable& variable, uint64_t& count) const
{
    count = 1;
    for (int dim : variable.dims) {
        const uint64_t length = dimensions[static_cast<size_t>(dim)].length;
        if (length != 0 && count > std::numeric_limits<uint64_t>::max() / length)
            return false;
        count *= length;
    }
    return true;
}

std::string NetCDFFile::textAttribute(int varid, const char* name) const
{
    quietLibraryOnThisThread();
    nc_type type = 0;
    size_t length = 0;
    if (nc_inq_att(ncid, varid, name, &type, &length) != NC_NOERR || length > longestAttribute)
        return {};
    if (type == NC_CHAR) {
        std::string text(length, '\0');
        if (length > 0 && nc_get_att_text(ncid, varid, name, &text[0]) != NC_NOERR)
            return {};
        // Some writers count the terminating NUL.
        const size_t end = text.find('\0');
        return end == std::string::npos ? text : text.substr(0, end);
    }
    if (type == NC_STRING && length >= 1) {
        std::vector<char*> strings(length, nullptr);
        if (nc_get_att_string(ncid, varid, name, strings.data()) != NC_NOERR)
            return {};
        std::string text = strings[0] != nullptr ? strings[0] : "";
        nc_free_string(length, strings.data());
        return text;
    }
    return {};
}

std::vector<double> NetCDFFile::numberAttribute(int varid, const char* name) const
{
    quietLibraryOnThisThread();
    nc_type type = 0;
    size_t length = 0;
    if (nc_inq_att(ncid, varid, name, &type, &length) != NC_NOERR || length == 0 ||
        length > longestAttribute || type == NC_CHAR || type == NC_STRING)
        return {};
    std::vector<double> values(length);
    const int status = nc_get_att_double(ncid, varid, name, values.data());
    if (status != NC_NOERR && status != NC_ERANGE)
        return {};
    return values;
}

CFValueRules NetCDFFile::valueRules(const NetCDFVariable& variable) const
{
    CFValueRules rules;
    const int id = variable.id;
    const std::string isUnsigned = textAttribute(id, "_Unsigned");
    if (isUnsigned == "true") {
        switch (variable.type) {
        case NC_BYTE: rules.unsignedWrap = 256.0; break;
        case NC_SHORT: rules.unsignedWrap = 65536.0; break;
        case NC_INT: rules.unsignedWrap = 4294967296.0; break;
        default: break;
        }
    }
    auto stored = [&rules](double value) {
        return rules.unsignedWrap != 0.0 && value < 0.0 ? value + rules.unsignedWrap : value;
    };
    const std::vector<double> scale = numberAttribute(id, "scale_factor");
    if (!scale.empty())
        rules.scaleFactor = scale[0];
    const std::vector<double> offset = numberAttribute(id, "add_offset");
    if (!offset.empty())
        rules.addOffset = offset[0];
    const std::vector<double> fill = numberAttribute(id, "_FillValue");
    if (!fill.empty()) {
        rules.noDataValues.push_back(stored(fill[0]));
    } else {
        // Without a _FillValue, unwritten values hold the type's default fill value; bytes
        // have none that CF treats as missing.
        switch (variable.type) {
        case NC_SHORT: rules.noDataValues.push_back(NC_FILL_SHORT); break;
        case NC_USHORT: rules.noDataValues.push_back(NC_FILL_USHORT); break;
        case NC_INT: rules.noDataValues.push_back(NC_FILL_INT); break;
        case NC_UINT: rules.noDataValues.push_back(NC_FILL_UINT); break;
        case NC_FLOAT: rules.noDataValues.push_back(static_cast<double>(NC_FILL_FLOAT)); break;
        case NC_DOUBLE: rules.noDataValues.push_back(NC_FILL_DOUBLE); break;
        default: break;
        }
    }
    for (double missing : numberAttribute(id, "missing_value"))
        rules.noDataValues.push_back(stored(missing));
    const std::vector<double> range = numberAttribute(id, "valid_range");
    if (range.size() >= 2) {
        rules.hasValidMin = rules.hasValidMax = true;
        rules.validMin = stored(range[0]);
        rules.validMax = stored(range[1]);
    }
    const std::vector<double> validMin = numberAttribute(id, "valid_min");
    if (!validMin.empty()) {
        rules.hasValidMin = true;
        rules.validMin = stored(validMin[0]);
    }
    const std::vector<double> validMax = numberAttribute(id, "valid_max");
    if (!validMax.empty()) {
        rules.hasValidMax = true;
        rules.validMax = stored(validMax[0]);
    }
    return rules;
}

bool NetCDFFile::readFloats(const NetCDFVariable& variable, const std::vector<size_t>& start,
                           const std::vector<size_t>& count, std::vector<float>& values,
                           std::string& error) const
{
    size_t total = 1;
    for (size_t n : count)
        total *= n;
    values.resize(total);
    if (total == 0)
        return true;
    quietLibraryOnThisThread();
    const int status =
        nc_get_vara_float(ncid, variable.id, start.data(), count.data(), values.data());
    if (status != NC_NOERR) {
        error = "cannot read variable " + variable.name + " (" + libraryError(status) + ")";
        return false;
    }
    return true;
}

bool NetCDFFile::read(const NetCDFVariable& variable, const std::vector<size_t>& start,
                      const std::vector<size_t>& count, std::vector<double>& values,
                      std::string& error) const
{
    size_t total = 1;
    for (size_t n : count)
        total *= n;
    values.resize(total);
    if (total == 0)
        return true;
    quietLibraryOnThisThread();
    // NC_ERANGE: a stored number outside the range of double cannot occur; it is reported for
    // values that were converted anyway.
    const int status =
        nc_get_vara_double(ncid, variable.id, start.data(), count.data(), values.data());
    if (status != NC_NOERR && status != NC_ERANGE) {
        error = "cannot read variable " + variable.name + " (" + libraryError(status) + ")";
        return false;
    }
    return true;
}

}  // namespace Orv
