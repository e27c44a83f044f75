// SVG and PDF figures: the SVG is well-formed XML with one path per polyline (per width run
// of a tapered one) and the picture as one image; the PDF, turned back into pixels by poppler,
// is the picture the same drawing gives in a raster, and keeps its labels as text; a failed
// write leaves the old file and says why.
#include "AsOrdinaryUser.h"
#include "FigureFixture.h"
#include "TestFiles.h"

#include "figure/CairoImage.h"
#include "figure/FigurePainter.h"
#include "figure/VectorFigure.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

namespace {

using namespace Orv;
using Orv::Testing::TempDir;
using Orv::Testing::haveTool;
using Orv::Testing::run;

// A figure with a picture, two plain lines, a tapered one of three width runs, two arrows and
// every annotation, at 800 × 560.
VectorFigureContent exampleFigure()
{
    // Sized 800 × 560 so the PDF test can compare it pixel for pixel with a page rendered at 72
    // dpi.
    VectorFigureContent c;
    c.width = 800;
    c.height = 560;
    c.annotations = Orv::Testing::worldMapAnnotations();
    // The picture fills exactly the domain rectangle that the annotation layout leaves. Every line
    // and arrow below is placed from that rectangle's corner, so they stay on the picture whatever
    // the layout decides.
    const FigureLayout layout = layoutAnnotations(c.annotations, c.width, c.height);
    const PixelRect& d = layout.domain;
    c.pictureWidth = d.width;
    c.pictureHeight = d.height;
    // Four bytes per pixel, row-major: red rises from 40 with x and green from 60 with y, while
    // blue stays at 120 and alpha is opaque. For example, x = d.width / 2 gives red 40 + 75 = 115.
    c.picture.resize(static_cast<size_t>(d.width) * d.height * 4);
    for (int y = 0; y < d.height; ++y) {
        for (int x = 0; x < d.width; ++x) {
            std::uint8_t* p = &c.picture[(static_cast<size_t>(y) * d.width + x) * 4];
            p[0] = static_cast<std::uint8_t>(40 + 150 * x / d.width);
            p[1] = static_cast<std::uint8_t>(60 + 150 * y / d.height);
            p[2] = 120;
            p[3] = 255;
        }
    }
    // Each line has 21 points 15 px apart, zigzagging 12 px down on odd k, so it spans 300 px
    // starting 20 px inside the domain's left edge.
    auto line = [&](float y, FigureColour colour) {
        FigurePolyline l;
        for (int k = 0; k <= 20; ++k)
            l.points.push_back({d.x + 20.0f + k * 15.0f, d.y + y + (k % 2) * 12.0f});
        l.colour = colour;
        l.width = 2.0f;
        return l;
    };
    c.polylines.push_back(line(40.0f, {1.0f, 0.0f, 0.0f, 1.0f}));
    c.polylines.push_back(line(90.0f, {0.0f, 1.0f, 0.0f, 1.0f}));
    FigurePolyline tapered = line(140.0f, {1.0f, 0.0f, 1.0f, 1.0f});
    // 21 points make 20 segments: the first four get width 1, the last four 1.5, and the twelve
    // between keep 3, which gives three runs of equal width.
    tapered.segmentWidths.assign(20, 3.0f);
    for (int k = 0; k < 4; ++k) {
        tapered.segmentWidths[k] = 1.0f;
        tapered.segmentWidths[19 - k] = 1.5f;
    }
    c.polylines.push_back(tapered);
    // Both arrows share one yellow, so the SVG test can count their shafts and heads together.
    for (float x : {150.0f, 250.0f}) {
        FigureArrow arrow;
        arrow.position = {d.x + x, d.y + 200.0f};
        arrow.direction = {1.0f, -0.5f};
        arrow.length = 30.0f;
        arrow.width = 2.0f;
        arrow.colour = {1.0f, 1.0f, 0.0f, 1.0f};
        c.arrows.push_back(arrow);
    }
    return c;
}

// Uses EXPECT rather than ASSERT because a fatal assertion cannot leave a function that returns a
// value. If xmllint fails, atoi of its message yields 0 and the caller's count check fails too.
int xpathCount(const std::string& file, const std::string& expression)
{
    int status = 0;
    // The expression is wrapped in count() so that xmllint prints a bare number.
    const std::string out = run("xmllint --xpath \"count(" + expression + ")\" '" + file + "'", status);
    EXPECT_EQ(status, 0) << out;
    return std::atoi(out.c_str());
}

TEST(VectorFigureTest, SvgHasOnePathPerLineRunAndThePictureAsOneImage)
{
    if (!haveTool("xmllint"))
        GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
    TempDir dir;
    // An upper-case extension, so the write must choose SVG regardless of case.
    const std::string file = dir.file("figure.SVG");
    const VectorFigureContent c = exampleFigure();
    std::string error;
    ASSERT_TRUE(writeVectorFigure(file, c, error)) << error;

    int status = 0;
    // Only well-formedness is checked here; the counts below rely on the parse having succeeded.
    const std::string parse = run("xmllint --noout '" + file + "'", status);
    ASSERT_EQ(status, 0) << parse;
    auto stroked = [&](const char* rgb) {
        // local-name() matches elements whatever their namespace, and the closing semicolon ties
        // the colour to the whole stroke value.
        return xpathCount(file, "//*[local-name()='path' and contains(@style,'stroke:" +
                                    std::string(rgb) + ";')]");
    };
    EXPECT_EQ(stroked("rgb(100%,0%,0%)"), 1);
    EXPECT_EQ(stroked("rgb(0%,100%,0%)"), 1);
    EXPECT_EQ(stroked("rgb(100%,0%,100%)"), 3);  // widths 1, 3, 1.5
    // Each arrow: a stroked shaft and a filled head.
    EXPECT_EQ(stroked("rgb(100%,100%,0%)"), 2);
    // Arrow heads are found by their fill colour, apart from the shafts counted above.
    EXPECT_EQ(xpathCount(file, "//*[local-name()='path' and contains(@style,'fill:rgb(100%,100%,0%)')]"), 2);
    // The picture must appear once, at its own pixel size, rather than tiled or resampled.
    EXPECT_EQ(xpathCount(file, "//*[local-name()='image' and @width='" +
                                   std::to_string(c.pictureWidth) + "' and @height='" +
                                   std::to_string(c.pictureHeight) + "']"),
              1);
    // cairo 1.16 writes text as glyph outlines placed by <use>, never as <text>.
    EXPECT_EQ(xpathCount(file, "//*[local-name()='text']"), 0);
    // More than 20 glyph placements shows that the labels came through as glyphs.
    EXPECT_GT(xpathCount(file, "//*[local-name()='use']"), 20);
}

// Straight RGBA over white, as a PDF viewer shows the page.
std::vector<std::uint8_t> rasterOverWhite(const VectorFigureContent& c)
{
    // An ARGB32 surface at the figure's size. Painting it white first makes transparent areas come
    // out as they would on a PDF page.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, c.width, c.height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
    cairo_paint(cr);
    drawVectorFigure(cr, c);
    cairo_destroy(cr);
    // Converted before the surface is destroyed, so the vector holds the only copy of the pixels
    // afterwards.
    std::vector<std::uint8_t> rgba = rgbaFromCairoImage(surface);
    cairo_surface_destroy(surface);
    return rgba;
}

// A binary PPM (P6, maxval 255) as RGB bytes.
bool readPpm(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgb)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic >> width >> height >> maxval;
    // Skips the single whitespace byte that ends the header, so the read starts at the first
    // pixel.
    in.get();
    if (magic != "P6" || maxval != 255 || width <= 0 || height <= 0)
        return false;
    rgb.resize(static_cast<size_t>(width) * height * 3);
    in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    // A short file leaves gcount below the expected size, and the read then fails.
    return static_cast<size_t>(in.gcount()) == rgb.size();
}

