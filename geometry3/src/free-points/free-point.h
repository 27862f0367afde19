// What the free points on a support share: the pick ray they place by, the checks on what a
// caller hands them, the text fields that name the support, creation by a pick step and the
// equivalence that keeps two points on one support apart.
#ifndef KX3DE_GEOMETRY3_FREE_POINT_H
#define KX3DE_GEOMETRY3_FREE_POINT_H

#include "de/de-geometry-records.h"
#include "helpers/failure.h"


namespace g3::free_point {

// The flags every free point on a support answers.
constexpr int constructorFlags = 1025;
constexpr int manipulationFlags = 2;
// A pick whose point lies behind the eye or beyond this many lengths of the ray's direction
// places nothing.
constexpr double farthestRayParameter = 1000.0;

const DEMathKernel* kernel();

bool carriesRay(const DEPickVector* pv);
bool isRayParameterInRange(const sMKPickingRay& ray);

// No NaN or infinity among the n numbers: what a caller types or sends must not reach the kernel
// or a document otherwise.
bool areFinite(const double* values, int n);

// "desc": the description under key naming the support as stored. "implicit_def": the text of
// "free_point_on_" + the support's type + "_implicit_string", the type asked of the support's
// controlling relation first when askRelationFirst. usable: the dereferenced support gives the
// kernel value the point needs. Other fields: -2, for the base proc.
int getTextField(sDEObject* relation, DEGetTextField* gtf, const wchar_t* descKey, sDEObject* storedSupport,
                 bool usable, bool askRelationFirst);

// One step of creation by a pick: no input waits for the support (prompt = the class id, 1); one
// accepted support makes the relation with the support as picked and its point, hands both to the
// created stream and places the relation with set_position_from_pick_vector (2, also when nothing
// was placed). 0 for anything else.
int processConstructorInput(DEProcessConstructorInput* pci, int classId, int supportAttribute,
                            const wchar_t* promptKey, bool (*accepts)(sDEObject* picked));

// Two free points are one output only when they are one object.
int areObjectsEquivalent(void* data);

// What a free point on a support answers alike, given its own placing functions: 1 placed, 0
// not placed, -1 failed.
using PlaceByRay = int (*)(sDEObject* relation, const DEPickVector* pv);
using PlaceAt = int (*)(sDEObject* relation, const double* xyzw);

// Drag begin and end do nothing; a step places the point at the ray and schedules the relation,
// when nothing was placed too if scheduleUnplaced.
int processManipulatorInput(sDEObject* relation, void* data, bool hasRep, PlaceByRay place,
                            bool scheduleUnplaced = false);
// Typed x, y and z place the point at its nearest place on the support and schedule the relation;
// numbers that are not finite answer 0 and change nothing.
int setAffineDoubleCoordinates(sDEObject* relation, void* data, PlaceAt placeAt);
// 1 when other is the support or lies on it; -1 without either.
int isIncidentTo(sDEObject* support, sDEObject* other);
// The output point's defined bit set and its observers told: -1 when they could not be.
int publish(sDEObject* point, bool defined);

// Runs place on a copy of the rep's parameters and keeps them only when it placed the point: a
// refused pick leaves the point where it was, so that what is written and recomputed next is the
// last accepted place, not one behind the eye or far away. The rep's file provides
// createParameters, copyParameters and destroyParameters for its Rep.
template <class Rep, class Place>
int placeKept(const DEMathKernel& mk, Rep& rep, Place place)
{
    Rep trial{};
    int answer = -1;
    if (!G3_FAILS(createParameters(mk, trial), "rep->pos != 0") && !G3_FAILS(copyParameters(mk, rep, trial), "status >= 0")) {
        answer = place(trial);
        if (answer > 0 && G3_FAILS(copyParameters(mk, trial, rep), "status >= 0"))
            answer = -1;
    }
    destroyParameters(mk, trial);
    return answer;
}

// One animation step of a point running along its support: the unit, restart and animated
// checks, then run(length, turned) moves the point by that signed kernel length (the speed in
// cm/s as lengths per second, negated while reversing) and answers 1 moved or -1 failed, setting
// turned when it stopped at an end. A moved point stamps the time, turns back when it reached an
// end and schedules the relation; a failed step changes nothing in the record. A template, so
// that its assertions name the calling file.
template <class Run>
int animationStep(sDEObject* relation, void* data, Run run)
{
    auto* ad = static_cast<DEAnimationData*>(data);
    if (G3_FAILS(ad != nullptr, "ad!=0"))
        return -1;
    if (G3_FAILS(ad->animationSpeedUnit == DE_ANIMATION_SPEED_UNIT_CM_PER_SEC,
                 "ad->animationSpeedUnit==DE_ANIMATION_SPEED_UNIT_CM_PER_SEC"))
        return 0;
    const double now = DEGetTimeInMS();
    if (ad->restart) {
        ad->restart = false;
        ad->lastStepTime = now;
        return 1;
    }
    if (!ad->animated || ad->speed == 0)
        return 1;
    const double speed = ad->reverse ? -ad->speed : ad->speed;
    bool turned = false;
    if (run((now - ad->lastStepTime) * speed / 1000.0, turned) != 1)
        return -1;
    ad->lastStepTime = now;
    if (turned)
        ad->reverse = !ad->reverse;
    DEScheduleOperate(relation);
    return 1;
}

} // namespace g3::free_point

#endif
