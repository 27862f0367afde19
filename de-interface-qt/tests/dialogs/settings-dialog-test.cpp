/*
 * Drives the settings dialog against a temporary folder of language, bitmap and template files and
 * against menus made by hand, then checks what the dialog shows, writes and reports. SetUp puts
 * the files, menus and default styles in place before a dialog is opened on them. Tests that need
 * the open dialog go through run, which starts it modally and hands it to a callback from inside
 * its event loop. The outcome is then read back from the stored strings, the messages the
 * application received and the style objects it owns.
 */
#include "interface-qt-fixture.h"

#include "dialogs/settings-dialog.h"
#include "dialogs/style-box.h"

#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace deqt::test {
namespace {

// A kind of object as the style pages name it, whose objects read their style flags.
constexpr int kPointKind = 9150;
constexpr int kLineKind = 9151;
// The hidden style page clears the bits 0x80, 0x100, 0x200, 0x2000 and 0x8000 of a kind's flags.
// 0x4027 holds none of them and 0xa3b8 holds all five, so the two kinds cover both outcomes.
constexpr int kPointFlags = 0x4027;
constexpr int kLineFlags = 0xa3b8;

class SettingsDialogTest : public LibraryTest {
protected:
    // The base fixture comes first, as the steps after it create objects and strings. A failed
    // ASSERT inside a helper such as registerKind leaves just that helper, so SetUp itself runs on
    // after it.
    void SetUp() override
    {
        LibraryTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        ASSERT_GT(DESetStringIndex(L"settings_dialog", id::settings_dialog), 0);
        // The string before each kind number is the part that the style keys carry: "style_point3"
        // leads to the point kind, and "style_line3_thick" to the line kind with a further word
        // behind it.
        for (const auto& [kind, key, flags] : {std::tuple{kPointKind, L"point3", kPointFlags}, {kLineKind, L"line3", kLineFlags}}) {
            ASSERT_GT(DESetStringIndex(key, kind), 0);
            registerKind(kind, flags);
        }
        window = creationWindow([] { return nullptr; });
        makeFolders();
        makeMenus();
        // Both settings point into the temporary folder, so the lists of languages, picture sizes
        // and templates depend on the files written by makeFolders and not on the machine.
        strings[L"app_settings/language_directory"] = wide(folder.filePath(QStringLiteral("etc")));
        strings[L"app_settings/template_directory"] = wide(folder.filePath(QStringLiteral("templates")));
    }

    static std::wstring wide(const QString& text) { return text.toStdWString(); }

    // The kind is a template argument of registerScripted, so a run-time number has to be mapped
    // to one of two instantiations. Whatever is not kPointKind registers the line kind; a third
    // kind needs its own branch here.
    void registerKind(int kind, int flags)
    {
        ASSERT_TRUE(kind == kPointKind ? registerScripted<kPointKind>(de::id::object)
                                       : registerScripted<kLineKind>(de::id::object));
        // The flags are captured by value because the handler is called long after registerKind
        // has returned. It fills in just the flags and leaves the rest of the caller's record
        // alone.
        answer(kind, de::id::engine_message_2038, [flags](sDEObject*, void* data) {
            static_cast<DEGraphicAttributesInfo*>(data)->flags = flags;
            return 1;
        });
    }

    // The directory in the name must exist already, since opening a QFile creates no folders. The
    // file is flushed and closed when out goes out of scope, so it is complete once the helper
    // returns.
    void file(const QString& name, const QByteArray& text)
    {
        QFile out(folder.filePath(name));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
    }

    // Puts language_string second, behind an unrelated string, so that a reader has to select the
    // entry by its id and would be caught taking the first value it finds.
    static QByteArray stringsFile(const char* language)
    {
        return QByteArray("<object><string><object_id>other_string</object_id><value>no</value></string>"
                          "<string><object_id>language_string</object_id><value>")
            + language + "</value></string></object>";
    }

