// orvanel-make-netcdf FOLDER: writes NetCDF versions of the two real fields of data/flowdata,
// read from their .gri/.dat pairs in FOLDER, beside them:
// - gfs_wind_global_1deg.nc (NetCDF-4, deflated): eastward_wind u, northward_wind v and
//   wind_speed on lat (90 … −90, north to south as the GFS source stores it) × lon, with a time
//   dimension of one entry (the model run, 2017-10-20 20:00 UTC). The source's 90°N row holds
//   no values (stored as 0 in the .dat): it becomes _FillValue.
// - pop_ocean_currents_south_atlantic.nc (64-bit offset classic): eastward and northward sea
//   water velocity and potential temperature on the uneven lat × lon grid, at a depth level of
//   one entry (z_t = 500.6 cm). Land (mask channel 0) is _FillValue for every variable, and the
//   temperature also where its T grid has no value (stored as exactly 0 in the .dat).
// - storm_track.nc (NetCDF-4, deflated): the project's own analytic time series, a tropical
//   cyclone that travels west-north-west, recurves into the westerlies, deepens and fills
//   again, over 64 six-hourly steps on a 36 × 33 one-degree grid (no .gri/.dat source).
// Every variable carries CF attributes (standard_name, long_name, units); lat and lon are
// coordinate variables in degrees_north and degrees_east.
#include "flow/GridFileHeader.h"
#include "flow/Point3.h"

#include <netcdf.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

using Orv::GridFileHeader;
using Orv::Point3;

// Marks points with no data in the wind and ocean variables; each of those variables gets it as
// its _FillValue attribute, so readers mask it rather than plot it.
constexpr float fill = -9999.0f;

// A dataset pair in the loader's format: its header, points and values per point.
struct Pair {
    GridFileHeader header;
    std::vector<Point3> points;
    std::vector<float> values;
    // Each point holds numChannels + 3 floats, the three velocity components first and the scalar
    // channels after them, so element 3 is the first channel.
    int perPoint() const { return header.numChannels + 3; }
    // Points are x-fastest (readPair rejects other layouts), so point (i, j) is j·dimX + i. With
    // dimX 4 and perPoint 5, (2, 1, element 3) reads point 6 and index 6·5 + 3 = 33.
    float value(int i, int j, int element) const
    {
        const size_t point = static_cast<size_t>(j) * static_cast<size_t>(header.dimX) + i;
        return values[point * static_cast<size_t>(perPoint()) + static_cast<size_t>(element)];
    }
};

// Reads the header and points from base.gri and the per-point floats from base.dat. Returns false
// after printing why if either is short, the header fails to parse, the grid is not flat (dimZ 1),
// or the points are not x-fastest.
bool readPair(const std::string& base, Pair& pair)
{
    std::ifstream gri(base + ".gri", std::ios::binary);
    // One spare zeroed byte keeps the header text terminated for parse.
    char text[GridFileHeader::size + 1] = {};
    gri.read(text, GridFileHeader::size);
    std::string error;
    if (!gri || !pair.header.parse(text, error) || pair.header.dimZ != 1) {
        std::cerr << "orvanel-make-netcdf: cannot read the header of " << base << ".gri " << error
                  << std::endl;
        return false;
    }
    // A single layer, so dimX · dimY points; the points follow the header directly in the .gri.
    const size_t count = static_cast<size_t>(pair.header.dimX) * pair.header.dimY;
    pair.points.resize(count);
    gri.read(reinterpret_cast<char*>(pair.points.data()),
             static_cast<std::streamsize>(count * sizeof(Point3)));
    pair.values.resize(count * static_cast<size_t>(pair.perPoint()));
    std::ifstream dat(base + ".dat", std::ios::binary);
    dat.read(reinterpret_cast<char*>(pair.values.data()),
             static_cast<std::streamsize>(pair.values.size() * sizeof(float)));
    // A short read on either stream leaves it failed, so this one test covers both files.
    if (!gri || !dat) {
        std::cerr << "orvanel-make-netcdf: " << base << ".gri/.dat are shorter than their header says"
                  << std::endl;
        return false;
    }
    // The loader's layout: x-fastest, first point smallest.
    if (pair.points[0].y != pair.points[1].y) {
        std::cerr << "orvanel-make-netcdf: " << base << " is not stored x-fastest" << std::endl;
        return false;
    }
    return true;
}

