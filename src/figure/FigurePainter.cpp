/*
 * Draws a figure's annotation layer onto a cairo context, with Pango for text. layoutAnnotations
 * runs layoutFigure twice. The first pass uses guessed label widths to get a domain size and tick
 * counts. The labels those ticks produce are then measured, and the second pass uses the measured
 * widths. paintAnnotations paints the background outside the domain, then the title, legend, axes
 * and arrow key in rectangles from that layout. Tick values are recomputed from the layout while
 * painting. All text, measured or drawn, goes through TextLine with the same font settings, so
 * measured widths match the drawn ones.
 */
#include "figure/FigurePainter.h"

#include "figure/CairoImage.h"
#include "figure/NiceTicks.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Orv {

namespace {

// The layout's width guesses (0.62 of the font size per character) assume this family.
const char* const fontFamily = "DejaVu Sans";

// One line of text laid out by Pango for a cairo context, sized in pixels.
class TextLine {
public:
    // Owns one PangoLayout made for cr and releases it in the destructor; copying is deleted so
    // that it is never released twice.
    TextLine(cairo_t* cr, const std::string& text, double sizePx, bool bold = false)
        : layout(pango_cairo_create_layout(cr))
    {
        PangoContext* context = pango_layout_get_context(layout);
        // No hinting and no rounding: the same widths on every surface and at every scale.
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        pango_cairo_context_set_font_options(context, options);
        cairo_font_options_destroy(options);
        pango_context_set_round_glyph_positions(context, FALSE);
        // Tells the layout that its context changed, so the font options set above take effect.
        pango_layout_context_changed(layout);

        PangoFontDescription* font = pango_font_description_from_string(fontFamily);
        // The size is in pixels, at least one, converted to Pango units.
        pango_font_description_set_absolute_size(font, std::max(1.0, sizePx) * PANGO_SCALE);
        if (bold)
            pango_font_description_set_weight(font, PANGO_WEIGHT_BOLD);
        pango_layout_set_font_description(layout, font);
        pango_font_description_free(font);
        // Single-paragraph mode keeps the text on one line even if it contains line breaks.
        pango_layout_set_single_paragraph_mode(layout, TRUE);
        pango_layout_set_text(layout, text.c_str(), -1);
    }
    ~TextLine() { g_object_unref(layout); }
    TextLine(const TextLine&) = delete;
    TextLine& operator=(const TextLine&) = delete;

    // Cuts the text with "…" at the end to fit `width` pixels.
    void ellipsizeTo(double width)
    {
        // Pango takes the width in its own units; a negative width is clamped to zero.
        pango_layout_set_width(layout, static_cast<int>(std::max(0.0, width) * PANGO_SCALE));
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    }
    // Logical extents in Pango units, converted to pixels.
    double width() const { return logical().width / double(PANGO_SCALE); }
    double height() const { return logical().height / double(PANGO_SCALE); }

    // Draws the line with the point (ax, ay) of its logical box (0 … 1 across each side) at
    // (x, y), turned by `angle` radians about that point.
    void draw(cairo_t* cr, double x, double y, double ax, double ay, double angle = 0.0) const
    {
        const PangoRectangle box = logical();
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, angle);
        // Subtracts the box's own origin so that (ax, ay) refers to the logical box. For example,
        // (0.5, 0.5) centres the text on (x, y), and (1, 0.5) puts its right edge there.
        cairo_move_to(cr, -box.x / double(PANGO_SCALE) - ax * width(),
                      -box.y / double(PANGO_SCALE) - ay * height());
        // Brings the layout's context up to date with the translated and rotated matrix before
        // showing it.
        pango_cairo_update_layout(cr, layout);
        pango_cairo_show_layout(cr, layout);
        cairo_restore(cr);
    }

private:
    PangoRectangle logical() const
    {
        PangoRectangle ink;
        PangoRectangle box;
        // The ink rectangle is discarded; widths and anchors use the logical box, which includes
        // advances and line spacing.
        pango_layout_get_extents(layout, &ink, &box);
        return box;
    }
    PangoLayout* layout;
};

