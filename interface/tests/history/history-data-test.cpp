// The construction history's text over the geometry module's points: the items and their exact
// tags, automatic names, the state marks, the filters and the language without articles, the
// parents' list, documents whose constructions are deep or form a cycle, and a new document of the
// application's Empty template with its first point.
#include "geometry-document-fixture.h"

#include "history/history-data.h"

#include "de-test/text-interface-double.h"

#include <filesystem>

namespace ui::test {
namespace {

// Kinds of the test's own: a red point, a name label text whose "value" is scripted, a segment
// kind and the relation that makes it from two points, and a relation of one input.
constexpr int redPoint = 7170;
constexpr int nameText = 7171;
constexpr int segmentKind = 7172;
constexpr int segmentRelation = 7173;
constexpr int chainRelation = 7174;
// The bare name lets the relations below be written the same way as the rest of the test's own
// constants.
constexpr int out_object = de::id::out_object;

// Builds a document of scripted objects and compares the markup that the history hands to the text
// interface double. Expected strings come from item() and autoName(), actual ones from text(), so
// an exact comparison also covers the order of the items and the nesting of their tags.
class HistoryDataTest : public GeometryDocumentTest {
protected:
    // The order matters: the layers have to exist under their specific ids before the page is
    // asked for its info, since that answer supplies the default and hidden layers that
    // pointOnPage() and segment() rely on. The scripted kinds must likewise be registered before
    // any object of them is made.
    void SetUp() override
    {
        GeometryDocumentTest::SetUp();
        registerTextInterfaceDouble();
        for (const wchar_t* key : {L"default_layer", L"hidden_layer"}) {
            sDEObject* layer = DECreateObject(de::id::layer, page, nullptr);
            DEAssignSpecificID(layer, DEGetStringIndex(key, 1));
        }
        DEPageInfo info{};
        ASSERT_EQ(DEProcessMessage(page, id::get_page_info, &info), 1);
        defaultLayer = info.defaultLayer;
        hiddenLayer = info.hiddenLayer;
        // Only the default layer is given the value 1. The hidden layer goes without it, and the
        // tests use that difference for grey items and for the hidden filter.
        DEElement visible{de::id::value, L"1"};
        ASSERT_EQ(DEProcessMessage(defaultLayer, de::id::parse_element, &visible), 1);
        ASSERT_EQ(document->getActivePage(), page);
        ASSERT_TRUE(registerScripted<redPoint>(geometry::point3));
        // The mask bit is set together with the colour and added to whatever the mask already
        // holds. The red shows up as FF0000 around the bullet in item(); a plain point3, which
        // lacks this answer, gets a bullet with no colour tag.
        answer(redPoint, de::id::get_graphic_attributes, [](sDEObject*, void* data) {
            auto* attributes = static_cast<DEGraphicAttributes*>(data);
            attributes->mask |= 4;
            attributes->pointColor = DERGBA{255, 0, 0, 255};
            return 1;
        });
        ASSERT_TRUE(registerScripted<nameText>(de::id::text));
        // The value is looked up when the message arrives, so nameLabel() may store it after the
        // text object is made. A text with no entry reads as an empty string, because the map's
        // index operator inserts one.
        answer(nameText, de::id::get_text_field, [this](sDEObject* text, void* data) {
            auto* request = static_cast<DEGetTextField*>(data);
            if (std::wstring(request->name) != L"value")
                return 0;
            const std::wstring& value = labelValues[text];
            request->out->putString(request->out->data, value.data(), int(value.size()));
            return 1;
        });
        ASSERT_TRUE(registerScripted<segmentKind>(de::id::geometric_object));
        ASSERT_TRUE(registerScripted<segmentRelation>(de::id::object));
        // The segment kind derives from the general geometric object, and its relation supplies
        // the type segment3, which matches the segment3 keys among the strings below. Fields other
        // than type and desc are answered with 0.
        answer(segmentRelation, de::id::get_text_field, [](sDEObject* relation, void* data) {
            auto* request = static_cast<DEGetTextField*>(data);
            std::wstring text;
            if (std::wstring(request->name) == L"type") {
                text = L"segment3";
            } else if (std::wstring(request->name) == L"desc") {
                // The part after the colon is a qualifier. The first parent is written as "the
                // point", from the_point3_string, while the second becomes "the end point", from
                // the_end_point3_string.
                text = L"segment from ${0} to ${1:end}";
                for (int i = 0; i < 2; ++i)
                    de::setDescriptionStringArg(text, i, DEGetAttributeElement(relation, geometry::in_points, i));
            } else {
                return 0;
            }
            request->out->putString(request->out->data, text.data(), int(text.size()));
            return 1;
        });
        ASSERT_TRUE(registerScripted<chainRelation>(de::id::object));
        // With a single input, the description of one image can hold the description of the next,
        // which is what the chain tests build on. The relation gives no type.
        answer(chainRelation, de::id::get_text_field, [](sDEObject* relation, void* data) {
            auto* request = static_cast<DEGetTextField*>(data);
            if (std::wstring(request->name) != L"desc")
                return 0;
            std::wstring text = L"image of ${0}";
            de::setDescriptionStringArg(text, 0, DEGetAttributeElement(relation, geometry::in_points, 0));
            request->out->putString(request->out->data, text.data(), int(text.size()));
            return 1;
        });
        // The words belong to the document, so they serve all of its objects unless one holds its
        // own string of the same key. The keys are composed: an optional the_ or the_end_ or
        // auto_label_ in front, then the type, then _string.
        for (auto [key, text] : std::initializer_list<std::pair<const wchar_t*, const wchar_t*>>{
                 {L"point3_string", L"point"},
                 {L"the_point3_string", L"the point"},
                 {L"the_end_point3_string", L"the end point"},
                 {L"auto_label_point3_string", L"P"},
                 {L"fpis3_description_string", L"free point"},
                 {L"segment3_string", L"segment"},
                 {L"auto_label_segment3_string", L"s"}}) {
            sDEObject* s = DECreateObject(de::id::string, documentObject, nullptr);
            DEAssignSpecificID(s, DEGetStringIndex(key, 1));
            DEProcessMessage(s, de::id::set_string_value, const_cast<wchar_t*>(text));
        }
        // Made last, when the page, layers and words are in place; its options stay at their
        // defaults until a test calls setOptions().
        history = DECreateObject(id::history, documentObject, nullptr);
        ASSERT_NE(history, nullptr);
    }

