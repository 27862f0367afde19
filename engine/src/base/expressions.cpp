/*
 * Asks an expression object for its kernel handle by message, answering null for other classes or
 * an unsuccessful message.
 */
#include "de/de.h"

namespace de {

sMKExpression* getMKExpression(sDEObject* expression)
{
    sMKExpression* compiled = nullptr;
    if (!expression || DEIsA(expression, id::expression) <= 0
        || DEProcessMessage(expression, id::get_kernel_handle, &compiled) != 1)
        return nullptr;
    return compiled;
}

} // namespace de