    void makeFolders()
    {
        QDir(folder.path()).mkpath(QStringLiteral("etc"));
        QDir(folder.path()).mkpath(QStringLiteral("templates"));
        // The literal is split after \xa7 because a hex escape takes in as many hex digits as
        // follow, and the "a" of "ais" would otherwise become part of it.
        file(QStringLiteral("etc/strings_fr.kx3"), stringsFile("Fran\xc3\xa7" "ais"));
        // Where file names are case-sensitive this is a second file beside strings_en.kx3. The
        // expected list has one entry for English, so this one must be passed over.
        file(QStringLiteral("etc/Strings_EN.kx3"), stringsFile("English"));
        file(QStringLiteral("etc/strings_en.kx3"), stringsFile("English"));
        // The XML breaks off with its elements open, so no language name can be read from it. The
        // language xx is still expected in the list, with an empty text.
        file(QStringLiteral("etc/strings_xx.kx3"), "<object><unclosed>");
        file(QStringLiteral("etc/bitmaps_32.kx3"), "<object/>");
        file(QStringLiteral("etc/menus.kx3"), "<object/>");
        // Has the right prefix but the wrong extension, so 48 must not turn up among the picture
        // sizes; menus.kx3 above has the extension without a prefix.
        file(QStringLiteral("etc/bitmaps_48.txt"), "");
        for (const char* name : {"templates/Empty.kx3", "templates/Grid.kx3"})
            file(QString::fromLatin1(name), "<document/>");
    }

    // The pages, the two style lists of point3 and line3, and the three menus of choices.
    void makeMenus()
    {
        std::vector<sDEObject*> pages;
        // The first three keys match pages of the dialog's form by their converted names. The
        // fourth has no such page, which lets a test see what happens to an icon without one.
        for (const wchar_t* key : {L"settings_main_page_menu", L"settings_default_style_page_menu",
                                   L"settings_hidden_style_page_menu", L"settings_missing_page_menu"})
            pages.push_back(menu(key, {}, 0, nullptr, key));
        std::vector<sDEObject*> kinds;
        // The first two keys lead to style entries. "short" and "style_nokind" are there to be
        // skipped, so a page shows two styles although its menu has four items.
        for (const wchar_t* key : {L"style_point3", L"style_line3_thick", L"short", L"style_nokind"})
            kinds.push_back(menu(key, {}, 0, nullptr, key));
        // The default and the hidden style page get the same submenus, which is why a row number
        // means the same kind in both of their lists.
        DESetAttribute(pages[1], id::submenus, int(kinds.size()), kinds.data());
        DESetAttribute(pages[2], id::submenus, int(kinds.size()), kinds.data());
        menu(nullptr, pages, 0, nullptr, L"settings_menu");
        choices(L"print_quality_menu", {L"low_print_quality", L"high_print_quality"});
        choices(L"pages_layout_menu", {L"one_pages_layout"});
        choices(L"antialias_menu", {L"antialias_off", L"antialias_on"});
        // The order is that of the dialog's style entries, so defaults[0] belongs to point3_style,
        // the first entry. The object for that one is keyed default_point3_style.
        for (const wchar_t* key : {L"point3_style", L"line3_thick_style", L"point3_hidden_style", L"line3_thick_hidden_style"})
            defaults.push_back(keyed(de::id::engine_class_2067, (std::wstring(L"default_") + key).c_str()));
        large = keyed(de::id::object, L"large_size");
        small = keyed(de::id::object, L"small_size");
        // Just the point3 default gets a point size. The other three keep none, so a test can tell
        // by this field whose style the box is showing.
        setPointSize(defaults[0], small);
    }

    // Builds a menu of choices from bare names. For "antialias_on" it makes an item keyed
    // antialias_on_menu and a string antialias_on_menu_string with the text "Text of
    // antialias_on", while the setting itself stores the bare name.
    void choices(const wchar_t* menuKey, std::vector<const wchar_t*> keys)
    {
        std::vector<sDEObject*> items;
        for (const wchar_t* key : keys) {
            items.push_back(menu(nullptr, {}, 0, nullptr, (std::wstring(key) + L"_menu").c_str()));
            setString((std::wstring(key) + L"_menu_string").c_str(), (std::wstring(L"Text of ") + key).c_str());
        }
        menu(nullptr, items, 0, nullptr, menuKey);
    }

    // Sends a record that is zero apart from the point size, flags included. Message 2136 sets the
    // values of a style here and message 2038, used by pointSizeOf, reads them.
    static void setPointSize(sDEObject* style, sDEObject* size)
    {
        DEGraphicAttributesInfo record{};
        record.pointSize = size;
        DEProcessMessage(style, de::id::engine_message_2136, &record);
    }

    // The record starts zeroed, so a style that fills in no point size gives null, the same as a
    // style that has none.
    static sDEObject* pointSizeOf(sDEObject* style)
    {
        DEGraphicAttributesInfo record{};
        DEProcessMessage(style, de::id::engine_message_2038, &record);
        return record.pointSize;
    }

