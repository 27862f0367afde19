/*
 * Recognises a double as (a + b·√r)/q by trying the denominators 1 to 99 in turn, first as a plain
 * fraction and then with one surd. The surd is found through a map from the fractional part of
 * k·√r to k and r, since adding an integer does not change that part. Lookups read the map without
 * changing it.
 */
#include "core/real-approximation.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <numeric>

namespace mk {

namespace {

constexpr int kKeyRange = 100000000;
constexpr int kRadicands[] = {2, 3, 5, 6, 10, 15};
constexpr int kLargestMultiplier = 99;
constexpr int kLargestDenominator = 99;

bool fitsInt(std::int64_t v)
{
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

// Large |x| gives numerators beyond 32 bits: such a value is reported as not recognised
// rather than written truncated.
bool store(std::int64_t a, std::int64_t b, int r, std::int64_t q, MKRealApproximation& out)
{
    if (!fitsInt(a) || !fitsInt(b))
        return false;
    out.integerPart = static_cast<int>(a);
    out.rootCoefficient = static_cast<int>(b);
    out.radicand = r;
    out.denominator = static_cast<int>(q);
    return true;
}

} // namespace

int approxKey(double x)
{
    return static_cast<int>(std::floor((x - std::floor(x)) * 1e8 + 0.5));
}

void initRealApproxTable()
{
    if (gApproxTable)
        return;
    // Published only when complete, so a failed start leaves no half-built table behind.
    auto table = std::make_unique<ApproxTable>();
    for (int r : kRadicands) {
        const double root = std::sqrt(static_cast<double>(r));
        for (int k = 1; k <= kLargestMultiplier; ++k)
            table->emplace(approxKey(k * root), approx_value_t{k, r});
    }
    gApproxTable = table.release();
}

void freeRealApproxTable()
{
    delete gApproxTable;
    gApproxTable = nullptr;
}

bool getRealApprox(double x, MKRealApproximation& out)
{
    // A NaN passes every magnitude test below; it must never reach an integer conversion.
    if (!std::isfinite(x))
        return false;
    if (std::fabs(x) < 1e-12)
        return store(0, 0, 0, 1, out);
    // A tiny non-zero x would otherwise pass the fraction test as 0: 5e-12 lies within 1e-11 of
    // it.
    if (std::fabs(x) < 1e-8 || std::fabs(x) > 1e8)
        return false;
    const ApproxTable& table = *gApproxTable;
    for (std::int64_t q = 1; q <= kLargestDenominator; ++q) {
        const double y = static_cast<double>(q) * x;
        const double n = std::floor(y + 0.5);
        if (std::fabs(y - n) < 1e-11) {
            auto a = static_cast<std::int64_t>(n);
            std::int64_t g = std::gcd(a, q);
            return store(a / g, 0, 0, q / g, out);
        }
        // The table holds positive multipliers only, so a negative coefficient is met by negating
        // x: 1 - √2 becomes 0.41421356, which has the key of √2.
        for (int s : {-1, 1}) {
            const double z = static_cast<double>(s * q) * x;
            const int key = approxKey(z);
            for (int d = -2; d <= 2; ++d) {
                // Rounding can shift a key slightly, and the modulo joins both ends of the range:
                // key 0 with d = -1 looks up 99999999.
                auto entry = table.find((key + d + kKeyRange) % kKeyRange);
                if (entry == table.end())
                    continue;
                const auto [k, r] = entry->second;
                const double c = k * std::sqrt(static_cast<double>(r));
                const double t = c - z;
                // Keys agree only to about 1e-8, so the full values must also differ by an integer
                // to within 1e-11.
                if (std::fabs(t - std::floor(t + 0.5)) > 1e-11)
                    continue;
                // For x = (1 + √5)/2, q = 2 and s = 1 give z = 3.23606798, k = 1 and r = 5; z - c
                // is 1, so a = 1 and b = 1.
                std::int64_t a = s * static_cast<std::int64_t>(std::floor(z - c + 0.5));
                std::int64_t b = s * k;
                std::int64_t g = std::gcd(std::gcd(a, b), q);
                if (g < 2)
                    g = 1;
                return store(a / g, b / g, r, q / g, out);
            }
        }
    }
    return false;
}

} // namespace mk
