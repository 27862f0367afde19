/*
 * Drives the coordinates palette through messages and widget events, with a scripted document
 * answering on the other side. The document's answers come from fixture fields read at the moment
 * of each call, so a test sets fields such as isNew, edited or editable and then calls refresh()
 * to bring them into the widgets. Values flow back when a button or Return makes the palette send
 * set_edition_coordinates, whose record is kept in set. Tests then compare the widgets' text and
 * state, the kept record or the messages received.
 */
#include "palette-window-fixture.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <array>
#include <optional>

namespace deqt::test {
namespace {

class CoordinatesPaletteTest : public PaletteWindowTest {
protected:
    void SetUp() override
    {
        PaletteWindowTest::SetUp();
        // The handler captures this and reads the fields when the message comes, so a test can
        // change them after SetUp. The record is filled even when editable is 0 or negative; the
        // refusal lies in the return value.
        answer(kTestDocumentClass, id::get_edition_coordinates, [this](sDEObject*, void* data) {
            auto* record = static_cast<DEDocumentEditionCoordinatesData*>(data);
            record->create = isNew;
            std::copy(edited.begin(), edited.end(), record->coordinates);
            return editable;
        });
        answer(kTestDocumentClass, id::query_set_affine_double_coordinates_values,
               [this](sDEObject*, void*) { return accepts; });
        // Keeps a copy, so a test can read the record after the call has returned without relying
        // on the sender's storage.
        answer(kTestDocumentClass, id::set_edition_coordinates, [this](sDEObject*, void* data) {
            set = *static_cast<DEDocumentEditionCoordinatesData*>(data);
            return 1;
        });
        // Made after the answers are in place, so that a query sent during creation already finds
        // its handler.
        object = makePalette(id::coordinates_palette, false);
        ASSERT_NE(object, nullptr);
        palette = widgetNamed<QWidget>("CoordinatesPalette");
        ASSERT_NE(palette, nullptr);
        for (std::size_t i = 0; i < 3; ++i)
            edits[i] = palette->findChild<QLineEdit*>(QString::fromLatin1(kEditNames[i]));
        commitButton = palette->findChild<QPushButton*>(QStringLiteral("coordinatesButtonCommit"));
        newButton = palette->findChild<QPushButton*>(QStringLiteral("coordinatesButtonNew"));
    }

    // The ASSERT returns from this helper only: a failed refresh marks the test as failed, but the
    // caller goes on.
    void refresh() { ASSERT_EQ(DEProcessMessage(object, id::refresh_window, nullptr), 1); }

    std::array<QString, 3> texts() const { return {edits[0]->text(), edits[1]->text(), edits[2]->text()}; }

    // setText() replaces the text at once and clears the line's undo history, so tests about undo
    // type with key clicks instead.
    void type(const std::array<const char*, 3>& values)
    {
        for (std::size_t i = 0; i < 3; ++i)
            edits[i]->setText(QString::fromLatin1(values[i]));
    }

    // A widget gets the keyboard focus only in an active window, so the wait must come before
    // setFocus() for hasFocus() to hold afterwards.
    void showAndFocus(QLineEdit* edit)
    {
        palette->show();
        palette->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(palette));
        edit->setFocus();
    }

