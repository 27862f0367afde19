/*
 * Checks how key events sent to a document edit, create, anchor and delete the name label of a
 * geometric object. Keys reach the document object through process_label_input_event, and the
 * results are read back as markup from the text interface double, from the document's members and
 * from its cursor fields. Scripted classes answer for the label, the view and the page, so a test
 * decides whether anchoring succeeds and sees what it was handed. The editing state stays in the
 * document between keys, so the order of keys within a test matters.
 */
#include "interface-fixture.h"

#include "de-test/text-interface-double.h"
#include "de/de-records.h"

namespace ui::test {
namespace {

constexpr int anchoringLabel = 7140;
constexpr int mark = 7141;
constexpr int view3 = 7142;
constexpr int page3 = 7143;
constexpr int plainView = 7144;

// Registers the scripted classes and their answers, then makes the point that most tests type on.
// The answers capture the fixture and read its fields when called, so a test may change
// anchorAnswer after SetUp, and layer may be created after the answer that returns it.
class LabelTypingTest : public InterfaceTest {
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        registerTextInterfaceDouble();
        ASSERT_TRUE(registerScripted<anchoringLabel>(de::id::label));
        ASSERT_TRUE(registerScripted<mark>(de::id::geometric_object));
        ASSERT_TRUE(registerScripted<view3>(id::gview3));
        ASSERT_TRUE(registerScripted<page3>(id::page));
        ASSERT_TRUE(registerScripted<plainView>(id::view));
        // The name given here comes back as the facet of the live value that KeysEditTheNameLabel
        // expects.
        answer(cls::point3, de::id::get_edit_field_name, [](sDEObject*, void* data) {
            auto* out = static_cast<sDEOutStream*>(data);
            out->putString(out->data, L"coords", 6);
            return 1;
        });
        // Labels that typing creates on a point are therefore of the scripted class, which is how
        // the tests find and count them.
        answer(cls::point3, de::id::get_label_class, [](sDEObject*, void*) { return anchoringLabel; });
        answer(mark, de::id::engine_message_2111, [](sDEObject*, void*) { return 0; });
        answer(anchoringLabel, de::id::set_label_anchor_from_pick, [this](sDEObject*, void* data) {
            rays.push_back(static_cast<DEPickVector*>(data)->hasRay);
            return anchorAnswer;
        });
        answer(anchoringLabel, de::id::get_label_anchor, [](sDEObject*, void*) { return 1; });
        answer(view3, id::get_gview3_info, [](sDEObject*, void*) { return 1; });
        answer(page3, id::get_page_info, [this](sDEObject*, void* data) {
            static_cast<DEPageInfo*>(data)->defaultLayer = layer;
            return 1;
        });
        point = make(cls::point3);
        layer = make(cls::recorded_object);
    }

    // A name label on the object that reads the text.
    sDEObject* nameLabel(sDEObject* object, const wchar_t* value)
    {
        // A plain label, not an anchoringLabel, so typing on it adds nothing to rays. The text is
        // returned rather than the label because the tests compare its markup.
        sDEObject* label = make(de::id::label);
        sDEObject* text = make(de::id::text);
        DESetAttribute(label, de::id::in_object, 1, &object);
        DESetAttribute(label, de::id::label_text, 1, &text);
        DEProcessMessage(label, de::id::link_attributes, nullptr);
        TKSetLabelText(de::getTextHandle(text), value);
        return text;
    }

    static std::wstring shown(sDEObject* text) { return textInterface().text(de::getTextHandle(text))->markup; }

    // Returns the document's own answer: 1 for a key it took, 0 for one it refused. Both records
    // live on the stack, so they are valid only while the message is processed.
    int key(sDEObject* object, int type, int unicode = 0, const wchar_t* im = nullptr)
    {
        DEKeyEvent k{type, unicode, im};
        LabelInputEvent e{object, &k};
        return DEProcessMessage(documentObject, id::process_label_input_event, &e);
    }

    // Sends every character even after a refusal and returns the lowest answer, so 1 means that
    // none was refused. An empty string also gives 1.
    int type(sDEObject* object, const wchar_t* keys)
    {
        int answered = 1;
        for (const wchar_t* c = keys; *c; ++c)
            answered = std::min(answered, key(object, 0, *c));
        return answered;
    }

    // The point's owner shows a 3D view over a page with a visible layer, and a pointer ray is kept.
    void show3DView()
    {
        sDEObject* view = make(view3);
        sDEObject* page = make(page3);
        DESetAttribute(documentObject, id::active_view, 1, &view);
        DESetAttribute(documentObject, id::active_page, 1, &page);
        document->mKeptPickVector.hasRay = true;
        document->mKeptPickVector.direction[2] = -1;
    }

