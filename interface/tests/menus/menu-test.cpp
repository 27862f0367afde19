/*
 * Checks menus from two sides: the messages that store, write, read and copy a menu's state and
 * value, and the helpers that prepare a menu before it is shown and interpret the item picked from
 * it. Keys hold the second part together. An item named size_big_menu belongs to the choice
 * size_big and holds a reference under that name, and a result is matched by the key of the
 * activated item. The init helpers write state into the same record that get_menu_value reads,
 * which is how the tests see their effect.
 */
#include "interface-fixture.h"

#include "menus/menu-utils.h"
#include "menus/menu.h"

namespace ui::test {
namespace {

class MenuTest : public InterfaceTest {
protected:
    // A null key leaves the menu unnamed, which is enough for tests that don't look anything up by
    // name.
    sDEObject* menu(const wchar_t* key, sDEObject* owner = nullptr)
    {
        sDEObject* m = make(id::menu, owner);
        if (key)
            name(m, key);
        return m;
    }

    DEMenuValue value(sDEObject* m)
    {
        // The record is passed with a null value and state 0, so a message that fills nothing
        // shows up as an empty menu.
        DEMenuValue v{m, nullptr, 0};
        EXPECT_EQ(DEProcessMessage(m, id::get_menu_value, &v), 1);
        return v;
    }

    // Replaces value and state together: a test that passes null for the value to set just a state
    // also clears the value.
    void set(sDEObject* m, sDEObject* v, unsigned state)
    {
        DEMenuValue record{m, v, state};
        ASSERT_EQ(DEProcessMessage(m, id::set_menu_value, &record), 1);
    }

    sDEObject* text(sDEObject* owner, const wchar_t* key)
    {
        sDEObject* s = make(de::id::string, owner);
        if (key)
            name(s, key);
        return s;
    }

