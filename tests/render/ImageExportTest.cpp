// The image export without a window: the size rule, the offscreen picture (proportions kept,
// overlays clipped, top row first in the file) and the save in every format through a file
// renamed over the target.
#include "../features/AnalyticField.h"
#include "AsOrdinaryUser.h"
#include "HeadlessGLTest.h"
#include "OutputCapture.h"
#include "TestFiles.h"

#include "base/Folders.h"
#include "flow/FlowData.h"
#include "render/CameraViewport.h"
#include "render/EffectManager.h"
#include "render/ImageExport.h"
#include "scene/ArrowPlot.h"
#include "scene/SceneRenderer.h"

#include <gtest/gtest.h>

#include <wx/image.h>

#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace Orv {
namespace {

struct SizeCase {
    const char* name;
    const char* fileName;
    int clientWidth;
    int clientHeight;
    int width;
    int height;
};

void PrintTo(const SizeCase& c, std::ostream* out)
{
    *out << '"' << c.fileName << "\" from " << c.clientWidth << " x " << c.clientHeight << " -> "
         << c.width << " x " << c.height;
}

class ExportSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ExportSizeTest, PowerOfTwoFromTheCanvasOrTheName)
{
    const SizeCase& c = GetParam();
    const auto [width, height] = exportSize(c.fileName, c.clientWidth, c.clientHeight, 16384);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExportSizeTest,
    ::testing::Values(
        SizeCase{"CanvasRaised", "/tmp/out.png", 800, 600, 1024, 1024},
        SizeCase{"NameAsks", "/tmp/shot-300x200.bmp", 800, 600, 512, 256},
        SizeCase{"NameBeyondTheMaximum", "shot-100000x64.png", 800, 600, 16384, 64},
        SizeCase{"FarBeyondAnyInteger", "shot-99999999999999999999x1.png", 8, 8, 16384, 1},
        SizeCase{"PowerOfTwoKept", "/tmp/shot.jpg", 1024, 512, 1024, 512},
        SizeCase{"ZeroGivesOne", "a-0x0.png", 800, 600, 1, 1},
        SizeCase{"LeadingDigitsOnly", "a-300px200 copy.png", 800, 600, 512, 256},
        // "-" and "x" of folder names, no size: the canvas size.
        SizeCase{"FolderNamesWithoutSize", "/home/my-export/shot.png", 300, 100, 512, 128},
        SizeCase{"FolderThatReadsAsASize", "/tmp/run-8x/shot.png", 300, 100, 512, 128},
        SizeCase{"NameAsksInsideADashedFolder", "/tmp/run-8x/shot-64x32.png", 300, 100, 64, 32},
        SizeCase{"SeparatorsOutOfOrder", "/tmp/x-300.png", 300, 100, 512, 128},
        SizeCase{"CollapsedCanvas", "/tmp/out.tif", 0, 0, 1, 1}),
    [](const ::testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

// A 2:1 domain (512 × 256 raster) whose velocity magnitude grows from the top row (0.5) to the
// bottom row (1.5), pointing up, coloured red at the smallest magnitude and blue at the
// largest, with the arrow plot ready.
class ImageExportTest : public Testing::HeadlessGLTest {
protected:
    void SetUp() override
    {
        HeadlessGLTest::SetUp();
        // BMP is built in and registered by the toolkit's start-up, which this process skips.
        if (wxImage::FindHandler(wxBITMAP_TYPE_BMP) == nullptr)
            wxImage::AddHandler(new wxBMPHandler);
        wxInitAllImageHandlers();
        data = Testing::makeAnalyticDataset(4.0f, 2.0f, [](float, float y) {
            return Point3{0.0f, 0.5f + y / 255.0f, 0.0f};
        });
        data->createTextures();
        TransferFunction& transfer = data->velocity->transferFunction;
        transfer.points = {TFPoint{0, 0, 1.0f, 0.0f, 0.0f, 1.0f},
                           TFPoint{350, 0, 0.0f, 0.0f, 1.0f, 1.0f}};
        transfer.rebuildColorTable();
        transfer.uploadTexture();
        channelEffect.reset(
            EffectManager::createEffect("FlowChannelValue.cgfx", EffectManager::getContext()));
        arrows = std::make_unique<ArrowPlot>(arrowTextureFile);
        arrows->initialize();
        arrows->aspectRatio = 2.0f;
        arrows->setDensity(0.1f);
        arrows->color = {0.0f, 1.0f, 0.0f};
        arrows->velocityMin = data->velocity->minMagnitude;
        arrows->velocityMax = data->velocity->maxMagnitude;
        SceneRenderer::setUpGLState();
        scene.flowData = data.get();
        scene.channelEffect = channelEffect.get();
        scene.arrowPlot = arrows.get();
        view.datasetAspect = 2.0f;
    }
    void TearDown() override
    {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_STENCIL_TEST);
        glDepthFunc(GL_LESS);
        arrows.reset();
        channelEffect.reset();
        data.reset();
        HeadlessGLTest::TearDown();
    }

    // Renders at width × height and saves to name in the scratch folder; the file read back.
    wxImage exportImage(int width, int height, const std::string& name)
    {
        std::vector<uint8_t> rgb;
        std::string failure;
        EXPECT_TRUE(renderSceneImage([&] { scene.render(); }, view, width, height, rgb, failure)) << failure;
        EXPECT_TRUE(saveImageFile(rgb, width, height, files.file(name), failure)) << failure;
        return wxImage(files.file(name));
    }

    Testing::TempDir files;
    std::unique_ptr<FlowData> data;
    std::unique_ptr<Effect> channelEffect;
    std::unique_ptr<ArrowPlot> arrows;
    SceneRenderer scene;
    CameraViewport view;
    Testing::LogCapture log;
};

TEST_F(ImageExportTest, EveryFormatHoldsThePictureTopRowFirst)
{
    for (const char* name : {"shot.png", "shot.bmp", "shot.tif", "shot.jpg"}) {
        SCOPED_TRACE(name);
        const wxImage image = exportImage(64, 32, name);
        ASSERT_TRUE(image.IsOk());
        ASSERT_EQ(image.GetWidth(), 64);
        ASSERT_EQ(image.GetHeight(), 32);
        // JPEG is lossy: a margin for it, the others are exact bytes of the same picture.
        const int margin = std::string(name) == "shot.jpg" ? 40 : 12;
        // The top row shows the smallest magnitude (red), the bottom row the largest (blue).
        EXPECT_GT(image.GetRed(32, 0), 255 - margin);
        EXPECT_LT(image.GetBlue(32, 0), margin);
        EXPECT_LT(image.GetRed(32, 31), margin);
        EXPECT_GT(image.GetBlue(32, 31), 255 - margin);
    }
    EXPECT_TRUE(log.errors().empty()) << log.errors()[0];
}

TEST_F(ImageExportTest, ASquareImageOfAWideDomainKeepsItsProportionsAndClipsTheArrows)
{
    // The domain is 128 × 64 in the middle of the 128 × 128 picture; its arrows are 60 pixels
    // long and point up, so the top row (centred 6.4 pixels below the domain's edge) would
    // reach 23 pixels into the margin: the stencil keeps the margins black.
    arrows->enabled = true;
    const wxImage image = exportImage(128, 128, "square.png");
    ASSERT_TRUE(image.IsOk());
    ASSERT_EQ(image.GetWidth(), 128);
    ASSERT_EQ(image.GetHeight(), 128);
    for (int x = 0; x < 128; ++x) {
        for (int y : {0, 20, 31, 96, 110, 127}) {
            const int sum = image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y);
            ASSERT_EQ(sum, 0) << "margin pixel " << x << ", " << y;
        }
    }
    for (int y : {33, 64, 94}) {
        const int sum = image.GetRed(2, y) + image.GetGreen(2, y) + image.GetBlue(2, y);
        EXPECT_GT(sum, 200) << "domain pixel 2, " << y;
    }
    bool arrowSeen = false;
    for (int x = 0; x < 128; ++x)
        arrowSeen = arrowSeen || image.GetGreen(x, 40) > 200;
    EXPECT_TRUE(arrowSeen) << "an arrow crosses row 40";
}

