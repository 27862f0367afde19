// free_lens: the relation that zooms a view's lens. It keeps the zoom as a logarithmic value val
// and gives the lens the scale (e^val - 1) / (e - 1); a vertical drag with Shift and Option held
// changes val by 0.002 a pixel within the range of scales 0.3 to 4.0.
#include "de/de-geometry-records.h"
#include "de/de-message-proc.h"
#include "helpers/document-numbers.h"
#include "helpers/failure.h"
#include "ids/ids.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <new>

namespace g3 {

namespace {

struct Rep {
    double val;
};

// Set by registerFreeLensClass before the class is registered; the handlers below forward to it
// without a null check.
DEMessageProc baseProc = nullptr;
constexpr int classId = id::free_lens;
constexpr double eMinusOne = std::numbers::e - 1;
constexpr double minScale = 0.3;
constexpr double maxScale = 4.0;
constexpr double scaleCoeffPerPixel = 0.002;
// The scale limits carried over to val by inverting scaleOf: 0.3 gives about 0.416 and 4.0 about
// 2.063, so a drag can be clamped on val directly.
const double valMin = std::log(1 + minScale * eMinusOne);
const double valMax = std::log(1 + maxScale * eMinusOne);
// A new free lens gives its lens the lens's own first scale, 1, until it is dragged or read.
constexpr double firstVal = 1.0;
// Both bits must be set: a modifiers value of 4 alone masks to 4, not 12, and does not zoom.
constexpr int zoomModifiers = 4 | 8;
constexpr int manipulationFlags = 16;
constexpr int released = 4;

Rep* repOf(sDEObject* object)
{
    return static_cast<Rep*>(DEGetRep(object, classId));
}

// Maps val 0 to scale 0 and val 1 to scale 1; a negative val would give a negative scale.
double scaleOf(double val)
{
    return (std::exp(val) - 1) / eMinusOne;
}

int copyFrom(sDEObject* relation, void* data)
{
    auto* source = static_cast<sDEObject*>(data);
    if (G3_FAILS(source != nullptr, "xobject != 0"))
        return -1;
    Rep* rep = repOf(relation);
    Rep* from = repOf(source);
    if (G3_FAILS(rep != nullptr && from != nullptr, "xrep != 0"))
        return -1;
    // Only val is copied here; the lens gets the matching scale when operate next runs on this
    // relation.
    rep->val = from->val;
    return baseProc(relation, de::id::copy_from, data);
}

int createRep(sDEObject* relation, void* data)
{
    Rep* rep = repOf(relation);
    if (G3_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    rep->val = firstVal;
    return baseProc(relation, de::id::create_rep, data);
}

// A scale too large for a double leaves the lens undefined rather than infinite.
int operate(sDEObject* relation, void* data)
{
    sDEObject* lens = DELookupAttributeElement(relation, id::out_lens, 0, 0, id::lens);
    // Without an output lens there is nothing to drive, so the base proc is not called either.
    if (!lens)
        return 0;
    Rep* rep = repOf(relation);
    if (G3_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    double scale = scaleOf(rep->val);
    // The finite test comes first, so an overflowing val such as 1000 is never sent and the lens
    // keeps its earlier scale while its defined bit is cleared.
    bool defined = std::isfinite(scale) && DEProcessMessage(lens, id::set_lens_scale, &scale) >= 0;
    DESetObjectStateBits(lens, DE_STATE_DEFINED, defined ? DE_STATE_DEFINED : 0);
    // The lens does not notify when its scale is set, so it is done here, after both the scale and
    // the defined bit are up to date for observers to read.
    if (G3_FAILS(DENotifyObservers(lens, 1) >= 0, "status >= 0"))
        return -1;
    return baseProc(relation, de::id::operate, data);
}

int parseElement(sDEObject* relation, void* data)
{
    auto* element = static_cast<DEElement*>(data);
    if (G3_FAILS(element != nullptr, "element != 0"))
        return -1;
    if (element->id != id::scale)
        return baseProc(relation, de::id::parse_element, data);
    Rep* rep = repOf(relation);
    if (G3_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    // The number goes into val as read, without the drag's clamp; a value outside the range stays
    // in use until a drag brings it back within valMin and valMax.
    return element->text && DEParseDouble(element->text, nullptr, &rep->val) == 1 ? 1 : 0;
}

// The document keeps val, under the name of the scale.
int serializeElements(sDEObject* relation, void* data)
{
    auto* parent = static_cast<sDETreeRep*>(data);
    if (G3_FAILS(parent != nullptr, "value != 0"))
        return -1;
    Rep* rep = repOf(relation);
    if (G3_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    // Three decimals are enough to keep a one-pixel drag step of 0.002.
    Written written = appendFixedElement(parent, id::scale, rep->val, 3);
    if (G3_FAILS(written != Written::notFinite, "value is finite") || G3_FAILS(written != Written::noElement, "ve != 0"))
        return -1;
    return baseProc(relation, de::id::serialize_elements, data);
}

// Records where a drag starts and the val it starts from; later moves are measured against this
// pair.
void anchor(LensManipulatorData& md, const DEInputEvent& event, double val)
{
    md.anchorX = event.x;
    md.anchorY = event.y;
    md.val = val;
}

// Towards smaller y zooms in.
int processManipulatorInput(sDEObject* relation, void* data)
{
    auto* pmi = static_cast<DEProcessManipulatorInput*>(data);
    if (G3_FAILS(pmi != nullptr, "pmi != 0") || G3_FAILS(pmi->event != nullptr, "event != 0"))
        return -1;
    Rep* rep = repOf(relation);
    if (G3_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    DEInputEvent& event = *pmi->event;
    auto* md = static_cast<LensManipulatorData*>(pmi->state);
    // Kind 4 allocates the drag state and leaves it in pmi->state, kind 5 reads it to change val,
    // and kind 6 frees it. The state therefore has to survive between calls, and kinds 5 and 6
    // fail with -1 when it is absent.
    switch (event.kind) {
    case 4:
        md = new (std::nothrow) LensManipulatorData{};
        if (G3_FAILS(md != nullptr, "md != 0"))
            return -1;
        anchor(*md, event, rep->val);
        pmi->state = md;
        event.cursor = DE_CURSOR_CRYSTAL_BALL;
        return 1;
    case 5:
        // The anchor is left alone here, so movement made without the modifiers counts once they
        // are held again.
        if ((event.modifiers & zoomModifiers) != zoomModifiers)
            return 0;
        if (G3_FAILS(md != nullptr, "md != 0"))
            return -1;
        // Taking the current position and val as the new start leaves val unchanged for this move,
        // which avoids a jump.
        if (md->reanchor != 0) {
            anchor(*md, event, rep->val);
            return 1;
        }
        event.cursor = DE_CURSOR_DRAG;
        // Val is computed from the anchor rather than added to move by move, so clamping loses
        // nothing when the pointer returns. From an anchor at y = 300 with val 1.0, moving to y =
        // 200 gives 1.0 + 0.002 * 100 = 1.2, a scale of about 1.35.
        rep->val = std::clamp(md->val + scaleCoeffPerPixel * (md->anchorY - event.y), valMin, valMax);
        // The lens is not touched here; the scheduled operate turns the new val into a scale and
        // passes it on.
        DEScheduleOperate(relation);
        return 1;
    case 6:
        if (G3_FAILS(md != nullptr, "md != 0"))
            return -1;
        delete md;
        // Cleared so that a later event cannot reach the freed state.
        pmi->state = nullptr;
        event.cursor = DE_CURSOR_ARROW;
        return released;
    default:
        return 0;
    }
}

int dispatch(sDEObject* relation, int messageId, void* data)
{
    switch (messageId) {
    case de::id::copy_from:
        return copyFrom(relation, data);
    case de::id::link_attributes:
        DELinkOutputAttribute(relation, id::out_lens);
        return baseProc(relation, messageId, data);
    case de::id::create_rep:
        return createRep(relation, data);
    case de::id::operate:
        return operate(relation, data);
    case de::id::parse_element:
        return parseElement(relation, data);
    case de::id::query_attribute_arity: {
        auto* qaa = static_cast<DEQueryAttributeArity*>(data);
        if (G3_FAILS(qaa != nullptr, "qaa != 0"))
            return -1;
        // Accepts exactly one output lens; any other count or attribute is left to the base proc
        // to judge.
        return qaa->attribute == id::out_lens && qaa->count == 1 ? 1 : baseProc(relation, messageId, data);
    }
    case de::id::serialize_elements:
        return serializeElements(relation, data);
    case de::id::process_manipulator_input:
        return processManipulatorInput(relation, data);
    case de::id::get_manipulation_flags:
        return manipulationFlags;
    default:
        return baseProc(relation, messageId, data);
    }
}

} // namespace

bool registerFreeLensClass()
{
    // Fetched first because dispatch forwards through baseProc as soon as the class can receive
    // messages.
    baseProc = DEGetClassMessageProc(de::id::object);
    if (G3_FAILS(baseProc != nullptr, "baseProc != 0"))
        return false;
    return DERegisterClass(classId, de::id::object, sizeof(Rep), de::messageProc<dispatch>) > 0;
}

} // namespace g3
