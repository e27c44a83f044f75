#include "base/Folders.h"

#include <system_error>
#include <vector>

namespace Orv {

namespace fs = std::filesystem;

namespace {

// Where a program at `executable` may find its resources, most specific first; the working
// directory comes last.
std::vector<fs::path> candidateRoots(const fs::path& executable, const fs::path& workingDir)
{
    std::vector<fs::path> roots;
    if (!executable.empty()) {
        const fs::path folder = executable.parent_path();
        roots.push_back(folder.parent_path());
        roots.push_back(folder.parent_path() / "share" / "orvanel");
        roots.push_back(folder);
    }
    roots.push_back(workingDir);
    return roots;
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

fs::path currentWorkingDir()
{
    std::error_code error;
    fs::path folder = fs::current_path(error);
    return error ? fs::path(".") : folder;
}

}  // namespace

std::string findResourceRoot(const fs::path& executable, const fs::path& workingDir)
{
    for (const fs::path& root : candidateRoots(executable, workingDir))
        if (holdsShaders(root))
            return asPrefix(root, workingDir);
    return "";
}

std::string resourceRoot()
{
    return findResourceRoot(currentExecutable(), currentWorkingDir());
}

std::string resourcePath(const std::string& relative)
{
    return resourceRoot() + relative;
}

std::string missingEffectFilesMessage(const fs::path& executable, const fs::path& workingDir)
{
    // An empty root means workingDir; an absolute one replaces it.
    const fs::path shaders = workingDir / (findResourceRoot(executable, workingDir) + shaderFolder);
    std::string missing;
    for (const char* name : effectFileNames) {
        std::error_code error;
        if (!fs::is_regular_file(shaders / name, error))
            missing += (missing.empty() ? "" : ", ") + std::string(name);
    }
    if (missing.empty())
        return "";
    std::string searched;
    for (const fs::path& root : candidateRoots(executable, workingDir))
        searched += (searched.empty() ? "" : ", ") + (root / shaderFolder).lexically_normal().string();
    return "Effect files not found (" + missing + "); searched " + searched +
           ". Datasets cannot be drawn in colour without them.";
}

std::string missingEffectFilesMessage()
{
    return missingEffectFilesMessage(currentExecutable(), currentWorkingDir());
}

}  // namespace Orv
