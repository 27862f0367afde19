// Recognition of a double as an exact value (a + b·√r)/q, which lets coordinates be shown as
// fractions and surds.
#pragma once

#include <map>

#include "kx3mk/mk-core.h"

namespace mk {

// The number multiplier·√radicand.
struct approx_value_t {
    int multiplier;
    int radicand;
};

// Keyed by approxKey of the value k·√r for r in 2, 3, 5, 6, 10, 15 and k in 1..99.
using ApproxTable = std::map<int, approx_value_t>;

// Built by the library start, freed by its stop; null while the library is stopped.
extern ApproxTable* gApproxTable;

// The fractional part of x in units of 10^-8, rounded: 0 to 10^8. x must be finite and small
// enough for its floor to be exact.
int approxKey(double x);

void initRealApproxTable();
void freeRealApproxTable();

// Fills the record and answers true when x is recognised; otherwise leaves it as it was.
// Needs the table.
bool getRealApprox(double x, MKRealApproximation& approximation);

} // namespace mk