// opacity scales only the alpha of the straight colour.
void setColour(cairo_t* cr, const FigureColour& c, double opacity = 1.0)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * opacity);
}

// A small context for measuring text with the same fonts and options as the drawing.
struct Measurer {
    // A 1 × 1 surface exists only to give text a context. The surface is declared before cr so
    // that it is created first, and the destructor frees cr before it.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(surface);
    ~Measurer()
    {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    // Returns 0 for an empty list.
    double widest(const std::vector<std::string>& labels, double size) const
    {
        double width = 0.0;
        for (const std::string& label : labels)
            width = std::max(width, TextLine(cr, label, size).width());
        return width;
    }
};

// How many ticks an edge of `length` pixels holds with labels of about `labelLength` pixels.
int tickTarget(double length, double labelLength)
{
    // For example, an 800-pixel edge with 60-pixel labels gives 800 / 96 = 8 ticks; the result
    // always lies between 4 and 8.
    return std::clamp(static_cast<int>(length / (1.6 * labelLength)), 4, 8);
}

Ticks xTicks(const FigureAxes& axes, const FigureLayout& layout)
{
    // x labels sit side by side, so each takes about five font sizes. y labels are stacked, so
    // each takes only 2.5.
    return coordinateTicks(axes.xMin, axes.xMax, axes.xKind,
                           tickTarget(layout.domain.width, 5.0 * layout.labelFontSize));
}

Ticks yTicks(const FigureAxes& axes, const FigureLayout& layout)
{
    return coordinateTicks(axes.yMin, axes.yMax, axes.yKind,
                           tickTarget(layout.domain.height, 2.5 * layout.labelFontSize));
}

const char* const noDataText = "no data";

Ticks legendTicks(const FigureLegend& legend, double barHeight, double fontSize)
{
    // Legend values are plain numbers from niceTicks, not degree labels.
    return niceTicks(legend.min, legend.max, tickTarget(barHeight, 2.5 * fontSize));
}

// What stands beside the bar: its tick labels, or "no data" for a range without a value.
std::vector<std::string> legendLabels(const FigureLegend& legend, double barHeight,
                                      double fontSize)
{
    // A legend without a range measures just the "no data" text.
    if (!legend.hasRange)
        return {noDataText};
    return legendTicks(legend, barHeight, fontSize).labels;
}

// Where value lies between lo (at `from`) and hi (at `to`); the middle when lo == hi.
double along(double value, double lo, double hi, double from, double to)
{
    // For example, value 5 in 0 … 10 from 100 to 0 gives 50. Callers pass from > to to put high
    // values at the top.
    const double t = hi == lo ? 0.5 : (value - lo) / (hi - lo);
    return from + t * (to - from);
}

bool axisTitled(CoordinateKind kind, const std::string& name, const std::string& units)
{
    // Degree axes never get a title; a plain axis gets one only when it has a name or units.
    return kind == CoordinateKind::Plain && !titleWithUnits(name, units).empty();
}

void paintCheckerboard(cairo_t* cr, const PixelRect& r)
{
    // Cells are half the rectangle's width, at least 2 pixels, so a bar shows two columns. Odd
    // rows start one cell over, and the clip trims the cells at the edges.
    const double cell = std::max(2.0, r.width / 2.0);
    cairo_save(cr);
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.8, 0.8, 0.8);
    for (int row = 0; row * cell < r.height; ++row) {
        for (int column = row % 2; column * cell < r.width; column += 2)
            cairo_rectangle(cr, r.x + column * cell, r.y + row * cell, cell, cell);
    }
    cairo_fill(cr);
    cairo_restore(cr);
}

