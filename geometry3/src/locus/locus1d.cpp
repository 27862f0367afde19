// The adaptive sampler of a locus: points at even parameters first, then passes that halve every
// piece that is not yet straight to within half a unit of the scale, merge straight runs, and
// mark jumps of the curve as breaks.
#include "locus/locus1d.h"

#include "helpers/failure.h"

#include <algorithm>
#include <utility>

namespace g3::locus {

namespace {

// The widest first gap, 1/39 or about 0.0256 for 40 points, falls below minimalStep after nine
// halvings, to about 0.00005, so the pass limit is a backstop.
constexpr int maxPasses = 32;
constexpr double minimalStep = 1e-4;
constexpr double deviceScale = 40.0;
constexpr int deviceCount = 40;
constexpr double deviceBox = 20.0;

double squaredDistance(const LocusPoint& a, const LocusPoint& b)
{
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

bool hasProblem(const LocusPoint& p)
{
    return (p.flags & anyProblem) != 0;
}

LocusBlockPtr newBlock()
{
    // The block must come from calloc: FreeBlock releases it with free, and the zero fill makes
    // count start at 0. A failed allocation gives a null pointer.
    return LocusBlockPtr(static_cast<LocusBlock*>(std::calloc(1, sizeof(LocusBlock))));
}

// Any answer but 1 leaves the coordinates at 0 and sets undefinedPoint alone; t is kept so the
// neighbouring pieces can still be halved. Otherwise each side of the box passed adds its bit: x
// 25 and y -30 in a box of ±20 give 0x4 | 0x10 = 0x14. A point exactly on a side counts as inside.
LocusPoint evaluate(double t, const double boxMin[3], const double boxMax[3], LocusFunction function, void* data)
{
    double out[4] = {0, 0, 0, 1};
    LocusPoint p{};
    p.t = t;
    if (!function || function(t, out, data) != 1) {
        p.flags = undefinedPoint;
        return p;
    }
    p.x = out[0];
    p.y = out[1];
    p.z = out[2];
    p.w = 1;
    const double xyz[3] = {p.x, p.y, p.z};
    const int below[3] = {xBelow, yBelow, zBelow};
    const int above[3] = {xAbove, yAbove, zAbove};
    for (int i = 0; i < 3; ++i) {
        if (xyz[i] < boxMin[i])
            p.flags |= below[i];
        if (xyz[i] > boxMax[i])
            p.flags |= above[i];
    }
    return p;
}

bool isFull(const LocusBlock& block)
{
    return block.count >= locusBlockSize;
}

// One refinement pass from read into written; false when written filled up.
struct Pass {
    bool changed = false;
    bool filled = false;
};

// Walks the pieces P to Q of read and writes the next version of the curve. Each step pushes the
// start of its piece, or what replaces it, and leaves Q to the following step; read is not
// altered, so the caller can fall back on it when written fills up.
Pass refine(const LocusBlock& read, LocusBlock& written, double s, const double boxMin[3], const double boxMax[3],
            LocusFunction function, void* data)
{
    Pass pass;
    written.count = 0;
    const int n = read.count;
    int k = 0;
    while (k < n - 1) {
        LocusPoint P = read.points[k];
        const LocusPoint& Q = read.points[k + 1];
        // Two undefined ends, or two ends beyond the same side of the box, leave nothing to refine
        // between them, so the piece is copied unchanged, as is one already done. Only the other
        // pieces set changed, which is how the caller sees convergence.
        if ((P.flags & Q.flags) != 0 || P.done) {
            pushPoint(written, P);
            ++k;
            continue;
        }
        if (isFull(written)) {
            pass.filled = true;
            return pass;
        }
        pass.changed = true;
        if (Q.t - P.t < minimalStep) {
            P.done = 1;
            pushPoint(written, P);
            // Q goes in here as the end of this piece and again as the start of the next. For a
            // jump the first copy is flagged, giving P, break, Q: drawing stops at P and starts
            // afresh at Q.
            if (!hasProblem(P) && !hasProblem(Q)) {
                // A jump in the curve becomes a break.
                LocusPoint end = Q;
                end.done = 1;
                if (!LPEqual(P, Q, s))
                    end.flags = undefinedPoint;
                pushPoint(written, end);
            }
            ++k;
            continue;
        }
        LocusPoint M = evaluate((P.t + Q.t) / 2, boxMin, boxMax, function, data);
        if (!hasProblem(P) && !hasProblem(M)) {
            if (!hasProblem(Q) && LPCollinear(M, P, Q, s) == 1) {
                // A straight run: drop the points that lie on it back to its start.
                while (written.count > 0) {
                    // The run grows backwards while the middle of P and Q lies straight between R
                    // and Q. With R, P, Q at x 0, 1, 2 the middle is 1.5, so R leaves written and
                    // becomes P, and one piece from 0 to 2 remains.
                    const LocusPoint R = written.points[written.count - 1];
                    LocusPoint mean = P;
                    mean.x = (P.x + Q.x) / 2;
                    mean.y = (P.y + Q.y) / 2;
                    mean.z = (P.z + Q.z) / 2;
                    if (R.flags != 0 || LPCollinear(mean, R, Q, s) == 0)
                        break;
                    --written.count;
                    P = R;
                }
                P.done = 1;
                pushPoint(written, P);
            } else {
                // A bend, or a Q with a problem, splits the piece; neither P nor M is done, so
                // both halves are looked at in the next pass.
                pushPoint(written, P);
                pushPoint(written, M);
            }
            ++k;
        } else if (!hasProblem(P) || (M.flags & P.flags) == 0) {
            if (LPEqual(P, M, s))
                P.done = 1;
            pushPoint(written, P);
            pushPoint(written, M);
            k += 2;
        } else {
            // P and M share a problem, so M replaces P and the problem stretch shrinks towards Q
            // by half of the gap.
            M.done = LPEqual(M, Q, s) ? 1 : 0;
            pushPoint(written, M);
            ++k;
        }
    }
    // The loop handles points only as starts of pieces, so the last one is added here; this also
    // covers a block of a single point.
    if (n > 0)
        pushPoint(written, read.points[n - 1]);
    return pass;
}

void send(const MKGraphicDevice& device, int kind, int type, const double* point = nullptr, const double* texture = nullptr)
{
    const MKGraphicDeviceData record{kind, type, 0, point, texture};
    device.process(device.context, &record);
}

} // namespace

bool LPEqual(const LocusPoint& a, const LocusPoint& b, double s)
{
    if ((a.flags & undefinedPoint) || (b.flags & undefinedPoint))
        return false;
    // Compares squares to save a root: at s 40, points up to 0.5 / 40 = 0.0125 apart are equal.
    return s * s * squaredDistance(a, b) <= 0.25;
}

int proj(const LocusPoint& p, const LocusPoint& a, const LocusPoint& b, double& out)
{
    const double d[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
    const double v[3] = {p.x - a.x, p.y - a.y, p.z - a.z};
    const double dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    const double vv = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    if (dd == 0) {
        out = 0;
        return 1;
    }
    const double vd = v[0] * d[0] + v[1] * d[1] + v[2] * d[2];
    // Pythagoras: the squared length of v less that of its part along d. For p (1,2,0) and a line
    // from the origin to (4,0,0) this is 5 - 16/16 = 4. Rounding can bring it just under 0, hence
    // the clamp.
    out = std::max(0.0, vv - vd * vd / dd);
    return 1;
}

int LPCollinear(const LocusPoint& a, const LocusPoint& b, const LocusPoint& c, double s)
{
    // The product is negative when the angle at a is below 90 degrees, so a does not lie between b
    // and c.
    const double dot = (b.x - a.x) * (a.x - c.x) + (b.y - a.y) * (a.y - c.y) + (b.z - a.z) * (a.z - c.z);
    if (dot < 0)
        return 0;
    const double s2 = s * s;
    const double ab = s2 * squaredDistance(a, b);
    const double ac = s2 * squaredDistance(a, c);
    const double bc = s2 * squaredDistance(b, c);
    double distance = 0;
    double shortest = 0;
    // The line is laid through the shortest side and the third point measured against it, which is
    // the largest height of the triangle and so the strictest test. With s 1, b (0,0), a (1,0.1)
    // and c (10,0), a is only 0.1 off the line bc, but c is about 0.995 off the line ab, so the
    // answer is 0.
    if (bc < ab && bc < ac) {
        shortest = bc;
        proj(a, b, c, distance);
    } else if (ab > ac) {
        shortest = ac;
        proj(b, c, a, distance);
    } else {
        shortest = ab;
        proj(c, a, b, distance);
    }
    if (shortest == 0)
        return 1;
    return s2 * distance <= 0.25 ? 1 : 0;
}

void pushPoint(LocusBlock& block, const LocusPoint& p)
{
    if (!isFull(block))
        block.points[block.count++] = p;
}

// Dropping the points makes the next drawing sample again, so call this also when the same
// function would now give another curve. data is kept as a bare pointer and must stay valid until
// that sampling.
void MKLocus1D::setFunction(LocusFunction function, void* data)
{
    points_.reset();
    function_ = function;
    data_ = data;
}

LocusBlockPtr MKLocus1D::discretize(int count, bool refineCurve, double s, const double boxMin[3], const double boxMax[3],
                                    LocusFunction function, void* data) const
{
    LocusBlockPtr current = newBlock();
    LocusBlockPtr next = newBlock();
    if (!current || !next)
        return nullptr;
    // Dividing by count - 1 includes both ends, t 0 and t 1; a count of 1 samples t 0 alone.
    for (int i = 0; i < count; ++i)
        pushPoint(*current, evaluate(count > 1 ? double(i) / (count - 1) : 0, boxMin, boxMax, function, data));
    current->status = 1;
    if (!refineCurve)
        return current;
    if (isFull(*current)) {
        current->status = 0;
        return current;
    }
    // The two blocks swap roles after each pass, so current holds the last complete curve and is
    // what a pass that ran out of room falls back on.
    for (int pass = 0; pass < maxPasses; ++pass) {
        Pass done = refine(*current, *next, s, boxMin, boxMax, function, data);
        if (done.filled) {
            current->status = 0;
            return current;
        }
        if (!done.changed) {
            next->status = 1;
            return next;
        }
        std::swap(current, next);
    }
    current->status = 0;
    return current;
}

int MKLocus1D::discretize(const MKGraphicDevice& device)
{
    if (!points_) {
        const double boxMin[3] = {-deviceBox, -deviceBox, -deviceBox};
        const double boxMax[3] = {deviceBox, deviceBox, deviceBox};
        points_ = discretize(deviceCount, true, deviceScale, boxMin, boxMax, function_, data_);
        if (!points_)
            return 0;
    }
    if (G3_FAILS(DEGetMathKernelInstance() != nullptr, "mk != 0") || !device.process)
        return -1;
    const LocusBlock& block = *points_;
    const int n = block.count;
    if (device.flags & 2) {
        constexpr int strip = 13;
        send(device, 1, strip);
        for (int i = 0; i < n; ++i) {
            const LocusPoint& p = block.points[i];
            // From the second point on, a flagged point is not drawn: it closes the strip and
            // opens another.
            if (i > 0 && p.flags) {
                send(device, 2, 0);
                send(device, 1, strip);
                continue;
            }
            const double h[4] = {p.x, p.y, p.z, p.w};
            const double zero = 0;
            const bool lastOfPiece = i == n - 1 || block.points[i + 1].flags != 0;
            send(device, 3, lastOfPiece ? 1 : 0, h, &zero);
        }
        send(device, 2, 0);
    }
    if (device.flags & 1) {
        send(device, 1, 1);
        auto vertex = [&](const LocusPoint& p) {
            const double h[4] = {p.x, p.y, p.z, p.w};
            send(device, 3, 0, h);
        };
        for (int i = 1; i < n - 1; ++i) {
            // Marks the points on either side of an undefined stretch or break. The exact
            // comparison leaves out points next to one that merely lies outside the box.
            const LocusPoint& p = block.points[i];
            if (!p.flags && (block.points[i - 1].flags == undefinedPoint || block.points[i + 1].flags == undefinedPoint))
                vertex(p);
        }
        if (n > 0) {
            const LocusPoint& first = block.points[0];
            const LocusPoint& last = block.points[n - 1];
            // An open curve shows its ends.
            if (!LPEqual(first, last, deviceScale)) {
                if (!first.flags)
                    vertex(first);
                if (!last.flags && n > 1)
                    vertex(last);
            }
        }
        send(device, 2, 0);
    }
    return 1;
}

} // namespace g3::locus
