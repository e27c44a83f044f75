#include "render/OpenGL.h"

#include "features/CustomStreamlines.h"

#include "base/Folders.h"
#include "features/StreamlineSet.h"
#include "flow/FlowData.h"
#include "render/Texture2D.h"

#include <wx/clntdata.h>
#include <wx/listbox.h>

#include <memory>

namespace Orv {

namespace {

// A list entry's hold on its line: wx deletes it with the entry.
class CustomLineEntry : public wxClientData {
public:
    explicit CustomLineEntry(CustomStreamline* line) : line(line) {}
    std::unique_ptr<CustomStreamline> line;
};

}  // namespace

CustomStreamlines::CustomStreamlines(StreamlineSet* streamlines)
    : streamlines(streamlines), texture(new Texture2D())
{
    textureLoaded = loadTexture2D(*texture, resourcePath(customStreamlineTextureFile));
    setTexture2DParameters(*texture, GL_REPEAT, GL_REPEAT, GL_LINEAR, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, texture->id);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBindTexture(GL_TEXTURE_2D, 0);
}

CustomStreamlines::~CustomStreamlines()
{
    delete texture;
    if (listBox != nullptr)
        listBox->Clear();
}

CustomStreamline* CustomStreamlines::makeLine(const Point3& seed) const
{
    auto* line = new CustomStreamline(*streamlines, seed);
    line->width = width + 1.5f;
    line->opacity = opacity;
    line->color = color;
    line->buildDisplayList();
    return line;
}

void CustomStreamlines::retraceAll()
{
    if (listBox == nullptr)
        return;
    for (unsigned index = 0; index < listBox->GetCount(); ++index) {
        const CustomStreamline* previous = line(index);
        if (previous == nullptr)
            continue;
        auto* traced = new CustomStreamline(*streamlines, previous->seed);
        traced->width = previous->width;
        traced->opacity = previous->opacity;
        traced->color = previous->color;
        traced->buildDisplayList();
        // The entry's previous client object, and with it the old line, is deleted here.
        listBox->SetClientObject(index, new CustomLineEntry(traced));
    }
}

int CustomStreamlines::addStreamline(const Point3& seed)
{
    if (listBox == nullptr)
        return -1;
    return listBox->Append("customLine", new CustomLineEntry(makeLine(seed)));
}

CustomStreamline* CustomStreamlines::line(unsigned index) const
{
    if (listBox == nullptr || index >= listBox->GetCount())
        return nullptr;
    auto* entry = dynamic_cast<CustomLineEntry*>(listBox->GetClientObject(index));
    return entry != nullptr ? entry->line.get() : nullptr;
}

void CustomStreamlines::renderCustomLines()
{
    std::vector<const CustomStreamline*> listed;
    if (listBox != nullptr) {
        for (unsigned i = 0; i < listBox->GetCount(); ++i) {
            if (const CustomStreamline* entryLine = line(i))
                listed.push_back(entryLine);
        }
    }
    renderCustomLines(listed);
}

void CustomStreamlines::renderCustomLines(const std::vector<const CustomStreamline*>& lines) const
{
    // Without the strip texture a line would be drawn in whatever texture is bound: none then.
    if (!textureLoaded)
        return;
    // Raster units to the canvas world, raster row 0 along the top edge as for every overlay:
    // raster (x, y) lands at world (−a + s·x, 1 − s·y).
    const FlowGrid& grid = *streamlines->flowData->grid;
    const float a = grid.extentX / grid.extentY;
    const float s = static_cast<float>(2.0 / grid.rasterHeight);
    glPushMatrix();
    glTranslatef(-a, 1.0f, 0.0f);
    glScalef(s, -s, 1.0f);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, texture->id);
    for (const CustomStreamline* customLine : lines)
        customLine->draw();
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glPopMatrix();
}

}  // namespace Orv
