// The graphic device's side of the geometry cache: an object's stream recorded instead of drawn,
// compared with the stream its kept drawing came from, and drawn from the drawing's lists or
// afresh.
#include "rendering/geometry-cache.h"
#include "rendering/gl-graphic-device.h"

#include <algorithm>
#include <iterator>

namespace de {

DEGraphicDeviceToGL::StreamState DEGraphicDeviceToGL::streamState() const
{
    StreamState s{mActivePrimitive, mBeginIndex, mRunningLength, {}, mVertexCount, mSlotCount, mDimension, {}, {}};
    std::copy(std::begin(mVertices), std::end(mVertices), s.vertices);
    std::copy(std::begin(mPolylineNormal), std::end(mPolylineNormal), s.polylineNormal);
    std::copy(std::begin(mPolylineSide), std::end(mPolylineSide), s.polylineSide);
    return s;
}

void DEGraphicDeviceToGL::setStreamState(const StreamState& s)
{
    mActivePrimitive = s.activePrimitive;
    mBeginIndex = s.beginIndex;
    mRunningLength = s.runningLength;
    std::copy(std::begin(s.vertices), std::end(s.vertices), mVertices);
    mVertexCount = s.vertexCount;
    mSlotCount = s.slotCount;
    mDimension = s.dimension;
    std::copy(std::begin(s.polylineNormal), std::end(s.polylineNormal), mPolylineNormal);
    std::copy(std::begin(s.polylineSide), std::end(s.polylineSide), mPolylineSide);
}

void DEGraphicDeviceToGL::replay(const PrimitiveRecording& recording)
{
    recording.replay([this](const MKGraphicDeviceData& record) { receive(record); });
}

void DEGraphicDeviceToGL::stopRecording()
{
    PrimitiveRecording* recorded = mRecording;
    mRecording = nullptr;
    mRecordingStopped = true;
    endKeptTextures();
    replay(*recorded);
}

void DEGraphicDeviceToGL::useTexture(int texture)
{
    if (texture == kAnyTexture || texture == mTexture)
        return;
    if (mTexture >= 0)
        glData->disableTexture(mTexture);
    if (texture >= 0)
        glData->enableTexture(texture);
    mTexture = texture;
}

void DEGraphicDeviceToGL::drawRuns(const std::vector<ListRun>& runs)
{
    for (const ListRun& run : runs) {
        useTexture(run.texture);
        glCallList(run.list);
    }
}

bool DEGraphicDeviceToGL::runWithTexture(int texture)
{
    if (!mRuns)
        return false;
    // What a drawing compiles before it names a texture sets only colours and lights.
    if (mRuns->back().texture == kAnyTexture)
        mRuns->back().texture = texture;
    if (mRuns->back().texture == texture)
        return true;
    glEndList();
    const GLuint list = glGenLists(1);
    if (list == 0) {
        // What is compiled so far is drawn now, in its place, and the rest as it comes.
        std::vector<ListRun>* runs = mRuns;
        mRuns = nullptr;
        drawRuns(*runs);
        endKeptTextures();
        for (const ListRun& run : *runs)
            glDeleteLists(run.list, 1);
        runs->clear();
        return false;
    }
    glNewList(list, GL_COMPILE);
    mRuns->push_back({texture, list});
    return true;
}

bool DEGraphicDeviceToGL::compile(const PrimitiveRecording& recording, std::vector<ListRun>& runs)
{
    const GLuint first = glGenLists(1);
    if (first == 0) {
        endKeptTextures();
        replay(recording);
        return false;
    }
    runs.push_back({kAnyTexture, first});
    glNewList(first, GL_COMPILE);
    mRuns = &runs;
    replay(recording);
    const bool compiled = mRuns != nullptr;
    if (compiled)
        glEndList();
    mRuns = nullptr;
    return compiled;
}

void DEGraphicDeviceToGL::renderKept(sDEObject* object, sDEObject* target, int message, GeometryCachePass& pass)
{
    PrimitiveRecording& recording = pass.scratch;
    recording.start(mActivePrimitive, mSlotCount, mDimension, mVertexCount);
    mRecording = &recording;
    mRecordingStopped = false;
    DEProcessMessage(target, message, static_cast<DEGraphicDevice*>(this));
    mRecording = nullptr;
    if (mRecordingStopped || recording.empty())
        return;
    KeptDrawing& kept = pass.drawing(object);
    if (!kept.draws(recording, *this)) {
        // New or changed: drawn as it streams, and kept to be compared with the next frame's
        // stream, so that an object that changes in every frame never pays for lists.
        kept.dropLists();
        kept.recording.swap(recording);
        kept.attributes = attributes;
        kept.state = state;
        endKeptTextures();
        replay(kept.recording);
        return;
    }
    if (kept.runs.empty()) {
        // A stream that continues what came before it draws differently after other streams.
        if (!kept.recording.startsWithBegin()) {
            endKeptTextures();
            replay(kept.recording);
            return;
        }
        if (!compile(kept.recording, kept.runs))
            return;
        kept.after = streamState();
    }
    setStreamState(kept.after);
    drawRuns(kept.runs);
}

} // namespace de
