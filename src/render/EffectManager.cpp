/*
 * Keeps one Cg context for the whole process in a file-local holder. getContext creates it lazily,
 * and destroyContext frees it only once no effect remains in it. takeError turns Cg's last error
 * into a message, adding the compiler listing when there is one. checkError passes that message to
 * reportError. createEffect loads a file from the shader folder and then runs checkError.
 */
#include "render/OpenGL.h"

#include "render/EffectManager.h"

#include "base/ErrorReport.h"
#include "base/Folders.h"


namespace Orv {

namespace {

// Null until the first getContext and again after destroyContext, so a later getContext builds a
// fresh context.
CGcontext* contextHolder = nullptr;

}  // namespace

CGcontext* EffectManager::getContext()
{
    if (contextHolder == nullptr) {
        contextHolder = new CGcontext(cgCreateContext());
        cgGLRegisterStates(*contextHolder);
        cgSetParameterSettingMode(*contextHolder, CG_DEFERRED_PARAMETER_SETTING);
        cgGLSetManageTextureParameters(*contextHolder, CG_TRUE);
    }
    return contextHolder;
}

void EffectManager::destroyContext()
{
    // A context that still holds any effect is left alone.
    if (contextHolder == nullptr || cgGetFirstEffect(*contextHolder) != nullptr)
        return;
    cgDestroyContext(*contextHolder);
    delete contextHolder;
    contextHolder = nullptr;
}

std::string EffectManager::takeError(const std::string& situation, CGcontext* context)
{
    CGerror error = CG_NO_ERROR;
    const char* text = cgGetLastErrorString(&error);
    if (error == CG_NO_ERROR)
        return "";
    std::string message = "EffectManager - " + situation + ": " + (text != nullptr ? text : "");
    if (error == CG_COMPILER_ERROR) {
        // With a null context no listing is appended, even for a compile error.
        const char* listing = context != nullptr ? cgGetLastListing(*context) : nullptr;
        if (listing != nullptr)
            message += listing;
    }
    return message;
}

bool EffectManager::checkError(const std::string& situation, CGcontext* context)
{
    const std::string message = takeError(situation, context);
    if (message.empty())
        return false;
    reportError(message);
    return true;
}

Effect* EffectManager::createEffect(const std::string& fileName, CGcontext* context)
{
    auto* effect = new Effect(resourcePath(shaderFolder + fileName), context);
    // The check only reports; the effect is returned whether or not loading failed.
    checkError("Error in " + fileName, context);
    return effect;
}

}  // namespace Orv
