// Animation: the application's timer steps the active document, which steps every animated point
// once all of them have finished their previous step. A point's animation data live in its
// engine_class_2002 member; the palette edits those of the single selected point.
#include "document/document.h"

#include "helpers/engine-objects.h"
#include "helpers/failure.h"
#include "ids/geometry-ids.h"
#include "ids/ids.h"

#include <algorithm>

namespace ui {

namespace {

enum AnimationState { stopped = 0, starting = 1, running = 2 };

void notifyAnimationStateChanged(sDEObject* document)
{
    if (sDEObject* owner = DEGetOwner(document))
        DEProcessMessage(owner, id::notify_animation_state_changed, nullptr);
}

} // namespace

int Document::animationStep()
{
    if (mAnimationState == stopped)
        return 0;
    std::vector<sDEObject*> points = membersOfClass(mDocument, geometry::point3);
    if (mAnimationState == starting)
        for (sDEObject* point : points)
            DEProcessMessage(point, de::id::engine_message_2103, nullptr);
    std::erase_if(points, [](sDEObject* point) {
        return !point || DEProcessMessage(point, de::id::query_is_animated, nullptr) <= 0;
    });
    // A point still recomputing its last step holds every point back, so that they stay in step.
    const bool busy = std::ranges::any_of(points, [](sDEObject* p) { return DECheckPrimitiveSynchronized(p, 1) == 0; });
    int result = 0;
    if (!busy) {
        ++mAnimationStepCount;
        for (sDEObject* point : points)
            if (DEProcessMessage(point, de::id::animation_step, nullptr) == 1)
                result = 1;
    }
    if (mAnimationState != running) {
        // Through the document's own messages, so that the owner hears of the change.
        DEDocumentAnimationData animation{};
        DEProcessMessage(mDocument, id::get_document_animation_data, &animation);
        animation.state = running;
        DEProcessMessage(mDocument, id::set_document_animation_data, &animation);
    }
    return result;
}

// The animation member of the single selected object that can be animated: 1 with a member,
// 0 without one (member null), and the answer to give otherwise.
int Document::selectionAnimationMember(sDEObject** member, sDEObject** object)
{
    *member = nullptr;
    *object = nullptr;
    if (mDocumentSets[selectionSet].size() != 1)
        return 0;
    sDEObject* selected = *mDocumentSets[selectionSet].begin();
    if (!selected)
        return -1;
    if (DEProcessMessage(selected, de::id::query_can_animate, nullptr) != 1)
        return 0;
    *object = selected;
    std::vector<sDEObject*> members = membersOfClass(selected, de::id::engine_class_2002);
    if (members.empty())
        return 0;
    *member = members.front();
    return *member ? 1 : -1;
}

int Document::setSelectionAnimationData(DEAnimationData* animation)
{
    sDEObject* member = nullptr;
    sDEObject* object = nullptr;
    const int found = selectionAnimationMember(&member, &object);
    if (found < 0 || !object)
        return found;
    if (!member) {
        member = DECreateObject(de::id::engine_class_2002, object, nullptr);
        if (!member)
            return -1;
        DEAssignID(member);
        DESetObjectStateBits(member, DE_STATE_DEFINED | DE_STATE_LEFT_OUT, DE_STATE_DEFINED);
    }
    if (DEProcessMessage(member, de::id::engine_message_2131, animation) != 1)
        return -1;
    if (mAnimationState != stopped)
        mAnimationState = starting;
    notifyAnimationStateChanged(mDocument);
    return 1;
}

// animation_step, auto_rotation_step, query_can_animate, get_document_animation_data,
// get_selection_animation_data, set_document_animation_data, set_selection_animation_data.
int Document::animationMessage(int messageId, void* data)
{
    switch (messageId) {
    case de::id::animation_step:
        return animationStep();
    case de::id::auto_rotation_step: {
        int result = 0;
        for (sDEObject* view : membersOfClass(mDocument, id::view))
            if (DEProcessMessage(view, de::id::auto_rotation_step, nullptr) == 1)
                result = 1;
        return result;
    }
    case de::id::query_can_animate:
        for (sDEObject* point : membersOfClass(mDocument, geometry::point3))
            if (DEProcessMessage(point, de::id::query_can_animate, nullptr) == 1)
                return 1;
        return 0;
    case id::get_document_animation_data:
    case id::set_document_animation_data: {
        auto* animation = static_cast<DEDocumentAnimationData*>(data);
        if (UI_FAILS(animation != nullptr, "dad!=0"))
            return -1;
        if (messageId == id::get_document_animation_data) {
            animation->state = mAnimationState;
            return 1;
        }
        if (animation->state == mAnimationState)
            return 0;
        mAnimationState = animation->state;
        notifyAnimationStateChanged(mDocument);
        return 1;
    }
    case id::get_selection_animation_data: {
        sDEObject* member = nullptr;
        sDEObject* object = nullptr;
        const int found = selectionAnimationMember(&member, &object);
        if (found < 0 || !object)
            return found;
        if (!member)
            return 1;
        return DEProcessMessage(member, de::id::get_animation_data, data) == 1 ? 2 : 0;
    }
    default:
        return setSelectionAnimationData(static_cast<DEAnimationData*>(data));
    }
}

} // namespace ui
