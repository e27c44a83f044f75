// libFuzzer target: the effect-file parser (technique blocks, state assignments, uniforms).
#include "render/cg/EffectFileParser.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Orv::Cg::EffectFileParser parser("fuzz.cgfx");
    Orv::Cg::EffectDescription description;
    if (!parser.parse(std::string(reinterpret_cast<const char*>(data), size), description) &&
        parser.error().empty())
        std::abort();  // a refusal must say why
    return 0;
}
