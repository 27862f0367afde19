// vertex_of_vector3: the origin (index 0) or the tip (index 1) of a vector. It picks without the
// kernel: the candidate nearest the pick's ray line within the pick tolerance, the origin first,
// so that a tie chooses the origin.
#include "constructions/construction.h"
#include "ids/ids.h"
#include "sub-objects/sub-object.h"

#include <cmath>
#include <vector>

namespace g3 {

namespace {

using namespace sub_object;

// Computes one end of a vector and chooses that end from a pick ray. The index in the Rep ties the
// methods together: picking writes 0 or 1, or leaves -1 on a miss, compute turns it into a point,
// and getTextField words the description by it. isIncidentTo compares another point with the
// output computed from it.
constexpr Class kClass{id::vertex_of_vector3, G3_SOURCE, id::in_vector, id::vector3, id::out_point, id::point3, 1,
                       PositionText::parenthesized, L"vove3_description_string", 0, false};

// A weight this small makes a point at infinity.
const double kInfinityWeight = std::ldexp(1.0, -40);

// Gets the tip as the image of the vector's base point under the translation by the vector, so the
// kernel does the arithmetic and no doubles are involved.
bool tip(const DEMathKernel& mk, const DEVector3Info& info, sMKPoint3* point)
{
    sMKTransfo3* translation = mk.CreateTransfo3();
    if (!translation)
        return false;
    // made is kept in a variable so that the translation is destroyed on failure as well as on
    // success.
    const bool made = mk.GetTranslationByVector3(info.vec, translation) > 0
        && mk.GetPointImage3(translation, info.pt, point) >= 0;
    return mk.DestroyTransfo3(translation) >= 0 && made;
}

bool compute(const DEMathKernel& mk, sDEObject* support, const Rep& rep, sDEObject* output)
{
    sMKPoint3* point = pointOf(output);
    DEVector3Info info{};
    if (!point || DEProcessMessage(support, id::get_vector3_info, &info) < 0)
        return false;
    if (rep.words[0] == 0)
        return mk.CopyPoint3(info.pt, point) >= 0;
    // An index other than 0 or 1, such as the -1 left by a missed pick, gives no point.
    return rep.words[0] == 1 && tip(mk, info, point);
}

// The distance from a point to the ray's line, the direction taken to be of unit length.
double distanceToRay(const double* point, const DEPickVector& pv)
{
    double d[3];
    for (int i = 0; i < 3; ++i)
        d[i] = point[i] - pv.origin[i];
    // t is the signed length along the ray; removing that part leaves the perpendicular. With the
    // ray at 0,0,0 along 0,0,1, the point 3,4,7 has t = 7, leaves 3,4,0 and is 5 away. The point
    // 3,4,-7 behind the origin is also 5 away.
    const double t = d[0] * pv.direction[0] + d[1] * pv.direction[1] + d[2] * pv.direction[2];
    for (int i = 0; i < 3; ++i)
        d[i] -= t * pv.direction[i];
    return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

int setPositionFromPickVector(sDEObject* relation, const DEPickVector* pv)
{
    if (!pv || !pv->hasRay)
        return 0;
    const DEMathKernel* mk = kernel(kClass);
    Rep* rep = repOf(kClass, relation);
    if (!mk || SUB_OBJECT_FAILS(kClass, rep != nullptr, "rep != 0"))
        return -1;
    // Cleared before the support is looked up, so every later early return leaves the vertex
    // without a position instead of with the old one.
    rep->words[0] = -1;
    sDEObject* support = supportOf(kClass, relation);
    if (!support)
        return 0;
    DEVector3Info info{};
    double origin[4] = {};
    if (SUB_OBJECT_FAILS(kClass, DEProcessMessage(support, id::get_vector3_info, &info) >= 0, "status >= 0")
        || SUB_OBJECT_FAILS(kClass, mk->GetPointDoubleCoordinates3(info.pt, origin) >= 0, "status >= 0"))
        return -1;
    // Dividing by a weight this near zero would give huge or infinite coordinates, so such an
    // origin is a miss, not a failure.
    if (origin[3] == 0 || std::fabs(origin[3]) < kInfinityWeight)
        return 0;
    // Homogeneous to affine: 2,4,6 with weight 2 becomes 1,2,3.
    for (int i = 0; i < 3; ++i)
        origin[i] /= origin[3];
    double v[3] = {};
    if (SUB_OBJECT_FAILS(kClass, mk->GetVectorDoubleCoordinates3(info.vec, v) == 0, "status == 0"))
        return -1;
    const double candidates[2][3] = {{origin[0], origin[1], origin[2]},
                                     {origin[0] + v[0], origin[1] + v[1], origin[2] + v[2]}};
    double best = DE_PICKING_DISTANCE3;
    for (int i = 0; i < 2; ++i) {
        const double distance = distanceToRay(candidates[i], *pv);
        // Strictly less: a candidate exactly at the tolerance is not picked.
        if (distance < best) {
            best = distance;
            rep->words[0] = i;
        }
    }
    return rep->words[0] >= 0 ? 1 : 0;
}

// Only a vector made from two points has points that lie at its ends by construction.
int isIncidentTo(sDEObject* relation, sDEObject* other)
{
    // The shared test decides whenever it has an answer; only an empty one goes on to the
    // two-point case.
    if (std::optional<int> answer = incidence(kClass, relation, other, true, vertexSupportAnswer, true))
        return *answer;
    sDEObject* vector = supportOf(kClass, relation, true);
    sDEObject* maker = DEGetControllingRelation(vector);
    if (DEIsA(other, id::point3) <= 0 || !maker || DEGetClass(maker) != id::vector_by_two_points3)
        return 0;
    std::vector<sDEObject*> incident;
    if (!construction::incidentObjects(vector, incident))
        return -1;
    sMKPoint3* own = pointOf(outputOf(kClass, relation));
    sMKPoint3* point = pointOf(other);
    const DEMathKernel* mk = kernel(kClass);
    // Both ends of the vector can be among its incident objects, so membership alone does not tell
    // which end this is; the comparison with the relation's own output does.
    if (!construction::contains(incident, other) || !own || !point || !mk)
        return 0;
    int equal = mk->ArePointsEqual3(point, own);
    return equal < 0 ? -1 : equal == 1 ? 1 : 0;
}

// A missing Rep is described like the tip, since only an index of 0 selects the origin's texts.
int getTextField(sDEObject* relation, void* data)
{
    Rep* rep = repOf(kClass, relation);
    const bool origin = rep && rep->words[0] == 0;
    return sub_object::getTextField(kClass, relation, data, origin ? L"origin_of_vector3" : L"vertex_of_vector3",
                                    origin ? L"vovo3_description_string" : L"vove3_description_string");
}

constexpr Behaviour kBehaviour{.compute = compute,
                               .setPositionFromPickVector = setPositionFromPickVector,
                               .isIncidentTo = isIncidentTo,
                               .textField = getTextField};

} // namespace

bool registerVertexOfVector3Class()
{
    return sub_object::registerClass<kClass, kBehaviour>();
}

} // namespace g3
