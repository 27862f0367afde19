// Copies of texts, pictures, documents and construction objects onto clipboard objects, the paste
// of construction objects, and the deletion and comparison of objects that cut and paste use.
#include "clipboard/clipboard-copies.h"

#include "helpers/document-sets.h"
#include "helpers/engine-objects.h"
#include "helpers/failure.h"
#include "helpers/owned-tree.h"
#include "ids/geometry-ids.h"
#include "ids/ids.h"

#include "de/de-geometry-records.h"
#include "de/de-streams.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

namespace ui {

namespace {

constexpr int lockedOutBits = hiddenBit | notCommittedBit;

bool isPoint(sDEObject* object)
{
    return DEProcessMessage(object, de::id::engine_message_2116, nullptr) == 1;
}

// The direct inputs of an object within its owner, itself left out, in handle order.
std::set<sDEObject*> directInputs(sDEObject* object)
{
    OwnedObjectSet set = newObjectSet();
    if (!set)
        return {};
    DEInsertObjectInSet(set.get(), object);
    DEExtendSetToInputs(set.get(), 0, DEGetOwner(object));
    std::set<sDEObject*> inputs = objectsIn(set.get());
    inputs.erase(object);
    return inputs;
}

std::set<sDEObject*> extendedToOutputs(const std::set<sDEObject*>& objects)
{
    OwnedObjectSet set = objectSetOf(objects);
    if (!set)
        return objects;
    DEExtendSetToOutputs(set.get());
    return objectsIn(set.get());
}

// The objects whose construction is copied whole: from each start, every object up to the
// nearest points, without passing through what is already in.
void addNonFreeable(sDEObject* start, std::set<sDEObject*>& nonFreeable)
{
    std::vector<sDEObject*> pending{start};
    while (!pending.empty()) {
        sDEObject* object = pending.back();
        pending.pop_back();
        if (nonFreeable.contains(object) || isPoint(object))
            continue;
        nonFreeable.insert(object);
        for (sDEObject* input : directInputs(object))
            pending.push_back(input);
    }
}

// The free point that stands for a boundary point in the copy, a member of the document while
// the copy is written so that its reference to the point is written as the document's own.
sDEObject* substituteFor(sDEObject* point, sDEObject* document)
{
    sDEObject* substitute = nullptr;
    if (DEProcessMessage(point, de::id::create_free_point, &substitute) < 1 || !substitute)
        return nullptr;
    DESetOwner(substitute, document);
    return substitute;
}

// A document's members by the order it keeps them in, the order they were made in: a walk that
// goes by it makes the same copy wherever the engine placed each object.
class MemberOrder {
public:
    explicit MemberOrder(sDEObject* owner)
    {
        const std::vector<sDEObject*> members = membersOfClass(owner, 0);
        for (std::size_t i = 0; i < members.size(); ++i)
            rank_.emplace(members[i], i);
    }

    // Objects of other owners come last, by handle.
    std::vector<sDEObject*> sorted(const std::set<sDEObject*>& objects) const
    {
        std::vector<sDEObject*> ordered(objects.begin(), objects.end());
        std::stable_sort(ordered.begin(), ordered.end(), [&](sDEObject* a, sDEObject* b) { return rank(a) < rank(b); });
        return ordered;
    }

private:
    std::size_t rank(sDEObject* object) const
    {
        auto found = rank_.find(object);
        return found == rank_.end() ? rank_.size() : found->second;
    }

    std::unordered_map<sDEObject*, std::size_t> rank_;
};

struct CopyWalk {
    sDEObject* document;
    const MemberOrder& order;
    const std::set<sDEObject*>& nonFreeable;
    bool keepRootPoints;
    int counter;
    std::set<sDEObject*> visited;
    std::vector<sDEObject*> substitutes;
    std::map<int, sDEObject*> substituteByRelationId;

    ~CopyWalk()
    {
        // The last made first: each is then its owner's last member, which the engine finds at
        // once.
        for (auto substitute = substitutes.rbegin(); substitute != substitutes.rend(); ++substitute)
            DEDestroyObject(*substitute);
    }