// A thin writer: stops at the first library error and names it.
class Writer {
public:
    // NC_CLOBBER replaces any existing file of that name; format picks NetCDF-4 or a classic
    // variant.
    bool create(const std::string& path, int format)
    {
        this->path = path;
        return check(nc_create(path.c_str(), NC_CLOBBER | format, &ncid), "create");
    }
    // Returns -1 when the library refuses the dimension; the error is then recorded and reported
    // by close.
    int dim(const char* name, size_t length)
    {
        int id = -1;
        check(nc_def_dim(ncid, name, length, &id), name);
        return id;
    }
    // Deflation uses shuffle and level 5. Callers pass true only for NetCDF-4 files, since the
    // classic formats cannot store compressed variables.
    int var(const char* name, nc_type type, std::vector<int> dims, bool deflate)
    {
        int id = -1;
        check(nc_def_var(ncid, name, type, static_cast<int>(dims.size()), dims.data(), &id), name);
        if (deflate)
            check(nc_def_var_deflate(ncid, id, 1, 1, 5), name);
        return id;
    }
    void text(int var, const char* name, const std::string& value)
    {
        check(nc_put_att_text(ncid, var, name, value.size(), value.c_str()), name);
    }
    // Must be called before endDefinitions, as attributes are set in define mode.
    void fillValue(int var)
    {
        check(nc_put_att_float(ncid, var, "_FillValue", NC_FLOAT, 1, &fill), "_FillValue");
    }
    // Leaves define mode; every dim, var and attribute call must come before this and every value
    // write after it.
    void endDefinitions() { check(nc_enddef(ncid), "enddef"); }
    void floats(int var, const std::vector<float>& values)
    {
        check(nc_put_var_float(ncid, var, values.data()), "values");
    }
    void doubles(int var, const std::vector<double>& values)
    {
        check(nc_put_var_double(ncid, var, values.data()), "values");
    }
    // The file is closed even after an earlier error; false if any call since create failed.
    bool close()
    {
        const bool closed = check(nc_close(ncid), "close");
        return ok && closed;
    }

private:
    // Only the first failure is printed, because later calls often fail as a consequence of it.
    // Calls after a failure still run; only close reports the outcome.
    bool check(int status, const std::string& what)
    {
        if (status != NC_NOERR && ok) {
            std::cerr << "orvanel-make-netcdf: " << path << ": " << what << ": "
                      << nc_strerror(status) << std::endl;
            ok = false;
        }
        return status == NC_NOERR;
    }
    std::string path;
    int ncid = -1;
    bool ok = true;
};

// Sets the three CF attributes that every data variable in these files carries.
void describe(Writer& file, int var, const char* standardName, const char* longName,
              const char* units)
{
    file.text(var, "standard_name", standardName);
    file.text(var, "long_name", longName);
    file.text(var, "units", units);
}

// The history attribute names the source pair by base so each file records where it came from.
void globalAttributes(Writer& file, const std::string& title, const std::string& source,
                      const std::string& base)
{
    file.text(NC_GLOBAL, "Conventions", "CF-1.8");
    file.text(NC_GLOBAL, "title", title);
    file.text(NC_GLOBAL, "source", source);
    file.text(NC_GLOBAL, "history",
              "written by orvanel-make-netcdf from " + base + ".gri/.dat; see SOURCES.md");
}

// Coordinate variables share their dimension's name, are never deflated and carry an axis instead
// of a long_name.
int coordinate(Writer& file, int dim, const char* name, const char* standardName,
               const char* units, const char* axis)
{
    const int var = file.var(name, NC_FLOAT, {dim}, false);
    file.text(var, "standard_name", standardName);
    file.text(var, "units", units);
    file.text(var, "axis", axis);
    return var;
}

