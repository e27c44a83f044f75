#include "features/StreamlineSet.h"

#include "features/StreamlineTapering.h"
#include "flow/FlowData.h"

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

void StreamlineSet::computeStreamlines()
{
    for (Streamline* line : lines)
        delete line;
    lines.clear();

    std::cout << "process streamlines ";
    if (stepSize > 0.0f && std::isfinite(stepSize)) {
        const Point3 firstSeed{static_cast<float>(flowData->grid->rasterWidth / 2),
                               static_cast<float>(flowData->grid->rasterHeight / 2), 0.0f};
        Streamline* current = new Streamline(firstSeed, *this);
        lines.push_back(current);
        // Each line offers its candidates once, when it reaches the front; a candidate it
        // accepts starts a line at once, so its later candidates meet that line's samples.
        std::deque<Streamline*> waiting;
        for (;;) {
            Point3 seed;
            while (takeNextSeed(*current, seed)) {
                Streamline* line = new Streamline(seed, *this);
                waiting.push_back(line);
                lines.push_back(line);
            }
            if (waiting.empty())
                break;
            current = waiting.front();
            waiting.pop_front();
        }
    }
    std::cout << "completed" << std::endl;

    std::cout << "process tapering ";
    for (Streamline* line : lines)
        computeTapering(*line);
    std::cout << "completed" << std::endl;
}

}  // namespace Orv
