/*
 * Writes a flow dataset as the .gri/.dat pair the loader reads: writeFlowDataset checks the
 * counts, builds the 40-byte header with flowHeader, writes it with the points to <base>.gri, then
 * the floats to <base>.dat, stopping with `error` at the first failure.
 */
#include "flow/FlowDatasetWriter.h"

#include <cstdio>
#include <fstream>

namespace Orv {

std::string flowHeader(int dimX, int dimY, int dimZ, int numChannels)
{
    char text[64];
    std::snprintf(text, sizeof text, "SN4DB %d %d %d %d %d %.1f", dimX, dimY, dimZ, numChannels, 0,
                  0.0);
    std::string header(text);
    // Spaces pad the text to 40 bytes; longer text is cut, and writeFlowDataset then refuses it
    // because the last byte is no longer a space.
    header.resize(40, ' ');
    return header;
}

bool writeFlowDataset(const std::string& base, const FlowDatasetContent& content,
                      std::string& error)
{
    const size_t pointCount = static_cast<size_t>(content.dimX) * static_cast<size_t>(content.dimY);
    // Each point has its three velocity components, then its channels: a 2 × 3 grid with one
    // channel needs 6 points and 24 values.
    if (content.points.size() != pointCount ||
        content.values.size() != pointCount * static_cast<size_t>(content.numChannels + 3)) {
        error = "point or value count does not match the dimensions";
        return false;
    }
    const std::string header = flowHeader(content.dimX, content.dimY, 1, content.numChannels);
    if (header.size() != 40 || header.back() != ' ') {
        error = "dimensions too large for the 40-byte header";
        return false;
    }
    std::ofstream grid(base + ".gri", std::ios::binary);
    grid.write(header.data(), 40);
    grid.write(reinterpret_cast<const char*>(content.points.data()),
               static_cast<std::streamsize>(pointCount * sizeof(Point3)));
    grid.close();
    // Checked after close, so a failed final flush counts too.
    if (!grid) {
        error = "cannot write " + base + ".gri";
        return false;
    }
    std::ofstream dat(base + ".dat", std::ios::binary);
    dat.write(reinterpret_cast<const char*>(content.values.data()),
              static_cast<std::streamsize>(content.values.size() * sizeof(float)));
    dat.close();
    if (!dat) {
        error = "cannot write " + base + ".dat";
        return false;
    }
    return true;
}

}  // namespace Orv
