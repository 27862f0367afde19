// regular_polygon_on_plane_by_center_and_point3: the regular polygon of the relation's symbol in a
// plane, about a centre, through a vertex. Without a vertex input the relation keeps the vertex
// itself, as a position in the plane's coordinates and as the vector from the centre, and keeps
// both consistent: a moved centre carries the polygon, a moved plane keeps the position.
#include "constructions/construction.h"
#include "constructions/kept-vertex.h"
#include "constructions/regular-polygons.h"
#include "helpers/geometry3-utils.h"
#include "helpers/kernel-temporaries.h"
#include "ids/ids.h"
#include "kinds/kinds.h"

namespace g3 {

namespace {

using namespace construction;

constexpr Class kClass = classRecord(id::regular_polygon_on_plane_by_center_and_point3, G3_SOURCE,
                                     {id::out_subplane, id::subplane3},
                                     {{id::in_plane, 1, 0}, {id::in_center, 1, id::point3}, {id::in_point, 1, id::point3}},
                                     L"rpopbcap3_description_string");

// The symbol must stay the first member: the shared symbol functions reach it through symbolOf,
// which casts the start of the rep to MKRegularPolygonSymbol.
struct Rep {
    MKRegularPolygonSymbol symbol;
    KeptVertex kept;
};

Rep* repOf(sDEObject* relation)
{
    return static_cast<Rep*>(DEGetRep(relation, kClass.id));
}

// Initializes both halves of the rep, the symbol first. The creation data is a bare symbol, not a
// Rep, which is how a drag of the axis construction can pass its own.
Step createRep(sDEObject* relation, void* data)
{
    Step symbol = createSymbol(kClass, relation, data);
    if (symbol.answer < 0)
        return symbol;
    return createKeptVertex(kClass, repOf(relation)->kept) ? kind::toBase : kind::failed;
}

// Supplies only the kernel call; operateOnPlane hands it the rep, the output's record and the
// three geometric inputs. As the kernel fills info.plane and info.subset directly, publish sends
// just the kind and symbol, even when the polygon is undefined.
int operate(sDEObject* relation, void* data)
{
    return operateOnPlane<kClass, Rep, DESubplane3Info>(
        relation, data, id::get_subplane3_info,
        [](const DEMathKernel& mk, Rep& rep, sDEObject* out, const DESubplane3Info& info, sMKPlane3* plane,
           sMKPoint3* centre, sMKPoint3* vertex) {
            int kind = mk.GetRegularPolygonOnPlaneByCenterAndPoint3(&rep.symbol, plane, centre, vertex, info.plane,
                                                                    info.subset);
            publish(out, kind, rep.symbol);
            return kind > 0 ? 1 : 0;
        });
}

Step parseElement(sDEObject* relation, void* data)
{
    Rep* rep = repOf(relation);
    if (CONSTRUCTION_FAILS(kClass, rep != nullptr, "rep != 0"))
        return kind::failed;
    Step position = parseVertexPosition(kClass, rep->kept, data);
    // An element is offered to the kept vertex first. Only if that passes it on does parseSymbol
    // see it, and parseSymbol in turn leaves unknown elements to the base.
    return position.passOn ? parseSymbol(kClass, relation, data) : position;
}

int serializeElements(sDEObject* relation, int messageId, void* data)
{
    Rep* rep = repOf(relation);
    // The tests run left to right, so the symbol is appended before the vertex position, and a
    // failure in either stops before the base adds its elements.
    if (!rep || !serializeSymbol(kClass, relation, data) || !serializeVertexPosition(kClass, relation, rep->kept, data))
        return -1;
    return objectProc(relation, messageId, data);
}

// The polygon lies in its plane, so it is incident to that plane and to whatever the plane says it
// is incident to. Without a plane the answer is -1, not a plain no.
int isIncidentTo(sDEObject* relation, void* data)
{
    auto* x = static_cast<sDEObject*>(data);
    sDEObject* plane = input(relation, id::in_plane);
    if (!plane)
        return -1;
    return plane == x || DEProcessMessage(plane, de::id::is_incident_to, x) == 1 ? 1 : 0;
}

// The press grabs the polygon where the ray meets it.
int grab(sDEObject* relation, const DEMathKernel& mk, const DEPickVector* pv, int&, int&)
{
    // Picks on the output's current plane and subset, so an output that is missing or gives no
    // record cannot be grabbed and answers 0.
    sDEObject* out = output(kClass, relation);
    DESubplane3Info info{};
    if (!out || DEProcessMessage(out, id::get_subplane3_info, &info) < 0)
        return 0;
    sMKPickingRay ray{pv->origin, pv->direction, 0.3, 200.0};
    int vertexIndex = -1;
    int picked = mk.PickSubplaneElement3(info.plane, info.subset, 1, &ray, &vertexIndex);
    if (CONSTRUCTION_FAILS(kClass, picked >= 0, "status >= 0"))
        return -1;
    // A hit with negative depth counts as a miss, just like no hit at all; a kernel error has
    // already been answered with -1.
    return picked == 0 || ray.depth < 0 ? 0 : 1;
}

// The table through which the shared on-plane code reaches this class: its texts, then its rep,
// element and grab functions.
constexpr OnPlane kOnPlane{
    {L"rpopbc3_description_string", L"rpospbcap3_description_string", L"rpopbcap3_description_string"},
    {L"rpopbcap3_regular_polygon_in_the_support_plane_of_x_string", L"rpopbcap3_regular_polygon_in_x_string",
     L"rpopbcap3_centered_on_x_string", L"rpopbcap3_by_x_string"},
    createRep, keptIn<kClass, Rep>, parseElement, serializeElements, grab, nullptr};

int processConstructorInput(sDEObject* member, void* data)
{
    auto* pci = static_cast<DEProcessConstructorInput*>(data);
    // Despite its name this is the tool member's whole rep. It may be null here; openPolygonStep
    // reports that and ends the step, so the later use of symbol is reached only with a rep.
    Rep* symbol = repOf(member);
    if (!openPolygonStep(kClass, pci, symbol ? &symbol->symbol : nullptr))
        return -1;
    kind::Made made{};
    int answer = onPlaneStep(kClass, kOnPlane, pci, made);
    // Runs only in the step that made a relation. Just the symbol is copied, leaving the new
    // relation's kept vertex as onPlaneStep left it.
    if (made.relation)
        repOf(made.relation)->symbol = symbol->symbol;
    return answer;
}

constexpr Behaviour kBehaviour = onPlane<kClass, kOnPlane>(operate, isIncidentTo, processConstructorInput);

} // namespace

bool registerRegularPolygonOnPlaneByCenterAndPoint3Class()
{
    // The size covers the kept vertex as well as the symbol; registering the symbol's size alone
    // would leave kept outside the rep.
    return construction::registerClass<kClass, kBehaviour>(sizeof(Rep));
}

} // namespace g3
