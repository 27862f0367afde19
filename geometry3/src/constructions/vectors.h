// What the vector constructions share: the type a vector is told from the kernel's segment, the
// affine coordinates of a point they build on, and, for the sum and the cross product of two
// vectors drawn from an origin, every message but the kernel's product.
#ifndef KX3DE_GEOMETRY3_VECTORS_H
#define KX3DE_GEOMETRY3_VECTORS_H

#include "constructions/construction.h"
#include "ids/ids.h"

namespace g3::construction {

// Tells the vector its type from the kernel's segment answer: 2 a vector of some length (5), 1 a
// zero vector (6), anything else undefined (0).
void setVectorType(sDEObject* vector, int segment);

// x/w, y/w, z/w of a point that is not at infinity: w is not 0 and its base-2 exponent is above
// -40.
bool affineCoordinates(const DEMathKernel& mk, const sMKPoint3* point, double* xyz);

struct TwoVectors {
    int (*DEMathKernel::*product)(const sMKVector3*, const sMKVector3*, sMKVector3*);
    // Whether u with v is v with u; only then may one vector be picked twice.
    bool commutative;
    // The prompts after the origin or a vector was picked first; after the origin then a vector,
    // a vector then the origin, two vectors; and the step completed by the origin or a vector.
    const wchar_t* originFirst;
    const wchar_t* vectorFirst;
    const wchar_t* originThenVector;
    const wchar_t* vectorThenOrigin;
    const wchar_t* twoVectors;
};

// The class record of a vector made of two vectors, drawn from an origin point.
constexpr Class twoVectorsClass(int id, const char* source, const wchar_t* descriptionKey)
{
    return classRecord(id, source, {id::out_vector, id::vector3}, {{id::in_origin, 1, 0}, {id::in_vectors, 2, 0}},
                       descriptionKey);
}

constexpr Element twoVectorsOrigin[] = {{id::in_origin, 0, id::point3}};

int twoVectorsOperate(const Class& c, const TwoVectors& t, DEMessageProc baseProc, sDEObject* relation, void* data);
int twoVectorsIncidentTo(const Class& c, const TwoVectors& t, sDEObject* relation, void* data);
int twoVectorsStep(const Class& c, const TwoVectors& t, sDEObject* prototype, void* data);

template <const Class& C, const TwoVectors& T>
constexpr Behaviour ofTwoVectors()
{
    return {.operate = bound<twoVectorsOperate, C, T, objectProc>,
            .isIncidentTo = bound<twoVectorsIncidentTo, C, T>,
            .onOutput = twoVectorsOrigin,
            .processConstructorInput = bound<twoVectorsStep, C, T>};
}

} // namespace g3::construction

#endif
