#include "interface-fixture.h"

#include "registration/registration.h"

namespace ui::test {
namespace {

using RegistrationTest = EngineTest;

int keyId(const wchar_t* key)
{
    return DEGetStringIndex(key, 0);
}

// The first and last key of every run of ids, the keys out of ASCII order and those bound to ids
// the engine or the geometry module own.
constexpr std::pair<const wchar_t*, int> kBound[] = {
    {L"activate_document", id::activate_document}, {L"tivraml_version", id::tivraml_version},
    {L"check_settings_bool_value", id::check_settings_bool_value}, {L"document", id::document},
    {L"font_dialog", id::font_dialog}, {L"font_family", id::font_family},
    {L"font_point", id::font_point}, {L"font_style", id::font_style},
    {L"free_expression_tool", id::free_expression_tool}, {L"get_application_dir", id::get_application_dir},
    {L"get_child_window_creation_data", id::get_child_window_creation_data}, {L"layout_workspace", id::layout_workspace},
    {L"light", id::light}, {L"popup_context_menu", id::popup_context_menu},
    {L"position", id::position}, {L"print", id::print},
    {L"projection", id::projection}, {L"query_can_auto_rotate", id::query_can_auto_rotate},
    {L"queue_document_tasks", id::queue_document_tasks}, {L"run_print_dialog", id::run_print_dialog},
    {L"save_window_info", id::save_window_info}, {L"set_application_dir", id::set_application_dir},
    {L"set_clipboard_data", id::set_clipboard_data}, {L"wordwrap", id::wordwrap},
    {L"x", id::x}, {L"y", id::y},
};

constexpr int kUnbound[] = {6015, 6040, 6041, 6042, 6048, 6049, 6115, 6116, 6117, 6118, 6162, 6172, 6196, 6200, 6201};

TEST_F(RegistrationTest, KeysAreBoundToTheirIdsAndEveryClassToItsBase)
{
    ASSERT_EQ(InitModule(), 0);
    EXPECT_TRUE(console.errors().empty());
    for (const auto& [key, expected] : kBound)
        EXPECT_EQ(keyId(key), expected) << key;
    for (int id : kUnbound)
        EXPECT_EQ(DEGetString(id), nullptr) << id;

    ASSERT_EQ(classEntries().size(), 26u);
    for (const ClassEntry& c : classEntries()) {
        EXPECT_NE(DEGetClassMessageProc(c.id), nullptr) << c.file;
        if (c.base != 0) {
            EXPECT_GT(DEIsClassA(c.id, c.base), 0) << c.file;
        }
    }
    const std::pair<int, int> built[] = {
        {id::document, de::id::object}, {id::settings, de::id::object}, {id::menu, de::id::object},
        {id::page, de::id::object},     {id::view, de::id::object},
    };
    for (const auto& [classId, base] : built)
        EXPECT_GT(DEIsClassA(classId, base), 0) << classId;
    EXPECT_GT(DEIsClassA(id::history, de::id::engine_class_2161), 0);
    EXPECT_GT(DEIsClassA(id::gview3, id::view), 0);
    EXPECT_GT(DEIsClassA(id::arrow_tool, id::tool), 0);
}

// The geometry module binds position first.
TEST_F(RegistrationTest, PositionIsBoundAgainToTheSameId)
{
    ASSERT_GT(DESetStringIndex(L"position", id::position), 0);
    EXPECT_EQ(InitModule(), 0);
    EXPECT_EQ(keyId(L"position"), id::position);
}

TEST_F(RegistrationTest, ARefusedKeyLeavesTheLaterKeysUnboundAndStillRegistersTheClasses)
{
    // tivraml_version cannot be bound once its id has another name.
    ASSERT_GT(DESetStringIndex(L"someone_elses_key", id::tivraml_version), 0);
    EXPECT_EQ(InitModule(), -1);

    EXPECT_EQ(keyId(L"background_color"), id::background_color);
    // The engine's own keys (font_family, x, y) are bound whatever the library does.
    for (const wchar_t* later : {L"tivraml_version", L"check_settings_bool_value", L"position", L"wordwrap"})
        EXPECT_EQ(keyId(later), 0) << later;
    ASSERT_EQ(console.errors().size(), 1u);
    EXPECT_TRUE(console.reported(L"src/keys", L"status > 0")) << console.errors()[0];
    for (const ClassEntry& c : classEntries())
        EXPECT_NE(DEGetClassMessageProc(c.id), nullptr) << c.file;
}

TEST_F(RegistrationTest, ARefusedClassFailsTheModuleAndTheOtherClassesStillRegister)
{
    auto taken = [](sDEObject*, int, void*) { return 0; };
    ASSERT_GT(DERegisterClass(id::document, de::id::object, 0, taken), 0);
    EXPECT_EQ(InitModule(), -1);
    EXPECT_EQ(DEGetClassMessageProc(id::document), +taken);
    for (const ClassEntry& c : classEntries())
        EXPECT_NE(DEGetClassMessageProc(c.id), nullptr) << c.file;
    EXPECT_EQ(keyId(L"y"), id::y);
}

// A class that is not built answers as its base does: the 3D and text views as the view, the arrow
// tool as object, whose arity rule is one element per attribute.
TEST_F(RegistrationTest, ClassesNotBuiltYetAnswerAsTheirBase)
{
    ASSERT_EQ(InitModule(), 0);
    sDEObject* owner = DECreateObject(de::id::object, nullptr, nullptr);
    for (int view : {id::gview3, id::gnetview3, id::tview}) {
        sDEObject* object = DECreateObject(view, owner, nullptr);
        EXPECT_EQ(DEProcessMessage(object, de::id::get_manipulation_flags, nullptr), 8) << view;
        DESetObjectStateBits(object, 4, 4);
        EXPECT_EQ(DEProcessMessage(object, de::id::get_manipulation_flags, nullptr), 0x100B) << view;
    }
    sDEObject* tool = DECreateObject(id::arrow_tool, owner, nullptr);
    DEQueryAttributeArity two{2, id::tools};
    EXPECT_EQ(DEProcessMessage(tool, de::id::query_attribute_arity, &two), 0);
    EXPECT_EQ(DEProcessMessage(tool, de::id::query_attribute_arity, nullptr), -1);
    DEDestroyObject(owner);
}

// The library as the engine loads it: a shared library whose every symbol resolves at once.
TEST_F(RegistrationTest, TheLibraryLoadsAsTheEnginesInterfaceModule)
{
    EXPECT_EQ(DELoadModule(L"interface", nullptr, KX3DE_LIBRARY_FOLDER), 0);
    EXPECT_EQ(keyId(L"document"), id::document);
    EXPECT_NE(DEGetClassMessageProc(id::tview), nullptr);
    EXPECT_EQ(DEUnloadModule(L"interface"), 0);
}

} // namespace
} // namespace ui::test
