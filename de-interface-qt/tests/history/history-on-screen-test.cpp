// The construction-history pane of a document window on a real display, over a history double
// whose text names two objects, one with a "parents" link, in the tag format of live texts.
#include "document/document-fixture.h"

#include "history/document-history.h"
#include "text-kernel/text-kernel.h"

#include "x-input.h"

#include <QClipboard>
#include <QDockWidget>
#include <QMimeData>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

namespace deqt::test {
namespace {

// The fixture answers the messages that a history object would receive, so the real pane runs
// against state the test holds in plain fields. Reads of the values are served from `values` and
// `family`, and writes land there and are counted. The text is built from `markup` on the first
// request for its handle and parsed again on each update, so a test that changes `markup` sees the
// new text after a refresh. The handle lives until the history's rep is destroyed.
class HistoryTest : public DocumentTest {
protected:
    static constexpr int kPointId = 7001;

    void SetUp() override
    {
        DocumentTest::SetUp();
        ASSERT_TRUE(registerScripted<id::history>(de::id::object));
        answer(id::history, id::get_history_values, [this](sDEObject*, void* data) {
            *static_cast<DEHistoryValues*>(data) = values;
            // The copied struct holds a bare pointer to the family name, so it is pointed at the
            // fixture's own string, which outlives the call, rather than at whatever buffer the
            // last writer passed.
            static_cast<DEHistoryValues*>(data)->font.family = family.c_str();
            return 1;
        });
        answer(id::history, id::set_history_values, [this](sDEObject*, void* data) {
            values = *static_cast<DEHistoryValues*>(data);
            // The name is copied because the writer's buffer may be gone by the next read; a null
            // family is kept as an empty string.
            family = values.font.family ? values.font.family : L"";
            ++valueWrites;
            return 1;
        });
        answer(id::history, de::id::get_text_handle, [this](sDEObject* history, void* data) {
            if (!text) {
                text = TKICreateText(history);
                TKITextParse(text, markup.c_str());
            }
            *static_cast<sTKHandle**>(data) = text;
            return 1;
        });
        answer(id::history, id::update_history_data, [this](sDEObject*, void*) {
            ++updates;
            // The same handle is parsed again rather than replaced, so a view that already holds
            // it shows the new markup.
            TKITextParse(text, markup.c_str());
            return 1;
        });
        answer(id::history, de::id::get_text_field, [](sDEObject*, void* data) {
            auto* field = static_cast<DEGetTextField*>(data);
            const std::wstring parents = L"<t3anchor index=7001 facet=desc kxid=9>Parent A</t3anchor>";
            // The length is in wide characters, without the terminating null.
            field->out->putString(field->out->data, parents.c_str(), int(parents.size()));
            return 1;
        });
        answer(id::history, de::id::destroy_rep, [this](sDEObject* history, void* data) {
            if (text)
                TKIDestroyText(text);
            // Clearing the pointer lets a later request for the handle build a new text instead of
            // returning the destroyed one. The base handler runs last, since this answer stands in
            // front of it.
            text = nullptr;
            return scripted().bases.at(id::history)(history, de::id::destroy_rep, data);
        });
        answer(id::document, id::mark_document_recovery_state, [this](sDEObject*, void*) {
            ++undoPoints;
            return 1;
        });
        point = DECreateObject(de::id::geometric_object, document, nullptr);
        // The ID has to equal the index in the markup's anchors, so that a pick on either anchor
        // leads to this object.
        DEAssignSpecificID(point, kPointId);
        DESetObjectStateBits(point, 1, 1);
        history = window->history();
    }

    // The window shown with the history dock beside the area.
    void showHistory()
    {
        showActive();
        int visible = 1;
        ASSERT_EQ(DEProcessMessage(windowObject, id::set_history_window_visibility, &visible), 1);
        // Visibility alone is not enough: the text handle is fetched on demand, and the tests pick
        // and scroll in that text.
        ASSERT_TRUE(QTest::qWaitFor([this] { return history->isVisible() && history->view()->text(); }));
        QTest::qWait(100);
        history->refresh();
        QTest::qWait(100);
        // Events gathered while the window was being shown are dropped, so a test starts with an
        // empty list.
        events.clear();
    }

