#include "application-fixture.h"

#include <array>
#include <cmath>
#include <memory>
#include <set>

namespace app::test {
namespace {

// A clipboard over dragged data: a file list and document text as a test gives them.
constexpr int kDragData = 7101;
// A document whose tree carries the engine's undo element, as an edited document's does.
constexpr int kDocumentWithUndo = 7102;

class DocumentFilesTest : public ApplicationTest {
protected:
    void registerClassesOfTheTest() override
    {
        ASSERT_TRUE(registerScripted<kDragData>(de::id::object));
        ASSERT_TRUE(registerScripted<kDocumentWithUndo>(id::document));
        answer(kDragData, id::get_clipboard_data, [this](sDEObject*, void* data) {
            auto* clip = static_cast<DEClipboardData*>(data);
            const std::string* offered = clip->type == DE_CLIPBOARD_FILES      ? filesOffered
                                         : clip->type == DE_CLIPBOARD_DOCUMENT ? documentOffered
                                                                               : nullptr;
            if (!offered)
                return 0;
            clip->mData = const_cast<char*>(offered->c_str());
            return 1;
        });
        answer(kDragData, id::has_clipboard_data, [this](sDEObject*, void* data) {
            return static_cast<DEClipboardData*>(data)->type == DE_CLIPBOARD_DOCUMENT && documentOffered ? 1 : 0;
        });
        answer(kDocumentWithUndo, de::id::serialize_elements, [](sDEObject* document, void* data) {
            DEInsertTreeRepChild(static_cast<sDETreeRep*>(data), DECreateTreeRep(1006, L"undo"));
            return scripted().bases.at(kDocumentWithUndo)(document, de::id::serialize_elements, data);
        });
    }

    // A document file of the test's own.
    std::wstring writeFile(const char* name, const std::string& text = "<?xml version=\"1.0\"?><document/>")
    {
        std::ofstream(home / name) << text;
        return (home / name).wstring();
    }

    int open(const std::wstring& path) { return send(id::load_document, const_cast<wchar_t*>(path.c_str())); }

    int menu(const wchar_t* key)
    {
        sDEObject* item = DEGetMemberByID(application, DEGetStringIndex(key, 1));
        if (!item) {
            item = DECreateObject(id::menu, application, nullptr);
            DEAssignSpecificID(item, DEGetStringIndex(key, 1));
        }
        DEMenuActivated activated{item, nullptr};
        return send(id::notify_menu_activated, &activated);
    }

    int dragEvent(int kind, sDEObject* source, sDEObject*& taken)
    {
        sDEObject* data = DECreateObject(kDragData, application, nullptr);
        DEInputEvent event{};
        event.kind = kind;
        event.dragData = data;
        event.dragSource = source;
        const int result = send(id::process_input_event, &event);
        taken = event.dragData;
        DEDestroyObject(data);
        return result;
    }

