// libFuzzer target: the .tf reader, and the colour table built from what it accepts.
#include "tf/TFFile.h"
#include "tf/TransferFunction.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

Orv::TransferFunction* transfer = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    transfer = new Orv::TransferFunction();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<Orv::TFPoint> points;
    std::string reason;
    if (!Orv::parseTransferFunction(in, points, reason)) {
        if (reason.empty())
            std::abort();  // a refusal must say why
        return 0;
    }
    transfer->points = points;
    transfer->rebuildColorTable();
    return 0;
}