    // Both anchors name the same object and differ in facet and kxid; the tests tell them apart by
    // the kxid, 1 for the object and 2 for the link.
    std::wstring markup = L"<t3anchor index=7001 facet=desc kxid=1>Point A</t3anchor> from "
                          L"<t3anchor index=7001 facet=parents kxid=2>parents</t3anchor>";
    // All zero until the pane writes, so a point size of 10 or a word wrap of 1 seen by a test
    // must have come through a write.
    DEHistoryValues values{};
    std::wstring family;
    sTKHandle* text = nullptr;
    int updates = 0;
    int valueWrites = 0;
    int undoPoints = 0;
    sDEObject* point = nullptr;
    DocumentHistory* history = nullptr;
};

TEST_F(HistoryTest, ANewDocumentGetsAHistoryWithDefaultValuesWhenThePaneIsShown)
{
    // Starting from -1 shows that the 0 checked below was really written by the message.
    int visible = -1;
    EXPECT_EQ(DEProcessMessage(windowObject, id::get_history_window_visibility, &visible), 1);
    EXPECT_EQ(visible, 0);
    // Nothing may be written before the pane is shown: the defaults belong to the first showing.
    EXPECT_EQ(valueWrites, 0);
    showHistory();
    EXPECT_EQ(DEProcessMessage(windowObject, id::get_history_window_visibility, &visible), 1);
    EXPECT_EQ(visible, 1);
    EXPECT_EQ(window->historyDock()->objectName(), QStringLiteral("histo-dock"));
    EXPECT_EQ(values.syntheticFilter, 0);
    EXPECT_EQ(values.hiddenFilter, 0);
    EXPECT_EQ(values.shortDesc, 0);
    EXPECT_EQ(family, L"Helvetica");
    EXPECT_EQ(values.font.point, 10);
    EXPECT_EQ(values.font.style, 0);
    EXPECT_EQ(values.wordwrap, 1);
    // The document holds the history through a reference member named `history_data`, not
    // directly, so it is dereferenced before it is compared with the one on view.
    sDEObject* reference = DEGetMemberByID(document, DEGetStringIndex(L"history_data", 0));
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(DEDereference(reference), history->view()->history());

    // Refreshing the window rebuilds the text.
    const int before = updates;
    DEProcessMessage(windowObject, id::refresh_window, nullptr);
    EXPECT_EQ(updates, before + 1);
    // Without a value to read, the message is refused with -1.
    EXPECT_EQ(DEProcessMessage(windowObject, id::set_history_window_visibility, nullptr), -1);
}

TEST_F(HistoryTest, PointerOverObjectsAndParentsLinksBecomesInputOfTheDocument)
{
    showHistory();
    DocumentHistoryView* view = history->view();
    int element = 0, facet = 0, anchor = 0;
    // Find a point of each anchor on the drawn text.
    QPoint overPoint(-1, -1), overParents(-1, -1);
    // A coarse scan of every second pixel, which ends once both anchors are found. A negative x
    // means not found yet, so the first hit in the leftmost column is kept for each.
    for (int x = 1; x < view->width() && (overPoint.x() < 0 || overParents.x() < 0); x += 2)
        for (int y = 1; y < 30; y += 2)
            if (TKIPickTextElement(view->text(), x, y, &element, &facet, &anchor) > 0) {
                if (anchor == 1 && overPoint.x() < 0)
                    overPoint = {x, y};
                if (anchor == 2 && overParents.x() < 0)
                    overParents = {x, y};
            }
    ASSERT_GE(overPoint.x(), 0);
    ASSERT_GE(overParents.x(), 0);

    std::vector<int> kinds;
    std::vector<std::vector<std::pair<int, sDEObject*>>> picks;
    answer(id::document, id::process_input_event, [&](sDEObject*, void* data) {
        auto* event = static_cast<DEInputEvent*>(data);
        kinds.push_back(event->kind);
        std::vector<std::pair<int, sDEObject*>> entries;
        if (event->pickVector)
            for (int i = 0; i < event->pickVector->n; ++i)
                entries.emplace_back(event->pickVector->entries[i].kind, event->pickVector->entries[i].objects[0]);
        // Pushed even when the event has no pick vector, so that `picks` and `kinds` stay in step
        // and one index serves both.
        picks.push_back(entries);
        return 1;
    });
    // From the empty end of the line, where moves are plain moves, onto the link and within it.
    xinput::moveTo(view->mapToGlobal(QPoint(view->width() - 3, overParents.y())));
    QTest::qWait(50);
    // Cleared after the wait, so that the move to the starting place is not counted.
    kinds.clear();
    xinput::moveTo(view->mapToGlobal(overParents));
    xinput::moveTo(view->mapToGlobal(overParents + QPoint(1, 0)));
    // Two moves, but one event: moving by a pixel within the link must not send another.
    EXPECT_EQ(kinds, std::vector<int>{0});
    EXPECT_EQ(view->specialPickId(), 2);
    EXPECT_EQ(view->cursor().shape(), Qt::PointingHandCursor);

    kinds.clear();
    picks.clear();
    xinput::click(view->mapToGlobal(overPoint));
    ASSERT_FALSE(kinds.empty());
    // The move onto the object may send events of its own before the click, so the click is
    // searched for by its kind rather than taken as the first.
    const auto click = std::find(kinds.begin(), kinds.end(), 1);
    ASSERT_NE(click, kinds.end());
    const auto& entries = picks[std::size_t(click - kinds.begin())];
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0], std::make_pair(28, point));
    // Leaving the link for the object has to reset the special pick.
    EXPECT_EQ(view->specialPickId(), -1);