    const std::string* filesOffered = nullptr;
    const std::string* documentOffered = nullptr;
};

TEST_F(DocumentFilesTest, NewDocumentsAreUntitledAndNumbered)
{
    makeApplicationWindow();
    ASSERT_EQ(setSetting(L"app_settings/default_template", L"Missing"), 1);
    EXPECT_EQ(menu(L"file_new_menu"), -1) << "no such template";
    EXPECT_TRUE(documents().empty());
    ASSERT_EQ(setSetting(L"app_settings/default_template", L"Empty"), 1);
    EXPECT_EQ(menu(L"file_new_menu"), 1);
    EXPECT_EQ(menu(L"file_new_menu"), 1);
    const auto open = documents();
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(fileName(open[0]), L"${0}1");
    EXPECT_EQ(fileName(open[1]), L"${0}2");
    std::wstring shown;
    EXPECT_TRUE(getDocumentFileName(open[1], shown));
    EXPECT_EQ(shown, L"Untitled 2");
    EXPECT_EQ(activeDocument(), open[1]);
    EXPECT_FALSE(dirty(open[1]));
    EXPECT_EQ(setting(L"app_settings/recent_files").find(L"Empty"), std::wstring::npos)
        << "templates are not recent files";
}

TEST_F(DocumentFilesTest, SaveAsWritesTheFileWithoutUndoDataAddsItToTheRecentFilesAndLeavesTheDocumentClean)
{
    makeApplicationWindow();
    sDEObject* document = DECreateObject(kDocumentWithUndo, application, nullptr);
    DECreateObject(id::document_window, document, nullptr);
    DEProcessMessage(document, de::id::set_file_name, const_cast<wchar_t*>(L"${0}1"));
    send(id::notify_document_activated, document);
    setDirty(document, true);
    const std::wstring path = (home / "saved.kx3").wstring();
    chosenPaths = {path};
    EXPECT_EQ(menu(L"file_save_menu"), 1) << "an untitled document is saved under a new name";
    EXPECT_EQ(dialogModes, std::vector<int>{2});
    EXPECT_FALSE(dirty(document));
    EXPECT_EQ(fileName(document), path);
    const std::string text = contents(home / "saved.kx3");
    EXPECT_NE(text.find("<display_scale>"), std::string::npos) << text;
    EXPECT_EQ(text.find("undo"), std::string::npos);
    EXPECT_EQ(setting(L"app_settings/recent_files"), path);
    EXPECT_EQ(setting(L"app_settings/recent_directory"), home.wstring());

    // Saved again under its own name: no dialog.
    setDirty(document, true);
    EXPECT_EQ(menu(L"file_save_menu"), 1);
    EXPECT_EQ(dialogModes.size(), 1u);
    EXPECT_FALSE(dirty(document));
}

TEST_F(DocumentFilesTest, AFailedSaveOffersAnotherNameAndNeverAsksForever)
{
    sDEObject* document = DECreateObject(kRecordedDocument, application, nullptr);
    DECreateObject(id::document_window, document, nullptr);
    const std::wstring unwritable = (home / "no-such-folder" / "x.kx3").wstring();
    DEProcessMessage(document, de::id::set_file_name, const_cast<wchar_t*>(unwritable.c_str()));
    setDirty(document, true);
    Application& app = controller();
    EXPECT_EQ(app.saveDocumentWithCheck(document, false), -1) << "no message box can be shown";
    EXPECT_TRUE(dirty(document));

    makeApplicationWindow();
    boxAnswers = {8};
    EXPECT_EQ(app.saveDocumentWithCheck(document, false), 0);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].buttons, 2u | 4u | 8u);
    EXPECT_EQ(questions[0].kind, 3);
    boxAnswers = {2};
    chosenPaths = {(home / "elsewhere.kx3").wstring()};
    EXPECT_EQ(app.saveDocumentWithCheck(document, false), 1);
    EXPECT_FALSE(dirty(document));
}

TEST_F(DocumentFilesTest, AFileReplacesTheUntouchedUntitledDocumentAndAReopenedCleanFileIsOnlyActivated)
{
    makeApplicationWindow();
    ASSERT_TRUE(controller().loadDocument(templatePath().c_str(), true));
    const std::wstring path = writeFile("a.kx3");
    EXPECT_EQ(open(path), 1);
    auto open1 = documents();
    ASSERT_EQ(open1.size(), 1u);
    EXPECT_EQ(fileName(open1[0]), path);
    EXPECT_EQ(activeDocument(), open1[0]);
    EXPECT_FALSE(dirty(open1[0])) << "the upgrade on opening leaves the document clean";
    EXPECT_EQ(setting(L"app_settings/recent_files"), path);

    EXPECT_EQ(open(path), 1);
    EXPECT_EQ(documents(), open1);
    EXPECT_TRUE(questions.empty());

    setDirty(open1[0], true);
    boxAnswers = {8};
    EXPECT_EQ(open(path), 1);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].buttons, 2u | 8u);
    EXPECT_EQ(questions[0].kind, 2);
    EXPECT_EQ(documents(), open1) << "kept, not reverted";
}

