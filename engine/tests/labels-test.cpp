/*
 * Tests how labels and their texts work together: which object a text belongs to, where it is
 * drawn, what it keeps in a saved document and what it answers when picked. A label is linked to
 * its text, anchor and shown object through attributes and then operated, which defines the text
 * or leaves it undefined. Rendering the text calls the textProcess of a TextDevice, which records
 * what it got and can write a pick back. A text interface double stands behind the text handles,
 * so markup and handle lifetime can be inspected. It must be registered before a text is asked for
 * its handle.
 */
#include "document-fixture.h"
#include "de-test/text-interface-double.h"

#include <cmath>
#include <string>
#include <vector>

namespace de::test {
namespace {

using namespace de::testing;

constexpr int pointLabelClass = 7611;

// A label on a value point, anchored at (value, 0, 0); a negative value has no anchor.
int pointLabelProc(sDEObject* label, int message, void* data)
{
    // Answering 1 with a filled anchor defines the label and its text. Answering 0 leaves both
    // undefined, which the tests bring about with a negative value.
    if (message == id::get_label_anchor) {
        sDEObject* point = DEGetAttributeElement(label, id::in_object, 0);
        double v = valueOf(point);
        if (!point || v < 0)
            return 0;
        // The data is room for four doubles, a homogeneous point, so the last one must be 1 for a
        // finite position.
        auto* anchor = static_cast<double*>(data);
        anchor[0] = v;
        anchor[1] = anchor[2] = 0;
        anchor[3] = 1;
        return 1;
    }
    return DEGetClassMessageProc(id::label)(label, message, data);
}

// What a device's textProcess got, and what the selection pass writes back. A drawing pass
// writes nothing and notes the anchor it is asked to highlight.
struct TextDevice {
    // These are copies of the struct only. Pointers inside them, such as position, may no longer
    // hold the same numbers after the callback.
    std::vector<DETextGraphicDeviceData> drawn;
    // The four coordinates are copied during the callback for that reason. A text drawn without a
    // position adds an empty entry, so indexes match those of drawn.
    std::vector<std::vector<double>> positions;
    int pickedFacet = 0;
    int pickedAnchor = 0;
    // Chooses how process behaves: true writes the picks back, false only reads the anchor. Tests
    // switch it between renders on the same device.
    bool selecting = true;
    std::vector<int> highlighted;

    DEGraphicDevice device()
    {
        DEGraphicDevice d{};
        d.textProcess = process;
        // The engine structure points back at this object, so the TextDevice must outlive each
        // render that uses the returned value.
        d.data = this;
        return d;
    }

    // Static because the device takes a plain function pointer; the object comes back through
    // data.
    static int process(void* data, DETextGraphicDeviceData* text)
    {
        auto* self = static_cast<TextDevice*>(data);
        self->drawn.push_back(*text);
        self->positions.push_back(text->position ? std::vector<double>(text->position, text->position + 4) : std::vector<double>{});
        if (!self->selecting) {
            // Notes -1 when the text passes no anchor at all, which keeps that case apart from 0,
            // the value for nothing highlighted.
            self->highlighted.push_back(text->anchor ? *text->anchor : -1);
            return 0;
        }
        if (text->pickedElement)
            *text->pickedElement = self->pickedFacet;
        // The text lends its own fields through these pointers, so what is written here is still
        // there in later passes and queries.
        if (text->anchor)
            *text->anchor = self->pickedAnchor;
        return 0;
    }
};

class LabelsTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        // Texts get their handles from this double. NoTextInterfaceTest shows that without it a
        // text answers null.
        registerTextInterfaceDouble();
        ASSERT_GT(DERegisterClass(pointLabelClass, id::label, 0, pointLabelProc), 0);
        document = make(documentClass, application);
    }

