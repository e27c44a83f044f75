// The GL half of TransferFunction: the 1D texture its table is uploaded into, made on the
// first upload.
#include "render/OpenGL.h"

#include "tf/TransferFunction.h"

#include "render/CheckGLError.h"

namespace Orv {

void TransferFunction::uploadTexture()
{
    glEnable(GL_TEXTURE_1D);
    if (texture.id == 0) {
        setTexture1DParameters(texture);
        checkGLError("Error in TransferFunc Param - Create Texture1D: ");
        createTexture1D(texture);
        checkGLError("Error in TransferFunc Data - Create Texture1D: ");
    }
    uploadTexture1D(texture, reinterpret_cast<const float*>(colorTable.data()));
    glDisable(GL_TEXTURE_1D);
}

}  // namespace Orv