TEST_F(DocumentFilesTest, AFileThatCannotBeOpenedIsReportedAndLosesNothingThatWasOpen)
{
    makeApplicationWindow();
    ASSERT_TRUE(controller().loadDocument(templatePath().c_str(), true));
    const auto before = documents();
    setDirty(before[0], true);
    ASSERT_EQ(setSetting(L"app_settings/recent_files", (home / "broken.kx3").wstring() + L";/x/other.kx3"), 1);
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"broken.kx3", "<document><point3>"},
        {"not-a-document.kx3", "<?xml version=\"1.0\"?><settings/>"},
        {"missing.kx3", nullptr},
    };
    for (const auto& c : cases) {
        const std::wstring path = c.text ? writeFile(c.name, c.text) : (home / c.name).wstring();
        questions.clear();
        EXPECT_EQ(open(path), 0) << c.name;
        ASSERT_EQ(questions.size(), 1u) << c.name;
        EXPECT_EQ(questions[0].buttons, 1u);
        EXPECT_EQ(questions[0].kind, 3);
        EXPECT_EQ(documents(), before) << c.name;
        EXPECT_TRUE(dirty(before[0]));
    }
    EXPECT_EQ(setting(L"app_settings/recent_files"), L"/x/other.kx3");
}

TEST_F(DocumentFilesTest, DroppedFilesOpenTheDocumentsAmongThem)
{
    makeApplicationWindow();
    const std::wstring a = writeFile("a.kx3");
    const std::wstring c = writeFile("c.kx3");
    std::string mixed;
    for (wchar_t ch : a + L";" + (home / "picture.png").wstring())
        mixed += static_cast<char>(ch);
    filesOffered = &mixed;
    sDEObject* taken = nullptr;
    EXPECT_EQ(dragEvent(10, nullptr, taken), 0) << "a list with a picture is no document drag";
    EXPECT_NE(taken, nullptr);
    const std::string documentText = "<?xml version=\"1.0\"?><document/>";
    documentOffered = &documentText;
    EXPECT_EQ(dragEvent(10, nullptr, taken), 1);
    EXPECT_EQ(taken, nullptr);
    sDEObject* view = DECreateObject(de::id::object, application, nullptr);
    EXPECT_EQ(dragEvent(10, view, taken), 0) << "the document's own drag";
    DEDestroyObject(view);
    documentOffered = nullptr;

    EXPECT_EQ(dragEvent(11, nullptr, taken), 1);
    EXPECT_EQ(taken, nullptr);
    ASSERT_EQ(documents().size(), 1u);
    EXPECT_EQ(fileName(documents()[0]), a);

    const std::wstring d = writeFile("d.kx3");
    std::string three;
    for (wchar_t ch : c + L";" + (home / "b.kx3").wstring() + L";" + d)
        three += static_cast<char>(ch);
    // The second one is missing: the drop ends there, after the first was opened.
    filesOffered = &three;
    EXPECT_EQ(dragEvent(11, nullptr, taken), 0);
    ASSERT_EQ(documents().size(), 2u);
    EXPECT_EQ(fileName(documents()[1]), c);

    filesOffered = nullptr;
    documentOffered = &documentText;
    EXPECT_EQ(dragEvent(11, nullptr, taken), 1);
    ASSERT_EQ(documents().size(), 3u);
    EXPECT_EQ(fileName(documents()[2]), L"${0}1");
    EXPECT_EQ(setting(L"app_settings/recent_files").find(L"__clipboard"), std::wstring::npos);
}

class DocumentLeavesTest;

// A way a document leaves: what opens a.kx3, b.kx3 or a new document and then makes one of the
// documents go; the names the Documents menu lists afterwards, in order.
struct LeavingWay {
    const char* name;
    void (DocumentLeavesTest::*leave)();
    std::vector<std::wstring> listed;

    friend void PrintTo(const LeavingWay& way, std::ostream* out) { *out << way.name; }
};

class DocumentLeavesTest : public DocumentFilesTest, public ::testing::WithParamInterface<LeavingWay> {
public:
    void closed()
    {
        open(a);
        open(b);
        choose(L"file_close_menu");
    }
    void revertedToSaved()
    {
        open(b);
        open(a);
        setDirty(activeDocument(), true);
        boxAnswers = {2};
        choose(L"file_revert_to_save_menu");
    }
    void openedAgainAnsweredYes()
    {
        open(a);
        setDirty(activeDocument(), true);
        open(b);
        boxAnswers = {2};
        open(a);
    }
    void untitledReplacedByAFile()
    {
        controller().loadDocument(templatePath().c_str(), true);
        open(a);
    }

protected:
    void SetUp() override
    {
        DocumentFilesTest::SetUp();
        // The default tool, which each document opened is given.
        ASSERT_EQ(parse(L"etc/tools"), 1);
        a = writeFile("a.kx3");
        b = writeFile("b.kx3");
    }