// Poppler's rasteriser and cairo's antialias edges and glyphs differently; everything else
// (picture, colour bar, lines, arrows, where each label sits) must agree. Tolerance: a mean
// difference under 2 levels per channel, and fewer than 1% of the pixels off by more than 64.
TEST(VectorFigureTest, PdfRenderedByPopplerMatchesTheRasterFigure)
{
    if (!haveTool("pdftoppm"))
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    TempDir dir;
    const std::string file = dir.file("figure.pdf");
    const VectorFigureContent c = exampleFigure();
    std::string error;
    ASSERT_TRUE(writeVectorFigure(file, c, error)) << error;
    int status = 0;
    const std::string out =
        run("pdftoppm -r 72 -singlefile '" + file + "' '" + dir.file("page") + "'", status);
    ASSERT_EQ(status, 0) << out;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> page;
    ASSERT_TRUE(readPpm(dir.file("page.ppm"), width, height, page));
    ASSERT_EQ(width, c.width);
    ASSERT_EQ(height, c.height);

    const std::vector<std::uint8_t> raster = rasterOverWhite(c);
    double sum = 0.0;
    size_t far = 0;
    // Every channel difference adds to the mean, but only the worst channel decides whether a
    // pixel counts as far off. The PPM has three bytes per pixel and the raster four, hence the
    // two strides.
    for (size_t k = 0; k < static_cast<size_t>(width) * height; ++k) {
        int worst = 0;
        for (int ch = 0; ch < 3; ++ch) {
            const int diff = std::abs(int(page[k * 3 + ch]) - int(raster[k * 4 + ch]));
            sum += diff;
            worst = std::max(worst, diff);
        }
        far += worst > 64 ? 1 : 0;
    }
    const double pixels = static_cast<double>(width) * height;
    // Mean over every channel of every pixel: a total of 2 688 000 over 800 × 560 × 3 samples is
    // exactly 2.0 and fails.
    EXPECT_LT(sum / (3.0 * pixels), 2.0);
    EXPECT_LT(static_cast<double>(far) / pixels, 0.01) << far << " pixels differ by more than 64";
}

