// Construction objects copied and pasted through a clipboard object over the geometry module's
// kinds, clipboard text that is refused, and what deleting and copying documents take along.
#include "geometry-document-fixture.h"

#include "clipboard/clipboard-copies.h"
#include "helpers/engine-objects.h"

#include <algorithm>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "de/de-kernel-temporaries.h"

namespace ui::test {
namespace {

// A relation of the test's own that computes a point: it answers no message of its own.
constexpr int pointRelation = 7130;

class ObjectCopiesTest : public GeometryDocumentTest {
protected:
    void SetUp() override
    {
        GeometryDocumentTest::SetUp();
        ASSERT_TRUE(registerScripted<pointRelation>(de::id::object));
        for (const wchar_t* key : {L"default_layer", L"hidden_layer"}) {
            sDEObject* layer = DECreateObject(de::id::layer, page, nullptr);
            DEAssignSpecificID(layer, DEGetStringIndex(key, 1));
        }
        DEPageInfo info{};
        ASSERT_EQ(DEProcessMessage(page, id::get_page_info, &info), 1);
        ASSERT_NE(info.defaultLayer, nullptr);
        defaultLayer = info.defaultLayer;
        clipboard = DECreateObject(id::clipboard, nullptr, nullptr);
    }

    void TearDown() override
    {
        DEDestroyObject(clipboard);
        GeometryDocumentTest::TearDown();
    }

    // A point at (x, y, z) that a relation of the test's own computes, the relation with the id.
    sDEObject* constructedPoint(double x, double y, double z, int relationId)
    {
        const double h[4] = {x, y, z, 1};
        sDEObject* point = DECreateObject(geometry::point3, documentObject, nullptr);
        sMKPoint3* handle = nullptr;
        EXPECT_EQ(DEProcessMessage(point, de::id::get_kernel_handle, &handle), 1);
        mk->SetPointDoubleCoordinates3(h, handle);
        DESetObjectStateBits(point, DE_STATE_DEFINED, DE_STATE_DEFINED);
        DEAssignID(point);
        sDEObject* relation = DECreateObject(pointRelation, documentObject, nullptr);
        DELinkOutputAttribute(relation, geometry::out_point);
        DESetAttribute(relation, geometry::out_point, 1, &point);
        DEAssignSpecificID(relation, relationId);
        return point;
    }

    bool copy(std::initializer_list<sDEObject*> objects)
    {
        OwnedObjectSet set = newObjectSet();
        for (sDEObject* object : objects)
            DEInsertObjectInSet(set.get(), object);
        return copyDynamicObjects(documentObject, set.get(), clipboard, false);
    }

    std::string stored(DEClipboardDataType kind)
    {
        DEClipboardData data{kind, nullptr};
        DEProcessMessage(clipboard, id::get_clipboard_data, &data);
        return data.mData ? data.mData : "";
    }

    void store(DEClipboardDataType kind, std::string text)
    {
        DEClipboardData data{kind, text.data()};
        ASSERT_EQ(DEProcessMessage(clipboard, id::set_clipboard_data, &data), 1);
    }

    // The classes of the root's children of a copy's text; none when it does not read.
    static std::multiset<int> classesIn(const std::string& text)
    {
        std::multiset<int> classes;
        sDETreeRep* tree = DEParseTreeRepFromString(text.data(), text.size());
        for (const sDETreeRep* child = tree ? tree->child : nullptr; child; child = child->next)
            classes.insert(child->id);
        DEDestroyTreeRep(tree);
        return classes;
    }