    // A release on the parents link opens the popup of the parents, which runs until closed.
    bool popupShown = false;
    // The popup must be closed while it is running, so a timer started before the click looks for
    // it. The wait below then needs both that it was seen and that the view has let go of it.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        DocumentHistoryPopup* popup = view->popup();
        if (popup && popup->isVisible()) {
            popupShown = true;
            popup->close();
        }
    });
    poll.start(50);
    xinput::click(view->mapToGlobal(overParents));
    EXPECT_TRUE(QTest::qWaitFor([&] { return popupShown && !view->popup(); }, 20000));
    poll.stop();
}

TEST_F(HistoryTest, TheContextMenuSwitchesOptionsAndCopiesTheText)
{
    showHistory();
    QStringList items;
    bool hiddenChecked = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        QMenu* menu = history->contextMenu();
        if (!menu || !menu->isVisible())
            return;
        EXPECT_EQ(menu->objectName(), QStringLiteral("doc_history_menu"));
        for (QAction* action : menu->actions())
            items.append(action->isSeparator() ? QStringLiteral("|") : action->text());
        // Separators count as actions, so index 2 is the show-hidden entry. Its check mark is the
        // inverse of the filter: with `hiddenFilter` at 0, hidden objects are shown and the entry
        // is checked.
        hiddenChecked = menu->actions()[2]->isChecked();
        menu->close();
    });
    poll.start(50);
    // Below the text: empty.
    xinput::click(history->mapToGlobal(QPoint(history->width() / 2, history->height() - 10)), 3);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !items.isEmpty() && !history->contextMenu(); }, 20000));
    poll.stop();
    EXPECT_EQ(items, QStringList({"te_font_menu_string", "|", "view_show_hidden_string", "history_synthetic_menu_string", "|",
                                  "history_copy_menu_string", "history_print_menu_string"}));
    EXPECT_TRUE(hiddenChecked);

    const int points = undoPoints;
    history->slotShowHidden();
    EXPECT_EQ(values.hiddenFilter, 1);
    history->slotShowHidden();
    EXPECT_EQ(values.hiddenFilter, 0);
    // Each switch marks one undo point, including the one that returns to the old value.
    EXPECT_EQ(undoPoints, points + 2);

    history->slotCopy();
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->hasFormat("text/plain"));
    EXPECT_TRUE(copied->hasFormat("application/x-qrichtext"));
    EXPECT_TRUE(copied->text().contains("Point A"));
}

