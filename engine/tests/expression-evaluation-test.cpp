/*
 * Evaluates plain texts straight into a kernel real and checks the answer code beside the stored
 * number, first on the engine the fixture starts and then without it.
 */
#include "engine-fixture.h"

namespace de::test {
namespace {

using ExpressionEvaluationTest = EngineTest;

TEST_F(ExpressionEvaluationTest, TextWithoutVariablesEvaluatesIntoTheReal)
{
    const DEMathKernel* mk = DEGetMathKernelInstance();
    ASSERT_NE(mk, nullptr);
    sMKReal* real = mk->CreateReal();
    struct Case {
        const wchar_t* text;
        int answer;
        double value;
    };
    const Case cases[] = {
        {L"1+2*3", 1, 7}, {L"sqrt(2)*sqrt(2)", 1, 2}, {L"-1.5", 1, -1.5},
        {L"x+1", 0, 0}, {L"1+", 0, 0}, {L"", 0, 0}, {nullptr, 0, 0},
    };
    for (const auto& c : cases) {
        // Zeroing the shared real keeps one case's number from passing for the next one's, as with
        // the 2 after sqrt(2)*sqrt(2).
        ASSERT_EQ(mk->SetRealDoubleValue(0, real), 0);
        EXPECT_EQ(evaluateExpressionToReal(c.text, real), c.answer) << (c.text ? c.text : L"(null)");
        double value = -99;
        ASSERT_EQ(mk->GetRealDoubleValue(real, &value), 0);
        if (c.answer == 1) {
            EXPECT_NEAR(value, c.value, 1e-12) << c.text;
        }
    }
    EXPECT_EQ(evaluateExpressionToReal(L"1", nullptr), -1);
    mk->DestroyReal(real);
}

// Plain TEST skips the fixture, so no DEInitialize runs here.
TEST(ExpressionEvaluation, NeedsARunningEngine)
{
    EXPECT_EQ(evaluateExpressionToReal(L"1", nullptr), -1);
}

} // namespace
} // namespace de::test
