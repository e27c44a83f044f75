// One loaded effect file: its runtime handle, the technique and pass in use and its parameters
// by name. Drawing code uses the fields directly:
//   1. t = cgGetNamedTechnique(cgEffect, name); if cgValidateTechnique(t), technique = t;
//   2. set each parameter through parameters[name] (an undeclared name adds a null entry,
//      and the set call then fails; the next EffectManager::checkError reports it);
//   3. pass = cgGetFirstPass(technique); cgSetPassState(pass); draw; cgResetPassState(pass).
#pragma once

#include "render/cg/CgRuntime.h"

#include <map>
#include <string>

namespace Orv {

class Effect {
public:
    // Loads the file at path into the context the holder keeps, logging every runtime error on
    // the way; the effect exists even when loading failed (cgEffect null or no technique
    // validates). Callers use EffectManager::createEffect.
    Effect(const std::string& path, CGcontext* context);
    // Must run before the shared context is destroyed.
    virtual ~Effect();
    Effect(const Effect&) = delete;
    Effect& operator=(const Effect&) = delete;

    // Null when the file could not be read or parsed.
    CGeffect cgEffect = nullptr;
    // The technique drawn with: the first that validated at load, later the last named one
    // that validated. Null while none has.
    CGtechnique technique = nullptr;
    // The pass set by the last draw; written by the drawing code before use.
    CGpass pass = nullptr;
    // Every parameter the file declares, filled at load.
    std::map<std::string, CGparameter> parameters;
};

}  // namespace Orv
