// Folders and files the program reads and writes, relative to its resource root: the folder
// that holds src/shader/ and data/. The root is found beside the executable (the repository
// of a build tree, or an installed share/orvanel/), else it is the repository the build was
// configured from (a build folder anywhere), else the working directory, so every program
// works when started from any folder. Every layer may include this header.
#pragma once

#include <filesystem>
#include <string>

namespace Orv {

inline const char* const menuFolder = "data/menu/";
// Every effect file is opened as resourcePath(shaderFolder + file name).
inline const char* const shaderFolder = "src/shader/";
inline const char* const textureFolder = "data/texture/";
// Default folder of the "Save transfer function" dialog.
inline const char* const tfFolder = "data/tf/";
// Default folder of the "Export as image" dialog.
inline const char* const exportFolder = "data/export/";
// Default folder of the "Load flow dataset" dialog.
inline const char* const flowdataFolder = "data/flowdata";
// "File" > "Open view…" and "Save view…" start here, where the example views are.
inline const char* const viewsFolder = "data/views";
// The arrow glyph and the custom streamlines' strip texture (made by orvanel-make-textures).
inline const char* const arrowTextureFile = "data/tex/arrowPlotTex.png";
inline const char* const customStreamlineTextureFile = "data/tex/customStreamLineTex5.png";
// The effect files the program draws with: the channel, the arrows and the streamlines.
inline const char* const effectFileNames[] = {"FlowChannelValue.cgfx", "VelocityPlot.cgfx",
                                              "LineStrips.cgfx"};

// The resource root for a program at `executable`, built from the repository at `sourceDir`
// and started in `workingDir`, as a prefix for the relative names above: "" when it is the
// working directory (names stay relative, as the program has always used them), else the
// folder with a trailing '/'. Looks in order at the executable's parent folder (build/orvanel
// in a repository), <prefix>/share/orvanel (<prefix>/bin/orvanel installed), the executable's
// own folder, sourceDir (a build folder outside the repository: cmake -S repo -B /elsewhere;
// empty: not looked at), then the working directory; the first that holds src/shader/ wins.
// "" when none does.
std::string findResourceRoot(const std::filesystem::path& executable,
                             const std::filesystem::path& sourceDir,
                             const std::filesystem::path& workingDir);

// The resource root of this process (from /proc/self/exe, the repository the build was
// configured from and the current working directory), looked up afresh on each call: it is
// cheap and the working directory may change.
std::string resourceRoot();
// resourceRoot() + relative.
std::string resourcePath(const std::string& relative);

// Empty when every effect file is in resourcePath(shaderFolder); otherwise one line for the
// user naming the missing files and every folder searched.
std::string missingEffectFilesMessage(const std::filesystem::path& executable,
                                      const std::filesystem::path& sourceDir,
                                      const std::filesystem::path& workingDir);
// The same for this process.
std::string missingEffectFilesMessage();

}  // namespace Orv
