// orvanel-batch render --particles N --particle-seed S: a still with the particles at a fixed
// age, the same picture for the same seed, another for another seed, and counts outside
// 100 … 20000 refused before anything is drawn.
#include "BatchRun.h"
#include "TestFiles.h"

#include <gtest/gtest.h>
#include <wx/image.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace Orv::Testing {
namespace {

const std::string dataset = std::string(ORVANEL_SOURCE_DIR) + "/data/flowdata/doubleGyre.gri";

class ParticleBatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        wxInitAllImageHandlers();
        // Red at the minimum, blue at the maximum: the white trails stand out from every value.
        std::ofstream(dir.file("redblue.tf")) << "0 0 1 0 0 1\n350 0 0 0 1 1\n";
    }

    wxImage render(const std::string& name, const std::string& options)
    {
        const BatchRun run = runBatch("render '" + dataset + "' --out '" + dir.file(name) +
                                      "' --size 512x256 --tf '" + dir.file("redblue.tf") + "' " +
                                      options);
        EXPECT_EQ(run.status, 0) << run.err;
        return wxImage(wxString::FromUTF8(dir.file(name)));
    }

    static int whitish(const wxImage& image)
    {
        int count = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                count += image.GetGreen(x, y) > 120 ? 1 : 0;
        return count;
    }

    static bool samePixels(const wxImage& a, const wxImage& b)
    {
        return a.GetWidth() == b.GetWidth() && a.GetHeight() == b.GetHeight() &&
               std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3,
                          b.GetData());
    }

    TempDir dir;
};

TEST_F(ParticleBatchTest, TheSameSeedGivesTheSamePictureAndAnotherSeedAnother)
{
    const wxImage none = render("none.png", "");
    const wxImage first = render("first.png", "--particles 3000 --particle-seed 7");
    const wxImage again = render("again.png", "--particles 3000 --particle-seed 7");
    const wxImage other = render("other.png", "--particles 3000 --particle-seed 8");
    ASSERT_TRUE(none.IsOk() && first.IsOk() && again.IsOk() && other.IsOk());
    // Red to blue has no green: only the trails bring it.
    EXPECT_EQ(whitish(none), 0);
    EXPECT_GT(whitish(first), 3000);
    EXPECT_TRUE(samePixels(first, again));
    EXPECT_FALSE(samePixels(first, other));
    // The seed defaults to 1.
    EXPECT_TRUE(samePixels(render("default.png", "--particles 3000"),
                           render("one.png", "--particles 3000 --particle-seed 1")));
}

TEST_F(ParticleBatchTest, CountsOutsideTheRangeAreRefusedBeforeDrawing)
{
    for (const char* count : {"99", "20001", "many"}) {
        const std::string out = dir.file(std::string("refused-") + count + ".png");
        const BatchRun run =
            runBatch("render '" + dataset + "' --out '" + out + "' --particles " + count);
        EXPECT_NE(run.status, 0) << count;
        EXPECT_NE(run.err.find("--particles"), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(out)) << count;
    }
}

}  // namespace
}  // namespace Orv::Testing
