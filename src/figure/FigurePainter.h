// Draws a figure's annotations (title, colour legend, axes, arrow key) with cairo and Pango
// into any cairo context: an image for the window and the picture export, an SVG or a PDF
// surface for vector figures. Everything is drawn in device pixels of the image the layout
// was made for (cairo's user space as the caller set it, normally the identity), so the same
// calls give the same figure on every surface.
//
// Text is DejaVu Sans (fontconfig) at sizes from the layout's scale, laid out without hinting
// and with unrounded glyph positions, so an export twice the size is the same figure at twice
// the resolution and the PDF matches the picture.
//
// The legend's colour bar is drawn over a grey-and-white checkerboard rather than over white:
// a colour table that fades to transparent must not look like one that fades to white, and a
// checkerboard is what readers know as "transparent". An opaque table hides it completely.
#pragma once

#include "figure/FigureAnnotations.h"
#include "figure/FigureLayout.h"

#include <cairo.h>

#include <string>

namespace Orv {

// The layout of the annotations in a width × height image, with the tick labels measured in
// the fonts they will be drawn in.
FigureLayout layoutAnnotations(const FigureAnnotations& annotations, int width, int height);

// Draws the annotations as `layout` places them. Paints the background everywhere outside the
// domain and leaves the domain untouched; draws nothing when no annotation is on.
void paintAnnotations(cairo_t* cr, const FigureAnnotations& annotations, const FigureLayout& layout);

// One arrow from tail to tip: a stroked shaft of shaftWidth pixels and a filled head (a
// quarter of the length, at least three shaft widths, at most half the length).
void paintArrow(cairo_t* cr, double tailX, double tailY, double tipX, double tipY,
                double shaftWidth, const FigureColour& colour);

// "name (units)", "name", "(units)" or "".
std::string titleWithUnits(const std::string& name, const std::string& units);

}  // namespace Orv