    sDEObject* clipboard = nullptr;
    sDEObject* defaultLayer = nullptr;
};

TEST_F(ObjectCopiesTest, AConstructedPointIsCopiedWithASubstituteAndPastesAsAFreePoint)
{
    sDEObject* p = constructedPoint(1, 2, 3, -3);
    ASSERT_TRUE(copy({p}));
    const std::string text = stored(DE_CLIPBOARD_CONSTRUCTION);
    ASSERT_FALSE(text.empty());
    std::unique_ptr<sDETreeRep, void (*)(sDETreeRep*)> tree(DEParseTreeRepFromString(text.data(), text.size()),
                                                            DEDestroyTreeRep);
    ASSERT_NE(tree, nullptr);
    EXPECT_STREQ(DEGetString(tree->id), L"document");
    ASSERT_NE(tree->child, nullptr);
    EXPECT_EQ(tree->child->id, geometry::point3);
    ASSERT_NE(tree->child->next, nullptr);
    EXPECT_EQ(tree->child->next->id, geometry::free_point_in_space3);
    EXPECT_EQ(tree->child->next->next, nullptr);
    EXPECT_NE(text.find("<object_id>-3</object_id>"), std::string::npos) << text;
    EXPECT_EQ(membersOf(geometry::free_point_in_space3).size(), 0u) << "the substitute is gone";

    const std::vector<sDEObject*> before = membersOf(0);
    ASSERT_TRUE(pasteDynamicObjects(documentObject, page, view, clipboard));
    std::vector<sDEObject*> pasted = set(selectionSet);
    ASSERT_EQ(pasted.size(), 1u);
    sDEObject* q = pasted.front();
    EXPECT_NE(q, p);
    EXPECT_TRUE(isAt(q, {1, 2, 3}));
    EXPECT_TRUE(DEIsA(DEGetControllingRelation(q), geometry::free_point_in_space3));
    EXPECT_EQ(DEGetObjectStateBits(q, 256 | 1024), 0);
    EXPECT_EQ(DEGetAttributeElement(q, de::id::engine_attribute_2064, 0), defaultLayer);
    EXPECT_EQ(membersOf(0).size(), before.size() + 2);
}

TEST_F(ObjectCopiesTest, ALineOnTwoConstructedPointsCopiesItsConstructionCutAtThePoints)
{
    sDEObject* a = constructedPoint(0, 0, 0, -10);
    sDEObject* b = constructedPoint(1, 0, 0, -11);
    sDEObject* relation = DECreateObject(geometry::line_by_two_points3, documentObject, nullptr);
    sDEObject* line = DECreateObject(geometry::line3, documentObject, nullptr);
    sDEObject* points[] = {a, b};
    DESetAttribute(relation, geometry::in_points, 2, points);
    DESetAttribute(relation, geometry::out_line, 1, &line);
    DEProcessMessage(relation, de::id::link_attributes, nullptr);
    DEProcessMessage(relation, de::id::operate, nullptr);
    ASSERT_TRUE(copy({line}));
    const std::string text = stored(DE_CLIPBOARD_CONSTRUCTION);
    EXPECT_EQ(classesIn(text), (std::multiset<int>{geometry::line_by_two_points3, geometry::line3, geometry::point3,
                                           geometry::point3, geometry::free_point_in_space3,
                                           geometry::free_point_in_space3}));
    EXPECT_EQ(text.find("7130"), std::string::npos) << "the points' own relations stay behind";

    ASSERT_TRUE(pasteDynamicObjects(documentObject, page, view, clipboard));
    EXPECT_EQ(set(selectionSet).size(), 3u) << "the line and its two points";
    EXPECT_EQ(membersOf(geometry::line3).size(), 2u);
}

// The lines of a copy's text with the root's children, each with the lines it spans, in sorted
// order: the texts below were recorded when children followed the order of the objects'
// handles, which was the allocator's.
std::vector<std::string> rootAndChildren(const std::string& text)
{
    std::vector<std::string> children;
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("  <") && !line.starts_with("  </"))
            children.emplace_back();
        (children.empty() || !line.starts_with("  ") ? lines.emplace_back() : children.back()) += line + "\n";
    }
    std::sort(children.begin(), children.end());
    lines.insert(lines.begin() + (lines.empty() ? 0 : 1), children.begin(), children.end());
    return lines;
}