// The table as a one-pixel-wide image, the largest value in the top row. Rows are resampled
// so that row centre r stands for t = 1 − (r + ½) / rows, read from the table by linear
// interpolation between entries as the channel effect reads it; at least 1024 rows, so a
// table of two entries still gives a smooth bar.
cairo_surface_t* colourBarImage(const std::vector<float>& table)
{
    // A trailing partial entry is ignored. The caller passes at least one whole entry.
    const int entries = static_cast<int>(table.size() / 4);
    const int rows = std::max(entries, 1024);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(rows) * 4);
    auto entry = [&](int i, int c) { return table[static_cast<std::size_t>(i) * 4 + c]; };
    for (int r = 0; r < rows; ++r) {
        // With 1024 rows, row 0 stands for t ≈ 0.9995, so the top row shows the last entry.
        const double t = 1.0 - (r + 0.5) / rows;
        const double position = t * (entries - 1);
        // i stops at entries − 2 so that i + 1 exists. With one entry, i and f are both 0 and
        // every row has the same colour.
        const int i = std::clamp(static_cast<int>(std::floor(position)), 0, std::max(0, entries - 2));
        const double f = entries > 1 ? position - i : 0.0;
        for (int c = 0; c < 4; ++c) {
            const double a = entry(i, c);
            const double b = entries > 1 ? entry(i + 1, c) : a;
            const double v = std::clamp(a + f * (b - a), 0.0, 1.0);
            // Interpolated components are clamped to 0 … 1 before they become bytes.
            rgba[static_cast<std::size_t>(r) * 4 + c] = static_cast<std::uint8_t>(std::lround(v * 255.0));
        }
    }
    // The caller owns the returned surface.
    return cairoImageFromRgba(rgba.data(), 1, rows);
}

// A frame just outside r: it hides none of the picture or bar inside, and a one-pixel line
// covers whole pixels, so every renderer draws it crisp and alike.
void paintFrame(cairo_t* cr, const PixelRect& r, const FigureColour& colour, double lineWidth)
{
    // Growing the rectangle by half the line width on each side puts the stroke wholly outside r.
    // With a one-pixel line on whole-pixel edges, it fills exactly the ring of pixels around r.
    cairo_rectangle(cr, r.x - lineWidth / 2.0, r.y - lineWidth / 2.0, r.width + lineWidth,
                    r.height + lineWidth);
    setColour(cr, colour);
    cairo_set_line_width(cr, lineWidth);
    cairo_stroke(cr);
}

void paintTitle(cairo_t* cr, const FigureAnnotations& a, const FigureLayout& layout)
{
    const PixelRect& r = layout.title;
    std::string title = a.title;
    // The title is made to read as one line by turning line breaks into spaces.
    std::replace(title.begin(), title.end(), '\n', ' ');
    TextLine text(cr, title, layout.titleFontSize, true);
    // The text is ellipsized to the title's width, and the clip cuts anything taller than its
    // rectangle.
    text.ellipsizeTo(r.width);
    cairo_save(cr);
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    cairo_clip(cr);
    setColour(cr, a.foreground);
    text.draw(cr, r.x + r.width / 2.0, r.y + r.height / 2.0, 0.5, 0.5);
    cairo_restore(cr);
}

