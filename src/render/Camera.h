// Base of the canvas camera: a view and a projection matrix behind two virtual getters. The
// 2D viewport camera keeps its own pan/zoom state and does not use the matrices.
#pragma once

#include <array>

namespace Orv {

using Matrix4 = std::array<float, 16>;

class Camera {
public:
    virtual const Matrix4& getViewMatrix() const { return viewMatrix; }
    virtual const Matrix4& getProjectionMatrix() const { return projectionMatrix; }

    Matrix4 viewMatrix{};
    Matrix4 projectionMatrix{};

protected:
    // Owners delete a camera through its own type: no virtual destructor.
    ~Camera() = default;
};

}  // namespace Orv