    // A free point in space on the page's visible layer.
    sDEObject* pointOnPage(double x, int pointClass = redPoint, sDEObject* layer = nullptr)
    {
        sDEObject* point = freePoint(x, 0, 0, pointClass);
        // With no layer given, the point goes on defaultLayer. Tests pass a layer outside the page
        // to get a point that the history does not list.
        sDEObject* placed = layer ? layer : defaultLayer;
        DESetAttribute(point, de::id::engine_attribute_2064, 1, &placed);
        return point;
    }

    // Makes a segment the way the engine represents a construction: a relation with both points as
    // inputs and the segment as its output. Both sides are linked, so that the history can go from
    // the segment to its relation and on to the parents.
    sDEObject* segment(sDEObject* a, sDEObject* b)
    {
        sDEObject* relation = DECreateObject(segmentRelation, documentObject, nullptr);
        sDEObject* s = DECreateObject(segmentKind, documentObject, nullptr);
        sDEObject* points[] = {a, b};
        DESetAttribute(relation, geometry::in_points, 2, points);
        DELinkInputAttribute(relation, geometry::in_points);
        DESetAttribute(relation, out_object, 1, &s);
        DELinkOutputAttribute(relation, out_object);
        DEAssignID(relation);
        DEAssignID(s);
        DESetAttribute(s, de::id::engine_attribute_2064, 1, &defaultLayer);
        // The scripted relation computes nothing, so the defined state is set by hand. Without it
        // the segment's item would be struck through, as the undefined case in
        // StatesMarkTheirItems shows.
        DESetObjectStateBits(s, DE_STATE_DEFINED, DE_STATE_DEFINED);
        return s;
    }

    // Names an object by anchoring a label to it whose text answers with the given value. The
    // value is stored under the text object, not the label, because the text is what receives the
    // field request. It may contain index tags, and it is then compared with automatic names in
    // that form.
    sDEObject* nameLabel(sDEObject* anchor, const std::wstring& value)
    {
        sDEObject* label = DECreateObject(de::id::label, documentObject, nullptr);
        sDEObject* text = DECreateObject(nameText, documentObject, nullptr);
        DESetAttribute(label, de::id::in_object, 1, &anchor);
        DESetAttribute(label, de::id::label_text, 1, &text);
        DEProcessMessage(label, de::id::link_attributes, nullptr);
        labelValues[text] = value;
        return text;
    }

