// The canvas's image export on a real canvas: the file's size from the canvas or the name, the
// file's first row being the top of what the canvas shows, the screen and the GL state left as
// they were, and failures reported in one line.
#include "render/OpenGL.h"

#include "GuiTestHelpers.h"
#include "OutputCapture.h"
#include "TestFiles.h"
#include "../flow/FlowTestData.h"

#include "flow/FlowData.h"
#include "render/CameraViewport.h"
#include "app/GLCanvas.h"
#include "tf/TransferFunction.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/image.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace Orv::Testing {
namespace {

const int canvasAttributes[] = {WX_GL_RGBA,       WX_GL_DOUBLEBUFFER, WX_GL_DEPTH_SIZE, 16,
                                WX_GL_STENCIL_SIZE, 8,                0};

// 48 × 24 points over x 0..2, y 0..1 (aspect 2) flowing right, faster towards the top: the
// velocity channel runs from black at the bottom to white at the top.
FlowDatasetContent risingDataset()
{
    std::vector<float> xs = evenly(48, 0.0f, 2.0f / 47.0f);
    std::vector<float> ys = evenly(24, 0.0f, 1.0f / 23.0f);
    return datasetContent(xs, ys, false, 0, [](int, int j, int e) {
        return e == 0 ? 1.0f + static_cast<float>(j) : 0.0f;
    });
}

// A canvas alone in a frame, so its client size is the frame's, with the rising dataset shown.
class ImageExportGuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        wxInitAllImageHandlers();
        writeDataset(files.file("rising"), risingDataset());
        std::filesystem::create_directory(files.file("run-8x"));
        frame = new wxFrame(nullptr, wxID_ANY, "export");
        canvas = new GLCanvas(frame, canvasAttributes);
        resize(800, 600);
        frame->Show(true);
        ASSERT_TRUE(pumpUntil([this] { return canvas->initialized; }));
        canvas->makeCurrent();
        StreamCapture quiet(std::cout);
        data = std::make_unique<FlowData>(files.file("rising.gri"));
        ASSERT_TRUE(data->loaded);
        // What the transfer-function panel does when it is pointed at the velocity.
        TransferFunction& transfer = data->velocity->transferFunction;
        transfer.rebuildColorTable();
        transfer.uploadTexture();
        canvas->setDataset(data.get());
    }
    void TearDown() override
    {
        // The dataset's textures go in the canvas's context; the canvas draws nothing more.
        canvas->makeCurrent();
        canvas->scene->flowData = nullptr;
        data.reset();
        destroyAndWait(frame);
    }

    void resize(int width, int height)
    {
        frame->SetClientSize(width, height);
        // The canvas hears of its new size a little after the window has it.
        const float aspect = static_cast<float>(width) / static_cast<float>(height);
        pumpUntil([&] {
            return canvas->GetClientSize() == wxSize(width, height) &&
                   (canvas->camera == nullptr || canvas->camera->windowAspect == aspect);
        });
        ASSERT_EQ(canvas->GetClientSize(), wxSize(width, height));
    }

    wxImage exported(const std::string& name)
    {
        StreamCapture quiet(std::cout);
        EXPECT_TRUE(canvas->saveImage(image(name)));
        return wxImage(image(name));
    }

    // A path for an exported image, in a folder whose name would read as a width of 8 if the
    // folders of the path could ask for a size.
    std::string image(const std::string& name) const { return files.file("run-8x/" + name); }

    // The front buffer of the last paint, RGBA bytes, row 0 at the bottom.
    std::vector<uint8_t> shownPixels()
    {
        const wxSize size = canvas->GetClientSize();
        std::vector<uint8_t> pixels(static_cast<size_t>(size.x) * size.y * 4);
        canvas->makeCurrent();
        glReadBuffer(GL_FRONT);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glReadBuffer(GL_BACK);
        return pixels;
    }

    TempDir files;
    wxFrame* frame = nullptr;
    GLCanvas* canvas = nullptr;
    std::unique_ptr<FlowData> data;
    LogCapture log;
};

TEST_F(ImageExportGuiTest, SizeFromTheCanvasOrTheFileName)
{
    GLint maxSize = 0;
    canvas->makeCurrent();
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    struct Case {
        const char* name;
        int width;
        int height;
    };
    for (const Case& c : {Case{"out.png", 1024, 1024}, Case{"shot-300x200.bmp", 512, 256},
                          Case{"shot-100000x64.png", maxSize, 64}}) {
        const wxImage image = exported(c.name);
        ASSERT_TRUE(image.IsOk()) << c.name;
        EXPECT_EQ(image.GetWidth(), c.width) << c.name;
        EXPECT_EQ(image.GetHeight(), c.height) << c.name;
    }
    resize(1024, 512);
    const wxImage image = exported("shot.jpg");
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(image.GetWidth(), 1024);
    EXPECT_EQ(image.GetHeight(), 512);
    EXPECT_TRUE(log.errors().empty()) << log.errors()[0];
}