    std::wstring a;
    std::wstring b;
};

// Right after a document left, and again once the step that destroys a replaced document has run,
// the Documents menu lists every open document once, each item brings its own document forward,
// a replaced document that is still there never becomes active, and nothing is reported.
TEST_P(DocumentLeavesTest, TheDocumentsMenuListsTheOpenDocumentsOnly)
{
    makeApplicationWindow();
    menuItem(L"application_menu");
    sDEObject* windows = menuItem(L"window_list_menu");
    ASSERT_EQ(setSetting(L"app_settings/recent_directory", home.wstring()), 1);
    (this->*GetParam().leave)();
    for (const char* when : {"at once", "after the next step"}) {
        if (std::string_view(when) != "at once")
            DEProcessTasks(0);
        std::vector<sDEObject*> items;
        std::vector<std::wstring> texts;
        for (int i = 0; i < DEGetAttributeSize(windows, id::submenus); ++i) {
            items.push_back(DEGetAttributeElement(windows, id::submenus, i));
            texts.emplace_back();
            de::appendStringValue(DEGetAttributeElement(items.back(), id::menu_string, 0), texts.back());
        }
        ASSERT_EQ(texts, GetParam().listed) << when;
        std::set<sDEObject*> listed;
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(choose(items[i]), 1) << when;
            listed.insert(activeDocument());
            std::wstring name;
            getDocumentFileName(activeDocument(), name);
            EXPECT_EQ(std::filesystem::path(name).filename().wstring(), texts[i])
                << when << ": another document came forward";
        }
        sDEObject* active = activeDocument();
        for (sDEObject* document : documents())
            if (!listed.contains(document)) {
                // As its window tells when the toolkit brings it to the front.
                send(id::notify_document_activated, document);
                EXPECT_EQ(activeDocument(), active) << when << ": the replaced document became active";
            }
        EXPECT_EQ(console.errors(), std::vector<std::wstring>{}) << when;
    }
    EXPECT_EQ(documents().size(), GetParam().listed.size());
}

const LeavingWay kLeavingWays[] = {
    {"Closed", &DocumentLeavesTest::closed, {L"a.kx3"}},
    {"RevertedToSaved", &DocumentLeavesTest::revertedToSaved, {L"b.kx3", L"a.kx3"}},
    {"OpenedAgainAnsweredYes", &DocumentLeavesTest::openedAgainAnsweredYes, {L"b.kx3", L"a.kx3"}},
    {"UntitledReplacedByAFile", &DocumentLeavesTest::untitledReplacedByAFile, {L"a.kx3"}},
};

