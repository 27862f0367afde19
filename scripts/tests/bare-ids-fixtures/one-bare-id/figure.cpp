// One bare id among numbers that only look like ids: the check names line 11 and no other.
#include "ids/ids.h"

constexpr int kPointsInTheFan = 5183; // a count, never passed as an id
constexpr double kHeight = 5183.0;

void figure(sDEObject* document, sDEObject* point, double* xyz)
{
    sDEObject* made = DECreateObject(g3::id::point3, document, nullptr);
    DEProcessMessage(made, g3::id::point3, const_cast<wchar_t*>(L"5183"));
    DEProcessMessage(point, 5183, xyz);
    DEProcessMessage(point, 6049, xyz); // an id that no list names
    xyz[0] = 5183;
    for (int n = 0; n < kPointsInTheFan; ++n)
        xyz[1] = kHeight * n / 6033;
    /* DEProcessMessage(point, 5183, xyz) in a comment is no call */
}
