/*
 * Paints the line and fill patterns, compiles a few solids into display lists once for each OpenGL
 * context, and finds them again through whichever context is current. The first getContextData()
 * in a context runs the constructor, which creates the textures and lists there; enableTexture()
 * and callDisplayList() then address them by index. Because names belong to a context and the map
 * is keyed by it, releaseContextData() has to run while that context is still current.
 */
#include "rendering/gl-context-data.h"

#include "rendering/gl-base-utils.h"

#include <QOpenGLContext>

#include <cstdlib>
#include <vector>

namespace de {

namespace {

const void* currentContext()
{
    return QOpenGLContext::currentContext();
}

constexpr int kFirst2DTexture = 7;

void setTexel(unsigned char* texels, int index, unsigned char r, unsigned char g, unsigned char b, unsigned char a)
{
    unsigned char* t = texels + 4 * index;
    t[0] = r;
    t[1] = g;
    t[2] = b;
    t[3] = a;
}

void white(unsigned char* texels, int index, bool opaque)
{
    // Where a texture modulates, the alpha test set by enableTexture() discards texels of alpha 0,
    // so these become gaps.
    setTexel(texels, index, 255, 255, 255, opaque ? 255 : 0);
}

bool curvePattern(int texture, int i)
{
    switch (texture) {
    case 1:
        return i % 32 < 8;
    case 2:
        return i % 64 < 32;
    case 3: {
        // Gaps at texels 5 to 32 and 96 to 123 leave a long dash of 63 texels centred on 64; the
        // opaque texels at the two ends of the pattern meet when it repeats.
        const int d = std::abs(i - 64);
        return !(d >= 32 && d <= 59);
    }
    case 4:
    case 5:
        return i < 16;
    default:
        return true;
    }
}

// The fill patterns 2 to 7 of surfaces: discs, holes and diagonal stripes.
bool surfacePattern(int style, int col, int row)
{
    // The bounds 255 and 1023 take the texels nearer than 16 and 32 to the point (64, 64); styles
    // 4 and 5 are the exact complements of 2 and 3.
    const int squared = (col - 64) * (col - 64) + (row - 64) * (row - 64);
    // The remainder of a negative number is negative in C++, so 64 is added and reduced again: col
    // 0, row 10 gives -10, then 54. Without this the stripes would break where row exceeds col.
    const int diagonal = ((col - row) % 64 + 64) % 64;
    switch (style) {
    case 2:
        return squared <= 255;
    case 3:
        return squared <= 1023;
    case 4:
        return squared > 255;
    case 5:
        return squared > 1023;
    case 6:
        return diagonal < 8;
    case 7:
        return diagonal < 32;
    default:
        return true;
    }
}

bool inDiamond(int col, int row)
{
    // One diamond sits in the middle of each 64 x 64 tile, reaching 7 texels from its centre along
    // rows and columns.
    return std::abs(row % 64 - 32) + std::abs(col % 64 - 32) <= 7;
}

bool oddDiamond(int col, int row)
{
    // Neighbouring tiles alternate like a chessboard, which lets the diamonds carry two colours
    // that stay visible on different backgrounds.
    return (row / 64 + col / 64) % 2 == 1;
}

void paintHighlightDiamond(unsigned char* texels, int index, int col, int row)
{
    if (oddDiamond(col, row))
        setTexel(texels, index, 102, 102, 255, 255);
    else
        setTexel(texels, index, 255, 255, 102, 255);
}

} // namespace

void fillTexturePattern(int texture, unsigned char* texels)
{
    // One-dimensional textures fill only the first row of the buffer.
    if (texture < kFirst2DTexture) {
        for (int i = 0; i < kTextureSide; ++i) {
            if (texture == 6)
                setTexel(texels, i, 128, 128, 128, 255);
            else
                white(texels, i, curvePattern(texture, i));
        }
        return;
    }
    for (int row = 0; row < kTextureSide; ++row)
        for (int col = 0; col < kTextureSide; ++col) {
            const int index = row * kTextureSide + col;
            if (texture == 7) {
                white(texels, index, true);
            } else if (texture <= 13 || texture >= 16) {
                // Both ranges map onto the same styles from 2 on: texture 10 and texture 18 both
                // use style 4, the second with coloured diamonds painted over it.
                const int style = texture <= 13 ? texture - 6 : texture - 14;
                white(texels, index, surfacePattern(style, col, row));
                if (texture >= 16 && inDiamond(col, row))
                    paintHighlightDiamond(texels, index, col, row);
            } else if (!inDiamond(col, row)) {
                white(texels, index, false);
            } else if (texture == 15) {
                paintHighlightDiamond(texels, index, col, row);
            } else if (oddDiamond(col, row)) {
                setTexel(texels, index, 128, 128, 128, 255);
            } else {
                white(texels, index, true);
            }
        }
}

GLContextData::GLContextData()
{
    // Sized for a two-dimensional pattern and reused for each texture, since OpenGL copies the
    // texels on upload.
    std::vector<unsigned char> texels(4 * kTextureSide * kTextureSide);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glGenTextures(kContextTextureCount, textures);
    for (int t = 0; t < kContextTextureCount; ++t) {
        fillTexturePattern(t, texels.data());
        const GLenum target = t < kFirst2DTexture ? GL_TEXTURE_1D : GL_TEXTURE_2D;
        glBindTexture(target, textures[t]);
        glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_REPEAT);
        // Only level 0 is uploaded, and the default minifying filter would need mipmaps. Taking
        // the nearest texel also keeps alpha at exactly 0 or 255, so the edges of a pattern stay
        // sharp under the alpha test.
        glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        if (target == GL_TEXTURE_1D)
            glTexImage1D(target, 0, GL_RGBA, kTextureSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        else
            glTexImage2D(target, 0, GL_RGBA, kTextureSide, kTextureSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    }
    // The lists get consecutive names, so a list is reached by adding its index to the base.
    listBase = glGenLists(kContextListCount);
    const double origin[3] = {0, 0, 0};
    const double unitX[3] = {1, 0, 0};
    auto compile = [&](int list, auto draw) {
        glNewList(listBase + list, GL_COMPILE);
        draw();
        glEndList();
    };
    compile(0, [&] { glRenderXYZCube(origin, 1.0, true); });
    compile(1, [&] { glRenderSphere(origin, 1.2, 4, true, false); });
    compile(2, [&] { glRenderXYZOctahedron(origin, 1.5, true); });
    // The same unit sphere at five levels of detail: lists 3 to 7 hold grids of n = 8, 16, 32, 64
    // and 128 on each cube face.
    for (int list = 3, n = 8; list <= 7; ++list, n *= 2)
        compile(list, [&] { glRenderSphere(origin, 1.0, n, true, true); });
    compile(8, [&] { glRenderCylinder(origin, unitX, 1.0, 4, 1, true, true, 0.0, 1.0); });
}

GLContextData::~GLContextData()
{
    glDeleteTextures(kContextTextureCount, textures);
    // glGenLists answers 0 when it fails, and then there is nothing to delete.
    if (listBase != 0) {
        glDeleteLists(listBase, kContextListCount);
        listBase = 0;
    }
}

void GLContextData::enableTexture(int texture) const
{
    const bool oneD = texture < kFirst2DTexture;
    const GLenum target = oneD ? GL_TEXTURE_1D : GL_TEXTURE_2D;
    // Decal mode lays the texture's colour over the primitive's and keeps the primitive's alpha,
    // so transparent texels show the object's own colour. Modulate multiplies the two, so
    // transparent texels become holes and white ones take the object's colour.
    const bool decal = (texture >= 4 && texture <= 6) || texture == 14 || texture == 15;
    glEnable(target);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_NOTEQUAL, 0);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, decal ? GL_DECAL : GL_MODULATE);
    const GLfloat colour[4] = {1, 1, 1, 1};
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, colour);
    glBindTexture(target, textures[texture]);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    // A curve's texture coordinate of 2 spans one pattern.
    if (oneD)
        glScaled(0.5, 0.5, 0.5);
    // The modelview matrix is made current whatever the mode was before, so later transforms do
    // not land in the texture matrix.
    glMatrixMode(GL_MODELVIEW);
}

