// How page scripts see the widget's slots and properties through the instance record: which name
// is a method, which of two slots of one name is called, and how texts come back.
#include "test-edition.h"

#include <cstring>
#include <vector>

namespace tivra::plugin::test {
namespace {

NPVariant string(const char* text)
{
    NPVariant value{};
    value.type = NPVariantType_String;
    value.value.stringValue = {text, std::uint32_t(std::strlen(text))};
    return value;
}

NPVariant number(std::int32_t n)
{
    NPVariant value{};
    value.type = NPVariantType_Int32;
    value.value.intValue = n;
    return value;
}

class ScriptBridgeTest : public ScriptRecordTest {
protected:
    bool hasMethod(const char* name) { return NPP_Clazz.hasMethod(object(), TableBrowser::identifier(name)); }
    bool hasProperty(const char* name) { return NPP_Clazz.hasProperty(object(), TableBrowser::identifier(name)); }

    // The call's answer and, when it gave a string, its text (freed as a browser frees it).
    std::pair<bool, QByteArray> call(const char* name, const std::vector<NPVariant>& arguments)
    {
        NPVariant result{};
        const bool called = NPP_Clazz.invoke(object(), TableBrowser::identifier(name), arguments.data(),
                                             std::uint32_t(arguments.size()), &result);
        QByteArray text;
        if (called && result.type == NPVariantType_String) {
            const NPString& s = result.value.stringValue;
            text = QByteArray(s.UTF8Characters, qsizetype(s.UTF8Length));
            TableBrowser::free(const_cast<NPUTF8*>(s.UTF8Characters));
        }
        return {called, text};
    }
};

TEST_F(ScriptBridgeTest, OfTwoSlotsOfOneNameTheLowerIsTheOneCalled)
{
    EXPECT_TRUE(hasMethod("pick"));
    EXPECT_EQ(call("pick", {string("a")}), std::make_pair(true, QByteArray("text a")));
    // The later slot taking a number is not reached: a number does not fit the text parameter.
    EXPECT_EQ(call("pick", {number(3)}).first, false);
}

TEST_F(ScriptBridgeTest, ANameThatIsASlotAndAPropertyIsAMethodOnly)
{
    EXPECT_TRUE(hasMethod("mode"));
    EXPECT_FALSE(hasProperty("mode"));
    NPVariant value{};
    EXPECT_FALSE(NPP_Clazz.getProperty(object(), TableBrowser::identifier("mode"), &value));
    EXPECT_EQ(call("mode", {}), std::make_pair(true, QByteArray("slot")));
    // A property alone stays a property; slots that are not public, and the widget's own from
    // its toolkit class, are no methods.
    EXPECT_TRUE(hasProperty("count"));
    ASSERT_TRUE(NPP_Clazz.getProperty(object(), TableBrowser::identifier("count"), &value));
    EXPECT_EQ(value.type, NPVariantType_Int32);
    EXPECT_EQ(value.value.intValue, 7);
    for (const char* name : {"count", "notForScripts", "show", "propertyMode", "setData"})
        EXPECT_FALSE(hasMethod(name)) << name;
}

TEST_F(ScriptBridgeTest, TextsComeBackWholeInTheBrowsersMemoryWithTheirLengthWithoutTheZero)
{
    for (const char* text : {"Grüße ✓", "Grüße 😀", ""}) {
        NPVariant result{};
        const NPVariant argument = string(text);
        ASSERT_TRUE(NPP_Clazz.invoke(object(), TableBrowser::identifier("echo"), &argument, 1, &result)) << text;
        ASSERT_EQ(result.type, NPVariantType_String) << text;
        const NPString& s = result.value.stringValue;
        EXPECT_EQ(s.UTF8Length, std::strlen(text)) << text;
        EXPECT_TRUE(TableBrowser::blocks().contains(const_cast<NPUTF8*>(s.UTF8Characters))) << text;
        EXPECT_EQ(std::memcmp(s.UTF8Characters, text, std::strlen(text) + 1), 0) << text;
        TableBrowser::free(const_cast<NPUTF8*>(s.UTF8Characters));
    }
}

} // namespace
} // namespace tivra::plugin::test
