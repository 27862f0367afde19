// The drawing sink a 3D view hands to each object while it renders. Objects see its
// DEGraphicDevice part: they give the embedded kernel sink to the kernel's discretisation, whose
// primitive stream mkProcess turns into solid OpenGL geometry, or draw rich text through
// textProcess. The device lives for one rendering of one view, in the context current when it is
// made; the clock behind the highlights is read once, when it is made.
#ifndef KX3DE_INTERFACE_GL_GRAPHIC_DEVICE_H
#define KX3DE_INTERFACE_GL_GRAPHIC_DEVICE_H

#include "de/de.h"
#include "rendering/gl-context-data.h"
#include "rendering/primitive-recording.h"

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

// State bits whose drawing changes from one rendering to the next: the highlights follow the
// device's clock and the padlock bitmap the view's zoom.
constexpr int kLiveStates = 4 | 8 | 32 | 64;

class GeometryCachePass;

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

    // Sends message to target with this device, as the pipeline does, for object (the target or
    // a reference to it); draws what target streams from the display lists kept in pass when it
    // streams what it streamed the last time with the same look, and keeps new lists once a
    // stream repeats. Texts are drawn as they come.
    void renderKept(sDEObject* object, sDEObject* target, int message, GeometryCachePass& pass);
    // Turns off the texture kept drawings left on: what is drawn afresh starts without one.
    void endKeptTextures() { useTexture(-1); }

    // One display list of a kept drawing and the texture it draws with (-1 none, kAnyTexture
    // whichever is on). A drawing is split where its texture changes, and the texture is switched
    // between lists only when the next list needs another one: a run of objects in one style
    // costs no change of state.
    struct ListRun {
        int texture;
        GLuint list;
    };
    static constexpr int kAnyTexture = -2;

    struct Vertex {
        double point[4];
        double texCoord[2];
        int flag;
    };

    // Where the primitive stream stands between two records.
    struct StreamState {
        int activePrimitive;
        int beginIndex;
        double runningLength;
        Vertex vertices[10];
        int vertexCount;
        int slotCount;
        int dimension;
        double polylineNormal[3];
        double polylineSide[3];
    };

private:
    // The style, colour, size and texture resolved for one primitive.
    struct Look {
        int style;
        double size;
        int texture;
        // The alpha of the colour set.
        int alpha;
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
    StreamState streamState() const;
    void setStreamState(const StreamState& s);
    void replay(const PrimitiveRecording& recording);
    // Draws what is recorded so far and the rest of the stream as it comes.
    void stopRecording();
    void useTexture(int texture);
    void drawRuns(const std::vector<ListRun>& runs);
    // Compiles what the recording draws into runs of lists; false, with nothing kept and the
    // recording drawn, when no list can be made.
    bool compile(const PrimitiveRecording& recording, std::vector<ListRun>& runs);
    // While compiling: the next commands draw with texture; false when no list could be made,
    // and the rest is drawn as it comes.
    bool runWithTexture(int texture);
    // Whether markers and tubes are drawn with their vertices placed: while lists are compiled.
    bool placing() const { return mRuns != nullptr; }
    friend class TextureScope;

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
    // While an object's stream is recorded rather than drawn.
    PrimitiveRecording* mRecording = nullptr;
    bool mRecordingStopped = false;
    // While display lists are compiled, the runs they go to: markers and tubes are drawn with
    // their vertices placed instead of through the context's lists under a matrix, so that a
    // list sets no matrix, and textures are switched between runs instead of inside them.
    std::vector<ListRun>* mRuns = nullptr;
    // The texture kept drawings left on, -1 for none.
    int mTexture = -1;
};

// Clips the rectangle (x, y, width, height) to the clip rectangle, in place; false when nothing of
// it is left.
bool calculateClipping(int& x, int& y, int& width, int& height, int clipX, int clipY, int clipWidth, int clipHeight);

} // namespace de

#endif
