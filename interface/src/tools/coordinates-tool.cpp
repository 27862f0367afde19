// The coordinates tool is a construction member, not a tool: in a construction tool it answers a
// step on one picked object with a label showing the object's coordinates or equation live.
#include "tools/coordinates-tool.h"

#include "de/de-message-proc.h"
#include "helpers/engine-objects.h"
#include "helpers/failure.h"
#include "ids/geometry-ids.h"
#include "ids/ids.h"

#include "de/de-class-registration.h"

#include <string>

namespace ui {

namespace {

// Receives the messages this class does not answer; process uses it without a null test, so
// registration comes first.
DEMessageProc baseProc = nullptr;

// Event class 0x1, sub-objects, picked objects unchanged.
constexpr int kConstructorFlags = 0x501;

// Callback for an engine text stream whose data is a std::wstring. It goes by the given length, so
// the text need not end in a null, and several pieces add up in one string.
void appendTo(void* data, const wchar_t* text, int length)
{
    static_cast<std::wstring*>(data)->append(text, std::size_t(length));
}

void hand(sDEObjectStream* stream, sDEObject* object)
{
    if (stream && stream->process)
        stream->process(stream->data, object);
}

// Points and vectors have coordinates, a line is described by several equations, and whatever else
// gets this far by one equation.
int promptFor(sDEObject* object)
{
    if (isA(object, geometry::point3) || isA(object, geometry::vector3))
        return DEGetStringIndex(L"ct_coordinates_of_x_string", 1);
    if (isA(object, geometry::line3))
        return DEGetStringIndex(L"ct_equations_of_x_string", 1);
    return DEGetStringIndex(L"ct_equation_of_x_string", 1);
}

// Answers as the construction tool expects: 1 with a prompt while nothing is picked, 2 once the
// label is made, and 0 for a pick it cannot use.
int processConstructorInput(DEProcessConstructorInput& pci)
{
    pci.prompt = 0;
    if (pci.nInput == 0) {
        pci.prompt = id::coordinates_tool;
        return 1;
    }
    if (pci.nInput != 1 || !pci.input)
        return 0;
    sDEObject* object = DEDereference(pci.input[0]);
    if (!object)
        return 0;
    std::wstring field;
    sDEOutStream out{appendTo, &field};
    // The object itself names the field to show. An object that names none has no coordinates or
    // equation to offer, and the step is refused before anything is created.
    if (DEProcessMessage(object, de::id::get_edit_field_name, &out) < 1 || field.empty())
        return 0;
    pci.prompt = promptFor(object);
    return instanciateCoordLabel(&pci, object, field) ? 2 : 0;
}

int process(sDEObject* tool, int messageId, void* data)
{
    switch (messageId) {
    case de::id::get_constructor_flags:
        return kConstructorFlags;
    case de::id::process_constructor_input: {
        auto* pci = static_cast<DEProcessConstructorInput*>(data);
        if (UI_FAILS(pci != nullptr, "pci != 0"))
            return -1;
        return processConstructorInput(*pci);
    }
    default:
        return baseProc(tool, messageId, data);
    }
}

} // namespace

bool instanciateCoordLabel(DEProcessConstructorInput* pci, sDEObject* target, const std::wstring& coordFacet)
{
    if (UI_FAILS(pci != nullptr && target != nullptr, "target != 0") || UI_FAILS(!coordFacet.empty(), "!coordFacet.empty()"))
        return false;
    // The target decides which kind of label relation fits it, so this function needs no list of
    // geometry classes.
    const int labelClass = DEProcessMessage(target, de::id::get_label_class, nullptr);
    if (UI_FAILS(labelClass > 0, "labelRelation != 0"))
        return false;
    sDEObject* relation = DECreateObject(labelClass, pci->owner, nullptr);
    sDEObject* text = DECreateObject(de::id::text, pci->owner, nullptr);
    // Either object may have been made without the other, so each is destroyed by itself. Past
    // this point both are handed over and the function no longer fails.
    if (UI_FAILS(relation != nullptr && text != nullptr, "lr != 0 && lo != 0")) {
        if (relation)
            DEDestroyObject(relation);
        if (text)
            DEDestroyObject(text);
        return false;
    }
    // The target is set under both attributes: standsFor in the expression tool reads
    // engine_attribute_2078 first and falls back to in_object.
    DESetAttribute(relation, de::id::in_object, 1, &target);
    DESetAttribute(relation, de::id::engine_attribute_2078, 1, &target);
    DESetAttribute(relation, de::id::label_text, 1, &text);
    // The relation has to go before the text, because the construction tool takes the first
    // created object for the relation and looks for a defined one among the rest.
    hand(pci->created, relation);
    hand(pci->created, text);
    // The anchor is set from the pick before the relation is linked and operated, so the first
    // evaluation already has it. A step without an event passes null.
    DEProcessMessage(relation, de::id::set_label_anchor_from_pick, pci->event ? pci->event->pickVector : nullptr);
    DEProcessMessage(relation, de::id::link_attributes, nullptr);
    DEProcessMessage(relation, de::id::operate, nullptr);
    if (sTKHandle* handle = de::getTextHandle(text)) {
        // The field's name becomes the facet, so a field called x gives facet=x. The text refers
        // to the object by index rather than holding a number, which keeps the shown value live.
        const std::wstring markup = L"<t3object index=0 facet=" + coordFacet + L" precision=1 approx=1></t3object>";
        TKTextParse(handle, markup.c_str());
    }
    double position[2] = {0.4, -0.4};
    DEProcessMessage(text, de::id::set_text_position, position);
    return true;
}

bool registerCoordinatesToolClass()
{
    // The rep size is 0 because the class keeps no state between steps, and its base is the plain
    // object class, not the tool class.
    return de::registerClassOnBase(id::coordinates_tool, de::id::object, 0, de::messageProc<process>, baseProc,
                                   UI_SOURCE, __LINE__);
}

} // namespace ui
