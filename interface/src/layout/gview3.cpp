// The 3D view: a view that shows the figure in space. It keeps nothing of its own: its projection
// transformation (the figure's orientation, driven by a crystal ball), its lens and its two
// clipping transformations are geometry objects it references. It gathers their matrices for the
// render pipeline and for picking, shares the pointer between the crystal ball and the lens,
// forwards auto-rotation, lets a dragged label cross from view to view, and can give itself a lens
// of its own.
#include "de/de-message-proc.h"
#include "helpers/failure.h"
#include "ids/geometry-ids.h"
#include "ids/ids.h"
#include "rendering/gl-math.h"
#include "rendering/gl-render-node.h"

#include "de/de-class-registration.h"

#include <array>
#include <cstring>
#include <string>
#include <string_view>

namespace ui {

namespace {

DEMessageProc baseProc = nullptr;

// While this bit is set on the view, presses, drags and releases go to the base class and not to
// the projection's and the lens's relations.
constexpr int kSelectedBit = 4;

// The view's drag state from press to release: who has the drag (-1 undecided, 1 the projection's
// relation, 0 the lens's) and each relation's own drag state, whose first field the view keeps
// telling whether the drag so far was that relation's.
struct ViewManipulatorData {
    int activeManipulator;
    // The record does not own the relations; release deletes only the record itself.
    sDEObject* projManipulator;
    sDEObject* lensManipulator;
    // Whatever each relation left in input.state on the press. It is handed back to that same
    // relation on every drag and on the release.
    void* projManipulatorData;
    void* lensManipulatorData;
};

sDEObject* element(sDEObject* view, int attribute, bool dereference, int classId)
{
    return DELookupAttributeElement(view, attribute, 0, dereference ? 1 : 0, classId);
}

// Answers 1 when info is complete, 0 when a transformation or the lens is missing, -1 on a
// failure. Only 1 makes the whole record usable: with no surface clipping, for instance, the
// projection and clipping are already filled in while the lens has not been looked up.
int getGView3Info(sDEObject* view, DEGView3Info& info)
{
    info = DEGView3Info{};
    // The base class is called directly, since it fills the plain view part of the record.
    if (UI_FAILS(baseProc(view, id::get_view_info, &info.view) >= 0, "s >= 0"))
        return -1;
    struct Transformation {
        int attribute;
        sDEObject** handle;
        double* matrix;
    };
    const Transformation transformations[] = {
        {id::projection, &info.projection, info.modelMatrix},
        {id::clipping, &info.clipping, info.clippingMatrix},
        {id::surface_clipping, &info.surfaceClipping, info.surfaceClippingMatrix},
    };
    for (const Transformation& t : transformations) {
        *t.handle = element(view, t.attribute, true, geometry::transfo3);
        if (!*t.handle)
            return 0;
        if (UI_FAILS(DEProcessMessage(*t.handle, geometry::get_transfo3_double_value, t.matrix) >= 0, "s >= 0"))
            return -1;
    }
    info.optics = element(view, id::optics, true, geometry::lens);
    if (!info.optics)
        return 0;
    if (UI_FAILS(DEProcessMessage(info.optics, geometry::get_lens_matrix, info.lensMatrix) >= 0, "s >= 0"))
        return -1;
    return 1;
}

// Divides by the weight when it is not zero.
void toAffine(de::glmath::Vector4& p)
{
    if (de::glmath::isZero(p[3], 30))
        return;
    // The weight is the divisor, so it is set to 1 only after the loop: (2, 4, 6, 2) becomes (1,
    // 2, 3, 1).
    for (int i = 0; i < 3; ++i)
        p[i] /= p[3];
    p[3] = 1;
}

// Where point falls from anchor in the view's picture, in units of the lens's scale.
int calculatePageOffset(sDEObject* view, const double* anchor, const double* point, double* out)
{
    if (UI_FAILS(view != nullptr && anchor != nullptr && out != nullptr && point != nullptr,
                 "view != 0 && anchor != 0 && out != 0"))
        return -1;
    // A view that merely lacks a lens or a transformation answers 0 there, but counts as a failure
    // here, because no offset can be computed without the matrices.
    DEGView3Info info;
    if (getGView3Info(view, info) != 1)
        return -1;
    const auto lensAndModel = de::glmath::product(info.lensMatrix, info.modelMatrix);
    auto a = de::glmath::multiply(lensAndModel.data(), anchor);
    auto b = de::glmath::multiply(lensAndModel.data(), point);
    // Both points need weight 1 before they are subtracted, as a perspective lens can give them
    // different weights.
    toAffine(a);
    toAffine(b);
    // Elements 0 and 5 are the lens matrix's x and y diagonal entries. Dividing by them takes the
    // lens's scale out again: a difference of 0.6 under a scale of 2 gives 0.3.
    out[0] = (b[0] - a[0]) / info.lensMatrix[0];
    out[1] = (b[1] - a[1]) / info.lensMatrix[5];
    return 1;
}

// The handler of engine_message_2009: a point (4 doubles), then where it falls from the view's
// centre (2 doubles, written).
int calculateAbsolutePageOffset(sDEObject* view, double* request)
{
    if (UI_FAILS(request != nullptr, "clo != 0"))
        return -1;
    DEGView3Info info;
    if (getGView3Info(view, info) != 1)
        return -1;
    // The view's centre is the point that the model matrix sends to the origin, so it is found by
    // solving model * c = (0, 0, 0, 1). A singular matrix has no such unique point; the answer is
    // then 1 and the two output numbers stay as they were.
    const de::glmath::Factored<4> model(info.modelMatrix, 40);
    if (model.isSingular())
        return 1;
    const double origin[4] = {0, 0, 0, 1};
    const auto c = model.solve(origin);
    // A zero weight puts the centre at infinity, where it cannot serve as an anchor; the output is
    // left alone here too.
    if (de::glmath::isZero(c[3], 40))
        return 1;
    const double centre[4] = {c[0] / c[3], c[1] / c[3], c[2] / c[3], 1};
    // The offset is written straight after the four input numbers, so request must have room for
    // six doubles.
    return calculatePageOffset(view, centre, request, request + 4);
}

// Builds the view's own name followed by the lens's in brackets, such as "A (B)". The output is
// written only once both texts are found, so a missing one leaves no partial label.
int getTypeLabel(sDEObject* view, DEGetTextField& field)
{
    sDEObject* lens = element(view, id::optics, true, geometry::lens);
    if (!lens || DEGetID(lens) < 1)
        return 0;
    // The lens's name is looked up under the string of its ID with "_string" appended.
    const wchar_t* lensKey = DEGetString(DEGetID(lens));
    if (!lensKey)
        return 0;
    std::wstring text;
    std::wstring lensText;
    if (!de::appendStringValue(view, L"this_gview3_string", text)
        || !de::appendStringValue(view, (std::wstring(lensKey) + L"_string").c_str(), lensText))
        return 0;
    text += L" (" + lensText + L")";
    field.out->putString(field.out->data, text.data(), static_cast<int>(text.size()));
    return 1;
}

// Answers 1 when the view ends up with a lens that can be scaled, 0 when it has no lens or another
// kind of relation controls it, and -1 on a failure.
int makeLensScalable(sDEObject* view)
{
    sDEObject* lens = element(view, id::optics, true, geometry::lens);
    if (!lens)
        return 0;
    // A controlled lens gets its values from its relation, so only a free_lens relation leaves it
    // open to scaling.
    if (sDEObject* relation = DEGetControllingRelation(lens))
        return DEIsA(relation, geometry::free_lens) > 0 ? 1 : 0;
    sDEObject* owner = DEGetOwner(view);
    if (UI_FAILS(owner != nullptr, "owner != 0"))
        return -1;
    // An uncontrolled lens that belongs to the view's own owner can be used as it is.
    if (DEGetOwner(lens) == owner)
        return DENotifyObservers(lens, 1) < 0 ? -1 : 1;
    // The lens belongs to some other owner, so the view gets a new one in its own owner, with a
    // free_lens relation to control it.
    sDEObject* made = DECreateObject(geometry::lens, owner, nullptr);
    sDEObject* relation = nullptr;
    bool ok = made != nullptr && DEAssignID(made) != 0 && DESetAttribute(view, id::optics, 1, &made) >= 0;
    if (ok) {
        relation = DECreateObject(geometry::free_lens, owner, nullptr);
        ok = relation != nullptr && DESetAttribute(relation, geometry::out_lens, 1, &made) >= 0;
    }
    if (UI_FAILS(ok, "ok")) {
        // The relation goes first because it may already refer to the lens through out_lens.
        if (relation)
            DEDestroyObject(relation);
        if (made)
            DEDestroyObject(made);
        return -1;
    }
    DENotifyObservers(made, 1);
    return 1;
}

// A label dragged over or dropped on the view is moved by its label relation.
bool dragLabel(DEProcessManipulatorInput& input, int& answer)
{
    DEInputEvent& event = *input.event;
    if (!event.dragData || !input.owner)
        return false;
    DEClipboardData text{DE_CLIPBOARD_OBJECT_ID, nullptr};
    if (DEProcessMessage(event.dragData, id::get_clipboard_data, &text) != 1 || !text.mData)
        return false;
    std::wstring wide;
    // Going through unsigned char keeps bytes above 127 from turning into negative values when
    // widened.
    for (const char* c = text.mData; *c; ++c)
        wide.push_back(static_cast<unsigned char>(*c));
    int labelId = 0;
    if (DEParseInt(wide.c_str(), nullptr, &labelId) != 1)
        return false;
    sDEObject* label = DEGetMemberByID(input.owner, labelId);
    sDEObject* relation = label && DEIsA(label, de::id::text) > 0 ? DEGetControllingRelation(label) : nullptr;
    if (!relation)
        return false;
    // The relation is shown an ordinary drag: kind 5 and no drag data. The true kind is put back
    // straight afterwards, as the caller's event is being borrowed.
    sDEObject* dragData = event.dragData;
    event.dragData = nullptr;
    const int kind = event.kind;
    event.kind = 5;
    const int moved = DEProcessMessage(relation, de::id::process_manipulator_input, &input);
    event.kind = kind;
    // A drop ends here with 2 whether or not the relation moved the label, and the drag data stays
    // cleared.
    if (kind == 11) {
        answer = 2;
        return true;
    }
    // While the label is only dragged over, the data comes back if nothing moved. A successful
    // move leaves it null, which marks the drag as taken.
    if (moved < 1)
        event.dragData = dragData;
    input.object = label;
    answer = moved >= 1 ? 1 : 0;
    return true;
}

// Offers the press to both relations, the projection's first, and returns the answer of the last
// one asked. The record it allocates lives in input.state until release deletes it.
int press(sDEObject* view, DEProcessManipulatorInput& input)
{
    auto* md = new ViewManipulatorData{0, nullptr, nullptr, nullptr, nullptr};
    if (sDEObject* projection = element(view, id::projection, false, geometry::transfo3))
        md->projManipulator = DEGetControllingRelation(projection);
    if (sDEObject* lens = element(view, id::optics, false, geometry::lens))
        md->lensManipulator = DEGetControllingRelation(lens);
    int answer = 0;
    struct Step {
        sDEObject* relation;
        void** state;
    };
    for (Step step : {Step{md->projManipulator, &md->projManipulatorData},
                      Step{md->lensManipulator, &md->lensManipulatorData}}) {
        if (!step.relation)
            continue;
        // Each relation starts without a state, so the lens's relation cannot mistake the
        // projection's for its own.
        input.state = nullptr;
        answer = DEProcessMessage(step.relation, de::id::process_manipulator_input, &input);
        *step.state = input.state;
        if (answer < 0) {
            // The record is handed over even on failure, so that a release can still find and
            // delete it.
            input.state = md;
            return -1;
        }
    }
    md->activeManipulator = -1;
    input.state = md;
    return answer;
}

// Offers the movement to the projection's relation, then to the lens's, and stops at the first
// nonzero answer. For example, both first read -1; if the projection's answers 0 and the lens's 1,
// activeManipulator becomes 0, and on the next drag the projection's relation, still asked first,
// reads that 0.
int drag(DEProcessManipulatorInput& input)
{
    auto* md = static_cast<ViewManipulatorData*>(input.state);
    if (UI_FAILS(md != nullptr, "view_md != 0"))
        return -1;
    struct Candidate {
        sDEObject* relation;
        void* state;
        int owner;
    };
    int answer = 0;
    for (Candidate c : {Candidate{md->projManipulator, md->projManipulatorData, 1},
                        Candidate{md->lensManipulator, md->lensManipulatorData, 0}}) {
        if (!c.relation)
            continue;
        if (UI_FAILS(c.state != nullptr, "vamd != 0"))
            return -1;
        // Each relation's drag state starts with an int that tells it whose the drag has been.
        *static_cast<int*>(c.state) = md->activeManipulator;
        input.state = c.state;
        answer = DEProcessMessage(c.relation, de::id::process_manipulator_input, &input);
        // The view's record must be back in input.state before any return, since the next event
        // reads it from there.
        input.state = md;
        if (answer < 0)
            return -1;
        if (answer != 0) {
            md->activeManipulator = c.owner;
            return answer;
        }
    }
    return answer;
}

// Both relations get the release even when the first one fails, so that each can end its drag. The
// record is deleted on success and failure alike.
int release(DEProcessManipulatorInput& input)
{
    auto* md = static_cast<ViewManipulatorData*>(input.state);
    if (UI_FAILS(md != nullptr, "view_md != 0"))
        return -1;
    int projAnswer = 0, lensAnswer = 0;
    bool failed = false;
    if (md->projManipulator) {
        input.state = md->projManipulatorData;
        projAnswer = DEProcessMessage(md->projManipulator, de::id::process_manipulator_input, &input);
        failed = projAnswer < 0;
    }
    if (md->lensManipulator) {
        input.state = md->lensManipulatorData;
        lensAnswer = DEProcessMessage(md->lensManipulator, de::id::process_manipulator_input, &input);
        failed = failed || lensAnswer < 0;
    }
    // Without relations nobody could have stored a drag state, so both must still be null.
    if (!md->projManipulator && !md->lensManipulator) {
        const bool strayProjection = UI_FAILS(md->projManipulatorData == nullptr, "view_md->projManipulatorData == 0");
        const bool strayLens = UI_FAILS(md->lensManipulatorData == nullptr, "view_md->lensManipulatorData == 0");
        failed = strayProjection || strayLens;
    }
    // Noted now because the record is gone by the time the answer is chosen.
    const bool hasProjection = md->projManipulator != nullptr;
    const bool hasLens = md->lensManipulator != nullptr;
    delete md;
    input.state = nullptr;
    if (failed)
        return -1;
    // The projection's answer wins over the lens's; 2 stands for a release that neither relation
    // was there to take.
    return hasProjection ? projAnswer : hasLens ? lensAnswer : 2;
}

int processManipulatorInput(sDEObject* view, DEProcessManipulatorInput& input)
{
    DEInputEvent* event = input.event;
    if (UI_FAILS(event != nullptr, "event != 0"))
        return -1;
    if (event->kind == 1)
        return baseProc(view, de::id::process_manipulator_input, &input);
    // Tested before the selected bit, so a label can be dragged onto a selected view as well.
    if (event->kind == 10 || event->kind == 11) {
        int answer = 0;
        if (dragLabel(input, answer))
            return answer;
        return baseProc(view, de::id::process_manipulator_input, &input);
    }
    if (DEGetObjectStateBits(view, kSelectedBit))
        return baseProc(view, de::id::process_manipulator_input, &input);
    // These three kinds form one sequence that shares input.state: press creates the record, drag
    // updates it, release deletes it.
    switch (event->kind) {
    case 4:
        return press(view, input);
    case 5:
        return drag(input);
    case 6:
        return release(input);
    default:
        return 0;
    }
}

// The relation of the projection and the auto-rotation speed, when the view has both.
bool autoRotation(sDEObject* view, sDEObject*& relation, sDEObject*& speed)
{
    sDEObject* projection = element(view, id::projection, true, geometry::transfo3);
    relation = projection ? DEGetControllingRelation(projection) : nullptr;
    speed = element(view, id::auto_rotate, true, de::id::real);
    return relation && speed;
}

int process(sDEObject* view, int messageId, void* data)
{
    switch (messageId) {
    case de::id::link_attributes:
        for (int attribute : {id::projection, id::clipping, id::surface_clipping, id::optics})
            DELinkInputAttribute(view, attribute);
        break;
    case de::id::query_attribute_arity: {
        auto* query = static_cast<const DEQueryAttributeArity*>(data);
        if (UI_FAILS(query != nullptr, "qaa != 0"))
            return -1;
        // Each of these attributes holds exactly one element; other counts and attributes are left
        // to the base class.
        for (int attribute : {id::projection, id::clipping, id::surface_clipping, id::optics, id::auto_rotate})
            if (query->attribute == attribute && query->count == 1)
                return 1;
        break;
    }
    case de::id::engine_message_2009:
        return calculateAbsolutePageOffset(view, static_cast<double*>(data));
    case de::id::get_text_field: {
        auto* field = static_cast<DEGetTextField*>(data);
        if (UI_FAILS(field != nullptr && field->out != nullptr && field->out->putString != nullptr, "gtf != 0"))
            return -1;
        if (field->name && std::wstring_view(field->name) == L"the_type_label")
            return getTypeLabel(view, *field);
        break;
    }
    case de::id::auto_rotation_step: {
        sDEObject *relation, *speed;
        return autoRotation(view, relation, speed) ? DEProcessMessage(relation, de::id::auto_rotation_step, speed) : 0;
    }
    case de::id::process_manipulator_input: {
        auto* input = static_cast<DEProcessManipulatorInput*>(data);
        if (UI_FAILS(input != nullptr, "pmi != 0"))
            return -1;
        return processManipulatorInput(view, *input);
    }
    // Asks the projection's relation alone, so unlike the rotation step this does not need a speed
    // on the view.
    case de::id::query_can_auto_rotate: {
        sDEObject* projection = element(view, id::projection, true, geometry::transfo3);
        sDEObject* relation = projection ? DEGetControllingRelation(projection) : nullptr;
        return relation ? DEProcessMessage(relation, de::id::query_can_auto_rotate, nullptr) : 0;
    }
    case de::id::get_manipulation_flags: {
        if (DEGetObjectStateBits(view, kSelectedBit))
            return baseProc(view, messageId, data) | 0x1000;
        // Looked up with the same arguments as in press, so the flags come from the relation that
        // a press will be offered to.
        sDEObject* projection = element(view, id::projection, false, geometry::transfo3);
        if (sDEObject* relation = projection ? DEGetControllingRelation(projection) : nullptr)
            return DEProcessMessage(relation, de::id::get_manipulation_flags, nullptr) | 0x1008;
        break;
    }
    case de::id::reset_animation_clock: {
        // A view without a projection leaves this to the base class; one with a projection but no
        // relation or speed answers 0.
        if (!element(view, id::projection, false, 0))
            break;
        sDEObject *relation, *speed;
        return autoRotation(view, relation, speed) ? DEProcessMessage(relation, de::id::reset_animation_clock, speed)
                                                   : 0;
    }
    case id::get_gview3_info: {
        auto* info = static_cast<DEGView3Info*>(data);
        if (UI_FAILS(info != nullptr, "result != 0"))
            return -1;
        return getGView3Info(view, *info);
    }
    case id::glrender_view: {
        auto* request = static_cast<DEGLRenderView*>(data);
        if (UI_FAILS(request != nullptr, "rv != 0"))
            return -1;
        return de::renderGView3(view, request) ? 0 : -1;
    }
    case id::make_lens_scalable:
        return makeLensScalable(view);
    default:
        break;
    }
    return baseProc(view, messageId, data);
}

} // namespace

bool registerGview3Class()
{
    // The 0 is the size of the class's own rep: this view stores nothing beyond its base.
    return de::registerClassOnBase(id::gview3, id::view, 0, de::messageProc<process>, baseProc, UI_SOURCE, __LINE__);
}

} // namespace ui
