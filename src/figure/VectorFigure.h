// A figure as an SVG or a PDF file: the channel picture, the streamlines and arrows as vector
// paths, and the annotations (title, legend, axes, arrow key) drawn by the same painter as the
// window's picture. Coordinates are the pixels of the figure image (origin top left, y down);
// one pixel is one SVG px and one PDF point, so a 1024 × 721 figure prints 1024 × 721 pt.
//
// What each part becomes:
// - the picture: one embedded RGBA image at its own resolution, scaled into the domain;
// - a polyline: one stroked path per run of segments of the same width (round caps and joins,
//   so the runs of a tapered line meet without gaps);
// - an arrow: a stroked shaft and a filled head, centred on its position;
// - text: cairo's SVG surface (1.16) writes glyph outlines (<symbol> paths placed by <use>),
//   not <text>, so the SVG's labels are shapes; the PDF keeps them as text in an embedded
//   subset of DejaVu Sans (searchable, selectable).
// Lines and arrows are clipped to the domain, as the picture clips them.
#pragma once

#include "figure/FigureAnnotations.h"

#include <cairo.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Orv {

struct FigurePolyline {
    std::vector<std::array<float, 2>> points;  // figure pixels
    FigureColour colour;
    float width = 1.0f;  // pixels
    // Empty, or one width per segment (points.size() − 1) for a tapered line.
    std::vector<float> segmentWidths;
};

struct FigureArrow {
    std::array<float, 2> position{};   // centre of the arrow, figure pixels
    std::array<float, 2> direction{};  // any length; a zero direction draws nothing
    float length = 10.0f;              // tail to tip, pixels
    float width = 1.5f;                // shaft, pixels
    FigureColour colour;
    float opacity = 1.0f;  // multiplies colour.a
};

struct VectorFigureContent {
    int width = 0;   // figure, pixels
    int height = 0;
    // The channel picture for the domain: pictureWidth × pictureHeight × 4 bytes, straight
    // RGBA, top row first; none when empty.
    std::vector<std::uint8_t> picture;
    int pictureWidth = 0;
    int pictureHeight = 0;
    std::vector<FigurePolyline> polylines;
    std::vector<FigureArrow> arrows;
    FigureAnnotations annotations;
};

enum class VectorFormat { Unknown, Svg, Pdf };

// By the file name's extension, in any case (".svg", ".PDF").
VectorFormat vectorFormatOf(const std::string& path);

// Draws the whole figure into cr (picture, lines, arrows, annotations), in figure pixels: the
// same drawing the files hold, for any cairo surface.
void drawVectorFigure(cairo_t* cr, const VectorFigureContent& content);

// Writes the figure to path as SVG or PDF (by its extension), through a temporary file beside
// it that is renamed over it (replaceFile). False and "cannot write <path>: <reason>" on
// failure; an existing file is then left as it was.
bool writeVectorFigure(const std::string& path, const VectorFigureContent& content,
                       std::string& error);

}  // namespace Orv
