// How a trace keeps the values of a kind it follows. Each drawn kind a trace may record states
// once, beside its class, how a snapshot of its value is filled, released, mapped, drawn, written
// and read, and registers that recording with its class; a trace looks the recording up by class
// or by key and knows no kind of its own. A snapshot owns private copies of kernel handles, which
// words it uses depends on the kind (a subline's ends in vertices, a region's type in
// subplaneType), and a snapshot whose handle is null is empty.
#ifndef KX3DE_GEOMETRY3_RECORDING_H
#define KX3DE_GEOMETRY3_RECORDING_H

#include "de/de-geometry-records.h"
#include "helpers/failure.h"
#include "kinds/kind-protocol.h"

#include <span>
#include <string>
#include <type_traits>

namespace g3::kind {

struct VertexArray {
    int count;
    sMKPoint3** points;
};

struct Snapshot {
    void* handle;
    void* companion;
    VertexArray* vertices;
    int subplaneType;
};

// The temporaries of one call over many snapshots: the subsets a drawing clips into, the three
// points a circle is written and read through. Made on first use, released with the call.
struct Temporaries {
    const DEMathKernel& mk;
    sMKLineSubset3* line = nullptr;
    sMKConicSubset3* conic = nullptr;
    sMKPlaneSubset3* plane = nullptr;
    sMKQuadricSubset3* quadric = nullptr;
    sMKPoint3* points[3] = {};

    explicit Temporaries(const DEMathKernel& mk) : mk(mk) {}
    Temporaries(const Temporaries&) = delete;
    Temporaries& operator=(const Temporaries&) = delete;
    ~Temporaries();

    template <class H>
    H* get(H*& field, H* (*DEMathKernel::*create)(), const char* text)
    {
        if (!field)
            field = (mk.*create)();
        return DEFailsHere(field != nullptr, G3_SOURCE, __LINE__, text) == 0 ? field : nullptr;
    }