    // A label of the class and its text in the document, linked and operated.
    std::pair<sDEObject*, sDEObject*> label(int classId, sDEObject* anchor, sDEObject* shown, sDEObject* view = nullptr)
    {
        sDEObject* l = make(classId, document);
        sDEObject* t = make(id::text, document);
        // Ids let a test find the same label and text again in a parsed copy, where the pointers
        // differ.
        DEAssignID(l);
        DEAssignID(t);
        if (anchor)
            DESetAttribute(l, id::in_object, 1, &anchor);
        // Null arguments leave their attribute unset, which is how callers get a label without
        // view, shown object or anchor.
        if (view)
            DESetAttribute(l, id::engine_attribute_2081, 1, &view);
        if (shown)
            DESetAttribute(l, id::engine_attribute_2078, 1, &shown);
        DESetAttribute(l, id::label_text, 1, &t);
        // Linking has to come before operating, after the attributes are filled: it makes the
        // label the controlling relation of its text.
        EXPECT_GT(DEProcessMessage(l, id::link_attributes, nullptr), 0);
        EXPECT_GE(DEProcessMessage(l, id::operate, nullptr), 0);
        return {l, t};
    }

    // An error from the check counts as undefined, as only a positive answer passes.
    static bool defined(sDEObject* o) { return DECheckObjectStateBits(o, DE_STATE_DEFINED, DE_STATE_DEFINED) > 0; }

    sDEObject* document = nullptr;
};

TEST_F(LabelsTest, AMeasureLabelPlacedByThePointerShowsItsRealAtItsOffset)
{
    sDEObject* real = make(id::real, document);
    DEAssignID(real);
    sDEObject* view = make(id::object, document);
    // As a measure tool makes the label of its result.
    sDEObject* l = make(id::default_label, document);
    sDEObject* t = make(id::text, document);
    // The label gets a view and a shown object but no in_object, so it has no anchor to follow.
    DESetAttribute(l, id::engine_attribute_2081, 1, &view);
    DESetAttribute(l, id::engine_attribute_2078, 1, &real);
    DESetAttribute(l, id::label_text, 1, &t);
    DEPickVector pv{};
    EXPECT_EQ(DEProcessMessage(l, id::set_label_anchor_from_pick, &pv), 1);
    EXPECT_GT(DEProcessMessage(l, id::link_attributes, nullptr), 0);
    EXPECT_GE(DEProcessMessage(l, id::operate, nullptr), 0);
    // The pair comes back as dx and dy when the text is rendered below.
    double position[2] = {0.4, -0.4};
    EXPECT_EQ(DEProcessMessage(t, id::set_text_position, position), 1);
    sTKHandle* handle = nullptr;
    ASSERT_GT(DEProcessMessage(t, id::get_text_handle, &handle), 0);
    ASSERT_NE(handle, nullptr);
    // The live value with index 0 is the text's only content, so what the text displays comes from
    // the real.
    EXPECT_EQ(TKTextParse(handle, L"<t3object index=0 facet=x></t3object>"), 1);

    EXPECT_EQ(DEGetControllingRelation(t), l);
    EXPECT_TRUE(defined(t)) << "a label without anchor object shows its text by its offset";
    EXPECT_TRUE(defined(l));
    // The lookups go both ways between the real and the text, not the label. The real is shown and
    // not anchored to, so it has a containing label but no name label.
    EXPECT_EQ(de::getFirstContainingLabel(real), t);
    EXPECT_EQ(de::getLabelTarget(t), real);
    EXPECT_EQ(de::getTextHandle(l), handle) << "a label answers with its text's handle";
    EXPECT_EQ(de::getNameLabel(real), nullptr);
    EXPECT_EQ(textInterface().text(handle)->owner, t);

    TextDevice device;
    DEGraphicDevice d = device.device();
    EXPECT_GE(DEProcessMessage(t, id::render, &d), 0);
    ASSERT_EQ(device.drawn.size(), 1u);
    EXPECT_EQ(device.drawn[0].text, handle);
    // Without an anchor the device gets no position, only the offset, and must place the text
    // itself.
    EXPECT_FALSE(device.drawn[0].positionGiven);
    EXPECT_EQ(device.drawn[0].position, nullptr);
    EXPECT_EQ(device.drawn[0].dx, 0.4);
    EXPECT_EQ(device.drawn[0].dy, -0.4);
}

