// Typed coordinates of the selection: the edition target a selection stands for, reading and
// writing its coordinates, a new free point in space typed with nothing selected, and the
// coordinates window that follows the selection.
#include "geometry-document-fixture.h"

#include "helpers/engine-objects.h"

namespace ui::test {
namespace {

// A label text of the test's own whose "type" field is scripted, and an object that only shows
// coordinates.
constexpr int coordinatesText = 7160;
constexpr int shownOnly = 7161;
constexpr int coordinatesWindow = 7162;

// Sets up the three things the document consults here: a text that reports what kind of label it
// is, an object whose coordinates can be read, and a window handed out by the application.
class EditionCoordinatesTest : public GeometryDocumentTest {
protected:
    void SetUp() override
    {
        GeometryDocumentTest::SetUp();
        for (const wchar_t* key : {L"default_layer", L"hidden_layer"}) {
            sDEObject* layer = DECreateObject(de::id::layer, page, nullptr);
            DEAssignSpecificID(layer, DEGetStringIndex(key, 1));
        }
        ASSERT_TRUE(registerScripted<coordinatesText>(de::id::text));
        ASSERT_TRUE(registerScripted<shownOnly>(de::id::geometric_object));
        ASSERT_TRUE(registerScripted<coordinatesWindow>(de::id::object));
        // The script reads typeField when it is called, so a test can change the label's kind
        // after the label is made. Requests for other field names answer 0.
        answer(coordinatesText, de::id::get_text_field, [this](sDEObject*, void* data) {
            auto* request = static_cast<DEGetTextField*>(data);
            if (std::wstring(request->name) != L"type")
                return 0;
            request->out->putString(request->out->data, typeField.data(), int(typeField.size()));
            return 1;
        });
        // Only reading is scripted for this class. That makes it the case of a selection whose
        // coordinates can be shown but not edited.
        answer(shownOnly, geometry::get_affine_double_coordinates, [](sDEObject*, void* data) {
            auto* c = static_cast<double*>(data);
            c[0] = 4, c[1] = 5, c[2] = 6;
            return 1;
        });
        window = DECreateObject(coordinatesWindow, nullptr, nullptr);
        answer(id::application, id::get_coordinates_window, [this](sDEObject*, void* data) {
            *static_cast<sDEObject**>(data) = window;
            return 1;
        });
    }

    void TearDown() override
    {
        // The window was made without an owner, so the fixture destroys it itself, and does so
        // before the base fixture is taken down.
        DEDestroyObject(window);
        GeometryDocumentTest::TearDown();
    }

    // Ties a label to the point and to a scripted text, and links it only after its attributes are
    // set. The text is returned, not the label, because the text is what the tests select.
    sDEObject* coordinatesLabelOf(sDEObject* point)
    {
        sDEObject* label = DECreateObject(de::id::label, documentObject, nullptr);
        sDEObject* text = DECreateObject(coordinatesText, documentObject, nullptr);
        DESetAttribute(label, de::id::in_object, 1, &point);
        DESetAttribute(label, de::id::engine_attribute_2078, 1, &point);
        DESetAttribute(label, de::id::label_text, 1, &text);
        DEProcessMessage(label, de::id::link_attributes, nullptr);
        return text;
    }

    void select(std::initializer_list<sDEObject*> objects)
    {
        document->clearDocumentSet(selectionSet);
        for (sDEObject* object : objects)
            document->insertInDocumentSet(selectionSet, object);
    }

    struct Read {
        int answer;
        DEDocumentEditionCoordinatesData data;
    };

    Read get()
    {
        // Starts from values that a successful read replaces, so coordinates left untouched show
        // as -1.
        Read r{0, {false, {-1, -1, -1}}};
        r.answer = DEProcessMessage(documentObject, id::get_edition_coordinates, &r.data);
        return r;
    }

    int set(bool create, double x, double y, double z)
    {
        DEDocumentEditionCoordinatesData data{create, {x, y, z}};
        return DEProcessMessage(documentObject, id::set_edition_coordinates, &data);
    }

