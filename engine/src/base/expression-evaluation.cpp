#include "de/de.h"

namespace de {

int evaluateExpressionToReal(const wchar_t* text, sMKReal* real)
{
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (!mk || !real)
        return -1;
    if (!text)
        return 0;
    sMKExpression* expression = mk->CreateExpression();
    if (!expression)
        return -1;
    // A variable has no value here, so an expression that names one cannot be evaluated.
    int units[3] = {};
    int answer = mk->InitializeExpression(expression, text) == 1 && mk->GetNumberOfVariables(expression) == 0
            && mk->EvaluateExpression(expression, real, units) == 1
        ? 1
        : 0;
    mk->DestroyExpression(expression);
    return answer;
}

} // namespace de
