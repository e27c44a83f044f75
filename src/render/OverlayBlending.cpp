/*
 * Installs the overlay blend factors, colour and alpha separately, in the current GL context.
 */
#include "render/OpenGL.h"

#include "render/OverlayBlending.h"

namespace Orv {

void overlayBlending()
{
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace Orv
