// line3: an infinite line of space, one kernel Line3. It answers its info record as a whole
// line (type 4, no subset), draws the part of itself inside the view, shows its equation as two
// planes, and turns picks on it into the point where two lines cross or a free point on it.
#include "de/de-geometry-records.h"
#include "helpers/coordinate-text.h"
#include "helpers/geometry3-utils.h"
#include "ids/ids.h"
#include "kinds/behaviour.h"
#include "kinds/implicit-objects.h"
#include "kinds/kinds.h"
#include "kinds/recording.h"
#include "kinds/line-like.h"
#include "registration/registration.h"

#include <algorithm>
#include <cwchar>

namespace g3 {

namespace {

using Rep = kind::HandleRep<sMKLine3>;

// Starts null and is handed to registerKind. ownMessage calls it without a null check, so
// registration has to come before any message reaches this class.
DEMessageProc baseProc = nullptr;
constexpr int classId = id::line3;
// Upper limit on the decimals of the equation: a requested precision of 20 is cut to 15, while 4
// stays 4.
constexpr int maxDecimals = 15;

constexpr kind::HandleKind<sMKLine3> kKind{
    {classId, kind::curveCreationWord, L"eqn", id::label_of_line3, 2}, kind::line3Value, "rep != 0", "xrep != 0", 1};

// The cast relies on classId being registered with sizeof(Rep). Callers check the result for null
// before using it.
Rep* repOf(sDEObject* object)
{
    return static_cast<Rep*>(DEGetRep(object, classId));
}

int getTextField(sDEObject* object, void* data)
{
    // A null gtf means the request is already settled, and answer is then the value to return.
    auto [gtf, answer] = kind::ownTextField(object, data, L"eqn", baseProc, G3_SOURCE);
    if (!gtf)
        return answer;
    Rep* rep = repOf(object);
    if (G3_FAILS(rep != nullptr && rep->handle != nullptr, "rep != 0 && rep->handle != 0"))
        return -1;
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (G3_FAILS(mk != nullptr, "mk != 0"))
        return -1;
    // Tested before the coordinates are read, so an undefined line never shows numbers left in its
    // handle. The placeholder text still counts as an answer, hence 1.
    if (!kind::isDefined(object)) {
        kind::writeUndefined(object, L"undef_line_eqn_string", gtf->out);
        return 1;
    }
    // Six doubles, the same count that line3Value gives for this reader; a shorter array would be
    // overrun.
    double coordinates[6] = {};
    mk->GetLineDoubleCoordinates3(rep->handle, coordinates);
    std::wstring text = L"<ts3ex>";
    de::appendLineEquation(text, coordinates, std::min(maxDecimals, gtf->precision), gtf->approx,
                           de::getDecimalSeparator(object));
    text += L"</ts3ex>";
    kind::write(gtf->out, text);
    return 1;
}

int draw(sDEObject* object, DEGraphicDevice& dev, const DEMathKernel& mk)
{
    Rep* rep = repOf(object);
    if (G3_FAILS(rep != nullptr, "rep != 0") || G3_FAILS(rep->handle != nullptr, "h != 0"))
        return -1;
    // The null from leaves the new subset as created, standing for the whole line, before it is
    // clipped to dev.curveClip. drawClipped also destroys that subset, so nothing is kept between
    // drawings.
    return kind::drawClipped(mk, dev, kind::lineSubset3Handle, &DEMathKernel::ClipLineSubset3,
                             &DEMathKernel::DiscretizeGraphicLine3, nullptr, rep->handle, dev.curveClip,
                             G3_SOURCE);
}

// A point on the line; two lines that cross make the point where they meet.
constexpr kind::OneInputPick kPicks[] = {{16, id::free_point_on_line3, id::in_line, id::point3, id::out_point, true}};

// Writes the inverse of this line into the target conic. A line that misses the centre of
// inversion becomes a circle through that centre, which is why the target is a conic and not
// another line.
int applyInversion(sDEObject* object, void* data)
{
    auto [ai, answer] = kind::inversionTo(id::conic3, data, G3_SOURCE);
    if (!ai)
        return answer;
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (G3_FAILS(mk != nullptr, "mk != 0"))
        return -1;
    DEConic3Info circle{};
    // The reply is not looked at; the record starts zeroed, so a target that fills in nothing is
    // caught by the null test on circle.conic below.
    DEProcessMessage(ai->target, id::get_conic3_info, &circle);
    Rep* l3r = repOf(object);
    if (G3_FAILS(l3r != nullptr, "l3r != 0") || G3_FAILS(circle.conic && l3r->handle, "hconic != 0 && hline != 0"))
        return -1;
    // The image goes straight into the conic handle the target supplied. Any result but 1 leaves
    // before the target is told of a new value.
    if (mk->GetLineImageByInversion3(ai->center, ai->parameter, l3r->handle, circle.conic) != 1)
        return -1;
    circle.type = DE_CONIC_CIRCLE;
    // Folds the target's reply into two outcomes: a positive one becomes 1, while 0 and negative
    // ones become -1.
    return DEProcessMessage(ai->target, id::set_conic3_info, &circle) > 0 ? 1 : -1;
}

int getSublineInfo(sDEObject* object, void* data)
{
    auto [result, rep] = kind::recordAndRep<DESubline3Info, repOf>(object, data, "result != 0");
    if (!rep)
        return -1;
    // The record receives the rep's own handle, not a copy, so whoever asked must not destroy it
    // or keep it beyond the life of the rep.
    result->line = rep->handle;
    result->subset = nullptr;
    result->type = DE_SUBLINE_LINE;
    return 1;
}

// Handles the messages that have no slot of their own in kBehaviour and passes the rest to
// baseProc.
int ownMessage(sDEObject* object, int messageId, void* data)
{
    switch (messageId) {
    case id::get_subline3_info:
        return getSublineInfo(object, data);
    case id::query_distance3_source:
        return 1;
    case id::query_distance3_target: {
        auto* o = static_cast<sDEObject*>(data);
        if (G3_FAILS(o != nullptr, "o != 0"))
            return -1;
        // Accepts only another line3, which is narrower than the isLineLike test that lineDistance
        // applies to the other object.
        return DEIsA(o, classId) > 0 ? 1 : 0;
    }
    case id::query_inversion3_target:
        // The answer is a class id, not a yes or no. It has to stay the same id that
        // applyInversion hands to inversionTo.
        return id::conic3;
    case id::query_trace3_source:
        // A line with no controlling relation answers 0.
        return DEGetControllingRelation(object) ? 1 : 0;
    default:
        return baseProc(object, messageId, data);
    }
}

int applyTransfo(sDEObject* object, void* data)
{
    return kind::applyTransfo(classId, object, data, &DEMathKernel::GetLineImage3);
}

// Designated initializers must follow the order in which Behaviour declares its members, so a new
// entry has to go in at its declared place.
constexpr kind::Behaviour kBehaviour{.createImplicitObjects = kind::byPickTable<kPicks, kind::linesCrossing, baseProc>, .getTextField = getTextField,
                                     .render = kind::renderDefined<draw>, .applyInversion = applyInversion, .applyTransfo = applyTransfo,
                                     .computeDistance = kind::computeDistance<kKind>, .own = ownMessage};

// Pairs the line with a null subset, the same whole-line convention as in getSublineInfo.
int fillSnapshot(const DEMathKernel& mk, sDEObject* o, kind::Snapshot& s)
{
    return kind::fillPair(mk, s, kind::line3Handle, de::getMKLine3(o), kind::lineSubset3Handle, nullptr);
}

// Only the line is written; the companion subset has no text, so readSnapshot has to provide one.
bool writeSnapshot(kind::Temporaries& t, const kind::Snapshot& s, int, std::wstring& text)
{
    return kind::appendText(t.mk, s.handle, kind::line3Value, text);
}

bool readSnapshot(kind::Temporaries& t, kind::Snapshot& s, int, const wchar_t*& text)
{
    // Parsing comes first, and the short circuit means no subset is created when the text is bad.
    // Both steps must succeed for the snapshot to count as read.
    return kind::parseInto(t.mk, s.handle, kind::line3Value, text)
           && kind::ensure(t.mk, s.companion, &DEMathKernel::CreateLineSubset3, "sub != 0");
}

// Destroying, mapping and drawing use the shared line routines, which work on the handle and
// companion pair; fill and read must therefore keep to a Line3 with a LineSubset3. The creation
// word matches the one in kKind.
constexpr kind::Recording kRecording{.classId = classId, .key = L"line3", .creationWord = kind::curveCreationWord,
                                     .pickRank = 2, .deviceFlag = 2, .fill = fillSnapshot,
                                     .destroy = kind::destroyLineSnapshot, .map = kind::mapLineSnapshot,
                                     .draw = kind::drawLineSnapshot, .write = writeSnapshot, .read = readSnapshot};

} // namespace

bool registerLine3Class()
{
    // Ties the parts together: the size of the rep, the message procedure built from kKind and
    // kBehaviour, and the recording. The result of registerKind is passed on unchanged.
    return kind::registerKind(classId, de::id::geometric_object, sizeof(Rep),
                              de::messageProc<kind::proc<kKind, kBehaviour, baseProc>>, baseProc, kRecording);
}

} // namespace g3