    bool circlePoints();
};

struct Snapshot;
struct Temporaries;
bool writeNothing(Temporaries&, const Snapshot&, int, std::wstring&);
bool readNothing(Temporaries&, Snapshot&, int, const wchar_t*&);

// A subtype a trace names in its document, and its code.
struct SubtypeName {
    const wchar_t* name;
    int code;
};

// What a trace does with the snapshots of one recorded kind. fill copies the object's value into
// a slot (1, or -1 when the object gives none); destroy frees a slot's handles; map writes the
// image of a source slot into a target slot; draw sends one snapshot to the device; write appends
// its text (false when it cannot be written); read takes one snapshot from the text. A kind
// whose snapshots have no text leaves write and read as they are: a document brings its trace back
// empty.
struct Recording {
    int classId;
    const wchar_t* key;
    // The word the trace hands its drawn-object base once bound to the kind. The masks of the
    // surfaces are the trace's own, not those the kinds pass at their creation.
    int creationWord = 0;
    int pickRank = 0;
    // The device flag without which the trace draws nothing; 0 draws on every device.
    int deviceFlag = 0;
    // The member naming the default capacity of a ring of the kind, and the capacity without one;
    // null for the trace's own.
    const wchar_t* capacityMember = nullptr;
    int defaultCapacity = 0;
    // The subtype the trace keeps from the object it is bound to (null: none), the name it writes
    // for one (null: none), and the names it reads.
    int (*subtypeOf)(sDEObject* object) = nullptr;
    const wchar_t* (*subtypeName)(int subtype) = nullptr;
    std::span<const SubtypeName> subtypeNames = {};
    int (*fill)(const DEMathKernel&, sDEObject*, Snapshot&) = nullptr;
    void (*destroy)(const DEMathKernel&, Snapshot&) = nullptr;
    int (*map)(const DEMathKernel&, const sMKTransfo3*, const Snapshot&, Snapshot&) = nullptr;
    int (*draw)(Temporaries&, DEGraphicDevice&, Snapshot&) = nullptr;
    bool (*write)(Temporaries&, const Snapshot&, int subtype, std::wstring&) = writeNothing;
    bool (*read)(Temporaries&, Snapshot&, int subtype, const wchar_t*&) = readNothing;
};

// The recordings registered with their classes, in registration order; a class registered again
// replaces its recording.
void addRecording(const Recording& recording);
const Recording* recordingOf(int classId);
std::span<const Recording* const> recordings();

// registerKind for a kind that a trace may record.
bool registerKind(int classId, int baseId, int repBytes, DEMessageProc proc, DEMessageProc& baseProc,
                  const Recording& recording);

// --- steps the recordings share ---

template <class H>
H* as(void* word)
{
    return static_cast<H*>(word);
}

template <class H>
const H* as(const void* word)
{
    return static_cast<const H*>(word);
}

// The kernel handle of a slot word, created on first use; false after a report.
template <class H>
bool ensure(const DEMathKernel& mk, void*& word, H* (*DEMathKernel::*create)(), const char* text)
{
    if (!word)
        word = (mk.*create)();
    return DEFailsHere(word != nullptr, G3_SOURCE, __LINE__, text) == 0;
}

template <class H>
void destroyWord(const DEMathKernel& mk, void*& word, int (*DEMathKernel::*destroy)(H*))
{
    if (word)
        (mk.*destroy)(as<H>(word));
    word = nullptr;
}

bool ensureVertices(Snapshot& s);
void destroyVertices(Snapshot& s);
bool copyVertices(Snapshot& s, int count, sMKPoint3* const* points);

// A kernel status, false after a report when it is a failure.
bool statusOk(int status);
// A discretisation's answer to a drawing: 0, -1 after a report.
int discretized(int status);

template <class H>
bool appendText(const DEMathKernel& mk, const void* handle, const ValueFunctions<H>& f, std::wstring& text)
{
    return appendValueText(mk, as<H>(handle), f, text) == Written::yes;
}

template <class H>
bool parseInto(const DEMathKernel& mk, void*& word, const ValueFunctions<H>& f, const wchar_t*& text)
{
    return ensure(mk, word, f.create, "a != 0") && (mk.*f.parse)(as<H>(word), text, &text) >= 0;
}

// A kind whose snapshot is its one handle: the object's value copied into it, and its image.
template <class H>
int fillHandle(const DEMathKernel& mk, const H* value, Snapshot& s, const HandleFunctions<H>& f)
{
    if (!value || !ensure(mk, s.handle, f.create, "a != 0"))
        return -1;
    return (mk.*f.copy)(value, as<H>(s.handle)) < 0 ? -1 : 1;
}

// The snapshot's handle and companion, each made when missing by its life cycle: false after a
// report when the kernel makes either.
template <class H, class C>
bool ensurePair(const DEMathKernel& mk, Snapshot& s, const HandleFunctions<H>& handle, const HandleFunctions<C>& companion)
{
    return ensure(mk, s.handle, handle.create, "a != 0") && ensure(mk, s.companion, companion.create, "sub != 0");
}

// A kind whose snapshot is a value and its companion (a piece's subset, a vector's origin): both
// made, the object's value copied, and its companion when it hands one (from). 1, or -1 without
// the value or when the kernel fails.
template <class H, class C>
int fillPair(const DEMathKernel& mk, Snapshot& s, const HandleFunctions<H>& handle, std::type_identity_t<const H*> value,
             const HandleFunctions<C>& companion, std::type_identity_t<const C*> from)
{
    if (!value || !ensurePair(mk, s, handle, companion) || (mk.*handle.copy)(value, as<H>(s.handle)) < 0)
        return -1;
    return from && (mk.*companion.copy)(from, as<C>(s.companion)) < 0 ? -1 : 1;
}

// The release and the image of a snapshot that is its kind's one handle.
template <class H, const HandleFunctions<H>& functions, int (*DEMathKernel::*image)(const sMKTransfo3*, const H*, H*)>
struct HandleSnapshot {
    static void destroy(const DEMathKernel& mk, Snapshot& s) { destroyWord(mk, s.handle, functions.destroy); }

    static int map(const DEMathKernel& mk, const sMKTransfo3* t, const Snapshot& from, Snapshot& to)
    {
        if (!ensure(mk, to.handle, functions.create, "a != 0"))
            return -1;
        return statusOk((mk.*image)(t, as<H>(from.handle), as<H>(to.handle))) ? 1 : -1;
    }
};

// A line and a segment or ray: the line in handle, its subset in companion, a subline's ends.
void destroyLineSnapshot(const DEMathKernel& mk, Snapshot& s);
int mapLineSnapshot(const DEMathKernel& mk, const sMKTransfo3* t, const Snapshot& from, Snapshot& to);
int drawLineSnapshot(Temporaries& t, DEGraphicDevice& dev, Snapshot& s);

// A plane and a region of one: the plane in handle, its subset in companion, a region's type.
void destroyPlaneSnapshot(const DEMathKernel& mk, Snapshot& s);
int mapPlaneSnapshot(const DEMathKernel& mk, const sMKTransfo3* t, const Snapshot& from, Snapshot& to);
int drawPlaneSnapshot(Temporaries& t, DEGraphicDevice& dev, Snapshot& s);

} // namespace g3::kind

#endif
