/*
 * Checks CameraViewport's arithmetic: a drag in pixels becomes world units that commitDrag folds
 * into the pan, and the wheel zoom has a floor. setWindowSize sets the window aspect and marks the
 * projection dirty, and updateProjectionBounds fits the domain into the window from the two
 * aspects. screenToDomain maps pixels to 0 … 1 domain coordinates. Against a headless OpenGL
 * context, apply reloads the projection only while it is dirty but reloads the modelview on every
 * call.
 */
#include "HeadlessGLTest.h"

#include "render/CameraViewport.h"

#include <gtest/gtest.h>

namespace Orv::Testing {
namespace {

TEST(CameraViewportTest, DragIsOneWorldUnitPer120PixelsAndCommitsIntoThePan)
{
    CameraViewport camera;
    camera.zoom = 3.0f;  // the drag scale does not depend on the zoom
    // 60 / 120 = 0.5 and -30 / 120 = -0.25 world units.
    camera.setDrag(60, -30);
    EXPECT_EQ(camera.dragX, 0.5f);
    EXPECT_EQ(camera.dragY, -0.25f);
    camera.commitDrag();
    EXPECT_EQ(camera.panX, 0.5f);
    EXPECT_EQ(camera.panY, -0.25f);
    EXPECT_EQ(camera.dragX, 0.0f);
    EXPECT_EQ(camera.dragY, 0.0f);
    // This drag adds 1 and 2 to the committed pan of 0.5 and -0.25, giving 1.5 and 1.75.
    camera.setDrag(120, 240);
    camera.commitDrag();
    EXPECT_EQ(camera.panX, 1.5f);
    EXPECT_EQ(camera.panY, 1.75f);
}

TEST(CameraViewportTest, WheelZoomHasAFloorOfExactlyOneTenthAndNoCeiling)
{
    CameraViewport camera;
    camera.zoomBy(120);
    // Each 1200 wheel units change the zoom by 1, so 120 units add 0.1.
    EXPECT_EQ(camera.zoom, 1.0f + 120.0f / 1200.0f);
    camera.zoom = 1.0f;
    camera.zoomBy(-1200);  // would be 0
    EXPECT_EQ(camera.zoom, 0.1f);
    // Already at the floor, a further step down keeps 0.1.
    camera.zoomBy(-240);
    EXPECT_EQ(camera.zoom, 0.1f);
    // 120000 / 1200 = 100 is added with no clamp at the top.
    camera.zoomBy(120000);
    EXPECT_EQ(camera.zoom, 0.1f + 100.0f);
}

TEST(CameraViewportTest, ResetClearsZoomPanAndDrag)
{
    CameraViewport camera;
    camera.zoom = 2.5f;
    camera.panX = 1.0f;
    camera.panY = -2.0f;
    camera.dragX = 0.5f;
    camera.dragY = 0.25f;
    camera.reset();
    EXPECT_EQ(camera.zoom, 1.0f);
    EXPECT_EQ(camera.panX, 0.0f);
    EXPECT_EQ(camera.panY, 0.0f);
    EXPECT_EQ(camera.dragX, 0.0f);
    EXPECT_EQ(camera.dragY, 0.0f);
}

TEST(CameraViewportTest, WindowSizeSetsTheAspectAndMarksTheProjection)
{
    CameraViewport camera;
    // The flag is cleared first so that the next check proves setWindowSize set it.
    camera.projectionDirty = false;
    camera.setWindowSize(634, 721);
    EXPECT_TRUE(camera.projectionDirty);
    EXPECT_EQ(camera.windowAspect, 634.0f / 721.0f);
    // A collapsed canvas keeps the last usable aspect instead of an infinite one.
    camera.projectionDirty = false;
    camera.setWindowSize(300, 0);
    EXPECT_TRUE(camera.projectionDirty);
    EXPECT_EQ(camera.windowAspect, 634.0f / 721.0f);
}

struct BoundsCase {
    float datasetAspect;
    float windowAspect;
    float left, right, bottom, top;
};

TEST(CameraViewportTest, ProjectionFitsTheDomainWithItsAspectKept)
{
    // If the window is at least as wide as the domain, the half-width is the window aspect and the
    // half-height is 1; otherwise the half-width is the domain aspect and the half-height is
    // domain aspect / window aspect. For example, 4 and 0.5 give ±4 and ±8.
    const BoundsCase cases[] = {
        // Window wider than the domain: the domain fills the height.
        {1.0f, 2.0f, -2.0f, 2.0f, -1.0f, 1.0f},
        {1.5f, 1.5f, -1.5f, 1.5f, -1.0f, 1.0f},
        // Window narrower: the domain fills the width.
        {2.0f, 1.0f, -2.0f, 2.0f, -2.0f, 2.0f},
        {4.0f, 0.5f, -4.0f, 4.0f, -8.0f, 8.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "dA " << c.datasetAspect << " wA " << c.windowAspect);
        CameraViewport camera;
        camera.datasetAspect = c.datasetAspect;
        camera.windowAspect = c.windowAspect;
        camera.updateProjectionBounds();
        EXPECT_EQ(camera.left, c.left);
        EXPECT_EQ(camera.right, c.right);
        EXPECT_EQ(camera.bottom, c.bottom);
        EXPECT_EQ(camera.top, c.top);
    }
}

struct ScreenCase {
    float datasetAspect;
    int width, height, x, y;
    float u, v;
};

TEST(CameraViewportTest, ScreenToDomainMapsTheDomainCornersAndCentreInBothAspectCases)
{
    // Screen y grows downward while v grows upward. For 150, 50 in 400 × 200: u = (150 - 100) /
    // 200 = 0.25 and v = 1 - 50 / 200 = 0.75.
    const ScreenCase cases[] = {
        // dA 1 in a 400 x 200 window (wA 2): the domain spans x 100..300, the full height.
        {1.0f, 400, 200, 100, 200, 0.0f, 0.0f},
        {1.0f, 400, 200, 300, 0, 1.0f, 1.0f},
        {1.0f, 400, 200, 200, 100, 0.5f, 0.5f},
        {1.0f, 400, 200, 150, 50, 0.25f, 0.75f},
        // dA 2 in a 200 x 200 window (wA 1): the domain spans the width, y 50..150.
        {2.0f, 200, 200, 0, 150, 0.0f, 0.0f},
        {2.0f, 200, 200, 200, 50, 1.0f, 1.0f},
        {2.0f, 200, 200, 100, 100, 0.5f, 0.5f},
        {2.0f, 200, 200, 50, 75, 0.25f, 0.75f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "dA " << c.datasetAspect << " at " << c.x << ","
                                        << c.y);
        CameraViewport camera;
        camera.datasetAspect = c.datasetAspect;
        camera.setWindowSize(c.width, c.height);
        auto [u, v] = screenToDomain(camera, c.width, c.height, c.x, c.y);
        EXPECT_FLOAT_EQ(u, c.u);
        EXPECT_FLOAT_EQ(v, c.v);
    }
}

TEST(CameraViewportTest, ScreenToDomainIgnoresZoomAndPan)
{
    CameraViewport camera;
    camera.datasetAspect = 1.25f;
    camera.setWindowSize(640, 480);
    auto before = screenToDomain(camera, 640, 480, 123, 321);
    camera.zoom = 4.0f;
    camera.panX = 0.5f;
    camera.dragY = -0.5f;
    // The mapping uses only the aspects, so zoom, pan and drag change nothing.
    EXPECT_EQ(screenToDomain(camera, 640, 480, 123, 321), before);
}

using CameraViewportGLTest = HeadlessGLTest;

// OpenGL returns the 16 floats column by column. Indices 0, 5 and 10 are the diagonal, and 12 and
// 13 are the x and y translation.
Matrix4 currentMatrix(GLenum which)
{
    Matrix4 m{};
    glGetFloatv(which, m.data());
    return m;
}

TEST_F(CameraViewportGLTest, ApplyLoadsTheOrthoProjectionOnceAndTheModelviewEveryTime)
{
    CameraViewport camera;
    camera.datasetAspect = 2.0f;
    // Domain aspect 2 in a square window gives bounds of ±2 on both axes.
    camera.setWindowSize(100, 100);
    camera.zoom = 2.0f;
    camera.panX = 0.25f;
    camera.dragX = 0.25f;
    camera.panY = -0.5f;
    // The mode is set beforehand so the test can check that apply leaves the modelview mode
    // current.
    glMatrixMode(GL_MODELVIEW);
    camera.apply();
    EXPECT_FALSE(camera.projectionDirty);

    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    // gluOrtho2D(-2, 2, -2, 2): scale 1/2 in x and y, depth -1.
    Matrix4 projection = currentMatrix(GL_PROJECTION_MATRIX);
    EXPECT_FLOAT_EQ(projection[0], 0.5f);
    EXPECT_FLOAT_EQ(projection[5], 0.5f);
    EXPECT_FLOAT_EQ(projection[10], -1.0f);
    EXPECT_FLOAT_EQ(projection[12], 0.0f);
    EXPECT_FLOAT_EQ(projection[13], 0.0f);
    // zoom * (v + pan + drag)
    Matrix4 modelview = currentMatrix(GL_MODELVIEW_MATRIX);
    // The diagonal holds the zoom of 2. The translation is 2 × (0.25 + 0.25) = 1 in x and 2 × -0.5
    // = -1 in y.
    EXPECT_FLOAT_EQ(modelview[0], 2.0f);
    EXPECT_FLOAT_EQ(modelview[5], 2.0f);
    EXPECT_FLOAT_EQ(modelview[10], 1.0f);
    EXPECT_FLOAT_EQ(modelview[12], 1.0f);
    EXPECT_FLOAT_EQ(modelview[13], -1.0f);

    // Not dirty: the projection stays as it is, only the modelview is reloaded.
    glMatrixMode(GL_PROJECTION);
    // The projection is set to identity; because it is no longer dirty, apply must not reload it,
    // so element 0 stays 1.
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    camera.zoom = 1.0f;
    camera.apply();
    EXPECT_FLOAT_EQ(currentMatrix(GL_PROJECTION_MATRIX)[0], 1.0f);
    EXPECT_FLOAT_EQ(currentMatrix(GL_MODELVIEW_MATRIX)[0], 1.0f);
    // At zoom 1 the x translation is 0.25 + 0.25 = 0.5.
    EXPECT_FLOAT_EQ(currentMatrix(GL_MODELVIEW_MATRIX)[12], 0.5f);

    // Both matrices are set back to identity before the test ends.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

}  // namespace
}  // namespace Orv::Testing
