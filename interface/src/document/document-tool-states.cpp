// The tool-state stack: while a tool builds something, every input event first takes back what the
// previous event made, down to the last step the tool reached for good. mConstructionInputs holds
// the inputs the tool has taken, mTemporaryObjects what it has made, and each ToolState the
// lengths both lists had at a step reached for good.
#include "document/document.h"

#include "ids/geometry-ids.h"
#include "ids/ids.h"

#include <algorithm>

namespace ui {

namespace {

constexpr int kTwoPointIntersections[] = {
    geometry::points_by_circle_and_sphere3, geometry::points_by_line_and_conic3,
    geometry::points_by_line_and_quadric3,  geometry::points_by_plane_and_conic3,
    geometry::points_by_two_circles3,       geometry::points_by_two_coplanar_circles3,
};

bool isTwoPointIntersection(sDEObject* object)
{
    return object && std::ranges::any_of(kTwoPointIntersections, [object](int c) { return DEIsA(object, c) > 0; });
}

bool isPoint(sDEObject* object)
{
    return object && DEIsA(object, geometry::point3) > 0;
}

bool isGeometricObject(sDEObject* object)
{
    return object && DEIsA(object, de::id::geometric_object) > 0;
}

} // namespace

// A relation put under redefinition that nothing controls the input with any more goes back to
// work.
void Document::restoreRedefinition(sDEObject* input)
{
    if (!input)
        return;
    sDEObject* relation = DEGetRedefinedControllingRelation(input);
    if (!relation || DEGetControllingRelation(input))
        return;
    DESetObjectStateBits(relation, DE_STATE_REDEFINING, 0);
    DEScheduleOperate(relation);
}

void Document::pushToolState(bool flag)
{
    const std::size_t start = mToolStates.empty() ? 0 : std::size_t(mToolStates.back().temporaryCount);
    for (std::size_t i = start; i < mTemporaryObjects.size(); ++i) {
        sDEObject* object = mTemporaryObjects[i];
        if (!object)
            continue;
        DEAssignID(object);
        DESetObjectStateBits(object, notCommittedBit, 0);
        insertInDocumentSet(createdSet, object);
    }
    mToolStates.push_back({int(mConstructionInputs.size()), int(mTemporaryObjects.size()), flag});
}

void Document::popToolState()
{
    if (!mToolStates.empty())
        mToolStates.pop_back();
}

// The top record stays: the next event rolls back to it again.
void Document::applyToolState()
{
    if (mToolStates.empty()) {
        clearToolState(true, false);
        return;
    }
    const ToolState top = mToolStates.back();
    const auto kept = std::size_t(top.inputCount);
    for (std::size_t i = kept; i < mConstructionInputs.size(); ++i)
        if (mConstructionInputs[i])
            DESetObjectStateBits(mConstructionInputs[i], takenInputBit, 0);
    for (std::size_t i = kept; i < mConstructionInputs.size(); ++i)
        restoreRedefinition(mConstructionInputs[i]);
    mConstructionInputs.resize(kept, nullptr);

    const auto made = std::size_t(top.temporaryCount);
    for (std::size_t i = made; i < mTemporaryObjects.size(); ++i)
        if (mTemporaryObjects[i])
            DEDestroyObject(mTemporaryObjects[i]);
    mTemporaryObjects.resize(made, nullptr);

    // The label goes to the latest drawn object, or to a point of the latest two-point
    // intersection met first.
    for (std::size_t i = mTemporaryObjects.size(); i-- > 0;) {
        sDEObject* object = mTemporaryObjects[i];
        if (i > 1 && isTwoPointIntersection(object)) {
            auto point = std::ranges::find_if(&mTemporaryObjects[i - 2], &mTemporaryObjects[i], isPoint);
            if (point != &mTemporaryObjects[i]) {
                mLabelTarget = *point;
                break;
            }
        }
        if (isGeometricObject(object)) {
            mLabelTarget = object;
            break;
        }
    }
    for (sDEObject* input : mConstructionInputs)
        restoreRedefinition(input);
}

void Document::clearToolState(bool discard, bool)
{
    for (sDEObject* input : mConstructionInputs)
        restoreRedefinition(input);
    if (!discard) {
        // Going back from the last object made: a two-point intersection right after its two
        // points, met before any drawn object, labels its first point; otherwise the latest point
        // made; otherwise the latest drawn object.
        mLabelTarget = nullptr;
        for (std::size_t i = mTemporaryObjects.size(); i-- > 0;) {
            sDEObject* object = mTemporaryObjects[i];
            if (!object)
                continue;
            DESetObjectStateBits(object, DE_STATE_LEFT_OUT, 0);
            if (!mLabelTarget && i > 1 && isTwoPointIntersection(object)) {
                mLabelCursor = -1;
                if (isPoint(mTemporaryObjects[i - 1]) && isPoint(mTemporaryObjects[i - 2]))
                    mLabelTarget = mTemporaryObjects[i - 2];
            }
            if (isGeometricObject(object)) {
                if (!mLabelTarget || (!isPoint(mLabelTarget) && isPoint(object)))
                    mLabelTarget = object;
                mLabelCursor = -1;
            }
        }
    }
    for (sDEObject* input : mConstructionInputs)
        if (input)
            DESetObjectStateBits(input, takenInputBit, 0);
    if (discard)
        for (sDEObject* object : mTemporaryObjects)
            if (object)
                DEDestroyObject(object);
    mConstructionInputs.clear();
    mTemporaryObjects.clear();
    mToolStates.clear();
}

} // namespace ui