    static constexpr const char* kEditNames[] = {"coordinatesEditX", "coordinatesEditY", "coordinatesEditZ"};
    sDEObject* object = nullptr;
    QWidget* palette = nullptr;
    std::array<QLineEdit*, 3> edits{};
    QPushButton* commitButton = nullptr;
    QPushButton* newButton = nullptr;
    bool isNew = false;
    std::array<double, 3> edited{};
    // Returned as it is for get_edition_coordinates: 1 enables the edits, 0 and -1 disable them,
    // and -1 also empties them.
    int editable = 1;
    int accepts = 1;
    // Empty until the palette sends coordinates, so has_value() tells whether any were sent since
    // the start or the last reset().
    std::optional<DEDocumentEditionCoordinatesData> set;
};

TEST_F(CoordinatesPaletteTest, CoordinatesShowWithTwoDecimalsAtMostInTheLanguagesSeparator)
{
    struct Case {
        std::array<double, 3> values;
        const wchar_t* separator;
        std::array<const char*, 3> shown;
    };
    // 0.126 rounds to 0.13 and 0.004 to 0, and 10.10 loses its trailing zero. A magnitude of 1e20
    // changes to exponent form, which keeps both decimals: 1.00e+20.
    const Case cases[] = {
        {{1.5, -2, 0.126}, nullptr, {"1.5", "-2", "0.13"}},
        {{1.5, -2, 0.126}, L",", {"1,5", "-2", "0,13"}},
        {{1e20, -1e20, 100}, nullptr, {"1.00e+20", "-1.00e+20", "100"}},
        {{0, 0.004, 10.10}, nullptr, {"0", "0", "10.1"}},
    };
    sDEObject* separator = setString(L"real_decimal_separator_string", L".");
    for (const Case& c : cases) {
        // The same string object gets a new value each round, so the palette has to read the
        // separator again at a refresh. A null separator puts the point back after the comma
        // round.
        setStringValue(separator, c.separator ? c.separator : L".");
        edited = c.values;
        refresh();
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(edits[i]->text(), QString::fromLatin1(c.shown[i])) << c.values[i];
            EXPECT_TRUE(edits[i]->isEnabled());
            EXPECT_EQ(edits[i]->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
            EXPECT_EQ(edits[i]->maxLength(), 255);
        }
    }
}

TEST_F(CoordinatesPaletteTest, TheDocumentsAnswerDecidesTheEditsAndTheButton)
{
    struct Case {
        int answer;
        bool isNew;
        bool editsEnabled;
        bool commitShown;
        bool newShown;
    };
    // With answer 1, create picks which of the two buttons shows. With 0 or -1 neither shows, yet
    // the palette itself stays enabled because there is a document.
    const Case cases[] = {
        {1, true, true, false, true},
        {1, false, true, true, false},
        {0, false, false, false, false},
        {-1, false, false, false, false},
    };
    edited = {1, 2, 3};
    for (const Case& c : cases) {
        editable = c.answer;
        isNew = c.isNew;
        refresh();
        EXPECT_TRUE(palette->isEnabled()) << c.answer;
        EXPECT_EQ(edits[0]->isEnabled(), c.editsEnabled) << c.answer;
        // isVisibleTo(palette) tells whether the button would show if the palette did; isVisible()
        // would be false here, as this test never shows the palette.
        EXPECT_EQ(commitButton->isVisibleTo(palette), c.commitShown) << c.answer;
        EXPECT_EQ(newButton->isVisibleTo(palette), c.newShown) << c.answer;
        EXPECT_EQ(commitButton->isEnabled(), c.commitShown) << c.answer;
        EXPECT_EQ(newButton->isEnabled(), c.newShown) << c.answer;
        // The handler filled the record with 1, 2, 3 even for this answer, so empty text proves
        // that a failed answer's values are not used.
        if (c.answer < 0) {
            EXPECT_TRUE(edits[0]->text().isEmpty());
        }
    }
}

TEST_F(CoordinatesPaletteTest, NothingSelectedShowsTheOriginAndNew)
{
    isNew = true;
    refresh();
    EXPECT_EQ(texts(), (std::array<QString, 3>{"0", "0", "0"}));
    EXPECT_TRUE(newButton->isVisibleTo(palette));
    EXPECT_FALSE(commitButton->isVisibleTo(palette));
}

TEST_F(CoordinatesPaletteTest, WithoutADocumentTheEditsAreClearedAndThePaletteDisabled)
{
    // The first refresh fills the edits, so the empty texts further down come from a clearing and
    // not from the initial state.
    edited = {1, 2, 3};
    refresh();
    activeDocument = nullptr;
    forgetReceived();
    refresh();
    EXPECT_FALSE(palette->isEnabled());
    // The expected array holds three null strings, which QString treats as equal to empty ones.
    EXPECT_EQ(texts(), (std::array<QString, 3>{}));
    EXPECT_FALSE(edits[0]->isEnabled());
    EXPECT_EQ(documentReceived(id::get_edition_coordinates), 0u);
}

TEST_F(CoordinatesPaletteTest, TextsThatDoNotEvaluateOrThatTheDocumentRejectsDisableTheVisibleButton)
{
    isNew = true;
    refresh();
    struct Case {
        std::array<const char*, 3> texts;
        int accepts;
        bool enabled;
    };
    // The texts are expressions: 1/2, sqrt(4) and -3*2 evaluate, while an unfinished 1/, the name
    // abc or an empty text in a single edit is enough to disable the button. In the last row the
    // numbers are good but the document answers 0.
    const Case cases[] = {
        {{"1", "2", "3"}, 1, true},
        {{"1/2", "sqrt(4)", "-3*2"}, 1, true},
        {{"1/", "2", "3"}, 1, false},
        {{"1", "abc", "3"}, 1, false},
        {{"1", "2", ""}, 1, false},
        {{"1", "2", "3"}, 0, false},
    };
    for (const Case& c : cases) {
        // Set before typing, because no refresh follows: the text changes themselves have to bring
        // the button up to date.
        accepts = c.accepts;
        type(c.texts);
        EXPECT_EQ(newButton->isEnabled(), c.enabled) << c.texts[0] << " " << c.texts[1] << " " << c.texts[2];
        EXPECT_FALSE(commitButton->isEnabled());
    }
}

TEST_F(CoordinatesPaletteTest, ReturnCommitsOrMakesNewOrIsSwallowed)
{
    struct Case {
        bool isNew;
        std::array<const char*, 3> texts;
        bool sent;
        std::array<double, 3> values;
    };
    // What is sent is the evaluated number, so 5/2 arrives as 2.5. In the last row 1/ does not
    // evaluate and nothing may be sent.
    const Case cases[] = {
        {false, {"1", "2", "3"}, true, {1, 2, 3}},
        {true, {"4", "5/2", "-6"}, true, {4, 2.5, -6}},
        {true, {"1/", "2", "3"}, false, {}},
    };
    for (const Case& c : cases) {
        isNew = c.isNew;
        refresh();
        showAndFocus(edits[1]);
        type(c.texts);
        // Cleared after the refresh and the typing, so that whatever set holds below comes from
        // the key press alone.
        set.reset();
        forgetReceived();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(edits[1], &press);
        // Holds in the row that sends nothing too: an ignored key press would be passed on to the
        // parent widgets.
        EXPECT_TRUE(press.isAccepted());
        ASSERT_EQ(set.has_value(), c.sent) << c.texts[0];
        if (c.sent) {
            EXPECT_EQ(set->create, c.isNew);
            for (int i = 0; i < 3; ++i)
                EXPECT_DOUBLE_EQ(set->coordinates[i], c.values[i]) << i;
        }
    }
}

TEST_F(CoordinatesPaletteTest, ButtonsSendTheTypedValues)
{
    isNew = true;
    refresh();
    type({"1", "2", "3"});
    QTest::mouseClick(newButton, Qt::LeftButton);
    ASSERT_TRUE(set.has_value());
    EXPECT_TRUE(set->create);
    EXPECT_EQ((std::array<double, 3>{set->coordinates[0], set->coordinates[1], set->coordinates[2]}),
              (std::array<double, 3>{1, 2, 3}));
}

TEST_F(CoordinatesPaletteTest, TabGoesRoundTheThreeEditsWithTheTextSelected)
{
    edited = {1, 2, 3};
    refresh();
    showAndFocus(edits[0]);
    // From X the focus goes to Y, Z, back to X and on to Y; the last step shows that the round
    // continues after the wrap.
    const std::array<int, 4> order = {1, 2, 0, 1};
    QLineEdit* from = edits[0];
    for (int next : order) {
        QTest::keyClick(from, Qt::Key_Tab);
        EXPECT_TRUE(edits[next]->hasFocus()) << next;
        EXPECT_EQ(edits[next]->selectedText(), edits[next]->text()) << next;
        from = edits[next];
    }
}

TEST_F(CoordinatesPaletteTest, ControlZReachesTheApplicationOnlyWhenTheEditHasNothingToUndo)
{
    refresh();
    showAndFocus(edits[0]);
    // A ShortcutOverride event asks the widget whether it wants the key for itself. Accepted means
    // the edit takes it; otherwise it is left to the application's shortcuts.
    auto overrideTaken = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent event(QEvent::ShortcutOverride, key, modifiers);
        // A new event starts out accepted, which would read as taken by an edit that ignored it.
        event.setAccepted(false);
        QApplication::sendEvent(edits[0], &event);
        return event.isAccepted();
    };
    EXPECT_FALSE(overrideTaken(Qt::Key_Z, Qt::ControlModifier));
    EXPECT_FALSE(overrideTaken(Qt::Key_Y, Qt::ControlModifier));
    QTest::keyClicks(edits[0], "7");
    EXPECT_TRUE(overrideTaken(Qt::Key_Z, Qt::ControlModifier));
    // After typing 7 there is a step to undo but none to redo, so this combination is still left
    // to the application.
    EXPECT_FALSE(overrideTaken(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier));
}

