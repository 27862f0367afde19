// free_point_in_space3: the relation of a point the user drops in empty space and drags. Its only
// state is the point itself and the record that says how a pick ray becomes a position: on a
// horizontal plane or on a vertical line through a reference point, optionally snapped to a
// half-unit grid. A pick never puts the point farther than 40 from the origin; typed coordinates
// and translations may. Placing changes the point only; drags and edits also schedule the
// relation, whose operate copies the point into its output.
#include "constructions/construction.h"
#include "de/de-geometry-records.h"
#include "de/de-message-proc.h"
#include "free-points/free-point.h"
#include "helpers/geometry3-utils.h"
#include "helpers/kernel-temporaries.h"
#include "helpers/zero.h"
#include "ids/ids.h"
#include "kinds/implicit-objects.h"
#include "kinds/kinds.h"

#include <cmath>
#include <cwchar>
#include <new>
#include <string>
#include <utility>

namespace g3 {

namespace {

using kind::Step;

struct Rep {
    sMKPoint3* pos;
    DEPointInSpaceInfo creation;
};

// The state of one drag, from its begin to its end, in the manipulator input's state: the plane
// and the line the point moves in, which follow it from step to step.
struct ManipulationData {
    sMKPlane3* xyPlane;
    sMKLine3* zLine;
    sMKLine3* xyInfLine;
    sMKPoint3* zInfPoint;
};

DEMessageProc baseProc = nullptr;
constexpr int classId = id::free_point_in_space3;
constexpr int shiftModifier = 4;
constexpr int optionModifier = 8;
constexpr double maxDistance = 40.0;
// A ray whose height changes less than this per unit of its direction counts as horizontal.
constexpr double horizontalRay = 0.001;
constexpr double hintRadius = 4.0;
constexpr int manipulationFlags = 2;
constexpr int constructorFlags = 2049;
// The id of the dragged point's tooltip, looked up once per start of the module.
int tooltipKey = 0;

using Homogeneous = double[4];

// Made without coordinates, as a document without a position makes it, the point is the origin:
// the kernel's empty point is no point, and its text would not read back.
bool placeAtCreation(const DEMathKernel& mk, Rep& rep, void* data)
{
    static constexpr double origin[4] = {0, 0, 0, 1};
    mk.SetPointDoubleCoordinates3(data ? static_cast<const double*>(data) : origin, rep.pos);
    if (tooltipKey == 0)
        tooltipKey = DEGetStringIndex(L"free_point_in_space3_manipulation_string", 0);
    return true;
}

constexpr kind::RecordKind<Rep, sMKPoint3> kRecord{
    {classId, 0, nullptr, 0, 0},
    kind::handleFields(kind::field(&Rep::pos, kind::point3Handle, "rep->pos != 0")),
    placeAtCreation,
    kind::takeFields<&Rep::creation>,
    nullptr,
    0,
    0,
    nullptr,
    {}, nullptr};
constexpr auto kPosition = free_point::element(&Rep::pos, id::position, &DEMathKernel::ParsePoint3,
                                              &DEMathKernel::SerializePoint3);

// The point is where its rep says; it has no support.
bool copyPosition(const DEMathKernel& mk, sDEObject*, const Rep& rep, sMKPoint3* point)
{
    return mk.CopyPoint3(rep.pos, point) >= 0;
}

Rep* repOf(sDEObject* relation)
{
    return static_cast<Rep*>(DEGetRep(relation, classId));
}

// The rep and the kernel; a null kernel after a report when either is missing.
std::pair<Rep*, const DEMathKernel*> repAndKernel(sDEObject* relation)
{
    Rep* rep = repOf(relation);
    if (G3_FAILS(rep != nullptr, "rep != 0"))
        return {rep, nullptr};
    return {rep, free_point::kernel()};
}

using free_point::carriesRay;
using free_point::kernel;

double snapped(double c)
{
    return std::floor(2 * c + 0.5) * 0.5;
}

bool tooFar(const double* xyz)
{
    return std::sqrt(xyz[0] * xyz[0] + xyz[1] * xyz[1] + xyz[2] * xyz[2]) > maxDistance;
}

// x, y and z over w, or false for a point at infinity.
bool affineOf(const DEMathKernel& mk, const sMKPoint3* point, double* xyz)
{
    Homogeneous h;
    if (mk.GetPointDoubleCoordinates3(point, h) < 0 || isZero(h[3]))
        return false;
    for (int i = 0; i < 3; ++i)
        xyz[i] = h[i] / h[3];
    return true;
}

int setAffine(const DEMathKernel& mk, const double* xyz, sMKPoint3* point)
{
    const Homogeneous h = {xyz[0], xyz[1], xyz[2], 1};
    return mk.SetPointDoubleCoordinates3(h, point);
}

// 1 placed, 0 not placed, -1 failed.
int placeAtRay(const DEMathKernel& mk, sDEObject* relation, const DEPickVector* pv)
{
    Rep* rep = repOf(relation);
    if (G3_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    const double* o = pv->origin;
    const double* d = pv->direction;
    const DEPointInSpaceInfo& at = rep->creation;
    double xyz[3];
    if (at.vertical) {
        // On the vertical line through (x, y), at the height where the ray, seen from above,
        // passes nearest to it.
        const double g = d[0] * d[0] + d[1] * d[1];
        if (g < horizontalRay)
            return 0;
        const double c = -(o[0] - at.x) * d[0] - (o[1] - at.y) * d[1];
        if (c < 0)
            return 0;
        xyz[0] = at.x;
        xyz[1] = at.y;
        xyz[2] = o[2] + (c / g) * d[2];
    } else {
        if (std::fabs(d[2]) < horizontalRay)
            return 0;
        const double t = -(o[2] - at.z) / d[2];
        if (t < 0)
            return 0;
        xyz[0] = o[0] + t * d[0];
        xyz[1] = o[1] + t * d[1];
        xyz[2] = at.z;
    }
    if (tooFar(xyz))
        return 0;
    if (at.option)
        for (double& c : xyz)
            c = snapped(c);
    if (G3_FAILS(setAffine(mk, xyz, rep->pos) >= 0, "status >= 0"))
        return -1;
    return 1;
}

constexpr auto setPositionFromPickVector = free_point::placeByRay<placeAtRay>;

int serializeElements(sDEObject* relation, void* data)
{
    auto* parent = static_cast<sDETreeRep*>(data);
    if (G3_FAILS(parent != nullptr, "value != 0"))
        return -1;
    Rep* rep = repOf(relation);
    const DEMathKernel* mk = kernel();
    if (G3_FAILS(rep != nullptr, "rep != 0") || !mk)
        return -1;
    Written written = kind::appendValueElement(*mk, rep->pos, parent, kind::point3Value, id::position);
    if (written == Written::kernelFailed || G3_FAILS(written != Written::notFinite, "value is finite")
        || G3_FAILS(written != Written::noElement, "ve != 0"))
        return -1;
    return baseProc(relation, de::id::serialize_elements, data);
}

// Selection moves add the delta to the point's affine coordinates, with no bound.
int translate(sDEObject* relation, void* data)
{
    auto* delta = static_cast<const double*>(data);
    if (G3_FAILS(delta != nullptr, "delta != 0"))
        return -1;
    auto [rep, mk] = repAndKernel(relation);
    if (!mk)
        return -1;
    if (!free_point::areFinite(delta, 3))
        return 0;
    Homogeneous h;
    if (G3_FAILS(mk->GetPointDoubleCoordinates3(rep->pos, h) >= 0, "r >= 0"))
        return -1;
    if (isZero(h[3]))
        return 1;
    const double xyz[3] = {h[0] / h[3] + delta[0], h[1] / h[3] + delta[1], h[2] / h[3] + delta[2]};
    setAffine(*mk, xyz, rep->pos);
    DEScheduleOperate(relation);
    return 1;
}

int getTextField(sDEObject* relation, void* data)
{
    auto* gtf = static_cast<DEGetTextField*>(data);
    if (G3_FAILS(gtf != nullptr && gtf->out != nullptr, "gtf != 0"))
        return -1;
    if (!gtf->name || std::wcscmp(gtf->name, L"desc") != 0)
        return baseProc(relation, de::id::get_text_field, data);
    std::wstring text;
    de::appendStringValue(relation, L"fpis3_description_string", text);
    kind::write(gtf->out, text);
    return 1;
}

// A pick with nothing picked makes a point where the ray meets the ground plane; the point is
// made even when the ray misses it.
int processConstructorInput(void* data)
{
    auto* pci = static_cast<DEProcessConstructorInput*>(data);
    if (G3_FAILS(pci != nullptr, "pci != 0"))
        return -1;
    pci->prompt = 0;
    const DEPickVector* pv = pci->event ? pci->event->pickVector : nullptr;
    if (!carriesRay(pv))
        return 0;
    if (!kernel())
        return -1;
    if (pci->nInput != 0 || std::fabs(pv->direction[2]) < horizontalRay)
        return 0;
    pci->prompt = classId;
    kind::Made made = kind::makeRelation(pci->owner, classId, {}, id::point3, id::out_point);
    if (!made.relation)
        return -1;
    construction::handTo(pci->created, made.relation);
    construction::handTo(pci->created, made.output);
    if (G3_FAILS(setPositionFromPickVector(made.relation, pv) >= 0, "status >= 0"))
        return -1;
    return 2;
}

void destroyManipulationData(const DEMathKernel& mk, ManipulationData* md)
{
    if (md->xyPlane)
        mk.DestroyPlane3(md->xyPlane);
    if (md->zLine)
        mk.DestroyLine3(md->zLine);
    if (md->xyInfLine)
        mk.DestroyLine3(md->xyInfLine);
    if (md->zInfPoint)
        mk.DestroyPoint3(md->zInfPoint);
    delete md;
}

void warn(const wchar_t* text)
{
    sDEConsole console{};
    DEGetConsole(&console);
    console.mark(console.user, DEWarning);
    console.write(console.user, text, static_cast<int>(std::wcslen(text)));
    console.mark(console.user, DEEnd);
}

// The planes and lines the drag moves the point in; false after a report.
bool beginManipulation(const DEMathKernel& mk, const Rep& rep, ManipulationData& md)
{
    md.xyPlane = mk.CreatePlane3();
    md.zLine = mk.CreateLine3();
    md.xyInfLine = mk.CreateLine3();
    md.zInfPoint = mk.CreatePoint3();
    if (G3_FAILS(md.xyPlane != nullptr, "md->xyPlane != 0") || G3_FAILS(md.zLine != nullptr, "md->zLine != 0")
        || G3_FAILS(md.xyInfLine != nullptr, "md->xyInfLine != 0")
        || G3_FAILS(md.zInfPoint != nullptr, "md->zInfPoint != 0"))
        return false;
    const Homogeneous up = {0, 0, 1, 0};
    if (G3_FAILS(mk.SetPointDoubleCoordinates3(up, md.zInfPoint) >= 0, "status >= 0"))
        return false;
    TemporaryPoint3 xinf(&mk);
    TemporaryPoint3 yinf(&mk);
    if (G3_FAILS(xinf.get() != nullptr, "xinf != 0") || G3_FAILS(yinf.get() != nullptr, "yinf != 0"))
        return false;
    const Homogeneous x = {1, 0, 0, 0};
    const Homogeneous y = {0, 1, 0, 0};
    if (G3_FAILS(mk.SetPointDoubleCoordinates3(x, xinf.get()) >= 0, "status >= 0")
        || G3_FAILS(mk.SetPointDoubleCoordinates3(y, yinf.get()) >= 0, "status >= 0")
        || G3_FAILS(mk.GetLineByTwoPoints3(xinf.get(), yinf.get(), md.xyInfLine) >= 0, "status >= 0"))
        return false;
    int status = mk.GetLineByTwoPoints3(rep.pos, md.zInfPoint, md.zLine);
    if (G3_FAILS(status >= 0, "status >= 0"))
        return false;
    if (status == 0)
        warn(L"getLineByTwoPoints3 failed");
    return !G3_FAILS(mk.GetPlaneByLineAndPoint3(rep.pos, md.xyInfLine, md.xyPlane) >= 0, "status >= 0");
}

int dragBegins(DEProcessManipulatorInput* pmi, const DEMathKernel& mk, const Rep& rep)
{
    if (!carriesRay(pmi->event->pickVector))
        return 0;
    auto* md = new (std::nothrow) ManipulationData{};
    if (G3_FAILS(md != nullptr, "md != 0"))
        return -1;
    if (!beginManipulation(mk, rep, *md)) {
        destroyManipulationData(mk, md);
        pmi->state = nullptr;
        return -1;
    }
    pmi->state = md;
    pmi->tooltipKey = tooltipKey;
    return 1;
}

// Moves pos to where the ray meets the line or plane of motion; false after a report. A ray that
// meets nothing leaves pos as it was.
bool follow(const DEMathKernel& mk, const ManipulationData& md, const DEPickVector* pv, bool vertical, sMKPoint3* pos)
{
    sMKPickingRay ray = de::pickingRay(pv);
    if (vertical) {
        TemporaryLineParameter3 p(&mk);
        if (G3_FAILS(p.get() != nullptr, "p != 0"))
            return false;
        if (mk.PickPointOnLine3(md.zLine, &ray, p.get()) > 0)
            return !G3_FAILS(mk.GetPointFromLineParameter3(p.get(), md.zLine, pos) >= 0, "status >= 0");
        return true;
    }
    TemporaryPlaneParameter3 p(&mk);
    if (G3_FAILS(p.get() != nullptr, "p != 0"))
        return false;
    const double* d = pv->direction;
    if (std::fabs(d[2]) > horizontalRay) {
        if (mk.PickPointOnPlane3(md.xyPlane, &ray, p.get()) > 0)
            return !G3_FAILS(mk.GetPointFromPlaneParameter3(p.get(), md.xyPlane, pos) >= 0, "status >= 0");
        return true;
    }
    // A nearly horizontal ray meets the horizontal plane far away or not at all: the point moves
    // in the vertical plane through it that faces the eye instead.
    TemporaryPoint3 pt(&mk);
    TemporaryPlane3 pl(&mk);
    if (G3_FAILS(pt.get() != nullptr && pl.get() != nullptr, "pt != 0 && pl != 0"))
        return false;
    const Homogeneous across = {-d[1], d[0], 0, 0};
    if (G3_FAILS(mk.SetPointDoubleCoordinates3(across, pt.get()) >= 0, "status >= 0")
        || G3_FAILS(mk.GetPlaneByLineAndPoint3(pt.get(), md.zLine, pl.get()) >= 0, "status >= 0"))
        return false;
    if (mk.PickPointOnPlane3(pl.get(), &ray, p.get()) > 0)
        return !G3_FAILS(mk.GetPointFromPlaneParameter3(p.get(), pl.get(), pos) >= 0, "status >= 0");
    return true;
}

// A point hint at the point, and arrows along the directions it can be dragged in.
void streamHints(DEProcessManipulatorInput* pmi, const double* xyz, bool vertical)
{
    if (sDEObject* hint = DECreateObject(id::pointhint3, pmi->owner, nullptr)) {
        DEPointhintInfo info{xyz[0], xyz[1], xyz[2], hintRadius};
        DEProcessMessage(hint, id::set_pointhint_info, &info);
        construction::handTo(pmi->hints, hint);
    }
    const double axes[3][3] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}};
    for (int a = vertical ? 0 : 1; a < (vertical ? 1 : 3); ++a) {
        sDEObject* arrow = DECreateObject(id::arrowhint3, pmi->owner, nullptr);
        if (!arrow)
            continue;
        DEArrowhintInfo info{{xyz[0], xyz[1], xyz[2]}, {axes[a][0], axes[a][1], axes[a][2]}};
        DEProcessMessage(arrow, id::set_arrowhint_info, &info);
        construction::handTo(pmi->hints, arrow);
    }
}

int dragStep(sDEObject* relation, DEProcessManipulatorInput* pmi, const DEMathKernel& mk, Rep& rep)
{
    auto* md = static_cast<ManipulationData*>(pmi->state);
    if (G3_FAILS(md != nullptr, "md != 0"))
        return -1;
    const DEPickVector* pv = pmi->event->pickVector;
    if (!carriesRay(pv))
        return 0;
    TemporaryPoint3 oldPos(&mk);
    if (G3_FAILS(oldPos.get() != nullptr, "oldPos != 0") || G3_FAILS(mk.CopyPoint3(rep.pos, oldPos.get()) >= 0, "status >= 0"))
        return -1;
    const bool vertical = (pmi->event->modifiers & shiftModifier) != 0;
    if (!follow(mk, *md, pv, vertical, rep.pos))
        return -1;
    double xyz[3];
    bool finite = affineOf(mk, rep.pos, xyz);
    if (finite && (pmi->event->modifiers & optionModifier)) {
        for (double& c : xyz)
            c = snapped(c);
        if (G3_FAILS(setAffine(mk, xyz, rep.pos) >= 0, "status >= 0"))
            return -1;
    }
    if (!finite || tooFar(xyz)) {
        if (G3_FAILS(mk.CopyPoint3(oldPos.get(), rep.pos) >= 0, "status >= 0"))
            return -1;
        finite = affineOf(mk, rep.pos, xyz);
    } else if (vertical) {
        if (G3_FAILS(mk.GetPlaneByLineAndPoint3(rep.pos, md->xyInfLine, md->xyPlane) >= 0, "status >= 0"))
            return -1;
    } else if (G3_FAILS(mk.GetLineByTwoPoints3(rep.pos, md->zInfPoint, md->zLine) >= 0, "status >= 0")) {
        return -1;
    }
    if (pmi->hints && finite)
        streamHints(pmi, xyz, vertical);
    DEScheduleOperate(relation);
    pmi->tooltipKey = tooltipKey;
    return 1;
}

int dragEnds(DEProcessManipulatorInput* pmi, const DEMathKernel& mk)
{
    auto* md = static_cast<ManipulationData*>(pmi->state);
    if (G3_FAILS(md != nullptr, "md != 0"))
        return -1;
    destroyManipulationData(mk, md);
    pmi->state = nullptr;
    return 1;
}

int processManipulatorInput(sDEObject* relation, void* data)
{
    auto* pmi = static_cast<DEProcessManipulatorInput*>(data);
    if (G3_FAILS(pmi != nullptr && pmi->event != nullptr, "pmi != 0"))
        return -1;
    auto [rep, mk] = repAndKernel(relation);
    if (!mk)
        return -1;
    switch (pmi->event->kind) {
    case 4:
        return dragBegins(pmi, *mk, *rep);
    case 5:
        return dragStep(relation, pmi, *mk, *rep);
    case 6:
        return dragEnds(pmi, *mk);
    default:
        return 0;
    }
}

int setAffineDoubleCoordinates(sDEObject* relation, void* data)
{
    auto* xyz = static_cast<const double*>(data);
    if (G3_FAILS(xyz != nullptr, "coords != 0"))
        return -1;
    Rep* rep = repOf(relation);
    const DEMathKernel* mk = kernel();
    if (G3_FAILS(rep != nullptr, "rep != 0") || !mk)
        return -1;
    if (!free_point::areFinite(xyz, 3))
        return 0;
    if (setAffine(*mk, xyz, rep->pos) < 0)
        return -1;
    DEScheduleOperate(relation);
    return 1;
}

int setCreationInfo(sDEObject* relation, void* data)
{
    Rep* rep = repOf(relation);
    if (G3_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    auto* ci = static_cast<const DEPointInSpaceInfo*>(data);
    if (G3_FAILS(ci != nullptr, "ci != 0"))
        return -1;
    rep->creation = *ci;
    return 1;
}

// Two free points are one output only when they are one object: each keeps its own position,
// though neither has an input that would tell them apart.
int areObjectsEquivalent(void* data)
{
    auto* pair = static_cast<sDEObject**>(data);
    if (G3_FAILS(pair != nullptr, "aoe != 0"))
        return -1;
    return pair[0] && pair[0] == pair[1] ? 1 : 0;
}

int dispatch(sDEObject* relation, int messageId, void* data)
{
    if (kind::Answer a = kind::recordProtocol(kRecord, baseProc, relation, messageId, data); a.handled)
        return a.value;
    switch (messageId) {
    case de::id::link_attributes:
        DELinkOutputAttribute(relation, id::out_point);
        return baseProc(relation, messageId, data);
    case de::id::operate:
        return free_point::operate(relation, data, nullptr, repOf(relation), baseProc, copyPosition);
    case de::id::parse_element:
        return free_point::parseParameter(relation, data, repOf(relation), baseProc, kPosition);
    case de::id::query_attribute_arity: {
        auto* qaa = static_cast<DEQueryAttributeArity*>(data);
        if (G3_FAILS(qaa != nullptr, "qaa != 0"))
            return -1;
        return qaa->attribute == id::out_point && qaa->count == 1 ? 1 : baseProc(relation, messageId, data);
    }
    case de::id::serialize_elements:
        return serializeElements(relation, data);
    case de::id::translate:
        return translate(relation, data);
    case de::id::get_text_field:
        return getTextField(relation, data);
    case de::id::process_constructor_input:
        return processConstructorInput(data);
    case de::id::process_manipulator_input:
        return processManipulatorInput(relation, data);
    case de::id::get_constructor_flags:
        return constructorFlags;
    case de::id::query_free_translate:
        return 1;
    case de::id::get_manipulation_flags:
        return manipulationFlags;
    case de::id::set_position_from_pick_vector:
        return setPositionFromPickVector(relation, static_cast<const DEPickVector*>(data));
    case de::id::are_objects_equivalent:
        return areObjectsEquivalent(data);
    case id::query_accept_locked_bit:
    case id::query_set_affine_double_coordinates_target:
        return 1;
    case id::set_affine_double_coordinates:
        return setAffineDoubleCoordinates(relation, data);
    case id::set_fpis_creation_info:
        return setCreationInfo(relation, data);
    default:
        return baseProc(relation, messageId, data);
    }
}

} // namespace

bool registerFreePointInSpace3Class()
{
    // A new start of the module may bind the tooltip's key to another id.
    tooltipKey = 0;
    baseProc = DEGetClassMessageProc(de::id::object);
    if (G3_FAILS(baseProc != nullptr, "baseProc != 0"))
        return false;
    return DERegisterClass(classId, de::id::object, sizeof(Rep), de::messageProc<dispatch>) > 0;
}

} // namespace g3
