// Particles moving with analytic fields: advection accuracy in solid-body rotation, the
// respawn rules (no data, leaving the raster, stalling, age), the trails' fading and
// determinism by seed.
#include "AnalyticField.h"
#include "HeadlessGLTest.h"

#include "features/ParticleSystem.h"
#include "flow/FlowData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace Orv {
namespace {

using Testing::makeAnalyticDataset;

constexpr double framePace = 1.0 / 30.0;
constexpr float noData = std::numeric_limits<float>::quiet_NaN();

class ParticleSystemTest : public Testing::HeadlessGLTest {
protected:
    // A 512 × 512 raster (extents 1 × 1) with the given velocity.
    const VelocityField& field(const Testing::VelocityFunction& velocity)
    {
        data = makeAnalyticDataset(1.0f, 1.0f, velocity);
        return *data->velocity;
    }

    // Every particle's position lies in the raster where the velocity is known.
    static void expectAllOnData(const ParticleSystem& particles, const VelocityField& velocity)
    {
        for (int i = 0; i < particles.count(); ++i) {
            const Point3 p{particles.x(i), particles.y(i), 0.0f};
            ASSERT_TRUE(p.x >= 0.0f && p.x <= 511.0f && p.y >= 0.0f && p.y <= 511.0f)
                << "particle " << i << " at " << p.x << ", " << p.y;
            ASSERT_TRUE(velocity.hasData(p)) << "particle " << i << " at " << p.x << ", " << p.y;
        }
    }

