// The drawing sink a 3D view hands to each object while it renders. Objects see its
// DEGraphicDevice part: they give the embedded kernel sink to the kernel's discretisation, whose
// primitive stream mkProcess turns into solid OpenGL geometry, or draw rich text through
// textProcess. The device lives for one rendering of one view, in the context current when it is
// made; the clock behind the highlights is read once, when it is made.
#ifndef KX3DE_INTERFACE_GL_GRAPHIC_DEVICE_H
#define KX3DE_INTERFACE_GL_GRAPHIC_DEVICE_H

#include "de/de.h"
#include "rendering/gl-context-data.h"

#include <vector>

namespace de {

// Rendering mode bits: what a pass leaves out, and how it draws.
enum RenderingMode {
    kNoPoints = 1,
    kNoCurves = 2,
    kNoSurfaces = 4,
    kNoTexts = 8,
    kHiddenPart = 16,
    kSelection = 32,
};

constexpr int MK_NO_PRIMITIVE = 0;

class DEGraphicDeviceToGL : public DEGraphicDevice {
public:
    // The first matrix is accepted and not read. Without layers the device shows none, so the
    // pipeline draws nothing with it.
    DEGraphicDeviceToGL(const double* viewMatrix, const double* curveClipMatrix, const double* surfaceClipMatrix,
                        double scale, int layerCount, const int* layers, int renderingMode);
    virtual ~DEGraphicDeviceToGL();
    DEGraphicDeviceToGL(const DEGraphicDeviceToGL&) = delete;
    DEGraphicDeviceToGL& operator=(const DEGraphicDeviceToGL&) = delete;

    bool isValid() const { return glData != nullptr; }
    void setRenderingMode(int mode);
    int renderingMode() const { return mRenderingMode; }
    // A triangle wave in [0, 1] of the given frequency in hertz, at the device's clock.
    double triangularBeat(double frequency) const;
    // Moves the texture of a fast-highlighted surface by the device's offset.
    void setHighlightedTextureOffset(int state) const;

    static int textProcess(void* data, DETextGraphicDeviceData* text);
    static void process(void* data, const DEGraphicDeviceData* record);
    static void mkProcess(void* data, const MKGraphicDeviceData* record);

private:
    struct Vertex {
        double point[4];
        double texCoord[2];
        int flag;
    };

    // The style, colour, size and texture resolved for one primitive.
    struct Look {
        int style;
        double size;
        int texture;
    };

    void receive(const MKGraphicDeviceData& record);
    void draw(int vertexFlag);
    bool resolve(Look& look);
    void drawPointMarker(const Look& look);
    void drawPadlock(const double* point);
    void drawSegment(const Look& look, int vertexFlag);
    void drawSphere(const Look& look);
    void drawConicArc(const Look& look, const MKGraphicDeviceData& record);
    void drawPolylineStep(const Look& look);
    void drawText(DETextGraphicDeviceData& text);

    int mActivePrimitive = MK_NO_PRIMITIVE;
    int mBeginIndex = 0;
    double mRunningLength = 0;
    Vertex mVertices[10] = {};
    int mVertexCount = 0;
    int mSlotCount = 0;
    int mDimension = 0;
    int mRenderingMode = 0;
    double mPhase = 0;
    double mTextureOffset[2] = {};
    DEGraphicAttributes mDefaults{};
    std::vector<int> mLayers;
    // The frame of a polyline, carried from one of its steps to the next.
    double mPolylineNormal[3] = {};
    double mPolylineSide[3] = {};
    // The arc record that completes a conic primitive, kept for its draw step.
    const MKGraphicDeviceData* mCompleting = nullptr;
};

// Clips the rectangle (x, y, width, height) to the clip rectangle, in place; false when nothing of
// it is left.
bool calculateClipping(int& x, int& y, int& width, int& height, int clipX, int clipY, int clipWidth, int clipHeight);

} // namespace de

#endif