TEST(VectorFigureTest, PdfKeepsTheLabelsAsText)
{
    if (!haveTool("pdftotext"))
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    TempDir dir;
    const std::string file = dir.file("figure.pdf");
    const VectorFigureContent c = exampleFigure();
    std::string error;
    ASSERT_TRUE(writeVectorFigure(file, c, error)) << error;
    int status = 0;
    // With "-", pdftotext writes the text to standard output, which run returns.
    const std::string text = run("pdftotext '" + file + "' -", status);
    ASSERT_EQ(status, 0) << text;
    for (const char* expected : {"Wind speed at 10 m", "wind speed (m/s)", "no data", "10 m/s",
                                 "60\u00b0W", "30\u00b0N", "0\u00b0", "5", "15"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in:\n" << text;
}

TEST(VectorFigureTest, FailedWriteLeavesTheOldFileAndSaysWhy)
{
    TempDir dir;
    const VectorFigureContent c = exampleFigure();
    std::string error;

    const std::string missing = dir.file("no-such-folder/figure.svg");
    // A missing folder makes the write fail, and the message must name both the path and the
    // system's reason.
    EXPECT_FALSE(writeVectorFigure(missing, c, error));
    EXPECT_NE(error.find(missing), std::string::npos) << error;
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;

    // An old figure in a folder the user may not write to.
    chmod(dir.path().c_str(), 0755);
    const std::string folder = dir.file("locked");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    const std::string old = folder + "/figure.pdf";
    Orv::Testing::writeText(old, "old figure");
    chmod(old.c_str(), 0644);
    // Read and execute only: nothing in the folder can be created, renamed or removed.
    chmod(folder.c_str(), 0555);
    std::string reason;
    const bool written = Orv::Testing::asOrdinaryUser(
        [&](std::string& why) { return writeVectorFigure(old, c, why); }, reason);
    // Write permission is restored before any expectation, so the temporary folder can still be
    // removed when a check fails.
    chmod(folder.c_str(), 0755);
    EXPECT_FALSE(written);
    EXPECT_NE(reason.find(old), std::string::npos) << reason;
    EXPECT_NE(reason.find("Permission denied"), std::string::npos) << reason;
    const std::vector<std::uint8_t> kept = Orv::Testing::readBytes(old);
    // The old contents survive byte for byte, so the failed write neither truncated nor replaced
    // the file.
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "old figure");

    const std::string png = dir.file("figure.png");
    // An extension that is neither SVG nor PDF is refused, and the message names the accepted
    // ones.
    EXPECT_FALSE(writeVectorFigure(png, c, error));
    EXPECT_NE(error.find(png), std::string::npos) << error;
    EXPECT_NE(error.find(".svg or .pdf"), std::string::npos) << error;
}

TEST(VectorFigureTest, FormatFollowsTheExtensionInAnyCase)
{
    EXPECT_EQ(vectorFormatOf("a/figure.svg"), VectorFormat::Svg);
    EXPECT_EQ(vectorFormatOf("figure.SVG"), VectorFormat::Svg);
    EXPECT_EQ(vectorFormatOf("/tmp/x.Pdf"), VectorFormat::Pdf);
    EXPECT_EQ(vectorFormatOf("figure.png"), VectorFormat::Unknown);
    // Only the last path component's extension counts, so a folder named .svg does not make its
    // file an SVG. A bare "svg" has no extension at all.
    EXPECT_EQ(vectorFormatOf("folder.svg/figure"), VectorFormat::Unknown);
    EXPECT_EQ(vectorFormatOf("svg"), VectorFormat::Unknown);
}

}  // namespace
