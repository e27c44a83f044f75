// Particles that move with the velocity field, each dragging a short trail of its recent
// positions, for the moving-particle overlay.
//
// Positions are raster units (texel index space of the velocity raster, as the streamlines
// use). A particle moves with the bilinear velocity of VelocityField::sampleVelocity by the
// midpoint Runge–Kutta rule the streamlines use (the half step clamped into the raster before
// the second sample), but with the velocity itself instead of its direction, so fast flow moves
// particles further than slow flow. Every intermediate is a float.
//
// Speed unit: at speed 1 a particle where |v| equals the field's largest magnitude moves a
// tenth of the raster's longer side per second of the time given to advance(); the speed
// factor multiplies that. Data of any unit (m/s, cm/s, knots) thus looks alike.
//
// A particle is placed anew (respawned) at a random position with data when its step would
// leave the raster, when it reaches no data, when it stalls (|v| at most stallFraction of the
// largest magnitude) or when it outlives its lifetime (lifetimes are random between
// shortestLife and longestLife seconds, and the first ages are spread over the first lifetime,
// so particles do not all respawn at once). A respawned particle starts a new trail.
//
// Deterministic: the same seed, count, trail length and sequence of advance() times give the
// same positions on every platform. Random numbers come from std::mt19937 mapped to floats
// and indices by the arithmetic below, not by the library's distributions (which differ
// between standard libraries).
#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace Orv {

class VelocityField;

// One end of a trail segment as the overlay draws it: raster position and colour in bytes.
struct ParticleVertex {
    float x = 0.0f;
    float y = 0.0f;
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
};

class ParticleSystem {
public:
    static constexpr int minCount = 100;
    static constexpr int maxCount = 20000;
    // Positions a trail keeps, the particle's own included.
    static constexpr int minTrail = 2;
    static constexpr int maxTrail = 60;
    static constexpr float maxSpeed = 10.0f;
    static constexpr float stallFraction = 0.005f;
    // The longest time one advance() moves the particles: a frame that comes late (a paused
    // window, a slow paint) does not make them jump.
    static constexpr double longestStep = 0.1;

    // velocity: not owned, may be null (nothing to move: no particles).
    explicit ParticleSystem(const VelocityField* velocity);

    // All particles placed anew from seed: count (limited to minCount .. maxCount) particles
    // with trails of trailLength (limited to minTrail .. maxTrail) positions.
    void reset(int count, std::uint32_t seed, int trailLength);
    // Another step of the flow: particles keep their places and trails; those that now lie on
    // no data are respawned by the next advance(). Null leaves no particles.
    void setVelocity(const VelocityField* velocity);
    // Moves every particle by `seconds` (at most longestStep; negative moves nothing) of its
    // velocity times the speed factor, respawning as the rules above say.
    void advance(double seconds);

    // The trails as line segments (two vertices each), newest segment first per particle: the
    // segment ending at the k-th newest position (k = 0 the particle itself) has alpha
    // opacity × (1 − k / (trailLength − 1)) at its newer end, fading towards the tail.
    // Zero-length segments are left out. With a stride above 1 a trail is drawn through every
    // stride-th position only (k = 0, stride, 2 · stride …), each end keeping its alpha: fewer,
    // longer segments over the same stretch. Appends to out.
    void appendTrailVertices(std::vector<ParticleVertex>& out, const float colour[3],
                             float opacity, int stride = 1) const;

    int count() const { return static_cast<int>(particles.size()); }
    int trailLength() const { return trail; }
    // Raster position of particle i now.
    float x(int i) const;
    float y(int i) const;
    // Positions in particle i's trail (1 right after a respawn, up to trailLength).
    int trailSize(int i) const;
    // The k-th newest position of particle i's trail, k < trailSize(i).
    void trailPoint(int i, int k, float& px, float& py) const;
    float age(int i) const;
    // Respawns since the last reset (for tests and the benchmark).
    std::uint64_t respawns = 0;

    // Speed factor, 0 .. maxSpeed (see the speed unit above).
    float speed = 1.0f;
    // Each spawn draws a lifetime between these (seconds); reset() and later spawns read them.
    float shortestLife = 3.0f;
    float longestLife = 6.0f;

private:
    struct Particle {
        float age = 0.0f;
        float lifetime = 0.0f;
        int head = 0;    // ring index of the newest position
        int filled = 0;  // positions held
    };

    float uniform();                     // [0, 1) from 24 random bits
    std::uint32_t index(std::uint32_t n);  // [0, n) as floor(r · n / 2^32)
    void spawn(int i);
    void push(int i, float px, float py);
    void collectValidTexels();

    const VelocityField* field = nullptr;
    std::mt19937 random;
    int trail = 12;
    std::vector<Particle> particles;
    std::vector<float> positions;  // count × trail × 2, each particle's ring of (x, y)
    // Row-major indices of the texels with a finite vector: where particles can be born.
    std::vector<std::uint32_t> validTexels;
};

}  // namespace Orv