TEST_F(LabelsTest, ANameLabelFollowsTheAnchorOfItsObject)
{
    sDEObject* p = point(document, 2);
    sDEObject* measured = make(id::real, document);
    // A measure anchored at the point comes first: it is no name label of the point.
    auto [measure, measureText] = label(pointLabelClass, p, measured);
    auto [name, text] = label(pointLabelClass, p, nullptr);

    // Both labels hold p as in_object and the measure is the older one, so taking the first label
    // found would give measureText. The name label is the one that shows no other object.
    EXPECT_EQ(de::getNameLabel(p), text);
    EXPECT_EQ(de::getLabelTarget(text), p);
    EXPECT_EQ(de::getLabelTarget(measureText), measured);
    EXPECT_EQ(de::getFirstContainingLabel(measured), measureText);
    // The point serves only as an anchor here. Being an anchor does not make it the content of a
    // label.
    EXPECT_EQ(de::getFirstContainingLabel(p), nullptr);
    EXPECT_EQ(de::getLabelTarget(p), nullptr) << "a point is no label's text";
    EXPECT_TRUE(defined(text));
    EXPECT_TRUE(defined(name)) << "the label is defined with its anchor";

    TextDevice device;
    DEGraphicDevice d = device.device();
    DEProcessMessage(text, id::render, &d);
    ASSERT_EQ(device.positions.size(), 1u);
    EXPECT_EQ(device.positions[0], (std::vector<double>{2, 0, 0, 1}));
    EXPECT_TRUE(device.drawn[0].positionGiven);

    // The label takes the point as input: moving the point moves the text.
    int invalidations = textInterface().text(de::getTextHandle(text))->invalidations;
    // Changing the value only schedules work. The label runs again, and the text takes its new
    // anchor, once the tasks are processed.
    setValue(p, 5);
    DEProcessTasks(0);
    DEProcessMessage(text, id::render, &d);
    EXPECT_EQ(device.positions.back(), (std::vector<double>{5, 0, 0, 1}));
    // Compares with the earlier count because only the fact of a refresh matters, not how many
    // there were.
    EXPECT_GT(textInterface().text(de::getTextHandle(text))->invalidations, invalidations) << "live values refresh";

    // An object without an anchor now leaves its label and the label's text undefined.
    setValue(p, -1);
    DEProcessTasks(0);
    EXPECT_FALSE(defined(text));
    EXPECT_FALSE(defined(name));
    // A valid value must bring the label back, so losing the anchor is a state of the moment and
    // not the end of the label.
    setValue(p, 3);
    DEProcessTasks(0);
    EXPECT_TRUE(defined(name));
}

