// A dataset with a hole of no data, as land or missing points leave in real fields: 33 × 17
// points over x 0 … 4, y 0 … 2 (a 512 × 256 raster), a uniform flow (1, 0.25), channel 1 a
// pressure in Pa rising from 100 000 at the left edge to 102 000 at the right, channel 2 tiny
// values (1e-6 · (1 + x)). The points i = 8 … 12, j = 4 … 12 (x 1 … 1.5, y 0.5 … 1.5) hold NaN
// in the velocity and in channel 1; channel 2 has data everywhere.
//
// Raster texel (u, v) lies at x = u / 128, file y = 2 − v / 128. A texel uses a hole point with
// a weight above 0 exactly when x lies in (0.875, 1.625) and y in (0.375, 1.625): columns
// 113 … 207 and rows 49 … 207 are no data, everything else has data.
//
// emptyStepSeries(): a NetCDF series in which whole steps are no data, as a field that starts
// late or a gap in the record leaves them.
#pragma once

#include "FlowTestData.h"
#include "NetCDFTestFile.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Orv::Testing {

struct NoDataFixture {
    static constexpr int dimX = 33;
    static constexpr int dimY = 17;
    static constexpr int holePoints = 5 * 9;
    // The texels that use a hole point (inclusive bounds).
    static constexpr int holeFirstColumn = 113;
    static constexpr int holeLastColumn = 207;
    static constexpr int holeFirstRow = 49;
    static constexpr int holeLastRow = 207;

    static bool inHole(int i, int j) { return i >= 8 && i <= 12 && j >= 4 && j <= 12; }

    static bool texelInHole(int u, int v)
    {
        return u >= holeFirstColumn && u <= holeLastColumn && v >= holeFirstRow &&
               v <= holeLastRow;
    }

    static float pressure(float x) { return 100000.0f + 500.0f * x; }

    // withHole false: the same dataset with data everywhere.
    static FlowDatasetContent content(bool withHole = true)
    {
        const std::vector<float> xs = evenly(dimX, 0.0f, 0.125f);
        const std::vector<float> ys = evenly(dimY, 0.0f, 0.125f);
        return datasetContent(xs, ys, false, 2, [xs, withHole](int i, int j, int e) {
            const float nan = std::numeric_limits<float>::quiet_NaN();
            const float x = xs[static_cast<size_t>(i)];
            const bool hole = withHole && inHole(i, j);
            switch (e) {
            case 0: return hole ? nan : 1.0f;
            case 1: return hole ? nan : 0.25f;
            case 2: return hole ? nan : 0.0f;
            case 3: return hole ? nan : pressure(x);
            default: return 1e-6f * (1.0f + x);
            }
        });
    }

    // The four six-hourly steps of sixHourlySeries (u = 1, v = 0.5 in m s-1, "level" = i + 10 t)
    // with _FillValue in every point of "level" at step emptyLevelStep and of u and v at step
    // emptyVelocityStep; every other step has data everywhere.
    static constexpr int emptyLevelStep = 1;
    static constexpr int emptyVelocityStep = 2;
    static NcFile emptyStepSeries()
    {
        NcFile file = sixHourlySeries([](int, int, int) { return 1.0; },
                                      [](int, int, int) { return 0.5; });
        constexpr double fill = -999.0;
        constexpr int stepPoints = 6 * 8;
        for (NcVariable& variable : file.variables) {
            const bool velocity = variable.name == "u" || variable.name == "v";
            if (!velocity && variable.name != "level")
                continue;
            const int empty = velocity ? emptyVelocityStep : emptyLevelStep;
            std::fill_n(variable.values.begin() + empty * stepPoints, stepPoints, fill);
            variable.attributes.push_back(number("_FillValue", {fill}));
            if (velocity)
                variable.attributes.push_back(text("units", "m s-1"));
        }
        return file;
    }
};

}  // namespace Orv::Testing
