#include "base/Folders.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace Orv {

namespace fs = std::filesystem;

namespace {

// Where a program at `executable` may find its resources, most specific first: its own
// build tree or installation before the repository it was configured from (an installed
// program keeps the files it was installed with), the working directory last.
std::vector<fs::path> candidateRoots(const fs::path& executable, const fs::path& sourceDir,
                                     const fs::path& workingDir)
{
    std::vector<fs::path> roots;
    if (!executable.empty()) {
        const fs::path folder = executable.parent_path();
        roots.push_back(folder.parent_path());
        roots.push_back(folder.parent_path() / "share" / "orvanel");
        roots.push_back(folder);
    }
    if (!sourceDir.empty())
        roots.push_back(sourceDir);
    roots.push_back(workingDir);
    // A folder named twice (the build tree's repository is the configured one) is looked at,
    // and named in a message, once.
    std::vector<fs::path> distinct;
    for (const fs::path& root : roots) {
        const fs::path normal = root.lexically_normal();
        if (std::find(distinct.begin(), distinct.end(), normal) == distinct.end())
            distinct.push_back(normal);
    }
    return distinct;
}

bool holdsShaders(const fs::path& root)
{
    std::error_code error;
    return fs::is_directory(root / shaderFolder, error);
}

bool sameFolder(const fs::path& a, const fs::path& b)
{
    std::error_code error;
    return fs::equivalent(a, b, error);
}

std::string asPrefix(const fs::path& root, const fs::path& workingDir)
{
    if (sameFolder(root, workingDir))
        return "";
    std::string prefix = root.lexically_normal().string();
    if (prefix.empty() || prefix.back() != '/')
        prefix += '/';
    return prefix;
}

fs::path currentExecutable()
{
    std::error_code error;
    fs::path executable = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : executable;
}

// The build knows where its repository is (the build system defines it for this file), so a
// build folder anywhere finds the effect files and data it was built with.
fs::path configuredSourceDir()
{
    return fs::path(ORVANEL_SOURCE_DIR);
}

fs::path currentWorkingDir()
{
    std::error_code error;
    fs::path folder = fs::current_path(error);
    return error ? fs::path(".") : folder;
}

}  // namespace

std::string findResourceRoot(const fs::path& executable, const fs::path& sourceDir,
                             const fs::path& workingDir)
{
    for (const fs::path& root : candidateRoots(executable, sourceDir, workingDir))
        if (holdsShaders(root))
            return asPrefix(root, workingDir);
    return "";
}

std::string resourceRoot()
{
    return findResourceRoot(currentExecutable(), configuredSourceDir(), currentWorkingDir());
}

std::string resourcePath(const std::string& relative)
{
    return resourceRoot() + relative;
}

std::string missingEffectFilesMessage(const fs::path& executable, const fs::path& sourceDir,
                                      const fs::path& workingDir)
{
    // An empty root means workingDir; an absolute one replaces it.
    const fs::path shaders =
        workingDir / (findResourceRoot(executable, sourceDir, workingDir) + shaderFolder);
    std::string missing;
    for (const char* name : effectFileNames) {
        std::error_code error;
        if (!fs::is_regular_file(shaders / name, error))
            missing += (missing.empty() ? "" : ", ") + std::string(name);
    }
    if (missing.empty())
        return "";
    std::string searched;
    for (const fs::path& root : candidateRoots(executable, sourceDir, workingDir))
        searched += (searched.empty() ? "" : ", ") + (root / shaderFolder).lexically_normal().string();
    return "Effect files not found (" + missing + "); searched " + searched +
           ". The view cannot be drawn in full without them.";
}

std::string missingEffectFilesMessage()
{
    return missingEffectFilesMessage(currentExecutable(), configuredSourceDir(),
                                     currentWorkingDir());
}

}  // namespace Orv