TEST_F(LabelsTest, TextsKeepTheirMarkupAndOffsetInDocuments)
{
    auto [l, t] = label(id::default_label, nullptr, nullptr);
    // Both numbers are compared exactly after the round trip, so the document must store doubles
    // without losing digits.
    double position[2] = {0.1, -2.5e-3};
    DEProcessMessage(t, id::set_text_position, position);
    // Mixes tags with a character beyond the 16-bit range, which a writer that handles only short
    // code units would damage.
    TKTextParse(de::getTextHandle(t), L"a <b>bold</b> \U0001F600");
    // A second kind of object with a text handle, to show that saving markup is not limited to
    // texts made by labels.
    sDEObject* history = make(id::engine_class_2161, document);
    DEAssignID(history);
    TKTextParse(de::getTextHandle(history), L"history");

    sDETreeRep* tree = DESerializeObject(document);
    sDEObject* copy = DEParseObject(tree, application, 0);
    // The tree is freed before the copy is examined, so the copy may not depend on it.
    DEDestroyTreeRep(tree);
    ASSERT_NE(copy, nullptr);
    // The copy has objects of its own, so the saved id is the only way from t to its counterpart.
    sDEObject* text = DEGetMemberByID(copy, DEGetID(t));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(textInterface().text(de::getTextHandle(text))->markup, L"a <b>bold</b> \U0001F600");
    EXPECT_EQ(textInterface().text(de::getTextHandle(DEGetMemberByID(copy, DEGetID(history))))->markup, L"history");
    TextDevice device;
    DEGraphicDevice d = device.device();
    DEProcessMessage(text, id::render, &d);
    ASSERT_EQ(device.drawn.size(), 1u);
    EXPECT_EQ(device.drawn[0].dx, 0.1);
    EXPECT_EQ(device.drawn[0].dy, -2.5e-3);
    // Only the copy goes. The original text is still alive for the last check.
    DEDestroyObject(copy);

    double notFinite[2] = {INFINITY, 0};
    // Infinity in either coordinate must be refused with -1, since an offset that is not finite
    // cannot place a text.
    EXPECT_EQ(DEProcessMessage(t, id::set_text_position, notFinite), -1);
}

TEST_F(LabelsTest, ATextAnswersAsAPickableTextOfAView)
{
    auto [l, t] = label(id::default_label, nullptr, nullptr);
    sDEObject* layer = make(id::layer, document);
    DESetAttribute(t, id::engine_attribute_2064, 1, &layer);
    EXPECT_EQ(DEProcessMessage(t, id::get_pick_rank, nullptr), 4);
    EXPECT_EQ(DEProcessMessage(t, id::engine_message_2039, nullptr), 1);
    std::wstring type;
    EXPECT_TRUE(de::appendTextFacet(t, L"type", type));
    EXPECT_EQ(type, L"text");
    // The value is what was typed, without the live value after it.
    for (auto [markup, value] : {std::pair{L"", L""}, std::pair{L"<i>A</i>", L"<i>A</i>"},
                                 std::pair{L"B <t3object index=0 facet=coords precision=1 approx=1></t3object>", L"B "}}) {
        TKTextParse(de::getTextHandle(t), markup);
        // A new string for each case, because appendTextFacet adds to what is already there and
        // the comparison needs this case's value alone.
        std::wstring typed;
        EXPECT_TRUE(de::appendTextFacet(t, L"value", typed));
        EXPECT_EQ(typed, value) << markup;
    }
    DEGraphicAttributes attributes{};
    EXPECT_EQ(DEProcessMessage(t, id::get_graphic_attributes, &attributes), 1);
    // Alpha 255 means fully opaque: a text without settings of its own must still be visible.
    EXPECT_EQ(attributes.textColor.a, 255);
    EXPECT_NE(attributes.textFont.family, nullptr);
    EXPECT_GT(attributes.textFont.point, 0);
    EXPECT_GT(attributes.size, 0);

    // The selection pass leaves the picked field in the text, which tells it afterwards.
    TextDevice device;
    device.pickedFacet = 42;
    DEGraphicDevice d = device.device();
    DEProcessMessage(t, id::render, &d);
    int field = 0;
    // The field comes back twice, as the answer and through the pointer, and both have to agree.
    EXPECT_EQ(DEProcessMessage(t, id::engine_message_2045, &field), 42);
    EXPECT_EQ(field, 42);
    device.pickedFacet = 0;
    // A pass that picks nothing must overwrite the 42 from before, or a click beside the text
    // would still seem to hit the old field.
    DEProcessMessage(t, id::render, &d);
    EXPECT_EQ(DEProcessMessage(t, id::engine_message_2045, &field), 0);
    EXPECT_EQ(field, 0);
    EXPECT_LT(DEProcessMessage(t, id::render, nullptr), 0);
}