void paintLegend(cairo_t* cr, const FigureAnnotations& a, const FigureLayout& layout)
{
    const FigureLegend& legend = a.legend;
    const PixelRect& bar = layout.legendBar;
    // The layout leaves the bar empty when the legend is off or has no room; then nothing of the
    // legend is drawn.
    if (bar.empty())
        return;
    paintCheckerboard(cr, bar);
    if (legend.table.size() >= 4) {
        cairo_surface_t* image = colourBarImage(legend.table);
        // The image has max(entries, 1024) rows.
        const int rows = cairo_image_surface_get_height(image);
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image);
        cairo_matrix_t toImage;
        // The matrix maps user space to the pattern: the translate applies first, then the scale.
        // (bar.x, bar.y) becomes (0, 0) and (bar.right(), bar.bottom()) becomes (1, rows).
        cairo_matrix_init_scale(&toImage, 1.0 / bar.width, static_cast<double>(rows) / bar.height);
        cairo_matrix_translate(&toImage, -bar.x, -bar.y);
        cairo_pattern_set_matrix(pattern, &toImage);
        // Rows at least as fine as the bar's pixels: the nearest row is exact enough, and a
        // PDF viewer does not smear it.
        cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
        cairo_set_source(cr, pattern);
        cairo_rectangle(cr, bar.x, bar.y, bar.width, bar.height);
        cairo_fill(cr);
        cairo_pattern_destroy(pattern);
        cairo_surface_destroy(image);
    }
    // The frame is drawn after the fill; since it lies outside the bar, it covers none of it.
    paintFrame(cr, bar, a.foreground, layout.lineWidth);

    setColour(cr, a.foreground);
    cairo_set_line_width(cr, layout.lineWidth);
    // A range without a value has no ticks: the bar's middle says so.
    if (!legend.hasRange)
        TextLine(cr, noDataText, layout.labelFontSize)
            .draw(cr, bar.right() + layout.tickLength + layout.labelGap, bar.y + bar.height / 2.0,
                  0.0, 0.5);
    const Ticks ticks = legend.hasRange ? legendTicks(legend, bar.height, layout.labelFontSize)
                                        : Ticks{};
    for (size_t k = 0; k < ticks.values.size(); ++k) {
        // The mapping puts max at the bar's top edge and min at its bottom edge.
        const double y = along(ticks.values[k], legend.min, legend.max, bar.bottom(), bar.y);
        cairo_move_to(cr, bar.right(), y);
        cairo_line_to(cr, bar.right() + layout.tickLength, y);
        cairo_stroke(cr);
        TextLine(cr, ticks.labels[k], layout.labelFontSize)
            .draw(cr, bar.right() + layout.tickLength + layout.labelGap, y, 0.0, 0.5);
    }
    const std::string title = titleWithUnits(legend.name, legend.units);
    if (!title.empty()) {
        const PixelRect& r = layout.legendTitle;
        TextLine text(cr, title, layout.labelFontSize);
        // The title is turned to run along the bar, so it is ellipsized to the bar's height rather
        // than a width.
        text.ellipsizeTo(r.height);
        // Read from bottom to top, centred along the bar.
        text.draw(cr, r.x + r.width / 2.0, r.y + r.height / 2.0, 0.5, 0.5, -M_PI / 2.0);
    }
    // The layout gives the swatch a rectangle only when the legend is shown with a swatch.
    if (legend.noDataSwatch && !layout.noDataSwatch.empty()) {
        const PixelRect& s = layout.noDataSwatch;
        // A checkerboard under the swatch shows when the no-data colour is translucent.
        paintCheckerboard(cr, s);
        cairo_rectangle(cr, s.x, s.y, s.width, s.height);
        setColour(cr, legend.noDataColour);
        cairo_fill(cr);
        paintFrame(cr, s, a.foreground, layout.lineWidth);
        // The layout gives the label the room it takes.
        const PixelRect& l = layout.noDataLabel;
        setColour(cr, a.foreground);
        TextLine(cr, noDataText, layout.labelFontSize).draw(cr, l.x, l.y + l.height / 2.0, 0.0, 0.5);
    }
}

