// A redefinition carried out by a construction step: a tool puts the first input's relation under
// redefinition, and the second input takes the first one's place in the figure.
#include "geometry-document-fixture.h"

#include <algorithm>

namespace ui::test {
namespace {

// Points that keep a copy of every style record written to them, since the first does not outlive
// the step that gives it the last one; the replacement must be of the same class.
constexpr int watchedPoint = 7151;

class RedefinitionTest : public GeometryDocumentTest {
protected:
    void SetUp() override
    {
        GeometryDocumentTest::SetUp();
        ASSERT_TRUE(registerScripted<watchedPoint>(geometry::point3));
        answer(watchedPoint, de::id::engine_message_2136, [this](sDEObject* point, void* data) {
            written.push_back(*static_cast<DEGraphicAttributesInfo*>(data));
            return scripted().bases.at(watchedPoint)(point, de::id::engine_message_2136, data);
        });
        tool = DECreateObject(id::redefinition_tool, application, nullptr);
        first = freePoint(0, 0, 0, watchedPoint);
        second = freePoint(2, 1, 0, watchedPoint);
        DEProcessTasks(0);
        activate(tool);
    }

    static void setLayer(sDEObject* object, sDEObject* layer)
    {
        DEGraphicAttributesInfo info{};
        info.layer = layer;
        ASSERT_EQ(DEProcessMessage(object, de::id::engine_message_2136, &info), 1);
    }

    static sDEObject* layerOf(sDEObject* object)
    {
        DEGraphicAttributesInfo info{};
        EXPECT_EQ(DEProcessMessage(object, de::id::engine_message_2038, &info), 1);
        return info.layer;
    }

    sDEObject* tool = nullptr;
    sDEObject* first = nullptr;
    sDEObject* second = nullptr;
    std::vector<DEGraphicAttributesInfo> written;
};

TEST_F(RedefinitionTest, TheSecondInputTakesTheFirstOnesStyleAndTheFirstShowsNoPoint)
{
    sDEObject* firstLayer = DECreateObject(de::id::layer, documentObject, nullptr);
    sDEObject* secondLayer = DECreateObject(de::id::layer, documentObject, nullptr);
    setLayer(first, firstLayer);
    setLayer(second, secondLayer);
    sDEObject* noPointStyle = DECreateObject(de::id::object, documentObject, nullptr);
    DEAssignSpecificID(noPointStyle, DEGetStringIndex(L"no_point_style", 1));
    written.clear();

    ASSERT_EQ(click(first), 1);
    ASSERT_EQ(click(second), 2);

    EXPECT_EQ(std::ranges::count(membersOf(0), first), 0) << "the redefined input is gone";
    EXPECT_EQ(layerOf(second), firstLayer);
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written.back().flags, 1) << "only the point style is written";
    EXPECT_EQ(written.back().pointStyle, noPointStyle);
}

} // namespace
} // namespace ui::test
