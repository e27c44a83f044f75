/*
 * Checks that checkGLError logs one line per pending GL error with its prefix copied literally,
 * and reports nothing once that error has been read.
 */
#include "HeadlessGLTest.h"
#include "OutputCapture.h"

#include "render/CheckGLError.h"

namespace Orv::Testing {
namespace {

using CheckGLErrorTest = HeadlessGLTest;

TEST_F(CheckGLErrorTest, ReportsOneErrorPerCallAsALiteralLogLine)
{
    LogCapture log;
    EXPECT_FALSE(checkGLError("OpenGL render: "));

    glEnable(0x1234);  // GL_INVALID_ENUM
    EXPECT_TRUE(checkGLError("save image: 100%s.png "));
    ASSERT_EQ(log.errors().size(), 1u);
    // The %s in the prefix reaches the log unchanged, placed before the error text.
    EXPECT_EQ(log.errors()[0], "OpenGL error: save image: 100%s.png invalid enumerant");
    // Fetching the error cleared it.
    EXPECT_FALSE(checkGLError("OpenGL render: "));
    EXPECT_EQ(log.errors().size(), 1u);
}

}  // namespace
}  // namespace Orv::Testing
