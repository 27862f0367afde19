// What every OpenGL context that draws views keeps: 22 textures (line styles, fill patterns,
// highlight patterns) and 9 display lists (point markers, spheres, the unit tube), built once per
// context. The global map hands out the data of the current context, making it on first use, and
// releases it while that context is current.
#ifndef KX3DE_INTERFACE_GL_CONTEXT_DATA_H
#define KX3DE_INTERFACE_GL_CONTEXT_DATA_H

#include "de/de.h"

#include <GL/gl.h>

#include <map>

namespace de {

constexpr int kContextTextureCount = 22;
constexpr int kContextListCount = 9;
// One-dimensional textures are 128 texels, two-dimensional ones 128 x 128.
constexpr int kTextureSide = 128;

// Fills texels (RGBA bytes, rows of kTextureSide, one row for textures 0 to 6) with the pattern of
// texture 0 to 21.
void fillTexturePattern(int texture, unsigned char* texels);

struct GLContextData {
    // Builds the textures and lists in the current context.
    GLContextData();
    // Deletes them in whatever context is current.
    ~GLContextData();
    GLContextData(const GLContextData&) = delete;
    GLContextData& operator=(const GLContextData&) = delete;

    void addRef() { ++refCount; }
    int removeRef() { return --refCount; }

    // Binds texture 0 to 21 with its environment, the alpha test that cuts the pattern's holes and
    // an identity texture matrix (scaled by a half for the curve patterns); leaves the modelview
    // matrix selected.
    void enableTexture(int texture) const;
    void disableTexture(int texture) const;
    void callDisplayList(int list) const;

    GLuint textures[kContextTextureCount] = {};
    GLuint listBase = 0;
    int refCount = 0;
};

class GLContextDataMap {
public:
    GLContextDataMap() = default;
    GLContextDataMap(const GLContextDataMap&) = delete;
    GLContextDataMap& operator=(const GLContextDataMap&) = delete;
    ~GLContextDataMap();

    // The data of the current context, made on first use; null without a current context.
    GLContextData* getContextData();
    // Frees the current context's data; nothing without a current context or data for it.
    void releaseContextData();
    bool hasContextData() const;

private:
    std::map<const void*, GLContextData*> data;
};

extern GLContextDataMap gGLContextDataMap;

// Frees what the current context keeps; whoever destroys a context makes it current first.
void releaseGLContextData();

} // namespace de

#endif