    // Sets all four options at once, so each call also undoes those of the call before:
    // setOptions(0, 0, 1, 0) after setOptions(1, 0, 0, 0) turns the synthetic filter off again.
    // The font is the same each time: no family, 10 points, style 0.
    void setOptions(int synthetic, int hidden, int shortDesc, int wordwrap)
    {
        DEHistoryValues values{synthetic, hidden, shortDesc, {nullptr, 10, 0}, wordwrap};
        ASSERT_EQ(DEProcessMessage(history, id::set_history_values, &values), 1);
    }

    // Runs a full update and returns the last text parsed by the double. Old entries are cleared
    // first, so an update that parses nothing gives the none marker, which keeps it apart from an
    // update that parses an empty text.
    std::wstring text()
    {
        textInterface().parsed.clear();
        EXPECT_GE(DEProcessMessage(history, id::update_history_data, nullptr), 0);
        return textInterface().parsed.empty() ? L"<none>" : textInterface().parsed.back().second;
    }

    // The expected item of a red point with no state marks: the red bullet, then an anchor around
    // the word and the name, then the rest. The rest stands outside the anchor but inside the
    // no-break tag, so an empty rest stands for an item without a construction.
    static std::wstring item(int id, const std::wstring& name, const std::wstring& rest = L", free point")
    {
        return L"<ts3li><nobr><font color=#FF0000><ts3nor>&#x25CF; </ts3nor></font><t3anchor index=" + std::to_wstring(id)
            + L" facet=desc>point " + name + L"</t3anchor>" + rest + L"</nobr></ts3li>";
    }

    // The extra text goes after the index but inside the italics: autoName(1, L"_") is the
    // expected form of P1 when a label already holds that name.
    static std::wstring autoName(int n, const std::wstring& extra = L"")
    {
        return L"<i>P<ts3ind>" + std::to_wstring(n) + L"</ts3ind>" + extra + L"</i>";
    }

