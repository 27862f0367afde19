/*
 * Checks the view palette against scripted view, page, document and application objects. The
 * palette reads a view's state through queries answered from viewInfo and canRotate, while what it
 * sends is recorded in one list, sends, in order of arrival and with its receiver. That shared
 * list lets a test check both that a change went to the application or straight to the document
 * and that a recovery message followed it. A test normally calls useView() before
 * makeViewPalette(), since the palette takes up the active view's state while it is made.
 */
#include "palette-window-fixture.h"

#include "colors/color-picker.h"
#include "palettes/view-palette.h"

#include <QCheckBox>
#include <QLabel>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace deqt::test {
namespace {

constexpr int kTestViewClass = 9104;
constexpr int kTestPaletteClass = 9106;

// A message as the application or the document received it, with what a test looks at.
struct Sent {
    sDEObject* to;
    int message;
    // A copy of the message's layer array, so it can be compared after the send has returned.
    std::vector<sDEObject*> layers;
    // The background colour for a set_view_attributes message, but the activated menu for a
    // notify_menu_activated one.
    sDEObject* color;
    sDEObject* rotation;
};

class ViewPaletteTest : public PaletteWindowTest {
protected:
    void SetUp() override
    {
        PaletteWindowTest::SetUp();
        // The classes are registered before answers are scripted for them and before objects of
        // them are created.
        ASSERT_TRUE(registerScripted<kTestViewClass>(de::id::object));
        ASSERT_TRUE(registerScripted<id::tview>(de::id::object));
        ASSERT_TRUE(registerScripted<id::gnetview3>(de::id::object));
        ASSERT_TRUE(registerScripted<id::page>(de::id::object));
        ASSERT_TRUE(registerScripted<kTestPaletteClass>(de::id::object));
        // The three view classes answer alike, so a difference in the palette between them comes
        // from the class alone. The int() casts give the braced list a single element type.
        for (int viewClass : {kTestViewClass, int(id::tview), int(id::gnetview3)}) {
            answer(viewClass, id::get_view_info, [this](sDEObject*, void* data) {
                *static_cast<DEViewInfo*>(data) = viewInfo;
                return 1;
            });
            // The answer is read from the member at each query, so a test can stop the view from
            // turning between two refreshes.
            answer(viewClass, de::id::query_can_auto_rotate, [this](sDEObject*, void*) { return canRotate; });
        }
        // The test's page has the layers, any other page none, as a net page.
        answer(id::page, id::get_page_info, [this](sDEObject* asked, void* data) {
            auto* info = static_cast<DEPageInfo*>(data);
            info->defaultLayer = asked == page ? defaultLayer : nullptr;
            info->hiddenLayer = asked == page ? hiddenLayer : nullptr;
            return 1;
        });
        // Makes one handler for a receiver and message pair. The pair is captured by value,
        // because the handler outlives this call, and it tells a send to the application from the
        // same message sent to the document.
        auto record = [this](sDEObject* to, int message) {
            return [this, to, message](sDEObject*, void* data) {
                Sent sent{to, message, {}, nullptr, nullptr};
                if (message == id::set_view_attributes) {
                    auto* attributes = static_cast<DEViewAttributes*>(data);
                    // nLayers gives the number of valid entries; with 0 the copied list is empty,
                    // which means that the message carried no layers.
                    sent.layers.assign(attributes->layers, attributes->layers + attributes->nLayers);
                    sent.color = attributes->backgroundColor;
                    sent.rotation = attributes->autoRotation;
                }
                if (message == id::notify_menu_activated)
                    sent.color = static_cast<DEMenuActivated*>(data)->menu;
                sends.push_back(sent);
                return 1;
            };
        };
        for (int message : {int(id::set_view_attributes), int(id::notify_menu_activated)})
            answer(id::application, message, record(application, message));
        // The document records set_view_attributes too, so a test can tell a change sent straight
        // to it from one sent through the application.
        for (int message : {int(id::set_view_attributes), int(id::mark_document_recovery_state),
                            int(id::recover_last_document_state)})
            answer(kTestDocumentClass, message, record(document, message));

        // The page answer above compares with this member when it is asked, so creating the page
        // after registering the answer is fine.
        page = DECreateObject(id::page, document, nullptr);
        defaultLayer = DECreateObject(de::id::object, document, nullptr);
        hiddenLayer = DECreateObject(de::id::object, document, nullptr);
        DESetAttribute(document, id::active_page, 1, &page);
        // Auto-rotation choices valued 0, 1, 2 and -1, in that menu order.
        std::vector<sDEObject*> items;
        // The values are deliberately not in falling order, so a palette that kept the menu order
        // would fail the ordering test.
        const double values[] = {0, 1, 2, -1};
        for (int i = 0; i < 4; ++i) {
            // Each choice is a pair of objects whose keys share a stem: for i = 2, the menu item
            // is rotation_2_menu and its value object rotation_2.
            const std::wstring key = L"rotation_" + std::to_wstring(i);
            items.push_back(menu(L"unused", {}, 0, nullptr, (key + L"_menu").c_str()));
            rotations[i] = keyed(de::id::real, key.c_str());
            DEProcessMessage(rotations[i], de::id::engine_message_2146, const_cast<double*>(&values[i]));
        }
        menu(nullptr, items, 0, nullptr, L"document_view_auto_rotate_menu");
    }

