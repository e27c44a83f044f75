// The effect context shared by every effect of the program, effect loading from the shader
// folder and the report of runtime errors to the error report (base/ErrorReport).
#pragma once

#include "render/Effect.h"

#include <string>

namespace Orv {

class EffectManager {
public:
    EffectManager() = delete;

    // The process-wide holder of the shared context; the first call creates the context with
    // registered states, deferred parameter setting and managed textures.
    static CGcontext* getContext();
    // Destroys the shared context and empties the holder once no effect lives in it any more.
    // While one does (another window's canvas, a scene drawing offscreen) the context stays:
    // destroying it would free that effect beneath its owner.
    static void destroyContext();

    // Reports the most recent runtime error, if any, as "EffectManager - " + situation + ": " +
    // text, with the compiler listing appended for compile errors. True when it reported one.
    static bool checkError(const std::string& situation, CGcontext* context);
    // The same report as text, taken (the error is cleared) but not logged; empty when there
    // is none.
    static std::string takeError(const std::string& situation, CGcontext* context);

    // Loads resourcePath(shaderFolder + fileName); never null, even when loading failed.
    static Effect* createEffect(const std::string& fileName, CGcontext* context);
};

}  // namespace Orv