TEST_F(HistoryTest, TheScrollBarAppearsOnlyForATallerTextWithItsStepByThePaneHeight)
{
    showHistory();
    // Much taller than the pane.
    markup.clear();
    for (int i = 0; i < 200; ++i)
        markup += L"line " + std::to_wstring(i) + L"<br>";
    window->resize(700, 600);
    QTest::qWait(200);
    history->refresh();
    QScrollBar* bar = history->scrollBar();
    EXPECT_TRUE(bar->isVisible());
    // Integer division makes the two branches meet: 371 / 12 is already 30, and 372 / 12 is the
    // first to give 31.
    EXPECT_EQ(bar->singleStep(), history->height() > 371 ? history->height() / 12 : 30);
    bar->setValue(bar->maximum());
    EXPECT_EQ(history->view()->scrollOffset(), bar->maximum());

    markup = L"short";
    history->refresh();
    EXPECT_FALSE(bar->isVisible());
    // The offset stood at the old maximum; it must return to 0, or the short text would be
    // scrolled out of view.
    EXPECT_EQ(history->view()->scrollOffset(), 0);
}

TEST_F(HistoryTest, ThePanesHeightSetsTheLineStepAndOnePixelTooTallScrollsByOne)
{
    markup.clear();
    for (int i = 0; i < 100; ++i)
        markup += L"line " + std::to_wstring(i) + L"<br>";
    // A pane without a parent takes exactly the height it is given, with no dock or window layout
    // to change it.
    DocumentHistory pane(nullptr);
    pane.setDocument(document);
    // 600 / 12 gives 50, while 371 and 372 lie on either side of the limit and give 30 and 31.
    for (const auto& [height, step] : {std::pair{600, 50}, std::pair{371, 30}, std::pair{372, 31}}) {
        pane.resize(220, height);
        pane.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
        pane.refresh();
        EXPECT_TRUE(pane.scrollBar()->isVisible()) << height;
        EXPECT_EQ(pane.scrollBar()->singleStep(), step) << height;
    }
    // A text exactly one pixel taller than the pane.
    markup = L"one<br>two<br>three";
    pane.resize(220, 300);
    pane.refresh();
    // With no scroll bar needed, the view's height is taken as the height of the text, so a pane
    // one pixel shorter must give a range of 0 to 1.
    const int textHeight = pane.view()->height();
    ASSERT_FALSE(pane.scrollBar()->isVisible());
    pane.resize(220, textHeight - 1);
    QTest::qWait(50);
    pane.refresh();
    EXPECT_TRUE(pane.scrollBar()->isVisible());
    EXPECT_EQ(pane.scrollBar()->minimum(), 0);
    EXPECT_EQ(pane.scrollBar()->maximum(), 1);
    pane.setDocument(nullptr);
}