    // Both layers are taken from the page's info in SetUp() and are not owned by the fixture.
    sDEObject* defaultLayer = nullptr;
    sDEObject* hiddenLayer = nullptr;
    sDEObject* history = nullptr;
    // The answer for nameText reads this map through the fixture, so changing an entry changes
    // what the next update sees.
    std::map<sDEObject*, std::wstring> labelValues;
};

// Ids go down as objects are made, so the older point has the greater id. The assertion on the ids
// pins this down, since the expected order of the list would otherwise prove nothing about age.
TEST_F(HistoryDataTest, TwoFreePointsAreListedOldestFirstWithAutomaticNames)
{
    sDEObject* p = pointOnPage(0);
    sDEObject* q = pointOnPage(1);
    ASSERT_GT(DEGetID(p), DEGetID(q));
    EXPECT_EQ(text(), item(DEGetID(p), autoName(1)) + item(DEGetID(q), autoName(2)));
}

// The words of a kind are looked up once per update for the whole document, yet an object that
// holds its own string of a key keeps its own word, before and after the others.
TEST_F(HistoryDataTest, AnObjectsOwnWordComesBeforeTheDocuments)
{
    sDEObject* p = pointOnPage(0);
    sDEObject* q = pointOnPage(1);
    sDEObject* r = pointOnPage(2);
    sDEObject* own = DECreateObject(de::id::string, q, nullptr);
    ASSERT_NE(own, nullptr);
    DEAssignSpecificID(own, DEGetStringIndex(L"point3_string", 1));
    DEProcessMessage(own, de::id::set_string_value, const_cast<wchar_t*>(L"corner"));
    std::wstring second = item(DEGetID(q), autoName(2));
    // The seven characters are the closing bracket of the anchor tag, the word and a space.
    // Searching for all of them hits the item's word and leaves the "free point" of the
    // construction alone.
    second.replace(second.find(L">point "), 7, L">corner ");
    EXPECT_EQ(text(), item(DEGetID(p), autoName(1)) + second + item(DEGetID(r), autoName(3)));
}

// The label on q takes exactly the name that p would get as the first point. The clash is settled
// on the automatic side: p becomes P1 with an underscore in italics, while q keeps the label's
// text in bold.
TEST_F(HistoryDataTest, AnAutomaticNameThatALabelHoldsTakesAnUnderscore)
{
    sDEObject* p = pointOnPage(0);
    sDEObject* q = pointOnPage(1);
    nameLabel(q, L"P<ts3ind>1</ts3ind>");
    EXPECT_EQ(text(), item(DEGetID(p), autoName(1, L"_")) + item(DEGetID(q), L"<b>P<ts3ind>1</ts3ind></b>"));
}

// The bits are 1 for defined, 4 for selected and 8 for highlighted. Each case sets all three
// through the full mask, so no mark is left over from the case before.
TEST_F(HistoryDataTest, StatesMarkTheirItems)
{
    sDEObject* p = pointOnPage(0);
    const std::wstring plainName = L"point " + autoName(1);
    const std::wstring anchor = L"<t3anchor index=" + std::to_wstring(DEGetID(p)) + L" facet=desc>";
    struct Case {
        const char* what;
        int bits;
        std::wstring written;
    };
    // The selection and highlight tags close right after the anchor, while the strike-through of
    // an undefined object also takes in the construction behind it.
    const Case cases[] = {
        {"selected", 1 | 4, L"<u>" + anchor + plainName + L"</t3anchor></u>"},
        {"highlighted", 1 | 8, L"<font color=#FF0000>" + anchor + plainName + L"</t3anchor></font>"},
        {"undefined", 0, L"<s>" + anchor + plainName + L"</t3anchor>, free point</s>"},
    };
    for (const Case& c : cases) {
        DESetObjectStateBits(p, 1 | 4 | 8, c.bits);
        EXPECT_NE(text().find(c.written), std::wstring::npos) << c.what << ": " << std::string(text().begin(), text().end());
    }
    // The point is put back to plain defined first, so that the grey of the hidden layer is
    // directly followed by the anchor and no other mark comes between them.
    DESetObjectStateBits(p, 1 | 4 | 8, 1);
    DESetAttribute(p, de::id::engine_attribute_2064, 1, &hiddenLayer);
    EXPECT_NE(text().find(L"<font color=#A0A0A0>" + anchor), std::wstring::npos);
    // The hidden filter removes the only item. The result is an empty text and not the none
    // marker, so the update still passes its text on.
    setOptions(0, 1, 0, 0);
    EXPECT_EQ(text(), L"");
}

// Only p is highlighted, so within the segment's construction p is wrapped in blue and q is not.
// The mask of 8 leaves the defined bit of p untouched.
TEST_F(HistoryDataTest, HighlightedParentsAreBlueAndNamedObjectsGoWithoutConstruction)
{
    sDEObject* p = pointOnPage(0);
    sDEObject* q = pointOnPage(1);
    sDEObject* s = segment(p, q);
    DESetObjectStateBits(p, 8, 8);
    const std::wstring all = text();
    EXPECT_NE(all.find(L"segment <i>s<ts3ind>1</ts3ind></i></t3anchor>, segment from <font color=#0000FF><t3anchor index="
                       + std::to_wstring(DEGetID(p)) + L" facet=parent>the point " + autoName(1)
                       + L"</t3anchor></font> to <t3anchor index=" + std::to_wstring(DEGetID(q))
                       + L" facet=parent>the end point " + autoName(2) + L"</t3anchor></nobr>"),
              std::wstring::npos)
        << std::string(all.begin(), all.end());
    // An id taken from a string makes the segment a named object. Its item then ends right after
    // the word: the automatic name s1 goes as well as the construction.
    DEAssignSpecificID(s, DEGetStringIndex(L"segment3", 1));
    EXPECT_NE(text().find(L"facet=desc>segment</t3anchor></nobr>"), std::wstring::npos) << "named: no construction";
}

// Under the synthetic filter a point that serves a single object is dropped, and the objects that
// remain are written without their construction. A second segment on p gives it two dependents,
// which is enough to list it again.
TEST_F(HistoryDataTest, FiltersAndOptionsShapeTheList)
{
    sDEObject* p = pointOnPage(0);
    sDEObject* q = pointOnPage(1);
    sDEObject* s = segment(p, q);
    setOptions(1, 0, 0, 0);
    const std::wstring synthetic = text();
    EXPECT_EQ(synthetic.find(L"facet=desc>point"), std::wstring::npos) << "the points serve only the segment";
    EXPECT_NE(synthetic.find(L"<t3anchor index=" + std::to_wstring(DEGetID(s)) + L" facet=desc>segment <i>s<ts3ind>1</ts3ind></i></t3anchor></nobr>"),
              std::wstring::npos)
        << std::string(synthetic.begin(), synthetic.end());
    // A third object on p keeps p listed.
    sDEObject* r = pointOnPage(2);
    segment(p, r);
    EXPECT_NE(text().find(L"index=" + std::to_wstring(DEGetID(p)) + L" facet=desc"), std::wstring::npos);

    // A construction is set off from the anchor by a comma, so the absence of an anchor end
    // followed by a comma shows that no item has one.
    setOptions(0, 0, 1, 0);
    EXPECT_EQ(text().find(L"</t3anchor>,"), std::wstring::npos) << "short descriptions";
    setOptions(0, 0, 0, 1);
    EXPECT_EQ(text().find(L"<nobr>"), std::wstring::npos) << "word wrap";
}

// Only the language setting changes; the words stay the English ones from SetUp(). Both parents
// must therefore read plain "point", the second without "end" too, which shows that the language
// alone drops article and qualifier.
TEST_F(HistoryDataTest, InGermanParentsLoseArticleAndQualifier)
{
    DESettingsStringData language{L"app_settings/language", L"de_de"};
    ASSERT_EQ(DEProcessMessage(application, id::set_settings_string_value, &language), 1);
    sDEObject* p = pointOnPage(0);
    sDEObject* q = pointOnPage(1);
    segment(p, q);
    const std::wstring all = text();
    EXPECT_TRUE(noArticleInDescription);
    EXPECT_NE(all.find(L"facet=parent>point " + autoName(1)), std::wstring::npos) << std::string(all.begin(), all.end());
    EXPECT_NE(all.find(L"facet=parent>point " + autoName(2)), std::wstring::npos);
    // The flag is not part of the fixture and is worked out during an update. Setting the language
    // back is therefore not enough: text() is called for that effect, so that tests run afterwards
    // find articles switched on.
    language.value = L"en_us";
    DEProcessMessage(application, id::set_settings_string_value, &language);
    text();
    EXPECT_FALSE(noArticleInDescription);
}

// The whole text of a document that mixes kinds, names, states, layers and parents, letter by
// letter: what the item writers share between items must not leak from one item into the next.
TEST_F(HistoryDataTest, AMixedDocumentIsWrittenExactly)
{
    // This layer belongs to the document and not to the page, so the point put on it is not
    // listed. Where it is a parent, its construction "free point" stands in place of an anchor.
    sDEObject* otherLayer = DECreateObject(de::id::layer, documentObject, nullptr);
    sDEObject* p = pointOnPage(0);
    sDEObject* q = pointOnPage(1, geometry::point3);
    sDEObject* far = pointOnPage(2, redPoint, otherLayer);
    sDEObject* a = pointOnPage(3);
    sDEObject* s1 = segment(p, q);
    sDEObject* s2 = segment(q, far);
    sDEObject* s3 = segment(a, p);
    nameLabel(a, L"A");
    nameLabel(s3, L"s<ts3ind>2</ts3ind>");
    sDEObject* hidden = pointOnPage(4, redPoint, hiddenLayer);
    sDEObject* named = pointOnPage(5);
    DEAssignSpecificID(named, DEGetStringIndex(L"point3", 1));
    // Both marks on one object fix their nesting: the highlight colour is outside and the
    // underline inside.
    DESetObjectStateBits(q, 4 | 8, 4 | 8);
    DESetObjectStateBits(s2, 1, 0);
    DESetObjectStateBits(p, 8, 8);
    const std::map<std::wstring, sDEObject*> ids{{L"p", p}, {L"q", q}, {L"a", a}, {L"s1", s1}, {L"s2", s2}, {L"s3", s3},
                                                 {L"hidden", hidden}, {L"named", named}};
    // Numbers count listed objects of a kind, whether or not the number is shown. The named point
    // takes 1, p is P2, q is P3, the labelled a uses up 4 and the hidden point is P5; the unlisted
    // point takes none. Among the segments s2 would be named s2, but the label on s3 holds that,
    // so it gets an underscore.
    std::wstring expected =
        L"<ts3li><nobr><font color=#FF0000><ts3nor>&#x25CF; </ts3nor></font><t3anchor index={named} facet=desc>point</t3anchor></nobr></ts3li>"
        L"<ts3li><nobr><font color=#FF0000><ts3nor>&#x25CF; </ts3nor></font><font color=#FF0000><t3anchor index={p} facet=desc>point <i>P<ts3ind>2</ts3ind></i></t3anchor></font>, free point</nobr></ts3li>"
        L"<ts3li><nobr><ts3nor>&#x25CF; </ts3nor><font color=#FF0000><u><t3anchor index={q} facet=desc>point <i>P<ts3ind>3</ts3ind></i></t3anchor></u></font>, free point</nobr></ts3li>"
        L"<ts3li><nobr><font color=#FF0000><ts3nor>&#x25CF; </ts3nor></font><t3anchor index={a} facet=desc>point <b>A</b></t3anchor>, free point</nobr></ts3li>"
        L"<ts3li><nobr><ts3nor>&#x25CF; </ts3nor><t3anchor index={s1} facet=desc>segment <i>s<ts3ind>1</ts3ind></i></t3anchor>, segment from <font color=#0000FF><t3anchor index={p} facet=parent>the point <i>P<ts3ind>2</ts3ind></i></t3anchor></font> to <font color=#0000FF><t3anchor index={q} facet=parent>the end point <i>P<ts3ind>3</ts3ind></i></t3anchor></font></nobr></ts3li>"
        L"<ts3li><nobr><ts3nor>&#x25CF; </ts3nor><s><t3anchor index={s2} facet=desc>segment <i>s<ts3ind>2</ts3ind>_</i></t3anchor>, segment from <font color=#0000FF><t3anchor index={q} facet=parent>the point <i>P<ts3ind>3</ts3ind></i></t3anchor></font> to free point</s></nobr></ts3li>"
        L"<ts3li><nobr><ts3nor>&#x25CF; </ts3nor><t3anchor index={s3} facet=desc>segment <b>s<ts3ind>2</ts3ind></b></t3anchor>, segment from <t3anchor index={a} facet=parent>the point <b>A</b></t3anchor> to <font color=#0000FF><t3anchor index={p} facet=parent>the end point <i>P<ts3ind>2</ts3ind></i></t3anchor></font></nobr></ts3li>"
        L"<ts3li><nobr><font color=#FF0000><ts3nor>&#x25CF; </ts3nor></font><font color=#A0A0A0><t3anchor index={hidden} facet=desc>point <i>P<ts3ind>5</ts3ind></i></t3anchor>, free point</font></nobr></ts3li>";
    // Ids are known only at run time, so the expected text carries names in braces. The inner loop
    // is needed because p and q occur as items and again as parents; the 2 added to the length
    // covers the braces, so {s1} replaces four characters.
    for (const auto& [name, object] : ids)
        for (std::size_t at; (at = expected.find(L"{" + name + L"}")) != std::wstring::npos;)
            expected.replace(at, name.size() + 2, std::to_wstring(DEGetID(object)));
    const std::wstring all = text();
    EXPECT_EQ(all, expected) << std::string(all.begin(), all.end());
}

// The document's reference to the page is cleared before the page is destroyed, so that it is not
// left pointing at a dead object. The update must still deliver a text, if an empty one.
TEST_F(HistoryDataTest, WithoutAnActivePageTheTextIsEmpty)
{
    pointOnPage(0);
    DEClearAttribute(documentObject, id::active_page);
    DEDestroyObject(page);
    EXPECT_EQ(text(), L"");
}

// With p off the page there is no item for an anchor to lead to, so its id must appear nowhere in
// the text, neither as an item nor as a parent.
TEST_F(HistoryDataTest, AnObjectOnAnotherPageIsWrittenAsItsConstruction)
{
    sDEObject* otherLayer = DECreateObject(de::id::layer, documentObject, nullptr);
    sDEObject* p = pointOnPage(0, redPoint, otherLayer);
    sDEObject* q = pointOnPage(1);
    segment(p, q);
    const std::wstring all = text();
    EXPECT_EQ(all.find(L"index=" + std::to_wstring(DEGetID(p))), std::wstring::npos);
    EXPECT_NE(all.find(L"segment from free point to"), std::wstring::npos) << std::string(all.begin(), all.end());
}

// The list is asked of HistoryData directly, and updateData() has to run first because the names
// come from it. Parents are written as in their own items, with a desc facet and no article, and
// are separated by a line break.
TEST_F(HistoryDataTest, TheParentListWritesEachInputOrTheRelationsParentsField)
{
    sDEObject* p = pointOnPage(0);
    sDEObject* q = pointOnPage(1);
    sDEObject* s = segment(p, q);
    HistoryData data(history);
    ASSERT_EQ(data.updateData(), 1);
    std::wstring parents;
    EXPECT_EQ(data.appendParentList(s, parents), 1);
    EXPECT_EQ(parents, L"<t3anchor index=" + std::to_wstring(DEGetID(p)) + L" facet=desc>point " + autoName(1)
                           + L"</t3anchor><br><t3anchor index=" + std::to_wstring(DEGetID(q)) + L" facet=desc>point "
                           + autoName(2) + L"</t3anchor>");
    std::wstring none;
    EXPECT_EQ(data.appendParentList(p, none), 0) << "a free point in space has no inputs";

    // This replaces the relation's earlier answer for the field, so type and desc are no longer
    // given. The relation's own parents text now takes the place of the list of inputs.
    answer(segmentRelation, de::id::get_text_field, [](sDEObject* relation, void* request) {
        auto* r = static_cast<DEGetTextField*>(request);
        if (std::wstring(r->name) != L"parents")
            return 0;
        std::wstring text = L"from ${0} and ${1} (tail)";
        for (int i = 0; i < 2; ++i)
            de::setDescriptionStringArg(text, i, DEGetAttributeElement(relation, geometry::in_points, i));
        r->out->putString(r->out->data, text.data(), int(text.size()));
        return 1;
    });
    std::wstring field;
    EXPECT_EQ(data.appendParentList(s, field), 1);
    // Text before and between the parents is kept, but what follows the last one is cut off, so
    // "from" and "and" stay while "(tail)" goes.
    EXPECT_TRUE(field.starts_with(L"from ")) << std::string(field.begin(), field.end());
    EXPECT_EQ(field.find(L"(tail)"), std::wstring::npos);
    EXPECT_NE(field.find(L" and "), std::wstring::npos);
}

// Adds chains of single-input relations to the history fixture, to test that the walks over
// parents cope with great depth and with cycles.
class HistoryChainTest : public HistoryDataTest {
protected:
    // A chain of points, each the image of the one before it, with ids given directly (the
    // engine's search for a free id would take a while on long chains); the newest comes first in
    // the order, so the walk goes down the whole chain at once.
    std::vector<sDEObject*> chainOf(int count)
    {
        std::vector<sDEObject*> chain;
        for (int i = 0; i < count; ++i) {
            sDEObject* point = DECreateObject(geometry::point3, documentObject, nullptr);
            // Points take the even ids and relations the odd ones, so they cannot collide: point 1
            // has -1002 and the relation that makes it -1003. The first point has no relation,
            // which leaves -1001 unused.
            DEAssignSpecificID(point, -1000 - 2 * i);
            DESetAttribute(point, de::id::engine_attribute_2064, 1, &defaultLayer);
            if (!chain.empty())
                imageOf(chain.back(), point, -1001 - 2 * i);
            chain.push_back(point);
        }
        return chain;
    }

