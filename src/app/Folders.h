// Folders the program reads and writes, relative to the working directory (the run script
// starts the program from the repository root).
#pragma once

namespace Orv {

inline const char* const menuFolder = "data/menu/";
// Every effect file is opened as shaderFolder + file name.
inline const char* const shaderFolder = "src/shader/";
inline const char* const textureFolder = "data/texture/";
// The arrow glyph and the custom streamlines' strip texture (made by orvanel-make-textures).
inline const char* const arrowTextureFile = "data/tex/arrowPlotTex.png";
inline const char* const customStreamlineTextureFile = "data/tex/customStreamLineTex5.png";
// Default folder of the "Save transfer function" dialog.
inline const char* const tfFolder = "data/tf/";
// Default folder of the "Export as image" dialog.
inline const char* const exportFolder = "data/export/";

}  // namespace Orv
