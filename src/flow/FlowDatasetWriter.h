// Writes a flow dataset pair <base>.gri / <base>.dat in the format the loader reads: a 40-byte
// text header "SN4DB dimX dimY 1 numChannels 0 0.0" padded with spaces, the point records
// (x, y, z floats) and per point vx, vy, vz and the channel values, all little-endian floats in
// the same storage order. Used by the sample-data tool, the benchmark and the tests.
#pragma once

#include "flow/Point3.h"

#include <string>
#include <vector>

namespace Orv {

struct FlowDatasetContent {
    int dimX = 0;
    int dimY = 0;
    int numChannels = 0;
    std::vector<Point3> points;  // dimX · dimY, storage order
    std::vector<float> values;   // dimX · dimY · (numChannels + 3), grouped by point
};

// The 40-byte header text for these sizes.
std::string flowHeader(int dimX, int dimY, int dimZ, int numChannels);

// Returns false with a reason when the content is inconsistent or a file cannot be written.
bool writeFlowDataset(const std::string& base, const FlowDatasetContent& content,
                      std::string& error);

}  // namespace Orv
