/*
 * Registers the shared streamline options on a CLI11 command, copies the parsed values onto a
 * StreamlineSet, turns the --seed strings into points and checks a running point total against the
 * custom-line cap. addOptions has to run before the command line is parsed, since applyTo and
 * parseSeeds only read the fields parsing filled in.
 */
#include "StreamlineSettings.h"

#include "NumberChecks.h"

#include "base/NumberText.h"
#include "features/StreamlineSet.h"


namespace Orv::Batch {

namespace {

// "X,Y" with two finite numbers and nothing else; false otherwise.
bool parseSeed(const std::string& text, Point3& seed)
{
    // Only the first comma splits, so the Y part is everything after it: "1,2,3" hands "2,3" to
    // the number check.
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos)
        return false;
    float x = 0.0f;
    float y = 0.0f;
    if (!parseFiniteNumber(text.substr(0, comma), x) ||
        !parseFiniteNumber(text.substr(comma + 1), y))
        return false;
    // Seeds lie in the raster plane, so z is 0.
    seed = Point3{x, y, 0.0f};
    return true;
}

}  // namespace

void StreamlineSettings::addOptions(CLI::App& command)
{
    // The Stepsize slider's range: smaller steps make the densest placements take minutes.
    command
        .add_option("--step", stepSize,
                    "Step size in raster cells, 0.1 to 10 as the Stepsize slider sets it "
                    "(default 1.0; 0 places no lines)")
        ->check(zeroOrBetween(0.1, 10.0, "0.1 to 10"));
    // dtest beyond the raster makes every sample a neighbour of every step: minutes per line.
    command
        .add_option("--dsep", dsep,
                    "Separating distance, 0 to 25 as the Separation slider sets it, applied "
                    "as the slider does (floor 1)")
        ->check(finiteBetween(0.0, 25.0, "0 to 25"));
    // A factor of at most 1 keeps dtest no larger than dsep: dsep 10 with factor 0.8 gives dtest 8
    // in applyTo.
    command
        .add_option("--dtest-factor", dtestFactor,
                    "dtest / dsep (default 0.8); the placement uses dtest of at least 1")
        ->check(finiteBetween(0.0, 1.0, "0 to 1"));
    command.add_flag("--rk2", rungeKutta, "Second-order Runge-Kutta steps instead of Euler");
    command
        .add_option("--seed", seeds,
                    "X,Y in raster units: one more line traced freely from there, as a click "
                    "in seeding mode traces it (repeatable). The custom lines may hold " +
                        std::to_string(maxCustomLinePoints) +
                        " points in all (a line takes up to 4096 / step of them); more fail "
                        "the command")
        ->allow_extra_args(false);
}

void StreamlineSettings::applyTo(StreamlineSet& set) const
{
    set.stepSize = stepSize;
    // The flag means Runge-Kutta, while the set keeps the opposite sense, so leaving out --rk2
    // makes useEuler true.
    set.useEuler = !rungeKutta;
    // An option that was not given leaves the set's own value. dsep goes through setSeparation
    // instead of being written to the field.
    if (dsep)
        set.setSeparation(*dsep);
    if (dtestFactor) {
        set.dtestFactor = *dtestFactor;
        // This reads set.dsep after setSeparation has stored it, not *dsep. Without
        // --dtest-factor, dtest keeps the set's own value even when --dsep changed.
        set.dtest = set.dtestFactor * set.dsep;
    }
}

bool withinCustomLineBudget(std::size_t totalPoints, std::string& reason)
{
    // The cap itself passes: 4 000 000 points is accepted and 4 000 001 is refused.
    if (totalPoints <= maxCustomLinePoints)
        return true;
    reason = "the custom lines hold more than " + std::to_string(maxCustomLinePoints) +
             " points in all: give fewer --seed or a larger --step";
    return false;
}

// Points are appended without clearing. The loop stops at the first malformed seed, and the seeds
// before it stay appended.
bool StreamlineSettings::parseSeeds(std::vector<Point3>& points, std::string& reason) const
{
    for (const std::string& text : seeds) {
        Point3 seed;
        if (!parseSeed(text, seed)) {
            reason = "--seed wants X,Y in raster units, not '" + text + "'";
            return false;
        }
        points.push_back(seed);
    }
    return true;
}

}  // namespace Orv::Batch