TEST_F(ImageExportGuiTest, TheFileShowsTheCanvasTopRowFirstAndTheScreenStaysAsItWas)
{
    // A canvas whose size is already a power of two: the file is the canvas picture itself.
    resize(1024, 512);
    paintNow(canvas);
    const std::vector<uint8_t> before = shownPixels();
    const wxImage image = exported("shot.png");
    ASSERT_TRUE(image.IsOk());
    ASSERT_EQ(image.GetWidth(), 1024);
    ASSERT_EQ(image.GetHeight(), 512);

    // The canvas's own drawing state is back: window framebuffer, back buffer, viewport.
    canvas->makeCurrent();
    GLint framebuffer = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    EXPECT_EQ(framebuffer, 0);
    GLint drawBuffer = 0;
    glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
    EXPECT_EQ(drawBuffer, GL_BACK);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 1024);
    EXPECT_EQ(viewport[3], 512);

    paintNow(canvas);
    const std::vector<uint8_t> after = shownPixels();
    EXPECT_TRUE(before == after) << "the next paint differs from the one before the export";

    // Bottom dark, top bright, in the file as on the screen.
    EXPECT_LT(image.GetRed(512, 500), 40);
    EXPECT_GT(image.GetRed(512, 10), 200);
    // The same frame drawn into the back buffer and read back, row 0 at the bottom.
    canvas->makeCurrent();
    canvas->render();
    glFinish();
    std::vector<uint8_t> drawn(static_cast<size_t>(1024) * 512 * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 1024, 512, GL_RGBA, GL_UNSIGNED_BYTE, drawn.data());
    int worst = 0;
    int worstX = 0;
    int worstY = 0;
    for (int y = 0; y < 512; y += 7) {
        for (int x = 0; x < 1024; x += 13) {
            const uint8_t* shown = &drawn[(static_cast<size_t>(511 - y) * 1024 + x) * 4];
            const int difference = std::max({std::abs(image.GetRed(x, y) - shown[0]),
                                             std::abs(image.GetGreen(x, y) - shown[1]),
                                             std::abs(image.GetBlue(x, y) - shown[2])});
            if (difference > worst) {
                worst = difference;
                worstX = x;
                worstY = y;
            }
        }
    }
    EXPECT_LE(worst, 2) << "at " << worstX << ", " << worstY;
    EXPECT_TRUE(log.errors().empty()) << log.errors()[0];
}

TEST_F(ImageExportGuiTest, FailuresAreReportedInOneLine)
{
    StreamCapture quiet(std::cout);
    EXPECT_FALSE(canvas->saveImage(image("shot.xyz")));
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(log.errors()[0], "save image: " + image("shot.xyz") +
                                   ": '.xyz' names no image format this program writes (.bmp, "
                                   ".jpg, .jpeg, .png, .tif, .tiff; .svg and .pdf as vector "
                                   "figures)");
    EXPECT_FALSE(std::filesystem::exists(image("shot.xyz")));

    log.clear();
    const std::string missing = image("missing/shot.png");
    EXPECT_FALSE(canvas->saveImage(missing));
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(log.errors()[0], "save image: " + missing +
                                   ": cannot create a temporary file beside it: No such file or "
                                   "directory");
}

// .svg and .pdf are vector figures of the same size: an SVG document and a PDF, written like
// every file the program writes.
TEST_F(ImageExportGuiTest, SvgAndPdfAreWrittenAsVectorFigures)
{
    StreamCapture quiet(std::cout);
    for (const char* name : {"figure-256x128.svg", "figure-256x128.PDF"}) {
        EXPECT_TRUE(canvas->saveImage(image(name))) << name;
        std::ifstream file(image(name), std::ios::binary);
        std::string head(200, '\0');
        file.read(head.data(), static_cast<std::streamsize>(head.size()));
        if (std::string(name).find(".svg") != std::string::npos) {
            EXPECT_NE(head.find("<svg"), std::string::npos) << head;
            EXPECT_NE(head.find("width=\"256px\" height=\"128px\""), std::string::npos) << head;
        } else {
            EXPECT_EQ(head.rfind("%PDF-", 0), 0u) << head.substr(0, 8);
        }
    }
    EXPECT_TRUE(log.errors().empty()) << log.errors()[0];
}

// A name in any language is written as it is: a folder "Données" and a file "gui_é 流.png".
TEST_F(ImageExportGuiTest, NamesOutsideASCIIAreWritten)
{
    const std::string folder = files.file("Donn\u00e9es");
    std::filesystem::create_directory(folder);
    const std::string path = folder + "/gui_\u00e9 \u6d41-64x32.png";
    StreamCapture quiet(std::cout);
    EXPECT_TRUE(canvas->saveImage(path));
    EXPECT_TRUE(log.errors().empty()) << log.errors()[0];
    const wxImage written(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(written.IsOk());
    EXPECT_EQ(written.GetWidth(), 64);
    EXPECT_EQ(written.GetHeight(), 32);
}

// An export beyond the memory left is refused with the figure, and the window goes on.
TEST_F(ImageExportGuiTest, AnExportBeyondTheMemoryIsRefusedWithTheFigure)
{
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &previous), 0);
    rlimit tight = previous;
    // Room for a gigabyte more than the process uses now.
    std::ifstream statm("/proc/self/statm");
    uint64_t pages = 0;
    statm >> pages;
    tight.rlim_cur = pages * static_cast<uint64_t>(sysconf(_SC_PAGE_SIZE)) + (uint64_t(1) << 30);
    ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
    StreamCapture quiet(std::cout);
    const bool saved = canvas->saveImage(image("huge-16384x16384.bmp"));
    setrlimit(RLIMIT_AS, &previous);
    EXPECT_FALSE(saved);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("an image of 16384 x 16384 would need about 2832 MB of memory"),
              std::string::npos)
        << log.errors()[0];
    EXPECT_FALSE(std::filesystem::exists(image("huge-16384x16384.bmp")));
    log.clear();
    paintNow(canvas);
    EXPECT_TRUE(log.errors().empty()) << log.errors()[0];
}

}  // namespace
}  // namespace Orv::Testing