// The texts copies wrote before their text was written in one pass, byte for byte but for the
// order of the root's children and for the ids, which a document no longer gives twice, so that
// each case's objects take ids below the earlier cases' ones: a copy of free points, of a free point whose relation holds a
// state of its own or has yet to operate, of a line cut at two constructed points, of two outputs
// of one relation, and of the whole document and its layout.
TEST_F(ObjectCopiesTest, CopiesWriteTheirTextsByteForByteAsBefore)
{
    struct Case {
        const char* label;
        std::function<bool()> copy;
        DEClipboardDataType kind;
        std::string expected;
    };
    const Case cases[] = {
        {"two free points",
         [&] { return copy({freePoint(1, 2, 3), freePoint(-0.5, 0.25, 1e-3)}); },
         DE_CLIPBOARD_CONSTRUCTION,
         R"(<document>
  <point3>
    <object_id>-2</object_id>
    <value>(1,2,3,1)</value>
  </point3>
  <point3>
    <object_id>-4</object_id>
    <value>(-0.5,0.25,0.001,1)</value>
  </point3>
  <free_point_in_space3>
    <object_id>-1</object_id>
    <position>(1,2,3.0000000000000004,1)</position>
    <object_attributes>
      <out_point>-2</out_point>
    </object_attributes>
  </free_point_in_space3>
  <free_point_in_space3>
    <object_id>-3</object_id>
    <position>(-0.5,0.25,0.001,1)</position>
    <object_attributes>
      <out_point>-4</out_point>
    </object_attributes>
  </free_point_in_space3>
</document>
)"},
        {"a free point whose relation holds a state of its own",
         [&] {
             sDEObject* p = freePoint(4, 5, 6);
             DESetObjectStateBits(DEGetControllingRelation(p), 2048, 2048);
             return copy({p});
         },
         DE_CLIPBOARD_CONSTRUCTION,
         R"(<document>
  <point3>
    <object_id>-7</object_id>
    <value>(4,5,6,1)</value>
  </point3>
  <free_point_in_space3>
    <object_id>-6</object_id>
    <position>(4,5,6,1)</position>
    <object_attributes>
      <out_point>-7</out_point>
    </object_attributes>
  </free_point_in_space3>
</document>
)"},
        {"a free point whose relation has yet to operate",
         [&] {
             sDEObject* p = freePoint(1, 1, 0);
             DEPickVector pv = rayDown(7, 8);
             DEProcessMessage(DEGetControllingRelation(p), de::id::set_position_from_pick_vector, &pv);
             return copy({p});
         },
         DE_CLIPBOARD_CONSTRUCTION,
         R"(<document>
  <point3>
    <object_id>-10</object_id>
    <value>(1,1,0,1)</value>
  </point3>
  <free_point_in_space3>
    <object_id>-9</object_id>
    <position>(1,1,0,1)</position>
    <object_attributes>
      <out_point>-10</out_point>
    </object_attributes>
  </free_point_in_space3>
</document>
)"},
        {"a line on two constructed points",
         [&] {
             sDEObject* a = constructedPoint(0, 0, 0, -10);
             sDEObject* b = constructedPoint(1, 0, 0, -11);
             sDEObject* relation = DECreateObject(geometry::line_by_two_points3, documentObject, nullptr);
             sDEObject* line = DECreateObject(geometry::line3, documentObject, nullptr);
             sDEObject* points[] = {a, b};
             DESetAttribute(relation, geometry::in_points, 2, points);
             DESetAttribute(relation, geometry::out_line, 1, &line);
             DEProcessMessage(relation, de::id::link_attributes, nullptr);
             DEProcessMessage(relation, de::id::operate, nullptr);
             DEAssignID(relation);
             DEAssignID(line);
             return copy({line});
         },
         DE_CLIPBOARD_CONSTRUCTION,
         R"(<document>
  <point3>
    <object_id>-12</object_id>
    <value>(0,0,0,1)</value>
  </point3>
  <point3>
    <object_id>-13</object_id>
    <value>(1,0,0,1)</value>
  </point3>
  <line_by_two_points3>
    <object_id>-14</object_id>
    <object_attributes>
      <in_points>-12 -13</in_points>
      <out_line>-15</out_line>
    </object_attributes>
  </line_by_two_points3>
  <line3>
    <object_id>-15</object_id>
    <value>(-1,0,0,0,0,0)</value>
  </line3>
  <free_point_in_space3>
    <object_id>-10</object_id>
    <position>(0,0,0,1)</position>
    <object_attributes>
      <out_point>-12</out_point>
    </object_attributes>
  </free_point_in_space3>
  <free_point_in_space3>
    <object_id>-11</object_id>
    <position>(1,0,0,1)</position>
    <object_attributes>
      <out_point>-13</out_point>
    </object_attributes>
  </free_point_in_space3>
</document>
)"},
        {"two outputs of one relation",
         [&] {
             sDEObject* a = constructedPoint(1, 0, 0, -20);
             sDEObject* relation = DEGetControllingRelation(a);
             sDEObject* b = DECreateObject(geometry::point3, documentObject, nullptr);
             sMKPoint3* handle = nullptr;
             DEProcessMessage(b, de::id::get_kernel_handle, &handle);
             const double h[4] = {0, 1, 0, 1};
             mk->SetPointDoubleCoordinates3(h, handle);
             DESetObjectStateBits(b, DE_STATE_DEFINED, DE_STATE_DEFINED);
             DEAssignID(b);
             sDEObject* both[] = {a, b};
             DESetAttribute(relation, geometry::out_point, 2, both);
             return copy({a, b});
         },
         DE_CLIPBOARD_CONSTRUCTION,
         R"(<document>
  <point3>
    <object_id>-17</object_id>
    <value>(1,0,0,1)</value>
  </point3>
  <point3>
    <object_id>-21</object_id>
    <value>(0,1,0,1)</value>
  </point3>
  <free_point_in_space3>
    <object_id>-20</object_id>
    <position>(1,0,0,1)</position>
    <object_attributes>
      <out_point>-17</out_point>
    </object_attributes>
  </free_point_in_space3>
  <free_point_in_space3>
    <object_id>-22</object_id>
    <position>(0,1,0,1)</position>
    <object_attributes>
      <out_point>-21</out_point>
    </object_attributes>
  </free_point_in_space3>
</document>
)"},
        {"the whole document",
         [&] {
             freePoint(1, 2, 3);
             return copyDocumentObjectsToClipboard(documentObject, nullptr, clipboard);
         },
         DE_CLIPBOARD_DOCUMENT,
         R"(<document>
  <page>
    <object_id>-25</object_id>
    <width>21.000</width>
    <height>29.700</height>
    <object_attributes>
      <views>-26</views>
    </object_attributes>
    <layer>
      <object_id>default_layer</object_id>
      <value>0</value>
    </layer>
    <layer>
      <object_id>hidden_layer</object_id>
      <value>0</value>
    </layer>
  </page>
  <view>
    <object_id>-26</object_id>
    <width>0.000</width>
    <height>0.000</height>
    <x>0.000</x>
    <y>0.000</y>
    <show_locked>false</show_locked>
  </view>
  <free_point_in_space3>
    <object_id>-23</object_id>
    <position>(1,2,3,1)</position>
    <object_attributes>
      <out_point>-24</out_point>
    </object_attributes>
  </free_point_in_space3>
  <point3>
    <object_id>-24</object_id>
    <value>(1,2,3,1)</value>
  </point3>
</document>
)"},
        {"a page and its view",
         [&] {
             OwnedObjectSet set = newObjectSet();
             DEInsertObjectInSet(set.get(), page);
             DEInsertObjectInSet(set.get(), view);
             return copyLayoutObjectsToClipboard(documentObject, set.get(), clipboard);
         },
         DE_CLIPBOARD_LAYOUT,
         R"(<document>
  <page>
    <object_id>-27</object_id>
    <width>21.000</width>
    <height>29.700</height>
    <object_attributes>
      <views>-28</views>
    </object_attributes>
    <layer>
      <object_id>default_layer</object_id>
      <value>0</value>
    </layer>
    <layer>
      <object_id>hidden_layer</object_id>
      <value>0</value>
    </layer>
  </page>
  <view>
    <object_id>-28</object_id>
    <width>0.000</width>
    <height>0.000</height>
    <x>0.000</x>
    <y>0.000</y>
    <show_locked>false</show_locked>
  </view>
</document>
)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        for (sDEObject* member : membersOf(0))
            if (member != page && member != view && !DEIsA(member, de::id::layer))
                DEDestroyObject(member);
        ASSERT_TRUE(c.copy());
        EXPECT_EQ(rootAndChildren(stored(c.kind)), rootAndChildren(c.expected));
    }
}