TEST_F(ImageExportTest, TheCallersTargetViewportAndMatricesAreGivenBack)
{
    Testing::OffscreenTarget target(40, 30);
    target.bind();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-7.0, 7.0, -3.0, 3.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0.25f, 0.5f, 0.0f);
    GLint framebufferBefore = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebufferBefore);

    std::vector<uint8_t> rgb;
    std::string failure;
    ASSERT_TRUE(renderSceneImage([&] { scene.render(); }, view, 256, 64, rgb, failure)) << failure;
    EXPECT_EQ(rgb.size(), 256u * 64u * 3u);

    GLint framebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    EXPECT_EQ(framebuffer, framebufferBefore);
    GLint drawBuffer = 0;
    glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
    EXPECT_EQ(drawBuffer, GL_COLOR_ATTACHMENT0);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 40);
    EXPECT_EQ(viewport[3], 30);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    float matrix[16] = {};
    glGetFloatv(GL_MODELVIEW_MATRIX, matrix);
    EXPECT_EQ(matrix[12], 0.25f);
    EXPECT_EQ(matrix[13], 0.5f);
    glGetFloatv(GL_PROJECTION_MATRIX, matrix);
    EXPECT_FLOAT_EQ(matrix[0], 1.0f / 7.0f);
    target.unbind();
}