    // Works on two existing points, so it can also add a relation that leads from the end of a
    // chain back to its start. The caller has to supply an id that is still free.
    void imageOf(sDEObject* from, sDEObject* to, int relationId)
    {
        sDEObject* relation = DECreateObject(chainRelation, documentObject, nullptr);
        DEAssignSpecificID(relation, relationId);
        DESetAttribute(relation, geometry::in_points, 1, &from);
        DELinkInputAttribute(relation, geometry::in_points);
        DESetAttribute(relation, out_object, 1, &to);
        DELinkOutputAttribute(relation, out_object);
    }
};

TEST_F(HistoryChainTest, ADeepConstructionIsListedAndWrittenWithoutExhaustingTheStack)
{
    constexpr int count = 100000;
    const std::vector<sDEObject*> chain = chainOf(count);
    HistoryData data(history);
    ASSERT_EQ(data.updateData(), 1);
    ASSERT_EQ(data.objects.size(), std::size_t(count));
    // A parent has to be listed before what is made from it, so the list runs in the order of the
    // chain.
    EXPECT_EQ(data.objects.front(), chain.front());
    EXPECT_EQ(data.objects.back(), chain.back());
    // Unlisted, the last point's construction runs down the whole chain.
    data.index.clear();
    // With the index empty no parent counts as listed, so each is written out as its construction
    // instead of as an anchor.
    std::wstring written;
    HistoryAppendRelationDescription(chain.back(), nullptr, nullptr, data, written);
    EXPECT_TRUE(written.starts_with(L"image of image of "));
    // The first point has no relation and adds nothing, so 100000 points give 99999 phrases of
    // nine characters each, 899991 in all. The last phrase keeps its trailing space.
    EXPECT_EQ(written.size(), std::wstring(L"image of ").size() * (count - 1));
}

TEST_F(HistoryChainTest, RelationsThatFormACycleEndBothWalks)
{
    const std::vector<sDEObject*> chain = chainOf(3);
    // The id -2000 is clear of the chain's own, which for three points end at -1005.
    imageOf(chain.back(), chain.front(), -2000);
    HistoryData data(history);
    ASSERT_EQ(data.updateData(), 1);
    EXPECT_EQ(data.objects.size(), 3u);
    data.index.clear();
    std::wstring around;
    HistoryAppendRelationDescription(chain.back(), nullptr, nullptr, data, around);
    // The walk goes from the last point to the middle one, to the first, and through the added
    // relation back to the last. That makes three phrases, and the point met again is written as a
    // question mark.
    EXPECT_EQ(around, L"image of image of image of (?)");
}

// A new document of the application's Empty template, the application's words and tools read as
// the application reads them.
class NewDocumentHistoryTest : public GeometryDocumentTest {
protected:
    // Strings and tools are read into the application before the template is parsed. The
    // template's document then replaces the one the base fixture made, so every pointer into the
    // old one has to be set anew: the document, the view and the box's object.
    void SetUp() override
    {
        GeometryDocumentTest::SetUp();
        const std::filesystem::path folder(TIVRA_APPLICATION_FOLDER);
        for (const char* file : {"etc/strings_en_us.kx3", "etc/tools.kx3"}) {
            sDETreeRep* tree = DEParseTreeRepFromLocalFile((folder / file).wstring().c_str());
            ASSERT_NE(tree, nullptr) << file;
            EXPECT_GE(DEParseObjectElements(tree, application, nullptr), 0) << file;
            DEDestroyTreeRep(tree);
        }
        sDETreeRep* tree = DEParseTreeRepFromLocalFile((folder / "templates/Empty.kx3").wstring().c_str());
        ASSERT_NE(tree, nullptr);
        DEDestroyObject(documentObject);
        documentObject = DEParseObject(tree, application, 0);
        DEDestroyTreeRep(tree);
        ASSERT_NE(documentObject, nullptr);
        document = documentOf(documentObject);
        ASSERT_NE(document, nullptr);
        // The document's queued tasks are run before its members are looked up, so the view and
        // the plane are searched for in a document that has finished setting itself up.
        DEProcessMessage(documentObject, id::queue_document_tasks, nullptr);
        DEProcessTasks(0);
        std::vector<sDEObject*> views = membersOf(id::gview3);
        // The count is asserted before front() is called, which is undefined on an empty vector.
        ASSERT_EQ(views.size(), 1u);
        view = views.front();
        box.object = view;
        std::vector<sDEObject*> planes = membersOf(geometry::plane3);
        ASSERT_EQ(planes.size(), 1u);
        basePlane = planes.front();
    }

