/*
 * Runs the library's InitModule against the test engine and checks what it leaves in the engine's
 * class table. One test compares the table with a fixed list of ids and bases, another blocks one
 * id beforehand to see where registration stops, and the last creates a dialog from the registered
 * classes. The class table from classEntries() sets the order, so moving an entry there changes
 * what the first two tests expect.
 */
#include "interface-qt-fixture.h"

#include "registration/registration.h"

namespace deqt::test {
namespace {

using RegistrationTest = EngineTest;

TEST_F(RegistrationTest, RegistersTheTwentyOneClassesInTableOrderOnTheirBases)
{
    ASSERT_EQ(InitModule(), 0);
    EXPECT_TRUE(console.errors().empty());
    // Class and base, in table order; a class added to the table needs its pair at the same place
    // here.
    const std::pair<int, int> classes[] = {
        {id::window, de::id::object},
        {id::application_window, id::window},
        {id::console_window, id::window},
        {id::document_window, id::window},
        {id::file_dialog, id::window},
        {id::template_selection_dialog, id::window},
        {id::printer_interface, id::window},
        {id::message_box_dialog, id::window},
        {id::style_box, id::window},
        {id::view_palette, id::window},
        {id::animation_palette, id::window},
        {id::replay_construction_palette, id::window},
        {id::expression_palette, id::window},
        {id::coordinates_palette, id::window},
        {id::help_window, id::window},
        {id::font_dialog, id::window},
        {id::settings_dialog, id::window},
        {id::system_clipboard, de::id::object},
        {id::text_interface, de::id::object},
        {id::view_selection_dialog, id::window},
        {id::toolbar_configuration_dialog, id::window},
    };
    const auto entries = classEntries();
    // Must stop the test on a mismatch, because the loop indexes the list above by the table's
    // positions.
    ASSERT_EQ(entries.size(), std::size(classes));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].id, classes[i].first) << i;
        EXPECT_GT(DEIsClassA(classes[i].first, classes[i].second), 0) << entries[i].file;
        EXPECT_NE(DEGetClassMessageProc(classes[i].first), nullptr) << entries[i].file;
    }
    // The classes are already registered by InitModule, so this checks that registering again
    // still succeeds.
    EXPECT_TRUE(registerInterfaceQtStrings());
    EXPECT_TRUE(registerInterfaceQtClasses());
}

TEST_F(RegistrationTest, AFailureAtTheEleventhClassKeepsTheTenBeforeItAndTriesNoMore)
{
    // The eleventh class's id is taken, with another base, before the library loads.
    const auto entries = classEntries();
    const int eleventh = entries[10].id;
    ASSERT_EQ(eleventh, id::animation_palette);
    ASSERT_GT(DERegisterClass(eleventh, de::id::string, 0, DEGetClassMessageProc(de::id::string)), 0);

    EXPECT_EQ(InitModule(), -1);
    EXPECT_TRUE(console.reported(L"src/interface-qt-Main", L"ok")) << (console.errors().empty() ? L"" : console.errors()[0]);
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_NE(DEGetClassMessageProc(entries[i].id), nullptr) << entries[i].file;
    // Starts at 11: index 10 is the id taken above, which has the string class's procedure and so
    // is not null.
    for (std::size_t i = 11; i < entries.size(); ++i)
        EXPECT_EQ(DEGetClassMessageProc(entries[i].id), nullptr) << entries[i].file;
}

// The creation data of a dialog is the engine window it belongs to, never a widget: the dialog
// asks that window for its parent and is a window of its own.
TEST_F(RegistrationTest, ADialogMadeWithAnEngineObjectTakesNoObjectAsItsWidget)
{
    ASSERT_EQ(InitModule(), 0);
    sDEObject* owner = DECreateObject(de::id::object, nullptr, nullptr);
    sDEObject* dialog = DECreateObject(id::settings_dialog, nullptr, owner);
    ASSERT_NE(dialog, nullptr);
    // The values sent are all 7 or less, so a width of 349 or more must come from the dialog
    // itself.
    DEWindowInfo info{1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(DEProcessMessage(dialog, id::set_window_info, &info), 1);
    EXPECT_EQ(DEProcessMessage(dialog, id::get_window_info, &info), 1);
    EXPECT_GE(info.width, 349) << "the dialog's own smallest width";
    // The dialog goes first, while the window it was created with still exists.
    DEDestroyObject(dialog);
    DEDestroyObject(owner);
}

} // namespace
} // namespace deqt::test
