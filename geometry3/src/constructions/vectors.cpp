/*
 * Carries a sum or cross product of two vectors from the user's picks to a computed output.
 * twoVectorsStep sorts the picks and, at the third, hands the origin and both vectors over to make
 * the relation; twoVectorsOperate later reads those inputs and fills the output, and
 * twoVectorsIncidentTo compares them with another relation's. No state is kept between calls: the
 * TwoVectors record passed in supplies the product, the prompts and whether order matters.
 */
#include "constructions/vectors.h"

#include "ids/ids.h"

#include <cmath>

namespace g3::construction {

void setVectorType(sDEObject* vector, int segment)
{
    int type = segment == 2 ? DE_SUBLINE_VECTOR : segment == 1 ? DE_SUBLINE_NULL_VECTOR : 0;
    DEProcessMessage(vector, id::set_vector3_type, &type);
}

bool affineCoordinates(const DEMathKernel& mk, const sMKPoint3* point, double* xyz)
{
    double h[4] = {};
    // Zero needs its own test: frexp gives it the exponent 0, which would pass the check below.
    if (mk.GetPointDoubleCoordinates3(point, h) != 0 || h[3] == 0)
        return false;
    int exponent = 0;
    std::frexp(h[3], &exponent);
    // frexp scales the mantissa to at least 0.5 and below 1, so a w of 2^-40 has exponent -39 and
    // passes, while 2^-41 has exponent -40 and is refused.
    if (exponent <= -40)
        return false;
    for (int i = 0; i < 3; ++i)
        xyz[i] = h[i] / h[3];
    return true;
}

int twoVectorsOperate(const Class& c, const TwoVectors& t, DEMessageProc baseProc, sDEObject* relation, void* data)
{
    return construction::operate(c, relation, data, baseProc, [&](const DEMathKernel& mk, sDEObject* out) {
        sDEObject* vectors[2] = {input(relation, id::in_vectors, 0, id::vector3), input(relation, id::in_vectors, 1, id::vector3)};
        DEVector3Info info{}, u{}, v{};
        sMKPoint3* origin = nullptr;
        if (!vectors[0] || !vectors[1] || !inputPoints(relation, {twoVectorsOrigin[0]}, &origin)
            || DEProcessMessage(out, id::get_vector3_info, &info) < 0
            || DEProcessMessage(vectors[0], id::get_vector3_info, &u) < 0
            || DEProcessMessage(vectors[1], id::get_vector3_info, &v) < 0)
            return 0;
        const bool product = (mk.*t.product)(u.vec, v.vec, info.vec) > 0;
        const bool start = mk.CopyPoint3(origin, info.pt) >= 0;
        // Uses info.vec, so the product must be computed first.
        const int segment = mk.GetSegmentByPointAndVector3(origin, info.vec, info.line, info.subset);
        setVectorType(out, segment);
        return product && start && segment >= 1 ? 1 : 0;
    });
}

// Only the same construction of the same origin and vectors: in either order when the product
// commutes.
int twoVectorsIncidentTo(const Class& c, const TwoVectors& t, sDEObject* relation, void* data)
{
    auto* x = static_cast<sDEObject*>(data);
    sDEObject* origin = input(relation, id::in_origin);
    sDEObject* mine[2] = {input(relation, id::in_vectors, 0), input(relation, id::in_vectors, 1)};
    if (!origin || !mine[0] || !mine[1])
        return -1;
    sDEObject* other = DEGetControllingRelation(x);
    if (DEIsA(x, id::vector3) <= 0 || DEIsA(other, c.id) <= 0)
        return 0;
    sDEObject* theirs[2] = {input(other, id::in_vectors, 0), input(other, id::in_vectors, 1)};
    if (input(other, id::in_origin) != origin)
        return 0;
    const bool same = mine[0] == theirs[0] && mine[1] == theirs[1];
    const bool swapped = mine[0] == theirs[1] && mine[1] == theirs[0];
    // For inputs (a, b) against (b, a) the sum answers 1 and the cross product 0, since swapping
    // its factors reverses it.
    return same || (t.commutative && swapped) ? 1 : 0;
}

int twoVectorsStep(const Class& c, const TwoVectors& t, sDEObject*, void* data)
{
    auto* pci = static_cast<DEProcessConstructorInput*>(data);
    if (std::optional<int> early = opening(c, pci, 3))
        return *early;
    int origin = -1;
    int vectors[2] = {-1, -1};
    int nVectors = 0;
    for (int i = 0; i < pci->nInput; ++i) {
        sDEObject* pick = pickAt(pci, i);
        // A third vector fails this test and, not being a point, ends in the refusal below.
        if (nVectors < 2 && DEIsA(pick, id::vector3) > 0) {
            if (nVectors == 1 && !t.commutative && pick == pickAt(pci, vectors[0]))
                return 0;
            vectors[nVectors++] = i;
        } else if (origin < 0 && isPoint(pick)) {
            origin = i;
        } else {
            return 0;
        }
    }
    const bool lastIsOrigin = origin == pci->nInput - 1;
    switch (pci->nInput) {
    case 1:
        pci->prompt = promptOf(lastIsOrigin ? t.originFirst : t.vectorFirst);
        return 1;
    case 2:
        pci->prompt = promptOf(origin == 0 ? t.originThenVector : lastIsOrigin ? t.vectorThenOrigin : t.twoVectors);
        return 1;
    default:
        pci->prompt = promptOf(lastIsOrigin ? t.vectorThenOrigin : t.twoVectors);
        // The loop lets through at most one origin and two vectors, so three accepted picks have
        // set all three indices. The vectors keep their pick order, which fixes the direction of a
        // cross product.
        return complete(c, pci,
                        {{id::in_origin, {pci->input[origin]}}, {id::in_vectors, {pci->input[vectors[0]], pci->input[vectors[1]]}}});
    }
}

} // namespace g3::construction