// Objects made far apart lie in different blocks of the engine, a later block often at a lower
// address: the copy still writes them in the order they were made.
TEST_F(ObjectCopiesTest, ACopyWritesItsObjectsInTheOrderTheyWereMade)
{
    sDEObject* first = freePoint(1, 2, 3);
    for (int i = 0; i < 600; ++i)
        freePoint(0.01 * i, 0, 0);
    sDEObject* last = freePoint(4, 5, 6);
    ASSERT_TRUE(copy({last, first}));
    const std::string text = stored(DE_CLIPBOARD_CONSTRUCTION);
    const std::size_t firstAt = text.find("<value>(1,2,3,1)</value>");
    const std::size_t lastAt = text.find("<value>(4,5,6,1)</value>");
    ASSERT_NE(firstAt, std::string::npos);
    ASSERT_NE(lastAt, std::string::npos);
    EXPECT_LT(firstAt, lastAt);
}

TEST_F(ObjectCopiesTest, ClipboardTextThatIsRefusedChangesNothing)
{
    sDEObject* p = freePoint(0, 0, 0);
    sDEObject* selected[] = {p};
    DEDocumentSetInfo select{selectionSet, 1, selected, nullptr};
    DEProcessMessage(documentObject, id::insert_in_document_set, &select);
    const std::vector<sDEObject*> before = membersOf(0);
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    for (const std::string& text : {std::string("not xml at all"),
                                    std::string("<!DOCTYPE document [<!ENTITY e \"x\">]><document>&e;</document>"),
                                    deep}) {
        store(DE_CLIPBOARD_CONSTRUCTION, text);
        store(DE_CLIPBOARD_LAYOUT, text);
        EXPECT_FALSE(pasteDynamicObjects(documentObject, page, view, clipboard)) << text.substr(0, 20);
        EXPECT_FALSE(pasteLayoutFromClipboard(documentObject, page, clipboard, -1, -1)) << text.substr(0, 20);
        EXPECT_EQ(membersOf(0), before);
        EXPECT_EQ(set(selectionSet), std::vector<sDEObject*>{p});
        EXPECT_TRUE(document->mUndoStack.empty());
    }
}

