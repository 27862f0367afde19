/*
 * Turns the hits of an OpenGL selection pass into sorted pick records, and computes the ray that
 * goes with a pick. decodeSelectBuffer reads the raw buffer into a set ordered front to back, asks
 * each object for its pick rank, and adds records for single objects and for groups whose depth
 * ranges meet. The records collect in a sorted multiset and are copied to the caller's array at
 * the end, cut to its capacity. The two ray functions work apart from this: they carry a point of
 * the near plane and one of the far plane back through the view's matrices and join them.
 */
#include "rendering/selection-picking.h"

#include "rendering/gl-math.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <string>

namespace de {

// Two hits are equal just when both depths and the handle agree, so the set in decodeSelectBuffer
// drops an exact repeat but keeps two handles that share an id. The set relies on this order for
// the front-to-back walk too.
bool operator<(const DEGLPickInfo& a, const DEGLPickInfo& b)
{
    if (a.nearDepth != b.nearDepth)
        return a.nearDepth < b.nearDepth;
    if (a.farDepth != b.farDepth)
        return a.farDepth < b.farDepth;
    const int idA = DEGetID(a.object);
    const int idB = DEGetID(b.object);
    if (idA != idB)
        return idA < idB;
    // std::less gives a total order over pointers, which the built-in < does not promise for
    // unrelated objects.
    return std::less<sDEObject*>()(a.object, b.object);
}

namespace {

// OpenGL scales window depths to the full 32-bit range, so dividing by 2^32 - 1 brings them back
// to 0..1.
constexpr double kMaxDepth = 4294967295.0;

// The kinds that share a group sort among its first kind.
int groupOf(int kind)
{
    switch (kind) {
    case 9:
        return 7;
    case 10:
    case 11:
        return 8;
    case 15:
        return 13;
    case 17:
        return 16;
    case 22:
    case 24:
        return 21;
    case 26:
        return 25;
    default:
        return kind;
    }
}

struct PickOrder {
    bool operator()(const DEPickInfo& a, const DEPickInfo& b) const
    {
        const int ga = groupOf(a.kind);
        const int gb = groupOf(b.kind);
        if (ga != gb)
            return ga < gb;
        if (a.depth != b.depth)
            return a.depth < b.depth;
        return a.kind < b.kind;
    }
};

// The records of one decoding. Equal records keep their insertion order, as the multiset puts a
// new element after its equals.
class Records {
public:
    void add(int kind, std::uint32_t depth, sDEObject* a = nullptr, sDEObject* b = nullptr, sDEObject* c = nullptr,
             int textResult = 0, int textValue = 0)
    {
        DEPickInfo info{};
        info.kind = kind;
        info.depth = depth / kMaxDepth;
        info.objects[0] = a;
        info.objects[1] = b;
        info.objects[2] = c;
        info.textPickResult = textResult;
        info.textPickValue = textValue;
        records.insert(info);
    }

