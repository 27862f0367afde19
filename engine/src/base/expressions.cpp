#include "de/de.h"

namespace de {

// Expression objects come later; until then nothing is evaluated.

int evaluateExpressionToReal(const wchar_t*, sMKReal*)
{
    return 0;
}

sMKExpression* getMKExpression(sDEObject*)
{
    return nullptr;
}

} // namespace de