TEST_F(LabelsTest, TheAnchorPickedInTheSelectionPassIsHighlightedInTheDrawingPasses)
{
    auto [l, t] = label(id::default_label, nullptr, nullptr);
    EXPECT_GT(DEIsA(t, id::geometric_object), 0) << "texts are drawn with the figure";
    TextDevice device;
    device.pickedFacet = 42;
    device.pickedAnchor = 3;
    DEGraphicDevice d = device.device();
    // The selection pass writes facet 42 and anchor 3 into the text and adds nothing to
    // highlighted, as process only records anchors when not selecting.
    DEProcessMessage(t, id::render, &d);
    device.selecting = false;
    DEProcessMessage(t, id::render, &d);
    DEProcessMessage(t, id::render, &d);
    // Two drawing passes give two entries of 3: drawing reads the anchor without using it up, so
    // the highlight stays until the next selection pass.
    EXPECT_EQ(device.highlighted, (std::vector<int>{3, 3}));
    int field = 0;
    // The drawing passes must not disturb the picked field either.
    EXPECT_EQ(DEProcessMessage(t, id::engine_message_2045, &field), 42);
    // The next selection pass that picks nothing ends the highlight.
    device.selecting = true;
    device.pickedFacet = device.pickedAnchor = 0;
    DEProcessMessage(t, id::render, &d);
    device.selecting = false;
    DEProcessMessage(t, id::render, &d);
    EXPECT_EQ(device.highlighted.back(), 0);
}

TEST_F(LabelsTest, ATextOwnsItsHandleFromFirstNeedToItsEnd)
{
    sDEObject* t = make(id::text, document);
    EXPECT_TRUE(textInterface().texts.empty()) << "no handle before it is needed";
    sTKHandle* h = de::getTextHandle(t);
    ASSERT_NE(h, nullptr);
    // Asking again returns the same handle, so callers may fetch it each time instead of keeping
    // it.
    EXPECT_EQ(de::getTextHandle(t), h);
    DEDestroyObject(t);
    // The handle goes with its object. An entry left in the double would mean that the text did
    // not release it.
    EXPECT_TRUE(textInterface().texts.empty());
}

// A 3D view as the interface module answers get_gview3_info: a perspective lens of focal f
// (x and y divided by the depth before the eye) over a model matrix that moves the figure 10
// units away from the eye, and 6 units up.
constexpr int viewClass = 7612;
constexpr double focal = 2;

int viewProc(sDEObject* view, int message, void* data)
{
    // Messages other than the view query go to the plain object proc, so the view can still be
    // created and destroyed normally.
    if (message != interface_id::get_gview3_info)
        return DEGetClassMessageProc(id::object)(view, message, data);
    auto* info = static_cast<DEGView3Info*>(data);
    *info = DEGView3Info{};
    // Matrices are column by column, so steps of 5 hit the diagonal and the move sits at 13 for y
    // and 14 for z.
    for (int i = 0; i < 4; ++i)
        info->modelMatrix[5 * i] = 1;
    info->modelMatrix[13] = 6;
    info->modelMatrix[14] = -10;
    info->lensMatrix[0] = info->lensMatrix[5] = focal;
    info->lensMatrix[10] = -1;
    // This element copies the negated z into w: a point at z = -10 gets w = 10, its depth before
    // the eye, by which x and y are then divided.
    info->lensMatrix[11] = -1;
    info->lensMatrix[14] = -1;
    return 1;
}

