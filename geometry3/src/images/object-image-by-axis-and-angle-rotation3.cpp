// object_image_by_axis_and_angle_rotation3: an object turned about an axis by an angle. Which way
// it turns was chosen when the relation was made (Option held turns the other way) and is kept in
// the rep as orientation; a relation that never got one has no image.
#include "de/de-message-proc.h"
#include "images/image.h"

namespace g3 {

namespace {

using namespace construction;
using namespace image;

constexpr Class kClass = imageClass(id::object_image_by_axis_and_angle_rotation3, G3_SOURCE,
                                    {{id::in_axis, 1, 0}, {id::in_angle, 1, de::id::real}, {id::in_object, 1, 0}});

// The Option key of an input event's modifiers.
constexpr int optionKey = 8;

// The turning direction is no input object, so it has to be created, copied, parsed and serialized
// with the relation; dispatch has a case for each.
struct Rep {
    // +1 or -1 as chosen; 0 when never set.
    int orientation;
};

// A missing rep is reported here, and callers still have to handle the null.
Rep* repOf(sDEObject* relation)
{
    auto* rep = static_cast<Rep*>(DEGetRep(relation, kClass.id));
    return CONSTRUCTION_FAILS(kClass, rep != nullptr, "rep != 0") ? nullptr : rep;
}

int operate(sDEObject* relation, void* data)
{
    return operateTransformation(kClass, relation, data, baseProc, "ht != 0", [&](const DEMathKernel& mk, sMKTransfo3* t) {
        sDEObject* angle = input(relation, id::in_angle, 0, de::id::real);
        // Starting at -1 means that a status left unwritten by the angle does not pass for 0, the
        // one value accepted below.
        int status = -1;
        if (!angle || DEProcessMessage(angle, de::id::get_real_status, &status) < 1 || status != 0)
            return false;
        sMKLine3* axis = de::getMKLine3(input(relation, id::in_axis));
        sMKReal* value = nullptr;
        if (!axis || DEProcessMessage(angle, de::id::get_kernel_handle, &value) < 1 || !value)
            return false;
        // Without the test for 0, an orientation that was never set would turn the same way as +1,
        // since only the sign is passed to the kernel.
        Rep* rep = repOf(relation);
        if (!rep || rep->orientation == 0)
            return false;
        // The kernel's flag turns the direct way, which the negative orientation names.
        return mk.GetRotationByAxisAndAngle3(axis, value, rep->orientation < 0, t) >= 1;
    });
}

Step describe(sDEObject* relation, void* data)
{
    Rep* rep = repOf(relation);
    if (!rep)
        return kind::failed;
    // Only a negative orientation selects the other text, so an unset one is described like +1.
    return construction::describe(
        kClass, relation, data, rep->orientation < 0 ? L"oibaaair3_description_string" : L"oibaaar3_description_string",
        {{id::in_object, 0, 0}, {id::in_axis, 0, 0}, {id::in_angle, 0, 0}});
}

// These values index kPrompts, kTakes and taken, so all of them must keep this order.
enum Role { axis, angle, object };

constexpr RoleKeys kPrompts[] = {
    {L"oibaaar3_rotate_around_x_string", L"oibaaar3_around_x_string"},
    {L"oibaaar3_rotate_with_x_as_angle_string", L"oibaaar3_with_x_as_angle_string"},
    {L"oibaaar3_rotate_x_string", L"oibaaar3_x_string"},
};

bool isNumber(sDEObject* pick)
{
    return DEIsA(pick, de::id::real) > 0;
}

// The order settles picks that pass more than one test. Of two line-like objects that can both be
// transformed, the first becomes the axis and the second, finding that role taken, the object.
constexpr bool (*const kTakes[])(sDEObject*) = {isLineLike, isNumber, isTransformable};

int processConstructorInput(void* data)
{
    auto* pci = static_cast<DEProcessConstructorInput*>(data);
    if (auto early = opening(kClass, pci, 4))
        return *early;
    int taken[3] = {-1, -1, -1};
    int last = axis;
    if (!takeRoles(pci, kTakes, taken, last))
        return 0;
    pci->prompt = rolePrompt(pci->nInput, kPrompts[last]);
    // Past this point all three roles are filled, as takeRoles refuses a pick without a free role.
    // Picking the angle, then a line, then a transformable point gives taken = {1, 0, 2}.
    if (pci->nInput < 3)
        return 1;
    sDEObject* picked = pci->input[taken[object]];
    // The relation is made directly instead of through complete, because the orientation must be
    // stored before the relation is handed to the created stream.
    kind::Made made = kind::makeRelation(pci->owner, kClass.id,
                                         {{id::in_object, {picked}},
                                          {id::in_axis, {pci->input[taken[axis]]}},
                                          {id::in_angle, {pci->input[taken[angle]]}}},
                                         DEGetClass(DEDereference(picked)), id::out_object);
    if (!made.relation)
        return -1;
    Rep* rep = repOf(made.relation);
    // Nothing has been handed over yet, so the relation and its output are destroyed here.
    if (!rep) {
        kind::destroy(made);
        return -1;
    }
    // The test looks at one bit: modifiers of 8 or 9 give -1, while 1 or no event at all gives +1.
    // A relation made here therefore never keeps 0.
    rep->orientation = pci->event && (pci->event->modifiers & optionKey) ? -1 : 1;
    handTo(pci->created, made.relation);
    handTo(pci->created, made.output);
    return 2;
}

// Parsing and serializing share this record, so the orientation is written and read under the same
// id.
constexpr Number kOrientation{id::orientation, readInteger, writeInteger};

// With in_axis as mirror attribute and no streaming function, incident objects are those common to
// the object and the axis; a rotation leaves the points of its axis in place.
constexpr image::Behaviour kBehaviour{operate, describe, processConstructorInput, id::in_axis, nullptr};

int dispatch(sDEObject* relation, int messageId, void* data)
{
    switch (messageId) {
    case de::id::create_rep:
        return createNumber(kClass, baseProc, relation, data);
    case de::id::copy_from:
        return copyNumber(kClass, baseProc, relation, data);
    case de::id::parse_element:
        return parseNumber(kClass, kOrientation, baseProc, relation, data);
    case de::id::serialize_elements:
        return serializeNumber(kClass, kOrientation, baseProc, relation, data);
    default:
        return image::dispatch(kClass, kBehaviour, baseProc, relation, messageId, data);
    }
}

} // namespace

// Registered with its own dispatch and the size of Rep, which image::registerClass has no
// parameter for.
bool registerObjectImageByAxisAndAngleRotation3Class()
{
    return construction::registerClass<de::messageProc<dispatch>>(kClass, sizeof(Rep), baseProc);
}

} // namespace g3
