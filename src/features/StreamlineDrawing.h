// What the GL half keeps to draw a StreamlineSet (StreamlineSetRender.cpp): the lines' strips
// as last built and the effect that gives them their width. The record needs no GL to be held;
// it is made, freed and used by the GL half only.
#pragma once

#include "render/StripBuffer.h"

#include <cstddef>
#include <cstdint>

namespace Orv {

class Effect;

struct StreamlineDrawing {
    StreamlineDrawing();
    ~StreamlineDrawing();
    StreamlineDrawing(const StreamlineDrawing&) = delete;
    StreamlineDrawing& operator=(const StreamlineDrawing&) = delete;

    StripBuffer strips;
    Effect* effect = nullptr;  // owned; "LineStrips.cgfx"
    // What the strips were built from; the first draw always builds.
    bool built = false;
    uint64_t linesVersion = 0;
    std::size_t lineCount = 0;
    bool tapering = false;
};

}  // namespace Orv