TEST_F(LabelsTest, ATextTellsWhereItStandsInAView)
{
    // The text finds the view query by its name, so the name must be known before a position is
    // asked for. The next test leaves this line out and gets 0 from the same kind of view.
    ASSERT_GT(DESetStringIndex(L"get_gview3_info", interface_id::get_gview3_info), 0);
    ASSERT_GT(DERegisterClass(viewClass, id::object, 0, viewProc), 0);
    sDEObject* view = make(viewClass, document);
    sDEObject* p = point(document, 5);
    auto [anchored, anchoredText] = label(pointLabelClass, p, nullptr);
    auto [free, freeText] = label(id::default_label, nullptr, nullptr);
    const double offset[2] = {0.5, -0.25};
    for (sDEObject* t : {anchoredText, freeText})
        ASSERT_EQ(DEProcessMessage(t, id::set_text_position, const_cast<double*>(offset)), 1);

    // (5, 0, 0) stands at (5, 6, -10) before the eye: x and y over the depth, then the offset.
    struct Case {
        const char* what;
        sDEObject* asked;
        double x, y;
    };
    // For the anchored text, x is 5 / 10 = 0.5 plus the offset 0.5, and y is 6 / 10 = 0.6 minus
    // 0.25. The lens alone would give 2 * 5 / 10 = 1 for x, so the focal length must not be part
    // of the answer. Without an anchor the offset counts from 0.
    const Case cases[] = {
        {"anchored text", anchoredText, 0.5 + 0.5, 0.6 - 0.25},
        {"its label", anchored, 0.5 + 0.5, 0.6 - 0.25},
        {"text without anchor, from the centre", freeText, 0.5, -0.25},
        {"label without anchor", free, 0.5, -0.25},
    };
    for (const Case& c : cases) {
        // Starting at -1 shows that the answer was really written, as no expected coordinate is
        // -1.
        DELabelPositionInfo position{view, -1, -1};
        EXPECT_EQ(DEProcessMessage(c.asked, id::engine_message_2046, &position), 1) << c.what;
        EXPECT_DOUBLE_EQ(position.x, c.x) << c.what;
        EXPECT_DOUBLE_EQ(position.y, c.y) << c.what;
    }

    // Where there is no 3D view to stand in, the text answers 0 with the position cleared.
    for (sDEObject* notAView : {(sDEObject*)nullptr, make(id::object, document)}) {
        // Again -1 at the start: a refused question has to reset the position to 0 and not leave
        // old numbers for a caller who ignores the answer.
        DELabelPositionInfo position{notAView, -1, -1};
        EXPECT_EQ(DEProcessMessage(anchoredText, id::engine_message_2046, &position), 0);
        EXPECT_EQ(position.x, 0);
        EXPECT_EQ(position.y, 0);
    }
    DELabelPositionInfo position{view, 0, 0};
    EXPECT_EQ(DEProcessMessage(make(pointLabelClass, document), id::engine_message_2046, &position), 0)
        << "a label without text";
    // Null data is an error, -1, and not the 0 that means there is no position. The label gives
    // the same answer as its text.
    EXPECT_EQ(DEProcessMessage(anchoredText, id::engine_message_2046, nullptr), -1);
    EXPECT_EQ(DEProcessMessage(anchored, id::engine_message_2046, nullptr), -1);
}

TEST_F(LabelsTest, WithoutTheViewModuleNoTextStandsInAView)
{
    ASSERT_GT(DERegisterClass(viewClass, id::object, 0, viewProc), 0);
    auto [l, t] = label(id::default_label, nullptr, nullptr);
    DELabelPositionInfo position{make(viewClass, document), -1, -1};
    // The view class exists and could answer, but the message name was never registered here, so
    // the text cannot ask and clears the position.
    EXPECT_EQ(DEProcessMessage(t, id::engine_message_2046, &position), 0);
    EXPECT_EQ(position.x, 0);
    EXPECT_EQ(position.y, 0);
}

using NoTextInterfaceTest = EngineTest;

// Built on EngineTest directly, so the engine runs but no text interface is registered. The null
// handle must not stop the text from being made and destroyed.
TEST_F(NoTextInterfaceTest, ATextHasNoHandle)
{
    sDEObject* t = DECreateObject(id::text, nullptr, nullptr);
    EXPECT_EQ(de::getTextHandle(t), nullptr);
    DEDestroyObject(t);
}

} // namespace
} // namespace de::test