TEST(HistoryPrintTest, ATextTwoAndAHalfBodiesTallPrintsOnThreeNumberedPages)
{
    QTemporaryDir folder;
    const QString pdf = folder.filePath("history.pdf");
    QPdfWriter writer(pdf);
    // Resolution and page size are set before the painter starts and before the width and height
    // are read, since those are in device pixels and depend on both.
    writer.setResolution(1200);
    writer.setPageSize(QPageSize(QPageSize::Letter));
    QPainter painter(&writer);
    const QRect page(0, 0, writer.width(), writer.height());
    // The product is 944.88, and the cast cuts it to 944 rather than rounding.
    const int margin = int(1200 * 0.7874015748031495);
    EXPECT_EQ(margin, 944);
    const int body = page.height() - 2 * margin;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(10);
    // Lines enough for two and a half bodies.
    const int lineHeight = QFontMetrics(font, &writer).lineSpacing();
    QString html;
    // Multiplying before dividing keeps the half body. With a body of 1000 and lines of 30, this
    // gives 2500 / 30 = 83 lines, 2490 tall: two full pages and part of a third.
    for (int i = 0; i < body * 5 / 2 / lineHeight; ++i)
        html += QStringLiteral("line %1<br>").arg(i);
    EXPECT_EQ(printHistoryText(painter, page, 1200, html, font), 3);
    // Ending the painter finishes the PDF, which must be complete before another program reads it.
    painter.end();
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {"-layout", pdf, "-"});
    text.waitForFinished(20000);
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    // pdftotext ends each page with a form feed, so the empty piece after the last one is skipped.
    const QStringList pages = printed.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(pages[i].trimmed().endsWith(QString::number(i + 1))) << pages[i].right(40).toStdString();
}

// The print reads the history's own tags with its style sheet: an exponent is raised, a live
// element is blue and underlined, other text black.
TEST(HistoryPrintTest, TheHistorysTagsPrintWithTheirLook)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(20);
    struct Ink {
        QRect any;
        QRect blue;
    };
    // Draws the markup on a white page and returns the bounding boxes of all dark pixels and of
    // the blue ones among them.
    auto printed = [&](const QString& markup) {
        QImage page(600, 400, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        EXPECT_EQ(printHistoryText(painter, page.rect(), 96, markup, font), 1);
        painter.end();
        Ink ink;
        // Above the page number, inside the body.
        for (int y = 75; y < 200; ++y)
            for (int x = 75; x < 525; ++x) {
                const QColor c = page.pixelColor(x, y);
                // Skips the background and the palest edges of smoothed letters; pure blue has a
                // lightness of about 127 and stays in.
                if (c.lightness() > 200)
                    continue;
                ink.any |= QRect(x, y, 1, 1);
                // Black and grey fail this test, as 0 > 0 and 100 > 200 are false, while pure blue
                // passes with 255 > 0.
                if (c.blue() > 2 * std::max(c.red(), c.green()))
                    ink.blue |= QRect(x, y, 1, 1);
            }
        return ink;
    };
    const Ink plain = printed(QStringLiteral("xx"));
    const Ink raised = printed(QStringLiteral("<ts3exp>xx</ts3exp>"));
    ASSERT_FALSE(plain.any.isEmpty());
    ASSERT_FALSE(raised.any.isEmpty());
    // y grows downwards, so a smaller bottom means the exponent sits higher than the same letters
    // in plain text.
    EXPECT_LT(raised.any.bottom(), plain.any.bottom());
    EXPECT_TRUE(plain.blue.isEmpty());
    const Ink live = printed(QStringLiteral("<a name=\"kxid=1 \">xx</a>"));
    ASSERT_FALSE(live.blue.isEmpty());
    // The underline runs below the letters.
    EXPECT_GT(live.blue.bottom(), plain.any.bottom());
}

TEST_F(HistoryTest, TheDockKeepsItsPlaceAndHiddenStateInTheSettings)
{
    showHistory();
    // The application's settings stand for the document's.
    EXPECT_EQ(history->serialize(application), 1);
    EXPECT_TRUE(settings.count(L"history_window/width"));
    int hidden = 0;
    // Hidden after the settings were written, so the dock can be visible again below only if
    // parsing restores the stored state.
    DEProcessMessage(windowObject, id::set_history_window_visibility, &hidden);
    EXPECT_FALSE(window->historyDock()->isVisible());
    EXPECT_EQ(history->parse(application), 1);
    EXPECT_TRUE(window->historyDock()->isVisible());
}

} // namespace
} // namespace deqt::test
