// Indexed geometry on the CPU side; a derived class decides where the arrays live on the GPU.
#pragma once

#include <cstdint>
#include <vector>

namespace Orv {

template <typename Vertex>
class VertexArray {
public:
    VertexArray() = default;
    virtual ~VertexArray() = default;
    VertexArray(const VertexArray&) = delete;
    VertexArray& operator=(const VertexArray&) = delete;

    virtual void bind() = 0;
    // Draws `count` indices starting at index `first`.
    virtual void draw(int first, int count) = 0;
    virtual void unbind() = 0;

    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
};

}  // namespace Orv
