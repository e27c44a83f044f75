// The GL half of FlowData: the textures of a loaded dataset.
#include "flow/FlowData.h"

namespace Orv {

void FlowData::createTextures()
{
    if (velocity != nullptr && velocity->texture.id == 0)
        velocity->createTexture();
    for (ChannelData* channel : channels)
        if (channel->texture.id == 0)
            channel->createTexture();
}

}  // namespace Orv
