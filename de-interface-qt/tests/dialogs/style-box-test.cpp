/*
 * Checks the style box as a palette window beside a document, as a dock, and embedded without an
 * object of its own. The fixture scripts the document's answer with the selection record and logs
 * the messages reaching document and application, together with the box's own signal, in one list
 * of events. A test typically sets the selection, sends refresh_window to load it, operates a
 * control and compares the sequence. Previews go to the document and are undone there, while a
 * commit goes to the application and is then signalled.
 */
#include "palettes/palette-window-fixture.h"

#include "colors/color-box.h"
#include "colors/color-picker.h"
#include "application/translator.h"
#include "dialogs/style-box.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace deqt::test {
namespace {

// The class of the object that givePalette puts in place as the default palette.
constexpr int kTestPaletteClass = 9106;

// What the document or the application received of the style messages, and what the style box
// reported: the point style and point colour a record carried.
struct Event {
    // The receiver: the document, the application, or kSignal for an entry made by the box's
    // signal.
    sDEObject* to;
    int message;
    // The two pointers are filled for records sent with message 2136 and for reported values. For
    // the other logged messages they stay null.
    sDEObject* pointStyle = nullptr;
    sDEObject* pointColor = nullptr;
};

// A null receiver together with the number -1 marks a valuesChanged signal, so signals and
// messages can share one list and their relative order can be compared.
constexpr sDEObject* kSignal = nullptr;
constexpr int kValuesChanged = -1;

class StyleBoxTest : public PaletteWindowTest {
protected:
    void SetUp() override
    {
        PaletteWindowTest::SetUp();
        ASSERT_TRUE(registerScripted<kTestPaletteClass>(de::id::object));
        // The handler reads selection and selectionAnswer at the time of the message, so a test
        // can change them between two refreshes without registering it again.
        answer(kTestDocumentClass, de::id::engine_message_2038, [this](sDEObject*, void* data) {
            *static_cast<DEGraphicAttributesInfo*>(data) = selection;
            return selectionAnswer;
        });
        // Makes a handler bound to one receiver and one message number. Both are copied into it,
        // since the handler outlives SetUp.
        auto log = [this](sDEObject* to, int message) {
            return [this, to, message](sDEObject*, void* data) {
                Event event{to, message};
                // The data is read as a style record for message 2136 alone; what comes with the
                // other messages is not looked into.
                if (message == de::id::engine_message_2136) {
                    auto* record = static_cast<DEGraphicAttributesInfo*>(data);
                    event.pointStyle = record->pointStyle;
                    event.pointColor = record->pointColor;
                }
                events.push_back(event);
                return 1;
            };
        };
        // The document's handlers log previews and their undoing, the application's handlers log
        // commits and menu commands, so the receiver in an event tells the two paths apart.
        answer(kTestDocumentClass, de::id::engine_message_2136, log(document, de::id::engine_message_2136));
        answer(kTestDocumentClass, id::recover_last_document_state, log(document, id::recover_last_document_state));
        answer(id::application, de::id::engine_message_2136, log(application, de::id::engine_message_2136));
        answer(id::application, id::notify_menu_activated, log(application, id::notify_menu_activated));

        // Three point styles offered by the menu, whose second item names no value object.
        std::vector<sDEObject*> items;
        for (const wchar_t* key : {L"sphere_point_style_menu", L"lost_point_style_menu", L"cube_point_style_menu"})
            items.push_back(menu(nullptr, {}, 0, nullptr, key));
        menu(nullptr, items, 0, nullptr, L"style_point_style_menu");
        // The value object has the key of its menu item without "_menu". No lost_point_style is
        // made, so the second item leads to nothing and is left out of the combo.
        sphere = keyed(de::id::object, L"sphere_point_style");
        cube = keyed(de::id::object, L"cube_point_style");
        setString(L"sphere_point_style_menu_string", L"Sphere");
        setString(L"cube_point_style_menu_string", L"Cube");
        // The colours are given no values and are told apart by their address.
        red = DECreateObject(de::id::color, application, nullptr);
        blue = DECreateObject(de::id::color, application, nullptr);
        KX3Translator::installAppTranslator(application);
    }