    std::unique_ptr<FlowData> data;
};

// Counter-clockwise rotation about (256, 256) inside a disc of radius 220, no data outside.
Testing::VelocityFunction rotatingDisc()
{
    const Testing::VelocityFunction spin = Testing::vortex(256.0f, 256.0f);
    return [spin](float x, float y) {
        const float dx = x - 256.0f;
        const float dy = y - 256.0f;
        if (dx * dx + dy * dy > 220.0f * 220.0f)
            return Point3{noData, noData, 0.0f};
        return spin(x, y);
    };
}

TEST_F(ParticleSystemTest, SolidBodyRotationKeepsEachParticleOnItsCircleForOneTurn)
{
    const VelocityField& velocity = field(rotatingDisc());
    ParticleSystem particles(&velocity);
    particles.speed = 2.0f;
    particles.shortestLife = particles.longestLife = 1.0e6f;  // only the flow moves them
    particles.reset(400, 11, 12);
    // Every particle turns at the same rate: speed · 0.1 · 512 / |v|max radians a second.
    const double turnRate = 2.0 * 0.1 * 512.0 / velocity.maxMagnitude;
    const double period = 2.0 * M_PI / turnRate;

    struct Start {
        int index;
        float x, y, radius;
    };
    std::vector<Start> tracked;
    for (int i = 0; i < particles.count(); ++i) {
        const float dx = particles.x(i) - 256.0f;
        const float dy = particles.y(i) - 256.0f;
        const float radius = std::sqrt(dx * dx + dy * dy);
        // Away from the stalled centre and from the disc's rim, whose samples touch no data.
        if (radius > 5.0f && radius < 210.0f)
            tracked.push_back({i, particles.x(i), particles.y(i), radius});
    }
    ASSERT_GT(tracked.size(), 300u);

    // Radius within 0.05 raster cells at every frame (midpoint steps of about 0.9° here), back
    // where it started within 0.15 cells after one turn.
    double elapsed = 0.0;
    while (elapsed < period) {
        const double step = std::min(framePace, period - elapsed);
        particles.advance(step);
        elapsed += step;
        for (const Start& s : tracked) {
            const float dx = particles.x(s.index) - 256.0f;
            const float dy = particles.y(s.index) - 256.0f;
            ASSERT_NEAR(std::sqrt(dx * dx + dy * dy), s.radius, 0.05f)
                << "particle " << s.index << " after " << elapsed << " s";
        }
    }
    for (const Start& s : tracked) {
        EXPECT_NEAR(particles.x(s.index), s.x, 0.15f) << "particle " << s.index;
        EXPECT_NEAR(particles.y(s.index), s.y, 0.15f) << "particle " << s.index;
    }
}

TEST_F(ParticleSystemTest, ParticlesAreBornOnDataAndRespawnWhenTheyReachNoData)
{
    // Flow to the right into a wall of no data beyond x = 300, and a hole of no data in the
    // flow: no particle is ever placed on it or carried into it.
    const VelocityField& velocity = field([](float x, float y) {
        const bool hole = x > 100.0f && x < 150.0f && y > 200.0f && y < 300.0f;
        return x > 300.0f || hole ? Point3{noData, noData, 0.0f} : Point3{1.0f, 0.0f, 0.0f};
    });
    ParticleSystem particles(&velocity);
    particles.speed = 5.0f;
    particles.shortestLife = particles.longestLife = 1.0e6f;
    particles.reset(2000, 3, 12);
    expectAllOnData(particles, velocity);
    for (int frame = 0; frame < 90; ++frame) {
        particles.advance(framePace);
        expectAllOnData(particles, velocity);
    }
    // Each frame moves a particle 8.5 cells: in three seconds most reach the wall or the hole.
    EXPECT_GT(particles.respawns, 1000u);
}

TEST_F(ParticleSystemTest, AStepOutOfTheRasterRespawnsTheParticle)
{
    const VelocityField& velocity = field(Testing::uniformFlow(0.6f, 0.8f));
    ParticleSystem particles(&velocity);
    particles.speed = 3.0f;
    particles.shortestLife = particles.longestLife = 1.0e6f;
    particles.reset(1000, 5, 12);
    std::vector<float> before(static_cast<size_t>(particles.count()));
    for (int frame = 0; frame < 60; ++frame) {
        for (int i = 0; i < particles.count(); ++i)
            before[static_cast<size_t>(i)] = particles.x(i);
        particles.advance(framePace);
        expectAllOnData(particles, velocity);
        for (int i = 0; i < particles.count(); ++i) {
            // A particle whose step would pass the right edge (3.072 cells to the right a
            // frame) starts over with a trail of one position.
            if (before[static_cast<size_t>(i)] + 3.06f > 511.0f) {
                EXPECT_EQ(particles.trailSize(i), 1) << "particle " << i;
            }
        }
    }
    EXPECT_GT(particles.respawns, 100u);
}

TEST_F(ParticleSystemTest, StalledParticlesRespawnAtOnce)
{
    // Still water left of x = 256, flow right of it.
    const VelocityField& velocity = field([](float x, float) {
        return x < 256.0f ? Point3{0.0f, 0.0f, 0.0f} : Point3{0.0f, 1.0f, 0.0f};
    });
    ParticleSystem particles(&velocity);
    particles.shortestLife = particles.longestLife = 1.0e6f;
    particles.reset(1000, 9, 12);
    for (int frame = 0; frame < 10; ++frame) {
        particles.advance(framePace);
        // A particle in the still half has just been placed there: the next frame moves it on.
        for (int i = 0; i < particles.count(); ++i) {
            if (particles.x(i) < 255.0f) {
                ASSERT_EQ(particles.trailSize(i), 1) << "particle " << i << " frame " << frame;
            }
        }
    }
    // Half of the particles start in the still half, half of those respawn into it again, and
    // so on: about 500 + 250 + … = 1000 respawns, and the still half empties.
    EXPECT_GT(particles.respawns, 900u);
    EXPECT_LT(particles.respawns, 1300u);
}

TEST_F(ParticleSystemTest, AgesAreSpreadSoParticlesRespawnEvenlyAndNoneOutlivesItsLife)
{
    // A slow drift, 2.6 cells a second.
    const VelocityField& velocity = field(Testing::uniformFlow(1.0f, 0.0f));
    ParticleSystem particles(&velocity);
    particles.speed = 0.05f;
    particles.reset(1000, 21, 12);
    float youngest = 1.0e9f;
    float oldest = 0.0f;
    for (int i = 0; i < particles.count(); ++i) {
        youngest = std::min(youngest, particles.age(i));
        oldest = std::max(oldest, particles.age(i));
    }
    EXPECT_LT(youngest, 0.1f);
    EXPECT_GT(oldest, 4.0f);
    // Over 7 s, longer than the longest life, every particle respawns at least once, and no
    // frame respawns more than a few percent of them (1000 particles living 3 to 6 s give
    // about 7 a frame).
    std::vector<bool> renewed(static_cast<size_t>(particles.count()), false);
    for (int frame = 0; frame < 210; ++frame) {
        const std::uint64_t before = particles.respawns;
        particles.advance(framePace);
        EXPECT_LE(particles.respawns - before, 30u) << "frame " << frame;
        for (int i = 0; i < particles.count(); ++i) {
            EXPECT_LT(particles.age(i), particles.longestLife);
            if (particles.age(i) < 0.5 * framePace)
                renewed[static_cast<size_t>(i)] = true;
        }
    }
    EXPECT_EQ(std::count(renewed.begin(), renewed.end(), false), 0);
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticlesAndAnotherSeedOthers)
{
    const VelocityField& velocity = field(Testing::vortex(200.0f, 300.0f));
    auto run = [&velocity](std::uint32_t seed) {
        ParticleSystem particles(&velocity);
        particles.reset(500, seed, 8);
        for (int frame = 0; frame < 100; ++frame)
            particles.advance(framePace);
        std::vector<float> positions;
        for (int i = 0; i < particles.count(); ++i)
            for (int k = 0; k < particles.trailSize(i); ++k) {
                float x = 0.0f;
                float y = 0.0f;
                particles.trailPoint(i, k, x, y);
                positions.push_back(x);
                positions.push_back(y);
            }
        return positions;
    };
    const std::vector<float> first = run(42);
    EXPECT_EQ(run(42), first);  // bit for bit
    const std::vector<float> other = run(43);
    size_t same = 0;
    for (size_t k = 0; k < std::min(first.size(), other.size()); ++k)
        same += first[k] == other[k] ? 1 : 0;
    EXPECT_LT(same, first.size() / 100);
}

TEST_F(ParticleSystemTest, CountAndTrailAreKeptWithinTheirLimits)
{
    const VelocityField& velocity = field(Testing::uniformFlow(1.0f, 0.0f));
    ParticleSystem particles(&velocity);
    struct Case {
        int count, trail, keptCount, keptTrail;
    };
    for (const Case c : {Case{5, 1, 100, 2}, Case{5000, 12, 5000, 12}, Case{50000, 99, 20000, 60}}) {
        particles.reset(c.count, 1, c.trail);
        EXPECT_EQ(particles.count(), c.keptCount);
        EXPECT_EQ(particles.trailLength(), c.keptTrail);
    }
    ParticleSystem none(nullptr);
    none.reset(1000, 1, 12);
    none.advance(framePace);
    EXPECT_EQ(none.count(), 0);
}

TEST_F(ParticleSystemTest, TrailsFadeFromTheParticleToTheTail)
{
    const VelocityField& velocity = field(Testing::uniformFlow(1.0f, 0.0f));
    ParticleSystem particles(&velocity);
    particles.shortestLife = particles.longestLife = 1.0e6f;
    particles.reset(100, 2, 5);
    for (int frame = 0; frame < 3; ++frame)
        particles.advance(framePace);
    const float colour[3] = {1.0f, 0.5f, 0.0f};
    std::vector<ParticleVertex> vertices;
    particles.appendTrailVertices(vertices, colour, 0.8f);
    // Opacity 0.8 × (1 − k / 4) at the k-th newest position, in bytes.
    const std::uint8_t alpha[] = {204, 153, 102, 51, 0};
    size_t at = 0;
    for (int i = 0; i < particles.count(); ++i) {
        // Particles that left the raster started over with shorter trails.
        for (int k = 0; k + 1 < particles.trailSize(i); ++k) {
            ASSERT_LT(at + 1, vertices.size());
            const ParticleVertex& newer = vertices[at++];
            const ParticleVertex& older = vertices[at++];
            float x = 0.0f;
            float y = 0.0f;
            particles.trailPoint(i, k, x, y);
            EXPECT_EQ(newer.x, x);
            EXPECT_EQ(newer.y, y);
            EXPECT_EQ(newer.a, alpha[k]);
            EXPECT_EQ(older.a, alpha[k + 1]);
            EXPECT_LT(older.x, newer.x);  // the flow runs to the right
            EXPECT_EQ(newer.r, 255);
            EXPECT_EQ(newer.g, 128);
            EXPECT_EQ(newer.b, 0);
        }
    }
    EXPECT_EQ(at, vertices.size());

    // Through every second position: 0–2 and 2–4 with those positions' alphas.
    vertices.clear();
    particles.appendTrailVertices(vertices, colour, 0.8f, 2);
    at = 0;
    for (int i = 0; i < particles.count(); ++i) {
        for (int k = 0; k + 2 < particles.trailSize(i); k += 2) {
            ASSERT_LT(at + 1, vertices.size());
            float x = 0.0f;
            float y = 0.0f;
            particles.trailPoint(i, k + 2, x, y);
            EXPECT_EQ(vertices[at].a, alpha[k]);
            EXPECT_EQ(vertices[at + 1].a, alpha[k + 2]);
            EXPECT_EQ(vertices[at + 1].x, x);
            at += 2;
        }
    }
    EXPECT_EQ(at, vertices.size());
}

}  // namespace
}  // namespace Orv