    // A choice menu: items keyed by their choice's key and "_menu", each holding a reference to
    // its choice under the choice's key.
    sDEObject* choiceMenu(const wchar_t* key, std::vector<std::pair<std::wstring, sDEObject*>> choices)
    {
        sDEObject* main = menu(key);
        std::vector<sDEObject*> items;
        for (auto& [choiceKey, choice] : choices) {
            sDEObject* item = menu((choiceKey + L"_menu").c_str());
            // A null choice gives an item without a reference, such as a separator line in the
            // menu.
            if (choice) {
                sDEObject* reference = make(de::id::reference, item);
                name(reference, choiceKey.c_str());
                EXPECT_GT(DESetAttribute(reference, de::id::reference_target, 1, &choice), 0);
            }
            items.push_back(item);
        }
        // The items are attached as an attribute and not as members, because a menu refuses other
        // menus as members.
        EXPECT_GT(DESetAttribute(main, id::submenus, int(items.size()), items.data()), 0);
        return main;
    }
};

TEST_F(MenuTest, OnlyTheThreeNamedFlagsAreWrittenAndReadBack)
{
    // The flags are bits: 6 is 2 + 4, checked and separator, and 15 is all three named flags plus
    // 8. The 8 has no name, so alone it writes no element at all, and 15 comes back as 7.
    const std::pair<unsigned, const wchar_t*> cases[] = {
        {0, nullptr}, {8, nullptr}, {1, L"grayed"}, {6, L"checked separator"}, {15, L"grayed checked separator"},
    };
    for (const auto& [state, text] : cases) {
        sDEObject* m = menu(nullptr);
        set(m, nullptr, state);
        Serialized s = serializeElements(m);
        EXPECT_EQ(s.answer, 1);
        if (!text) {
            EXPECT_TRUE(s.elements.empty()) << state;
            continue;
        }
        ASSERT_EQ(s.elements.size(), 1u) << state;
        EXPECT_EQ(s.elements[0], std::make_pair(std::wstring(L"menu_state"), std::wstring(text)));
        sDEObject* read = menu(nullptr);
        EXPECT_EQ(parseElement(read, id::menu_state, text), 1);
        EXPECT_EQ(value(read).state, state & 7u) << state;
    }
}

TEST_F(MenuTest, AMenuGoesThroughAFileWithItsStateButNotHidden)
{
    sDEObject* m = menu(L"edit_copy_menu");
    set(m, nullptr, 15);
    sDETreeRep* tree = DESerializeObject(m);
    ASSERT_NE(tree, nullptr);
    std::wstring xml;
    DEOutStreamToString toXml(xml);
    sDEOutStream out = toXml.stream();
    ASSERT_EQ(DESerializeTreeRep(tree, &out), 1);
    EXPECT_NE(xml.find(L"<menu_state>grayed checked separator</menu_state>"), std::wstring::npos) << xml;
    // The menu is destroyed before the tree is parsed, so what is read below can't be the object
    // that was written.
    DEDestroyObject(m);
    sDEObject* read = DEParseObject(tree, documentObject, 0);
    // The tree belongs to the test and is freed once the object has been built from it. The text
    // was made just to be searched; the object is parsed from the tree.
    DEDestroyTreeRep(tree);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(value(read).state, 7u);
    EXPECT_NE(stateBits(read, DE_STATE_DEFINED), 0);
}

TEST_F(MenuTest, AnUnknownFlagNameLeavesTheState)
{
    sDEObject* m = menu(nullptr);
    set(m, nullptr, 2);
    // The first word is a known flag, yet nothing of it is applied: the whole text must be
    // understood before the state changes. An empty text is refused too, so the state stays 2.
    EXPECT_EQ(parseElement(m, id::menu_state, L"grayed bold"), -1);
    EXPECT_EQ(parseElement(m, id::menu_state, L""), -1);
    EXPECT_EQ(value(m).state, 2u);
    // Elements of others go to the base.
    EXPECT_EQ(parseElement(m, id::width, L"1"), 0);
}

TEST_F(MenuTest, MembersNamedAfterTheKeyBeatTheAttributes)
{
    sDEObject* m = menu(L"edit_copy_menu");
    // Unnamed, so these two can be found through the attributes alone and not by the menu's key.
    sDEObject* attributeText = text(m, nullptr);
    sDEObject* attributeAccel = text(m, nullptr);
    sDEObject* picture = make(de::id::bitmap, m);
    ASSERT_GT(DESetAttribute(m, id::menu_string, 1, &attributeText), 0);
    ASSERT_GT(DESetAttribute(m, id::menu_accel, 1, &attributeAccel), 0);
    ASSERT_GT(DESetAttribute(m, id::menu_bitmap, 1, &picture), 0);
    sDEObject* colour = make(de::id::color);
    set(m, colour, 3);

    DEMenuInfo info{};
    ASSERT_EQ(DEProcessMessage(m, id::get_menu_info, &info), 1);
    EXPECT_EQ(info.text, attributeText);
    EXPECT_EQ(info.accelerator, attributeAccel);
    EXPECT_EQ(info.bitmap, picture);
    EXPECT_EQ(info.value, colour);
    EXPECT_EQ(info.state, 3u);

    // The names are the menu's key followed by _string and _accel. The attributes are still set,
    // so the second answer shows which of the two wins.
    sDEObject* memberText = text(m, L"edit_copy_menu_string");
    sDEObject* memberAccel = text(m, L"edit_copy_menu_accel");
    ASSERT_EQ(DEProcessMessage(m, id::get_menu_info, &info), 1);
    EXPECT_EQ(info.text, memberText);
    EXPECT_EQ(info.accelerator, memberAccel);
    // No member was added for the picture, so the attribute goes on supplying it: each field is
    // looked up for itself.
    EXPECT_EQ(info.bitmap, picture);
}

// A choice item holds a reference to its choice; submenus are no members.
TEST_F(MenuTest, MembersAreTextsPicturesAndReferences)
{
    sDEObject* m = menu(nullptr);
    EXPECT_NE(DECreateObject(de::id::string, m, nullptr), nullptr);
    EXPECT_NE(DECreateObject(de::id::bitmap, m, nullptr), nullptr);
    EXPECT_NE(DECreateObject(de::id::reference, m, nullptr), nullptr);
    // A refused member is answered with a null object.
    EXPECT_EQ(DECreateObject(id::menu, m, nullptr), nullptr);
    EXPECT_EQ(DECreateObject(de::id::real, m, nullptr), nullptr);
    // Attribute, count and expected answer. Text, accelerator and picture take a single object,
    // while submenus may be empty or as many as 40.
    const std::tuple<int, int, int> arities[] = {
        {id::menu_string, 1, 1}, {id::menu_accel, 1, 1}, {id::menu_bitmap, 1, 1}, {id::menu_string, 2, 0},
        {id::submenus, 0, 1},    {id::submenus, 40, 1},  {id::width, 1, 1},       {id::width, 2, 0},
    };
    for (const auto& [attribute, count, expected] : arities) {
        DEQueryAttributeArity query{count, attribute};
        EXPECT_EQ(DEProcessMessage(m, de::id::query_attribute_arity, &query), expected) << attribute << " " << count;
    }
}

TEST_F(MenuTest, ACopyTakesStateAndValue)
{
    sDEObject* source = menu(nullptr);
    sDEObject* colour = make(de::id::color);
    set(source, colour, 5);
    sDEObject* copy = menu(nullptr);
    EXPECT_EQ(DEProcessMessage(copy, de::id::copy_from, source), 1);
    EXPECT_EQ(value(copy).value, colour);
    EXPECT_EQ(value(copy).state, 5u);
    // The source is no menu, so it has no menu record to copy from.
    EXPECT_EQ(DEProcessMessage(copy, de::id::copy_from, make(cls::recorded_object)), -1);
    EXPECT_TRUE(console.reported(L"src/menu", L"xrep != 0"));
}

TEST_F(MenuTest, AColourItemIsHiddenWhenItDoesNotApply)
{
    sDEObject* m = menu(L"style_point_color_menu");
    sDEObject* colour = make(de::id::color);
    menuInitColorMenu(m, colour, true);
    EXPECT_EQ(value(m).value, colour);
    EXPECT_EQ(value(m).state, 0u);
    menuInitColorMenu(m, colour, false);
    // The colour does not apply, so the menu gets the hidden flag instead of the state 0 it had
    // before.
    EXPECT_EQ(value(m).state, unsigned(menuHidden));

    sDEObject* picked = make(de::id::color);
    // Starts with the old colour, so a refused result can be seen to leave it alone.
    sDEObject* dest = colour;
    DEMenuActivated none{m, nullptr};
    EXPECT_FALSE(menuResultColorMenu(&none, L"style_point_color_menu", &dest));
    // A colour was picked, but from a menu with another key, so it is not for this destination.
    DEMenuActivated other{menu(L"style_curve_color_menu"), picked};
    EXPECT_FALSE(menuResultColorMenu(&other, L"style_point_color_menu", &dest));
    EXPECT_EQ(dest, colour);
    DEMenuActivated chosen{m, picked};
    EXPECT_TRUE(menuResultColorMenu(&chosen, L"style_point_color_menu", &dest));
    EXPECT_EQ(dest, picked);
}

TEST_F(MenuTest, AChoiceMenuChecksItsChoiceAndClearsTheOtherItems)
{
    sDEObject* small = make(cls::recorded_object);
    name(small, L"size_small");
    sDEObject* big = make(cls::recorded_object);
    name(big, L"size_big");
    sDEObject* main =
        choiceMenu(L"style_point_size_menu", {{L"size_small", small}, {L"size_big", big}, {L"size_line", nullptr}});
    std::vector<sDEObject*> items;
    for (int i = 0; i < 3; ++i)
        items.push_back(DEGetAttributeElement(main, id::submenus, i));
    set(items[0], nullptr, menuChecked | menuGrayed);
    set(items[1], nullptr, menuHidden);
    set(items[2], nullptr, menuSeparator | menuChecked);

    menuInitChoiceMenu(main, big, true);
    // The checked and grayed flags are both gone: an item with a choice gets a new state and not
    // just a changed check mark. In the same way the second item loses its hidden flag and is left
    // with checked alone.
    EXPECT_EQ(value(items[0]).state, 0u);
    EXPECT_EQ(value(items[1]).state, unsigned(menuChecked));
    // Without a choice to compare, the item keeps its state, check mark included.
    EXPECT_EQ(value(items[2]).state, unsigned(menuSeparator | menuChecked));
    EXPECT_EQ(value(main).state, 0u);

    // No choice: nothing is checked.
    menuInitChoiceMenu(main, nullptr, true);
    EXPECT_EQ(value(items[1]).state, 0u);

    // A menu that does not apply is hidden; its items stay as they are.
    set(items[0], nullptr, menuChecked);
    menuInitChoiceMenu(main, big, false);
    EXPECT_EQ(value(main).state, unsigned(menuHidden));
    EXPECT_EQ(value(items[0]).state, unsigned(menuChecked));

    // The document finds its menus by key.
    document->initChoiceMenu(L"style_point_size_menu", small, true);
    EXPECT_EQ(value(items[0]).state, unsigned(menuChecked));
    EXPECT_EQ(value(items[1]).state, 0u);
    document->initChoiceMenu(L"no_such_menu", small, true);
    EXPECT_TRUE(console.reported(L"src/document", L"mainMenu!=0"));
    document->initColorMenu(L"no_such_menu", nullptr, true);
    EXPECT_TRUE(console.reported(L"src/document", L"menu!=0"));
}

TEST_F(MenuTest, TheChoiceOfAnItemIsTheMemberItHoldsUnderTheChoicesKey)
{
    sDEObject* big = make(cls::recorded_object);
    name(big, L"size_big");
    // Both items refer to the same object, so whatever differs in their results comes from their
    // keys. The menu itself needs no key here.
    sDEObject* main = choiceMenu(nullptr, {{L"size_big", big}, {L"_point_size", big}});
    sDEObject* item = DEGetAttributeElement(main, id::submenus, 0);
    sDEObject* dest = nullptr;
    DEMenuActivated chosen{item, nullptr};
    // The key size_big_menu without _menu is size_big, which ends in _big. The member of that name
    // is then followed to its target, so the result is the object and not the reference.
    EXPECT_TRUE(menuResultChoiceMenu(&chosen, L"_big", &dest));
    EXPECT_EQ(dest, big);
    // Cleared so that the earlier result can't be taken for one of the calls below.
    dest = nullptr;
    EXPECT_FALSE(menuResultChoiceMenu(&chosen, L"_small", &dest));
    // A key that is only the suffix names no choice.
    DEMenuActivated bare{DEGetAttributeElement(main, id::submenus, 1), nullptr};
    // The item does hold a reference, so the refusal comes from its key alone: nothing is left in
    // front of _point_size.
    EXPECT_FALSE(menuResultChoiceMenu(&bare, L"_point_size", &dest));
    // An item without the choice member.
    DEMenuActivated empty{menu(L"size_huge_menu"), nullptr};
    // The key fits the suffix here, but the item has no member named size_huge, and the
    // destination stays null.
    EXPECT_FALSE(menuResultChoiceMenu(&empty, L"_huge", &dest));
    EXPECT_EQ(dest, nullptr);
    EXPECT_FALSE(menuResultChoiceMenu(nullptr, L"_big", &dest));
    EXPECT_TRUE(console.reported(L"src/menu-utils", L"info != 0"));
}

TEST_F(MenuTest, MissingRecordsAreRefused)
{
    sDEObject* m = menu(nullptr);
    // Each message with the check it must report when its record is null.
    const std::pair<int, const wchar_t*> messages[] = {
        {de::id::copy_from, L"xobject != 0"},        {de::id::parse_element, L"element != 0"},
        {de::id::query_attribute_arity, L"qaa != 0"}, {de::id::query_accept_member, L"qam != 0"},
        {de::id::serialize_elements, L"value != 0"}, {id::get_menu_info, L"result != 0"},
        {id::get_menu_value, L"value != 0"},         {id::set_menu_value, L"value != 0"},
    };
    for (const auto& [message, text] : messages) {
        EXPECT_EQ(DEProcessMessage(m, message, nullptr), -1) << message;
        EXPECT_TRUE(console.reported(L"src/menu", text)) << text;
    }
}

} // namespace
} // namespace ui::test