    void TearDown() override
    {
        // Undoes SetUp in reverse: the translator was installed last and is removed before the
        // base class takes its turn.
        KX3Translator::removeAppTranslator(application);
        PaletteWindowTest::TearDown();
    }

    // Stores the palette's object in the member object, to which the tests send refresh_window.
    // The answer is null if no widget of the expected name and type came up.
    StyleBox* makeStyleBox()
    {
        object = makePalette(id::style_box, false);
        auto* box = widgetNamed<StyleBox>("Styles");
        // The signal is connected after the box exists, so anything emitted during its creation is
        // not in the log. The box is also the context object, which ends the connection with it.
        if (box)
            QObject::connect(box, &StyleBox::valuesChanged, box, [this](const DEGraphicAttributesInfo* values) {
                events.push_back({kSignal, kValuesChanged, values->pointStyle, values->pointColor});
            });
        return box;
    }

    // The record of a selection whose every field applies.
    void selectAll()
    {
        selection = DEGraphicAttributesInfo{};
        // Every one of the low sixteen flag bits is set, so no control is switched off for want of
        // its flag. Tests that need fewer overwrite the flags afterwards.
        selection.flags = 0xffff;
        selection.pointStyle = sphere;
        selection.pointColor = red;
        selection.unlockedCount = 1;
        // Together with a count of one unlocked object this stands for a real selection; the value
        // 0, which the member starts with, stands for none.
        selectionAnswer = 1;
    }

    // May be called before paletteColors is filled, because the value is put together when the
    // message arrives. It points into the vector, which must therefore not be changed while a
    // picker uses it.
    void givePalette()
    {
        sDEObject* palette = keyed(kTestPaletteClass, L"default_palette");
        (void)palette;
        answer(kTestPaletteClass, id::get_palette_value, [this](sDEObject*, void* data) {
            *static_cast<DEPaletteValue*>(data) = DEPaletteValue{paletteColors.data(), int(paletteColors.size()), 0, 6, 0, 0};
            return 0;
        });
    }

    // Reduces the log to receiver and message, so a test compares the order here and looks at the
    // styles and colours of single events separately.
    std::vector<std::pair<sDEObject*, int>> sequence() const
    {
        std::vector<std::pair<sDEObject*, int>> s;
        for (const Event& e : events)
            s.emplace_back(e.to, e.message);
        return s;
    }

    // Runs the colour picker the button opens: the step sees it while it is open.
    void withPicker(StyleBox* box, QToolButton* button, std::function<void(ColorPicker*)> step)
    {
        // Proves that the picker did open. Without it a button that does nothing would pass, as
        // the step with its checks would just be skipped.
        bool ran = false;
        // Queued before the button is pressed, since the press does not return until the picker is
        // closed. The step therefore has to close it or pick a colour.
        QTimer::singleShot(0, box, [&] {
            auto* picker = qobject_cast<ColorPicker*>(QApplication::activePopupWidget());
            ASSERT_NE(picker, nullptr);
            ran = true;
            step(picker);
        });
        // The signal is emitted directly, so no real mouse press is needed and the button need not
        // be visible.
        emit button->pressed();
        EXPECT_TRUE(ran);
    }

