/*
 * Draws annotations into an ARGB32 cairo surface and converts it to straight RGBA bytes. The
 * layout is computed once, painted from, and kept for layout(). update does no work when the size
 * and the annotations equal the last call's.
 */
#include "figure/AnnotationImage.h"

#include "figure/CairoImage.h"
#include "figure/FigurePainter.h"

#include <cairo.h>

namespace Orv {

bool AnnotationImage::update(const FigureAnnotations& annotations, int width, int height)
{
    if (valid && width == pictureWidth && height == pictureHeight && annotations == drawn)
        return false;
    drawn = annotations;
    pictureWidth = width;
    pictureHeight = height;
    valid = true;
    // The new state is stored before this check, so calling again with the same non-positive size
    // returns false.
    if (width <= 0 || height <= 0) {
        pixels.clear();
        placed = FigureLayout{};
        return true;
    }
    placed = layoutAnnotations(annotations, width, height);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    paintAnnotations(cr, annotations, placed);
    cairo_destroy(cr);
    pixels = rgbaFromCairoImage(surface);
    cairo_surface_destroy(surface);
    return true;
}

}  // namespace Orv
