// trace3: a drawn object that keeps the last values of one other object, a ring of snapshots.
// Each snapshot owns private copies of the recorded object's kernel handles; they are created the
// first time a slot is written and overwritten in place when the ring wraps, so steady recording
// allocates nothing. Ring rule: a write goes to slot iStack, then iStack grows, count follows it
// up to sizeStack and iStack wraps to 0; age order is iStack .. count - 1, then 0 .. iStack - 1.
// What differs between the recorded kinds is each kind's recording, registered with its class.
#include "de/de-barrier.h"
#include "de/de-geometry-records.h"
#include "de/de-streams.h"
#include "helpers/failure.h"
#include "helpers/geometry3-utils.h"
#include "ids/ids.h"
#include "kinds/recording.h"
#include "traces/trace3.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

namespace g3 {

using kind::Recording;
using kind::Snapshot;
using kind::Temporaries;
using trace::Rep;

namespace {

DEMessageProc baseProc = nullptr;
constexpr int classId = id::trace3;
constexpr int defaultCapacity = 250;
// A document names the capacity of the ring it brings; past this it may not choose the allocation.
constexpr int maxDocumentCapacity = 100000;

Rep* repOf(sDEObject* object)
{
    return static_cast<Rep*>(DEGetRep(object, classId));
}

// --- the ring ---

void applyRingRule(Rep& rep)
{
    ++rep.iStack;
    rep.count = std::max(rep.count, rep.iStack);
    if (rep.iStack == rep.sizeStack)
        rep.iStack = 0;
}

// Calls f for each filled slot in age order, oldest first.
template <class F>
void forEachByAge(const Rep& rep, F&& f)
{
    for (int i = rep.iStack; i < rep.count; ++i)
        f(rep.stack[i]);
    for (int i = 0; i < rep.iStack; ++i)
        f(rep.stack[i]);
}

int memberInt(sDEObject* trace, const wchar_t* name, int& value)
{
    const int nameId = DEGetStringIndex(name, 0);
    sDEObject* member = nameId > 0 ? DEGetMemberByID(DEGetTopOwner(trace), nameId) : nullptr;
    return member ? DEProcessMessage(member, de::id::get_int_value, &value) : 0;
}

int capacityFor(const Rep& rep, int size, sDEObject* trace)
{
    if (size > 1)
        return size;
    const Recording* k = kind::recordingOf(rep.objectClassID);
    const bool own = k && k->capacityMember;
    int value = 0;
    if (trace && memberInt(trace, own ? k->capacityMember : L"trace3_size_default", value) == 1 && value > 1)
        return value;
    return own ? k->defaultCapacity : defaultCapacity;
}

int prepareRepStack(Rep* rep, int size, sDEObject* trace)
{
    if (!rep)
        return 0;
    if (rep->stack)
        return 1;
    rep->iStack = 0;
    rep->count = 0;
    rep->sizeStack = capacityFor(*rep, size, trace);
    rep->stack = static_cast<Snapshot*>(std::calloc(static_cast<std::size_t>(rep->sizeStack), sizeof(Snapshot)));
    if (G3_FAILS(rep->stack != nullptr, "rep->stack != 0")) {
        rep->sizeStack = 0;
        return 0;
    }
    return 1;
}

// A slot of a trace that is not bound to a kind should hold nothing.
void destroySlot(const DEMathKernel& mk, const Recording* k, Snapshot& s)
{
    if (k) {
        k->destroy(mk, s);
        return;
    }
    if (s.handle || s.companion || s.vertices)
        static_cast<void>(G3_FAILS(false, "0"));
    s = Snapshot{};
}

int destroyRepStack(Rep* rep)
{
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (!rep || !mk)
        return 0;
    if (rep->stack) {
        const Recording* k = kind::recordingOf(rep->objectClassID);
        for (int i = 0; i < rep->sizeStack; ++i)
            destroySlot(*mk, k, rep->stack[i]);
        std::free(rep->stack);
    }
    rep->stack = nullptr;
    rep->sizeStack = 0;
    rep->count = 0;
    rep->iStack = 0;
    return 1;
}

int setRepClassID(Rep* rep, int recordedClass, sDEObject* trace)
{
    if (!rep || recordedClass <= 0)
        return 0;
    if (rep->objectClassID != 0)
        return 1;
    rep->objectClassID = recordedClass;
    if (const Recording* k = kind::recordingOf(recordedClass); k && trace) {
        int mask = k->creationWord;
        baseProc(trace, de::id::create_rep, &mask);
    }
    return 1;
}

bool isDefined(sDEObject* object)
{
    return DECheckObjectStateBits(object, DE_STATE_DEFINED, DE_STATE_DEFINED) > 0;
}

// --- messages ---

int createRep(sDEObject* trace)
{
    Rep* rep = repOf(trace);
    if (G3_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    *rep = Rep{};
    int mask = 0;
    return baseProc(trace, de::id::create_rep, &mask);
}

int destroyRep(sDEObject* trace, void* data)
{
    if (Rep* rep = repOf(trace)) {
        destroyRepStack(rep);
        rep->objectClassID = 0;
    }
    return baseProc(trace, de::id::destroy_rep, data);
}

// Whether the object's value, saved and read back, has the text of the newest snapshot. An open
// recomputes the relation that feeds the trace with the value the trace saved last; recorded
// again, each open and save of a document grew its trace by one snapshot. The value is compared
// as a document brings it back, since that is how the newest snapshot came: a circle is saved as
// three of its points and rebuilt through them.
bool repeatsNewest(const DEMathKernel& mk, const Rep& rep, const Recording& k, sDEObject* o)
{
    if (rep.count == 0)
        return false;
    const Snapshot& newest = rep.stack[(rep.iStack + rep.sizeStack - 1) % rep.sizeStack];
    Snapshot value{}, back{};
    Temporaries t(mk);
    std::wstring newestText, valueText, backText;
    bool repeats = k.fill(mk, o, value) >= 0 && k.write(t, value, rep.subtype, valueText);
    const wchar_t* text = valueText.c_str();
    repeats = repeats && k.read(t, back, rep.subtype, text) && k.write(t, back, rep.subtype, backText)
              && k.write(t, newest, rep.subtype, newestText) && backText == newestText;
    k.destroy(mk, value);
    k.destroy(mk, back);
    return repeats;
}

int pushObject(sDEObject* trace, void* data)
{
    auto* o = static_cast<sDEObject*>(data);
    if (G3_FAILS(o != nullptr, "o != 0"))
        return -1;
    if (!isDefined(o))
        return 0;
    const int recordedClass = DEGetClass(o);
    if (G3_FAILS(recordedClass > 0, "classID > 0"))
        return -1;
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (G3_FAILS(mk != nullptr, "mk != 0"))
        return -1;
    Rep* rep = repOf(trace);
    if (G3_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    int r = setRepClassID(rep, recordedClass, trace);
    if (G3_FAILS(r == 1 && rep->objectClassID == recordedClass, "(r==1) && (rep->objectClassID == classID)"))
        return -1;
    r = prepareRepStack(rep, rep->sizeStack, trace);
    if (G3_FAILS(r == 1 && rep->stack != nullptr, "(r==1) && (rep->stack != 0)"))
        return -1;
    if (G3_FAILS(rep->iStack >= 0, "rep->iStack>=0") || G3_FAILS(rep->iStack < rep->sizeStack, "rep->iStack<rep->sizeStack"))
        return -1;
    const Recording* k = kind::recordingOf(recordedClass);
    if (!k)
        return -1;
    if (std::exchange(rep->read, false) && repeatsNewest(*mk, *rep, *k, o))
        return 1;
    if (k->fill(*mk, o, rep->stack[rep->iStack]) < 0)
        return -1;
    applyRingRule(*rep);
    return 1;
}

int initializeClassId(sDEObject* trace, void* data)
{
    auto [o, rep] = kind::recordAndRep<sDEObject, repOf>(trace, data, "o != 0");
    if (!rep)
        return -1;
    const int recordedClass = DEGetClass(o);
    if (G3_FAILS(recordedClass > 0, "classID > 0"))
        return -1;
    int r = setRepClassID(rep, recordedClass, trace);
    if (G3_FAILS(r == 1 && rep->objectClassID == recordedClass, "(r==1) && (rep->objectClassID == classID)"))
        return -1;
    const Recording* k = kind::recordingOf(recordedClass);
    rep->subtype = k && k->subtypeOf ? k->subtypeOf(o) : 0;
    destroyRepStack(rep);
    prepareRepStack(rep, 0, trace);
    return 1;
}

int clear(sDEObject* trace)
{
    Rep* rep = repOf(trace);
    if (G3_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    const int size = rep->sizeStack;
    destroyRepStack(rep);
    prepareRepStack(rep, size, trace);
    DENotifyObservers(trace, 1);
    return 1;
}

// The newest min(n, old count) snapshots move into the new ring in age order; when the old ring
// holds more than n the walk wraps and the exchange hands the older ones back to be freed.
int setSize(sDEObject* trace, void* data)
{
    auto* n = static_cast<const int*>(data);
    if (!n || *n < 2)
        return -1;
    Rep* rep = repOf(trace);
    if (G3_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    if (*n == rep->sizeStack)
        return 0;
    Rep old = *rep;
    rep->stack = nullptr;
    destroyRepStack(rep);
    prepareRepStack(rep, *n, trace);
    if (rep->stack && old.stack)
        forEachByAge(old, [&](Snapshot& s) {
            std::swap(s, rep->stack[rep->iStack]);
            applyRingRule(*rep);
        });
    destroyRepStack(&old);
    DENotifyObservers(trace, 1);
    return 1;
}

int applyTransfo(sDEObject* trace, void* data)
{
    auto* at = static_cast<DEApplyTransfo3*>(data);
    if (G3_FAILS(at != nullptr, "at != 0") || G3_FAILS(at->transfo != nullptr, "at->transfo != 0")
        || G3_FAILS(at->target != nullptr, "at->result != 0"))
        return -1;
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (G3_FAILS(mk != nullptr, "mk != 0"))
        return -1;
    if (DEIsA(at->target, classId) <= 0)
        return 0;
    Rep* src = repOf(trace);
    Rep* dst = repOf(at->target);
    if (G3_FAILS(src != nullptr, "repSrc != 0") || G3_FAILS(dst != nullptr, "repDst != 0")
        || G3_FAILS(src->stack != nullptr, "repSrc->stack!=0") || G3_FAILS(src->objectClassID != 0, "repSrc->objectClassID!=0"))
        return -1;
    if (!dst->stack || src->count == 0 || src->sizeStack != dst->sizeStack) {
        destroyRepStack(dst);
        prepareRepStack(dst, src->sizeStack, at->target);
        if (G3_FAILS(dst->stack != nullptr, "repDst->stack!=0"))
            return -1;
    }
    setRepClassID(dst, src->objectClassID, at->target);
    if (G3_FAILS(src->objectClassID == dst->objectClassID, "repSrc->objectClassID == repDst->objectClassID"))
        return -1;
    const Recording* k = kind::recordingOf(src->objectClassID);
    if (!k)
        return -1;
    dst->subtype = src->subtype;
    dst->iStack = 0;
    dst->count = 0;
    const int n = std::min(src->sizeStack, dst->sizeStack);
    for (int i = 0; i < n && src->stack[i].handle; ++i) {
        if (k->map(*mk, at->transfo, src->stack[i], dst->stack[i]) < 0)
            return -1;
        ++dst->count;
    }
    return 1;
}

int render(sDEObject* trace, void* data)
{
    auto* dev = static_cast<DEGraphicDevice*>(data);
    if (G3_FAILS(dev != nullptr, "dev != 0"))
        return -1;
    if (!trace || !isDefined(trace))
        return 0;
    Rep* rep = repOf(trace);
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (G3_FAILS(rep != nullptr, "rep != 0") || G3_FAILS(mk != nullptr, "mk != 0"))
        return -1;
    const Recording* k = kind::recordingOf(rep->objectClassID);
    if (!rep->stack || !k)
        return -1;
    const int flags = dev->mkDevice.flags;
    if ((k->deviceFlag != 0 && !(flags & k->deviceFlag)) || !dev->mkDevice.process)
        return 0;
    Temporaries t(*mk);
    for (int i = 0; i < rep->count; ++i)
        if (k->draw(t, *dev, rep->stack[i]) < 0)
            return -1;
    return 0;
}

// Every snapshot's text back to back, or nothing when one of them cannot be written.
bool snapshotsText(const DEMathKernel& mk, const Rep& rep, const Recording& k, std::wstring& text)
{
    Temporaries t(mk);
    bool written = true;
    auto range = [&](int from, int to) {
        for (int i = from; i < to && written && rep.stack[i].handle; ++i)
            written = k.write(t, rep.stack[i], rep.subtype, text);
    };
    range(rep.iStack, rep.count);
    range(0, rep.iStack);
    return written;
}

const wchar_t* subtypeName(const Rep& rep, const Recording* k)
{
    return k && k->subtypeName ? k->subtypeName(rep.subtype) : nullptr;
}

// The ring's shape comes before its snapshots, so that a reader in document order, which empties
// the ring on class_name and size, keeps them.
int serializeElements(sDEObject* trace, void* data)
{
    auto* parent = static_cast<sDETreeRep*>(data);
    if (G3_FAILS(parent != nullptr, "value != 0"))
        return -1;
    Rep* rep = repOf(trace);
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (G3_FAILS(rep != nullptr, "rep != 0") || G3_FAILS(mk != nullptr, "mk != 0"))
        return -1;
    const Recording* k = kind::recordingOf(rep->objectClassID);
    if (G3_FAILS(kind::appendTextElement(parent, id::class_name, k ? k->key : L"undefined") == Written::yes, "ve != 0"))
        return -1;
    if (const wchar_t* name = subtypeName(*rep, k))
        kind::appendTextElement(parent, id::subtype_name, name);
    // A trace without a ring yet writes the capacity its ring will have, as reading class_name
    // back prepares one: written as 0, it read back as a ring of that capacity, and each save of
    // the document differed from the one before.
    const int capacity = rep->stack ? rep->sizeStack : capacityFor(*rep, 0, trace);
    if (G3_FAILS(kind::appendTextElement(parent, id::size, std::to_wstring(capacity)) == Written::yes, "ve != 0"))
        return -1;
    std::wstring text;
    if (rep->stack && k && snapshotsText(*mk, *rep, *k, text))
        if (G3_FAILS(kind::appendTextElement(parent, de::id::value, text) == Written::yes, "ve != 0"))
            return -1;
    return baseProc(trace, de::id::serialize_elements, data);
}

int readClassName(sDEObject* trace, Rep& rep, const wchar_t* text)
{
    destroyRepStack(&rep);
    prepareRepStack(&rep, 0, trace);
    rep.objectClassID = 0;
    const Recording* bound = nullptr;
    for (const Recording* k : kind::recordings())
        if (text && DEParseWord(text, nullptr, k->key) == 1) {
            bound = k;
            break;
        }
    if (bound)
        setRepClassID(&rep, bound->classId, trace);
    const bool defined = bound != nullptr || rep.noHidden;
    DESetObjectStateBits(trace, DE_STATE_DEFINED, defined ? DE_STATE_DEFINED : 0);
    DENotifyObservers(trace, 1);
    // "undefined" is what the writer saves for a trace that has recorded no kind yet.
    return bound || (text && DEParseWord(text, nullptr, L"undefined") == 1) ? 1 : 0;
}

int readSubtypeName(sDEObject* trace, Rep& rep, const wchar_t* text)
{
    auto named = [&] {
        for (const Recording* k : kind::recordings())
            for (const auto& [name, code] : k->subtypeNames)
                if (DEParseWord(text, nullptr, name) == 1) {
                    rep.subtype = code;
                    return;
                }
    };
    if (text)
        named();
    DENotifyObservers(trace, 1);
    return 1;
}

int readSize(sDEObject* trace, Rep& rep, const wchar_t* text)
{
    int n = 0;
    if (text && DEParseInt(text, nullptr, &n) == 1 && n > 1) {
        if (n > maxDocumentCapacity)
            return 0;
        destroyRepStack(&rep);
        prepareRepStack(&rep, n, trace);
    }
    DENotifyObservers(trace, 1);
    return 1;
}

int readValue(sDEObject* trace, Rep& rep, const wchar_t* text)
{
    rep.iStack = 0;
    rep.count = 0;
    const DEMathKernel* mk = DEGetMathKernelInstance();
    const Recording* k = kind::recordingOf(rep.objectClassID);
    if (mk && k && rep.stack && text) {
        Temporaries t(*mk);
        while (k->read(t, rep.stack[rep.iStack], rep.subtype, text))
            applyRingRule(rep);
    }
    rep.read = rep.count > 0;
    DENotifyObservers(trace, 1);
    return 1;
}

int parseElement(sDEObject* trace, void* data)
{
    auto [element, rep] = kind::recordAndRep<DEElement, repOf>(trace, data, "element != 0");
    if (!rep)
        return -1;
    switch (element->id) {
    case 2066:
        if (element->text && DEParseWord(element->text, nullptr, L"no_hidden") == 1)
            rep->noHidden = true;
        return baseProc(trace, de::id::parse_element, data);
    case id::class_name:
        return readClassName(trace, *rep, element->text);
    case id::subtype_name:
        return readSubtypeName(trace, *rep, element->text);
    case id::size:
        return readSize(trace, *rep, element->text);
    case de::id::value:
        return readValue(trace, *rep, element->text);
    default:
        return baseProc(trace, de::id::parse_element, data);
    }
}

int byRep(sDEObject* trace, int messageId)
{
    Rep* rep = repOf(trace);
    if (!rep)
        return messageId == id::get_size_trace3 ? -1 : 0;
    const Recording* k = kind::recordingOf(rep->objectClassID);
    switch (messageId) {
    case de::id::get_pick_rank:
        return k ? k->pickRank : 0;
    case id::get_size_trace3:
        return rep->sizeStack;
    default:
        return k ? 1 : 0;
    }
}

int dispatch(sDEObject* trace, int messageId, void* data)
{
    switch (messageId) {
    case de::id::create_rep:
        return createRep(trace);
    case de::id::destroy_rep:
        return destroyRep(trace, data);
    case de::id::copy_from:
        static_cast<void>(G3_FAILS(false, "0"));
        return -1;
    case de::id::parse_element:
        return parseElement(trace, data);
    case de::id::serialize_elements:
        return serializeElements(trace, data);
    case de::id::is_incident_to:
        return kind::forwardToRelation(trace, messageId, data);
    case de::id::get_label_class:
        static_cast<void>(G3_FAILS(false, "0"));
        return 0;
    // Traces carry no label: a key typed over one with the arrow tool must not start a name label,
    // which would ask the label class above.
    case de::id::engine_message_2111:
        return 0;
    case de::id::get_pick_rank:
    case id::get_size_trace3:
    case id::query_transfo3_target:
        return byRep(trace, messageId);
    case de::id::render:
        return render(trace, data);
    case id::apply_transfo3:
        return applyTransfo(trace, data);
    case id::clear_trace3:
        return clear(trace);
    case id::initialize_classid_trace3:
        return initializeClassId(trace, data);
    case id::push_object_in_trace3:
        return pushObject(trace, data);
    case id::set_size_trace3:
        return setSize(trace, data);
    default:
        return baseProc(trace, messageId, data);
    }
}

} // namespace

bool registerTrace3Class()
{
    return kind::registerKind(classId, de::id::geometric_object, sizeof(Rep), de::messageProc<dispatch>, baseProc);
}

} // namespace g3
