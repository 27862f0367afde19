// polynet_copy_by_three_points3: a similar copy of a polynet, placed so that the first face's
// first three vertices go to three points; a mirror copy exchanges the first two. The polynet to
// copy is the tool's: the tool's member of this class holds it, and a pick never chooses it.
#include "constructions/construction.h"
#include "helpers/kernel-temporaries.h"
#include "ids/ids.h"
#include "kinds/temporary-points.h"
#include "polynets/polynets.h"

#include <optional>
#include <string>
#include <utility>

namespace g3 {

namespace {

using namespace construction;

constexpr Class kClass =
    polynet::solidClass(id::polynet_copy_by_three_points3, G3_SOURCE,
                        {{id::in_points, 3, id::point3}, {id::in_polynet, 1, id::polynet3}},
                        L"pcbtp3_description_string");

// Named one by one: a template argument may refer to a whole object, not to an array's element.
constexpr Element kFirstPoint{id::in_points, 0, id::point3};
constexpr Element kSecondPoint{id::in_points, 1, id::point3};
constexpr Element kThirdPoint{id::in_points, 2, id::point3};

constexpr int shiftKey = 4;

struct Rep {
    // A mirror copy (not 0); 0 at creation.
    int invert;
};

Rep* repOf(sDEObject* relation)
{
    return polynet::repOf<Rep>(kClass, relation);
}

int operate(sDEObject* relation, void* data)
{
    return polynet::operateOnSource(kClass, relation, data, [&](const DEMathKernel& mk, sDEObject* out, int invert,
                                                                 sDEObject* source) {
        DEPolynet3Info to{};
        DEPolynet3Info from{};
        if (DEProcessMessage(out, id::get_polynet3_info, &to) < 0
            || DEProcessMessage(source, id::get_polynet3_info, &from) < 0)
            return 0;
        kind::TemporaryPoints vertices(mk, 3);
        sMKPoint3* targets[3] = {};
        if (!vertices.made())
            return 0;
        for (int k = 0; k < 3; ++k) {
            const std::size_t at = static_cast<std::size_t>(k);
            if (mk.GetNetVertex3(from.handle, 0, k, vertices.points[at]) < 1)
                return 0;
            targets[k] = kernelHandle<sMKPoint3>(input(relation, id::in_points, k, id::point3));
            if (!targets[k])
                return 0;
        }
        const sMKPoint3* triangle[3] = {vertices.points[0], vertices.points[1], vertices.points[2]};
        if (invert)
            std::swap(triangle[0], triangle[1]);
        TemporaryTransfo3 similitude(&mk);
        if (!similitude || mk.GetSimilitudeByTwoTriangles3(triangle, targets, similitude.get()) <= 0)
            return 0;
        const int status = mk.GetNetImage3(similitude.get(), from.handle, to.handle);
        if (CONSTRUCTION_FAILS(kClass, status >= 0, "status >= 0"))
            return 0;
        polynet::publish(out, DE_POLYNET_CONVEX);
        return 1;
    });
}

// Another copy on the same points in the same order and of the same hand, or on the first two
// points exchanged and of the other hand, is the same solid whatever it copies.
int isIncidentTo(sDEObject* relation, void* data)
{
    sDEObject* other = controllingRelationOf(static_cast<sDEObject*>(data), id::polynet3, kClass.id);
    if (!other)
        return 0;
    Rep* mine = repOf(relation);
    Rep* theirs = repOf(other);
    if (!mine || !theirs)
        return -1;
    sDEObject* a[3] = {};
    sDEObject* b[3] = {};
    for (int k = 0; k < 3; ++k) {
        a[k] = input(relation, id::in_points, k, id::point3);
        b[k] = input(other, id::in_points, k, id::point3);
    }
    if (a[0] == b[0] && a[1] == b[1] && a[2] == b[2])
        return mine->invert == theirs->invert ? 1 : 0;
    if (a[0] == b[1] && a[1] == b[0] && a[2] == b[2])
        return mine->invert != theirs->invert ? 1 : 0;
    return 0;
}

// The points that are there, of those asked for, go to the stream.
void streamPresent(sDEObject* relation, sDEObjectStream* stream, int count)
{
    for (int k = 0; k < count; ++k)
        if (sDEObject* p = input(relation, id::in_points, k, id::point3))
            handTo(stream, p);
}

int getTranslationRoots(sDEObject* relation, void* data)
{
    auto* ftr = static_cast<DEFreeTranslateRoots*>(data);
    if (CONSTRUCTION_FAILS(kClass, ftr != nullptr, "ftr != 0"))
        return -1;
    streamPresent(relation, ftr->roots, 3);
    return 1;
}

int streamIncidentObjects(sDEObject* relation, void* data)
{
    auto* stream = static_cast<sDEObjectStream*>(data);
    if (CONSTRUCTION_FAILS(kClass, stream != nullptr, "os != 0"))
        return -1;
    streamPresent(relation, stream, 2);
    return 0;
}

int setOrientation(sDEObject* relation, void* data)
{
    if (CONSTRUCTION_FAILS(kClass, data != nullptr, "data != 0"))
        return -1;
    Rep* rep = repOf(relation);
    if (!rep)
        return -1;
    rep->invert = *static_cast<int*>(data) != 0;
    return 1;
}

// An unreadable hand is a plain copy.
int readInvert(const wchar_t* text, int& invert)
{
    int value = 0;
    const int read = text ? DEParseBool(text, nullptr, &value) : -1;
    invert = read >= 0 && value != 0;
    return read < 0 ? 0 : 1;
}

// A plain copy writes nothing and answers 0; the engine writes the attributes itself.
std::optional<std::wstring> writeInvert(int invert)
{
    if (!invert)
        return std::nullopt;
    return L"true";
}

int processConstructorInput(sDEObject* prototype, void* data)
{
    auto* pci = static_cast<DEProcessConstructorInput*>(data);
    if (CONSTRUCTION_FAILS(kClass, pci != nullptr, "pci != 0"))
        return -1;
    pci->prompt = 0;
    sDEObject* source = input(prototype, id::in_polynet, 0, id::polynet3);
    if (!source || pci->nInput < 0 || pci->nInput > 3)
        return 0;
    if (pci->nInput == 0) {
        pci->prompt = kClass.id;
        return 1;
    }
    for (int i = 0; i < pci->nInput; ++i)
        if (!isPoint(pickAt(pci, i)))
            return 0;
    if (pci->nInput < 3) {
        pci->prompt = promptOf(pci->nInput == 1 ? L"pcbtp3_polynet_copy_by_x_string" : L"pcbtp3_by_x_string");
        return 1;
    }
    pci->prompt = promptOf(L"pcbtp3_and_by_x_string");
    int mirror = pci->event && (pci->event->modifiers & shiftKey) ? 1 : 0;
    kind::Made made = kind::makeRelation(pci->owner, kClass.id,
                                         {{id::in_points, {pci->input[0], pci->input[1], pci->input[2]}},
                                          {id::in_polynet, {source}}},
                                         kClass.outputKind, kClass.outputAttribute);
    if (!made.relation)
        return -1;
    DEProcessMessage(made.relation, id::set_polynet_copy_orientation, &mirror);
    handTo(pci->created, made.relation);
    handTo(pci->created, made.output);
    return 2;
}

construction::Answer own(sDEObject* relation, int messageId, void* data)
{
    if (messageId == id::set_polynet_copy_orientation)
        return {true, setOrientation(relation, data)};
    return {false, 0};
}

constexpr polynet::Behaviour kBehaviour{
    .construction = {.operate = operate,
                     .isIncidentTo = isIncidentTo,
                     .streamIncidentObjects = streamIncidentObjects,
                     .processConstructorInput = processConstructorInput,
                     .textField = polynet::describedBy<kClass, kFirstPoint, kSecondPoint, kThirdPoint>,
                     .own = own},
    .translationRoots = getTranslationRoots,
    .number = {id::invert, readInvert, writeInvert}};

} // namespace

bool registerPolynetCopyByThreePoints3Class() { return construction::registerClass<kClass, kBehaviour>(sizeof(Rep)); }

} // namespace g3
