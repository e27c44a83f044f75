// Image files without the window toolkit: every export format reads back (through another
// decoder) as the pixels written, a full disk fails with the reason, and the PNG reader takes
// the shipped textures and refuses what is no PNG (its header alone gives the size).
#include "TestFiles.h"

#include "base/Folders.h"
#include "base/ImageFile.h"

#include <gtest/gtest.h>
#include <wx/image.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace Orv::Testing {
namespace {

std::vector<uint8_t> pattern(int width, int height)
{
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    for (size_t k = 0; k < rgb.size(); ++k)
        rgb[k] = static_cast<uint8_t>((k * 7 + (k / 900) * 13) % 256);
    return rgb;
}

TEST(ImageFileTest, FormatsByExtensionInAnyCase)
{
    EXPECT_EQ(imageFormatOf("a.BMP"), ImageFormat::Bmp);
    EXPECT_EQ(imageFormatOf("a.jpg"), ImageFormat::Jpeg);
    EXPECT_EQ(imageFormatOf("a.JPEG"), ImageFormat::Jpeg);
    EXPECT_EQ(imageFormatOf("a.png"), ImageFormat::Png);
    EXPECT_EQ(imageFormatOf("a.Tif"), ImageFormat::Tiff);
    EXPECT_EQ(imageFormatOf("a.tiff"), ImageFormat::Tiff);
    EXPECT_EQ(imageFormatOf("a.gif"), ImageFormat::None);
    EXPECT_EQ(imageFormatOf("run.png/shot"), ImageFormat::None);
}

// The lossless formats give back every byte, JPEG what its decoder makes of it; the size and
// the top row first in every one. Written at an odd width, where BMP rows need padding.
TEST(ImageFileTest, EveryFormatReadsBackThroughAnotherDecoder)
{
    // BMP is built in and registered by the toolkit's start-up, which this process skips.
    if (wxImage::FindHandler(wxBITMAP_TYPE_BMP) == nullptr)
        wxImage::AddHandler(new wxBMPHandler);
    wxInitAllImageHandlers();
    TempDir dir;
    const int width = 301;
    const int height = 67;
    const std::vector<uint8_t> rgb = pattern(width, height);
    for (const char* name : {"a.bmp", "a.png", "a.tif", "a.jpg"}) {
        SCOPED_TRACE(name);
        const std::string path = dir.file(name);
        const int fd = open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        std::string reason;
        EXPECT_TRUE(writeImage(fd, imageFormatOf(name), rgb.data(), width, height, reason))
            << reason;
        close(fd);
        const wxImage image(wxString::FromUTF8(path));
        ASSERT_TRUE(image.IsOk());
        ASSERT_EQ(image.GetWidth(), width);
        ASSERT_EQ(image.GetHeight(), height);
        const uint8_t* read = image.GetData();
        if (imageFormatOf(name) != ImageFormat::Jpeg) {
            EXPECT_TRUE(std::equal(rgb.begin(), rgb.end(), read));
        } else {
            // A smooth first row survives compression closely enough to tell top from bottom.
            EXPECT_NEAR(read[0], rgb[0], 40);
        }
    }
}

TEST(ImageFileTest, AFullDiskFailsWithTheReason)
{
    const int fd = open("/dev/full", O_WRONLY);
    if (fd < 0)
        GTEST_SKIP() << "no /dev/full here";
    const std::vector<uint8_t> rgb = pattern(256, 256);
    for (ImageFormat format :
         {ImageFormat::Bmp, ImageFormat::Jpeg, ImageFormat::Png, ImageFormat::Tiff}) {
        std::string reason;
        EXPECT_FALSE(writeImage(fd, format, rgb.data(), 256, 256, reason));
        EXPECT_FALSE(reason.empty());
    }
    close(fd);
}

TEST(ImageFileTest, ReadsTheShippedTexturesAndRefusesWhatIsNoPng)
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    std::string reason;
    ASSERT_TRUE(readPngFile(std::string(ORVANEL_SOURCE_DIR) + "/" + arrowTextureFile, width,
                            height, rgba, reason))
        << reason;
    EXPECT_EQ(rgba.size(), static_cast<size_t>(width) * height * 4);
    // The glyph is drawn through its alpha: transparent around it, opaque within.
    EXPECT_EQ(rgba[3], 0);
    EXPECT_EQ(*std::max_element(rgba.begin(), rgba.end()), 255);

    TempDir dir;
    std::ofstream(dir.file("fake.png")) << "not a picture";
    EXPECT_FALSE(readPngFile(dir.file("fake.png"), width, height, rgba, reason));
    EXPECT_NE(reason.find("fake.png"), std::string::npos) << reason;
    EXPECT_FALSE(readPngFile(dir.file("missing.png"), width, height, rgba, reason));
}

TEST(ImageFileTest, ThePngHeaderGivesTheSizeTheReaderGives)
{
    const std::string texture = std::string(ORVANEL_SOURCE_DIR) + "/" + arrowTextureFile;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    std::string reason;
    ASSERT_TRUE(readPngFile(texture, width, height, rgba, reason)) << reason;
    int headerWidth = 0;
    int headerHeight = 0;
    ASSERT_TRUE(readPngSize(texture, headerWidth, headerHeight, reason)) << reason;
    EXPECT_EQ(headerWidth, width);
    EXPECT_EQ(headerHeight, height);

    TempDir dir;
    std::ofstream(dir.file("fake.png")) << "not a picture";
    std::string readerReason;
    EXPECT_FALSE(readPngFile(dir.file("fake.png"), width, height, rgba, readerReason));
    EXPECT_FALSE(readPngSize(dir.file("fake.png"), headerWidth, headerHeight, reason));
    EXPECT_EQ(reason, readerReason);
}

}  // namespace
}  // namespace Orv::Testing
