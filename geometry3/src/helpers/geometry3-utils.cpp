/*
 * Answers shared questions about engine objects and builds measures with their labels. Kernel
 * handles and info records come from messages sent to the object, mostly after a common check of
 * its class and defined state. The drag constraints build on those records: they obtain a
 * direction or normal from the kernel and turn it into one or two free vectors. The label
 * functions create objects, set their attributes, hand them to the step's created stream, and only
 * then link and operate them, in that order.
 */
#include "helpers/geometry3-utils.h"

#include "de/de-streams.h"
#include "helpers/failure.h"
#include "helpers/kernel-temporaries.h"
#include "helpers/zero.h"
#include "ids/ids.h"

#include <cmath>
#include <initializer_list>
#include <vector>

namespace de {

namespace {

constexpr double editCoordinatesThreshold = 1000.0;

bool isOneOf(sDEObject* object, std::initializer_list<int> classes)
{
    for (int c : classes)
        if (DEIsA(object, c) > 0)
            return true;
    return false;
}

bool isDefined(sDEObject* object)
{
    return DECheckObjectStateBits(object, DE_STATE_DEFINED, DE_STATE_DEFINED) > 0;
}

// The common refusals of the handle and info helpers: no object or record, no kernel, another
// class, or no value.
bool usable(sDEObject* object, std::initializer_list<int> classes)
{
    if (!object)
        return false;
    // Only a missing kernel is reported on the console; the other refusals are ordinary answers
    // and stay quiet.
    if (G3_FAILS(DEGetMathKernelInstance() != nullptr, "mk != 0"))
        return false;
    return isOneOf(object, classes) && isDefined(object);
}

bool askInfo(sDEObject* object, int messageId, void* info)
{
    return DEProcessMessage(object, messageId, info) > 0;
}

// The first three homogeneous coordinates of a point the kernel constructs: the direction of a
// line or the normal of a plane.
template <class Source>
bool directionOf(const Source* source, int (*DEMathKernel::*construct)(const Source*, sMKPoint3*), double* xyz)
{
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (G3_FAILS(mk != nullptr, "mk != 0"))
        return false;
    g3::TemporaryPoint3 point(mk);
    double xyzw[4];
    // The order matters: the point must exist before the kernel constructs into it, and be
    // constructed before its coordinates are read. The caller's xyz is not written when one of
    // these steps fails.
    if (!point.get() || (mk->*construct)(source, point.get()) != 1 || mk->GetPointDoubleCoordinates3(point.get(), xyzw) < 0)
        return false;
    for (int i = 0; i < 3; ++i)
        xyz[i] = xyzw[i];
    return true;
}

// Leaves the plane's info record filled for the caller, which may still need to know whether the
// plane is a bounded part.
bool planeNormal(sDEObject* plane, DESubplane3Info& info, double* n)
{
    return getSubplane3Info(plane, &info) && directionOf(info.plane, &DEMathKernel::GetPolarPointAtInfinity3, n);
}

} // namespace

sMKPoint3* getMKPoint3(sDEObject* object)
{
    if (!usable(object, {g3::id::point3}))
        return nullptr;
    sMKPoint3* handle = nullptr;
    // An answer of 0 is accepted here, unlike in askInfo. The handle starts as null, so an object
    // that leaves it untouched still yields null.
    return DEProcessMessage(object, id::get_kernel_handle, &handle) >= 0 ? handle : nullptr;
}

sMKLine3* getMKLine3(sDEObject* object)
{
    if (!usable(object, {g3::id::line3, g3::id::subline3, g3::id::vector3}))
        return nullptr;
    DESubline3Info info{};
    if (!askInfo(object, g3::id::get_subline3_info, &info) || info.type == DE_SUBLINE_POINT
        || info.type == DE_SUBLINE_NULL_VECTOR)
        return nullptr;
    return info.line;
}

sMKConic3* getMKConic3(sDEObject* object)
{
    if (!usable(object, {g3::id::conic3, g3::id::subconic3}))
        return nullptr;
    DESubconic3Info info{};
    return askInfo(object, g3::id::get_subconic3_info, &info) ? info.conic : nullptr;
}

sMKPlane3* getMKPlane3(sDEObject* object)
{
    if (!usable(object, {g3::id::plane3, g3::id::subplane3}))
        return nullptr;
    DESubplane3Info info{};
    return askInfo(object, g3::id::get_subplane3_info, &info) ? info.plane : nullptr;
}

bool getSubline3Info(sDEObject* object, DESubline3Info* info)
{
    return info && usable(object, {g3::id::line3, g3::id::subline3, g3::id::vector3})
        && askInfo(object, g3::id::get_subline3_info, info);
}

bool getSubplane3Info(sDEObject* object, DESubplane3Info* info)
{
    return info && usable(object, {g3::id::plane3, g3::id::subplane3}) && askInfo(object, g3::id::get_subplane3_info, info);
}

bool getPolynet3Info(sDEObject* object, DEPolynet3Info* info)
{
    return info && usable(object, {g3::id::polynet3}) && askInfo(object, g3::id::get_polynet3_info, info);
}

bool getPolynet3FoldingInfo(sDEObject* object, DEPolynet3FoldingInfo* info)
{
    if (!object || !info)
        return false;
    // A net is folded before its relation has computed it, so the defined bit is not asked.
    if (G3_FAILS(DEGetMathKernelInstance() != nullptr, "mk != 0") || DEIsA(object, g3::id::polynet3) <= 0)
        return false;
    DEPolynet3Info net{};
    if (!askInfo(object, g3::id::get_polynet3_info, &net) || net.type != DE_POLYNET_FOLDED)
        return false;
    sDEObject* relation = DEGetControllingRelation(object);
    sMKNetFoldingContext3* context = nullptr;
    if (!relation || !askInfo(relation, g3::id::get_folding_context, &context))
        return false;
    // Written only after every question has been answered, so a refusal leaves the caller's record
    // as it was.
    info->net = net.handle;
    info->foldingContext = context;
    info->relation = relation;
    return true;
}

sMKPickingRay pickingRay(const double* origin, const double* direction)
{
    return {origin, direction, DE_PICKING_DISTANCE3, DE_PICKING_LAMBDA3};
}

sMKPickingRay pickingRay(const DEPickVector* pv)
{
    return pickingRay(pv->origin, pv->direction);
}

bool isFreePointRelation(sDEObject* object)
{
    return isOneOf(object, {g3::id::free_point_in_space3, g3::id::free_point_on_plane3, g3::id::free_point_on_line3,
                            g3::id::free_point_on_conic3, g3::id::free_point_on_quadric3});
}

sDEObject* getSupportPlane(sDEObject* object)
{
    sDEObject* owner = DEGetOwner(object);
    if (!object || !owner)
        return nullptr;
    // The planes are gathered first and questioned afterwards, so when several contain the object
    // the earliest in the stream's order wins.
    std::vector<sDEObject*> planes;
    DEObjectStreamToVector toPlanes(planes);
    sDEObjectStream stream = toPlanes.stream();
    if (DEGetMembersMatchingClass(owner, g3::id::plane3, &stream) < 0)
        return nullptr;
    for (sDEObject* plane : planes)
        if (DEProcessMessage(object, id::is_incident_to, plane) > 0)
            return plane;
    return nullptr;
}

bool getEditCoordinatesThresholdValue(sDEObject*, double* threshold)
{
    if (threshold)
        *threshold = editCoordinatesThreshold;
    return true;
}

bool isPickedObjectImplicit(DEProcessConstructorInput* pci)
{
    if (G3_FAILS(pci && pci->event, "ev != 0"))
        return false;
    DEPickVector* pv = pci->event->pickVector;
    if (G3_FAILS(pv && pv->entries, "pv != 0"))
        return false;
    int ix = pci->pickIndex;
    // Checked before the entry is read, because an index outside the list would reach past the
    // entries.
    if (G3_FAILS((ix >= 0) && (ix < pv->n), "(ix >= 0) && (ix < pv->n)"))
        return false;
    const DEPickInfo& pick = pv->entries[ix];
    return pick.implicit[0] != pick.objects[0];
}

void reflectionFrame(const double* d, double h[3][3])
{
    // The rows of a Householder reflection that takes d to a multiple of the first axis form an
    // orthonormal frame whose first row is along d; one row's sign makes it right-handed.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            h[r][c] = r == c ? 1 : 0;
    const double s = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (!g3::isZero(s, g3::constraintExponentBound)) {
        // Sigma takes the sign opposite to d[0], so d[0] - sigma adds two magnitudes and neither
        // cancels digits nor becomes zero.
        const double sigma = d[0] >= 0 ? -s : s;
        const double beta = 1 - d[0] / sigma;
        const double w[3] = {1, d[1] / (d[0] - sigma), d[2] / (d[0] - sigma)};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                h[r][c] -= beta * w[r] * w[c];
    }
    // A reflection has determinant -1, so negating one row makes it a rotation. If the first row
    // points against d, that row is the one to turn; otherwise the last is. For d = (0, 0, 2) the
    // reflection's first row is (0, 0, -1), and turning it gives the rows (0, 0, 1), (0, 1, 0),
    // (-1, 0, 0).
    const double firstRowAlongD = h[0][0] * d[0] + h[0][1] * d[1] + h[0][2] * d[2];
    double* negated = firstRowAlongD < 0 ? h[0] : h[2];
    for (int c = 0; c < 3; ++c)
        negated[c] = -negated[c];
}

bool getLineTranslationConstraint(sDEObject* line, sDEObject* other, DEQueryFreeTranslate* q)
{
    DESubline3Info info{};
    double direction[3];
    if (!q || !getSubline3Info(line, &info) || !directionOf(info.line, &DEMathKernel::GetPointAtInfinity3, direction))
        return false;
    // Kind 1 is a movement along a single vector, which takes the first three numbers of v. The
    // query is written only once the direction is known.
    q->kind = 1;
    for (int i = 0; i < 3; ++i)
        q->v[i] = direction[i];
    q->object = info.subset ? other : nullptr;
    return true;
}

bool getNormalToPlaneTranslationConstraint(sDEObject* plane, DEQueryFreeTranslate* q)
{
    DESubplane3Info info{};
    double n[3];
    if (!q || !planeNormal(plane, info, n))
        return false;
    q->kind = 1;
    for (int i = 0; i < 3; ++i)
        q->v[i] = n[i];
    // This is null for a bounded plane as well, since the movement leaves the plane.
    q->object = nullptr;
    return true;
}

namespace {

// Kind 2: within the plane of normal n, spanned by the last two rows of n's reflection frame.
void fillPlanarTranslation(const double* n, sDEObject* object, DEQueryFreeTranslate* q)
{
    double h[3][3];
    // The last two rows are unit vectors perpendicular to n and to each other, so the length of n
    // does not matter. They are stored one after the other: n = (0, 0, 2) gives v = (0, 1, 0, -1,
    // 0, 0).
    reflectionFrame(n, h);
    q->kind = 2;
    for (int c = 0; c < 3; ++c) {
        q->v[c] = h[1][c];
        q->v[3 + c] = h[2][c];
    }
    q->object = object;
}

} // namespace

bool getPlaneTranslationConstraint(sDEObject* plane, sDEObject* other, DEQueryFreeTranslate* q)
{
    DESubplane3Info info{};
    double n[3];
    if (!q || !planeNormal(plane, info, n))
        return false;
    fillPlanarTranslation(n, info.subset ? other : nullptr, q);
    return true;
}

bool getConicTranslationConstraint(sDEObject* conic, sDEObject* other, DEQueryFreeTranslate* q)
{
    if (!q || !conic || DEIsA(conic, g3::id::conic3) <= 0)
        return false;
    DEConic3Info info{};
    double n[3];
    // An answer of 0 passes the status test, so the plane is checked for null before its normal is
    // taken.
    if (G3_FAILS(DEProcessMessage(conic, g3::id::get_conic3_info, &info) >= 0, "status >= 0") || !info.plane
        || !directionOf(info.plane, &DEMathKernel::GetPolarPointAtInfinity3, n))
        return false;
    // Here other is passed on for every conic, while the plane version passes it only for a
    // bounded part.
    fillPlanarTranslation(n, other, q);
    return true;
}

namespace {

// A missing stream or callback is passed over quietly; the object exists all the same.
void hand(sDEObjectStream* stream, sDEObject* object)
{
    if (stream && stream->process)
        stream->process(stream->data, object);
}

} // namespace

bool instanciateMeasureRelation(DEProcessConstructorInput* pci, int measureClass, int textMemberId)
{
    if (G3_FAILS(pci != nullptr && pci->nInput > 0 && pci->input, "pci != 0"))
        return false;
    sDEObject* relation = DECreateObject(measureClass, pci->owner, nullptr);
    sDEObject* number = DECreateObject(id::real, pci->owner, nullptr);
    // Nothing has been handed over yet, so a half-made pair has to be removed here.
    if (!relation || !number) {
        DEDestroyObject(number);
        DEDestroyObject(relation);
        return false;
    }
    sDEObject* first = pci->input[0];
    DESetAttribute(relation, id::in_object, 1, &first);
    DESetAttribute(relation, id::out_real, 1, &number);
    hand(pci->created, relation);
    hand(pci->created, number);
    // The relation and number now belong to the step, so they are not destroyed here even if the
    // label fails and the result is false.
    return instanciateRealLabel(pci, relation, number, first, textMemberId);
}

bool instanciateRealLabel(DEProcessConstructorInput* pci, sDEObject* relation, sDEObject* number, sDEObject* anchor,
                          int textMemberId)
{
    if (G3_FAILS(pci != nullptr, "pci != 0"))
        return false;
    DEInputEvent* event = pci->event;
    if (G3_FAILS(event != nullptr, "event != 0"))
        return false;
    DEBoxHierarchy* box = event->viewBox;
    if (G3_FAILS(box != nullptr, "box != 0"))
        return false;
    sDEObject* view = box->object;
    if (G3_FAILS(view != nullptr, "view != 0"))
        return false;
    // The class of the 3D view is looked up by name. A view of another class is a quiet refusal,
    // not a reported failure.
    const int view3 = DEGetStringIndex(L"gview3", 0);
    if (view3 <= 0 || DEIsA(view, view3) <= 0)
        return false;
    DEPickVector* pv = event->pickVector;
    if (G3_FAILS(pv != nullptr, "pv != 0"))
        return false;
    // The anchor's answer to the message is itself the class of the label to create; zero or a
    // negative answer ends the work.
    const int labelClass = anchor ? DEProcessMessage(anchor, id::get_label_class, nullptr) : id::default_label;
    if (G3_FAILS(labelClass > 0, "labelRelationClassID != 0"))
        return false;
    // The measure is linked and operated before its label exists, so the label's own operate comes
    // after the number has been worked out.
    DEProcessMessage(relation, id::link_attributes, nullptr);
    DEProcessMessage(relation, id::operate, nullptr);

    sDEObject* label = DECreateObject(labelClass, pci->owner, nullptr);
    sDEObject* text = DECreateObject(id::text, pci->owner, nullptr);
    if (G3_FAILS(label && text, "lr != 0 && lo != 0")) {
        // Neither has been handed over: nothing else would remove the one that was made.
        DEDestroyObject(text);
        DEDestroyObject(label);
        return false;
    }
    // An anchored label depends on the picked object; a free one is tied to the view instead.
    if (anchor)
        DESetAttribute(label, id::in_object, 1, &anchor);
    else
        DESetAttribute(label, id::engine_attribute_2081, 1, &view);
    DESetAttribute(label, id::engine_attribute_2078, 1, &number);
    DESetAttribute(label, id::label_text, 1, &text);
    hand(pci->created, label);
    hand(pci->created, text);
    // The anchor position is set from the pick before the label is linked and operated.
    DEProcessMessage(label, id::set_label_anchor_from_pick, pv);
    DEProcessMessage(label, id::link_attributes, nullptr);
    if (DEProcessMessage(label, id::operate, nullptr) < 0)
        return false;
    if (!anchor) {
        // Moves the origin from the corner of the box to its middle and turns the vertical axis
        // round. In a box of 800 by 600 with scale 0.5, the pointer at (500, 200) gives (100 *
        // 0.5, 100 * 0.5) = (50, 50).
        const double position[2] = {(event->x - box->width / 2) * event->scale, (box->height / 2 - event->y) * event->scale};
        DEProcessMessage(text, id::set_text_position, const_cast<double*>(position));
    }
    sTKHandle* handle = nullptr;
    if (DEProcessMessage(text, id::get_text_handle, &handle) <= 0 || !handle)
        return false;
    // The wording is localised: the application's strings hold it, unless the document has its own.
    std::wstring markup;
    const wchar_t* key = textMemberId > 0 ? DEGetString(textMemberId) : nullptr;
    // No key, no value found for it, or an empty value all lead to the plain live number, so the
    // label is not left without markup.
    if (!key || !appendStringValue(pci->owner, key, markup) || markup.empty())
        markup = L"<t3object index=0 facet=x></t3object>";
    TKTextParse(handle, markup.c_str());
    return true;
}

} // namespace de
