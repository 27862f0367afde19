// How either edition lays out the document it shows, read from the engine's document behind the
// rendering area: the online edition fits the page that comes first by number, the standard edition
// the view nearest the top left of the first page holding a view; and the online window answers a
// contextual menu without a menu as failed.
#include "plugin-fixture.h"

#include "de/de-records.h"
#include "interface-qt/document-rendering-area.h"
#include "ids.h"

#include <cstdlib>
#include <vector>

namespace testbrowser {
namespace {

namespace id = tivra::id;

class LayoutTest : public PluginTest {
protected:
    // The template's page and view with two more views on it, small and above the first, numbered
    // 2, and after it in the file a page without views numbered 1.
    static QByteArray twoPageDocument();

    // The rendering area of the document streamed as "data"; the area's class lives in the loaded
    // library, its accessors used here are inline.
    deqt::DocumentRenderingArea* load()
    {
        Instance* instance = embed({{"data", "document.kx3"}});
        browser->stream(instance, StreamChunks{twoPageDocument()});
        Browser::processEvents(50);
        return static_cast<deqt::DocumentRenderingArea*>(descendantOf(pluginWidget(), "deqt::DocumentRenderingArea"));
    }

    // The zoom asked as 0.0 became the one that fits the laid-out workspace to the area: as wide or
    // as high as the area (within rounding), and no larger along the other side.
    static ::testing::AssertionResult fitsTheArea(deqt::DocumentRenderingArea* area, const DEDocumentValues& values)
    {
        const QSize full = area->getFullSize();
        const QSize shown = area->size();
        if (values.displayScale <= 0.0 || values.displayScale != area->getZoomFactor())
            return ::testing::AssertionFailure() << "zoom " << values.displayScale;
        const bool wide = std::abs(full.width() - shown.width()) <= 1 && full.height() <= shown.height() + 1;
        const bool high = std::abs(full.height() - shown.height()) <= 1 && full.width() <= shown.width() + 1;
        if (!wide && !high)
            return ::testing::AssertionFailure() << "workspace " << full.width() << " x " << full.height()
                                                 << " in an area " << shown.width() << " x " << shown.height();
        return ::testing::AssertionSuccess();
    }
};

QByteArray LayoutTest::twoPageDocument()
{
    QByteArray text = emptyDocument();
    const qsizetype pageStart = text.indexOf("<page>");
    const qsizetype pageEnd = text.indexOf("</page>") + qsizetype(sizeof("</page>") - 1);
    const qsizetype viewStart = text.indexOf("<gview3>");
    const qsizetype viewEnd = text.indexOf("</gview3>") + qsizetype(sizeof("</gview3>") - 1);
    EXPECT_TRUE(pageStart >= 0 && pageStart < pageEnd && pageEnd < viewStart && viewStart < viewEnd);
    QByteArray view = text.mid(viewStart, viewEnd - viewStart);
    auto placed = [&](const char* id, const char* x) {
        QByteArray copy = view;
        copy.replace("<object_id>#1</object_id>", QByteArray("<object_id>") + id + "</object_id>");
        copy.replace("<x>1.000</x>", QByteArray("<x>") + x + "</x>");
        copy.replace("<y>1.000</y>", "<y>0.500</y>");
        copy.replace("<width>19.000</width>", "<width>3.000</width>");
        copy.replace("<height>15.000</height>", "<height>3.000</height>");
        return copy;
    };
    QByteArray page = text.mid(pageStart, pageEnd - pageStart);
    QByteArray emptyPage = page;
    emptyPage.replace("<object_id>#9</object_id>", "<object_id>#12</object_id>\n    <number>1</number>");
    emptyPage.replace("<object_attributes>\n      <views>#1</views>\n    </object_attributes>", "");
    EXPECT_FALSE(emptyPage.contains("views"));
    page.replace("<object_id>#9</object_id>", "<object_id>#9</object_id>\n    <number>2</number>");
    page.replace("<views>#1</views>", "<views>#1 #10 #11</views>");
    text.insert(viewEnd, "\n" + placed("#10", "8.000") + "\n" + placed("#11", "2.000"));
    text.replace(pageStart, pageEnd - pageStart, page + "\n" + emptyPage);
    return text;
}

int collect(void* data, sDEObject* object)
{
    static_cast<std::vector<sDEObject*>*>(data)->push_back(object);
    return 1;
}

std::vector<sDEObject*> members(sDEObject* owner, int classId)
{
    std::vector<sDEObject*> found;
    sDEObjectStream stream{collect, &found};
    DEGetMembersMatchingClass(owner, classId, &stream);
    return found;
}

DEDocumentValues documentValues(sDEObject* document)
{
    DEDocumentValues values{};
    EXPECT_EQ(DEProcessMessage(document, id::get_document_values, &values), 1);
    return values;
}

class StandardLayoutTest : public LayoutTest {};

TEST_F(StandardLayoutTest, TheViewNearestTheTopLeftOfTheFirstPageWithAViewIsFittedAlone)
{
    deqt::DocumentRenderingArea* area = load();
    ASSERT_NE(area, nullptr);
    sDEObject* document = area->document();
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(members(document, id::page).size(), 2u);
    const DEDocumentValues values = documentValues(document);
    EXPECT_EQ(values.layoutMode, 7);
    EXPECT_TRUE(fitsTheArea(area, values));
    EXPECT_EQ(values.fitPage, nullptr);
    ASSERT_NE(values.fitView, nullptr);
    DEViewValues view{};
    ASSERT_EQ(DEProcessMessage(values.fitView, id::get_view_values, &view), 1);
    EXPECT_DOUBLE_EQ(view.x, 2.0);
    EXPECT_DOUBLE_EQ(view.y, 0.5);
}

class OnlineLayoutTest : public LayoutTest {
protected:
    QString library() const override { return QStringLiteral(TIVRA_PLUGIN_ONLINE); }
};

TEST_F(OnlineLayoutTest, ThePageFirstByNumberIsFittedAloneToTheArea)
{
    deqt::DocumentRenderingArea* area = load();
    ASSERT_NE(area, nullptr);
    ASSERT_NE(area->document(), nullptr);
    const DEDocumentValues values = documentValues(area->document());
    EXPECT_EQ(values.layoutMode, 7);
    EXPECT_TRUE(fitsTheArea(area, values));
    EXPECT_EQ(values.fitView, nullptr);
    ASSERT_NE(values.fitPage, nullptr);
    DEPageInfo page{};
    ASSERT_GE(DEProcessMessage(values.fitPage, id::get_page_info, &page), 0);
    EXPECT_EQ(page.number, 1);
}

TEST_F(OnlineLayoutTest, AContextualMenuWithoutAMenuFails)
{
    deqt::DocumentRenderingArea* area = load();
    ASSERT_NE(area, nullptr);
    const std::vector<sDEObject*> windows = members(area->document(), id::document_window);
    ASSERT_EQ(windows.size(), 1u);
    DEContextMenu request{10, 10, nullptr};
    EXPECT_EQ(DEProcessMessage(windows.front(), id::popup_context_menu, &request), -1);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

} // namespace
} // namespace testbrowser