    // A view of the test's page, the active one.
    void useView(int viewClass)
    {
        view = DECreateObject(viewClass, document, nullptr);
        DESetAttribute(page, id::views, 1, &view);
        DESetAttribute(document, id::active_view, 1, &view);
    }

    // Keeps the window object in object for later messages and returns the widget, which may be
    // null if none of that name is found.
    ViewPalette* makeViewPalette()
    {
        object = makePalette(id::view_palette, false);
        return widgetNamed<ViewPalette>("ViewPalette");
    }

    // Reduces the record to receiver and message, so a test can compare the whole order of sends
    // at once and look at the contents separately.
    std::vector<std::pair<sDEObject*, int>> sequence() const
    {
        std::vector<std::pair<sDEObject*, int>> s;
        for (const Sent& sent : sends)
            s.emplace_back(sent.to, sent.message);
        return s;
    }

    sDEObject* object = nullptr;
    sDEObject* view = nullptr;
    sDEObject* page = nullptr;
    sDEObject* defaultLayer = nullptr;
    sDEObject* hiddenLayer = nullptr;
    sDEObject* rotations[4] = {};
    DEViewInfo viewInfo{};
    int canRotate = 1;
    std::vector<Sent> sends;
};

TEST_F(ViewPaletteTest, ChoicesAreOrderedByDecreasingValueAndTheSliderStartsInTheMiddle)
{
    activeDocument = nullptr;
    ViewPalette* palette = makeViewPalette();
    ASSERT_NE(palette, nullptr);
    std::vector<sDEObject*> order;
    for (const ChoiceItem& choice : palette->choices())
        order.push_back(choice.mObject);
    // By value the order is 2, 1, 0, -1, which are the menu entries 2, 1, 0 and 3.
    EXPECT_EQ(order, (std::vector<sDEObject*>{rotations[2], rotations[1], rotations[0], rotations[3]}));
    EXPECT_EQ(palette->sliderAutorotate->minimum(), 0);
    EXPECT_EQ(palette->sliderAutorotate->maximum(), 3);
    // Position 2 is the choice with value 0. With no document there is no view to take a position
    // from, so this is the slider's own start.
    EXPECT_EQ(palette->sliderAutorotate->value(), 2);
    EXPECT_FALSE(palette->isEnabled());
}

TEST_F(ViewPaletteTest, ARefreshShowsTheViewsStateAndSendsNothing)
{
    useView(kTestViewClass);
    viewInfo.values.showLocked = true;
    // The hidden layer is among the view's layers, and that is what makes the Show Hidden box
    // checked below; there is no separate flag for it as there is for locked objects.
    viewInfo.attributes.layers[0] = defaultLayer;
    viewInfo.attributes.layers[1] = hiddenLayer;
    viewInfo.attributes.nLayers = 2;
    viewInfo.attributes.autoRotation = rotations[3];
    ViewPalette* palette = makeViewPalette();
    EXPECT_TRUE(palette->isEnabled());
    EXPECT_TRUE(palette->checkBoxShowHidden->isChecked());
    EXPECT_TRUE(palette->checkBoxShowLocked->isChecked());
    // The choice valued -1 comes last in the order, hence position 3.
    EXPECT_EQ(palette->sliderAutorotate->value(), 3);

    // A view that cannot turn keeps the slider where it was.
    canRotate = 0;
    // This choice would be position 0 if the slider followed it, so the 3 expected below shows
    // that it was left alone.
    viewInfo.attributes.autoRotation = rotations[2];
    DEProcessMessage(object, id::refresh_window, nullptr);
    EXPECT_FALSE(palette->sliderAutorotate->isEnabled());
    EXPECT_FALSE(palette->textAutorotate->isEnabled());
    EXPECT_EQ(palette->sliderAutorotate->value(), 3);
    // Setting the boxes and the slider from the view's state must not go out again as if the user
    // had changed them.
    EXPECT_TRUE(sends.empty());
}

TEST_F(ViewPaletteTest, TextAndNetViewsDisableTheBoxesButNotTheColourButton)
{
    for (int viewClass : {int(id::tview), int(id::gnetview3), kTestViewClass}) {
        useView(viewClass);
        // The first round makes the palette and the later ones use the same one, so the last round
        // also shows that the boxes are enabled again after two flat views.
        ViewPalette* palette = object ? widgetNamed<ViewPalette>("ViewPalette") : makeViewPalette();
        DEProcessMessage(object, id::refresh_window, nullptr);
        const bool flat = viewClass != kTestViewClass;
        EXPECT_EQ(palette->checkBoxShowHidden->isEnabled(), !flat) << viewClass;
        EXPECT_EQ(palette->checkBoxShowLocked->isEnabled(), !flat) << viewClass;
        EXPECT_TRUE(palette->buttonBackgroundColor->isEnabled()) << viewClass;
    }
}

TEST_F(ViewPaletteTest, WithoutAViewOrPageThePaletteIsDisabledWithItsBoxesOff)
{
    useView(kTestViewClass);
    viewInfo.values.showLocked = true;
    ViewPalette* palette = makeViewPalette();
    ASSERT_TRUE(palette->checkBoxShowLocked->isChecked());
    // The document still names the view as active; taking it off the page's list is enough to
    // disable the palette.
    DEClearAttribute(page, id::views);
    DEProcessMessage(object, id::refresh_window, nullptr);
    EXPECT_FALSE(palette->isEnabled());
    // viewInfo still says that locked objects are shown, so the box is cleared because there is no
    // view, not because of an answer.
    EXPECT_FALSE(palette->checkBoxShowLocked->isChecked());
    EXPECT_TRUE(sends.empty());
}

TEST_F(ViewPaletteTest, ShowHiddenSetsTheLayersThroughTheApplicationAndHidingTakesThemBack)
{
    useView(kTestViewClass);
    ViewPalette* palette = makeViewPalette();
    // The palette has to be shown before the hide message further down can really hide it.
    DEProcessMessage(object, id::show_window, nullptr);
    QTest::mouseClick(palette->checkBoxShowHidden, Qt::LeftButton);
    // The change goes out first and the recovery mark after it, so that the recorded state
    // includes the change.
    ASSERT_EQ(sequence(), (std::vector<std::pair<sDEObject*, int>>{{application, id::set_view_attributes},
                                                                   {document, id::mark_document_recovery_state}}));
    EXPECT_EQ(sends[0].layers, (std::vector<sDEObject*>{defaultLayer, hiddenLayer}));

    // Emptied so that sends[0] below is the first message of the hiding.
    sends.clear();
    DEProcessMessage(object, id::hide_window, nullptr);
    ASSERT_EQ(sequence(), (std::vector<std::pair<sDEObject*, int>>{{application, id::set_view_attributes},
                                                                   {document, id::mark_document_recovery_state}}));
    // Hiding the palette sends the default layer alone, which takes the hidden layer out of the
    // view.
    EXPECT_EQ(sends[0].layers, (std::vector<sDEObject*>{defaultLayer}));
}

// Another page active, a page just pasted or one clicked beside its views, here without layers as
// a net page: the view still takes the layers of the page that lists it.
TEST_F(ViewPaletteTest, ShowHiddenTakesTheLayersOfTheViewsOwnPage)
{
    useView(kTestViewClass);
    sDEObject* other = DECreateObject(id::page, document, nullptr);
    // Only the active page changes; the view stays in the first page's list. Taking the layers
    // from the active page would give two null ones.
    DESetAttribute(document, id::active_page, 1, &other);
    ViewPalette* palette = makeViewPalette();
    DEProcessMessage(object, id::show_window, nullptr);
    QTest::mouseClick(palette->checkBoxShowHidden, Qt::LeftButton);
    ASSERT_FALSE(sends.empty());
    EXPECT_EQ(sends[0].layers, (std::vector<sDEObject*>{defaultLayer, hiddenLayer}));
}

TEST_F(ViewPaletteTest, ShowLockedSendsTheMenuCommandAndTheSliderItsChoice)
{
    useView(kTestViewClass);
    sDEObject* showLocked = menu(L"unused", {}, 0, nullptr, L"context_show_locked_menu");
    ViewPalette* palette = makeViewPalette();
    QTest::mouseClick(palette->checkBoxShowLocked, Qt::LeftButton);
    ASSERT_EQ(sends.size(), 2u);
    EXPECT_EQ(sends[0].message, int(id::notify_menu_activated));
    // For a menu command this field holds the menu, as the recording handler stores it.
    EXPECT_EQ(sends[0].color, showLocked);
    EXPECT_EQ(sends[1].message, int(id::mark_document_recovery_state));

    sends.clear();
    // Position 0 is the choice with the largest value, 2, which is rotations[2].
    palette->sliderAutorotate->setValue(0);
    // A moving slider sends the rotation without a recovery mark, so a drag through several
    // positions does not record each one. The mark follows when the slider is released.
    ASSERT_EQ(sends.size(), 1u);
    EXPECT_EQ(sends[0].to, application);
    EXPECT_EQ(sends[0].rotation, rotations[2]);
    // The message carries only the rotation; without layers in it, the view's layers are not part
    // of the change.
    EXPECT_TRUE(sends[0].layers.empty());
    // setValue() does not emit sliderReleased(), so the end of the drag is signalled by hand.
    emit palette->sliderAutorotate->sliderReleased();
    EXPECT_EQ(sends.back().message, int(id::mark_document_recovery_state));
}

TEST_F(ViewPaletteTest, HoveredColoursPreviewInTheDocumentAndAPopupClosedWithoutAChoiceRecovers)
{
    useView(kTestViewClass);
    keyed(kTestPaletteClass, L"default_palette", view);
    ViewPalette* widget = makeViewPalette();
    sDEObject* hovered = DECreateObject(de::id::color, application, nullptr);
    // The answer hands out a pointer into this vector, so it has to live until the popup is
    // closed.
    std::vector<sDEObject*> colors{hovered};
    answer(kTestPaletteClass, id::get_palette_value, [&colors](sDEObject*, void* data) {
        auto* value = static_cast<DEPaletteValue*>(data);
        *value = DEPaletteValue{colors.data(), int(colors.size()), 0, 6, 0, 0};
        return 0;
    });
    // The press does not return until the popup is closed, so the hover and the closing are queued
    // beforehand and run inside the popup's event loop.
    QTimer::singleShot(0, [&] {
        auto* picker = qobject_cast<ColorPicker*>(QApplication::activePopupWidget());
        ASSERT_NE(picker, nullptr);
        picker->setSelectedColor(hovered);
        // Emitted by hand in place of a mouse move over the colour; the selected colour has been
        // set just before, and it is the one that arrives in the document.
        emit picker->hovered(0u);
        picker->close();
    });
    emit widget->buttonBackgroundColor->pressed();
    // The preview goes to the document directly and leaves no recovery mark, so the recovery
    // returns to the state before the hovering.
    ASSERT_EQ(sequence(), (std::vector<std::pair<sDEObject*, int>>{{document, id::set_view_attributes},
                                                                   {document, id::recover_last_document_state}}));
    EXPECT_EQ(sends[0].color, hovered);
}

// The recovery takes the document back to its last recorded state: without a hovered colour shown
// there is nothing of the button's to take back, and a recovery would take back another change.
TEST_F(ViewPaletteTest, APressThatShowedNoColourLeavesTheDocumentAlone)
{
    useView(kTestViewClass);
    ViewPalette* widget = makeViewPalette();
    // No default palette is keyed under the view yet, so this first press has no colours to offer
    // and sends nothing.
    emit widget->buttonBackgroundColor->pressed();
    EXPECT_EQ(sequence(), (std::vector<std::pair<sDEObject*, int>>{}));

    // Now the popup does open with one colour, but it is closed with no colour hovered, and still
    // there is nothing to recover.
    keyed(kTestPaletteClass, L"default_palette", view);
    std::vector<sDEObject*> colors{DECreateObject(de::id::color, application, nullptr)};
    answer(kTestPaletteClass, id::get_palette_value, [&colors](sDEObject*, void* data) {
        *static_cast<DEPaletteValue*>(data) = DEPaletteValue{colors.data(), int(colors.size()), 0, 6, 0, 0};
        return 0;
    });
    // Queued before the press for the same reason as in the test above: the press waits for the
    // popup to close.
    QTimer::singleShot(0, [] {
        QWidget* picker = QApplication::activePopupWidget();
        ASSERT_NE(picker, nullptr);
        picker->close();
    });
    emit widget->buttonBackgroundColor->pressed();
    EXPECT_EQ(sequence(), (std::vector<std::pair<sDEObject*, int>>{}));
}

} // namespace
} // namespace deqt::test
