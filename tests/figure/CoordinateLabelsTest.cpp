// Degree labels of map axes and the units that make a coordinate a longitude or a latitude.
#include "figure/CoordinateLabels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Orv::CoordinateKind;

// One row of the label table: the value, how it is read, the tick step and the expected text. The
// cases show that the step sets the decimals: 0.5 gives one, 0.25 gives two. The name becomes the
// generated test's name.
struct LabelCase {
    const char* name;
    double value;
    CoordinateKind kind;
    double step;
    const char* label;
};

// googletest prints a parameter through this overload, so a failure names the case instead of
// dumping the struct's bytes.
void PrintTo(const LabelCase& c, std::ostream* out)
{
    *out << c.name;
}

class CoordinateLabelTest : public ::testing::TestWithParam<LabelCase> {};

TEST_P(CoordinateLabelTest, Label)
{
    const LabelCase& c = GetParam();
    EXPECT_EQ(Orv::coordinateLabel(c.value, c.kind, c.step), c.label);
}

// Short aliases keep each table row on one line.
constexpr CoordinateKind lon = CoordinateKind::Longitude;
constexpr CoordinateKind lat = CoordinateKind::Latitude;
constexpr CoordinateKind plain = CoordinateKind::Plain;

// Longitudes wrap into one turn: 190 gives 170°W, -200 gives 160°E and 360 gives 0°. Both ±180
// give a bare "180°". Exact zero, even -0.0, has no letter, while -1e-12 at step 0.5 prints
// "0.0°", also with no S. Plain values get no degree sign, and 2e6 comes out in exponent form.
INSTANTIATE_TEST_SUITE_P(
    Degrees, CoordinateLabelTest,
    ::testing::Values(LabelCase{"West", -60.0, lon, 30.0, "60\u00b0W"},
                      LabelCase{"East", 45.5, lon, 0.5, "45.5\u00b0E"},
                      LabelCase{"PrimeMeridian", 0.0, lon, 30.0, "0\u00b0"},
                      LabelCase{"NegativeZero", -0.0, lon, 30.0, "0\u00b0"},
                      LabelCase{"DateLine", 180.0, lon, 30.0, "180\u00b0"},
                      LabelCase{"DateLineFromWest", -180.0, lon, 30.0, "180\u00b0"},
                      LabelCase{"PastDateLineWraps", 190.0, lon, 10.0, "170\u00b0W"},
                      LabelCase{"FullTurnIsZero", 360.0, lon, 90.0, "0\u00b0"},
                      LabelCase{"BelowMinus180Wraps", -200.0, lon, 10.0, "160\u00b0E"},
                      LabelCase{"North", 30.0, lat, 15.0, "30\u00b0N"},
                      LabelCase{"South", -15.25, lat, 0.25, "15.25\u00b0S"},
                      LabelCase{"Equator", 0.0, lat, 10.0, "0\u00b0"},
                      LabelCase{"NoiseAtEquator", -1e-12, lat, 0.5, "0.0\u00b0"},
                      LabelCase{"PlainNumber", -2.5, plain, 0.5, "-2.5"},
                      LabelCase{"PlainLarge", 2e6, plain, 5e5, "2e+06"}),
    [](const auto& info) { return std::string(info.param.name); });

// Both plural and singular spellings are accepted, the letter and word forms, any case
// ("Degrees_East") and surrounding spaces. Bare "degrees", a west unit and trailing text
// ("degreesEast_x") all give Plain.
TEST(CoordinateUnitsTest, CFSpellingsOfDegreesEastAndNorth)
{
    for (const char* units : {"degrees_east", "degree_east", "degrees_E", "degree_E", "degreesE",
                              "degreeE", "Degrees_East", " degrees_east "})
        EXPECT_EQ(Orv::coordinateKindOfUnits(units), lon) << units;
    for (const char* units : {"degrees_north", "degree_north", "degrees_N", "degree_N", "degreesN",
                              "degreeN"})
        EXPECT_EQ(Orv::coordinateKindOfUnits(units), lat) << units;
    for (const char* units : {"", "m", "degrees", "degrees_west", "km", "K", "degreesEast_x"})
        EXPECT_EQ(Orv::coordinateKindOfUnits(units), plain) << units;
}

// The step follows the range: 360° gives 90°, 20° gives 5°, 60° of latitude gives 15°, and 2°
// gives 0.5. With a 0.5 step even a whole degree keeps a decimal ("44.0°N"). Ticks past 180 are
// labelled west, as in the Pacific case.
TEST(CoordinateTicksTest, MapAxesUseMapSteps)
{
    const Orv::Ticks world = Orv::coordinateTicks(-180.0, 180.0, lon);
    EXPECT_EQ(world.labels, (std::vector<std::string>{"180\u00b0", "90\u00b0W", "0\u00b0",
                                                       "90\u00b0E", "180\u00b0"}));
    const Orv::Ticks pacific = Orv::coordinateTicks(170.0, 190.0, lon);
    EXPECT_EQ(pacific.labels, (std::vector<std::string>{"170\u00b0E", "175\u00b0E", "180\u00b0",
                                                         "175\u00b0W", "170\u00b0W"}));
    const Orv::Ticks tropics = Orv::coordinateTicks(-30.0, 30.0, lat);
    EXPECT_EQ(tropics.labels, (std::vector<std::string>{"30\u00b0S", "15\u00b0S", "0\u00b0",
                                                         "15\u00b0N", "30\u00b0N"}));
    const Orv::Ticks small = Orv::coordinateTicks(44.0, 46.0, lat);
    EXPECT_EQ(small.labels.front(), "44.0\u00b0N");
    EXPECT_EQ(small.step, 0.5);
}

}  // namespace
