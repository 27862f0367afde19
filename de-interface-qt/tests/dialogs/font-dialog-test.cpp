/*
 * Checks that the font dialog is refused without a record, without a parent window, or when the
 * window answers its creation request with a negative status.
 */
#include "interface-qt-fixture.h"

#include "dialogs/font-dialog.h"

namespace deqt::test {
namespace {

using FontDialogRecordTest = LibraryTest;

TEST_F(FontDialogRecordTest, NoRecordOrNoWindowIsRefusedWithoutShowingAnything)
{
    EXPECT_EQ(FontDialog::getFont(nullptr, nullptr), 0);
    EXPECT_EQ(DECreateObject(id::font_dialog, application, nullptr), nullptr);
    EXPECT_TRUE(console.reported(L"src/font-dialog", L"parentWindow != 0"));
    ASSERT_TRUE(registerScripted<kTestWindowClass>(de::id::object));
    // The window object itself is valid; only its negative answer makes the next creation fail.
    answer(kTestWindowClass, id::get_child_window_creation_data, [](sDEObject*, void*) { return -1; });
    sDEObject* window = DECreateObject(kTestWindowClass, application, nullptr);
    EXPECT_EQ(DECreateObject(id::font_dialog, application, window), nullptr);
    EXPECT_TRUE(console.reported(L"src/font-dialog", L"status >= 0"));
    // No refused attempt may leave a top-level widget behind.
    EXPECT_EQ(QApplication::topLevelWidgets().size(), 0);
}

} // namespace
} // namespace deqt::test