// Writes u, v and speed from the pair's first two velocity components and first channel, flipping
// the rows so latitude runs north to south. Any point whose u and v are both exactly 0 is written
// as fill in all three variables.
bool writeWind(const std::string& folder)
{
    const std::string base = folder + "/gfs_wind_global_1deg";
    Pair pair;
    if (!readPair(base, pair))
        return false;
    const int nx = pair.header.dimX;
    const int ny = pair.header.dimY;
    Writer file;
    // create has already printed the error if this fails.
    if (!file.create(base + ".nc", NC_NETCDF4))
        return false;
    globalAttributes(file, "Global wind (NOAA GFS, 1 degree)",
                     "NOAA/NCEP GFS model output (public domain), via leaflet-velocity-ts 1.2.0 "
                     "demo data (MIT)",
                     "gfs_wind_global_1deg");
    // A time dimension of length 1 so the variables are shaped time × lat × lon, like time series.
    const int timeDim = file.dim("time", 1);
    const int latDim = file.dim("lat", static_cast<size_t>(ny));
    const int lonDim = file.dim("lon", static_cast<size_t>(nx));
    const int time = file.var("time", NC_DOUBLE, {timeDim}, false);
    describe(file, time, "time", "model reference time", "hours since 2017-10-20 20:00:00");
    file.text(time, "calendar", "standard");
    const int lat = coordinate(file, latDim, "lat", "latitude", "degrees_north", "Y");
    const int lon = coordinate(file, lonDim, "lon", "longitude", "degrees_east", "X");
    // Per variable: name, standard_name, long_name, units.
    const char* names[3][4] = {
        {"u", "eastward_wind", "U component of wind", "m s-1"},
        {"v", "northward_wind", "V component of wind", "m s-1"},
        {"speed", "wind_speed", "wind speed", "m s-1"},
    };
    int vars[3];
    for (int k = 0; k < 3; ++k) {
        // Dimension order time, lat, lon means lon varies fastest, matching the value loops below.
        vars[k] = file.var(names[k][0], NC_FLOAT, {timeDim, latDim, lonDim}, true);
        describe(file, vars[k], names[k][1], names[k][2], names[k][3]);
        file.fillValue(vars[k]);
    }
    file.endDefinitions();
    file.doubles(time, {0.0});
    // North to south, as the source grid runs.
    std::vector<float> lats;
    std::vector<float> lons;
    // Points run from the smallest y upwards, so walking j downwards lists latitudes from largest
    // to smallest; the value loops below walk rows in the same order so each row lines up with its
    // lat.
    for (int j = ny - 1; j >= 0; --j)
        lats.push_back(pair.points[static_cast<size_t>(j) * nx].y);
    for (int i = 0; i < nx; ++i)
        lons.push_back(pair.points[static_cast<size_t>(i)].x);
    file.floats(lat, lats);
    file.floats(lon, lons);
    // Source elements for u, v and speed: the two velocity components, then channel 0 at element
    // 3.
    const int elements[3] = {0, 1, 3};
    int missing = 0;
    for (int k = 0; k < 3; ++k) {
        std::vector<float> values;
        for (int j = ny - 1; j >= 0; --j) {
            for (int i = 0; i < nx; ++i) {
                // No wind at all is the source's placeholder for the row it lacks.
                const bool absent = pair.value(i, j, 0) == 0.0f && pair.value(i, j, 1) == 0.0f;
                // Counted in the first pass only, so each point is counted once though the loop
                // runs three times.
                missing += k == 0 && absent;
                values.push_back(absent ? fill : pair.value(i, j, elements[k]));
            }
        }
        file.floats(vars[k], values);
    }
    std::cout << base << ".nc: " << nx << " x " << ny << ", " << missing << " points without data"
              << std::endl;
    // Any failed write since create shows up here.
    return file.close();
}