TEST_F(CoordinatesPaletteTest, HidingStopsTheObservationAndAChangeRefreshes)
{
    sDEObject* point = DECreateObject(de::id::object, application, nullptr);
    // Makes the palette an observer of point, so that one notification causes exactly one refresh,
    // counted by its get_edition_coordinates query.
    DERegisterObserverInSubject(object, point, 0, 0);
    edited = {1, 2, 3};
    forgetReceived();
    DENotifyObservers(point, 0);
    EXPECT_EQ(documentReceived(id::get_edition_coordinates), 1u);
    EXPECT_EQ(edits[0]->text(), QStringLiteral("1"));

    // Hiding must end the observation made above, so the same notification now leads to no query.
    DEProcessMessage(object, id::hide_window, nullptr);
    forgetReceived();
    DENotifyObservers(point, 0);
    EXPECT_EQ(documentReceived(id::get_edition_coordinates), 0u);
    DEDestroyObject(point);
}

TEST_F(CoordinatesPaletteTest, ARefreshSendsOnlyQueries)
{
    isNew = true;
    forgetReceived();
    refresh();
    activeDocument = nullptr;
    refresh();
    activeDocument = document;
    refresh();
    // The two queries are filtered out, so an empty list means that the refreshes with, without
    // and again with a document sent it no other message.
    EXPECT_EQ(documentCommands({id::get_edition_coordinates, id::query_set_affine_double_coordinates_values}),
              std::vector<int>{});
    EXPECT_FALSE(set.has_value());
}

} // namespace
} // namespace deqt::test