    // The history's items with their tags and the bullet left out.
    std::vector<std::wstring> items()
    {
        // The history exists only for this call. The text is a string of its own, so the history
        // can be destroyed before the text is taken apart.
        sDEObject* history = DECreateObject(id::history, documentObject, nullptr);
        HistoryData data(history);
        std::wstring text;
        EXPECT_EQ(data.updateData(), 1);
        EXPECT_EQ(data.appendText(text), 1);
        DEDestroyObject(history);
        std::vector<std::wstring> found;
        std::wstring plain;
        for (std::size_t at = 0; at < text.size();) {
            // The end of an item stores what has been gathered, and the tag itself is then skipped
            // by the next test, as any other is. Tags inside names vanish too, so a P with a
            // tagged index 1 comes out as P1. The skipping relies on each opening bracket having a
            // closing one.
            if (text.compare(at, 8, L"</ts3li>") == 0) {
                found.push_back(plain);
                plain.clear();
            }
            if (text[at] == L'<') {
                at = text.find(L'>', at) + 1;
            } else if (text.compare(at, 9, L"&#x25CF; ") == 0) {
                at += 9;
            } else {
                plain += text[at++];
            }
        }
        return found;
    }

    // The single plane that the template brings along, used as the target of the click.
    sDEObject* basePlane = nullptr;
};

// Goes the whole way from a click with the point tool to the written history. The count of points
// bound to a plane shows that the tool made that kind and not a point free in space, before the
// wording is compared.
TEST_F(NewDocumentHistoryTest, APointClickedOnTheBasePlaneNamesThePlaneItLiesOn)
{

    sDEObject* pointTool = DEGetMemberByID(application, DEGetStringIndex(L"point_tool", 0));
    ASSERT_NE(pointTool, nullptr);
    activate(pointTool);
    Event e = over(clickEvent, {basePlane}, 1, 2);
    ASSERT_GT(send(e), 0);
    DEProcessTasks(0);
    ASSERT_EQ(membersOf(geometry::free_point_on_plane3).size(), 1u);

    EXPECT_EQ(items(), (std::vector<std::wstring>{L"base plane", L"point P1, Point on base plane"}));
}

} // namespace
} // namespace ui::test
