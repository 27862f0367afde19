// What every vertex, edge and face relation answers alike, checked once over all of them.
#include "sub-object-fixture.h"


namespace g3::test {
namespace {

// One row for each relation class. `source` is the path its error reports carry, `fresh` the
// position text before an element is chosen, and `part` is true for edges and faces and false for
// vertices.
struct Kind {
    int id;
    const wchar_t* source;
    int supportAttribute;
    int supportKind;
    int outputKind;
    int outputAttribute;
    const wchar_t* fresh;
    bool part;
};

// The fresh texts differ in form as well as in number: a net's vertex or edge takes a pair, the
// other vertices one number in parentheses, and a polygon's side or a net's face a bare number.
const Kind kKinds[] = {
    {id::vertex_of_polynet3, L"src/vertex-of-polynet3", id::in_polynet, id::polynet3, id::point3, id::out_point,
     L"(-1,-1)", false},
    {id::vertex_of_subconic3, L"src/vertex-of-subconic3", id::in_subconic, id::subconic3, id::point3, id::out_point,
     L"(-1)", false},
    {id::vertex_of_subline3, L"src/vertex-of-subline3", id::in_subline, id::subline3, id::point3, id::out_point, L"(-1)",
     false},
    {id::vertex_of_subplane3, L"src/vertex-of-subplane3", id::in_subplane, id::subplane3, id::point3, id::out_point,
     L"(-1)", false},
    {id::vertex_of_vector3, L"src/vertex-of-vector3", id::in_vector, id::vector3, id::point3, id::out_point, L"(-1)",
     false},
    {id::edge_of_polynet3, L"src/edge-of-polynet3", id::in_polynet, id::polynet3, id::subline3, id::out_subline,
     L"(-1,-1)", true},
    {id::edge_of_subplane3, L"src/edge-of-subplane3", id::in_subplane, id::subplane3, id::subline3, id::out_subline, L"-1",
     true},
    {id::face_of_polynet3, L"src/face-of-polynet3", id::in_polynet, id::polynet3, id::subplane3, id::out_subplane, L"-1",
     true},
};

using SubObjectProtocolTest = SubObjectTest;

TEST_F(SubObjectProtocolTest, EveryClassIsBuiltOnObjectAndStartsWithNoElement)
{
    for (const Kind& k : kKinds) {
        EXPECT_NE(DEGetClassMessageProc(k.id), nullptr) << k.source;
        EXPECT_GT(DEIsClassA(k.id, de::id::object), 0) << k.source;
        EXPECT_EQ(DEIsClassA(k.id, de::id::geometric_object), 0) << k.source;
        sDEObject* r = DECreateObject(k.id, document, nullptr);
        // No support is linked yet, so this is the number a new relation starts with.
        EXPECT_EQ(position(r), k.fresh) << k.source;
        // Edges and faces answer flags of their own, 0x401. A vertex has to answer whatever the
        // document object answers, so the expected value is asked for and not written down.
        EXPECT_EQ(DEProcessMessage(r, de::id::get_constructor_flags, nullptr),
                  k.part ? 0x401 : DEProcessMessage(document, de::id::get_constructor_flags, nullptr))
            << k.source;
    }
}

TEST_F(SubObjectProtocolTest, LinkingControlsTheOutputAndObservesTheSupport)
{
    for (const Kind& k : kKinds) {
        // The support is created bare, without a value, since linking and the questions about
        // links do not need one.
        sDEObject* support = DECreateObject(k.supportKind, document, nullptr);
        sDEObject* r = on(k.id, k.supportAttribute, support, k.outputKind, k.outputAttribute);
        EXPECT_EQ(DEGetControllingRelation(outputOf(r, k.outputAttribute)), r) << k.source;
        EXPECT_EQ(DEGetFirstMatchingObserver(support, DE_LINK_INPUT, k.id), r) << k.source;
        // Asks the relation whether an attribute may hold that many elements: one support and one
        // output are accepted, two supports are refused.
        auto arity = [&](int count, int attribute) {
            DEQueryAttributeArity qaa{count, attribute};
            return DEProcessMessage(r, de::id::query_attribute_arity, &qaa);
        };
        EXPECT_EQ(arity(1, k.supportAttribute), 1) << k.source;
        EXPECT_EQ(arity(1, k.outputAttribute), 1) << k.source;
        EXPECT_EQ(arity(2, k.supportAttribute), 0) << k.source;
        DEGetSupport gs{};
        EXPECT_EQ(DEProcessMessage(r, de::id::get_support, &gs), 1) << k.source;
        EXPECT_EQ(gs.support, support) << k.source;
    }
}

TEST_F(SubObjectProtocolTest, MissingRecordsAreReportedAgainstTheClassesFile)
{
    for (const Kind& k : kKinds) {
        sDEObject* r = DECreateObject(k.id, document, nullptr);
        // Each message is paired with the text of the condition that its null record breaks, as it
        // appears in the report.
        const std::pair<int, const wchar_t*> refusals[] = {
            {de::id::query_attribute_arity, L"qaa != 0"}, {de::id::get_text_field, L"gtf != 0"},
            {de::id::serialize_elements, L"value != 0"},  {de::id::parse_element, L"element != 0"},
            {de::id::are_objects_equivalent, L"aoe != 0"},
        };
        for (const auto& [message, text] : refusals) {
            EXPECT_EQ(DEProcessMessage(r, message, nullptr), -1) << k.source << " " << message;
            // The classes share these condition texts, so the source path is what shows that the
            // report comes from the class under test.
            EXPECT_TRUE(console.reported(k.source, text)) << k.source << " " << message;
        }
    }
}

// Without its output a relation computes nothing; with the output and no support, the output
// is undefined and its observers hear of it.
TEST_F(SubObjectProtocolTest, OperateNeedsTheOutputAndLeavesItUndefinedWithoutASupport)
{
    for (const Kind& k : kKinds) {
        sDEObject* r = DECreateObject(k.id, document, nullptr);
        // Neither output nor support is linked at this point. The answer is 0, not the -1 given
        // for a missing record.
        EXPECT_EQ(DEProcessMessage(r, de::id::operate, nullptr), 0) << k.source;
        sDEObject* out = DECreateObject(k.outputKind, document, nullptr);
        // The output starts out defined, so finding it undefined later proves that operate cleared
        // the state.
        DESetObjectStateBits(out, DE_STATE_DEFINED, DE_STATE_DEFINED);
        DESetAttribute(r, k.outputAttribute, 1, &out);
        sDEObject* watcher = observerOf(out);
        // Linking may leave tasks behind. They are run first, so that the watcher can only be
        // scheduled by the operate below.
        DEProcessTasks(0);
        EXPECT_EQ(DEProcessMessage(r, de::id::operate, nullptr), 1) << k.source;
        EXPECT_FALSE(isDefined(out)) << k.source;
        EXPECT_TRUE(DEOperateScheduled(watcher)) << k.source;
        // Nothing to pick on.
        DEPickVector pv = ray({0, 0, 5}, {0, 0, -1});
        // A missing support counts as a miss and answers 0; it is not treated as an error.
        EXPECT_EQ(pick(r, pv), 0) << k.source;
    }
}

} // namespace
} // namespace g3::test
