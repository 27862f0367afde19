// The embed arguments as the instance reads them by name.
#include "table-browser.h"

#include "plugin/qnp-instance.h"

namespace tivra::plugin::test {
namespace {

// Adds nothing, so the test sees the base class's own reading of the arguments.
class PlainInstance : public QNPInstance {};

TEST(QNPInstanceTest, ArgumentsAreFoundByNameIgnoringCaseTheFirstOfTwoWinsAndNoValueIsEmpty)
{
    _NPInstance record;
    record.argn = {QStringLiteral("url"), QStringLiteral("data"), QStringLiteral("Src"), QStringLiteral("SRC")};
    record.argv = {QStringLiteral("http://example.org/a.kx3"), QString(), QStringLiteral("a.kx3"),
                   QStringLiteral("b.kx3")};
    record.argc = std::int16_t(record.argn.size());
    // The constructor takes no record, so it is handed over here, before the instance is made.
    next_pi = &record;
    PlainInstance instance;
    struct Case {
        const char* name;
        QString value;
        bool isNull;
    };
    // Src stands before SRC, so src gives a.kx3. data is present without a value and reads as
    // empty, while width is absent and reads as null.
    const Case cases[] = {
        {"URL", QStringLiteral("http://example.org/a.kx3"), false},
        {"data", QStringLiteral(""), false},
        {"src", QStringLiteral("a.kx3"), false},
        {"width", QString(), true},
    };
    for (const Case& c : cases) {
        const QString value = instance.arg(c.name);
        EXPECT_EQ(value, c.value) << c.name;
        // A null QString equals an empty one, so only this check tells them apart.
        EXPECT_EQ(value.isNull(), c.isNull) << c.name;
    }
}

} // namespace
} // namespace tivra::plugin::test