// Writes the pair's first two velocity components as urot and vrot and channel 0 as t, on rows
// kept south to north. Channel 1 is a land mask: where it is 0 all three variables are fill, and t
// is also fill where channel 0 is exactly 0.
bool writeOcean(const std::string& folder)
{
    const std::string base = folder + "/pop_ocean_currents_south_atlantic";
    Pair pair;
    if (!readPair(base, pair))
        return false;
    const int nx = pair.header.dimX;
    const int ny = pair.header.dimY;
    Writer file;
    // 64-bit offset format, so var is called with deflate false below.
    if (!file.create(base + ".nc", NC_64BIT_OFFSET))
        return false;
    globalAttributes(file, "South Atlantic ocean currents (CESM POP, time mean)",
                     "NCAR Command Language example data pop.nc (UCAR BSD-style licence, see "
                     "LICENSE-UCAR.txt)",
                     "pop_ocean_currents_south_atlantic");
    const int depthDim = file.dim("z_t", 1);
    const int latDim = file.dim("lat", static_cast<size_t>(ny));
    const int lonDim = file.dim("lon", static_cast<size_t>(nx));
    const int depth = file.var("z_t", NC_FLOAT, {depthDim}, false);
    describe(file, depth, "depth", "depth from surface to midpoint of layer", "cm");
    file.text(depth, "positive", "down");
    file.text(depth, "axis", "Z");
    const int lat = coordinate(file, latDim, "lat", "latitude", "degrees_north", "Y");
    const int lon = coordinate(file, lonDim, "lon", "longitude", "degrees_east", "X");
    const char* names[3][4] = {
        {"urot", "eastward_sea_water_velocity", "zonal velocity", "cm s-1"},
        {"vrot", "northward_sea_water_velocity", "meridional velocity", "cm s-1"},
        {"t", "sea_water_potential_temperature", "potential temperature", "degC"},
    };
    int vars[3];
    for (int k = 0; k < 3; ++k) {
        // Uncompressed, as this classic format requires.
        vars[k] = file.var(names[k][0], NC_FLOAT, {depthDim, latDim, lonDim}, false);
        describe(file, vars[k], names[k][1], names[k][2], names[k][3]);
        file.fillValue(vars[k]);
    }
    file.endDefinitions();
    const float depthValue = 500.6f;
    file.floats(depth, {depthValue});
    std::vector<float> lats;
    std::vector<float> lons;
    // Rows stay in stored order here, so latitude ascends, unlike the wind file.
    for (int j = 0; j < ny; ++j)
        lats.push_back(pair.points[static_cast<size_t>(j) * nx].y);
    for (int i = 0; i < nx; ++i)
        lons.push_back(pair.points[static_cast<size_t>(i)].x);
    file.floats(lat, lats);
    file.floats(lon, lons);
    int land = 0;
    int noTemperature = 0;
    for (int k = 0; k < 3; ++k) {
        std::vector<float> values;
        for (int j = 0; j < ny; ++j) {
            for (int i = 0; i < nx; ++i) {
                // Element 4 is channel 1, the mask.
                const bool isLand = pair.value(i, j, 4) == 0.0f;
                // Temperature is element 3, channel 0; an exact 0 there marks a T grid point
                // without a value.
                const bool absent = isLand || (k == 2 && pair.value(i, j, 3) == 0.0f);
                land += k == 0 && isLand;
                // Land points are also absent for t, so this counts every fill point in t,
                // including land.
                noTemperature += k == 2 && absent;
                // k 0 and 1 read velocity elements 0 and 1; k 2 reads element 3.
                values.push_back(absent ? fill : pair.value(i, j, k == 2 ? 3 : k));
            }
        }
        file.floats(vars[k], values);
    }
    std::cout << base << ".nc: " << nx << " x " << ny << ", " << land << " land points, "
              << noTemperature << " without temperature" << std::endl;
    return file.close();
}

// The storm's centre (degrees) and strength at s = 0 … 1 of its life.
struct StormState {
    double lon;
    double lat;
    double maxWind;  // m s-1, at the radius of maximum wind
};

