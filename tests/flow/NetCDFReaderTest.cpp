// The NetCDF reader on files written by the netCDF library: grid axes, velocity detection, the
// CF value rules, time and level planes and the refusals.
#include "NetCDFTestFile.h"
#include "TestFiles.h"

#include "flow/CFTime.h"
#include "flow/NetCDFReader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>

namespace Orv::Testing {
namespace {

// A 4 × 3 field: lon 0, 10, 20, 30; lat as given; u = 10·j + i and v = −u over (lat, lon) in
// file order.
NcFile smallField(std::vector<double> lat = {-10.0, 0.0, 10.0}, int format = NC_CLASSIC_MODEL)
{
    // The variables are added in the order lon, lat, u, v, so the tests can reach them as
    // variables[0] to variables[3]; lon and lat hold the axis values, and u and v lie on (lat,
    // lon).
    NcFile file;
    file.format = format;
    // Because lat comes before lon, lon varies fastest: the value for file row j and column i sits
    // at index 4·j + i.
    file.dims = {{"lat", lat.size()}, {"lon", 4}};
    file.add("lon", {"lon"}, {0.0, 10.0, 20.0, 30.0},
             {text("units", "degrees_east"), text("standard_name", "longitude")});
    file.add("lat", {"lat"}, lat, {text("units", "degrees_north")});
    std::vector<double> u;
    std::vector<double> v;
    // u at file row j and column i is 10·j + i, and v is its negative. For example, index 5 is row
    // 1, column 1, which gives u = 11 and v = −11.
    for (size_t j = 0; j < lat.size(); ++j) {
        for (int i = 0; i < 4; ++i) {
            u.push_back(10.0 * static_cast<double>(j) + i);
            v.push_back(-(10.0 * static_cast<double>(j) + i));
        }
    }
    file.add("u", {"lat", "lon"}, u, {text("units", "m s-1")});
    file.add("v", {"lat", "lon"}, v, {text("units", "m s-1")});
    return file;
}

class NetCDFReaderTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared, so dir must come before path, which takes
    // its file name from dir.
    TempDir dir;
    std::string path = dir.file("field.nc");

