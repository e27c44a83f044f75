#include "BatchRun.h"
#include "TestFiles.h"

#include "base/Folders.h"
#include "base/ImageFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace Orv::Testing {
namespace {

namespace fs = std::filesystem;

// A scratch tree: resource folders made on demand, the executable path only a name (the
// lookup reads folders, never the executable itself).
class FoldersTest : public ::testing::Test {
protected:
    fs::path at(const std::string& relative) const { return fs::path(tree.path()) / relative; }
    void makeShaders(const std::string& root, const std::vector<std::string>& files = {})
    {
        fs::create_directories(at(root) / "src/shader");
        for (const std::string& name : files)
            writeText((at(root) / "src/shader" / name).string(), "");
    }

    TempDir tree;
};

TEST_F(FoldersTest, RootIsFoundBesideTheExecutableThenInItsRepositoryThenTheWorkingDirectory)
{
    struct Case {
        const char* name;
        std::vector<std::string> shaderRoots;  // folders of the tree that get src/shader/
        std::string executable;
        std::string sourceDir;  // the repository the build was configured from
        std::string workingDir;
        std::string expected;  // relative to the tree; "" for the working directory
    };
    const std::vector<Case> cases = {
        {"build tree, started inside build/", {"repo"}, "repo/build/orvanel", "repo",
         "repo/build", "repo/"},
        {"build tree, started from a third folder", {"repo", "other"}, "repo/build/orvanel",
         "repo", "other", "repo/"},
        // cmake -S repo -B elsewhere: nothing beside the executable, the repository is known.
        {"build folder outside the repository", {"repo", "work"}, "elsewhere/orvanel", "repo",
         "work", "repo/"},
        // An installed program keeps the files it was installed with.
        {"installed", {"usr/share/orvanel", "repo"}, "usr/bin/orvanel", "repo", "home",
         "usr/share/orvanel/"},
        {"files beside the executable", {"app", "repo"}, "app/orvanel", "repo", "home", "app/"},
        // A copy of the repository with its own build tree uses its own files.
        {"copied repository with its build tree", {"copy", "repo"}, "copy/build/orvanel", "repo",
         "home", "copy/"},
        {"repository gone, the working directory has them", {"work"}, "elsewhere/orvanel",
         "repo", "work", ""},
        {"no repository known", {"work"}, "bin/orvanel", "", "work", ""},
        {"nowhere", {}, "bin/orvanel", "repo", "home", ""},
        // The found root is the working directory: names stay relative, as they always were.
        {"started from the repository root", {"repo"}, "repo/build/orvanel", "repo", "repo", ""},
        {"build outside, started from the repository root", {"repo"}, "elsewhere/orvanel",
         "repo", "repo", ""},
    };
    for (const Case& c : cases) {
        TempDir scratch;
        const fs::path root(scratch.path());
        for (const std::string& folder : c.shaderRoots)
            fs::create_directories(root / folder / "src/shader");
        fs::create_directories(root / c.workingDir);
        const fs::path sourceDir = c.sourceDir.empty() ? fs::path() : root / c.sourceDir;
        const std::string expected = c.expected.empty() ? "" : (root / c.expected).string();
        EXPECT_EQ(findResourceRoot(root / c.executable, sourceDir, root / c.workingDir), expected)
            << c.name;
    }
}

TEST_F(FoldersTest, MissingEffectFilesAreNamedWithEveryFolderSearched)
{
    fs::create_directories(at("home"));
    const std::string message =
        missingEffectFilesMessage(at("bin/orvanel"), at("repo"), at("home"));
    const std::string t = tree.path();
    EXPECT_EQ(message, "Effect files not found (FlowChannelValue.cgfx, VelocityPlot.cgfx, "
                       "LineStrips.cgfx); searched " +
                           t + "/src/shader/, " + t + "/share/orvanel/src/shader/, " + t +
                           "/bin/src/shader/, " + t + "/repo/src/shader/, " + t +
                           "/home/src/shader/. The view cannot be drawn in full without them.");
    // The build tree's repository, also the one configured, is searched and named once.
    const std::string inTree =
        missingEffectFilesMessage(at("repo/build/orvanel"), at("repo"), at("home"));
    const std::string repoShaders = t + "/repo/src/shader/";
    EXPECT_NE(inTree.find(repoShaders), std::string::npos) << inTree;
    EXPECT_EQ(inTree.find(repoShaders), inTree.rfind(repoShaders)) << inTree;

    // Some present: only the others are named.
    makeShaders("home", {"VelocityPlot.cgfx", "LineStrips.cgfx"});
    EXPECT_EQ(missingEffectFilesMessage(at("bin/orvanel"), at("repo"), at("home"))
                  .rfind("Effect files not found (FlowChannelValue.cgfx); searched ", 0),
              0u);

    makeShaders("home", {"FlowChannelValue.cgfx"});
    EXPECT_EQ(missingEffectFilesMessage(at("bin/orvanel"), at("repo"), at("home")), "");

    // The repository the build was configured from is looked at before the working directory.
    makeShaders("repo", {"FlowChannelValue.cgfx"});
    EXPECT_EQ(missingEffectFilesMessage(at("bin/orvanel"), at("repo"), at("home"))
                  .rfind("Effect files not found (VelocityPlot.cgfx, LineStrips.cgfx); ", 0),
              0u);
}

TEST_F(FoldersTest, ThisProcessFindsTheRepositoryOfItsBuildTree)
{
    // The test binary sits in the build folder of this repository (or of a copy of it).
    const std::string root = resourceRoot();
    EXPECT_TRUE(fs::is_regular_file(root + shaderFolder + "FlowChannelValue.cgfx")) << root;
    EXPECT_EQ(resourcePath(arrowTextureFile), root + "data/tex/arrowPlotTex.png");
    EXPECT_EQ(missingEffectFilesMessage(), "");
}

// A build folder outside the repository (cmake -S repo -B /elsewhere): the tool lies in no
// repository and is started from a folder that holds none, and still draws the channel and
// the arrows with the repository's effect files and textures.
TEST(BuildOutsideTheRepositoryTest, BatchToolRendersFromAnyFolder)
{
    TempDir elsewhere;
    const fs::path build = fs::path(elsewhere.path()) / "build";
    const fs::path work = fs::path(elsewhere.path()) / "work";
    fs::create_directories(build);
    fs::create_directories(work);
    fs::copy_file(fs::path(ORVANEL_BINARY_DIR) / "orvanel-batch", build / "orvanel-batch");
    const BatchRun run = runBatch(std::string("render ") + ORVANEL_SOURCE_DIR +
                                      "/data/flowdata/doubleGyre.gri --arrows --size 128x64 "
                                      "--out picture.png",
                                  "cd " + work.string() + " && ",
                                  (build / "orvanel-batch").string());
    ASSERT_EQ(run.status, 0) << run.err;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    std::string reason;
    ASSERT_TRUE(readPngFile((work / "picture.png").string(), width, height, rgba, reason))
        << reason;
    EXPECT_EQ(width, 128);
    EXPECT_EQ(height, 64);
    // The colour-mapped field, not an empty canvas.
    std::set<uint32_t> colours;
    for (size_t k = 0; k + 3 < rgba.size(); k += 4)
        colours.insert(static_cast<uint32_t>(rgba[k]) << 16 |
                       static_cast<uint32_t>(rgba[k + 1]) << 8 | rgba[k + 2]);
    EXPECT_GT(colours.size(), 50u);
}

}  // namespace
}  // namespace Orv::Testing
