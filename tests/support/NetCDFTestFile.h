// Small NetCDF files for tests, written with the netCDF C library itself: dimensions,
// variables with values (converted to the variable's type by the library) and attributes.
// Header-only.
#pragma once

#include <netcdf.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace Orv::Testing {

struct NcAttribute {
    std::string name;
    std::string text;            // a text attribute when `numbers` is empty
    std::vector<double> numbers;
    int type = 0;                // numbers' type; 0: the variable's own (NC_DOUBLE globally)
};

struct NcVariable {
    std::string name;
    int type = NC_FLOAT;
    std::vector<std::string> dims;
    std::vector<double> values;  // all of them, or none (left unwritten)
    std::vector<NcAttribute> attributes;
    std::string text;            // the values of an NC_CHAR variable
};

struct NcFile {
    int format = NC_CLASSIC_MODEL;  // or NC_64BIT_OFFSET, NC_NETCDF4, NC_64BIT_DATA
    std::vector<std::pair<std::string, size_t>> dims;  // length 0: unlimited
    std::vector<NcVariable> variables;
    bool compress = false;  // NetCDF-4: deflate every variable

    NcVariable& add(const std::string& name, std::vector<std::string> dimNames,
                    std::vector<double> values, std::vector<NcAttribute> attributes = {},
                    int type = NC_FLOAT)
    {
        variables.push_back({name, type, std::move(dimNames), std::move(values),
                             std::move(attributes), {}});
        return variables.back();
    }
};

inline NcAttribute text(const std::string& name, const std::string& value)
{
    return {name, value, {}, 0};
}

inline NcAttribute number(const std::string& name, std::vector<double> values, int type = 0)
{
    return {name, {}, std::move(values), type};
}

// Writes the file; a failing library call fails the test (non-fatal) and returns false.
inline bool writeNetCDF(const std::string& path, const NcFile& layout)
{
    int ncid = -1;
    auto ok = [&](int status, const std::string& what) {
        EXPECT_EQ(status, NC_NOERR) << what << ": " << nc_strerror(status);
        return status == NC_NOERR;
    };
    if (!ok(nc_create(path.c_str(), NC_CLOBBER | layout.format, &ncid), "create " + path))
        return false;
    std::vector<std::pair<std::string, int>> dimIds;
    for (const auto& [name, length] : layout.dims) {
        int id = -1;
        if (!ok(nc_def_dim(ncid, name.c_str(), length == 0 ? NC_UNLIMITED : length, &id),
                "dim " + name))
            return false;
        dimIds.emplace_back(name, id);
    }
    std::vector<int> varIds;
    for (const NcVariable& variable : layout.variables) {
        std::vector<int> dims;
        for (const std::string& dimName : variable.dims) {
            for (const auto& [name, id] : dimIds) {
                if (name == dimName)
                    dims.push_back(id);
            }
        }
        int id = -1;
        if (!ok(nc_def_var(ncid, variable.name.c_str(), variable.type,
                           static_cast<int>(dims.size()), dims.data(), &id),
                "var " + variable.name))
            return false;
        if (layout.compress && !dims.empty())
            ok(nc_def_var_deflate(ncid, id, 1, 1, 4), "deflate " + variable.name);
        for (const NcAttribute& attribute : variable.attributes) {
            if (attribute.numbers.empty()) {
                ok(nc_put_att_text(ncid, id, attribute.name.c_str(), attribute.text.size(),
                                   attribute.text.c_str()),
                   "attribute " + attribute.name);
            } else {
                const int type = attribute.type != 0 ? attribute.type : variable.type;
                ok(nc_put_att_double(ncid, id, attribute.name.c_str(), type,
                                     attribute.numbers.size(), attribute.numbers.data()),
                   "attribute " + attribute.name);
            }
        }
        varIds.push_back(id);
    }
    if (!ok(nc_enddef(ncid), "enddef"))
        return false;
    for (size_t k = 0; k < layout.variables.size(); ++k) {
        const NcVariable& variable = layout.variables[k];
        if (variable.type == NC_CHAR && !variable.text.empty()) {
            ok(nc_put_var_text(ncid, varIds[k], variable.text.c_str()), "text " + variable.name);
            continue;
        }
        if (variable.values.empty())
            continue;
        // Record variables are written by hyperslab: their extent is not known beforehand.
        std::vector<size_t> start(variable.dims.size(), 0);
        std::vector<size_t> count;
        size_t total = 1;
        for (const std::string& dimName : variable.dims) {
            for (const auto& [name, length] : layout.dims) {
                if (name == dimName)
                    count.push_back(length);
            }
            total *= count.back();
        }
        if (total == 0 && !count.empty()) {
            // The unlimited dimension (first) gets as many records as the values fill.
            size_t rest = 1;
            for (size_t d = 1; d < count.size(); ++d)
                rest *= count[d];
            count[0] = variable.values.size() / rest;
        }
        ok(nc_put_vara_double(ncid, varIds[k], start.data(), count.data(), variable.values.data()),
           "values " + variable.name);
    }
    return ok(nc_close(ncid), "close");
}

// Four six-hourly steps on a 6 × 8 one-degree grid: time(4) × lat(6) × lon(8), the velocity
// u(t, j, i), v(t, j, i) at step t, row j, column i, and a channel "level" = i + 10 t that rises
// along x and from step to step (0 to 7 at the first, 30 to 37 at the last).
using SeriesValue = double (*)(int t, int j, int i);
inline NcFile sixHourlySeries(SeriesValue u, SeriesValue v)
{
    NcFile file;
    file.dims = {{"time", 4}, {"lat", 6}, {"lon", 8}};
    file.add("time", {"time"}, {0, 6, 12, 18}, {text("units", "hours since 2020-01-01 00:00")},
             NC_DOUBLE);
    file.add("lat", {"lat"}, {0, 1, 2, 3, 4, 5}, {text("units", "degrees_north")});
    file.add("lon", {"lon"}, {0, 1, 2, 3, 4, 5, 6, 7}, {text("units", "degrees_east")});
    std::vector<double> us;
    std::vector<double> vs;
    std::vector<double> level;
    for (int t = 0; t < 4; ++t)
        for (int j = 0; j < 6; ++j)
            for (int i = 0; i < 8; ++i) {
                us.push_back(u(t, j, i));
                vs.push_back(v(t, j, i));
                level.push_back(i + 10.0 * t);
            }
    file.add("u", {"time", "lat", "lon"}, us);
    file.add("v", {"time", "lat", "lon"}, vs);
    file.add("level", {"time", "lat", "lon"}, level);
    return file;
}

}  // namespace Orv::Testing
