// The canvas's dataset, its feature objects and its scene pass (drawn by SceneRenderer).
#include "render/OpenGL.h"

#include "render/GLCanvas.h"

#include "base/Folders.h"
#include "features/ArrowPlot.h"
#include "features/CustomStreamlines.h"
#include "features/StreamlineSet.h"
#include "flow/FlowData.h"
#include "render/CameraViewport.h"
#include "render/SceneRenderer.h"

#include <wx/log.h>

namespace Orv {

void GLCanvas::setDataset(FlowData* data)
{
    if (data == nullptr)
        return;
    flowData = data;
    datasetAspect = data->grid->extentX / data->grid->extentY;
    int width = 0;
    int height = 0;
    GetClientSize(&width, &height);
    // The camera needs no GL: a dataset given before the first paint gets it already.
    if (camera == nullptr)
        camera = new CameraViewport();
    camera->setWindowSize(width, height);
    camera->datasetAspect = datasetAspect;
    camera->projectionDirty = true;
    camera->reset();

    // The streamline objects belong to one dataset: the previous dataset's lines, evenly
    // spaced and custom, go with it (deleting the custom lines clears their list box).
    deleteStreamlineObjects();
    streamlines = new StreamlineSet(data);
    streamlines->computeStreamlines();
    customStreamlines = new CustomStreamlines(streamlines);
    if (!customStreamlines->textureLoaded && !stripTextureReported) {
        stripTextureReported = true;
        wxLogError("%s", wxString::FromUTF8("Custom streamlines cannot be shown: their texture '" +
                                            resourcePath(customStreamlineTextureFile) +
                                            "' could not be read."));
    }
    // The sample grid keeps its columns until the next setDensity, which the main window
    // calls after the load.
    if (arrowPlot != nullptr) {
        arrowPlot->velocityMin = data->velocity->minMagnitude;
        arrowPlot->velocityMax = data->velocity->maxMagnitude;
        arrowPlot->aspectRatio = datasetAspect;
    }
}

void GLCanvas::velocityReplaced()
{
    if (flowData == nullptr)
        return;
    if (arrowPlot != nullptr) {
        arrowPlot->velocityMin = flowData->velocity->minMagnitude;
        arrowPlot->velocityMax = flowData->velocity->maxMagnitude;
    }
    if (streamlines != nullptr) {
        streamlines->rebuildSampleGrid();
        streamlines->computeStreamlines();
    }
    if (customStreamlines != nullptr)
        customStreamlines->retraceAll();
}

void GLCanvas::deleteStreamlineObjects()
{
    delete streamlines;
    streamlines = nullptr;
    delete customStreamlines;
    customStreamlines = nullptr;
}

SceneRenderer GLCanvas::scene() const
{
    SceneRenderer renderer;
    renderer.flowData = flowData;
    renderer.channelEffect = channelEffect;
    renderer.selectedChannel = selectedChannel;
    renderer.noDataColour = noDataColour;
    renderer.streamlines = streamlines;
    renderer.customStreamlines = customStreamlines;
    renderer.arrowPlot = arrowPlot;
    renderer.seedingFrame = !navigationEnabled;
    return renderer;
}

void GLCanvas::render()
{
    camera->apply();
    scene().render();
}

}  // namespace Orv
