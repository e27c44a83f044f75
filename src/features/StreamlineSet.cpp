#include "features/StreamlineSet.h"

#include "features/StreamlineTapering.h"
#include "flow/FlowData.h"
#include "flow/VelocityField.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <iostream>

namespace Orv {

StreamlineSet::StreamlineSet(FlowData* data) : flowData(data), sampleGrid(new SampleGrid)
{
    rebuildSampleGrid();
}

StreamlineSet::~StreamlineSet()
{
    if (drawing != nullptr && drawingRelease != nullptr)
        drawingRelease(drawing);
    for (Streamline* line : lines)
        delete line;
    sampleGrid->clearCells();
    delete sampleGrid;
}

void StreamlineSet::rebuildSampleGrid()
{
    sampleGrid->rebuild(flowData->grid->rasterWidth, flowData->grid->rasterHeight, dsep);
}

int64_t StreamlineSet::stepBudget() const
{
    // The domain box every line of the set gets (TracedLine).
    return spacedStepBudget(flowData->grid->rasterWidth - 1, flowData->grid->rasterHeight - 1,
                            stepSize);
}

size_t StreamlineSet::linesAtStepBudget() const
{
    return static_cast<size_t>(std::count_if(
        lines.begin(), lines.end(), [](const Streamline* line) { return line->stepBudgetSpent; }));
}

float StreamlineSet::dtestInForce(float value)
{
    return value >= minimumDtest && std::isfinite(value) ? value : minimumDtest;
}

float StreamlineSet::placementDtest() const
{
    return dtestInForce(dtest);
}

float StreamlineSet::separationFor(float d)
{
    return d > 1.0f ? d : 1.0f;
}

void StreamlineSet::setSeparation(float d)
{
    dsep = separationFor(d);
    dtest = d * dtestFactor;
    rebuildSampleGrid();
}

void StreamlineSet::setDtestFactor(float factor)
{
    dtestFactor = factor;
    dtest = dtestFactor * dsep;
}

void StreamlineSet::growFrom(const Point3& seed)
{
    Streamline* current = new Streamline(seed, *this);
    lines.push_back(current);
    // Each line offers its candidates once, when it reaches the front; a candidate it accepts
    // starts a line at once, so its later candidates meet that line's samples.
    std::deque<Streamline*> waiting;
    for (;;) {
        Point3 next;
        while (takeNextSeed(*current, next)) {
            Streamline* line = new Streamline(next, *this);
            waiting.push_back(line);
            lines.push_back(line);
        }
        if (waiting.empty())
            break;
        current = waiting.front();
        waiting.pop_front();
    }
}

bool StreamlineSet::nearestSeedWithData(Point3& seed) const
{
    const VelocityField& velocity = *flowData->velocity;
    if (velocity.hasData(seed))
        return true;
    // The texel centre nearest to the seed among those with data; the first in row order
    // among equally near ones.
    const int width = flowData->grid->rasterWidth;
    const int height = flowData->grid->rasterHeight;
    bool found = false;
    double bestDistance = 0.0;
    Point3 best;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const size_t texel = static_cast<size_t>(y) * static_cast<size_t>(width) + x;
            if (!velocity.texelHasData(texel))
                continue;
            const double dx = x - static_cast<double>(seed.x);
            const double dy = y - static_cast<double>(seed.y);
            const double distance = dx * dx + dy * dy;
            if (!found || distance < bestDistance) {
                found = true;
                bestDistance = distance;
                best = {static_cast<float>(x), static_cast<float>(y), 0.0f};
            }
        }
    }
    if (found)
        seed = best;
    return found;
}

void StreamlineSet::seedRegionsLeftEmpty()
{
    const VelocityField& velocity = *flowData->velocity;
    const float maxX = static_cast<float>(flowData->grid->rasterWidth - 1);
    const float maxY = static_cast<float>(flowData->grid->rasterHeight - 1);
    for (int j = 0;; ++j) {
        const float y = (static_cast<float>(j) + 0.5f) * dsep;
        if (!(y < maxY))
            break;
        for (int i = 0;; ++i) {
            const float x = (static_cast<float>(i) + 0.5f) * dsep;
            if (!(x < maxX))
                break;
            const Point3 seed{x, y, 0.0f};
            if (!velocity.hasData(seed) || !isValidSeed(*sampleGrid, {x, y}, dsep))
                continue;
            // Where the flow stands still a line would not move: no seed there either.
            const Point3 direction = velocity.sampleDirection(seed);
            if (direction.x == 0.0f && direction.y == 0.0f)
                continue;
            growFrom(seed);
        }
    }
}

void StreamlineSet::computeStreamlines()
{
    for (Streamline* line : lines)
        delete line;
    lines.clear();
    ++linesVersion;

    std::cout << "process streamlines ";
    if (stepSize > 0.0f && std::isfinite(stepSize)) {
        Point3 firstSeed{static_cast<float>(flowData->grid->rasterWidth / 2),
                         static_cast<float>(flowData->grid->rasterHeight / 2), 0.0f};
        if (nearestSeedWithData(firstSeed)) {
            growFrom(firstSeed);
            // Lines never cross no data, so a region that it cuts off (an ocean basin behind
            // land) would stay empty: every place a dsep lattice finds free and with data
            // starts a line of its own there.
            if (flowData->velocity->noDataTexels > 0)
                seedRegionsLeftEmpty();
        }
    }
    std::cout << "completed" << std::endl;

    std::cout << "process tapering ";
    for (Streamline* line : lines)
        computeTapering(*line);
    std::cout << "completed" << std::endl;
}

}  // namespace Orv