    std::wstring typeField = L"point3_coords";
    sDEObject* window = nullptr;
};

TEST_F(EditionCoordinatesTest, ASelectedCoordinatesLabelEditsItsPoint)
{
    sDEObject* p = freePoint(1, 1, 0);
    sDEObject* label = coordinatesLabelOf(p);
    select({label});
    // The baseline is recorded before the edit, so that the one entry found on the undo stack
    // afterwards belongs to the typed coordinates.
    ASSERT_EQ(document->markRecoveryState(false), 1) << "the baseline";
    const Read read = get();
    EXPECT_EQ(read.answer, 1);
    EXPECT_FALSE(read.data.create);
    EXPECT_EQ(read.data.coordinates[0], 1);
    EXPECT_EQ(read.data.coordinates[1], 1);
    forgetReceived();
    EXPECT_EQ(set(false, 1, 2, 3), 1);
    EXPECT_TRUE(isAt(p, {1, 2, 3}));
    EXPECT_EQ(document->getUndoStackSize(), 1);
    // The create flag has to agree with the selection. Asking for a new point while a target is
    // selected answers -1 and leaves the single point3 as it was.
    EXPECT_EQ(set(true, 1, 2, 3), -1) << "a target is selected: nothing is made";
    EXPECT_EQ(membersOf(geometry::point3).size(), 1u);

    // The same text stays selected. With another type it no longer leads to its point, so the read
    // finds no target.
    typeField = L"other";
    EXPECT_EQ(get().answer, -1) << "the label itself has no coordinates";
}

TEST_F(EditionCoordinatesTest, TypedCoordinatesWithNothingSelectedMakeASelectedFlashingPoint)
{
    const Read read = get();
    EXPECT_EQ(read.answer, 1);
    // With nothing selected the read still answers 1, but sets create and offers zero for z in
    // place of the -1 it was given. Writing must then pass create as true; the call with false is
    // refused.
    EXPECT_TRUE(read.data.create);
    EXPECT_EQ(read.data.coordinates[2], 0);
    ASSERT_EQ(document->markRecoveryState(false), 1) << "the baseline";
    EXPECT_EQ(set(false, 1, 2, 3), -1) << "nothing to edit";
    ASSERT_EQ(set(true, 1, 2, 3), 1);
    const std::vector<sDEObject*> points = membersOf(geometry::point3);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_TRUE(isAt(points[0], {1, 2, 3}));
    EXPECT_LT(DEGetID(points[0]), 0);
    EXPECT_TRUE(document->isInDocumentSet(selectionSet, points[0]));
    // Membership in the created set is what makes the new point flash, and it is selected at the
    // same time, so later typing can edit it.
    EXPECT_TRUE(document->isInDocumentSet(createdSet, points[0]));
    EXPECT_EQ(document->getUndoStackSize(), 1);
    EXPECT_EQ(DEProcessMessage(documentObject, id::set_edition_coordinates, nullptr), -1);
}

TEST_F(EditionCoordinatesTest, AnObjectThatOnlyShowsCoordinatesIsReadButNotWritten)
{
    sDEObject* shown = DECreateObject(shownOnly, documentObject, nullptr);
    select({shown});
    const Read read = get();
    // The three answers of a read differ: 1 for coordinates that can be edited, 0 for those only
    // shown, and -1 for no target. The coordinates are filled in for 0 as well.
    EXPECT_EQ(read.answer, 0);
    EXPECT_EQ(read.data.coordinates[0], 4);
    EXPECT_EQ(set(false, 1, 2, 3), -1);
    // Two selected objects give no single target, even though one of them is an ordinary free
    // point.
    select({shown, freePoint(0, 0, 0)});
    EXPECT_EQ(get().answer, -1);
}

TEST_F(EditionCoordinatesTest, WithoutTargetThePointClassJudgesTypedValues)
{
    double near[3] = {1, 2, 3};
    // Only x is out of the ordinary here, so the refusal must come from the size of 2000. No
    // object is selected, so there is no target to ask.
    double far[3] = {2000, 0, 0};
    EXPECT_EQ(DEProcessMessage(documentObject, geometry::query_set_affine_double_coordinates_values, near), 1);
    EXPECT_EQ(DEProcessMessage(documentObject, geometry::query_set_affine_double_coordinates_values, far), 0);
}

TEST_F(EditionCoordinatesTest, TheWindowObservesTheTargetAfterEverySelectionChange)
{
    sDEObject* p = freePoint(0, 0, 0);
    sDEObject* q = freePoint(1, 0, 0);
    sDEObject* label = coordinatesLabelOf(p);
    // Tests the link by its effect: the record is cleared, the subject notifies its observers, and
    // the window counts as an observer if it received subject_changed.
    auto observes = [&](sDEObject* subject) {
        forgetReceived();
        DENotifyObservers(subject, 0);
        return !receivedBy(window, de::id::subject_changed).empty();
    };
    select({label});
    // The selection set was filled directly, so the test sends the notification that makes the
    // document link the window again.
    DEProcessMessage(documentObject, id::notify_selection_changed, nullptr);
    EXPECT_TRUE(observes(p));
    select({q});
    DEProcessMessage(documentObject, id::notify_selection_changed, nullptr);
    EXPECT_TRUE(observes(q));
    // The link moves with the selection and does not pile up: once q is the target, a change of p
    // no longer reaches the window.
    EXPECT_FALSE(observes(p));
    select({});
    // With an empty selection, linking answers 0 and also releases the previous target q.
    EXPECT_EQ(DEProcessMessage(documentObject, id::link_coordinates_window, nullptr), 0);
    EXPECT_FALSE(observes(q));
}

} // namespace
} // namespace ui::test
