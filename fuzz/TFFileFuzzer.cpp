// libFuzzer target: the .tf reader, and the colour table built from what it accepts (in a
// headless GL context, which the transfer function's texture needs).
#include "render/OpenGL.h"

#include "render/HeadlessGLContext.h"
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
    static Orv::HeadlessGLContext context;
    if (!context.create()) {
        std::fprintf(stderr, "no headless GL context: %s\n", context.error().c_str());
        std::abort();
    }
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