// Track and strength for s in 0…1. s = 0 gives (−60, 17) and 18 m s-1; s = 0.5 gives (−61.5, 30)
// and 58; s = 1 gives (−50, 43) and 18. Longitude is furthest west at s = 16/52 ≈ 0.31.
StormState stormAt(double s)
{
    const double pi = 3.14159265358979323846;
    // West-north-west first, turning north and then north-east about a third of the way.
    const double lon = -60.0 - 16.0 * s + 26.0 * s * s;
    const double lat = 17.0 + 26.0 * s;
    // sin(πs) is non-negative only for s in 0…1; outside it the fractional power gives NaN, which
    // is why callers clamp s.
    const double maxWind = 18.0 + 40.0 * std::pow(std::sin(pi * s), 1.5);
    return {lon, lat, maxWind};
}

// Computes four variables on a 36 × 33 grid (15…47 °N, −80…−45 °E) at 64 times six hours apart.
// Each point sums the vortex's rotation and inflow, half the track's motion and half a background
// flow. No _FillValue is set because every point gets a value.
bool writeStorm(const std::string& folder)
{
    const std::string path = folder + "/storm_track.nc";
    constexpr int nx = 36;
    constexpr int ny = 33;
    constexpr int steps = 64;
    const double degree = 3.14159265358979323846 / 180.0;
    Writer file;
    if (!file.create(path, NC_NETCDF4))
        return false;
    file.text(NC_GLOBAL, "Conventions", "CF-1.8");
    file.text(NC_GLOBAL, "title", "Analytic recurving tropical cyclone (Orvanel sample)");
    file.text(NC_GLOBAL, "source",
              "Orvanel's own analytic field: a Rankine-like vortex (tangential wind growing "
              "linearly to the radius of maximum wind, falling as r^-0.6 beyond) carried along "
              "a parabolic track in a steering flow; pressure from a Holland-like profile");
    file.text(NC_GLOBAL, "history", "written by orvanel-make-netcdf; see SOURCES.md");
    const int timeDim = file.dim("time", steps);
    const int latDim = file.dim("lat", ny);
    const int lonDim = file.dim("lon", nx);
    const int time = file.var("time", NC_DOUBLE, {timeDim}, false);
    describe(file, time, "time", "time", "hours since 2026-09-01 00:00:00");
    file.text(time, "calendar", "standard");
    file.text(time, "axis", "T");
    const int lat = coordinate(file, latDim, "lat", "latitude", "degrees_north", "Y");
    const int lon = coordinate(file, lonDim, "lon", "longitude", "degrees_east", "X");
    const char* names[4][4] = {
        {"u10", "eastward_wind", "10 metre U wind component", "m s-1"},
        {"v10", "northward_wind", "10 metre V wind component", "m s-1"},
        {"speed", "wind_speed", "10 metre wind speed", "m s-1"},
        {"msl", "air_pressure_at_mean_sea_level", "mean sea level pressure", "hPa"},
    };
    int vars[4];
    for (int k = 0; k < 4; ++k) {
        // Deflated, since this is a NetCDF-4 file.
        vars[k] = file.var(names[k][0], NC_FLOAT, {timeDim, latDim, lonDim}, true);
        describe(file, vars[k], names[k][1], names[k][2], names[k][3]);
    }
    file.endDefinitions();
    std::vector<double> hours;
    for (int t = 0; t < steps; ++t)
        hours.push_back(6.0 * t);
    file.doubles(time, hours);
    std::vector<float> lats;
    std::vector<float> lons;
    for (int j = 0; j < ny; ++j)
        lats.push_back(static_cast<float>(15 + j));
    for (int i = 0; i < nx; ++i)
        lons.push_back(static_cast<float>(-80 + i));
    file.floats(lat, lats);
    file.floats(lon, lons);
    std::vector<float> values[4];
    for (int t = 0; t < steps; ++t) {
        // s runs from 0 at the first step to exactly 1 at step 63.
        const double s = t / static_cast<double>(steps - 1);
        const StormState storm = stormAt(s);
        // The track's own speed (m s-1) steers the vortex; one degree is 111.2 km.
        const double ds = 1.0 / (steps - 1);
        // Clamped so stormAt never sees s outside 0…1; at the two ends the difference becomes
        // one-sided.
        const StormState next = stormAt(std::min(1.0, s + ds));
        const StormState before = stormAt(std::max(0.0, s - ds));
        // Seconds between the two sampled states: 12 hours (43200 s) inside the series, 6 hours
        // (21600 s) at the first and last step, where one side is clamped.
        const double span =
            (std::min(1.0, s + ds) - std::max(0.0, s - ds)) * (steps - 1) * 6.0 * 3600.0;
        // Degrees of longitude shrink by cos(latitude), taken at the storm's latitude, to get
        // metres.
        const double steerU =
            (next.lon - before.lon) * 111.2e3 * std::cos(storm.lat * degree) / span;
        const double steerV = (next.lat - before.lat) * 111.2e3 / span;
        const double radius = 1.3;  // degrees, radius of maximum wind
        // At peak strength 58² / 38 ≈ 88.5 hPa, a central pressure near 923.5 hPa; at the ends 18²
        // / 38 ≈ 8.5 hPa.
        const double deficit = storm.maxWind * storm.maxWind / 38.0;  // hPa
        for (int j = 0; j < ny; ++j) {
            for (int i = 0; i < nx; ++i) {
                const double la = lats[static_cast<size_t>(j)];
                const double lo = lons[static_cast<size_t>(i)];
                // Longitude offset scaled by cos of the point's latitude, so dx and dy are both
                // roughly degrees of latitude and r is a distance.
                const double dx = (lo - storm.lon) * std::cos(la * degree);
                const double dy = la - storm.lat;
                const double r = std::sqrt(dx * dx + dy * dy);
                const double ratio = r / radius;
                // Rises linearly to maxWind at r = 1.3°, then falls: at r = 2.6° it is 2^−0.6 ≈
                // 0.66 of maxWind. At r = 0 it is 0, and ex, ey are 0 there too.
                const double tangential =
                    storm.maxWind * (ratio < 1.0 ? ratio : std::pow(ratio, -0.6));
                // Anticlockwise, as a northern-hemisphere cyclone turns, with a little inflow.
                const double ex = r > 0.0 ? dx / r : 0.0;
                const double ey = r > 0.0 ? dy / r : 0.0;
                const double inflow = 0.25 * tangential;
                // Trade easterlies in the south, westerlies in the north.
                const double westerly = -6.0 + 14.0 * (la - 15.0) / 32.0;
                // (−ey, ex) is the anticlockwise tangent; −inflow·(ex, ey) points towards the
                // centre. The background is −6 m s-1 at 15 °N and +8 at 47 °N, zero near 28.7 °N.
                const double u = -tangential * ey - inflow * ex + 0.5 * steerU + 0.5 * westerly;
                const double v = tangential * ex - inflow * ey + 0.5 * steerV;
                // The full deficit at the centre, none far away.
                const double pressure =
                    1012.0 - deficit + deficit * (r > 0.0 ? std::exp(-std::pow(radius / r, 1.4)) : 0.0);
                // Pressure is 1012 − deficit at r = 0 and nears 1012 far out; at r = 1.3° the exp
                // term is e^−1, leaving about 63 % of the deficit.
                values[0].push_back(static_cast<float>(u));
                values[1].push_back(static_cast<float>(v));
                values[2].push_back(static_cast<float>(std::sqrt(u * u + v * v)));
                values[3].push_back(static_cast<float>(pressure));
            }
        }
    }
    // Each vector is ordered time, then lat, then lon, matching the variables' dimension order.
    for (int k = 0; k < 4; ++k)
        file.floats(vars[k], values[k]);
    std::cout << path << ": " << nx << " x " << ny << ", " << steps << " times" << std::endl;
    return file.close();
}

}  // namespace

// Exits 2 on wrong usage and 1 if any file failed.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: orvanel-make-netcdf FOLDER (the folder holding the real .gri/.dat "
                     "pairs; the .nc files are written beside them)"
                  << std::endl;
        return 2;
    }
    const std::string folder = argv[1];
    // All three writers run even if an earlier one fails, so one bad pair does not stop the
    // others.
    const bool wind = writeWind(folder);
    const bool ocean = writeOcean(folder);
    const bool storm = writeStorm(folder);
    return wind && ocean && storm ? 0 : 1;
}