INSTANTIATE_TEST_SUITE_P(Ways, DocumentLeavesTest, ::testing::ValuesIn(kLeavingWays),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace app::test

namespace app::test {
namespace {

// A figure of the geometry module, saved by the controller and opened again.
using FigureFileTest = FigureTest;

TEST_F(FigureFileTest, ASavedFigureOpensCleanWithItsDependantsRecomputed)
{
    makeApplicationWindow();
    sDEObject* document = newFromTemplate();
    ASSERT_NE(document, nullptr);
    sDEObject* a = freePoint(document, {0, 0, 0});
    sDEObject* b = freePoint(document, {2, 1, 0});
    sDEObject* l = line(document, a, b);
    DEProcessTasks(0);
    ASSERT_NE(DEGetObjectStateBits(l, DE_STATE_DEFINED), 0);

    chosenPaths = {(home / "figure.kx3").wstring()};
    ASSERT_EQ(controller().saveDocumentWithCheck(document, false), 1);
    const std::string text = contents(home / "figure.kx3");
    EXPECT_NE(text.find("<line_by_two_points3>"), std::string::npos) << text;
    EXPECT_NE(text.find("<tivraml_version>"), std::string::npos);
    EXPECT_EQ(send(id::close_document, document), 0);
    ASSERT_TRUE(documents().empty());

    const std::wstring path = (home / "figure.kx3").wstring();
    ASSERT_EQ(send(id::load_document, const_cast<wchar_t*>(path.c_str())), 1);
    sDEObject* opened = activeDocument();
    ASSERT_NE(opened, nullptr);
    EXPECT_FALSE(dirty(opened));
    const auto lines = membersOf(opened, L"line3");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(DEGetObjectStateBits(lines[0], DE_STATE_DEFINED), 0) << "the line is computed from the points read";
    const auto points = membersOf(opened, L"point3");
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(affine(points[1]), (std::array<double, 3>{2, 1, 0}));
}

// The document an HTML export writes beside its page is all the plug-in gets: read back as a whole
// document, it has every object the open one writes, and its references lead where the open
// one's do, those of the template's objects, which have labels but no ids, too.
TEST_F(FigureFileTest, AnExportedPageDocumentReadsBackWithEveryObjectAndItsView)
{
    makeApplicationWindow();
    sDEObject* document = newFromTemplate();
    ASSERT_NE(document, nullptr);
    line(document, freePoint(document, {0, 0, 0}), freePoint(document, {2, 1, 0}));
    DEProcessTasks(0);

    // The document window asks for its view when it shows; this one is the test's.
    sDEObject* shown = nullptr;
    ASSERT_EQ(DEProcessMessage(document, key(L"get_active_view"), &shown), 1);
    // The picture needs a drawing context, which the test has not; the document is written first.
    chosenPaths = {(home / "figure.html").wstring()};
    controller().exportDocument(document);
    const std::string text = contents(home / "figure_html.kx3");
    ASSERT_FALSE(text.empty());
    std::unique_ptr<sDETreeRep, decltype(&DEDestroyTreeRep)> tree(DEParseTreeRepFromString(text.data(), text.size()),
                                                                   DEDestroyTreeRep);
    ASSERT_NE(tree, nullptr);
    int status = -1;
    sDEObject* read = DEParseObjectChecked(tree.get(), application, 0, &status);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(status, DE_PARSE_COMPLETE) << text;
    DEProcessTasks(0);

    auto written = [](sDEObject* owner) {
        std::vector<sDEObject*> members;
        DEObjectStreamToVector toMembers(members);
        sDEObjectStream stream = toMembers.stream();
        DEGetMembersMatchingClass(owner, 0, &stream);
        std::multiset<int> classes;
        for (sDEObject* member : members)
            if (DEGetObjectStateBits(member, DE_STATE_LEFT_OUT) == 0)
                classes.insert(DEGetClass(member));
        return classes;
    };
    EXPECT_EQ(written(read), written(document));
    EXPECT_EQ(DEGetID(membersOf(document, L"gview3")[0]), 0) << "the open document's objects keep their ids";

    // Each reference of the open document's view, its page's and its crystal ball's leads to an
    // object of the same class in the copy.
    const std::pair<const wchar_t*, const wchar_t*> references[] = {
        {L"page", L"views"},        {L"gview3", L"projection"},         {L"gview3", L"clipping"},
        {L"gview3", L"surface_clipping"}, {L"gview3", L"optics"},       {L"gview3", L"layers"},
        {L"free_crystal_ball3", L"out_transfo"}, {L"free_crystal_ball3", L"in_center"},
        {L"line_by_two_points3", L"in_points"}};
    for (const auto& [kind, attribute] : references) {
        sDEObject* original = membersOf(document, kind).at(0);
        const auto copies = membersOf(read, kind);
        ASSERT_EQ(copies.size(), 1u) << kind;
        const int count = DEGetAttributeSize(original, key(attribute));
        ASSERT_GT(count, 0) << kind << " " << attribute;
        ASSERT_EQ(DEGetAttributeSize(copies[0], key(attribute)), count) << kind << " " << attribute << "\n" << text;
        for (int i = 0; i < count; ++i) {
            sDEObject* target = DEGetAttributeElement(copies[0], key(attribute), i);
            ASSERT_NE(target, nullptr) << kind << " " << attribute << " " << i << "\n" << text;
            EXPECT_EQ(DEGetClass(target), DEGetClass(DEGetAttributeElement(original, key(attribute), i)));
        }
    }
    DEDestroyObject(read);
}

// A new document from the template, with the geometry module: the crystal ball turns its view.
class TemplateViewTest : public DocumentFilesTest {
protected:
    std::vector<const wchar_t*> modules() const override { return {L"geometry3", L"interface"}; }

    sDEObject* memberOfClass(sDEObject* document, const wchar_t* key)
    {
        std::vector<sDEObject*> found;
        DEObjectStreamToVector toFound(found);
        sDEObjectStream stream = toFound.stream();
        DEGetMembersMatchingClass(document, DEGetStringIndex(key, 0), &stream);
        return found.size() == 1 ? found[0] : nullptr;
    }

    // The projection's matrix divided by its last entry, column by column.
    std::array<double, 16> projection(sDEObject* ball)
    {
        DEProcessTasks(1000);
        sDEObject* output = DEGetAttributeElement(ball, DEGetStringIndex(L"out_transfo", 0), 0);
        std::array<double, 16> m{};
        sMKTransfo3* handle = nullptr;
        EXPECT_GE(DEProcessMessage(output, de::id::get_kernel_handle, &handle), 0);
        EXPECT_GT(DECheckObjectStateBits(output, DE_STATE_DEFINED, DE_STATE_DEFINED), 0);
        if (handle)
            DEGetMathKernelInstance()->GetTransfoDoubleMatrix3(handle, m.data());
        const double last = m[15];
        for (double& v : m)
            v /= last;
        return m;
    }

    std::wstring azimuth(sDEObject* ball)
    {
        std::unique_ptr<sDETreeRep, decltype(&DEDestroyTreeRep)> parent(DECreateTreeRep(1, nullptr), DEDestroyTreeRep);
        DEProcessMessage(ball, de::id::serialize_elements, parent.get());
        for (sDETreeRep* e = parent->child; e; e = e->next)
            if (e->id == DEGetStringIndex(L"azimuth", 0))
                return e->text;
        return L"";
    }
};

// Rx(a)·Rz(b), column by column.
std::array<double, 16> turned(double a, double b)
{
    const double ca = std::cos(a * M_PI / 180), sa = std::sin(a * M_PI / 180);
    const double cb = std::cos(b * M_PI / 180), sb = std::sin(b * M_PI / 180);
    const double rx[4][4] = {{1, 0, 0, 0}, {0, ca, -sa, 0}, {0, sa, ca, 0}, {0, 0, 0, 1}};
    const double rz[4][4] = {{cb, -sb, 0, 0}, {sb, cb, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    std::array<double, 16> m{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k < 4; ++k)
                m[4 * c + r] += rx[r][k] * rz[k][c];
    return m;
}

TEST_F(TemplateViewTest, TheCrystalBallTurnsTheViewOfANewDocument)
{
    makeApplicationWindow();
    ASSERT_EQ(setSetting(L"app_settings/default_template", L"Empty"), 1);
    ASSERT_EQ(menu(L"file_new_menu"), 1);
    ASSERT_EQ(documents().size(), 1u);
    sDEObject* document = documents()[0];
    sDEObject* ball = memberOfClass(document, L"free_crystal_ball3");
    sDEObject* view = memberOfClass(document, L"gview3");
    ASSERT_NE(ball, nullptr);
    ASSERT_NE(view, nullptr);
    const auto first = projection(ball);
    const auto expected = turned(-70, -120);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(first[i], expected[i], 1e-12) << i;

    DEInputEvent event{};
    DEProcessManipulatorInput input{};
    input.event = &event;
    input.owner = document;
    for (auto [kind, x] : {std::pair{4, 200}, {5, 200}, {5, 300}, {6, 300}}) {
        event.kind = kind;
        event.x = x;
        event.y = 200;
        EXPECT_GE(DEProcessMessage(view, de::id::process_manipulator_input, &input), 1) << kind;
    }
    EXPECT_EQ(azimuth(ball), L"340.000");
    const auto second = projection(ball);
    const auto expectedSecond = turned(-70, -90 - 340);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(second[i], expectedSecond[i], 1e-12) << i;
}

} // namespace
} // namespace app::test
