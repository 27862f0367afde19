// Each place where an id goes, a listed id written as a number in it: constants the file passes as
// ids (lines 6, 7), a case label (12), both sides of a comparison (15), a test's comparison (17) and
// id arguments (18, 19).
#include "de/de.h"

constexpr int kDocument = 6033;
constexpr int kPoint{5183};

int proc(sDEObject* object, int messageId, void* data)
{
    switch (messageId) {
    case 6033:
        return 1;
    }
    if (messageId == 5183 || 5158 != DEGetClass(object))
        return 0;
    EXPECT_EQ(DEGetClass(object), 5183);
    DESetAttribute(object, 5158, 1, nullptr);
    DELookupAttributeElement(object, 5158, 0, 1, 5183);
    DECreateObject(kDocument, nullptr, nullptr);
    return DEIsA(object, kPoint);
}
