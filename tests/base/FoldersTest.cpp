#include "TestFiles.h"

#include "base/Folders.h"

#include <gtest/gtest.h>

#include <filesystem>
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

TEST_F(FoldersTest, RootIsFoundBesideTheExecutableBeforeTheWorkingDirectory)
{
    struct Case {
        const char* name;
        std::vector<std::string> shaderRoots;  // folders of the tree that get src/shader/
        std::string executable;
        std::string workingDir;
        std::string expected;  // relative to the tree; "" for the working directory
    };
    const std::vector<Case> cases = {
        {"build tree, started inside build/", {"repo"}, "repo/build/orvanel", "repo/build",
         "repo/"},
        {"build tree, started from a third folder", {"repo", "other"}, "repo/build/orvanel",
         "other", "repo/"},
        {"installed", {"usr/share/orvanel"}, "usr/bin/orvanel", "home", "usr/share/orvanel/"},
        {"files beside the executable", {"app"}, "app/orvanel", "home", "app/"},
        {"only the working directory has them", {"work"}, "bin/orvanel", "work", ""},
        {"nowhere", {}, "bin/orvanel", "home", ""},
        // The found root is the working directory: names stay relative, as they always were.
        {"started from the repository root", {"repo"}, "repo/build/orvanel", "repo", ""},
    };
    for (const Case& c : cases) {
        TempDir scratch;
        const fs::path root(scratch.path());
        for (const std::string& folder : c.shaderRoots)
            fs::create_directories(root / folder / "src/shader");
        fs::create_directories(root / c.workingDir);
        const std::string expected = c.expected.empty() ? "" : (root / c.expected).string();
        EXPECT_EQ(findResourceRoot(root / c.executable, root / c.workingDir), expected) << c.name;
    }
}

TEST_F(FoldersTest, MissingEffectFilesAreNamedWithEveryFolderSearched)
{
    fs::create_directories(at("home"));
    const std::string message = missingEffectFilesMessage(at("bin/orvanel"), at("home"));
    const std::string t = tree.path();
    EXPECT_EQ(message, "Effect files not found (FlowChannelValue.cgfx, VelocityPlot.cgfx); "
                       "searched " +
                           t + "/src/shader/, " + t + "/share/orvanel/src/shader/, " + t +
                           "/bin/src/shader/, " + t +
                           "/home/src/shader/. Datasets cannot be drawn in colour without them.");

    // One file present: only the other is named.
    makeShaders("home", {"VelocityPlot.cgfx"});
    EXPECT_EQ(missingEffectFilesMessage(at("bin/orvanel"), at("home"))
                  .rfind("Effect files not found (FlowChannelValue.cgfx); searched ", 0),
              0u);

    makeShaders("home", {"FlowChannelValue.cgfx"});
    EXPECT_EQ(missingEffectFilesMessage(at("bin/orvanel"), at("home")), "");
}

TEST_F(FoldersTest, ThisProcessFindsTheRepositoryOfItsBuildTree)
{
    // The test binary sits in the build folder of this repository (or of a copy of it).
    const std::string root = resourceRoot();
    EXPECT_TRUE(fs::is_regular_file(root + shaderFolder + "FlowChannelValue.cgfx")) << root;
    EXPECT_EQ(resourcePath(arrowTextureFile), root + "data/tex/arrowPlotTex.png");
    EXPECT_EQ(missingEffectFilesMessage(), "");
}

}  // namespace
}  // namespace Orv::Testing
