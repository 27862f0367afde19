// free_crystal_ball3: the relation that turns a 3D view. It keeps the viewing direction as an
// azimuth and an elevation in degrees, a panning offset and a mode (free, quadrant, locked), and
// writes the viewing transformation Translation(pan) · Rx(elevation - 90) · Rz(-90 - azimuth) ·
// Translation(-centre) into its output, the view's projection. Drags turn or pan it; a quick
// horizontal flick at the end of a free drag starts the view spinning.
#include "de/de-barrier.h"
#include "de/de-geometry-records.h"
#include "helpers/document-numbers.h"
#include "helpers/failure.h"
#include "helpers/kernel-temporaries.h"
#include "ids/ids.h"
#include "kinds/kind-protocol.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace g3 {

namespace {

// Drags and spinning branch on these values. Free allows turning, snapping with Option, and
// spinning; quadrant turns the azimuth by quarter turns and leaves the elevation as it was at the
// anchor; locked takes drag events without moving. The drag code treats a value above lockedMode
// as an error, so a mode added after it has to be handled there too.
enum Mode { freeMode = 0, quadrantMode = 1, lockedMode = 2 };

struct Rep {
    double azimuth;
    double elevation;
    // Both components grow with the pointer's x and y during a pan. viewing negates the second one
    // when it builds the translation, so the stored sign is not the one in the matrix.
    double panning[2];
    int mode;
    // Time of the last spin step in milliseconds. 0 means there was none, so the next step counts
    // no elapsed time.
    double lastTime;
};

// Handler that dispatch and its helpers fall back on. It is null until
// registerFreeCrystalBall3Class has run.
DEMessageProc baseProc = nullptr;
constexpr int classId = id::free_crystal_ball3;
// State given to a new ball by create_rep. Its free mode matters when saving: serializeElements
// writes no mode element for a free ball, so a reader that finds none keeps this value.
constexpr Rep initial{30.0, 20.0, {0, 0}, freeMode, 0};

// At this rate a drag of 180 pixels turns the view by 90 degrees.
constexpr double degreesPerPixel = 0.5;
constexpr double panningStepPerPixel = 0.025;
constexpr double azimuthSteps = 15.0;
constexpr double elevationSteps = 10.0;
constexpr double quarterTurn = 90.0;
constexpr double fullTurn = 360.0;
// Rate for a speed value of 1; autoRotationStep multiplies it by the value read from the speed
// object.
constexpr double spinDegreesPerSecond = 6.0;
constexpr double slowFlick = 3.0;
constexpr double normalFlick = 9.0;
constexpr double fastFlick = 18.0;
constexpr int shift = 0x4;
constexpr int option = 0x8;
constexpr int manipulationFlags = 16;
constexpr int released = 4;
// Below this binary exponent the centre's weight counts as 0: a centre at infinity.
constexpr int infinityExponent = -39;

Rep* repOf(sDEObject* ball)
{
    return static_cast<Rep*>(DEGetRep(ball, classId));
}

// Into [0, 360), whatever the size of the angle.
double wrapped(double angle)
{
    // fmod keeps the sign of the angle: -30 stays -30 and becomes 330 below, while 725 gives 5.
    double a = std::fmod(angle, fullTurn);
    if (a < 0)
        a += fullTurn;
    // A tiny negative remainder such as -1e-20 rounds to exactly 360 when the full turn is added,
    // which would fall outside the half-open range, so it becomes 0.
    return a >= fullTurn ? 0 : a;
}

// Finds a member of the ball by its name. A name without a positive string index gives null, and
// chooseRotation passes that null on as the message data.
sDEObject* memberNamed(sDEObject* ball, const wchar_t* name)
{
    const int nameId = DEGetStringIndex(name, 0);
    return nameId > 0 ? DEGetMemberByID(ball, nameId) : nullptr;
}

void chooseRotation(sDEObject* ball, const wchar_t* name)
{
    DEProcessMessage(DEGetTopOwner(ball), de::id::engine_message_2013, memberNamed(ball, name));
}

sDEObject* center(sDEObject* ball)
{
    return DELookupAttributeElement(ball, id::in_center, 0, 1, id::point3);
}

// Asks an object for its kernel handle. The handle starts as null, so a refused message and an
// object that fills in nothing look the same to the caller.
template <class H>
H* kernelHandle(sDEObject* object)
{
    H* handle = nullptr;
    return DEProcessMessage(object, de::id::get_kernel_handle, &handle) >= 0 ? handle : nullptr;
}

// The viewing transformation into T; false when the centre is at infinity or the kernel fails.
bool viewing(const DEMathKernel& mk, const Rep& rep, sMKTransfo3* T, const sMKPoint3* c)
{
    TemporaryVector3 v(&mk);
    TemporaryReal r(&mk);
    if (!v || !r || mk.SetTransfoToIdentity3(T) < 0)
        return false;
    // Both lambdas load the same scratch vector v before concatenating, so each call has to finish
    // before the next one starts.
    auto translate = [&](double x, double y, double z) {
        const double xyz[3] = {x, y, z};
        return mk.SetVectorDoubleCoordinates3(xyz, v.get()) >= 0 && mk.ConcatTranslation3(T, v.get()) >= 0;
    };
    auto rotate = [&](double degrees, double x, double y, double z) {
        const double xyz[3] = {x, y, z};
        return mk.SetVectorDoubleCoordinates3(xyz, v.get()) >= 0 && mk.SetRealDoubleValue(degrees, r.get()) >= 0
               && mk.ConcatRotation3(T, r.get(), v.get()) >= 0;
    };
    // The calls follow the product from left to right, so a point meets them in reverse: centre to
    // origin, azimuth, elevation, pan. The centre itself therefore lands at (panning[0],
    // -panning[1], 0) whatever the angles. With the initial 30 and 20 degrees the rotations are
    // -70 about x and -120 about z.
    if (!translate(rep.panning[0], -rep.panning[1], 0) || !rotate(rep.elevation - 90, 1, 0, 0)
        || !rotate(-90 - rep.azimuth, 0, 0, 1))
        return false;
    double h[4];
    if (mk.GetPointDoubleCoordinates3(c, h) < 0)
        return false;
    // frexp writes a weight as m · 2^exponent with m in [0.5, 1), so weights smaller than 2^-40 in
    // size are refused. For a weight of 0 it reports exponent 0, which would pass, hence the
    // separate test.
    int exponent = 0;
    std::frexp(h[3], &exponent);
    if (h[3] == 0 || exponent < infinityExponent)
        return false;
    return translate(-h[0] / h[3], -h[1] / h[3], -h[2] / h[3]);
}

// Recomputes the output from the rep and the centre. A missing centre, a missing handle or a
// failure in viewing is no error here: the output is marked undefined and processing goes on.
int operate(sDEObject* ball, void* data)
{
    sDEObject* t = DELookupAttributeElement(ball, id::out_transfo, 0, 0, id::transfo3);
    if (!t)
        return 0;
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (G3_FAILS(mk != nullptr, "mk != 0"))
        return -1;
    Rep* rep = repOf(ball);
    if (G3_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    sDEObject* c = center(ball);
    auto* T = kernelHandle<sMKTransfo3>(t);
    auto* p = c ? kernelHandle<sMKPoint3>(c) : nullptr;
    const bool defined = T && p && viewing(*mk, *rep, T, p);
    DESetObjectStateBits(t, DE_STATE_DEFINED, defined ? DE_STATE_DEFINED : 0);
    // Observers are told in the undefined case as well, so that they do not keep relying on the
    // previous transformation.
    if (G3_FAILS(DENotifyObservers(t, 1) >= 0, "status >= 0"))
        return -1;
    return baseProc(ball, de::id::operate, data);
}

// Records the pointer position and the current view as the base of a drag. turn and pan compute
// from this base rather than from the previous event, so rounding to steps does not build up. kind
// is 0 for turning, 1 for panning and -1 when neither has begun.
void anchor(ProjManipulatorData& md, const DEInputEvent& event, const Rep& rep, int kind)
{
    md.anchorX = event.x;
    md.anchorY = event.y;
    md.kind = kind;
    md.azimuth = rep.azimuth;
    md.elevation = rep.elevation;
    md.panningX = rep.panning[0];
    md.panningY = rep.panning[1];
}

int turn(sDEObject* ball, Rep& rep, ProjManipulatorData& md, DEInputEvent& event)
{
    event.cursor = DE_CURSOR_CRYSTAL_BALL;
    // A drag that was not turning until now, at its start or after Shift was let go, anchors here
    // and moves nothing. Without this the view would jump by the distance covered while panning.
    if (md.kind != 0) {
        anchor(md, event, rep, 0);
        return 1;
    }
    double dA = -degreesPerPixel * (event.x - md.anchorX);
    double dE = degreesPerPixel * (event.y - md.anchorY);
    // Example: 60 pixels to the left give dA = 30, then floor(30 · 4 / 90 + 0.5) = 1, so the view
    // turns by 90 degrees. The first quarter turn comes at 11.25 degrees of drag.
    if (rep.mode == quadrantMode) {
        // The drag counted in steps of 22.5 degrees, each step a quarter turn.
        dA = quarterTurn * std::floor(dA * 4 / quarterTurn + 0.5);
        dE = 0;
    }
    double A = wrapped(md.azimuth + dA);
    // Limiting the elevation to straight down and straight up keeps a drag from tipping the view
    // over.
    double E = std::clamp(md.elevation + dE, -quarterTurn, quarterTurn);
    // Option rounds to the nearest step: azimuth 37 goes to 30 and 38 to 45, elevation 24 goes to
    // 20.
    if (rep.mode == freeMode && (event.modifiers & option)) {
        A = azimuthSteps * std::floor(A / azimuthSteps + 0.5);
        E = elevationSteps * std::floor(E / elevationSteps + 0.5);
    }
    rep.azimuth = A;
    rep.elevation = E;
    DEScheduleOperate(ball);
    return 1;
}

// Counterpart of turn for drags with Shift, with the same rule that a change of kind only anchors.
// It does not look at the mode; the caller has already turned locked views away.
int pan(sDEObject* ball, Rep& rep, ProjManipulatorData& md, DEInputEvent& event)
{
    event.cursor = DE_CURSOR_PANNING;
    if (md.kind != 1) {
        anchor(md, event, rep, 1);
        return 1;
    }
    rep.panning[0] = md.panningX + panningStepPerPixel * (event.x - md.anchorX);
    rep.panning[1] = md.panningY + panningStepPerPixel * (event.y - md.anchorY);
    DEScheduleOperate(ball);
    return 1;
}

// A quick horizontal flick picks one of six speeds by its direction and size.
void flick(sDEObject* ball, Rep& rep, const DEInputEvent& event)
{
    const double sx = std::abs(event.speedX);
    const double sy = std::abs(event.speedY);
    // The flick has to be faster than slowFlick and more horizontal than vertical. Example: speedX
    // = -12 with speedY = 5 passes, is above 9 but not above 18, and is not reversed, so it picks
    // normal_auto_rotate.
    if (!(sx > slowFlick && sy < sx))
        return;
    const bool reverse = event.speedX > 0;
    const wchar_t* name = sx > fastFlick     ? (reverse ? L"fast_rev_auto_rotate" : L"fast_auto_rotate")
                          : sx > normalFlick ? (reverse ? L"normal_rev_auto_rotate" : L"normal_auto_rotate")
                                             : (reverse ? L"slow_rev_auto_rotate" : L"slow_auto_rotate");
    chooseRotation(ball, name);
    // Clears the clock so that the first spin step does not count the time since an earlier spin.
    rep.lastTime = 0;
}

// Runs one drag through its events: kind 4 allocates the drag state and stores it in pmi->state,
// kind 5 moves the view, kind 6 frees the state. Between 4 and 6 the state belongs to the
// manipulation, and an event 5 or 6 without it is an error.
int processManipulatorInput(sDEObject* ball, void* data)
{
    auto* pmi = static_cast<DEProcessManipulatorInput*>(data);
    if (G3_FAILS(pmi != nullptr, "pmi != 0") || G3_FAILS(pmi->event != nullptr, "event != 0"))
        return -1;
    Rep* rep = repOf(ball);
    if (G3_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    DEInputEvent& event = *pmi->event;
    auto* md = static_cast<ProjManipulatorData*>(pmi->state);
    const bool withShift = (event.modifiers & shift) != 0;
    const bool withOption = (event.modifiers & option) != 0;
    switch (event.kind) {
    case 4:
        md = new (std::nothrow) ProjManipulatorData{};
        if (G3_FAILS(md != nullptr, "md != 0"))
            return -1;
        anchor(*md, event, *rep, -1);
        pmi->state = md;
        event.cursor = withShift && withOption ? DE_CURSOR_ARROW : withShift ? DE_CURSOR_PANNING : DE_CURSOR_CRYSTAL_BALL;
        // Pressing on a free view stops its spin; a flick at release may start it again.
        if (rep->mode == freeMode)
            chooseRotation(ball, L"no_auto_rotate");
        return 1;
    case 5:
        // Shift and Option together zoom the lens.
        if (withShift && withOption)
            return 0;
        if (G3_FAILS(md != nullptr, "md != 0"))
            return -1;
        // Unless handled is 1, the drag loses its kind, so turn or pan takes a new anchor at this
        // event instead of moving the view.
        if (md->handled != 1)
            md->kind = -1;
        if (rep->mode == lockedMode)
            return 1;
        if (rep->mode > lockedMode)
            return -1;
        return withShift ? pan(ball, *rep, *md, event) : turn(ball, *rep, *md, event);
    case 6:
        if (G3_FAILS(md != nullptr, "md != 0"))
            return -1;
        // The pointer is cleared right after the delete so that pmi->state does not keep a
        // dangling address. flick needs nothing from the state, just the speeds in the event.
        delete md;
        pmi->state = nullptr;
        event.cursor = DE_CURSOR_ARROW;
        if (rep->mode == freeMode && !withShift)
            flick(ball, *rep, event);
        return released;
    default:
        return 0;
    }
}

// Advances the spin by the time elapsed since the last step. It returns 1 after a step and 0 when
// there is nothing to do: the view is not free, there is no readable speed, or the speed is 0.
int autoRotationStep(sDEObject* ball, void* data)
{
    auto* speedObject = static_cast<sDEObject*>(data);
    Rep* rep = repOf(ball);
    if (G3_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    double speed = 0;
    if (rep->mode != freeMode || !speedObject || DEProcessMessage(speedObject, de::id::get_double_value, &speed) != 1)
        return 0;
    // Forgetting the time while the speed is 0 makes the spin resume from where it stands, without
    // a jump for the pause.
    if (speed == 0) {
        rep->lastTime = 0;
        return 0;
    }
    const double now = DEGetTimeInMS();
    // Milliseconds become seconds. With speed 2 and 50 ms since the last step, the azimuth
    // advances by 6 · 2 · 0.05 = 0.6 degrees; a negative speed turns it the other way.
    const double dt = rep->lastTime == 0 ? 0 : (now - rep->lastTime) / 1000;
    rep->azimuth = wrapped(rep->azimuth + spinDegreesPerSecond * speed * dt);
    rep->lastTime = now;
    DEScheduleOperate(ball);
    return 1;
}

// The centre is the ball's own: present and free of any relation.
sDEObject* ownCenter(sDEObject* ball)
{
    sDEObject* c = center(ball);
    return c && !DEGetControllingRelation(c) ? c : nullptr;
}

// A centre that centring moved into the ball's owner is no object the user made: hidden, it stays
// out of what the user selects, and so out of what a command deletes.
void hideMovedCenter(sDEObject* ball)
{
    sDEObject* c = ownCenter(ball);
    if (c && DEGetOwner(c) == DEGetOwner(ball))
        DESetObjectStateBits(c, DE_STATE_HIDDEN, DE_STATE_HIDDEN);
}

// The centre moves into the ball's owner when it lives elsewhere, then takes the point's value.
int setProjectionCenter(sDEObject* ball, void* data)
{
    // A centre controlled by a relation is not overwritten. The 0 returned here matches the answer
    // to query_set_projection_center, which makes the same test.
    sDEObject* c = ownCenter(ball);
    if (!c)
        return 0;
    auto* p = static_cast<sDEObject*>(data);
    if (!p || DEIsA(p, id::point3) <= 0)
        return -1;
    Rep* rep = repOf(ball);
    if (G3_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    sDEObject* owner = DEGetOwner(ball);
    if (G3_FAILS(owner != nullptr, "owner != 0"))
        return -1;
    if (DEGetOwner(c) != owner) {
        sDEObject* moved = DECreateObject(id::point3, owner, nullptr);
        if (G3_FAILS(moved != nullptr, "center != 0"))
            return -1;
        const bool ok = DEAssignID(moved) != 0 && DEClearAttribute(ball, id::in_center) >= 0
                        && DESetAttribute(ball, id::in_center, 1, &moved) >= 0;
        if (G3_FAILS(ok, "ok")) {
            DEDestroyObject(moved);
            return -1;
        }
        c = moved;
        // Has to follow the change of attribute: the centre is looked up through in_center, and
        // before that the lookup would find the old one, whose owner differs, and hide nothing.
        hideMovedCenter(ball);
    }
    if (DEProcessMessage(c, de::id::copy_from, p) < 0)
        return -1;
    // The copy takes the value alone: a centre made above would be written without it.
    DESetObjectStateBits(c, DE_STATE_DEFINED, DEGetObjectStateBits(p, DE_STATE_DEFINED));
    // With no panning, viewing sends the centre to the origin of the view, so the chosen point
    // ends up there.
    rep->panning[0] = 0;
    rep->panning[1] = 0;
    return DENotifyObservers(c, 1) < 0 ? -1 : 1;
}

// Checks the numbers that serializeElements writes. lastTime is left out because it is not saved.
bool isFinite(const Rep& rep)
{
    return std::isfinite(rep.azimuth) && std::isfinite(rep.elevation) && std::isfinite(rep.panning[0])
           && std::isfinite(rep.panning[1]);
}

int serializeElements(sDEObject* ball, void* data)
{
    auto* parent = static_cast<sDETreeRep*>(data);
    if (G3_FAILS(parent != nullptr, "value != 0"))
        return -1;
    Rep* rep = repOf(ball);
    if (G3_FAILS(rep != nullptr, "rep != 0") || G3_FAILS(isFinite(*rep), "value is finite"))
        return -1;
    auto appended = [&](int elementId, const std::wstring& text) {
        return !G3_FAILS(kind::appendTextElement(parent, elementId, text) == Written::yes, "ve != 0");
    };
    wchar_t panning[128];
    std::swprintf(panning, std::size(panning), L"%.3f %.3f", rep->panning[0], rep->panning[1]);
    if (G3_FAILS(appendFixedElement(parent, id::azimuth, rep->azimuth, 3) == Written::yes, "ve != 0")
        || G3_FAILS(appendFixedElement(parent, id::elevation, rep->elevation, 3) == Written::yes, "ve != 0")
        || !appended(id::panning, panning))
        return -1;
    // Free mode is left unwritten.
    if (rep->mode == quadrantMode || rep->mode == lockedMode)
        if (!appended(id::mode, rep->mode == quadrantMode ? L"quadrant" : L"locked"))
            return -1;
    return baseProc(ball, de::id::serialize_elements, data);
}

// A number that cannot be read leaves the field as it was.
int readNumber(const wchar_t* text, const wchar_t** end, double& field)
{
    double value = 0;
    if (!text || DEParseDouble(text, end, &value) != 1)
        return 0;
    field = value;
    return 1;
}

int parseElement(sDEObject* ball, void* data)
{
    auto [element, rep] = kind::recordAndRep<DEElement, repOf>(ball, data, "element != 0");
    if (!rep)
        return -1;
    const wchar_t* text = element->text;
    switch (element->id) {
    case id::azimuth:
        return readNumber(text, nullptr, rep->azimuth);
    case id::elevation:
        return readNumber(text, nullptr, rep->elevation);
    case id::panning: {
        const wchar_t* end = text;
        double x = rep->panning[0];
        double y = rep->panning[1];
        // The second number is read from where the first one ended. Both go through locals, so a
        // text with one readable number leaves the panning untouched instead of half changed.
        if (readNumber(text, &end, x) != 1 || readNumber(end, nullptr, y) != 1)
            return 0;
        rep->panning[0] = x;
        rep->panning[1] = y;
        return 1;
    }
    case id::mode: {
        const std::pair<const wchar_t*, int> modes[] = {{L"free", freeMode}, {L"quadrant", quadrantMode}, {L"locked", lockedMode}};
        for (const auto& [name, mode] : modes)
            if (text && DEParseWord(text, nullptr, name) == 1) {
                rep->mode = mode;
                return 1;
            }
        return 0;
    }
    default:
        break;
    }
    // A boolean element named locked is accepted beside mode. Its id is looked up at run time, and
    // the test for a positive index keeps a failed lookup from matching. A false value sets free
    // mode, even over a quadrant read earlier.
    if (const int locked = DEGetStringIndex(L"locked", 0); locked > 0 && element->id == locked) {
        int value = 0;
        if (!text || DEParseBool(text, nullptr, &value) < 0)
            return 0;
        rep->mode = value ? lockedMode : freeMode;
        return 1;
    }
    return baseProc(ball, de::id::parse_element, data);
}

int dispatch(sDEObject* ball, int messageId, void* data)
{
    switch (messageId) {
    case de::id::copy_from: {
        auto* source = static_cast<sDEObject*>(data);
        if (G3_FAILS(source != nullptr, "xobject != 0"))
            return -1;
        Rep* rep = repOf(ball);
        Rep* from = repOf(source);
        if (G3_FAILS(rep != nullptr && from != nullptr, "xrep != 0"))
            return -1;
        *rep = *from;
        return baseProc(ball, messageId, data);
    }
    case de::id::link_attributes:
        DELinkOutputAttribute(ball, id::out_transfo);
        DELinkInputAttribute(ball, id::in_center);
        // Applies the hiding at linking too, so it does not depend on setProjectionCenter having
        // run on this ball.
        hideMovedCenter(ball);
        return baseProc(ball, messageId, data);
    case de::id::create_rep: {
        Rep* rep = repOf(ball);
        if (G3_FAILS(rep != nullptr, "rep != 0"))
            return -1;
        *rep = initial;
        return baseProc(ball, messageId, data);
    }
    case de::id::operate:
        return operate(ball, data);
    case de::id::parse_element:
        return parseElement(ball, data);
    case de::id::query_attribute_arity: {
        auto* qaa = static_cast<DEQueryAttributeArity*>(data);
        if (G3_FAILS(qaa != nullptr, "qaa != 0"))
            return -1;
        const bool own = qaa->attribute == id::in_center || qaa->attribute == id::out_transfo;
        // Accepts exactly one element for the centre and for the output; other counts and
        // attributes are left to the base handler.
        return own && qaa->count == 1 ? 1 : baseProc(ball, messageId, data);
    }
    case de::id::serialize_elements:
        return serializeElements(ball, data);
    case de::id::auto_rotation_step:
        return autoRotationStep(ball, data);
    case de::id::process_manipulator_input:
        return processManipulatorInput(ball, data);
    case de::id::query_can_auto_rotate:
    case de::id::get_manipulation_flags: {
        Rep* rep = repOf(ball);
        if (G3_FAILS(rep != nullptr, "rep != 0"))
            return -1;
        if (messageId == de::id::query_can_auto_rotate)
            return rep->mode == freeMode ? 1 : 0;
        // A locked view reports no manipulation flags, in line with the drag code, which leaves it
        // unmoved.
        return rep->mode == lockedMode ? 0 : manipulationFlags;
    }
    case de::id::reset_animation_clock:
        if (Rep* rep = repOf(ball))
            rep->lastTime = 0;
        return 1;
    case id::query_set_projection_center:
        return ownCenter(ball) ? 1 : 0;
    case id::set_projection_center:
        return setProjectionCenter(ball, data);
    default:
        return baseProc(ball, messageId, data);
    }
}

} // namespace

bool registerFreeCrystalBall3Class()
{
    // sizeof(Rep) is the size of the record that repOf casts to, so added fields are covered.
    // Registration passes baseProc along with the handler, and has to come before a ball receives
    // messages, since dispatch forwards through it.
    return kind::registerKind(classId, de::id::object, sizeof(Rep), de::messageProc<dispatch>, baseProc);
}

} // namespace g3