    // Copies into the pick vector, leaving out the triples and then the common lines of two
    // surfaces when the capacity is short.
    void copyTo(DEPickVector& pv, int triples) const
    {
        pv.n = 0;
        if (pv.nMax <= 0 || !pv.entries)
            return;
        const int size = static_cast<int>(records.size());
        // With room for 10, 14 records of which 5 are triples lose just the triples, as the other
        // 9 fit. Of 20 records 15 would remain, so kinds 18 and 19 go as well, and the loop cuts
        // off what still exceeds 10. That cut falls on the highest groups, so the kind 30 record
        // is the first to be lost.
        const bool dropTriples = size > pv.nMax;
        const bool dropLines = dropTriples && size - triples > pv.nMax;
        for (const DEPickInfo& r : records) {
            if (pv.n >= pv.nMax)
                break;
            if ((dropTriples && r.kind == 6) || (dropLines && (r.kind == 18 || r.kind == 19)))
                continue;
            pv.entries[pv.n++] = r;
        }
    }

private:
    std::multiset<DEPickInfo, PickOrder> records;
};

int pickRank(sDEObject* object)
{
    // The rank comes from the dereferenced object, while the records keep the handle that was
    // drawn.
    return DEProcessMessage(DEDereference(object), id::get_pick_rank, nullptr);
}

bool isText(sDEObject* object)
{
    return DEIsA(object, id::text) > 0;
}

sDEObject* relationElement(sDEObject* text, int attribute)
{
    sDEObject* relation = DEGetControllingRelation(text);
    return relation ? DEGetAttributeElement(relation, attribute, 0) : nullptr;
}

// The records a text adds for the number or expression it shows, whatever its rank.
void addShownValue(Records& records, const DEGLPickInfo& hit)
{
    if (!isText(hit.object))
        return;
    sDEObject* shown = relationElement(hit.object, id::engine_attribute_2078);
    if (!shown)
        return;
    if (DEIsA(shown, id::real) > 0) {
        records.add(2, hit.nearDepth, shown);
    } else if (DEIsA(shown, id::expression) > 0) {
        records.add(3, hit.nearDepth, shown);
        records.add(4, hit.nearDepth, shown);
    }
}

void addTextRecords(Records& records, const DEGLPickInfo& hit)
{
    if (!isText(hit.object)) {
        records.add(20, hit.nearDepth, hit.object);
        return;
    }
    int value = 0;
    // A positive result is recorded together with the value the object filled in, under kinds 20
    // and 4. Zero or less gives a plain kind 20 record, and only an exact zero goes on to the kind
    // 28 test.
    const int result = DEProcessMessage(hit.object, id::engine_message_2045, &value);
    if (result > 0) {
        records.add(20, hit.nearDepth, hit.object, nullptr, nullptr, result, value);
        records.add(4, hit.nearDepth, hit.object, nullptr, nullptr, result, value);
    } else {
        records.add(20, hit.nearDepth, hit.object);
    }
    if (result == 0) {
        sDEObject* anchored = relationElement(hit.object, id::in_object);
        if (anchored && !relationElement(hit.object, id::engine_attribute_2078))
            records.add(28, hit.nearDepth, anchored);
    }
}

bool answersAttributes(sDEObject* object, DEGraphicAttributes& attributes)
{
    // Cleared before the question, so fields the object leaves alone do not hold leftovers.
    attributes = DEGraphicAttributes{};
    return DEProcessMessage(object, id::get_graphic_attributes, &attributes) == 1;
}

} // namespace

void decodeSelectBuffer(sDEObject* const* objects, int objectCount, int hitCount, const GLuint* buffer,
                        DEPickVector* pickVector)
{
    if (!pickVector)
        return;
    std::set<DEGLPickInfo> hits;
    const GLuint* record = buffer;
    for (int i = 0; record && i < hitCount; ++i) {
        const GLuint names = record[0];
        // The name count is tested first because a record without names ends after its depths, and
        // record[3] would lie beyond it. A record with two names advances the pointer by 5,
        // although its second name is not used.
        if (names > 0 && objects && record[3] < static_cast<GLuint>(objectCount))
            hits.insert({record[1], record[2], objects[record[3]]});
        record += names + 3;
    }

    Records records;
    // Added without a hit behind it, so there is a record even when nothing was hit. Its depth of
    // 0 does not bring it forward, because its group is the highest.
    records.add(30, 0);
    std::uint32_t opaqueLimit = 0xFFFFFFFFu;
    int triples = 0;
    for (auto a = hits.begin(); a != hits.end(); ++a) {
        const int rank = pickRank(a->object);
        // Stands ahead of the opaque test as well, so a text behind an opaque surface still
        // contributes what it shows.
        addShownValue(records, *a);
        if (rank < 1)
            continue;
        DEGraphicAttributes attributes;
        // Hits come in order of near depth, so a surface in front has set the limit before those
        // behind it are reached. The skip covers the hit's own records and the pairs it would
        // lead; a nearer hit that reaches this depth can still pair with it.
        if (opaqueLimit < a->nearDepth && answersAttributes(a->object, attributes) && (attributes.flags & 1))
            continue;
        switch (rank) {
        // Rank 1 leaves with continue and so gets no pairs; the break of the other ranks goes on
        // to the pairing below.
        case 1:
            records.add(1, a->nearDepth, a->object);
            continue;
        case 2:
            for (int kind : {12, 16, 14, 5})
                records.add(kind, a->nearDepth, a->object);
            break;
        case 3:
            for (int kind : {21, 25, 23, 5, 13, 22, 17, 26, 15, 24})
                records.add(kind, a->nearDepth, a->object);
            // An opaque surface hides what lies wholly behind it.
            if (answersAttributes(a->object, attributes) && attributes.surfaceStyle == 1)
                opaqueLimit = a->farDepth;
            break;
        case 4:
            addTextRecords(records, *a);
            break;
        default:
            break;
        }
        for (auto b = std::next(a); b != hits.end(); ++b) {
            // b starts no nearer than a, so the two ranges meet when b starts at or before a's far
            // end. With a from 100 to 200, a b starting at 200 pairs and one starting at 201 does
            // not.
            if (b->nearDepth > a->farDepth)
                continue;
            const int rank2 = pickRank(b->object);
            if (rank2 <= 1)
                continue;
            if (rank == 2 && rank2 == 2) {
                records.add(7, a->nearDepth, a->object, b->object);
                records.add(27, a->nearDepth, a->object, b->object);
            } else if (rank == 2) {
                for (int kind : {11, 9, 8})
                    records.add(kind, a->nearDepth, a->object, b->object);
            } else if (rank2 == 2) {
                // Kinds 8 and 9 carry the rank 2 object first, with its own depth, whichever of
                // the two comes first in the set; kind 11 keeps the set's order.
                records.add(11, a->nearDepth, a->object, b->object);
                records.add(9, b->nearDepth, b->object, a->object);
                records.add(8, b->nearDepth, b->object, a->object);
            } else {
                for (int kind : {10, 19, 18})
                    records.add(kind, a->nearDepth, a->object, b->object);
                // c starts after b, so a trio comes up once: four overlapping rank 3 hits, none
                // skipped, give 4 records, and ten give 120. The count must match the kind 6
                // records, since copyTo subtracts it.
                if (rank == 3 && rank2 == 3)
                    for (auto c = std::next(b); c != hits.end(); ++c)
                        if (c->nearDepth <= a->farDepth) {
                            records.add(6, a->nearDepth, a->object, b->object, c->object);
                            ++triples;
                        }
            }
        }
    }
    records.copyTo(*pickVector, triples);
}

namespace {

using glmath::isZero;

constexpr int kRayPrecision = 40;

// The point of clip space p carried back through the factored matrix and divided by its weight;
// false for a point at infinity.
bool unproject(const glmath::Factored<4>& c, const double (&p)[4], double (&out)[3])
{
    const auto x = c.solve(p);
    if (isZero(x[3], kRayPrecision))
        return false;
    for (int i = 0; i < 3; ++i)
        out[i] = x[i] / x[3];
    return true;
}

// b - a scaled to unit length into out; false when it has no length.
bool unitDifference(const double (&a)[3], const double (&b)[3], double* out)
{
    const double d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (isZero(length, kRayPrecision))
        return false;
    for (int i = 0; i < 3; ++i)
        out[i] = d[i] / length;
    return true;
}

} // namespace

void setPickVectorFromGLProjection(const DEGLRenderView* renderView)
{
    if (!renderView || !renderView->pickVector)
        return;
    DEPickVector& pv = *renderView->pickVector;
    double projection[16];
    double modelView[16];
    // Needs a current OpenGL context with the view's matrices still loaded.
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    const glmath::Matrix4 c = glmath::product(projection, modelView);
    const glmath::Factored<4> factored(c.data(), kRayPrecision);
    if (factored.isSingular())
        return;
    double nearCentre[3], farCentre[3], farRight[3], farTop[3];
    if (!unproject(factored, {0, 0, -1, 1}, nearCentre) || !unproject(factored, {0, 0, 1, 1}, farCentre))
        return;
    double unit[3];
    // right and up run from the far centre to the middle of the right and top edges. Each is
    // stored on its own success, ahead of the last ray test.
    if (unproject(factored, {1, 0, 1, 1}, farRight) && unitDifference(farCentre, farRight, unit))
        std::memcpy(pv.right, unit, sizeof unit);
    if (unproject(factored, {0, 1, 1, 1}, farTop) && unitDifference(farCentre, farTop, unit))
        std::memcpy(pv.up, unit, sizeof unit);
    if (!unitDifference(nearCentre, farCentre, unit))
        return;
    // Reached only with both points and a direction; an early return leaves the previous ray and
    // hasRay as they were.
    pv.hasRay = true;
    std::memcpy(pv.origin, nearCentre, sizeof nearCentre);
    std::memcpy(pv.direction, unit, sizeof unit);
}

void setRandomPickVector3(const DEGView3Info* info, DEPickVector* pickVector, double d)
{
    if (!info || !pickVector)
        return;
    *pickVector = DEPickVector{};
    // A quotient of 0 gives d, one half gives 0 and 1 gives -d.
    const double r0 = std::rand() / 2147483647.0 * -2.0 * d + d;
    const double r1 = std::rand() / 2147483647.0 * -2.0 * d + d;
    glmath::Matrix4 lens;
    std::memcpy(lens.data(), info->lensMatrix, sizeof info->lensMatrix);
    for (int i = 0; i < 4; ++i) {
        // The lens matrix is scaled in the local copy, so that 1 and -1 stand for the edges of the
        // view.
        lens[i] /= info->view.values.width;
        lens[4 + i] /= info->view.values.height;
    }
    const glmath::Matrix4 c = glmath::product(lens.data(), info->modelMatrix);
    const glmath::Factored<4> factored(c.data(), kRayPrecision);
    if (factored.isSingular())
        return;
    double nearPoint[3], farPoint[3], direction[3];
    // Both points share r0 and r1, so the ray meets the same spot of the view at every depth.
    if (!unproject(factored, {r0, r1, -1, 1}, nearPoint) || !unproject(factored, {r0, r1, 1, 1}, farPoint)
        || !unitDifference(nearPoint, farPoint, direction))
        return;
    pickVector->hasRay = true;
    std::memcpy(pickVector->origin, nearPoint, sizeof nearPoint);
    std::memcpy(pickVector->direction, direction, sizeof direction);
}

sDEConsole& operator<<(sDEConsole& console, const DERectRef& rect)
{
    const std::wstring text = L"(X=" + std::to_wstring(rect.x) + L",Y=" + std::to_wstring(rect.y) + L",W="
                              + std::to_wstring(rect.width) + L",H=" + std::to_wstring(rect.height) + L")";
    // The length leaves out the terminator, and the buffer is gone once this function returns. A
    // console without a write function is passed over silently.
    if (console.write)
        console.write(console.user, text.data(), static_cast<int>(text.size()));
    return console;
}

} // namespace de