void GLContextData::disableTexture(int) const
{
    // Both targets are switched off, so the texture's number is not needed. The texture matrix
    // keeps its scale until enableTexture() resets it.
    glDisable(GL_TEXTURE_1D);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_ALPHA_TEST);
}

void GLContextData::callDisplayList(int list) const
{
    glCallList(listBase + static_cast<GLuint>(list));
}

GLContextDataMap::~GLContextDataMap()
{
    for (auto& [context, contextData] : data)
        delete contextData;
    data.clear();
}

GLContextData* GLContextDataMap::getContextData()
{
    const void* context = currentContext();
    // Without a current context nothing can be created, so callers must be ready for null.
    if (!context)
        return nullptr;
    auto found = data.find(context);
    if (found != data.end())
        return found->second;
    auto* made = new GLContextData;
    // This reference is the map's own; releaseContextData() gives it back.
    made->addRef();
    data.emplace(context, made);
    return made;
}

void GLContextDataMap::releaseContextData()
{
    auto found = data.find(currentContext());
    if (found == data.end())
        return;
    GLContextData* released = found->second;
    // The entry goes before the reference is dropped, so the map does not point at deleted data.
    // If someone else still holds a reference the data lives on, and a later getContextData() in
    // this context builds a new set.
    data.erase(found);
    if (released->removeRef() == 0)
        delete released;
}

bool GLContextDataMap::hasContextData() const
{
    return data.contains(currentContext());
}

GLContextDataMap gGLContextDataMap;

void releaseGLContextData()
{
    gGLContextDataMap.releaseContextData();
}

} // namespace de
