// The evenly spaced streamlines of a dataset and the parameters every streamline kind uses.
//
// Placement follows Jobard & Lefer, "Creating evenly-spaced streamlines of arbitrary density"
// (1997). All lengths are raster cells (texel index space of the dataset's raster, longer side
// 512). The first line grows from the raster centre; each placed line, in first-in first-out
// order, then offers its seed candidates (dsep to either side of its points, from its backward
// end to its forward end), and every candidate with no grid sample closer than dsep − 0.001
// starts a new line at once. Lines stop within dtest of other lines (see Streamline.h). After
// placement every line gets its taper profile (StreamlineTapering.h). Unlike the paper, a line
// offers its candidates only once, and the first seed is not searched for: where the field
// vanishes at the centre (inside an obstacle, at a vortex core) the first line is three equal
// points whose candidates are all rejected, and it stays the only line.
//
// No data: lines neither start nor run where the velocity is no data (Streamline.h). When the
// centre has no data the first seed is the nearest texel centre with data, and on a field with
// no-data areas every region the lines could not reach across them gets seeds of its own from
// a dsep lattice. A field without no data is placed exactly as described above.
//
// Defaults: Euler steps of 1.0, dsep 12.5, dtest 10.0 (dtestFactor 0.8), white opaque lines
// 2 pixels wide, tapering off, not drawn.
//
// Deviation: with a step size that is not positive (the step slider reaches 0) no line could
// advance and every budget would be a division by zero, so placement yields no lines.
// Deviation: placement and tapering use dtest with a floor of 1 raster cell, like dsep. With
// dtest near 0 (the Distance or Separation slider at 0) no line would ever stop near another:
// each would run its whole step budget through 1 × 1 cells, and the placement would take
// minutes. A non-finite dtest counts as the floor as well.
#pragma once

#include "features/SampleGrid.h"
#include "features/Streamline.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Orv {

class FlowData;
struct StreamlineDrawing;

class StreamlineSet {
public:
    // Sets the defaults and sizes the sample grid for the dataset's raster; places no lines.
    explicit StreamlineSet(FlowData* flowData);
    ~StreamlineSet();
    StreamlineSet(const StreamlineSet&) = delete;
    StreamlineSet& operator=(const StreamlineSet&) = delete;

    // dsep = d, at least 1; dtest = d × dtestFactor from the unclamped d; rebuilds the grid.
    void setSeparation(float d);
    // dtestFactor = factor, dtest = factor × dsep: the one place dtest follows the spacing.
    void setDtestFactor(float factor);
    // Replaces `lines` by a new placement, then computes the taper profiles. The sample grid
    // must hold no samples yet: rebuild it after changing stepSize, useEuler or dtest.
    void computeStreamlines();
    // The steps each direction of a line may take with the current step size, and how many of
    // the placed lines stopped there.
    int64_t stepBudget() const;
    size_t linesAtStepBudget() const;
    // rebuild(rasterWidth, rasterHeight, dsep) of the sample grid.
    void rebuildSampleGrid();
    // The dtest the lines are placed and tapered with: dtest, at least minimumDtest.
    float placementDtest() const;
    static constexpr float minimumDtest = 1.0f;
    // The dsep that setSeparation(d) sets, and the dtest placement makes of a given dtest:
    // for showing the values in force before there is a set.
    static float separationFor(float d);
    static float dtestInForce(float dtest);

    // Draws every line at lineWidth × pixelScale pixels, or with tapering along its profile
    // (features/StreamlineStrips.h), in `color`, all lines in one call. The strips are built on
    // the first draw and again after the lines or `tapering` changed; width and colour take
    // effect without a rebuild. Needs a current GL context with the canvas's world set up;
    // leaves the modelview matrix as found.
    void renderStreamlines(float pixelScale = 1.0f) const;

    FlowData* flowData;              // not owned
    std::vector<Streamline*> lines;  // owned, in creation order
    SampleGrid* sampleGrid;          // owned
    // Counted up by computeStreamlines; code that changes `lines` or their taper profiles
    // otherwise counts it up too, so the drawn strips are built again.
    uint64_t linesVersion = 0;
    // Made by the first renderStreamlines and given back through drawingRelease, which the GL
    // half sets, so this class itself needs no GL; the set must go with that context current.
    mutable StreamlineDrawing* drawing = nullptr;
    mutable void (*drawingRelease)(StreamlineDrawing*) = nullptr;

    bool enabled = false;      // drawn by the canvas; the "Enable" box writes it
    // Integration, read by every line when it is traced (custom lines too); changing them
    // takes a grid rebuild and computeStreamlines to show.
    bool useEuler = true;      // false: midpoint Runge–Kutta
    float stepSize = 1.0f;     // raster cells
    // Spacing in raster cells; change dsep through setSeparation, then recompute.
    float dsep = 12.5f;
    float dtest = 10.0f;       // as set; placement uses placementDtest()
    float dtestFactor = 0.8f;  // dtest / dsep as the "Distance (dtest)" slider sets it
    // Drawing only: take effect on the next repaint.
    float lineWidth = 2.0f;    // pixels
    bool tapering = false;
    std::array<float, 4> color = {1.0f, 1.0f, 1.0f, 1.0f};  // RGBA

private:
    // A line from seed, then every line its candidates (and theirs, first in first out) start.
    void growFrom(const Point3& seed);
    // Keeps seed where the velocity there is known, else moves it to the nearest texel centre
    // with data; false when the field has no data anywhere.
    bool nearestSeedWithData(Point3& seed) const;
    // On a field with no-data areas: lines from the points of a dsep lattice that have data, a
    // flow that moves and no sample within dsep.
    void seedRegionsLeftEmpty();
};

}  // namespace Orv