void paintAxes(cairo_t* cr, const FigureAnnotations& a, const FigureLayout& layout)
{
    const FigureAxes& axes = a.axes;
    const PixelRect& d = layout.domain;
    // The domain gets a frame only when the axes are shown.
    paintFrame(cr, d, a.foreground, layout.lineWidth);
    cairo_set_line_width(cr, layout.lineWidth);
    const double line = 1.3 * layout.labelFontSize;

    const Ticks xs = xTicks(axes, layout);
    for (size_t k = 0; k < xs.values.size(); ++k) {
        // xMin maps to the domain's left edge and yMin to its bottom edge, so y grows upward.
        const double x = along(xs.values[k], axes.xMin, axes.xMax, d.x, d.right());
        setColour(cr, a.foreground);
        cairo_move_to(cr, x, d.bottom());
        cairo_line_to(cr, x, d.bottom() + layout.tickLength);
        cairo_stroke(cr);
        // Anchor (0.5, 0): the label is centred under the tick, with its top one gap below the
        // tick's end.
        TextLine(cr, xs.labels[k], layout.labelFontSize)
            .draw(cr, x, d.bottom() + layout.tickLength + layout.labelGap, 0.5, 0.0);
    }
    const Ticks ys = yTicks(axes, layout);
    for (size_t k = 0; k < ys.values.size(); ++k) {
        const double y = along(ys.values[k], axes.yMin, axes.yMax, d.bottom(), d.y);
        setColour(cr, a.foreground);
        cairo_move_to(cr, d.x, y);
        cairo_line_to(cr, d.x - layout.tickLength, y);
        cairo_stroke(cr);
        // Anchor (1, 0.5): the label's right edge is one gap left of the tick, centred on it
        // vertically.
        TextLine(cr, ys.labels[k], layout.labelFontSize)
            .draw(cr, d.x - layout.tickLength - layout.labelGap, y, 1.0, 0.5);
    }
    if (axisTitled(axes.xKind, axes.xName, axes.xUnits)) {
        TextLine text(cr, titleWithUnits(axes.xName, axes.xUnits), layout.labelFontSize);
        text.ellipsizeTo(d.width);
        const PixelRect& r = layout.bottomAxis;
        // The x title is centred on the domain, in the last line of the bottom axis rectangle.
        text.draw(cr, d.x + d.width / 2.0, r.bottom() - line / 2.0, 0.5, 0.5);
    }
    if (axisTitled(axes.yKind, axes.yName, axes.yUnits)) {
        TextLine text(cr, titleWithUnits(axes.yName, axes.yUnits), layout.labelFontSize);
        text.ellipsizeTo(d.height);
        const PixelRect& r = layout.leftAxis;
        // The y title is centred in the first line of the left axis rectangle, rotated to read
        // bottom to top.
        text.draw(cr, r.x + line / 2.0, d.y + d.height / 2.0, 0.5, 0.5, -M_PI / 2.0);
    }
}

void paintArrowKey(cairo_t* cr, const FigureAnnotations& a, const FigureLayout& layout)
{
    const FigureArrowKey& key = a.arrowKey;
    const PixelRect& r = layout.arrowKey;
    // The arrow's row is 16 × scale tall, the same height the layout reserves, and the arrow runs
    // through its middle.
    const double rowMiddle = r.y + 8.0 * layout.scale;
    // The shaft is never thinner than one pixel.
    paintArrow(cr, r.x, rowMiddle, r.x + key.length, rowMiddle, std::max(1.0, 1.5 * layout.scale),
               key.colour);
    // The value is formatted with step 0 and its own magnitude; units follow after a space when
    // given.
    std::string label = formatTickValue(key.value, 0.0, std::fabs(key.value));
    if (!key.units.empty())
        label += " " + key.units;
    setColour(cr, a.foreground);
    TextLine text(cr, label, layout.labelFontSize);
    text.ellipsizeTo(r.width);
    // The label is left-aligned, with its top one gap below the arrow's row.
    text.draw(cr, r.x, r.y + 16.0 * layout.scale + layout.labelGap, 0.0, 0.0);
}

}  // namespace

std::string titleWithUnits(const std::string& name, const std::string& units)
{
    // For example, ("T", "K") gives "T (K)", ("", "K") gives "(K)", ("T", "") gives "T", and two
    // empty strings give "".
    if (units.empty())
        return name;
    return name.empty() ? "(" + units + ")" : name + " (" + units + ")";
}