TEST_F(ImageExportTest, AFailedWriteLeavesNoFileAndTheOldFileAsItWas)
{
    std::vector<uint8_t> rgb(4 * 4 * 3, 128);
    std::string failure;
    const std::string missing = files.file("no-such-folder/shot.png");
    EXPECT_FALSE(saveImageFile(rgb, 4, 4, missing, failure));
    EXPECT_NE(failure.find("No such file or directory"), std::string::npos) << failure;
    EXPECT_FALSE(std::filesystem::exists(missing));

    // An extension of no format the program writes: refused with the formats there are.
    failure.clear();
    EXPECT_FALSE(saveImageFile(rgb, 4, 4, files.file("shot.xyz"), failure));
    EXPECT_EQ(failure,
              "'.xyz' names no image format this program writes (.bmp, .jpg, .jpeg, .png, .tif, "
              ".tiff; .svg and .pdf as vector figures)");
    EXPECT_TRUE(log.errors().empty());
    EXPECT_FALSE(std::filesystem::exists(files.file("shot.xyz")));

    // A read-only folder and a read-only file: the old files stay, no temporary file is left
    // beside them. Root writes anyway: the saves run as an ordinary user.
    ASSERT_EQ(chmod(files.path().c_str(), 0777), 0);
    const std::string folder = files.file("locked");
    std::filesystem::create_directory(folder);
    Testing::writeText(folder + "/old.png", "old");
    Testing::writeText(files.file("readonly.png"), "old");
    ASSERT_EQ(chmod(files.file("readonly.png").c_str(), 0444), 0);
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    struct Case {
        std::string path;
        const char* reason;
    };
    for (const Case& c : {Case{folder + "/old.png", "cannot create a temporary file beside it: "
                                                    "Permission denied"},
                          Case{files.file("readonly.png"),
                               "cannot replace the file: Permission denied"}}) {
        std::string reason;
        EXPECT_FALSE(Testing::asOrdinaryUser(
            [&](std::string& why) { return saveImageFile(rgb, 4, 4, c.path, why); }, reason))
            << c.path;
        EXPECT_EQ(reason, c.reason) << c.path;
        const std::vector<uint8_t> old = Testing::readBytes(c.path);
        EXPECT_EQ(std::string(old.begin(), old.end()), "old") << c.path;
    }
    chmod(folder.c_str(), 0755);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              1);
}

// An OpenGL error while the picture is drawn fails it with a readable reason instead of
// writing whatever the target held.
TEST_F(ImageExportTest, AnOpenGLErrorDuringTheDrawingFailsThePicture)
{
    std::vector<uint8_t> rgb;
    std::string failure;
    glEnable(0x7fff);  // no such capability: GL_INVALID_ENUM, as a failing draw call leaves it
    EXPECT_FALSE(renderSceneImage([&] { scene.render(); }, view, 32, 16, rgb, failure));
    EXPECT_EQ(failure, "OpenGL error while drawing the image: invalid enumerant");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // The next picture is drawn as usual.
    EXPECT_TRUE(renderSceneImage([&] { scene.render(); }, view, 32, 16, rgb, failure)) << failure;
}

TEST_F(ImageExportTest, AnExistingFileIsOverwritten)
{
    Testing::writeText(files.file("shot.png"), "an older picture");
    const wxImage image = exportImage(16, 8, "shot.png");
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(image.GetWidth(), 16);
    EXPECT_EQ(image.GetHeight(), 8);
}

}  // namespace
}  // namespace Orv
