// Many triangle strips in one GL buffer object, drawn with one call: the lines of a layer
// (every streamline, every custom line) go to GL in one draw instead of one per line or per
// width change. The CPU side (StripList) is built by the layer when its lines change; the
// record (StripBuffer) keeps the uploaded copy between paints.
//
// Like the texture records, both need no GL: the model builds strip lists and holds the record
// without a context. The buffer name is made by the first upload, which also leaves the record
// the way to give it back; a record that was never uploaded frees nothing.
#pragma once

#include <cstdint>
#include <vector>

namespace Orv {

// One vertex: a position, four texture coordinates and a colour, all free for the drawer to
// give the meaning its pass needs.
struct StripListVertex {
    float x = 0.0f;
    float y = 0.0f;
    float s = 0.0f;
    float t = 0.0f;
    float p = 0.0f;
    float q = 1.0f;
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
};

// The strips as vertices in strip order, with each strip's first vertex and vertex count.
struct StripList {
    std::vector<StripListVertex> vertices;
    std::vector<int32_t> firsts;
    std::vector<int32_t> counts;

    // Starts a strip at the next vertex.
    void beginStrip() { start = vertices.size(); }
    // Closes the strip begun last; one of fewer than three vertices draws nothing and is
    // dropped.
    void endStrip()
    {
        const std::size_t count = vertices.size() - start;
        if (count < 3) {
            vertices.resize(start);
            return;
        }
        firsts.push_back(static_cast<int32_t>(start));
        counts.push_back(static_cast<int32_t>(count));
    }

private:
    std::size_t start = 0;
};

struct StripBuffer {
    StripBuffer() = default;
    ~StripBuffer()
    {
        if (id != 0 && releaseName != nullptr)
            releaseName(id);
    }
    StripBuffer(const StripBuffer&) = delete;
    StripBuffer& operator=(const StripBuffer&) = delete;

    unsigned int id = 0;  // the buffer object; 0 until the first upload
    void (*releaseName)(unsigned int) = nullptr;
    // The strips as uploaded.
    std::vector<int32_t> firsts;
    std::vector<int32_t> counts;
};

// Replaces the buffer's contents with the list's vertices and strips; needs a current GL
// context.
void uploadStrips(StripBuffer& buffer, const StripList& strips);
// Draws every strip as a triangle strip with one glMultiDrawArrays: position (x, y), texture
// coordinates (s, t, p, q) of unit 0 and, with vertexColours, the colour (else the current
// colour holds). Leaves the client state and buffer binding as it found them.
void drawStrips(const StripBuffer& buffer, bool vertexColours);

}  // namespace Orv
