#include "render/OpenGL.h"

#include "render/Effect.h"

#include "render/EffectManager.h"

namespace Orv {

Effect::Effect(const std::string& path, CGcontext* context)
{
    // Every step runs even when an earlier one failed, so each failure is logged where it
    // shows.
    const std::string situation = "Error in " + path;
    cgEffect = cgCreateEffectFromFile(*context, path.c_str(), nullptr);
    EffectManager::checkError(situation, context);

    for (CGtechnique t = cgGetFirstTechnique(cgEffect); t != nullptr; t = cgGetNextTechnique(t)) {
        if (cgValidateTechnique(t) != CG_FALSE) {
            technique = t;
            break;
        }
    }
    EffectManager::checkError(situation, context);

    for (CGparameter p = cgGetFirstEffectParameter(cgEffect); p != nullptr;
         p = cgGetNextParameter(p))
        parameters[cgGetParameterName(p)] = p;
    EffectManager::checkError(situation, context);
}

Effect::~Effect()
{
    if (cgEffect != nullptr)
        cgDestroyEffect(cgEffect);
}

}  // namespace Orv
