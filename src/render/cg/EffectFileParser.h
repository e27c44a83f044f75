// Reads the text of an effect file (format: docs/effects.md) into an EffectDescription: the
// top-level uniforms become the parameters, the technique blocks are taken out of the GLSL and
// read into techniques, passes and state assignments.
#pragma once

#include "render/cg/EffectDescription.h"

#include <string>

namespace Orv::Cg {

class EffectFileParser {
public:
    // path only names the file in messages.
    explicit EffectFileParser(std::string path);

    // False with error() set ("<path>(<line>): <what>") when the text is malformed.
    bool parse(const std::string& text, EffectDescription& description);
    const std::string& error() const { return message; }

private:
    std::string path;
    std::string message;
};

}  // namespace Orv::Cg
