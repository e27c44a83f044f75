// A rectangle from (−halfWidth, −1) to (halfWidth, 1) with texture coordinates (0, 0) at its
// lower left and (1, 1) at its upper right, drawn in immediate mode: what effect tests and
// benchmarks shade a channel onto.
#pragma once

#include "render/OpenGL.h"

namespace Orv::Testing {

inline void drawTexturedRectangle(float halfWidth)
{
    glBegin(GL_POLYGON);
    glTexCoord2f(0, 0);
    glVertex3f(-halfWidth, -1, 0);
    glTexCoord2f(1, 0);
    glVertex3f(halfWidth, -1, 0);
    glTexCoord2f(1, 1);
    glVertex3f(halfWidth, 1, 0);
    glTexCoord2f(0, 1);
    glVertex3f(-halfWidth, 1, 0);
    glEnd();
}

}  // namespace Orv::Testing
