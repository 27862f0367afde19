// line3: an infinite line of space, one kernel Line3. It answers its info record as a whole
// line (type 4, no subset), draws the part of itself inside the view, shows its equation as two
// planes, and turns picks on it into the point where two lines cross or a free point on it.
#include "de/de-geometry-records.h"
#include "de/de-barrier.h"
#include "helpers/coordinate-text.h"
#include "helpers/geometry3-utils.h"
#include "ids/ids.h"
#include "kinds/implicit-objects.h"
#include "kinds/kinds.h"
#include "registration/registration.h"

#include <algorithm>
#include <cwchar>

namespace g3 {

namespace {

using Rep = kind::HandleRep<sMKLine3>;

DEMessageProc baseProc = nullptr;
constexpr int classId = id::line3;
constexpr int maxDecimals = 15;

Rep* repOf(sDEObject* object)
{
    return static_cast<Rep*>(DEGetRep(object, classId));
}

int getTextField(sDEObject* object, void* data)
{
    auto* gtf = static_cast<DEGetTextField*>(data);
    if (G3_FAILS(gtf != nullptr && gtf->out != nullptr, "gtf != 0"))
        return -1;
    if (!gtf->name || std::wcscmp(gtf->name, L"eqn") != 0)
        return baseProc(object, de::id::get_text_field, data);
    Rep* rep = repOf(object);
    if (G3_FAILS(rep != nullptr && rep->handle != nullptr, "rep != 0 && rep->handle != 0"))
        return -1;
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (G3_FAILS(mk != nullptr, "mk != 0"))
        return -1;
    if (!kind::isDefined(object)) {
        kind::writeUndefined(object, L"undef_line_eqn_string", gtf->out);
        return 1;
    }
    double coordinates[6] = {};
    mk->GetLineDoubleCoordinates3(rep->handle, coordinates);
    std::wstring text = L"<ts3ex>";
    de::appendLineEquation(text, coordinates, std::min(maxDecimals, gtf->precision), gtf->approx,
                           de::getDecimalSeparator(object));
    text += L"</ts3ex>";
    kind::write(gtf->out, text);
    return 1;
}

int render(sDEObject* object, void* data)
{
    auto* dev = static_cast<DEGraphicDevice*>(data);
    if (G3_FAILS(dev != nullptr, "dev != 0"))
        return -1;
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (G3_FAILS(mk != nullptr, "mk != 0"))
        return -1;
    if (!kind::isDefined(object))
        return 0;
    Rep* rep = repOf(object);
    if (G3_FAILS(rep != nullptr, "rep != 0") || G3_FAILS(rep->handle != nullptr, "h != 0"))
        return -1;
    sMKLineSubset3* subset = mk->CreateLineSubset3();
    if (G3_FAILS(subset != nullptr, "subset != 0"))
        return -1;
    int s = mk->ClipLineSubset3(subset, rep->handle, dev->curveClip);
    if (s >= 0)
        s = mk->DiscretizeGraphicLine3(subset, rep->handle, &dev->mkDevice);
    mk->DestroyLineSubset3(subset);
    return G3_FAILS(s >= 0, "s >= 0") ? -1 : 0;
}

int createImplicitObjects(sDEObject* object, void* data)
{
    auto* cio = static_cast<DECreateImplicitObjects*>(data);
    DEPickInfo* pick = kind::pickOf(cio);
    if (!pick)
        return -1;
    switch (pick->kind) {
    case 7: {
        // Two lines that cross: the point where they meet.
        if (!de::getMKLine3(pick->objects[0]) || !de::getMKLine3(pick->objects[1]))
            break;
        if (!isClassBuilt(id::point_by_two_coplanar_lines3))
            return 0;
        kind::Made made = kind::makeRelation(cio->owner, id::point_by_two_coplanar_lines3,
                                             {{id::in_lines, {pick->objects[0], pick->objects[1]}}}, id::point3, id::out_point);
        return made.relation ? de::operateAndCheckImplicit(made.output, made.relation, pick) : -1;
    }
    case 16: {
        // A point on the line.
        if (!isClassBuilt(id::free_point_on_line3))
            return 0;
        kind::Made made = kind::makeRelation(cio->owner, id::free_point_on_line3, {{id::in_line, {object}}}, id::point3,
                                             id::out_point);
        if (!made.relation)
            return -1;
        int placed = kind::placeAtPick(made, cio->pv);
        return placed == 1 ? de::operateAndCheckImplicit(made.output, made.relation, pick) : placed;
    }
    default:
        break;
    }
    return baseProc(object, de::id::create_implicit_objects, data);
}

int forwardToRelation(sDEObject* object, int messageId, void* data)
{
    sDEObject* relation = DEGetControllingRelation(object);
    return relation ? DEProcessMessage(relation, messageId, data) : 0;
}

int applyInversion(sDEObject* object, void* data)
{
    auto* ai = static_cast<DEApplyInversion3*>(data);
    if (G3_FAILS(ai != nullptr, "ai != 0"))
        return -1;
    if (DEIsA(ai->target, id::conic3) <= 0)
        return 0;
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (G3_FAILS(mk != nullptr, "mk != 0"))
        return -1;
    DEConic3Info circle{};
    DEProcessMessage(ai->target, id::get_conic3_info, &circle);
    Rep* l3r = repOf(object);
    if (G3_FAILS(l3r != nullptr, "l3r != 0") || G3_FAILS(circle.conic && l3r->handle, "hconic != 0 && hline != 0"))
        return -1;
    if (mk->GetLineImageByInversion3(ai->center, ai->parameter, l3r->handle, circle.conic) != 1)
        return -1;
    circle.type = DE_CONIC_CIRCLE;
    return DEProcessMessage(ai->target, id::set_conic3_info, &circle) > 0 ? 1 : -1;
}

int applyTransfo(sDEObject* object, void* data)
{
    auto* at = static_cast<DEApplyTransfo3*>(data);
    if (G3_FAILS(at != nullptr, "at != 0"))
        return -1;
    if (DEIsA(at->target, classId) <= 0)
        return 0;
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (G3_FAILS(mk != nullptr, "mk != 0"))
        return -1;
    Rep* source = repOf(object);
    Rep* target = repOf(at->target);
    if (G3_FAILS(source != nullptr, "rep != 0") || G3_FAILS(target != nullptr, "rep != 0"))
        return -1;
    if (G3_FAILS(source->handle && target->handle, "hSrc != 0 && hDst != 0"))
        return -1;
    int status = mk->GetLineImage3(at->transfo, source->handle, target->handle);
    return G3_FAILS(status >= 0, "status >= 0") ? -1 : status;
}

bool isLineLike(sDEObject* object)
{
    return DEIsA(object, id::line3) > 0 || DEIsA(object, id::subline3) > 0 || DEIsA(object, id::vector3) > 0;
}

int computeDistance(sDEObject* object, void* data)
{
    auto* acd = static_cast<DEComputeDistance3*>(data);
    if (G3_FAILS(acd != nullptr, "acd != 0"))
        return -1;
    if (!acd->other || !acd->point || !acd->otherPoint || !acd->distance || !isLineLike(acd->other))
        return -1;
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (G3_FAILS(mk != nullptr, "mk != 0"))
        return -1;
    DESubline3Info self{};
    DESubline3Info other{};
    if (!de::getSubline3Info(object, &self) || !de::getSubline3Info(acd->other, &other))
        return -1;
    return mk->GetDistanceBetweenTwoLines3(self.line, self.subset, other.line, other.subset, acd->point, acd->otherPoint,
                                           acd->distance);
}

int getSublineInfo(sDEObject* object, void* data)
{
    auto* result = static_cast<DESubline3Info*>(data);
    if (G3_FAILS(result != nullptr, "result != 0"))
        return -1;
    Rep* rep = repOf(object);
    if (G3_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    result->line = rep->handle;
    result->subset = nullptr;
    result->type = DE_SUBLINE_LINE;
    return 1;
}

int dispatch(sDEObject* object, int messageId, void* data)
{
    using kind::answer;
    switch (messageId) {
    case de::id::copy_from:
        return answer(kind::copyFrom(object, classId, data, kind::line3Value, "rep != 0", "xrep != 0"), baseProc, object,
                      messageId, data);
    case de::id::create_rep:
        return kind::answerWithCreationWord(kind::createRep(repOf(object), kind::line3Value), baseProc, object,
                                            kind::curveCreationWord);
    case de::id::destroy_rep:
        return answer(kind::destroyRep(repOf(object), kind::line3Value), baseProc, object, messageId, data);
    case de::id::parse_element:
        return answer(kind::parseElement(object, repOf(object), data, kind::line3Value), baseProc, object, messageId, data);
    case de::id::serialize_elements:
        return answer(kind::serializeElements(object, repOf(object), data, kind::line3Value), baseProc, object, messageId,
                      data);
    case de::id::create_implicit_objects:
        return createImplicitObjects(object, data);
    case de::id::is_incident_to:
    case de::id::stream_incident_objects:
        return forwardToRelation(object, messageId, data);
    case de::id::get_edit_field_name: {
        auto* result = static_cast<sDEOutStream*>(data);
        if (G3_FAILS(result != nullptr, "result != 0"))
            return -1;
        kind::write(result, L"eqn");
        return 1;
    }
    case de::id::get_label_class:
        return id::label_of_line3;
    case de::id::get_kernel_handle:
        return answer(kind::getKernelHandle(repOf(object), data, 1), baseProc, object, messageId, data);
    case de::id::get_pick_rank:
        return 2;
    case de::id::get_text_field:
        return getTextField(object, data);
    case de::id::render:
        return render(object, data);
    case id::apply_inversion3:
        return applyInversion(object, data);
    case id::apply_transfo3:
        return applyTransfo(object, data);
    case id::compute_distance3:
        return computeDistance(object, data);
    case id::get_subline3_info:
        return getSublineInfo(object, data);
    case id::query_distance3_source:
    case id::query_transfo3_target:
        return 1;
    case id::query_distance3_target: {
        auto* o = static_cast<sDEObject*>(data);
        if (G3_FAILS(o != nullptr, "o != 0"))
            return -1;
        return DEIsA(o, classId) > 0 ? 1 : 0;
    }
    case id::query_inversion3_target:
        return id::conic3;
    case id::query_trace3_source:
        return DEGetControllingRelation(object) ? 1 : 0;
    default:
        return baseProc(object, messageId, data);
    }
}

int line3MessageProc(sDEObject* object, int messageId, void* data)
{
    return de::barrier(-1, [&] { return dispatch(object, messageId, data); });
}

} // namespace

bool registerLine3Class()
{
    return kind::registerKind(classId, de::id::geometric_object, sizeof(Rep), line3MessageProc, baseProc);
}

} // namespace g3
