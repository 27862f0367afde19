// The font dialog on a virtual display, run through the engine and answered with the pointer
// and the keyboard of the X server.
#include "interface-qt-fixture.h"
#include "dialogs/modal-answer.h"
#include "x-input.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QListView>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include <array>

namespace deqt::test {
namespace {

// Each test fills a record, runs the dialog on it through run() and then compares the record. The
// static helpers act inside the answer, while the modal call is still running.
class FontDialogTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        window = creationWindow([this] { return &parent; });
        dialog = DECreateObject(id::font_dialog, application, window);
        ASSERT_NE(dialog, nullptr);
        parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    }

    void TearDown() override
    {
        // Destroyed before the console is checked, so an error reported during destruction fails
        // the test too.
        DEDestroyObject(dialog);
        // Neither the dialog nor the window class beneath it found a fault on the way.
        EXPECT_TRUE(console.errors().empty());
        LibraryTest::TearDown();
    }

    // Blocks until the dialog closes, so data and whatever the answer captures by reference stay
    // alive throughout. Every dialog answered this way is also checked to belong to the fixture's
    // window.
    int run(DEFontDialogData& data, const std::function<void(QFontDialog*)>& answer)
    {
        return answerModal<QFontDialog>([&] { return DEProcessMessage(dialog, id::run_modal_dialog, &data); },
                                        [&](QFontDialog* shown) {
                                            EXPECT_EQ(shown->parentWidget(), &parent);
                                            answer(shown);
                                        });
    }

    // Clicks the row with the text in whichever of the dialog's lists holds it.
    static void pick(QFontDialog* shown, const QString& text)
    {
        for (QListView* list : shown->findChildren<QListView*>()) {
            // Qt::MatchFixedString compares the whole text without regard to case, so "20" cannot
            // hit a longer entry that merely contains it. The search starts at row 0 and stops at
            // one hit.
            const QModelIndexList found = list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, text, 1,
                                                               Qt::MatchFixedString);
            if (found.isEmpty())
                continue;
            // A row outside the visible part has a rectangle outside the viewport, and a click
            // there would miss the list.
            list->scrollTo(found.first());
            xinput::click(list->viewport()->mapToGlobal(list->visualRect(found.first()).center()));
            return;
        }
        // The failure is recorded but the answer carries on, so a following clickOk can still
        // close the dialog.
        ADD_FAILURE() << "no list holds " << text.toStdString();
    }

    static void check(QFontDialog* shown, const QString& text)
    {
        for (QCheckBox* box : shown->findChildren<QCheckBox*>()) {
            // The ampersand that marks a shortcut is part of the button's text and has to go
            // before comparing.
            if (box->text().remove(QLatin1Char('&')) == text) {
                // On the box itself: the widget reaches further right than what takes clicks.
                const int indicator = box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box);
                // With an indicator 16 pixels wide, the click lands at x = 16 / 2 + 1 = 9, halfway
                // down the widget.
                xinput::click(box->mapToGlobal(QPoint(indicator / 2 + 1, box->height() / 2)));
                return;
            }
        }
        ADD_FAILURE() << "no check box " << text.toStdString();
    }

    static void clickOk(QFontDialog* shown)
    {
        QPushButton* ok = shown->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        xinput::click(ok->mapToGlobal(ok->rect().center()));
    }

    QWidget parent;
    sDEObject* window = nullptr;
    sDEObject* dialog = nullptr;
};

TEST_F(FontDialogTest, OkWritesTheChosenFamilySizeAndStyle)
{
    std::array<wchar_t, 64> family{};
    std::wcscpy(family.data(), L"DejaVu Sans");
    // The last field is the buffer's capacity in wchar_t elements, 64 here, not in bytes.
    DEFontDialogData data{family.data(), 12, 0, int(family.size())};
    const int status = run(data, [](QFontDialog* shown) {
        // The family goes first, because the style and size lists are filled for the family
        // selected.
        pick(shown, "DejaVu Serif");
        pick(shown, "Bold Italic");
        pick(shown, "20");
        check(shown, "Underline");
        check(shown, "Strikeout");
        clickOk(shown);
    });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(std::wstring(family.data()), L"DejaVu Serif");
    EXPECT_EQ(data.pointSize, 20);
    // Bold, italic, underline and strikeout are all chosen, so all four bits are set: 1 + 2 + 4 +
    // 8 = 15.
    EXPECT_EQ(data.style, 1 | 2 | 4 | 8);
    EXPECT_EQ(data.familySize, int(family.size()));
}

TEST_F(FontDialogTest, AFamilyLongerThanTheBufferIsCutAndTerminated)
{
    std::array<wchar_t, 8> family{};
    // Over a zeroed buffer a missing terminator would go unnoticed. After "Dej" and its terminator
    // are copied in, the last four elements still hold '#'.
    family.fill(L'#');
    std::wcscpy(family.data(), L"Dej");
    // Seven characters and the terminator fit.
    DEFontDialogData data{family.data(), 10, 1, 8};
    const int status = run(data, [](QFontDialog* shown) {
        pick(shown, "DejaVu Serif");
        pick(shown, "Book");
        clickOk(shown);
    });
    EXPECT_EQ(status, 1);
    // "DejaVu Serif" has twelve characters; the first seven end with the space, and the eighth
    // element takes the terminator.
    EXPECT_EQ(std::wstring(family.data()), L"DejaVu ");
    EXPECT_EQ(data.pointSize, 10);
    EXPECT_EQ(data.style, 0);
}

TEST_F(FontDialogTest, WithoutASizeTheDialogOffersTheDefaultFontAndOkWritesWhatItShows)
{
    std::array<wchar_t, 64> family{};
    std::wcscpy(family.data(), L"DejaVu Serif");
    // Size 0 means no size is given. The style 2 passed along is not taken up either: the font
    // offered is not italic, and 0 comes back.
    DEFontDialogData data{family.data(), 0, 2, int(family.size())};
    QFont offered;
    const int status = run(data, [&](QFontDialog* shown) {
        // Read before OK is clicked, as the dialog is gone once run() returns.
        offered = shown->currentFont();
        clickOk(shown);
    });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(offered.pointSize(), QFont().pointSize());
    EXPECT_FALSE(offered.italic());
    EXPECT_EQ(QString::fromWCharArray(family.data()), offered.family());
    EXPECT_EQ(data.pointSize, offered.pointSize());
    EXPECT_EQ(data.style, 0);
}

TEST_F(FontDialogTest, ACancelledDialogLeavesTheRecord)
{
    std::array<wchar_t, 64> family{};
    std::wcscpy(family.data(), L"DejaVu Sans");
    DEFontDialogData data{family.data(), 12, 8, int(family.size())};
    const int status = run(data, [](QFontDialog* shown) {
        // Changes the selection first, so that Escape has something to discard and an unchanged
        // record proves it was not written.
        pick(shown, "DejaVu Serif");
        xinput::key("Escape");
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(std::wstring(family.data()), L"DejaVu Sans");
    EXPECT_EQ(data.pointSize, 12);
    EXPECT_EQ(data.style, 8);
}

} // namespace
} // namespace deqt::test