FigureLayout layoutAnnotations(const FigureAnnotations& a, int width, int height)
{
    FigureLayoutInput in;
    in.width = width;
    in.height = height;
    in.domainAspect = a.domainAspect;
    in.title = !a.title.empty();
    in.legend = a.legend.shown;
    in.noDataSwatch = a.legend.shown && a.legend.noDataSwatch;
    in.axes = a.axes.shown;
    in.xAxisTitle = a.axes.shown && axisTitled(a.axes.xKind, a.axes.xName, a.axes.xUnits);
    in.yAxisTitle = a.axes.shown && axisTitled(a.axes.yKind, a.axes.yName, a.axes.yUnits);
    in.arrowKey = a.arrowKey.shown;
    // Without a legend or axes there are no tick labels to measure, so one pass is enough.
    if (!in.legend && !in.axes)
        return layoutFigure(in);

    // Tick counts depend on the domain's size, which depends on the label widths: a first
    // layout with guessed widths gives the ticks, whose labels are then measured.
    const FigureLayout guess = layoutFigure(in);
    // Measurements use the first pass's font size. Fonts depend only on the image's scale, so the
    // second pass uses the same size.
    Measurer measure;
    if (in.legend)
        in.legendLabelWidth = measure.widest(
            legendLabels(a.legend, guess.legendBar.height, guess.labelFontSize), guess.labelFontSize);
    if (in.noDataSwatch)
        in.noDataLabelWidth = measure.widest({noDataText}, guess.labelFontSize);
    if (in.axes) {
        // Tick counts here come from the first pass's domain size.
        in.xLabelWidth = measure.widest(xTicks(a.axes, guess).labels, guess.labelFontSize);
        in.yLabelWidth = measure.widest(yTicks(a.axes, guess).labels, guess.labelFontSize);
    }
    return layoutFigure(in);
}

void paintAnnotations(cairo_t* cr, const FigureAnnotations& a, const FigureLayout& layout)
{
    // When nothing is shown, even the background is left unpainted.
    if (!a.anyShown())
        return;
    cairo_save(cr);
    // The background around the domain, which keeps its own picture.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_rectangle(cr, layout.image.x, layout.image.y, layout.image.width, layout.image.height);
    cairo_rectangle(cr, layout.domain.x, layout.domain.y, layout.domain.width, layout.domain.height);
    setColour(cr, a.background);
    cairo_fill(cr);
    // The painters below fill with the default winding rule, so it is set back before they run.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);

    // A title whose rectangle came out empty is skipped.
    if (!a.title.empty() && !layout.title.empty())
        paintTitle(cr, a, layout);
    if (a.legend.shown)
        paintLegend(cr, a, layout);
    if (a.axes.shown && !layout.domain.empty())
        paintAxes(cr, a, layout);
    if (a.arrowKey.shown && !layout.arrowKey.empty())
        paintArrowKey(cr, a, layout);
    cairo_restore(cr);
}

void paintArrow(cairo_t* cr, double tailX, double tailY, double tipX, double tipY,
                double shaftWidth, const FigureColour& colour)
{
    const double dx = tipX - tailX;
    const double dy = tipY - tailY;
    const double length = std::hypot(dx, dy);
    // A zero-length arrow, or one with a NaN coordinate, draws nothing.
    if (!(length > 0.0))
        return;
    const double ux = dx / length;
    const double uy = dy / length;
    // The head is three shaft widths or a quarter of the length, whichever is larger, but never
    // more than half the length. For a 40-pixel arrow with a 1.5 shaft, the head is 10 pixels with
    // a half-width of 4.5.
    const double head = std::min(0.5 * length, std::max(3.0 * shaftWidth, 0.25 * length));
    const double halfWidth = 0.45 * head;
    const double baseX = tipX - ux * head;
    const double baseY = tipY - uy * head;
    cairo_save(cr);
    setColour(cr, colour);
    cairo_set_line_width(cr, shaftWidth);
    // Butt caps stop the shaft exactly at its tail and at the head's base.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_move_to(cr, tailX, tailY);
    cairo_line_to(cr, baseX, baseY);
    cairo_stroke(cr);
    cairo_move_to(cr, tipX, tipY);
    // (−uy, ux) is perpendicular to the arrow; the base corners lie halfWidth to either side of
    // the base point.
    cairo_line_to(cr, baseX - uy * halfWidth, baseY + ux * halfWidth);
    cairo_line_to(cr, baseX + uy * halfWidth, baseY - ux * halfWidth);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace Orv