TEST_F(ObjectCopiesTest, APastedPlaneEqualToOneOnThePageMergesAndAPasteThatPlacesNothingTakesItselfBack)
{
    sDEObject* plane = DECreateObject(geometry::plane3, documentObject, nullptr);
    sMKPlane3* handle = nullptr;
    ASSERT_EQ(DEProcessMessage(plane, de::id::get_kernel_handle, &handle), 1);
    de::TemporaryPoint3 o(mk), x(mk), y(mk);
    const double ho[4] = {0, 0, 0, 1}, hx[4] = {1, 0, 0, 1}, hy[4] = {0, 1, 0, 1};
    mk->SetPointDoubleCoordinates3(ho, o.get());
    mk->SetPointDoubleCoordinates3(hx, x.get());
    mk->SetPointDoubleCoordinates3(hy, y.get());
    ASSERT_GT(mk->GetPlaneByThreePoints3(o.get(), x.get(), y.get(), handle), 0);
    DESetObjectStateBits(plane, DE_STATE_DEFINED, DE_STATE_DEFINED);
    DEAssignID(plane);
    DESetAttribute(plane, de::id::engine_attribute_2064, 1, &defaultLayer);
    ASSERT_TRUE(copy({plane}));
    const std::vector<sDEObject*> before = membersOf(0);
    EXPECT_FALSE(pasteDynamicObjects(documentObject, page, view, clipboard));
    EXPECT_EQ(membersOf(0), before);
}

TEST_F(ObjectCopiesTest, NumericEqualityHoldsForTwoObjectsOfOneKindAtOnePlace)
{
    sDEObject* p = freePoint(1, 2, 3);
    sDEObject* q = freePoint(1, 2, 3);
    sDEObject* r = freePoint(1, 2, 4);
    sDEObject* plane = DECreateObject(geometry::plane3, documentObject, nullptr);
    EXPECT_TRUE(areObjectsNumericallyEqual(p, q));
    EXPECT_FALSE(areObjectsNumericallyEqual(p, r));
    EXPECT_FALSE(areObjectsNumericallyEqual(p, plane)) << "a point and a plane";
    EXPECT_TRUE(console.errors().empty());
    EXPECT_TRUE(areObjectsNumericallyEqual(p, p)) << "reported, and still compared";
    EXPECT_EQ(console.errors().size(), 1u);
    EXPECT_FALSE(areObjectsNumericallyEqual(p, nullptr));
}

TEST_F(ObjectCopiesTest, DeletingALabelTakesItsMeasureAndMarkAndLeavesPagesAndViews)
{
    ASSERT_TRUE(registerScripted<7131>(de::id::object));
    sDEObject* real = DECreateObject(de::id::real, documentObject, nullptr);
    sDEObject* measure = DECreateObject(7131, documentObject, nullptr);
    DELinkOutputAttribute(measure, de::id::out_real);
    DESetAttribute(measure, de::id::out_real, 1, &real);
    sDEObject* mark = DECreateObject(geometry::distance_mark3, documentObject, nullptr);
    sDEObject* markRelation = DECreateObject(7131, documentObject, nullptr);
    DELinkOutputAttribute(markRelation, de::id::out_object);
    DESetAttribute(markRelation, de::id::out_object, 1, &mark);
    sDEObject* label = DECreateObject(de::id::label, documentObject, nullptr);
    DESetAttribute(label, de::id::in_object, 1, &mark);
    DESetAttribute(label, de::id::engine_attribute_2078, 1, &real);
    sDEObject* kept = freePoint(5, 5, 5);

    OwnedObjectSet doomed = newObjectSet();
    for (sDEObject* object : {label, page, view})
        DEInsertObjectInSet(doomed.get(), object);
    EXPECT_EQ(deleteObjects(documentObject, doomed.get()), 1);
    const std::vector<sDEObject*> left = membersOf(0);
    for (sDEObject* gone : {label, real, measure, mark, markRelation})
        EXPECT_EQ(std::count(left.begin(), left.end(), gone), 0);
    for (sDEObject* stays : {page, view, kept})
        EXPECT_EQ(std::count(left.begin(), left.end(), stays), 1);
    EXPECT_EQ(deleteObjects(documentObject, nullptr), 0);
}