    sDEObject* object = nullptr;
    sDEObject* sphere = nullptr;
    sDEObject* cube = nullptr;
    sDEObject* red = nullptr;
    sDEObject* blue = nullptr;
    std::vector<sDEObject*> paletteColors;
    // What the scripted document answers to message 2038 on the next refresh. Changing it has no
    // effect on the box until then.
    DEGraphicAttributesInfo selection{};
    int selectionAnswer = 0;
    std::vector<Event> events;
};

// Looks for pure light grey and pure red inside the icon, leaving out the outermost pixels. Both
// are needed, so a swatch that is plainly red does not count, and neither does an empty icon.
bool isNoColourSwatch(const QToolButton* button)
{
    const QImage image = button->icon().pixmap(button->size()).toImage();
    bool gray = false;
    bool red = false;
    for (int y = 1; y + 1 < image.height(); ++y)
        for (int x = 1; x + 1 < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            gray = gray || c == QColor(Qt::lightGray);
            red = red || c == QColor(Qt::red);
        }
    return gray && red;
}

TEST_F(StyleBoxTest, ARecordWithoutFlagsDisablesEveryControlAndShowsCrossedSwatches)
{
    selectAll();
    // Just the flags are cleared and the values stay, so the controls below are disabled because
    // of the flags and not for lack of a value.
    selection.flags = 0;
    StyleBox* box = makeStyleBox();
    ASSERT_NE(box, nullptr);
    DEProcessMessage(object, id::refresh_window, nullptr);
    for (QWidget* control : std::initializer_list<QWidget*>{
             box->buttonPointColor, box->buttonCurveColor, box->buttonSurfaceColor, box->buttonLabelColor,
             box->comboBoxPointStyle, box->buttonLabelFont,
             box->checkBoxGStateHiddenParts, box->mGroupPoint, box->mLabelOther})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    // Nothing is selected: no common colour and the lock box off.
    selection = DEGraphicAttributesInfo{};
    selectionAnswer = 0;
    DEProcessMessage(object, id::refresh_window, nullptr);
    for (QToolButton* button : {box->buttonPointColor, box->buttonCurveColor, box->buttonSurfaceColor, box->buttonLabelColor})
        EXPECT_TRUE(isNoColourSwatch(button)) << button->objectName().toStdString();
    EXPECT_EQ(box->checkBoxLock->checkState(), Qt::Unchecked);
    EXPECT_FALSE(box->checkBoxLock->isEnabled());
    // Two refreshes have changed the controls, and none of it may be logged as a change by the
    // user.
    EXPECT_TRUE(events.empty());
}

TEST_F(StyleBoxTest, LoadingShowsTheSelectionsValuesAndSendsNothing)
{
    StyleBox* box = makeStyleBox();
    selectAll();
    selection.pointColor = blue;
    selection.pointStyle = cube;
    DEProcessMessage(object, id::refresh_window, nullptr);
    // The menu has three items, but the one without a value object is dropped.
    EXPECT_EQ(box->comboBoxPointStyle->count(), 2);
    EXPECT_EQ(box->comboBoxPointStyle->currentText(), QStringLiteral("Cube"));
    EXPECT_FALSE(isNoColourSwatch(box->buttonPointColor));
    EXPECT_TRUE(box->comboBoxPointStyle->isEnabled());
    // A value the menu does not offer shows none.
    selection.pointStyle = nullptr;
    // An index of -1 keeps the combo from showing a style the selection does not have, such as the
    // Cube left from the load before.
    DEProcessMessage(object, id::refresh_window, nullptr);
    EXPECT_EQ(box->comboBoxPointStyle->currentIndex(), -1);

    // Lock counts {unlocked, locked}, hidden-parts words: every change of the boxes while loading
    // stays unreported.
    struct LockCase {
        // The counts decide the box: both above zero give the partial state, locked objects alone
        // give checked, unlocked ones alone unchecked, and with neither there is nothing to lock
        // and the box is disabled.
        int unlocked, locked;
        Qt::CheckState shown;
        bool enabled;
    };
    const LockCase cases[] = {{1, 1, Qt::PartiallyChecked, true},
                              {0, 2, Qt::Checked, true},
                              {2, 0, Qt::Unchecked, true},
                              {0, 0, Qt::Unchecked, false},
                              {0, 1, Qt::Checked, true}};
    sDEObject* lock = menu(nullptr, {}, 0, nullptr, L"context_lock_menu");
    sDEObject* unlock = menu(nullptr, {}, 0, nullptr, L"context_unlock_menu");
    (void)lock;
    (void)unlock;
    for (const LockCase& c : cases) {
        selectAll();
        selection.unlockedCount = c.unlocked;
        selection.lockedCount = c.locked;
        // Odd locked counts set the first word, so over the five cases it runs 1, 0, 0, 0, 1. The
        // second word stays 0, and the hidden-parts box thus changes its state between loads as
        // well.
        selection.state[0] = c.locked & 1;
        DEProcessMessage(object, id::refresh_window, nullptr);
        EXPECT_EQ(box->checkBoxLock->checkState(), c.shown) << c.unlocked << " " << c.locked;
        EXPECT_EQ(box->checkBoxLock->isEnabled(), c.enabled) << c.unlocked << " " << c.locked;
        // The values stay as the selection gave them.
        EXPECT_EQ(box->values()->state[0], selection.state[0]);
    }
    EXPECT_TRUE(events.empty());
    // Asks the fixture's own record of received messages too, so the result does not rest on the
    // event log alone.
    EXPECT_TRUE(receivedBy(document, de::id::engine_message_2136).empty());
}

TEST_F(StyleBoxTest, TheHiddenPartsBoxShowsTheInverseAndNoChangeForMixedWords)
{
    StyleBox* box = makeStyleBox();
    struct Case {
        int first, second;
        Qt::CheckState shown;
    };
    // A word of 0 shows as checked and a word of 1 as unchecked, when both words agree. If they
    // differ, as in 1 and 0, the box shows the partial state.
    for (const Case& c : {Case{0, 0, Qt::Checked}, Case{1, 1, Qt::Unchecked}, Case{1, 0, Qt::PartiallyChecked}}) {
        selectAll();
        selection.state[0] = c.first;
        selection.state[1] = c.second;
        DEProcessMessage(object, id::refresh_window, nullptr);
        EXPECT_EQ(box->checkBoxGStateHiddenParts->checkState(), c.shown) << c.first << c.second;
    }
    // A user's click draws hidden parts in both words and marks the change.
    QTest::mouseClick(box->checkBoxGStateHiddenParts, Qt::LeftButton);
    ASSERT_EQ(box->checkBoxGStateHiddenParts->checkState(), Qt::Checked);
    // No recovery comes first, because no preview was running: a check box commits at once.
    EXPECT_EQ(sequence(), (std::vector<std::pair<sDEObject*, int>>{{application, de::id::engine_message_2136},
                                                                   {kSignal, kValuesChanged}}));
}

TEST_F(StyleBoxTest, TheFontButtonReadsFamilyAndSizeAndKeepsItsOwnCopyOfTheFamily)
{
    StyleBox* box = makeStyleBox();
    selectAll();
    std::wstring family = L"Times";
    // The record points straight into the test's string, which stays under the test's control
    // after the load.
    selection.labelFont = DEFontInfo{family.data(), 12, 0};
    DEProcessMessage(object, id::refresh_window, nullptr);
    EXPECT_EQ(box->buttonLabelFont->text(), QStringLiteral("Times 12"));
    EXPECT_NE(box->values()->labelFont.family, family.data());
    // The new text is as long as the old one and lands in the same buffer. A box that had kept the
    // pointer would now read "Other".
    family = L"Other";
    EXPECT_EQ(std::wstring(box->values()->labelFont.family), L"Times");
    // Reloading its own values keeps the text.
    box->setHiddenMode(false);
    EXPECT_EQ(box->buttonLabelFont->text(), QStringLiteral("Times 12"));
    // A font without a family and with size 0 must give an empty text, not a lone number or the
    // text from before.
    selection.labelFont = DEFontInfo{};
    DEProcessMessage(object, id::refresh_window, nullptr);
    EXPECT_TRUE(box->buttonLabelFont->text().isEmpty());
}

TEST_F(StyleBoxTest, HiddenModeHidesWhatDoesNotApplyInsteadOfDisablingIt)
{
    StyleBox box(nullptr, QStringLiteral("embedded"), {});
    box.create(nullptr, application);
    DEGraphicAttributesInfo record{};
    // One flag is set, so the point colour and its group are the controls that must remain.
    record.flags = DE_GA_POINT_COLOR;
    box.initValues(&record);
    box.setHiddenMode(true);
    // isHidden tells whether a widget itself was hidden. isVisible would be of no use here, as the
    // box is not shown and it would be false for all of them.
    for (QWidget* shown : std::initializer_list<QWidget*>{box.buttonPointColor, box.mGroupPoint})
        EXPECT_FALSE(shown->isHidden()) << shown->objectName().toStdString();
    for (QWidget* hidden : std::initializer_list<QWidget*>{box.comboBoxPointStyle, box.buttonCurveColor, box.mGroupCurve,
                                                           box.buttonLabelFont, box.mGroupOther, box.mLabelOther,
                                                           box.checkBoxGStateHiddenParts})
        EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
    // Out of hidden mode a load disables, and shows nothing again.
    box.setHiddenMode(false);
    EXPECT_TRUE(box.comboBoxPointStyle->isHidden());
    EXPECT_FALSE(box.comboBoxPointStyle->isEnabled());
}

TEST_F(StyleBoxTest, PointingAtItemsPreviewsEachAndChoosingCommitsOnce)
{
    StyleBox* box = makeStyleBox();
    selectAll();
    DEProcessMessage(object, id::refresh_window, nullptr);
    QComboBox* combo = box->comboBoxPointStyle;
    // Opens the real list, since moving through its view is what triggers the previews.
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    ASSERT_TRUE(list->isVisible());
    using Step = std::pair<sDEObject*, int>;
    const Step preview{document, de::id::engine_message_2136};
    const Step recover{document, id::recover_last_document_state};
    // The open list points at the current item.
    ASSERT_EQ(sequence(), (std::vector<Step>{preview}));
    events.clear();
    // Coming back to row 1 shows that an item is previewed anew and not just the first time.
    for (int row : {1, 0, 1})
        list->setCurrentIndex(list->model()->index(row, 0));
    // Each preview is undone before the next is sent, so the document has at most one applied to
    // it and the styles do not pile up.
    ASSERT_EQ(sequence(), (std::vector<Step>{recover, preview, recover, preview, recover, preview}));
    // The recoveries stand at the even positions, so the previews are events 1, 3 and 5, for the
    // rows 1, 0 and 1.
    EXPECT_EQ(events[1].pointStyle, cube);
    EXPECT_EQ(events[3].pointStyle, sphere);
    EXPECT_EQ(events[5].pointStyle, cube);
    // The previews leave the values as they were.
    EXPECT_EQ(box->values()->pointStyle, sphere);

    events.clear();
    QTest::keyClick(list, Qt::Key_Return);
    // The running preview is taken back first, so that the commit starts from the document as it
    // was. The change then goes to the application, and the signal comes last.
    ASSERT_EQ(sequence(), (std::vector<Step>{recover, {application, de::id::engine_message_2136}, {kSignal, kValuesChanged}}));
    EXPECT_EQ(events[1].pointStyle, cube);
    EXPECT_FALSE(box->isPreviewActive());
}

TEST_F(StyleBoxTest, ClosingTheListWithoutAChoiceUndoesThePreview)
{
    StyleBox* box = makeStyleBox();
    selectAll();
    DEProcessMessage(object, id::refresh_window, nullptr);
    QComboBox* combo = box->comboBoxPointStyle;
    combo->showPopup();
    // Moves off the current item, so the preview in force when the list closes differs from the
    // selection's own style.
    combo->view()->setCurrentIndex(combo->view()->model()->index(1, 0));
    events.clear();
    combo->hidePopup();
    // Closing without a choice sends neither a commit nor a signal, just the one recovery.
    EXPECT_EQ(sequence(), (std::vector<std::pair<sDEObject*, int>>{{document, id::recover_last_document_state}}));
    EXPECT_FALSE(box->isPreviewActive());
}

TEST_F(StyleBoxTest, AColourPickerPreviewsHoveredColoursAndCommitsOrRestores)
{
    // The palette is made before the box here, and its colours are filled in on the next line: red
    // is index 0 and blue is index 1.
    givePalette();
    paletteColors = {red, blue};
    StyleBox* box = makeStyleBox();
    selectAll();
    DEProcessMessage(object, id::refresh_window, nullptr);
    using Step = std::pair<sDEObject*, int>;
    const Step preview{document, de::id::engine_message_2136};
    const Step recover{document, id::recover_last_document_state};

    // Cancelled after two hovers: the document comes back, the values stay.
    withPicker(box, box->buttonPointColor, [](ColorPicker* picker) {
        for (int i : {1, 0}) {
            // The index decides which colour is previewed. The signal is sent with 0 both times,
            // yet the expected colours are blue for index 1 and red for index 0.
            picker->box()->setIndex(i);
            picker->colorHovered(0u);
        }
        picker->close();
    });
    // The first hover has nothing to undo and starts with its preview. The second recovers and
    // previews again, and closing the picker gives the last recovery.
    ASSERT_EQ(sequence(), (std::vector<Step>{preview, recover, preview, recover}));
    EXPECT_EQ(events[0].pointColor, blue);
    EXPECT_EQ(events[2].pointColor, red);
    EXPECT_EQ(box->values()->pointColor, red);

    // Chosen: the preview goes, the choice is applied through the application.
    events.clear();
    withPicker(box, box->buttonPointColor, [](ColorPicker* picker) {
        picker->box()->setIndex(1);
        picker->colorHovered(0u);
        picker->colorPicked(0u);
    });
    // Picking ends like choosing in a combo: the preview is recovered, then the colour is
    // committed through the application and signalled. The committed record is event 2.
    ASSERT_EQ(sequence(), (std::vector<Step>{preview, recover, {application, de::id::engine_message_2136},
                                             {kSignal, kValuesChanged}}));
    EXPECT_EQ(events[2].pointColor, blue);
}

TEST_F(StyleBoxTest, WithoutAColourPaletteTheButtonOnlyUndoesAPreview)
{
    StyleBox* box = makeStyleBox();
    selectAll();
    DEProcessMessage(object, id::refresh_window, nullptr);
    box->comboBoxPointStyle->showPopup();
    // Starts a preview from the combo so that the colour button has something to undo.
    box->comboBoxPointStyle->view()->setCurrentIndex(box->comboBoxPointStyle->view()->model()->index(1, 0));
    ASSERT_TRUE(box->isPreviewActive());
    events.clear();
    // With no palette given there is no picker to open, so withPicker is not used here. Pressing
    // the button must still end the preview that was running.
    emit box->buttonPointColor->pressed();
    EXPECT_EQ(sequence(), (std::vector<std::pair<sDEObject*, int>>{{document, id::recover_last_document_state}}));
    // Nothing is left to undo when the list closes.
    box->comboBoxPointStyle->hidePopup();
    // The one event is the recovery from the button. A second one on closing would undo a state of
    // the document that the preview did not make.
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(StyleBoxTest, TheLockBoxSendsTheLockCommandsToTheOwner)
{
    // Just the lock command exists in this test; the matching unlock command is left out for the
    // last step.
    sDEObject* lock = menu(nullptr, {}, 0, nullptr, L"context_lock_menu");
    StyleBox* box = makeStyleBox();
    selectAll();
    DEProcessMessage(object, id::refresh_window, nullptr);
    ASSERT_EQ(box->checkBoxLock->checkState(), Qt::Unchecked);
    QTest::mouseClick(box->checkBoxLock, Qt::LeftButton);
    // Locking is carried out by the menu command sent to the application, before the usual pair of
    // message and signal that follows a commit.
    EXPECT_EQ(sequence(), (std::vector<std::pair<sDEObject*, int>>{{application, id::notify_menu_activated},
                                                                   {application, de::id::engine_message_2136},
                                                                   {kSignal, kValuesChanged}}));
    ASSERT_EQ(receivedBy(application, id::notify_menu_activated).size(), 1u);
    (void)lock;
    // Without an unlock command, unchecking does nothing.
    events.clear();
    // The box is checked by now, so this click asks for unlocking. With no such command, neither a
    // message nor a signal may follow.
    QTest::mouseClick(box->checkBoxLock, Qt::LeftButton);
    EXPECT_TRUE(events.empty());
}

TEST_F(StyleBoxTest, EmbeddedWithoutAnObjectItOnlyReportsCommits)
{
    StyleBox box(nullptr, QStringLiteral("embedded"), {});
    // Passing null for the object leaves the box without one, and creating it must succeed all the
    // same. Values then come in through initValues instead of a refresh.
    ASSERT_EQ(box.create(nullptr, application), 1);
    std::vector<const DEGraphicAttributesInfo*> reported;
    sDEObject* reportedStyle = nullptr;
    QObject::connect(&box, &StyleBox::valuesChanged, &box, [&](const DEGraphicAttributesInfo* values) {
        // The pointer is kept just to count the reports. The style is copied out at once, while
        // the values are sure to be those of this report.
        reported.push_back(values);
        reportedStyle = values->pointStyle;
    });
    DEGraphicAttributesInfo record{};
    record.flags = 0xffff;
    record.unlockedCount = 1;
    box.initValues(&record);
    box.show();
    // The record has an unlocked object and all flags, so the lock box would otherwise apply;
    // embedded, it is hidden.
    EXPECT_TRUE(box.checkBoxLock->isHidden());
    QComboBox* combo = box.comboBoxPointStyle;
    combo->showPopup();
    combo->view()->setCurrentIndex(combo->view()->model()->index(1, 0));
    // Moving through the list would start a preview in a box with an object. Here it changes
    // nothing until Return commits the choice.
    EXPECT_FALSE(box.isPreviewActive());
    QTest::keyClick(combo->view(), Qt::Key_Return);
    EXPECT_EQ(reported.size(), 1u);
    EXPECT_EQ(reportedStyle, cube);
    EXPECT_EQ(box.values()->pointStyle, cube);
    EXPECT_TRUE(events.empty());
    // The document was not even asked for its selection: the box works from the record it was
    // given.
    EXPECT_TRUE(receivedBy(document, de::id::engine_message_2038).empty());
}

TEST_F(StyleBoxTest, AComboWithoutItsMenuIsLeftEmptyAndUnconnected)
{
    StyleBox* box = makeStyleBox();
    // SetUp makes the menu of the point styles and no other. The missing ones are reported on the
    // console, and the box is still created.
    EXPECT_TRUE(console.reported(L"src/style-box", L"mainMenu!=0"));
    EXPECT_EQ(box->comboBoxCurveStyle->count(), 0);
    // Just the point style combo has a definition, since it is the one whose menu was found.
    EXPECT_EQ(box->comboDefs().size(), 1u);
    EXPECT_EQ(box->comboBoxCurveStyle->size(), QSize(112, 24));
}

TEST_F(StyleBoxTest, DockedInAMainWindowTheDockIsNamedStylesAndTakesTheCaption)
{
    setString(L"style_dialog_title_string", L"Styles caption");
    // The object is made directly and not through makeStyleBox, because the box has to be reached
    // through its dock. Its signal is therefore not logged in this test.
    object = makePalette(id::style_box, true);
    ASSERT_NE(object, nullptr);
    auto* dock = mainWindow->findChild<QDockWidget*>(QStringLiteral("Styles"));
    ASSERT_NE(dock, nullptr);
    auto* box = qobject_cast<StyleBox*>(dock->widget());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(dock->windowTitle(), QStringLiteral("Styles caption"));
    // A language change refills the combos and keeps the shown value.
    selectAll();
    selection.pointStyle = cube;
    DEProcessMessage(object, id::refresh_window, nullptr);
    // Sets the string again with the same text, so the shown text can be compared after the refill
    // without a change of its own.
    sDEObject* cubeText = setString(L"cube_point_style_menu_string", L"Cube");
    (void)cubeText;
    QEvent change(QEvent::LanguageChange);
    // sendEvent delivers at once, so the combos have been refilled when the checks run.
    QApplication::sendEvent(box, &change);
    EXPECT_EQ(box->comboBoxPointStyle->currentText(), QStringLiteral("Cube"));
    // Still two entries, so the refill replaced the old items and did not add to them.
    EXPECT_EQ(box->comboBoxPointStyle->count(), 2);
}

} // namespace
} // namespace deqt::test
