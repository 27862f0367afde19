// How the standard edition's widget fits the document to the plug-in's area: the view nearest the
// top left alone, at the zoom that fits it when asked for zoom 0, else at the zoom asked.
#include "table-browser.h"

#include "ids.h"
#include "standard/tivra3-plugin-doc.h"

#include "de/de-records.h"

#include <QFile>

#include <dlfcn.h>

namespace tivra::plugin::test {
namespace {

// Mesa's software driver, kept loaded: unloaded at the end of a process, it takes with it the
// only pointers to blocks it still holds, and the leak check would blame them.
[[maybe_unused]] const bool kDriverKept = dlopen(TIVRA_SOFTWARE_GL_DRIVER, RTLD_NOW | RTLD_NODELETE) != nullptr;

class StandardFitTest : public PluginLayerTest {
protected:
    void SetUp() override
    {
        PluginLayerTest::SetUp();
        Tivra3Instance::setApplicationDir(QStringLiteral(TIVRA_APPLICATION_FOLDER));
        _NPInstance* record = makeRecord();
        ASSERT_NE(record, nullptr);
        widget = static_cast<Tivra3PluginDoc*>(record->widget);
        widget->resize(400, 300);
        QFile file(QStringLiteral(TIVRA_APPLICATION_FOLDER "/templates/Empty.kx3"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        widget->setData(QString::fromUtf8(file.readAll()));
        ASSERT_NE(widget->document(), nullptr);
        ASSERT_NE(widget->documentWidget(), nullptr);
    }

    DEDocumentValues values()
    {
        DEDocumentValues v{};
        EXPECT_EQ(DEProcessMessage(widget->document(), id::get_document_values, &v), 1);
        return v;
    }

    Tivra3PluginDoc* widget = nullptr;
};

TEST_F(StandardFitTest, ZoomZeroFitsTheViewAndAnyOtherZoomIsTakenAsGiven)
{
    struct Case {
        double zoom;
        int layoutMode;
    };
    for (const Case c : {Case{1.0, 4}, Case{0.0, 7}, Case{2.5, 4}}) {
        widget->fitToView(c.zoom);
        const DEDocumentValues v = values();
        EXPECT_EQ(v.layoutMode, c.layoutMode) << c.zoom;
        EXPECT_NE(v.fitView, nullptr) << c.zoom;
        EXPECT_EQ(v.fitPage, nullptr) << c.zoom;
        if (c.zoom != 0.0) {
            EXPECT_EQ(v.displayScale, c.zoom);
        } else {
            EXPECT_GT(v.displayScale, 0.0);
        }
    }
}

} // namespace
} // namespace tivra::plugin::test