TEST_F(ObjectCopiesTest, ACopyOfAViewLeavesOutTheOtherViewsOfItsPageWithWhatTheyShow)
{
    sDEObject* other = DECreateObject(id::view, documentObject, nullptr);
    sDEObject* views[] = {view, other};
    DESetAttribute(page, id::views, 2, views);
    sDEObject* lens = DECreateObject(geometry::free_lens, documentObject, nullptr);
    sDEObject* lensOut = DECreateObject(geometry::lens, documentObject, nullptr);
    DELinkOutputAttribute(lens, geometry::out_lens);
    DESetAttribute(lens, geometry::out_lens, 1, &lensOut);
    DELinkInputAttribute(other, de::id::in_objects);
    DESetAttribute(other, de::id::in_objects, 1, &lensOut);
    for (sDEObject* o : {other, lens, lensOut, view, page})
        DEAssignID(o);

    ASSERT_TRUE(copyDocumentObjectsToClipboard(documentObject, view, clipboard));
    const std::multiset<int> classes = classesIn(stored(DE_CLIPBOARD_DOCUMENT));
    ASSERT_FALSE(classes.empty());
    EXPECT_EQ(classes.count(id::view), 1u);
    EXPECT_EQ(classes.count(id::page), 1u);
    EXPECT_EQ(classes.count(geometry::lens), 0u);
    EXPECT_EQ(classes.count(geometry::free_lens), 0u);

    ASSERT_TRUE(copyDocumentObjectsToClipboard(documentObject, nullptr, clipboard));
    EXPECT_NE(stored(DE_CLIPBOARD_DOCUMENT).find("lens"), std::string::npos);
    EXPECT_FALSE(copyDocumentObjectsToClipboard(documentObject, lens, clipboard)) << "no page or view of a page";
}

TEST_F(ObjectCopiesTest, ACopyOfTheDocumentKeepsReferencesToObjectsWithoutIdsWhetherReadWholeOrPasted)
{
    // As a template makes them: a page and its view with labels but no ids.
    ASSERT_EQ(DEGetID(page), 0);
    ASSERT_EQ(DEGetID(view), 0);
    ASSERT_TRUE(copyDocumentObjectsToClipboard(documentObject, nullptr, clipboard));
    EXPECT_EQ(DEGetID(page), 0) << "the copy leaves the document's ids as they were";
    EXPECT_EQ(DEGetID(view), 0);
    const std::string text = stored(DE_CLIPBOARD_DOCUMENT);
    std::unique_ptr<sDETreeRep, void (*)(sDETreeRep*)> tree(DEParseTreeRepFromString(text.data(), text.size()),
                                                            DEDestroyTreeRep);
    ASSERT_NE(tree, nullptr);

    auto pageShowsItsView = [](sDEObject* owner) {
        std::vector<sDEObject*> pages = membersOfClass(owner, id::page);
        std::vector<sDEObject*> views = membersOfClass(owner, id::view);
        return pages.size() == 1 && views.size() == 1 && DEGetAttributeSize(pages[0], id::views) == 1
            && DEGetAttributeElement(pages[0], id::views, 0) == views[0];
    };
    sDEObject* whole = DEParseObject(tree.get(), nullptr, 0);
    ASSERT_NE(whole, nullptr);
    EXPECT_TRUE(pageShowsItsView(whole)) << text;
    DEDestroyObject(whole);

    sDEObject* pasted = DECreateObject(DEGetClass(documentObject), DEGetOwner(documentObject), nullptr);
    ASSERT_NE(pasted, nullptr);
    ASSERT_GE(DEParseAndCloneObjectElements(tree.get(), pasted, nullptr), 0);
    EXPECT_TRUE(pageShowsItsView(pasted)) << text;
    DEDestroyObject(pasted);
}

} // namespace
} // namespace ui::test
