// The online edition in the test's own process: its first widget starts the engine with the
// edition's classes and makes the application's pictures resolvable by name for its texts; its
// last widget ends both.
#include "table-browser.h"

#include "app-instance.h"
#include "ids.h"

#include "interface-qt/picture-resolver.h"

#include <QImage>

namespace tivra::plugin::test {
namespace {

class OnlineStartUpTest : public PluginLayerTest {
protected:
    void SetUp() override
    {
        PluginLayerTest::SetUp();
        Tivra3Instance::setApplicationDir(QStringLiteral(TIVRA_APPLICATION_FOLDER));
    }

    static bool resolvesPictures()
    {
        return deqt::PictureResolver::find(QStringLiteral("plugin_splash_bitmap")).typeId() == QMetaType::QImage;
    }
};

TEST_F(OnlineStartUpTest, TheFirstWidgetStartsTheEngineWithTheEditionsClassesAndPicturesAndTheLastEndsThem)
{
    EXPECT_FALSE(resolvesPictures());
    _NPInstance* first = makeRecord();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(Tivra3Instance::application(), nullptr);
    EXPECT_TRUE(resolvesPictures());
    for (int classId : {id::application, id::document_window, id::application_window})
        EXPECT_NE(DEGetClassMessageProc(classId), nullptr) << classId;

    _NPInstance* second = makeRecord();
    deallocate(first);
    EXPECT_NE(Tivra3Instance::application(), nullptr);
    EXPECT_TRUE(resolvesPictures());
    deallocate(second);
    EXPECT_EQ(Tivra3Instance::application(), nullptr);
    EXPECT_FALSE(resolvesPictures());
}

} // namespace
} // namespace tivra::plugin::test
