/*
 * Reads the painted canvas back as float RGBA and looks up pixels in it by top-left coordinates or
 * by fractions of the domain. readCanvas stores the size, the domain rectangle and its camera with
 * the pixels, and atDomain needs all three to map a domain point through the camera onto a pixel.
 */
#include "render/OpenGL.h"

#include "CanvasPicture.h"

#include "app/GLCanvas.h"

namespace Orv::Testing {

Rgb CanvasPicture::at(int x, int y) const
{
    // GL returns the bottom row first, so row y from the top is stored row height-1-y: in a
    // 400-high picture y=0 reads row 399.
    const size_t k = (static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) +
                      static_cast<size_t>(x)) * 4;
    return {rgba[k], rgba[k + 1], rgba[k + 2]};
}

Rgb CanvasPicture::atDomain(float u, float v) const
{
    const float a = view.datasetAspect;
    const float wx = -a + 2.0f * a * u;
    const float wy = -1.0f + 2.0f * v;
    const int x = domain.x + static_cast<int>((wx - view.left) / (view.right - view.left) *
                                              static_cast<float>(domain.width));
    const int y = domain.y + static_cast<int>((view.top - wy) / (view.top - view.bottom) *
                                              static_cast<float>(domain.height));
    return at(x, y);
}

CanvasPicture readCanvas(GLCanvas& canvas)
{
    CanvasPicture picture;
    canvas.GetClientSize(&picture.width, &picture.height);
    canvas.makeCurrent();
    picture.view = canvas.scene->domainCamera(picture.width, picture.height, picture.domain);
    canvas.render();
    glFinish();
    picture.rgba.assign(static_cast<size_t>(picture.width) * picture.height * 4, 0.0f);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, picture.width, picture.height, GL_RGBA, GL_FLOAT, picture.rgba.data());
    return picture;
}

}  // namespace Orv::Testing
