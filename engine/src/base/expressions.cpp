#include "de/de.h"

namespace de {

// Expression objects come later; until then no object holds a parsed expression.
sMKExpression* getMKExpression(sDEObject*)
{
    return nullptr;
}

} // namespace de