    // Finds an object of the application by its key. The tests count on null for a key without a
    // member, as for the user's styles after Cancel.
    sDEObject* member(const wchar_t* key) { return DEGetMemberByID(application, DEGetStringIndex(key, 0)); }

    // Runs the dialog of an object owned by owner; act gets it while it is up and closes it
    // (Cancel when it does not). Answers run_modal_dialog's answer.
    int run(const std::function<void(SettingsDialog*)>& act, sDEObject* owner = nullptr)
    {
        sDEObject* object = DECreateObject(id::settings_dialog, owner ? owner : application, window);
        EXPECT_NE(object, nullptr);
        shown = false;
        // The timer is queued before the blocking call below and fires once the dialog's own event
        // loop runs, so act works on a dialog that is already up while this function's locals are
        // still alive.
        QTimer::singleShot(0, [&] {
            auto* up = qobject_cast<SettingsDialog*>(QApplication::activeModalWidget());
            if (!up)
                return;
            shown = true;
            act(up);
            // Without this fallback an act that merely looks at the dialog would leave the modal
            // loop running and the test would hang.
            if (up->isVisible())
                up->buttonCancel->click();
        });
        const int answer = DEProcessMessage(object, id::run_modal_dialog, nullptr);
        DEDestroyObject(object);
        return answer;
    }

    // Has the shape run expects of its callback, so run(accept) opens the dialog and confirms it
    // untouched.
    static void accept(SettingsDialog* dialog) { dialog->buttonOk->click(); }

    // Keeps the order and any repeats of writtenStrings, so comparing the result also catches a
    // setting written twice or out of turn.
    std::vector<std::wstring> writtenKeys() const
    {
        std::vector<std::wstring> keys;
        for (const auto& [key, value] : writtenStrings)
            keys.push_back(key);
        return keys;
    }

