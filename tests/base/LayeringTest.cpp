// The source folders form layers, each using only those below it: base, movies (movie), figure
// annotations (figure), the GL wrappers (render), colour maps (tf), datasets (flow), streamlines
// (features), view settings and files (view), the scene, and the window (app) on top. The model
// (base, movie, figure, tf, flow, features, view) is built without GL and wx: its files include
// neither, and of render only the texture and strip records, which need no GL; a model class's
// GL half lives beside it in a file named *Texture.cpp or *Render.cpp, which the build puts into
// the GL library. Only app uses wx. A file that breaks this fails here with its name and the line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::set<std::string> modelFolders = {"base",  "movie",    "figure", "tf",
                                            "flow",  "features", "view"};

// Model files of the GL library: the GL half of a model class.
bool isGLHalf(const fs::path& path)
{
    return std::regex_search(path.filename().string(), std::regex("(Texture|Render)\\.cpp$"));
}

TEST(LayeringTest, EveryFolderIncludesOnlyTheLayersBelowIt)
{
    const std::vector<std::string> order = {"base", "movie",    "figure", "render", "tf",
                                            "flow", "features", "view",   "scene",  "app"};
    const std::set<std::string> glFreeRenderHeaders = {"render/Texture1D.h", "render/Texture2D.h",
                                                       "render/StripBuffer.h"};
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(ORVANEL_SOURCE_DIR) / "src")) {
        const fs::path path = entry.path();
        if (path.extension() != ".cpp" && path.extension() != ".h")
            continue;
        const std::string folder =
            fs::relative(path, fs::path(ORVANEL_SOURCE_DIR) / "src").begin()->string();
        const auto layer = std::find(order.begin(), order.end(), folder);
        ASSERT_NE(layer, order.end()) << "a folder without a layer: " << folder;
        const bool model = modelFolders.count(folder) != 0 && !isGLHalf(path);
        ++files;
        std::ifstream file(path);
        std::string line;
        while (std::getline(file, line)) {
            if (line.rfind("#include \"", 0) == 0) {
                const std::string header = line.substr(10, line.find('"', 10) - 10);
                const std::string target = header.substr(0, header.find('/'));
                const auto targetLayer = std::find(order.begin(), order.end(), target);
                if (targetLayer != order.end()) {
                    EXPECT_LE(targetLayer - order.begin(), layer - order.begin())
                        << path << ": " << line;
                }
                if (model && target == "render") {
                    EXPECT_EQ(glFreeRenderHeaders.count(header), 1u)
                        << path << " is model code without GL: " << line;
                }
            } else if (line.rfind("#include <wx/", 0) == 0) {
                EXPECT_EQ(folder, "app") << path << ": " << line;
            } else if (line.rfind("#include <GL/", 0) == 0 || line.rfind("#include <EGL/", 0) == 0) {
                EXPECT_FALSE(model) << path << " is model code without GL: " << line;
            }
        }
    }
    EXPECT_GT(files, 100);
}

// The texture and strip records are the one part of render the model holds: they must stay
// without GL.
TEST(LayeringTest, TheTextureRecordsNeedNoGL)
{
    for (const char* name : {"Texture1D.h", "Texture2D.h", "StripBuffer.h"}) {
        std::ifstream file(fs::path(ORVANEL_SOURCE_DIR) / "src" / "render" / name);
        ASSERT_TRUE(file) << name;
        std::string line;
        while (std::getline(file, line)) {
            if (line.rfind("#include", 0) == 0) {
                EXPECT_EQ(line.find("GL"), std::string::npos) << name << ": " << line;
            }
        }
    }
}

}  // namespace
