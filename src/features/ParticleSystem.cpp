/*
 * Keeps every particle's trail in one flat ring buffer, `positions`, where particle i's k-th ring
 * slot sits at (i · trail + k) · 2. setVelocity, which the constructor also calls, must collect
 * the field's valid texels before reset() can place particles. reset() seeds the generator, clamps
 * the count and trail length, and spawns every particle. advance() then moves each one by a
 * midpoint step and respawns it when a rule fails. appendTrailVertices and trailPoint read each
 * ring newest first, starting at the particle's head.
 */
#include "features/ParticleSystem.h"

#include "flow/FlowGrid.h"
#include "flow/VelocityField.h"

#include <algorithm>
#include <cmath>

namespace Orv {
namespace {

// Clamps to [0, 1] and rounds to the nearest byte, so 0.5 gives lround(127.5) = 128 and 1.2 gives
// 255.
std::uint8_t byteOf(float fraction)
{
    const float clamped = std::min(std::max(fraction, 0.0f), 1.0f);
    return static_cast<std::uint8_t>(std::lround(clamped * 255.0f));
}

// Only x and y are tested, since particles move in the raster plane with z kept at 0.
bool finite(const Point3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

}  // namespace

ParticleSystem::ParticleSystem(const VelocityField* velocity)
{
    setVelocity(velocity);
}

float ParticleSystem::uniform()
{
    // The top 24 bits are exactly representable: every value lies in [0, 1).
    return static_cast<float>(random() >> 8) * (1.0f / 16777216.0f);
}

// Takes the high 32 bits of r · n, which lands in [0, n) without a modulo; for n = 3 and r = 2^31
// the result is 1.
std::uint32_t ParticleSystem::index(std::uint32_t n)
{
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(random()) * n) >> 32);
}

void ParticleSystem::setVelocity(const VelocityField* velocity)
{
    field = velocity;
    collectValidTexels();
}

// Rebuilt from texelHasData on every setVelocity, so spawn only draws texels that have data in the
// current field.
void ParticleSystem::collectValidTexels()
{
    validTexels.clear();
    if (field == nullptr)
        return;
    const std::size_t texels = field->vectors.size();
    validTexels.reserve(texels - field->noDataTexels);
    for (std::size_t t = 0; t < texels; ++t)
        if (field->texelHasData(t))
            validTexels.push_back(static_cast<std::uint32_t>(t));
}

void ParticleSystem::reset(int count, std::uint32_t seed, int trailLength)
{
    random.seed(seed);
    respawns = 0;
    trail = std::clamp(trailLength, minTrail, maxTrail);
    // With no field or no valid texel there are no particles, so spawn never indexes an empty
    // validTexels.
    const int n = field != nullptr && !validTexels.empty() ? std::clamp(count, minCount, maxCount) : 0;
    particles.assign(static_cast<std::size_t>(n), Particle{});
    // Sized for full rings up front; slots stay zero until push writes them.
    positions.assign(static_cast<std::size_t>(n) * static_cast<std::size_t>(trail) * 2, 0.0f);
    for (int i = 0; i < n; ++i) {
        spawn(i);
        // Spread over the first lifetime, so that respawns come evenly and not in waves.
        Particle& p = particles[static_cast<std::size_t>(i)];
        p.age = uniform() * p.lifetime;
    }
    // Clears the spawns counted while placing the first particles, so the counter holds only later
    // respawns.
    respawns = 0;
}

void ParticleSystem::spawn(int i)
{
    ++respawns;
    const int width = field->grid->rasterWidth;
    const int height = field->grid->rasterHeight;
    // The texel is drawn uniformly among valid ones and then split row-major: width 100 and texel
    // 250 give tx = 50 and ty = 2; the random offset inside the cell is clamped to the last column
    // and row.
    const std::uint32_t texel = validTexels[index(static_cast<std::uint32_t>(validTexels.size()))];
    const float tx = static_cast<float>(texel % static_cast<std::uint32_t>(width));
    const float ty = static_cast<float>(texel / static_cast<std::uint32_t>(width));
    Point3 at{std::min(tx + uniform(), static_cast<float>(width - 1)),
              std::min(ty + uniform(), static_cast<float>(height - 1)), 0.0f};
    // Within the cell a neighbour may be no data; the texel itself never is.
    if (!field->hasData(at))
        at = {tx, ty, 0.0f};
    Particle& p = particles[static_cast<std::size_t>(i)];
    p.age = 0.0f;
    p.lifetime = shortestLife + uniform() * (longestLife - shortestLife);
    // filled = 0 makes push write ring slot 0, so the old trail is dropped.
    p.filled = 0;
    push(i, at.x, at.y);
}

void ParticleSystem::push(int i, float px, float py)
{
    Particle& p = particles[static_cast<std::size_t>(i)];
    // The head moves round the ring modulo trail, and filled stops at trail, so a full ring
    // overwrites its oldest position.
    p.head = p.filled == 0 ? 0 : (p.head + 1) % trail;
    p.filled = std::min(p.filled + 1, trail);
    const std::size_t at = (static_cast<std::size_t>(i) * static_cast<std::size_t>(trail) +
                            static_cast<std::size_t>(p.head)) * 2;
    positions[at] = px;
    positions[at + 1] = py;
}

