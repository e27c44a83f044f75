// The source folders form layers, each using only those below it: base, then the GL wrappers
// (render), colour maps (tf), datasets (flow), streamlines and arrows (features), the scene,
// and the window (app) on top. Only render and app may use wx; a file that reaches upwards or
// into the toolkit from below fails here with its name and the line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(LayeringTest, EveryFolderIncludesOnlyTheLayersBelowIt)
{
    const std::map<std::string, std::set<std::string>> below = {
        {"base", {"base"}},
        {"render", {"base", "render"}},
        {"tf", {"base", "render", "tf"}},
        {"flow", {"base", "render", "tf", "flow"}},
        {"features", {"base", "render", "tf", "flow", "features"}},
        {"scene", {"base", "render", "tf", "flow", "features", "scene"}},
        {"app", {"base", "render", "tf", "flow", "features", "scene", "app"}},
    };
    const std::set<std::string> toolkitUsers = {"render", "app"};
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(ORVANEL_SOURCE_DIR) / "src")) {
        const fs::path path = entry.path();
        if (path.extension() != ".cpp" && path.extension() != ".h")
            continue;
        const std::string folder =
            fs::relative(path, fs::path(ORVANEL_SOURCE_DIR) / "src").begin()->string();
        const auto allowed = below.find(folder);
        ASSERT_NE(allowed, below.end()) << "a folder without a layer: " << folder;
        ++files;
        std::ifstream file(path);
        std::string line;
        while (std::getline(file, line)) {
            if (line.rfind("#include \"", 0) == 0) {
                const std::string target = line.substr(10, line.find('/', 10) - 10);
                if (below.count(target) != 0) {
                    EXPECT_EQ(allowed->second.count(target), 1u) << path << ": " << line;
                }
            } else if (line.rfind("#include <wx/", 0) == 0) {
                EXPECT_EQ(toolkitUsers.count(folder), 1u) << path << ": " << line;
            }
        }
    }
    EXPECT_GT(files, 100);
}

}  // namespace