    QTemporaryDir folder;
    sDEObject* window = nullptr;
    // One object per style entry, in the order of the entries; filled by makeMenus.
    std::vector<sDEObject*> defaults;
    // The two sizes are bare objects told apart by their address alone. By convention here, small
    // is the default and large is what the user picks.
    sDEObject* large = nullptr;
    sDEObject* small = nullptr;
    bool shown = false;
};

TEST_F(SettingsDialogTest, TheLanguageFolderGivesTheLanguagesAndPictureSizes)
{
    const QList<ChoiceItem> languages = SettingsDialog::getAvailableLanguages(application);
    std::vector<std::pair<QString, QString>> found;
    for (const ChoiceItem& c : languages)
        found.emplace_back(c.mValue, c.mText);
    // By name ignoring case; a file that cannot be read has no text; names in another case are
    // not the prefix.
    const std::vector<std::pair<QString, QString>> expected{
        {QStringLiteral("en"), QStringLiteral("English")},
        {QStringLiteral("fr"), QString::fromUtf8("Fran\xc3\xa7" "ais")},
        {QStringLiteral("xx"), QString()}};
    EXPECT_EQ(found, expected);
    // One size is left of the files in the folder, bitmaps_32.kx3, and its number serves as both
    // value and text.
    const QList<ChoiceItem> sizes = SettingsDialog::getAvailableBitmapsSize(application);
    ASSERT_EQ(sizes.size(), 1);
    EXPECT_EQ(sizes[0].mValue, QStringLiteral("32"));
    EXPECT_EQ(sizes[0].mText, QStringLiteral("32"));

    // Languages and picture sizes are read from the same directory setting, so removing it has to
    // empty both lists.
    strings.erase(L"app_settings/language_directory");
    EXPECT_TRUE(SettingsDialog::getAvailableLanguages(application).isEmpty());
    EXPECT_TRUE(SettingsDialog::getAvailableBitmapsSize(application).isEmpty());
}

TEST_F(SettingsDialogTest, KeysBecomeQtNamesWithoutUnderscores)
{
    // An underscore is dropped and the letter after it becomes upper case. Several in a row count
    // as one, one at the end just disappears, and a leading one makes the name start with a
    // capital.
    const struct {
        const wchar_t* key;
        const char* name;
    } cases[] = {{L"settings_main_page_menu", "settingsMainPageMenu"}, {L"plain", "plain"}, {L"trailing_", "trailing"},
                 {L"_leading__double", "LeadingDouble"}};
    for (const auto& c : cases)
        EXPECT_EQ(convertDEObjectIdToQtName(keyed(de::id::object, c.key)), QString::fromLatin1(c.name));
    EXPECT_EQ(convertDEObjectIdToQtName(nullptr), QString());
}

TEST_F(SettingsDialogTest, PagesAndStyleEntriesComeFromTheMenus)
{
    std::vector<std::pair<QString, int>> entries;
    QString firstPage;
    int pageCount = 0;
    bool pagesFound = true;
    QStringList combos;
    // The callback does not close the dialog, so run cancels it. The answer is 1 in that case too,
    // and so does not tell OK from Cancel.
    EXPECT_EQ(run([&](SettingsDialog* dialog) {
                  for (const AttributesItem& entry : dialog->styles())
                      entries.emplace_back(entry.key, entry.record.flags);
                  pageCount = int(dialog->pages().size());
                  for (const auto& page : dialog->pages().mid(0, 3))
                      pagesFound = pagesFound && page.page != nullptr;
                  firstPage = dialog->stackPages->currentWidget()->objectName();
                  // Item 1 of the templates is Grid, as Empty sorts before it. The last value is
                  // "1" because the language box is hidden, even with three languages in the
                  // folder.
                  combos << dialog->comboPrintQuality->itemText(0) << dialog->comboTemplate->itemText(1)
                         << QString::number(dialog->comboLanguage->isHidden());
              }),
              1);
    // Worked out, the default page gives 0xf027 for points and 0xf3b8 for lines, with the top four
    // bits added. The hidden page gives 0x4027, unchanged, and 0x38, as five bits are taken off
    // the line flags.
    const std::vector<std::pair<QString, int>> expected{
        {QStringLiteral("point3_style"), kPointFlags | 0xf000},
        {QStringLiteral("line3_thick_style"), kLineFlags | 0xf000},
        {QStringLiteral("point3_hidden_style"), kPointFlags & ~(0x80 | 0x100 | 0x200 | 0x2000 | 0x8000)},
        {QStringLiteral("line3_thick_hidden_style"), kLineFlags & ~(0x80 | 0x100 | 0x200 | 0x2000 | 0x8000)}};
    EXPECT_EQ(entries, expected) << "a key too short or naming no kind is left out";
    // A page element without a page of the form still gets its icon, which raises nothing.
    EXPECT_EQ(pageCount, 4);
    EXPECT_TRUE(pagesFound);
    EXPECT_EQ(firstPage, QStringLiteral("settingsMainPageMenu"));
    EXPECT_EQ(combos, (QStringList{QStringLiteral("Text of low_print_quality"), QStringLiteral("Grid"), QStringLiteral("1")}));
}

TEST_F(SettingsDialogTest, ChoosingAKindInOneStyleListChoosesItInTheOther)
{
    run([](SettingsDialog* dialog) {
        // Row 1 of the icon list is the default style page. The row changes below emit the same
        // signals as a user's click, so the coupling of the two lists is exercised in both
        // directions.
        dialog->iconSettings->setCurrentRow(1);
        EXPECT_EQ(dialog->stackPages->currentWidget(), dialog->settingsDefaultStylePageMenu);
        dialog->mIconStyle->setCurrentRow(1);
        EXPECT_EQ(dialog->mIconHiddenStyle->currentRow(), 1);
        dialog->mIconHiddenStyle->setCurrentRow(0);
        EXPECT_EQ(dialog->mIconStyle->currentRow(), 0);
    });
}

TEST_F(SettingsDialogTest, ACommittedStyleIsKeptForItsKindWithItsFlags)
{
    run([&](SettingsDialog* dialog) {
        // The default style shows first.
        EXPECT_EQ(dialog->mStyleBox->values()->pointSize, small);
        DEGraphicAttributesInfo chosen{};
        // A flag value unlike the entry's own, to show that a commit takes over the style values
        // but not the flags. The entry must still read 0xf027 afterwards.
        chosen.flags = 0x1;
        chosen.pointSize = large;
        const std::wstring family = L"Times";
        chosen.labelFont = {const_cast<wchar_t*>(family.c_str()), 12, 0};
        // Emitting the signal stands for a commit in the style box, and spares the test from
        // operating the box's controls.
        emit dialog->mStyleBox->valuesChanged(&chosen);
        const AttributesItem& point = dialog->styles()[0];
        EXPECT_EQ(point.record.pointSize, large);
        EXPECT_EQ(point.record.flags, kPointFlags | 0xf000);
        EXPECT_NE(point.record.labelFont.family, family.c_str()) << "the entry keeps its own copy of the family";
        // Goes to the other kind and back, so the values checked at the end must have come from
        // the entry and not from what the box happened to hold.
        dialog->mIconStyle->setCurrentRow(1);
        EXPECT_EQ(dialog->mStyleBox->values()->pointSize, nullptr);
        dialog->mIconStyle->setCurrentRow(0);
        EXPECT_EQ(dialog->mStyleBox->values()->pointSize, large);
        EXPECT_EQ(std::wstring(dialog->mStyleBox->values()->labelFont.family), family);
        // The hidden page's list does not take the other box's change.
        EXPECT_EQ(dialog->styles()[2].record.pointSize, nullptr);
    });
}

TEST_F(SettingsDialogTest, OkWritesEverySettingInOrderAndEveryStyle)
{
    // These are the values the dialog picks when nothing else is stored: the first language, the
    // one picture size and the first antialias choice. Storing them beforehand makes OK change
    // nothing.
    const std::wstring same[][2] = {{L"app_settings/language", L"en"},
                                    {L"app_settings/bitmaps_size", L"32"},
                                    {L"app_settings/antialias", L"antialias_off"}};
    // Each case: which of the three stored values is missing (-1: none) or differs (3 + index).
    for (int change : {-1, 0, 1, 2, 3, 4, 5}) {
        // Both logs grow across runs, so they are emptied to count this round alone. The three
        // strings are then restored, as the round before has removed or altered one.
        writtenStrings.clear();
        scripted().received.clear();
        for (int i = 0; i < 3; ++i)
            strings[same[i][0]] = same[i][1];
        if (change >= 0 && change < 3)
            strings.erase(same[change][0]);
        // Rounds 3 to 5 map back to the indices 0 to 2. For change 4 the picture size becomes
        // "other", which the dialog replaces with 32.
        if (change >= 3)
            strings[same[change - 3][0]] = L"other";
        EXPECT_EQ(run(accept), 1);
        const std::vector<std::wstring> expected{L"app_settings/default_template", L"app_settings/language",
                                                 L"app_settings/print_quality", L"app_settings/pages_layout",
                                                 L"app_settings/bitmaps_size", L"app_settings/antialias"};
        EXPECT_EQ(writtenKeys(), expected) << change;
        // One notification is due as soon as a stored value was missing or different, whichever of
        // the three it was, and none when they all stood already. The writes themselves happen in
        // either case.
        EXPECT_EQ(receivedBy(application, id::notify_language_changed).size(), change >= 0 ? 1u : 0u) << change;
    }
    // The first choice of each list stood, as nothing stored named another.
    EXPECT_EQ(strings[L"app_settings/default_template"], L"Empty");
    EXPECT_EQ(strings[L"app_settings/print_quality"], L"low_print_quality");
    // The user's styles were made from the defaults, as style records under the entries' keys.
    for (const wchar_t* key : {L"point3_style", L"line3_thick_style", L"point3_hidden_style", L"line3_thick_hidden_style"}) {
        sDEObject* style = member(key);
        ASSERT_NE(style, nullptr) << std::string(key, key + std::wcslen(key));
        EXPECT_EQ(DEGetClass(style), de::id::engine_class_2067);
    }
    // The new style was copied from its default, so it has the default's point size without the
    // user having touched it.
    EXPECT_EQ(pointSizeOf(member(L"point3_style")), small);
}

TEST_F(SettingsDialogTest, OkStoresTheChosenValuesAndTheUsersStyle)
{
    strings[L"app_settings/print_quality"] = L"high_print_quality";
    EXPECT_EQ(run([&](SettingsDialog* dialog) {
                  EXPECT_EQ(dialog->comboPrintQuality->currentIndex(), 1) << "the stored choice is current";
                  dialog->comboAntialias->setCurrentIndex(1);
                  DEGraphicAttributesInfo chosen{};
                  chosen.pointSize = large;
                  emit dialog->mStyleBox->valuesChanged(&chosen);
                  accept(dialog);
              }),
              1);
    EXPECT_EQ(strings[L"app_settings/antialias"], L"antialias_on");
    EXPECT_EQ(strings[L"app_settings/print_quality"], L"high_print_quality");
    EXPECT_EQ(pointSizeOf(member(L"point3_style")), large);
    EXPECT_EQ(pointSizeOf(defaults[0]), small) << "the default style is not the user's";

    // Opened again, the user's style shows; Default shows the default style and values.
    strings[L"default_app_settings/antialias"] = L"antialias_off";
    run([&](SettingsDialog* dialog) {
        EXPECT_EQ(dialog->mStyleBox->values()->pointSize, large);
        EXPECT_EQ(dialog->comboAntialias->currentIndex(), 1);
        // Default changes what the dialog shows. As the callback ends without OK, run cancels and
        // nothing of it is stored.
        dialog->buttonDefault->click();
        EXPECT_EQ(dialog->mStyleBox->values()->pointSize, small);
        EXPECT_EQ(dialog->comboAntialias->currentIndex(), 0);
    });
}

TEST_F(SettingsDialogTest, DefaultLeavesTheLanguageAsItWas)
{
    strings[L"app_settings/language"] = L"fr";
    strings[L"default_app_settings/language"] = L"en";
    run([](SettingsDialog* dialog) {
        // The languages are sorted en, fr, xx, so French is index 1. Had Default applied the
        // default language, the index would drop to 0.
        EXPECT_EQ(dialog->comboLanguage->currentIndex(), 1);
        dialog->buttonDefault->click();
        EXPECT_EQ(dialog->comboLanguage->currentIndex(), 1);
    });
}

TEST_F(SettingsDialogTest, CancelWritesNothingButTheGeometry)
{
    EXPECT_EQ(run([](SettingsDialog* dialog) { dialog->comboAntialias->setCurrentIndex(1); }), 1);
    EXPECT_TRUE(writtenStrings.empty());
    EXPECT_EQ(member(L"point3_style"), nullptr);
    EXPECT_TRUE(receivedBy(application, id::notify_language_changed).empty());
    // The geometry goes to the settings store and not to the strings, which is why writtenStrings
    // can be empty while a key naming the dialog is still found here.
    bool geometry = false;
    for (const auto& [key, value] : settings)
        geometry = geometry || key.find(L"settings_dialog") != std::wstring::npos;
    EXPECT_TRUE(geometry);
}

TEST_F(SettingsDialogTest, ASettingWithoutChoicesIsLeftAsItWas)
{
    strings[L"app_settings/print_quality"] = L"kept";
    // Takes the choices of the print quality away. Removing the language directory as well empties
    // the languages and picture sizes, so three of the six settings drop out of the expected
    // writes.
    DEDestroyObject(member(L"print_quality_menu"));
    strings.erase(L"app_settings/language_directory");
    EXPECT_EQ(run(accept), 1);
    EXPECT_EQ(strings[L"app_settings/print_quality"], L"kept");
    const std::vector<std::wstring> expected{L"app_settings/default_template", L"app_settings/pages_layout",
                                             L"app_settings/antialias"};
    EXPECT_EQ(writtenKeys(), expected);
}

TEST_F(SettingsDialogTest, WithoutSettingsNothingShows)
{
    // There is no owner, hence no application to take settings from, and the modal call must
    // answer -1 without opening anything.
    sDEObject* object = DECreateObject(id::settings_dialog, nullptr, window);
    ASSERT_NE(object, nullptr);
    bool up = false;
    QTimer::singleShot(0, [&] {
        if (auto* dialog = QApplication::activeModalWidget()) {
            up = true;
            // If a dialog does come up it is closed at once, so the test fails on its checks and
            // does not hang.
            static_cast<QDialog*>(dialog)->reject();
        }
    });
    EXPECT_EQ(DEProcessMessage(object, id::run_modal_dialog, nullptr), -1);
    // Lets the queued timer fire now, while the variable it refers to still exists and before the
    // check on it.
    QCoreApplication::processEvents();
    EXPECT_FALSE(up);
    DEDestroyObject(object);
}

TEST_F(SettingsDialogTest, ASelectedIconIsDrawnDimmed)
{
    QImage picture(2, 1, QImage::Format_ARGB32);
    // The alpha of 200 is expected to fall to 120 and the 50 of the second pixel to 0, which fits
    // taking off 80 and stopping at zero.
    picture.setPixel(0, 0, qRgba(255, 0, 255, 200));
    picture.setPixel(1, 0, qRgba(40, 50, 60, 50));
    // The view is declared before the item so that the item is destroyed first and takes itself
    // out of the list.
    QListWidget view;
    KX3IconViewItem item(&view, QStringLiteral("Points"), QPixmap::fromImage(picture));
    const QImage dimmed = item.dimmedImage();
    EXPECT_EQ(dimmed.pixel(0, 0), qRgba(255, 0, 255, 120)) << "the colour is kept";
    EXPECT_EQ(qAlpha(dimmed.pixel(1, 0)), 0);
    EXPECT_FALSE(item.flags() & Qt::ItemIsDragEnabled);
}

} // namespace
} // namespace deqt::test
