// The header check refuses counts a file cannot hold before the netCDF library allocates for
// them, and headers that the file ends inside, and lets every real header through.
#include "flow/ClassicHeaderCheck.h"
#include "flow/NetCDFFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

void put32(Bytes& bytes, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}

void putName(Bytes& bytes, const std::string& name)
{
    put32(bytes, static_cast<uint32_t>(name.size()));
    bytes.insert(bytes.end(), name.begin(), name.end());
    while (bytes.size() % 4 != 0)
        bytes.push_back(0);
}

// A classic header: dimension x of 4, one global attribute of `values` shorts (claimed), one
// variable "u" over `dimensions` dimension ids (claimed), with `variables` variables claimed.
Bytes header(uint32_t dimensionCount, uint32_t values, uint32_t variables, uint32_t dimensions)
{
    Bytes bytes = {'C', 'D', 'F', 1};
    put32(bytes, 0);  // records
    put32(bytes, 0x0A);
    put32(bytes, dimensionCount);
    putName(bytes, "x");
    put32(bytes, 4);
    put32(bytes, 0x0C);
    put32(bytes, 1);
    putName(bytes, "title");
    put32(bytes, 3);  // short
    put32(bytes, values);
    put32(bytes, 0);
    put32(bytes, 0x0B);
    put32(bytes, variables);
    putName(bytes, "u");
    put32(bytes, dimensions);
    put32(bytes, 0);
    put32(bytes, 0);
    put32(bytes, 0);  // no attributes
    put32(bytes, 5);  // float
    put32(bytes, 16);
    put32(bytes, 0);
    bytes.resize(bytes.size() + 64);
    return bytes;
}

// Dimensions x (4) and the record dimension t, one variable over (x, t): the record dimension
// out of its place.
Bytes recordDimensionSecond()
{
    Bytes bytes = {'C', 'D', 'F', 1};
    put32(bytes, 0);
    put32(bytes, 0x0A);
    put32(bytes, 2);
    putName(bytes, "x");
    put32(bytes, 4);
    putName(bytes, "t");
    put32(bytes, 0);
    put32(bytes, 0);  // no global attributes
    put32(bytes, 0);
    put32(bytes, 0x0B);
    put32(bytes, 1);
    putName(bytes, "u");
    put32(bytes, 2);
    put32(bytes, 0);
    put32(bytes, 1);
    bytes.resize(bytes.size() + 32);
    return bytes;
}

// The variable of header() with type 12, which classic files do not have.
Bytes unknownVariableType()
{
    Bytes bytes = header(1, 2, 1, 1);
    bytes[bytes.size() - 64 - 12 + 3] = 12;
    return bytes;
}

TEST(ClassicHeaderCheckTest, CountsBeyondTheFileAreRefusedNamingThem)
{
    struct Case {
        const char* name;
        Bytes bytes;
        const char* refused;  // what the reason names; null: passes
    };
    const Case cases[] = {
        {"a header that fits", header(1, 2, 1, 1), nullptr},
        {"billions of dimensions", header(0x43444301, 2, 1, 1), "dimensions"},
        {"billions of variables", header(1, 2, 0x7fffffff, 1), "variables"},
        {"a huge attribute", header(1, 0x40000000, 1, 1), "attribute values"},
        {"a variable over a billion dimensions", header(1, 2, 1, 0x10000000), "variable dimensions"},
        {"not a classic file", Bytes{0x89, 'H', 'D', 'F', 0, 0, 0, 0}, nullptr},
        {"a header that ends early", Bytes{'C', 'D', 'F', 1, 0, 0, 0, 0, 0, 0, 0, 0x0A},
         "ends inside its header"},
        {"the record dimension second", recordDimensionSecond(), "record dimension"},
        {"an unknown variable type", unknownVariableType(), "unknown type 12"},
        {"a name longer than the library's buffers",
         [] {
             Bytes bytes = {'C', 'D', 'F', 1, 0, 0, 0, 0, 0, 0, 0, 0x0A, 0, 0, 0, 1};
             putName(bytes, std::string(512, 'x'));
             put32(bytes, 4);
             return bytes;
         }(),
         "name of 512 characters"},
        {"a long name after a megabyte of attribute",
         [] {
             Bytes bytes = {'C', 'D', 'F', 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};  // no dimensions
             put32(bytes, 0x0C);
             put32(bytes, 1);
             putName(bytes, "history");
             put32(bytes, 2);  // char
             put32(bytes, 1 << 21);
             bytes.resize(bytes.size() + (1 << 21), 'h');
             put32(bytes, 0x0B);
             put32(bytes, 1);
             putName(bytes, std::string(300, 'u'));
             bytes.resize(bytes.size() + 64);
             return bytes;
         }(),
         "name of 300 characters"},
    };
    for (const Case& c : cases) {
        const std::string problem =
            Orv::ClassicHeaderCheck::of(c.bytes.data(), c.bytes.size()).problem;
        if (c.refused == nullptr) {
            EXPECT_EQ(problem, "") << c.name;
        } else {
            EXPECT_NE(problem.find(std::string(" ") + c.refused), std::string::npos)
                << c.name << ": " << problem;
        }
    }
}

TEST(ClassicHeaderCheckTest, ShippedFilesPassAndADamagedOneIsRefusedBeforeTheLibrary)
{
    for (const char* name : {"gfs_wind_global_1deg.nc", "pop_ocean_currents_south_atlantic.nc"}) {
        std::ifstream file(std::string(ORVANEL_SOURCE_DIR) + "/data/flowdata/" + name,
                           std::ios::binary);
        const Bytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(bytes.empty()) << name;
        EXPECT_EQ(Orv::ClassicHeaderCheck::of(bytes.data(), bytes.size()).problem, "") << name;
    }
    const Bytes damaged = header(0x43444301, 2, 1, 1);
    Orv::NetCDFFile file;
    std::string error;
    EXPECT_FALSE(file.openMemory(damaged.data(), damaged.size(), error));
    EXPECT_NE(error.find("dimensions, more than the file's"), std::string::npos) << error;
}

}  // namespace
