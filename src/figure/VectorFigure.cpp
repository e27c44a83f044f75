/*
 * Turns a VectorFigureContent into cairo drawing, and through a cairo stream surface into an SVG
 * or a PDF file. drawVectorFigure lays out the annotations first to learn the domain rectangle. It
 * paints the picture scaled into that domain, clips to the domain for the polylines and arrows,
 * and draws the annotations only after the clip is lifted. writeVectorFigure picks the surface by
 * extension and sends its bytes through writeToFile, which keeps the first write failure in a
 * StreamTarget so that the caller gets that reason.
 */
#include "figure/VectorFigure.h"

#include "base/ReplaceFile.h"
#include "figure/CairoImage.h"
#include "figure/FigurePainter.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace Orv {

namespace {

// Draws nothing when a picture side is not positive, the buffer is shorter than width × height × 4
// bytes, or the domain is empty.
void paintPicture(cairo_t* cr, const VectorFigureContent& c, const PixelRect& domain)
{
    const size_t bytes = static_cast<size_t>(c.pictureWidth) * c.pictureHeight * 4;
    if (c.pictureWidth <= 0 || c.pictureHeight <= 0 || c.picture.size() < bytes || domain.empty())
        return;
    cairo_surface_t* image = cairoImageFromRgba(c.picture.data(), c.pictureWidth, c.pictureHeight);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image);
    // The pattern matrix maps user space to image pixels: subtract the domain origin, then scale
    // by picture over domain. For example, a 512-wide picture in a 1024-wide domain at x 40 maps
    // user x 1064 to (1064 − 40) × 0.5 = 512, the image's right edge.
    cairo_matrix_t toImage;
    cairo_matrix_init_scale(&toImage, static_cast<double>(c.pictureWidth) / domain.width,
                            static_cast<double>(c.pictureHeight) / domain.height);
    cairo_matrix_translate(&toImage, -domain.x, -domain.y);
    cairo_pattern_set_matrix(pattern, &toImage);
    // At its own resolution the picture is copied pixel for pixel; scaled, it is smoothed.
    const bool oneToOne = c.pictureWidth == domain.width && c.pictureHeight == domain.height;
    cairo_pattern_set_filter(pattern, oneToOne ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    cairo_set_source(cr, pattern);
    cairo_rectangle(cr, domain.x, domain.y, domain.width, domain.height);
    cairo_fill(cr);
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(image);
}

void paintPolyline(cairo_t* cr, const FigurePolyline& line)
{
    // Fewer than two points gives no segments, so nothing is stroked.
    const size_t segments = line.points.size() < 2 ? 0 : line.points.size() - 1;
    // Widths count only when there is exactly one per segment; any other count falls back to
    // line.width for the whole line.
    const bool tapered = line.segmentWidths.size() == segments;
    cairo_set_source_rgba(cr, line.colour.r, line.colour.g, line.colour.b, line.colour.a);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    size_t start = 0;
    while (start < segments) {
        const float width = tapered ? line.segmentWidths[start] : line.width;
        // Untapered, end starts at segments, so the inner loop never reads segmentWidths and the
        // line is a single path. Tapered, with widths {2, 2, 3}, segments 0–1 are one path at
        // width 2 and segment 2 is another at width 3, starting from the point where the first
        // ended.
        size_t end = tapered ? start + 1 : segments;
        while (end < segments && line.segmentWidths[end] == width)
            ++end;
        cairo_move_to(cr, line.points[start][0], line.points[start][1]);
        for (size_t k = start + 1; k <= end; ++k)
            cairo_line_to(cr, line.points[k][0], line.points[k][1]);
        cairo_set_line_width(cr, width);
        cairo_stroke(cr);
        start = end;
    }
}

void paintFigureArrow(cairo_t* cr, const FigureArrow& arrow)
{
    const double dx = arrow.direction[0];
    const double dy = arrow.direction[1];
    // A zero or NaN norm fails the test below, as does a non-positive or NaN length.
    const double norm = std::hypot(dx, dy);
    if (!(norm > 0.0) || !(arrow.length > 0.0))
        return;
    // Half the length on each side makes position the midpoint: direction (3, 4) with length 10
    // gives tail position − (3, 4) and tip position + (3, 4).
    const double hx = dx / norm * arrow.length / 2.0;
    const double hy = dy / norm * arrow.length / 2.0;
    FigureColour colour = arrow.colour;
    colour.a *= arrow.opacity;
    paintArrow(cr, arrow.position[0] - hx, arrow.position[1] - hy, arrow.position[0] + hx,
               arrow.position[1] + hy, arrow.width, colour);
}

// Shared with writeToFile through cairo's closure pointer. reason holds the first write failure.
struct StreamTarget {
    int fd = -1;
    std::string reason;
};

cairo_status_t writeToFile(void* closure, const unsigned char* data, unsigned int length)
{
    auto* target = static_cast<StreamTarget*>(closure);
    // After a failure, every later chunk is refused, so nothing more reaches the descriptor.
    if (!target->reason.empty())
        return CAIRO_STATUS_WRITE_ERROR;
    if (!writeAll(target->fd, reinterpret_cast<const char*>(data), length, target->reason))
        return CAIRO_STATUS_WRITE_ERROR;
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

VectorFormat vectorFormatOf(const std::string& path)
{
    const size_t dot = path.rfind('.');
    // The dot must come after the last '/', so "out.d/figure" is Unknown.
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos)
        return VectorFormat::Unknown;
    std::string extension = path.substr(dot + 1);
    for (char& ch : extension)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (extension == "svg")
        return VectorFormat::Svg;
    if (extension == "pdf")
        return VectorFormat::Pdf;
    return VectorFormat::Unknown;
}

void drawVectorFigure(cairo_t* cr, const VectorFigureContent& c)
{
    const FigureLayout layout = layoutAnnotations(c.annotations, c.width, c.height);
    const PixelRect& domain = layout.domain;
    // save/restore bound the clip so the annotations, which lie outside the domain, are drawn
    // unclipped.
    cairo_save(cr);
    paintPicture(cr, c, domain);
    cairo_rectangle(cr, domain.x, domain.y, domain.width, domain.height);
    cairo_clip(cr);
    for (const FigurePolyline& line : c.polylines)
        paintPolyline(cr, line);
    for (const FigureArrow& arrow : c.arrows)
        paintFigureArrow(cr, arrow);
    cairo_restore(cr);
    paintAnnotations(cr, c.annotations, layout);
}

bool writeVectorFigure(const std::string& path, const VectorFigureContent& content,
                       std::string& error)
{
    const VectorFormat format = vectorFormatOf(path);
    auto fail = [&](const std::string& reason) {
        error = "cannot write " + path + ": " + reason;
        return false;
    };
    if (format == VectorFormat::Unknown)
        return fail("the name must end in .svg or .pdf");
    if (content.width <= 0 || content.height <= 0)
        return fail("the figure has no size");

    // replaceFile calls this with the descriptor to write into.
    auto writeFigure = [&](int fd, std::string& reason) {
        StreamTarget target;
        target.fd = fd;
        cairo_surface_t* surface = nullptr;
        if (format == VectorFormat::Svg) {
            surface = cairo_svg_surface_create_for_stream(writeToFile, &target, content.width,
                                                          content.height);
            cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
        } else {
            surface = cairo_pdf_surface_create_for_stream(writeToFile, &target, content.width,
                                                          content.height);
            cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "Orvanel");
            if (!content.annotations.title.empty())
                cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE,
                                               content.annotations.title.c_str());
        }
        cairo_t* cr = cairo_create(surface);
        drawVectorFigure(cr, content);
        const cairo_status_t drawStatus = cairo_status(cr);
        cairo_destroy(cr);
        // Finishing flushes the remaining output through writeToFile, so statuses are read only
        // after it.
        cairo_surface_finish(surface);
        const cairo_status_t status = cairo_surface_status(surface);
        cairo_surface_destroy(surface);
        // The stream's own reason comes first, since cairo would only report a generic write
        // error.
        if (!target.reason.empty()) {
            reason = target.reason;
            return false;
        }
        if (drawStatus != CAIRO_STATUS_SUCCESS || status != CAIRO_STATUS_SUCCESS) {
            reason = cairo_status_to_string(drawStatus != CAIRO_STATUS_SUCCESS ? drawStatus : status);
            return false;
        }
        return true;
    };
    std::string reason;
    if (!replaceFile(path, writeFigure, reason))
        return fail(reason);
    return true;
}

}  // namespace Orv