    bool cutAt(sDEObject* point)
    {
        sDEObject* relation = DEGetControllingRelation(point);
        int substituteId = 0;
        if (relation) {
            const int relationId = DEGetID(relation);
            if (UI_FAILS(relationId != 0, "id!=0"))
                return false;
            // A second output of one relation would share the first one's id; it takes a drawn
            // id, so that it pastes as the free point it stood for and not as a point nothing
            // drives.
            if (substituteByRelationId.contains(relationId))
                substituteId = counter--;
            else
                substituteId = relationId;
        } else {
            if (keepRootPoints)
                return true;
            substituteId = counter--;
        }
        sDEObject* substitute = substituteFor(point, document);
        if (!substitute)
            return true;
        DEAssignSpecificID(substitute, substituteId);
        substitutes.push_back(substitute);
        if (relation)
            substituteByRelationId.emplace(DEGetID(relation), substitute);
        return true;
    }

    // Up from a selected object to the nearest points, in member order as a recursive walk goes.
    bool walk(sDEObject* start)
    {
        std::vector<sDEObject*> pending{start};
        while (!pending.empty()) {
            sDEObject* object = pending.back();
            pending.pop_back();
            if (!visited.insert(object).second)
                continue;
            if (isPoint(object) && !nonFreeable.contains(object)) {
                if (!cutAt(object))
                    return false;
                continue;
            }
            const std::vector<sDEObject*> inputs = order.sorted(directInputs(object));
            pending.insert(pending.end(), inputs.rbegin(), inputs.rend());
        }
        return true;
    }
};

// An id that the document has never given: the ids the engine gives go down from the lowest it gave.
int drawCounter(sDEObject* document)
{
    sDEObject* probe = DECreateObject(de::id::object, document, nullptr);
    if (!probe)
        return 0;
    const int drawn = DEAssignID(probe);
    DEDestroyObject(probe);
    return drawn;
}

// The members made from the text, in handle order; none, and nothing made, for a text the reader
// refuses.
std::optional<std::set<sDEObject*>> parseIntoDocument(const char* text, sDEObject* document)
{
    sDETreeRep* tree = DEParseTreeRepFromString(text, std::strlen(text));
    if (!tree)
        return std::nullopt;
    const std::vector<sDEObject*> before = membersOfClass(document, 0);
    const int status = DEParseAndCloneObjectElements(tree, document, nullptr);
    DEDestroyTreeRep(tree);
    std::set<sDEObject*> made;
    for (sDEObject* member : membersOfClass(document, 0))
        made.insert(member);
    for (sDEObject* member : before)
        made.erase(member);
    if (status < 0) {
        for (sDEObject* object : made)
            DEDestroyObject(object);
        return std::nullopt;
    }
    return made;
}

sDEObject* layerOf(sDEObject* object)
{
    return DEGetAttributeElement(object, de::id::engine_attribute_2064, 0);
}

// An existing base object on the page's layers that the pasted one equals.
sDEObject* equalOnPage(sDEObject* document, sDEObject* pasted, const DEPageInfo& info)
{
    for (sDEObject* other : membersOfClass(document, DEGetClass(pasted))) {
        if (other == pasted)
            continue;
        sDEObject* layer = layerOf(other);
        if ((layer == info.defaultLayer || layer == info.hiddenLayer) && areObjectsNumericallyEqual(pasted, other))
            return other;
    }
    return nullptr;
}

void sendDocumentSet(sDEObject* document, int messageId, int set, std::vector<sDEObject*> objects = {})
{
    DEDocumentSetInfo info{set, int(objects.size()), objects.empty() ? nullptr : objects.data(), nullptr};
    DEProcessMessage(document, messageId, &info);
}

// Ids for the written objects that have none, taken back when it ends. The members of a copy are
// written one by one, so a reference from one to another (a page to its view, a view to its
// projection) finds its target only by the ids on the way down; an object made from a template
// has a label only, and its references would otherwise be written as none.
class TemporaryIds {
public:
    explicit TemporaryIds(const std::vector<sDEObject*>& written)
        : given_(newObjectSet())
    {
        if (given_)
            identify(written);
    }
    ~TemporaryIds()
    {
        // Weak entries: an object that a class destroyed while it was written has left the set.
        for (sDEObject* object : objectsIn(given_.get()))
            DEAssignSpecificID(object, 0);
    }
    TemporaryIds(const TemporaryIds&) = delete;
    TemporaryIds& operator=(const TemporaryIds&) = delete;

private:
    void identify(const std::vector<sDEObject*>& objects)
    {
        for (sDEObject* object : objects)
            if (DEGetID(object) == 0 && DEAssignID(object) != 0)
                DEInsertObjectInSet(given_.get(), object);
        for (sDEObject* object : objects) {
            std::vector<sDEObject*> members;
            for (sDEObject* member : membersOfClass(object, 0))
                if (DEGetObjectStateBits(member, DE_STATE_LEFT_OUT) == 0)
                    members.push_back(member);
            if (!members.empty())
                identify(members);
        }
    }