    sDEObject* point = nullptr;
    sDEObject* layer = nullptr;
    // What the scripted label answers to an anchoring request; 0 makes each try fail.
    int anchorAnswer = 1;
    // One entry per anchoring request, telling whether its pick vector had a ray.
    std::vector<bool> rays;
};

TEST_F(LabelTypingTest, KeysEditTheNameLabel)
{
    sDEObject* text = nameLabel(point, L"A");
    EXPECT_EQ(key(point, 3), 0) << "Backspace cannot start an editing";
    EXPECT_EQ(key(point, 7), 0);
    EXPECT_EQ(shown(text), L"A");
    EXPECT_EQ(key(point, 0, L'B'), 1);
    EXPECT_EQ(shown(text), L"AB");
    // After "AB" the first blank is kept and the second dropped, so three accepted keys add only
    // two characters.
    EXPECT_EQ(type(point, L"  C"), 1);
    EXPECT_EQ(shown(text), L"AB C") << "a run of blanks leaves one";

    const std::wstring live = L"<t3object index=0 facet=coords precision=1 approx=1></t3object>";
    // Key type 4 toggles the live value: here it appends it, and below, once backspace has taken
    // the D away, it removes it again.
    EXPECT_EQ(key(point, 4), 1);
    EXPECT_EQ(shown(text), L"AB C" + live);
    EXPECT_EQ(key(point, 0, L'D'), 1);
    EXPECT_EQ(shown(text), L"AB CD" + live) << "the live value stays at the end";
    EXPECT_EQ(key(point, 3), 1);
    EXPECT_EQ(key(point, 4), 1);
    EXPECT_EQ(shown(text), L"AB C");

    // Type 4097 opens a composition, 4098 replaces its text and 4099 replaces it a last time and
    // closes it. The composition starts at cursor 4, after "AB C". The text " x  y " shows as "x
    // y", without its outer blanks and with one inside. The final "xyz" leaves the cursor at 4 + 3
    // = 7, and a length of -1 means that no composition runs.
    EXPECT_EQ(key(point, 4097), 1);
    EXPECT_EQ(key(point, 4098, 0, L"x"), 1);
    EXPECT_EQ(shown(text), L"AB Cx");
    EXPECT_EQ(key(point, 4098, 0, L"xy"), 1);
    EXPECT_EQ(key(point, 4098, 0, L" x  y "), 1);
    EXPECT_EQ(shown(text), L"AB Cx y");
    EXPECT_EQ(key(point, 4099, 0, L"xyz"), 1);
    EXPECT_EQ(shown(text), L"AB Cxyz");
    EXPECT_EQ(document->mLabelCursor, 7);
    EXPECT_EQ(document->mLabelIMLength, -1);
}

TEST_F(LabelTypingTest, TheCursorMovesWithinTheText)
{
    sDEObject* text = nameLabel(point, L"AC");
    // Editing starts with the cursor at the end, 2, and this key moves it to 1, between A and C.
    // Typing B moves it to 2, where type 7 deletes the C after it; the cursor is then at the end,
    // so type 6 has nowhere to go.
    EXPECT_EQ(key(point, 5), 1);
    EXPECT_EQ(key(point, 0, L'B'), 1);
    EXPECT_EQ(shown(text), L"ABC");
    EXPECT_EQ(key(point, 7), 1);
    EXPECT_EQ(shown(text), L"AB");
    EXPECT_EQ(key(point, 6), 0) << "at the end";
    EXPECT_EQ(key(point, 0, 0), 0) << "no character";
    EXPECT_EQ(key(point, 1), 0);
}

// A blank typed before the first character goes, unless a composition is running: its own
// characters must stay where the input method put them until it ends.
TEST_F(LabelTypingTest, ALeadingBlankGoesOnceNoCompositionRuns)
{
    sDEObject* text = nameLabel(point, L"A");
    EXPECT_EQ(key(point, 5), 1);
    // The key is answered with 1 although its blank is dropped, and the cursor stays at 0.
    EXPECT_EQ(key(point, 0, L' '), 1);
    EXPECT_EQ(shown(text), L"A");
    EXPECT_EQ(document->mLabelCursor, 0);
    EXPECT_EQ(key(point, 4097), 1);
    EXPECT_EQ(key(point, 0, L' '), 1);
    EXPECT_EQ(shown(text), L" A") << "kept while the composition runs";
    // An empty text is a valid end of a composition, unlike a null one. Closing it drops the
    // leading blank that was kept until now.
    EXPECT_EQ(key(point, 4099, 0, L""), 1);
    EXPECT_EQ(shown(text), L"A");
}

// The key that starts typing on a label with a relation anchors it again where the pointer was.
TEST_F(LabelTypingTest, TheKeyThatStartsTheEditingAnchorsTheLabelAtThePointer)
{
    // Built by hand because nameLabel makes a plain label, which would not record the anchoring.
    sDEObject* label = make(anchoringLabel);
    sDEObject* text = make(de::id::text);
    DESetAttribute(label, de::id::in_object, 1, &point);
    DESetAttribute(label, de::id::label_text, 1, &text);
    DEProcessMessage(label, de::id::link_attributes, nullptr);
    TKSetLabelText(de::getTextHandle(text), L"A");
    document->mKeptPickVector.hasRay = true;
    EXPECT_EQ(key(point, 0, L'B'), 1);
    EXPECT_EQ(key(point, 0, L'C'), 1);
    EXPECT_EQ(shown(text), L"ABC");
    EXPECT_EQ(rays, std::vector<bool>{true}) << "only the first key anchors";
    document->mKeptPickVector.hasRay = false;
    // This key is addressed to the label's text instead of the point, and still edits the same
    // label.
    EXPECT_EQ(key(text, 0, L'D'), 1);
    EXPECT_EQ(rays.size(), 1u) << "no kept ray, no anchoring";
}

TEST_F(LabelTypingTest, BadCompositionKeysChangeNothing)
{
    sDEObject* text = nameLabel(point, L"A");
    // A missing event gives -1, which sets it apart from the 0 of a refused key.
    EXPECT_EQ(DEProcessMessage(documentObject, id::process_label_input_event, nullptr), -1);
    // The length is still -1 here, so the first of the two conditions checked on the console
    // fails; the null text below fails the second.
    EXPECT_EQ(key(point, 4098, 0, L"x"), 0) << "outside a composition";
    EXPECT_EQ(key(point, 4097), 1);
    EXPECT_EQ(key(point, 4098), 0) << "without a text";
    EXPECT_EQ(shown(text), L"A");
    EXPECT_TRUE(console.reported(L"mLabelIMLength>=0"));
    EXPECT_TRUE(console.reported(L"key->imString!=0"));
}

TEST_F(LabelTypingTest, ErasingEveryCharacterDeletesTheLabelUnlessKept)
{
    sDEObject* text = nameLabel(point, L"A");
    // B is typed and erased only to get an editing going, since backspace cannot start one. It
    // leaves the single character that the next two erasures are about.
    EXPECT_EQ(key(point, 0, L'B'), 1);
    EXPECT_EQ(key(point, 3), 1);
    DEKeyEvent backspace{3, 0, nullptr};
    // Called directly because the message sent by key() has no place for the third argument. With
    // true, erasing the last character is refused and the label stays; the same key sent as a
    // message then deletes the label and its text.
    EXPECT_FALSE(document->processLabelInputEvent(point, &backspace, true));
    EXPECT_EQ(shown(text), L"A");
    EXPECT_EQ(key(point, 3), 1);
    EXPECT_EQ(de::getNameLabel(point), nullptr);
    EXPECT_TRUE(members(documentObject, de::id::text).empty());
}

TEST_F(LabelTypingTest, TheFirstKeyMakesAndPlacesANameLabel)
{
    show3DView();
    // Set before the first key, so that the label made by it can take the number over.
    DESetReplayID(point, 7);
    EXPECT_EQ(key(point, 0, L'P'), 1);
    sDEObject* text = de::getNameLabel(point);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(DEGetReplayID(text), 7) << "the label is replayed with its object";
    EXPECT_EQ(shown(text), L"P");
    const auto labels = members(documentObject, anchoringLabel);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(DEGetControllingRelation(text), labels[0]);
    EXPECT_NE(DEGetID(text), 0);
    EXPECT_NE(DEGetID(labels[0]), 0);
    EXPECT_EQ(stateBits(text, 1024), 0);
    // The layer is the one that the scripted page gives as its default.
    EXPECT_EQ(DEGetAttributeElement(text, de::id::engine_attribute_2064, 0), layer);
    EXPECT_EQ(rays, std::vector<bool>{true}) << "anchored on the first try with the kept ray";
    // The second key finds the label made by the first and extends it.
    EXPECT_EQ(key(point, 0, L'Q'), 1);
    EXPECT_EQ(shown(text), L"PQ");
}

TEST_F(LabelTypingTest, ALabelThatCannotBeAnchoredIsDestroyed)
{
    show3DView();
    anchorAnswer = 0;
    EXPECT_EQ(key(point, 0, L'P'), 0);
    // Each failed try is recorded, so this count pins the number of tries made before the label is
    // given up. Changing that limit means changing this number too.
    EXPECT_EQ(rays.size(), 5000u);
    EXPECT_TRUE(members(documentObject, anchoringLabel).empty());
    EXPECT_TRUE(members(documentObject, de::id::text).empty());
}

TEST_F(LabelTypingTest, NoLabelIsMadeOutsideA3DViewOrOnAMark)
{
    sDEObject* view = make(plainView);
    DESetAttribute(documentObject, id::active_view, 1, &view);
    EXPECT_EQ(key(point, 0, L'P'), 0);
    // Replaces the plain view with one where typing on a point does make a label, so the refusal
    // that follows comes from the mark itself.
    show3DView();
    EXPECT_EQ(key(make(mark), 0, L'P'), 0);
    EXPECT_TRUE(members(documentObject, anchoringLabel).empty());
    EXPECT_TRUE(members(documentObject, de::id::text).empty());
}

} // namespace
} // namespace ui::test