    // Writes the file and reads it; the field, or a failure with the reason in `error`.
    bool load(const NcFile& layout, NetCDFField& field, const NetCDFSelection& selection = {})
    {
        // A fatal assertion cannot be used in a function that returns a value. A failed write is
        // recorded, and load still goes on to open the file.
        EXPECT_TRUE(writeNetCDF(path, layout));
        NetCDFReader reader;
        // read runs only after open succeeds. Either call leaves its reason in error, and later
        // tests check that string.
        return reader.open(path, selection, error) && reader.read(field, error);
    }
    // Every load call writes into this string, so it holds the reason from the last failed call.
    std::string error;
};

TEST_F(NetCDFReaderTest, ReadsAxesAndComponentsInFileOrder)
{
    // The same layout is written in the classic, 64-bit offset and NetCDF-4 formats, and each one
    // must read back the same way.
    for (int format : {NC_CLASSIC_MODEL, NC_64BIT_OFFSET, NC_NETCDF4}) {
        NetCDFField field;
        ASSERT_TRUE(load(smallField({-10.0, 0.0, 10.0}, format), field)) << error;
        EXPECT_EQ(field.uName, "u");
        EXPECT_EQ(field.vName, "v");
        EXPECT_EQ(field.x, (std::vector<float>{0.0f, 10.0f, 20.0f, 30.0f}));
        EXPECT_EQ(field.y, (std::vector<float>{-10.0f, 0.0f, 10.0f}));
        ASSERT_EQ(field.u.size(), 12u);
        EXPECT_EQ(field.u[0], 0.0f);
        EXPECT_EQ(field.u[5], 11.0f);  // row 1, column 1
        // Index 11 is the last value: row 2, column 3, so v = −(10·2 + 3) = −23.
        EXPECT_EQ(field.v[11], -23.0f);
        // Only u and v lie on the grid besides the axis variables, so there are no channels. With
        // no time or level dimension, neither of those is present.
        EXPECT_TRUE(field.channels.empty());
        EXPECT_FALSE(field.time.present());
        EXPECT_FALSE(field.level.present());
    }
}

TEST_F(NetCDFReaderTest, DescendingLatitudeIsReversedWithItsRows)
{
    NetCDFField field;
    // The latitudes are given in descending order. The y axis comes back ascending, and the rows
    // of u are reversed with it.
    ASSERT_TRUE(load(smallField({10.0, 0.0, -10.0}), field)) << error;
    EXPECT_EQ(field.y, (std::vector<float>{-10.0f, 0.0f, 10.0f}));
    // File row 2 (lat −10) becomes row 0.
    EXPECT_EQ(field.u[0], 20.0f);
    // After the reversal, row 2 is file row 0, so its last column holds u = 0 + 3.
    EXPECT_EQ(field.u[11], 3.0f);
}

TEST_F(NetCDFReaderTest, DescendingLongitudeIsReversedWithItsColumns)
{
    NcFile layout = smallField();
    // variables[0] is lon. Reversing its values makes the file's column 3 the one at longitude 0.
    layout.variables[0].values = {30.0, 20.0, 10.0, 0.0};
    NetCDFField field;
    ASSERT_TRUE(load(layout, field)) << error;
    EXPECT_EQ(field.x, (std::vector<float>{0.0f, 10.0f, 20.0f, 30.0f}));
    // The reversed columns put file column 3 first (u = 3) and file column 0 last (u = 0), both in
    // row 0.
    EXPECT_EQ(field.u[0], 3.0f);
    EXPECT_EQ(field.u[3], 0.0f);
}

TEST_F(NetCDFReaderTest, UnevenAxisIsKeptAsItIs)
{
    NetCDFField field;
    ASSERT_TRUE(load(smallField({-60.0, -5.5, 0.25}), field)) << error;
    // Uneven latitude steps are kept as they are, with nothing resampled.
    EXPECT_EQ(field.y, (std::vector<float>{-60.0f, -5.5f, 0.25f}));
}

TEST_F(NetCDFReaderTest, AxesWithoutCoordinateVariablesAreIndices)
{
    NcFile layout = smallField();
    // This drops lon and lat, the first two variables, and leaves only u and v. Each axis then
    // counts 0, 1, 2 and so on along its dimension.
    layout.variables.erase(layout.variables.begin(), layout.variables.begin() + 2);
    NetCDFField field;
    ASSERT_TRUE(load(layout, field)) << error;
    EXPECT_EQ(field.x, (std::vector<float>{0.0f, 1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(field.y, (std::vector<float>{0.0f, 1.0f, 2.0f}));
}

TEST_F(NetCDFReaderTest, ChannelsAreTheOtherVariablesOnTheGridWithNamesAndUnits)
{
    NcFile layout = smallField();
    // lat_bnds lies on (lat, nv) and zonal_mean on lat alone. Neither shares the (lat, lon) grid
    // of u and v, so only temp and mask come back, in file order.
    layout.dims.emplace_back("nv", 2);
    layout.variables[1].attributes.push_back(text("bounds", "lat_bnds"));
    layout.add("lat_bnds", {"lat", "nv"}, {}, {});
    layout.add("temp", {"lat", "lon"}, std::vector<double>(12, 280.0),
             {text("long_name", "air temperature"), text("units", "K")});
    layout.add("zonal_mean", {"lat"}, {1.0, 2.0, 3.0});
    // mask is an NC_BYTE variable with no units attribute, so its units read back as an empty
    // string.
    layout.add("mask", {"lat", "lon"}, std::vector<double>(12, 1.0), {}, NC_BYTE);
    NetCDFField field;
    ASSERT_TRUE(load(layout, field)) << error;
    ASSERT_EQ(field.channels.size(), 2u);
    EXPECT_EQ(field.channels[0].name, "temp");
    EXPECT_EQ(field.channels[0].longName, "air temperature");
    EXPECT_EQ(field.channels[0].units, "K");
    EXPECT_EQ(field.channels[0].values, std::vector<float>(12, 280.0f));
    EXPECT_EQ(field.channels[1].name, "mask");
    EXPECT_EQ(field.channels[1].units, "");
}

// One CF value rule: the attributes of channel "c", its stored values and the values read.
struct ValueRuleCase {
    // This is also the suffix of the test's name, through the name function passed to
    // INSTANTIATE_TEST_SUITE_P.
    const char* name;
    // The NetCDF type that channel c is written with.
    int type;
    std::vector<NcAttribute> attributes;
    // The eight raw values as the file holds them, in file order, before any CF rule is applied.
    std::vector<double> stored;
    std::vector<float> expected;  // NaN: no data
};

class NetCDFValueRuleTest : public NetCDFReaderTest,
                            public ::testing::WithParamInterface<ValueRuleCase> {};

TEST_P(NetCDFValueRuleTest, ChannelValues)
{
    const ValueRuleCase& rule = GetParam();
    // Two latitudes give a 2 × 4 grid of eight values, the same count that every case stores and
    // expects.
    NcFile layout = smallField({0.0, 1.0});
    layout.variables[2].values.resize(8);
    layout.variables[3].values.resize(8);
    layout.dims[0].second = 2;
    // c is the only variable on the grid apart from u and v, so it becomes channel 0.
    layout.add("c", {"lat", "lon"}, rule.stored, rule.attributes, rule.type);
    NetCDFField field;
    ASSERT_TRUE(load(layout, field)) << error;
    ASSERT_EQ(field.channels.size(), 1u);
    const std::vector<float>& values = field.channels[0].values;
    ASSERT_EQ(values.size(), rule.expected.size());
    for (size_t k = 0; k < values.size(); ++k) {
        // NaN never compares equal to itself, so an expected no-data value is checked with isnan
        // instead of EXPECT_EQ.
        if (std::isnan(rule.expected[k]))
            EXPECT_TRUE(std::isnan(values[k])) << "value " << k << " is " << values[k];
        else
            EXPECT_EQ(values[k], rule.expected[k]) << "value " << k;
    }
}

// The marker for no data in the expected values. Only its NaN-ness is tested, never its bits.
const float noData = std::numeric_limits<float>::quiet_NaN();

// These cases worked through: a scale of 0.5 and an offset of 100 turn 10 into 105. The packed
// fill −32767 is matched before 0.01 scales 100 to 1. valid_min, valid_max and valid_range keep
// their bounds: 0 and 6 stay, while −0.5 and 6.5 become no data. _Unsigned bytes read −2 as 254
// and −128 as 128. A stored NaN, or the library's default float fill, also counts as no data.
INSTANTIATE_TEST_SUITE_P(
    CFRules, NetCDFValueRuleTest,
    ::testing::Values(
        ValueRuleCase{"ScaleAndOffsetUnpackShorts",
                      NC_SHORT,
                      {number("scale_factor", {0.5}, NC_FLOAT), number("add_offset", {100.0}, NC_FLOAT)},
                      {0, 1, 2, -2, 10, 20, 30, 40},
                      {100.0f, 100.5f, 101.0f, 99.0f, 105.0f, 110.0f, 115.0f, 120.0f}},
        ValueRuleCase{"FillValueIsNoData",
                      NC_FLOAT,
                      {number("_FillValue", {-999.0})},
                      {1, -999, 3, 4, 5, 6, 7, -999},
                      {1, noData, 3, 4, 5, 6, 7, noData}},
        ValueRuleCase{"PackedFillIsComparedBeforeUnpacking",
                      NC_SHORT,
                      {number("_FillValue", {-32767.0}), number("scale_factor", {0.01}, NC_DOUBLE)},
                      {-32767, 100, 200, 300, 400, 500, 600, 700},
                      {noData, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f}},
        ValueRuleCase{"EveryMissingValueIsNoData",
                      NC_FLOAT,
                      {number("missing_value", {1e20, -1.0})},
                      {1e20, -1, 3, 4, 5, 6, 7, 8},
                      {noData, noData, 3, 4, 5, 6, 7, 8}},
        ValueRuleCase{"ValidMinAndMax",
                      NC_FLOAT,
                      {number("valid_min", {0.0}), number("valid_max", {6.0})},
                      {-0.5, 0, 1, 2, 6, 6.5, 3, 4},
                      {noData, 0, 1, 2, 6, noData, 3, 4}},
        ValueRuleCase{"ValidRange",
                      NC_INT,
                      {number("valid_range", {2.0, 5.0})},
                      {1, 2, 3, 4, 5, 6, 3, 4},
                      {noData, 2, 3, 4, 5, noData, 3, 4}},
        ValueRuleCase{"NaNIsNoData",
                      NC_DOUBLE,
                      {},
                      {std::nan(""), 2, 3, 4, 5, 6, 7, 8},
                      {noData, 2, 3, 4, 5, 6, 7, 8}},
        ValueRuleCase{"DefaultFillOfAnUnwrittenValueIsNoData",
                      NC_FLOAT,
                      {},
                      {NC_FILL_FLOAT, 2, 3, 4, 5, 6, 7, 8},
                      {noData, 2, 3, 4, 5, 6, 7, 8}},
        ValueRuleCase{"UnsignedBytes",
                      NC_BYTE,
                      {text("_Unsigned", "true"), number("_FillValue", {-1.0})},
                      {-1, -2, 0, 1, 127, -128, 3, 4},
                      {noData, 254, 0, 1, 127, 128, 3, 4}}),
    [](const ::testing::TestParamInfo<ValueRuleCase>& info) { return info.param.name; });

// Velocity detection: the variables (name, standard_name, long_name) and the pairs found.
struct VelocityCase {
    const char* name;
    // Each entry is name, standard_name and long_name, and an empty string stands for an attribute
    // that is absent.
    std::vector<std::array<const char*, 3>> variables;
    // The expected (u, v) pairs, in the order the reader ranks them.
    std::vector<VelocityPair> pairs;
};

// This needs no fixture or file, since VelocityChoice::find works straight on variable
// descriptions.
class NetCDFVelocityTest : public ::testing::TestWithParam<VelocityCase> {};

TEST_P(NetCDFVelocityTest, Pairs)
{
    std::vector<NetCDFVariable> variables;
    for (const auto& [name, standardName, longName] : GetParam().variables) {
        NetCDFVariable variable;
        variable.name = name;
        variable.standardName = standardName;
        variable.longName = longName;
        variables.push_back(variable);
    }
    // The pointers are taken only once the vector is complete, because a later push_back could
    // move the elements and leave earlier pointers dangling.
    std::vector<const NetCDFVariable*> pointers;
    for (const NetCDFVariable& variable : variables)
        pointers.push_back(&variable);
    const VelocityChoice choice = VelocityChoice::find(pointers);
    // The order matters. Pairs found by standard_name come before pairs found by common names, and
    // among the common names u, v ranks before u10, v10.
    EXPECT_EQ(choice.pairs, GetParam().pairs);
    // Every variable passed in is kept as a candidate, whether or not it is part of a pair.
    EXPECT_EQ(choice.candidates.size(), variables.size());
}

// The last case shows that a standard name or variable name merely starting with "eastward"
// (eastward_momentum_flux) is not taken as a velocity component.
INSTANTIATE_TEST_SUITE_P(
    Rules, NetCDFVelocityTest,
    ::testing::Values(
        VelocityCase{"StandardNameEastwardNorthward",
                     {{"t", "air_temperature", ""}, {"vv", "northward_wind", ""}, {"uu", "eastward_wind", ""}},
                     {{"uu", "vv"}}},
        VelocityCase{"StandardNameXY",
                     {{"a", "sea_water_x_velocity", ""}, {"b", "sea_water_y_velocity", ""}},
                     {{"a", "b"}}},
        VelocityCase{"StandardNameBeforeCommonName",
                     {{"u", "", ""}, {"v", "", ""}, {"ue", "eastward_sea_water_velocity", ""},
                      {"vn", "northward_sea_water_velocity", ""}},
                     {{"ue", "vn"}, {"u", "v"}}},
        VelocityCase{"CommonNames",
                     {{"uwnd", "", ""}, {"vwnd", "", ""}, {"air", "", ""}},
                     {{"uwnd", "vwnd"}}},
        VelocityCase{"SeveralCommonPairsAreAmbiguous",
                     {{"u10", "", ""}, {"v10", "", ""}, {"u", "", ""}, {"v", "", ""}},
                     {{"u", "v"}, {"u10", "v10"}}},
        VelocityCase{"LongNames",
                     {{"a", "", "Zonal Current"}, {"b", "", "Meridional Current"}},
                     {{"a", "b"}}},
        VelocityCase{"NothingPlausible",
                     {{"temp", "air_temperature", "temperature"}, {"eastward_flux", "eastward_momentum_flux", ""}},
                     {}}),
    [](const ::testing::TestParamInfo<VelocityCase>& info) { return info.param.name; });

// time(3) in hours since 1996-01-05, level(2) in hPa; u = 100·t + 10·l + i + j/10.
NcFile timeLevelField()
{
    NcFile file;
    file.format = NC_NETCDF4;
    // A length of 0 makes time the unlimited dimension, and its three records come from the time
    // values. plev has 2 entries and the grid is y 2 × x 3.
    file.dims = {{"time", 0}, {"plev", 2}, {"y", 2}, {"x", 3}};
    file.add("time", {"time"}, {0.0, 72.0, 73.5},
             {text("units", "hours since 1996-01-05 00:00:00"), text("calendar", "standard")},
             NC_DOUBLE);
    file.add("plev", {"plev"}, {850.0, 500.0}, {text("units", "hPa")});
    std::vector<double> u;
    // The nesting follows the dimension order time, plev, y, x, with x varying fastest.
    for (int t = 0; t < 3; ++t)
        for (int l = 0; l < 2; ++l)
            for (int j = 0; j < 2; ++j)
                for (int i = 0; i < 3; ++i)
                    u.push_back(100 * t + 10 * l + i + j / 10.0);
    file.add("u", {"time", "plev", "y", "x"}, u);
    file.add("v", {"time", "plev", "y", "x"}, std::vector<double>(u.size(), 1.0));
    // ps has no level dimension. ps[t][j][i] = 10·t + 3·j + i + 1, so step 1 starts at 11 and step
    // 2 ends at 26.
    file.add("ps", {"time", "y", "x"}, {1, 2, 3, 4, 5, 6, 11, 12, 13, 14, 15, 16, 21, 22, 23, 24, 25, 26});
    return file;
}

TEST_F(NetCDFReaderTest, TimeAndLevelAreChosenByIndexAndLabelled)
{
    NetCDFField field;
    // The selection holds the u name, the v name, the time index and the level index. Empty names
    // leave the choice of velocity to detection.
    ASSERT_TRUE(load(timeLevelField(), field, {"", "", 1, 1})) << error;
    EXPECT_EQ(field.time.name, "time");
    ASSERT_EQ(field.time.count(), 3);
    EXPECT_EQ(field.time.label(0), "1996-01-05 00:00");
    // 72 hours after the reference is three days later. At 73.5 hours, the half hour shows as
    // 01:30.
    EXPECT_EQ(field.time.label(1), "1996-01-08 00:00");
    EXPECT_EQ(field.time.label(2), "1996-01-08 01:30");
    EXPECT_EQ(field.time.index, 1);
    EXPECT_EQ(field.level.name, "plev");
    ASSERT_EQ(field.level.count(), 2);
    // A level label is the coordinate value followed by the units attribute.
    EXPECT_EQ(field.level.label(0), "850 hPa");
    EXPECT_EQ(field.level.label(1), "500 hPa");
    EXPECT_EQ(field.level.index, 1);
    // Time 1 and level 1 give 100·1 + 10·1 = 110 at i = 0, j = 0. u[5] is j = 1, i = 2, which
    // gives 112.1.
    EXPECT_EQ(field.u[0], 110.0f);
    EXPECT_EQ(field.u[5], 112.1f);
    ASSERT_EQ(field.channels.size(), 1u);
    // Only the time index picks the plane of ps, so step 1 starts at 11.
    EXPECT_EQ(field.channels[0].values[0], 11.0f);
}

TEST_F(NetCDFReaderTest, AnotherPlaneReadsOnlyValues)
{
    ASSERT_TRUE(writeNetCDF(path, timeLevelField()));
    NetCDFReader reader;
    NetCDFField field;
    // An empty selection reads time 0 and level 0, where u[0] = 0.
    ASSERT_TRUE(reader.open(path, {}, error) && reader.read(field, error)) << error;
    EXPECT_EQ(field.u[0], 0.0f);
    // readPlane takes the time index and then the level index, and it reuses the opened file. u[0]
    // becomes 200 + 10 = 210.
    ASSERT_TRUE(reader.readPlane(2, 1, field, error)) << error;
    EXPECT_EQ(field.u[0], 210.0f);
    EXPECT_EQ(field.channels[0].values[5], 26.0f);
    EXPECT_EQ(field.time.index, 2);
    EXPECT_EQ(field.level.index, 1);
    // There are only three time steps, so index 3 is out of range. The failed call leaves the
    // field as it was.
    EXPECT_FALSE(reader.readPlane(3, 0, field, error));
    EXPECT_EQ(field.u[0], 210.0f);  // unchanged
}

TEST(CFTimeTest, DatesOnCalendars)
{
    CFTime time;
    // With an empty calendar, 2000 is a leap year, so one day after 28 February is 29 February.
    // 366.25 days crosses that day and lands at 06:00 on 2001-02-28.
    ASSERT_TRUE(time.parse("days since 2000-02-28", ""));
    EXPECT_EQ(time.label(1.0), "2000-02-29 00:00");
    EXPECT_EQ(time.label(366.25), "2001-02-28 06:00");
    ASSERT_TRUE(time.parse("days since 2001-02-28", "noleap"));
    EXPECT_EQ(time.label(1.0), "2001-03-01 00:00");
    ASSERT_TRUE(time.parse("hours since 1900-01-01T00:00:00Z", "proleptic_gregorian"));
    // Between 1900 and 2000 there are 24 leap days (1900 is not one), so 36 524 days × 24 = 876
    // 576 hours.
    EXPECT_EQ(time.label(876576.0), "2000-01-01 00:00");
    ASSERT_TRUE(time.parse("minutes since 2020-12-30 12:00", "360_day"));
    // In the 360_day calendar every month has 30 days, so one day after 30 December is 1 January.
    EXPECT_EQ(time.label(24 * 60.0), "2021-01-01 12:00");
    ASSERT_TRUE(time.parse("hours since 1996-01-05 00:00:00 UTC", "gregorian"));
    EXPECT_EQ(time.label(72.0), "1996-01-08 00:00");
    ASSERT_TRUE(time.parse("hours since 1996-01-05 00:00:00 +6:00", ""));
    // A reference time given at +6:00 is six hours ahead of UTC, so its midnight is 18:00 the day
    // before in the label.
    EXPECT_EQ(time.label(0.0), "1996-01-04 18:00");
    EXPECT_FALSE(time.parse("months since 2000-01-01", ""));
    EXPECT_FALSE(time.parse("hours", ""));
    // Refused here are units in months, units with no "since" and a reference date, and the julian
    // calendar.
    EXPECT_FALSE(time.parse("hours since 2000-01-01", "julian"));
}

// A file the reader refuses: how it is made and the words the reason must hold.
struct RefusalCase {
    const char* name;
    // This edits the smallField layout before it is written.
    std::function<void(NcFile&)> change;
    NetCDFSelection selection;
    // Each of these substrings must appear somewhere in the reason.
    std::vector<std::string> reasonHolds;
};

class NetCDFRefusalTest : public NetCDFReaderTest,
                          public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(NetCDFRefusalTest, RefusedWithTheReason)
{
    NcFile layout = smallField();
    GetParam().change(layout);
    NetCDFField field;
    EXPECT_FALSE(load(layout, field, GetParam().selection));
    for (const std::string& part : GetParam().reasonHolds)
        EXPECT_NE(error.find(part), std::string::npos) << "reason: " << error;
    // The reason must fit on a single line, with no newline inside it.
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
}

INSTANTIATE_TEST_SUITE_P(
    BadInput, NetCDFRefusalTest,
    ::testing::Values(
        RefusalCase{"NoPlausibleVelocityListsTheVariables",
                    [](NcFile& f) {
                        // After renaming u and v, no name looks like a velocity. The reason lists
                        // all the variables in file order.
                        f.variables[2].name = "speed";
                        f.variables[3].name = "dir";
                    },
                    {},
                    {"no variables that look like velocity", "lon, lat, speed, dir"}},
        RefusalCase{"ComponentsOnDifferentGrids",
                    [](NcFile& f) {
                        // lat2 has the same length as lat, so it is the dimension names alone that
                        // put the components on different grids.
                        f.dims.emplace_back("lat2", 3);
                        f.variables[3].dims = {"lat2", "lon"};
                    },
                    {},
                    {"different grids", "u (lat, lon)", "v (lat2, lon)"}},
        RefusalCase{"TwoDimensionalCoordinates",
                    [](NcFile& f) {
                        f.add("lat2d", {"lat", "lon"}, std::vector<double>(12, 0.0));
                        f.add("lon2d", {"lat", "lon"}, std::vector<double>(12, 0.0));
                        // The coordinates attribute of u names two-dimensional longitude and
                        // latitude variables, and these mark the grid as curvilinear.
                        f.variables[2].attributes.push_back(text("coordinates", "lon2d lat2d"));
                    },
                    {},
                    {"curvilinear", "lon2d, lat2d"}},
        RefusalCase{"TextTypedComponent",
                    [](NcFile& f) {
                        f.dims.emplace_back("len", 4);
                        // This is an NC_CHAR variable on (lat, len), holding 3 × 4 = 12
                        // characters. The selection then names it as the u component.
                        NcVariable& name = f.add("name", {"lat", "len"}, {}, {}, NC_CHAR);
                        name.text = "abcdefghijkl";
                    },
                    {"name", "v", 0, 0},
                    {"variable name is of text type"}},
        RefusalCase{"UnknownVariable", [](NcFile&) {}, {"wind_u", "v", 0, 0},
                    {"no variable named wind_u", "lon, lat, u, v"}},
        RefusalCase{"OnlyOneComponentNamed", [](NcFile&) {}, {"u", "", 0, 0}, {"--u and --v"}},
        RefusalCase{"TimeIndexWithoutTime", [](NcFile&) {}, {"", "", 2, 0},
                    {"time index 2", "no time dimension"}},
        RefusalCase{"LevelIndexOutOfRange",
                    [](NcFile& f) {
                        // Prepending depth to the dimensions and to u and v gives them a level
                        // axis of 2 entries and 2 × 3 × 4 = 24 values each.
                        f.dims.insert(f.dims.begin(), {"depth", 2});
                        f.variables[2].dims.insert(f.variables[2].dims.begin(), "depth");
                        f.variables[3].dims.insert(f.variables[3].dims.begin(), "depth");
                        f.variables[2].values.resize(24);
                        f.variables[3].values.resize(24);
                    },
                    {"", "", 0, 2},
                    {"level index 2 is out of range", "depth has 2 entries: 0 to 1"}},
        RefusalCase{"ZeroLengthAxis",
                    [](NcFile& f) {
                        f.dims[0].second = 0;  // unlimited, no records
                        // With no lat records, lat, u and v all hold no values.
                        f.variables[1].values.clear();
                        f.variables[2].values.clear();
                        f.variables[3].values.clear();
                    },
                    {},
                    {"dimension lat of u has length 0"}},
        RefusalCase{"SinglePointAxis",
                    [](NcFile& f) {
                        // One latitude row leaves u and v with four values each. The reason
                        // reports the size as x × y, which is 4 x 1.
                        f.dims[0].second = 1;
                        f.variables[1].values.resize(1);
                        f.variables[2].values.resize(4);
                        f.variables[3].values.resize(4);
                    },
                    {},
                    {"at least 2 points", "4 x 1"}},
        RefusalCase{"NonMonotonicAxis",
                    [](NcFile& f) { f.variables[0].values = {0.0, 10.0, 5.0, 30.0}; },
                    {},
                    {"lon is not strictly monotonic"}}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

TEST_F(NetCDFReaderTest, DimensionsWhoseProductOverflowsAreRefused)
{
    // Declared, never written: 2^31 · 2^31 · 2^3 · 2^3 values do not fit 64 bits. The library
    // may refuse to write such a file in one format and not in another.
    bool written = false;
    for (int format : {NC_NETCDF4, NC_64BIT_DATA}) {
        int ncid = -1;
        // NC_CLOBBER replaces the file that the previous format wrote.
        ASSERT_EQ(nc_create(path.c_str(), NC_CLOBBER | format, &ncid), NC_NOERR);
        int dims[4] = {};
        nc_def_dim(ncid, "a", size_t(1) << 31, &dims[0]);
        nc_def_dim(ncid, "b", size_t(1) << 31, &dims[1]);
        nc_def_dim(ncid, "y", 8, &dims[2]);
        nc_def_dim(ncid, "x", 8, &dims[3]);
        int id = -1;
        nc_def_var(ncid, "u", NC_FLOAT, 4, dims, &id);
        nc_def_var(ncid, "v", NC_FLOAT, 4, dims, &id);
        int previous = 0;
        // NC_NOFILL keeps the library from writing fill values for the declared values when the
        // file is closed.
        nc_set_fill(ncid, NC_NOFILL, &previous);
        // If a format cannot be written, the loop moves on to the next format.
        if (nc_close(ncid) != NC_NOERR)
            continue;
        written = true;
        NetCDFReader reader;
        // The refusal must come from open itself, before any read.
        EXPECT_FALSE(reader.open(path, {}, error));
        EXPECT_NE(error.find("more values than can be counted"), std::string::npos) << error;
    }
    // The test is skipped only when neither format could be written.
    if (!written)
        GTEST_SKIP() << "the library writes such a file in no format";
}

TEST_F(NetCDFReaderTest, TruncatedAndForeignFilesAreRefused)
{
    ASSERT_TRUE(writeNetCDF(path, smallField()));
    // Three files are built from this one: its first 100 bytes, a line of plain text, and a file
    // labelled as holding only the HDF5 signature. Each one must fail at open or at read with a
    // reason.
    std::vector<uint8_t> bytes = readBytes(path);
    for (const auto& [name, content] :
         {std::make_pair("truncated", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 100)),
          std::make_pair("text", std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o', '\n'}),
          std::make_pair("hdf5 signature only",
                         std::vector<uint8_t>{0x89, 'H', 'D', 'F', '\r', '\n', 0x1a, '\n', 0, 0, 0, 0})}) {
        const std::string file = dir.file(std::string(name) + ".nc");
        writeBytes(file, content);
        NetCDFReader reader;
        NetCDFField field;
        const bool read = reader.open(file, {}, error) && reader.read(field, error);
        EXPECT_FALSE(read) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
}

// time(4) × lat(6) × lon(8) in a classic-format file, the time a record dimension or not: every
// value is a float or a double, so no padding follows them and they are the file's last bytes.
struct CutLayout {
    // u = t + 0.5·j + 0.25·i, and v = −1 − t.
    NcFile file = sixHourlySeries([](int t, int j, int i) { return t + 0.5 * j + 0.25 * i; },
                                  [](int t, int, int) { return -1.0 - t; });
    // The byte count is 4 times (a double) plus 6 latitudes and 8 longitudes (floats), plus 3
    // gridded variables × 4 steps × 6 × 8 floats: 32 + 24 + 32 + 2304 = 2392 bytes.
    uint64_t valueBytes = 4 * 8 + 6 * 4 + 8 * 4 + 3 * 4 * 6 * 8 * 4;

    CutLayout(int format, bool records)
    {
        file.format = format;
        // A length of 0 makes time the unlimited, record dimension.
        if (records)
            file.dims[0].second = 0;
    }
};

// A file cut short is refused naming its size and the size its header needs, wherever the cut
// falls (the library would read the missing values as zeros); whole, it reads as written.
TEST_F(NetCDFReaderTest, CutFilesAreRefusedNamingBothSizes)
{
    for (int format : {NC_CLASSIC_MODEL, NC_64BIT_OFFSET, NC_64BIT_DATA}) {
        for (bool records : {false, true}) {
            const CutLayout layout(format, records);
            ASSERT_TRUE(writeNetCDF(path, layout.file));
            const std::vector<uint8_t> bytes = readBytes(path);
            const uint64_t size = bytes.size();
            // The values are the last bytes of the file, so everything before this offset is
            // header.
            const uint64_t valuesStart = size - layout.valueBytes;
            const std::string what = "format " + std::to_string(format) +
                                     (records ? ", records" : ", fixed");
            NetCDFField field;
            {
                NetCDFReader reader;
                // Reading step 3 of the whole file shows that the file is intact before it is cut.
                ASSERT_TRUE(reader.open(path, {"", "", 3, 0}, error) && reader.read(field, error))
                    << what << ": " << error;
                // Index 47 is the last point, j = 5 and i = 7, so u = 3 + 2.5 + 1.75 = 7.25.
                EXPECT_EQ(field.u[47], 3.0f + 0.5f * 5 + 0.25f * 7) << what;
            }
            // The cuts fall inside the header, exactly at the start of the values, halfway through
            // the values, and one byte short of the end.
            for (uint64_t cut : {valuesStart / 2, valuesStart, valuesStart + layout.valueBytes / 2,
                                 size - 1}) {
                const std::string cutPath = dir.file("cut.nc");
                writeBytes(cutPath, std::vector<uint8_t>(bytes.begin(),
                                                         bytes.begin() + static_cast<long>(cut)));
                NetCDFReader reader;
                error.clear();
                EXPECT_FALSE(reader.open(cutPath, {}, error)) << what << ", cut at " << cut;
                // Every refusal names the size of the cut file.
                EXPECT_NE(error.find(std::to_string(cut) + " bytes"), std::string::npos)
                    << what << ": " << error;
                // Once the whole header is present, the reason also gives the size it needs, which
                // is the full file size.
                if (cut >= valuesStart) {
                    EXPECT_NE(error.find("is " + std::to_string(cut) + " bytes, its header needs " +
                                         std::to_string(size)),
                              std::string::npos)
                        << what << ": " << error;
                }
            }
        }
    }
    // NetCDF-4: the HDF5 library refuses a cut file itself.
    const CutLayout layout(NC_NETCDF4, true);
    ASSERT_TRUE(writeNetCDF(path, layout.file));
    const std::vector<uint8_t> bytes = readBytes(path);
    for (size_t cut : {bytes.size() / 2, bytes.size() - 1}) {
        const std::string cutPath = dir.file("cut4.nc");
        writeBytes(cutPath,
                   std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(cut)));
        NetCDFReader reader;
        NetCDFField field;
        error.clear();
        EXPECT_FALSE(reader.open(cutPath, {}, error) && reader.read(field, error)) << cut;
        EXPECT_FALSE(error.empty()) << cut;
    }
}

// A header may leave its record count open (all ones: "streaming"): the file holds as many
// records as fit in it, a cut one left out. The library takes the open count for 2^32 − 1.
TEST_F(NetCDFReaderTest, OpenRecordCountIsTheWholeRecordsTheFileHolds)
{
    const CutLayout layout(NC_CLASSIC_MODEL, true);
    ASSERT_TRUE(writeNetCDF(path, layout.file));
    std::vector<uint8_t> bytes = readBytes(path);
    // The record count follows the 4-byte format mark, with its low byte last, and the file was
    // written with 4 records.
    ASSERT_EQ(bytes[7], 4);  // four records
    std::fill(bytes.begin() + 4, bytes.begin() + 8, 0xFF);
    // A record: u, v and level (6 × 8 floats each) and the time (a double).
    const size_t record = 3 * 6 * 8 * 4 + 8;
    // Leaving the file whole keeps all 4 records. Cutting 292 bytes leaves a partial last record,
    // which is dropped, so 3 remain.
    for (const auto& [cut, steps] : {std::make_pair(size_t{0}, 4), std::make_pair(record / 2, 3)}) {
        writeBytes(path, std::vector<uint8_t>(bytes.begin(), bytes.end() - static_cast<long>(cut)));
        NetCDFReader reader;
        NetCDFField field;
        // The last step that remains is selected, and there v = −1 − (steps − 1) = −steps.
        ASSERT_TRUE(reader.open(path, {"", "", steps - 1, 0}, error) && reader.read(field, error))
            << error;
        EXPECT_EQ(field.time.count(), steps);
        EXPECT_EQ(field.v[0], -static_cast<float>(steps));
    }
}

// Whether a message holds only printable ASCII and the ellipsis that ends a shortened name: no
// stray bytes read past the end of a name.
bool plainText(std::string text)
{
    // Each ellipsis is removed first, because its UTF-8 bytes lie outside the printable range.
    for (size_t at = text.find("…"); at != std::string::npos; at = text.find("…"))
        text.erase(at, std::string("…").size());
    // With a signed char, non-ASCII bytes are negative and fail the first test. With an unsigned
    // char they fail the second.
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

// Names of 256 characters, the most a NetCDF name may have, are read whole from the classic
// formats. The library cannot read them back from a NetCDF-4 file (it keeps 256 characters of
// a longer name there, with stray bytes after them): such a file is refused, the entry named
// by its first characters.
TEST_F(NetCDFReaderTest, LongNamesAreReadWholeOrRefused)
{
    const std::string x(256, 'x');
    const std::string channel(256, 'c');
    for (int format : {NC_CLASSIC_MODEL, NC_64BIT_OFFSET, NC_64BIT_DATA, NC_NETCDF4}) {
        NcFile layout = smallField({-10.0, 0.0, 10.0}, format);
        // The lon dimension and its variable are both renamed to the 256-character name, and the
        // loop below renames every reference to lon in the variables' dimension lists.
        layout.dims[1].first = x;
        layout.variables[0].name = x;
        for (NcVariable& variable : layout.variables)
            std::replace(variable.dims.begin(), variable.dims.end(), std::string("lon"), x);
        // This adds a channel with a 256-character name on (lat, x), holding twelve values of 7.
        layout.add(channel, {"lat", x}, std::vector<double>(12, 7.0));
        NetCDFField field;
        const bool read = load(layout, field);
        // The message must be plain text whether the read succeeds or fails.
        EXPECT_TRUE(plainText(error)) << error;
        if (format == NC_NETCDF4) {
            EXPECT_FALSE(read);
            // A NetCDF-4 file is refused with a reason that shows the name by its first 40
            // characters and an ellipsis.
            EXPECT_NE(error.find("(\"" + std::string(40, 'x') + "…\") is longer than 255 characters"),
                      std::string::npos)
                << error;
            continue;
        }
        ASSERT_TRUE(read) << format << ": " << error;
        EXPECT_EQ(field.xName, x);
        ASSERT_EQ(field.channels.size(), 1u);
        EXPECT_EQ(field.channels[0].name, channel);
        // A refusal that lists every variable lists them whole.
        EXPECT_FALSE(load(layout, field, {"w", "v", 0, 0}));
        EXPECT_NE(error.find("(the file has: " + x + ", lat, u, v, " + channel + ")"),
                  std::string::npos)
            << error;
        EXPECT_TRUE(plainText(error)) << error;
    }
}

}  // namespace
}  // namespace Orv::Testing