void ParticleSystem::advance(double seconds)
{
    if (field == nullptr || particles.empty() || !(seconds > 0.0))
        return;
    const float dt = static_cast<float>(std::min(seconds, longestStep));
    const float maxX = static_cast<float>(field->grid->rasterWidth - 1);
    const float maxY = static_cast<float>(field->grid->rasterHeight - 1);
    const float longerSide = std::max(maxX, maxY) + 1.0f;
    const float fastest = field->maxMagnitude;
    const float stallSpeed = stallFraction * fastest;
    // Raster cells moved per unit of velocity in this step.
    const float h = fastest > 0.0f ? dt * speed * 0.1f * longerSide / fastest : 0.0f;
    const float halfH = h / 2.0f;

    for (int i = 0; i < count(); ++i) {
        Particle& p = particles[static_cast<std::size_t>(i)];
        p.age += dt;
        // An aged-out particle is placed anew and does not move in this step.
        if (p.age >= p.lifetime) {
            spawn(i);
            continue;
        }
        Point3 at;
        trailPoint(i, 0, at.x, at.y);
        const Point3 k1 = field->sampleVelocity(at);
        // NaN compares false: no data stalls too.
        const float speed1 = std::sqrt(k1.x * k1.x + k1.y * k1.y);
        if (!finite(k1) || !(speed1 > stallSpeed)) {
            spawn(i);
            continue;
        }
        // Only the midpoint is clamped, so the second sample stays inside the raster; the full
        // step uses k2 from the current position and is not clamped.
        Point3 mid{k1.x * halfH + at.x, k1.y * halfH + at.y, 0.0f};
        mid.x = std::min(std::max(mid.x, 0.0f), maxX);
        mid.y = std::min(std::max(mid.y, 0.0f), maxY);
        const Point3 k2 = field->sampleVelocity(mid);
        const Point3 next{k2.x * h + at.x, k2.y * h + at.y, 0.0f};
        const bool inside = next.x >= 0.0f && next.x <= maxX && next.y >= 0.0f && next.y <= maxY;
        // A step that leaves the raster or lands on no data respawns the particle instead of
        // moving it.
        if (!finite(k2) || !inside || !field->hasData(next)) {
            spawn(i);
            continue;
        }
        push(i, next.x, next.y);
    }
}

void ParticleSystem::appendTrailVertices(std::vector<ParticleVertex>& out, const float colour[3],
                                         float opacity, int stride) const
{
    const std::uint8_t r = byteOf(colour[0]);
    const std::uint8_t g = byteOf(colour[1]);
    const std::uint8_t b = byteOf(colour[2]);
    const int step = std::max(stride, 1);
    // Alpha depends only on the position's age k: with trail 12 and opacity 1, k = 6 gives 1 −
    // 6/11 ≈ 0.545, which is byte 139, and k = 11 gives 0.
    std::vector<std::uint8_t> alpha(static_cast<std::size_t>(trail));
    for (int k = 0; k < trail; ++k)
        alpha[static_cast<std::size_t>(k)] =
            byteOf(opacity * (1.0f - static_cast<float>(k) / static_cast<float>(trail - 1)));
    for (int i = 0; i < count(); ++i) {
        const int filled = particles[static_cast<std::size_t>(i)].filled;
        float nx = 0.0f;
        float ny = 0.0f;
        trailPoint(i, 0, nx, ny);
        // Walks from the newest position back in strides; each segment joins the previous kept
        // point (alpha at k − step) to position k, and repeated positions add no segment.
        for (int k = step; k < filled; k += step) {
            float ox = 0.0f;
            float oy = 0.0f;
            trailPoint(i, k, ox, oy);
            if (ox != nx || oy != ny) {
                out.push_back({nx, ny, r, g, b, alpha[static_cast<std::size_t>(k - step)]});
                out.push_back({ox, oy, r, g, b, alpha[static_cast<std::size_t>(k)]});
            }
            nx = ox;
            ny = oy;
        }
    }
}

float ParticleSystem::x(int i) const
{
    float px = 0.0f;
    float py = 0.0f;
    trailPoint(i, 0, px, py);
    return px;
}

float ParticleSystem::y(int i) const
{
    float px = 0.0f;
    float py = 0.0f;
    trailPoint(i, 0, px, py);
    return py;
}

int ParticleSystem::trailSize(int i) const
{
    return particles[static_cast<std::size_t>(i)].filled;
}

float ParticleSystem::age(int i) const
{
    return particles[static_cast<std::size_t>(i)].age;
}

void ParticleSystem::trailPoint(int i, int k, float& px, float& py) const
{
    const Particle& p = particles[static_cast<std::size_t>(i)];
    // Adding trail keeps the index non-negative for k ≤ trail: head 2 and k 5 with trail 12 give
    // slot 9.
    const int ring = (p.head - k + trail) % trail;
    const std::size_t at =
        (static_cast<std::size_t>(i) * static_cast<std::size_t>(trail) + static_cast<std::size_t>(ring)) * 2;
    px = positions[at];
    py = positions[at + 1];
}

}  // namespace Orv