    OwnedObjectSet given_;
};

} // namespace

sDETreeRep* DESerializeObjectMembers(sDEObject* owner, sDEObjectSet* set)
{
    sDETreeRep* root = DECreateTreeRep(DEGetClass(owner), nullptr);
    if (!root)
        return nullptr;
    // In the order the owner keeps its members, the order they were made in, so that the text
    // and the ids it gives do not depend on where the engine placed each object.
    std::vector<sDEObject*> written;
    for (sDEObject* object : membersOfClass(owner, 0))
        if (DEIsObjectInSet(set, object) > 0 && DEGetObjectStateBits(object, DE_STATE_LEFT_OUT) == 0)
            written.push_back(object);
    const TemporaryIds ids(written);
    // Linked here rather than appended, which walks to the last child each time.
    sDETreeRep** next = &root->child;
    for (sDEObject* object : written)
        if (sDETreeRep* child = DESerializeObject(object)) {
            *next = child;
            next = &child->next;
        }
    return root;
}

bool copyTextObjectToClipboard(sDEObject* text, sDEObject* clipboard)
{
    if (UI_FAILS(text != nullptr, "text!=0") || UI_FAILS(clipboard != nullptr, "clipboard!=0"))
        return false;
    sTKHandle* handle = de::getTextHandle(text);
    if (!handle)
        return false;
    std::ostringstream bytes;
    DEOutStreamToUTF8Stream toBytes(bytes);
    sDEOutStream out = toBytes.stream();
    TKTextSerialize(handle, &out);
    std::string utf8 = bytes.str();
    DEClipboardData data{DE_CLIPBOARD_TEXT, utf8.data()};
    return DEProcessMessage(clipboard, id::set_clipboard_data, &data) == 1;
}

bool copyBitmapObjectToClipboard(sDEObject* bitmap, sDEObject* clipboard)
{
    if (UI_FAILS(bitmap != nullptr, "bitmap!=0") || UI_FAILS(clipboard != nullptr, "clipboard!=0"))
        return false;
    OwnedTree tree(DESerializeObject(bitmap));
    if (!tree || !tree->child)
        return false;
    const sDETreeRep* picture = tree->child;
    while (picture && !(picture->id == de::id::engine_element_2105 && picture->text))
        picture = picture->next;
    if (!picture)
        return false;
    std::ostringstream bytes;
    de::streams::writeUtf8(bytes, picture->text, int(std::wcslen(picture->text)));
    std::string ascii = bytes.str();
    DEClipboardData data{DE_CLIPBOARD_BITMAP, ascii.data()};
    return DEProcessMessage(clipboard, id::set_clipboard_data, &data) == 1;
}

bool copyDocumentObjectsToClipboard(sDEObject* document, sDEObject* target, sDEObject* clipboard)
{
    if (UI_FAILS(document != nullptr, "doc!=0") || UI_FAILS(clipboard != nullptr, "clipboard!=0"))
        return false;
    std::set<sDEObject*> excluded;
    if (target) {
        bool found = false;
        std::vector<sDEObject*> pages = membersOfClass(document, id::page);
        std::sort(pages.begin(), pages.end());
        for (sDEObject* page : pages) {
            if (page == target) {
                found = true;
                continue;
            }
            const int count = DEGetAttributeSize(page, id::views);
            if (count <= 0) {
                excluded.insert(page);
                continue;
            }
            bool keepsTarget = false;
            for (int i = 0; i < count; ++i) {
                sDEObject* view = DELookupAttributeElement(page, id::views, i, 0, id::view);
                if (!view)
                    continue;
                if (view == target) {
                    keepsTarget = found = true;
                    continue;
                }
                excluded.insert(view);
                std::vector<sDEObject*> subjects;
                DEObjectStreamToVector toSubjects(subjects);
                sDEObjectStream stream = toSubjects.stream();
                DEGetMatchingSubjects(view, DE_LINK_INPUT, 0, &stream);
                for (sDEObject* subject : subjects)
                    if (isA(subject, geometry::lens) || isA(subject, geometry::transfo3)
                        || isA(subject, de::id::engine_class_2161)) {
                        excluded.insert(subject);
                        if (sDEObject* relation = DEGetControllingRelation(subject))
                            excluded.insert(relation);
                    }
            }
            if (!keepsTarget)
                excluded.insert(page);
        }
        if (UI_FAILS(found, "targetFound"))
            return false;
    }
    std::set<sDEObject*> copied;
    for (sDEObject* member : membersOfClass(document, 0))
        if (!excluded.contains(member))
            copied.insert(member);
    OwnedObjectSet set = objectSetOf(copied);
    sDETreeRep* tree = set ? DESerializeObjectMembers(document, set.get()) : nullptr;
    if (!tree || !tree->child) {
        DEDestroyTreeRep(tree);
        return false;
    }
    return setTreeAsKind(tree, clipboard, DE_CLIPBOARD_DOCUMENT);
}

bool copyDynamicObjects(sDEObject* document, sDEObjectSet* selection, sDEObject* clipboard, bool keepRootPoints)
{
    if (!clipboard || !document)
        return false;
    const std::set<sDEObject*> selected = objectsIn(selection);
    const int counter = drawCounter(document);
    std::set<sDEObject*> nonFreeable;
    for (sDEObject* object : selected)
        if (DEGetObjectStateBits(object, DE_STATE_LEFT_OUT))
            nonFreeable.insert(object);
    nonFreeable = extendedToOutputs(nonFreeable);
    for (sDEObject* object : selected) {
        nonFreeable.erase(object);
        addNonFreeable(object, nonFreeable);
        nonFreeable.erase(object);
    }
    nonFreeable = extendedToOutputs(nonFreeable);
    const MemberOrder order(document);
    CopyWalk walk{document, order, nonFreeable, keepRootPoints, counter, {}, {}, {}};
    for (sDEObject* object : order.sorted(selected))
        if (!walk.walk(object))
            return false;
    std::set<sDEObject*> output;
    for (sDEObject* object : walk.visited)
        if (!isA(object, id::view))
            output.insert(object);
    OwnedObjectSet outputSet = objectSetOf(output);
    if (!outputSet)
        return false;
    DEExtendSetToRelationOutputs(outputSet.get());
    sDETreeRep* copied = DESerializeObjectMembers(document, outputSet.get());
    if (!copied || !copied->child) {
        DEDestroyTreeRep(copied);
        return false;
    }
    OwnedObjectSet substituteSet = objectSetOf({walk.substitutes.begin(), walk.substitutes.end()});
    sDETreeRep* substitutes = substituteSet ? DESerializeObjectMembers(document, substituteSet.get()) : nullptr;
    if (!substitutes) {
        DEDestroyTreeRep(copied);
        return false;
    }
    sDETreeRep* last = copied->child;
    while (last->next)
        last = last->next;
    last->next = substitutes->child;
    substitutes->child = nullptr;
    DEDestroyTreeRep(substitutes);
    return setTreeAsKind(copied, clipboard, DE_CLIPBOARD_CONSTRUCTION);
}

bool pasteDynamicObjects(sDEObject* document, sDEObject* page, sDEObject* view, sDEObject* clipboard)
{
    if (!document || !page || !view || !clipboard)
        return false;
    DEClipboardData data{DE_CLIPBOARD_CONSTRUCTION, nullptr};
    DEPageInfo info{};
    if (DEProcessMessage(clipboard, id::get_clipboard_data, &data) != 1 || !data.mData
        || DEProcessMessage(page, id::get_page_info, &info) != 1 || !info.defaultLayer || !info.hiddenLayer)
        return false;
    const int hiddenLayerId = DEGetStringIndex(L"hidden_layer", 0);
    std::optional<std::set<sDEObject*>> made = parseIntoDocument(data.mData, document);
    if (!made)
        return false;
    // Merged objects leave the engine set as they are destroyed.
    OwnedObjectSet alive = objectSetOf(*made);
    if (!alive)
        return false;
    sendDocumentSet(document, id::clear_document_set, selectionSet);
    for (sDEObject* object : *made)
        DEProcessMessage(object, de::id::link_attributes, nullptr);
    std::vector<sDEObject*> selection;
    for (sDEObject* object : *made) {
        if (!DEIsObjectInSet(alive.get(), object) || !isA(object, de::id::geometric_object))
            continue;
        sDEObject* oldLayer = layerOf(object);
        sDEObject* layer = oldLayer && hiddenLayerId != 0 && DEGetID(oldLayer) == hiddenLayerId ? info.hiddenLayer
                                                                                               : info.defaultLayer;
        DESetAttribute(object, de::id::engine_attribute_2064, 1, &layer);
        if (sDEObject* relation = DEGetControllingRelation(object)) {
            if (isA(relation, geometry::free_point_in_space3))
                DESetObjectStateBits(object, lockedOutBits, 0);
            if (isA(object, de::id::text)
                && !isA(DELookupAttributeElement(relation, de::id::in_object, 0, 1, 0), de::id::geometric_object))
                DESetAttribute(relation, de::id::engine_attribute_2081, 1, &view);
        } else if (isA(object, geometry::plane3) || isA(object, geometry::vector3) || isA(object, geometry::point3)) {
            if (sDEObject* existing = equalOnPage(document, object, info)) {
                DERedirectAllLinks(object, existing);
                DEDestroyObject(object);
                continue;
            }
        }
        if (DEGetObjectStateBits(object, lockedOutBits) == 0)
            selection.push_back(object);
    }
    if (selection.empty()) {
        // Nothing to place: what the paste made goes again rather than stay unselected and
        // outside the undo history.
        for (sDEObject* object : objectsIn(alive.get()))
            if (DEIsObjectInSet(alive.get(), object))
                DEDestroyObject(object);
        return false;
    }
    sendDocumentSet(document, id::insert_in_document_set, selectionSet, selection);
    DEProcessMessage(document, id::queue_document_tasks, nullptr);
    DEProcessTasks(0);
    return true;
}

int deleteObjects(sDEObject* owner, sDEObjectSet* set)
{
    if (UI_FAILS(owner != nullptr, "owner!=0") || UI_FAILS(set != nullptr, "set!=0"))
        return 0;
    for (sDEObject* object : objectsIn(set))
        if (sDEObject* relation = DEGetControllingRelation(object))
            DEInsertObjectInSet(set, relation);
    DEExtendSetToOutputs(set);
    bool labelMet = false;
    for (sDEObject* object : objectsIn(set)) {
        if (!isA(object, de::id::label))
            continue;
        labelMet = true;
        sDEObject* labelled = DEGetAttributeElement(object, de::id::in_object, 0);
        sDEObject* measured = DEGetAttributeElement(object, de::id::engine_attribute_2078, 0);
        for (sDEObject* joined : {measured != labelled && isA(measured, de::id::real) ? measured : nullptr,
                                  isA(labelled, geometry::angle_mark3) || isA(labelled, geometry::distance_mark3)
                                      ? labelled
                                      : nullptr})
            if (joined) {
                DEInsertObjectInSet(set, joined);
                if (sDEObject* relation = DEGetControllingRelation(joined))
                    DEInsertObjectInSet(set, relation);
            }
    }
    if (labelMet)
        DEExtendSetToOutputs(set);
    // Destroying an object takes its members with it, and they leave the set.
    for (sDEObject* object : objectsIn(set))
        if (DEIsObjectInSet(set, object) > 0 && !isA(object, id::page) && !isA(object, id::view))
            DEDestroyObject(object);
    return 1;
}

bool areObjectsNumericallyEqual(sDEObject* a, sDEObject* b)
{
    // Reported only: the test still runs.
    static_cast<void>(UI_FAILS(a != nullptr && b != nullptr, "(obj1!=0) && (obj2!=0)"));
    static_cast<void>(UI_FAILS(a != b, "obj1 != obj2"));
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (UI_FAILS(mk != nullptr, "mk != 0") || !a || !b)
        return false;
    auto handles = [](sDEObject* x, sDEObject* y, auto*& hx, auto*& hy) {
        return DEProcessMessage(x, de::id::get_kernel_handle, &hx) == 1 && hx
            && DEProcessMessage(y, de::id::get_kernel_handle, &hy) == 1 && hy;
    };
    auto both = [&](int classId) { return isA(a, classId) && isA(b, classId); };
    if (both(geometry::point3)) {
        sMKPoint3 *pa = nullptr, *pb = nullptr;
        return handles(a, b, pa, pb) && mk->ArePointsEqual3(pa, pb) == 1;
    }
    if (both(geometry::plane3)) {
        sMKPlane3 *pa = nullptr, *pb = nullptr;
        return handles(a, b, pa, pb) && mk->ArePlanesEqual3(pa, pb) == 1;
    }
    if (both(geometry::vector3)) {
        DESubline3Info ia{};
        DESubline3Info ib{};
        return DEProcessMessage(a, geometry::get_subline3_info, &ia) == 1
            && DEProcessMessage(b, geometry::get_subline3_info, &ib) == 1 && ia.line && ib.line && ia.subset
            && ib.subset && mk->AreLinesEqual3(ia.line, ib.line) == 1 && mk->AreLineSubsetsEqual3(ia.subset, ib.subset) == 1;
    }
    return false;
}

} // namespace ui
