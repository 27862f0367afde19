// Typed coordinates of the selection: the coordinates window edits the edition target, the single
// selected point or vector, or the one a selected coordinates label shows; with nothing selected,
// typed coordinates make a new free point in space.
#include "document/document.h"

#include "helpers/engine-objects.h"
#include "helpers/failure.h"
#include "ids/geometry-ids.h"
#include "ids/ids.h"

#include "de/de-streams.h"

#include <cstring>

#include <algorithm>

namespace ui {

namespace {

// Null is refused before the message is sent, so callers may pass a lookup that found nothing.
// Only an answer of exactly 1 counts as yes.
bool isCoordinatesTarget(sDEObject* object)
{
    return object && DEProcessMessage(object, geometry::query_set_affine_double_coordinates_target, nullptr) == 1;
}

// The text field "type" of a label, through the text's get_text_field.
std::wstring labelType(sDEObject* text)
{
    std::wstring type;
    DEOutStreamToString toType(type);
    sDEOutStream out = toType.stream();
    // The request only points at the stream, which writes into the local string, so all three must
    // live until the message returns. A text that does not answer gives an empty type, which
    // matches neither label type in editionCandidate.
    DEGetTextField request{};
    request.name = L"type";
    request.out = &out;
    if (DEProcessMessage(text, de::id::get_text_field, &request) != 1)
        return {};
    return type;
}

// The object a coordinates label stands for; the selected object itself otherwise.
sDEObject* editionCandidate(sDEObject* selected)
{
    if (!isA(selected, de::id::text))
        return selected;
    sDEObject* relation = DEGetControllingRelation(selected);
    sDEObject* shown = relation ? DELookupAttributeElement(relation, de::id::engine_attribute_2078, 0, 1, 0) : nullptr;
    // A label without a relation, or one that shows something that takes no typed coordinates,
    // stands for itself.
    if (!isCoordinatesTarget(shown))
        return selected;
    const std::wstring type = labelType(selected);
    // Only these two types redirect the edit. A label of another type may also belong to a point,
    // but typing coordinates must not move that point through it.
    return type == L"point3_coords" || type == L"vector3_coords" ? shown : selected;
}

} // namespace

// Callers tell three cases apart: a count of 0 means nothing is selected, a count above 1 leaves
// both pointers null, and a count of 1 fills selected, with target added only when the object or
// the one its label shows can be edited.
Document::EditionTarget Document::editionTarget() const
{
    const std::set<sDEObject*>& selection = mDocumentSets[selectionSet];
    EditionTarget found{int(selection.size()), nullptr, nullptr};
    if (selection.size() != 1)
        return found;
    found.selected = *selection.begin();
    sDEObject* candidate = editionCandidate(found.selected);
    if (isCoordinatesTarget(candidate))
        found.target = candidate;
    return found;
}

int Document::linkCoordinatesWindow()
{
    sDEObject* owner = DEGetOwner(mDocument);
    sDEObject* window = nullptr;
    if (owner)
        DEProcessMessage(owner, id::get_coordinates_window, &window);
    if (!window)
        return 0;
    // The old subjects are dropped before the new one is looked up, so the window stops following
    // the former selection even when the answer is 0.
    DEUnregisterObserverInAllSubjects(window);
    const EditionTarget edition = editionTarget();
    // For a coordinates label this is the point or vector behind it, not the text. An object that
    // cannot be edited is still observed, since its coordinates may be shown.
    sDEObject* observed = edition.target ? edition.target : edition.selected;
    if (!observed)
        return 0;
    DERegisterObserverInSubject(window, observed, 1, 1);
    return 1;
}

// Answers 1 when the coordinates can be edited, 0 when they can only be shown and -1 when there
// are none. The create flag is written only along with the answer 1.
int Document::getEditionCoordinates(DEDocumentEditionCoordinatesData* data)
{
    const EditionTarget edition = editionTarget();
    if (edition.target) {
        if (DEProcessMessage(edition.target, geometry::get_affine_double_coordinates, data->coordinates) != 1)
            return -1;
        data->create = false;
        return 1;
    }
    if (edition.selectedCount == 0) {
        // The window starts from the origin, and create tells it to hand the same flag back to
        // setEditionCoordinates, which then makes the point.
        std::fill(std::begin(data->coordinates), std::end(data->coordinates), 0.0);
        data->create = true;
        return 1;
    }
    // Shown but not editable.
    if (edition.selected && DEProcessMessage(edition.selected, geometry::get_affine_double_coordinates, data->coordinates) == 1)
        return 0;
    return -1;
}

// A free point in space on the visible layer, selected and flashing; null when it cannot be made.
sDEObject* Document::createPointFromCoordinates()
{
    // The layer is fetched before anything is created, so this failure leaves nothing to undo.
    sDEObject* layer = getVisibleLayer();
    if (UI_FAILS(layer != nullptr, "layer!=0"))
        return nullptr;
    sDEObject* relation = DECreateObject(geometry::free_point_in_space3, mDocument, nullptr);
    if (UI_FAILS(relation != nullptr, "rel!=0"))
        return nullptr;
    sDEObject* point = DECreateObject(geometry::point3, mDocument, nullptr);
    if (UI_FAILS(point != nullptr, "o!=0")) {
        DEDestroyObject(relation);
        return nullptr;
    }
    // The relation gets the point as its output before it is told to link its attributes.
    // setEditionCoordinates later finds the relation again from the point.
    DESetAttribute(relation, geometry::out_point, 1, &point);
    DEProcessMessage(relation, de::id::link_attributes, nullptr);
    DESetAttribute(point, de::id::engine_attribute_2064, 1, &layer);
    DEAssignID(relation);
    DEAssignID(point);
    DESetObjectStateBits(point, DE_STATE_DEFINED, DE_STATE_DEFINED);
    DEScheduleUpdateLinks(point);
    DEScheduleUpdateActivity(point);
    // The created set makes hiliteCreated pulse the point. The selection makes it the next edition
    // target, so typing again moves this point instead of making a second one.
    for (int set : {int(createdSet), int(selectionSet)}) {
        DEDocumentSetInfo info{set, 1, &point, nullptr};
        DEProcessMessage(mDocument, id::insert_in_document_set, &info);
    }
    return point;
}

int Document::setEditionCoordinates(DEDocumentEditionCoordinatesData* data)
{
    sDEObject* target = editionTarget().target;
    // Exactly one of the two must hold: a target exists, or the caller asked for a new point. If
    // the window was filled with nothing selected and a point has been selected since, both hold
    // and the call is refused rather than moving that point.
    if (UI_FAILS((target != nullptr) != data->create, ""))
        return -1;
    sDEObject* made = nullptr;
    if (!target) {
        made = target = createPointFromCoordinates();
        if (!made)
            return -1;
    }
    const int r = DEProcessMessage(target, geometry::set_affine_double_coordinates, data->coordinates);
    if (UI_FAILS(r == 1, "r==1")) {
        if (made) {
            // The relation is read before the point is destroyed, because the point is the only
            // way to it here. A target that existed before the call is left in place.
            sDEObject* relation = DEGetControllingRelation(made);
            DEDestroyObject(made);
            if (relation)
                DEDestroyObject(relation);
        }
        return -1;
    }
    DEProcessTasks(250.0);
    markRecoveryState(true);
    DEProcessMessage(mDocument, id::activate_document, nullptr);
    return 1;
}

// query_set_affine_double_coordinates_values, get_edition_coordinates, link_coordinates_window,
// set_edition_coordinates.
int Document::editionCoordinatesMessage(int messageId, void* data)
{
    switch (messageId) {
    case id::link_coordinates_window:
        return linkCoordinatesWindow();
    case geometry::query_set_affine_double_coordinates_values: {
        sDEObject* target = editionTarget().target;
        // Without a target the question goes to the point class, since a point is what typed
        // coordinates would create. Any answer other than 1 is turned into 0.
        const int r = target ? DEProcessMessage(target, messageId, data)
                             : DEProcessClassMessage(geometry::point3, messageId, data);
        return r == 1 ? 1 : 0;
    }
    // Both remaining messages carry the same record, so one null check serves them. Any id other
    // than get_edition_coordinates is handled as a set, so only the listed messages may be routed
    // here.
    default: {
        auto* coordinates = static_cast<DEDocumentEditionCoordinatesData*>(data);
        if (UI_FAILS(coordinates != nullptr, "decd!=0"))
            return -1;
        return messageId == id::get_edition_coordinates ? getEditionCoordinates(coordinates)
                                                        : setEditionCoordinates(coordinates);
    }
    }
}

} // namespace ui
