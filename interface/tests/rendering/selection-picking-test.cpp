// Decoding selection hits into pick records, the capacity cuts, and the rays of a pick vector.
#include "interface-fixture.h"
#include "rendering/gl-graphic-device.h"
#include "rendering/selection-picking.h"

#include <map>

namespace ui::test {
namespace {

// Selection hits are decoded into pick records, whose order, number and contents are checked
// against objects with scripted answers. ranked creates an object and stores its rank, flags and
// surface style in answersOf, where the message handlers look them up when the decoder asks.
// decode builds the buffer, naming each object by its index in objects, and returns the records
// that were written. The order of ranked calls therefore fixes the names. Clipping, the ray of a
// pick vector and the console text are tested without that fixture.
constexpr int kRanked = 7120;

struct Answers {
    int rank = 3;
    int flags = 0;
    int surfaceStyle = 0;
};

std::map<sDEObject*, Answers>& answersOf()
{
    static std::map<sDEObject*, Answers> all;
    return all;
}

class DecodeTest : public InterfaceTest {
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        ASSERT_TRUE(registerScripted<kRanked>(de::id::object));
        // An object missing from the map is inserted with the default answers, so it would count
        // as rank 3.
        answer(kRanked, de::id::get_pick_rank, [](sDEObject* o, void*) { return answersOf()[o].rank; });
        answer(kRanked, de::id::get_graphic_attributes, [](sDEObject* o, void* data) {
            auto* a = static_cast<DEGraphicAttributes*>(data);
            a->flags = answersOf()[o].flags;
            a->surfaceStyle = answersOf()[o].surfaceStyle;
            return 1;
        });
    }

    void TearDown() override
    {
        // The keys are object addresses and the map outlives the test, so its entries must go
        // before the objects' addresses can be used again.
        answersOf().clear();
        InterfaceTest::TearDown();
    }

    sDEObject* ranked(Answers a)
    {
        sDEObject* o = make(kRanked);
        answersOf()[o] = a;
        objects.push_back(o);
        return o;
    }

    struct Hit {
        sDEObject* object;
        GLuint nearDepth, farDepth;
    };

    // Decodes the hits, given in any order, into a pick vector of that capacity.
    std::vector<DEPickInfo> decode(const std::vector<Hit>& hits, int capacity)
    {
        std::vector<GLuint> buffer;
        for (const Hit& h : hits) {
            // An object that ranked did not create gets the index objects.size(), a name that fits
            // no object.
            const auto name = std::find(objects.begin(), objects.end(), h.object) - objects.begin();
            // One hit takes four numbers: how many names follow, nearest depth, farthest depth,
            // and the name itself.
            buffer.insert(buffer.end(), {1u, h.nearDepth, h.farDepth, static_cast<GLuint>(name)});
        }
        // The extra entry keeps the array from being empty at capacity 0, and the clamp turns a
        // negative capacity into 0 before the cast to an unsigned size.
        std::vector<DEPickInfo> entries(static_cast<std::size_t>(std::max(capacity, 0)) + 1);
        DEPickVector pv{};
        pv.nMax = capacity;
        pv.entries = entries.data();
        de::decodeSelectBuffer(objects.data(), static_cast<int>(objects.size()), static_cast<int>(hits.size()),
                               buffer.data(), &pv);
        entries.resize(static_cast<std::size_t>(pv.n));
        return entries;
    }

    static std::vector<int> kinds(const std::vector<DEPickInfo>& records)
    {
        std::vector<int> k;
        for (const DEPickInfo& r : records)
            k.push_back(r.kind);
        return k;
    }

    std::vector<sDEObject*> objects;
};

TEST_F(DecodeTest, ACurveBeforeASurfaceGivesEveryRecordInGroupOrder)
{
    sDEObject* curve = ranked({2});
    sDEObject* surface = ranked({3});
    // The surface is passed first, yet the curve leads the records because its near depth 100 is
    // less than 150.
    const auto records = decode({{surface, 150, 300}, {curve, 100, 200}}, 200);
    EXPECT_EQ(kinds(records), (std::vector<int>{5, 5, 9, 8, 11, 12, 13, 15, 14, 16, 17, 21, 22, 24, 23, 25, 26, 30}));
    struct Expected {
        int index;
        sDEObject* a;
        sDEObject* b;
        GLuint depth;
    };
    // Records of both objects name the curve first and carry its depth, the nearer of the two.
    for (Expected e : {Expected{0, curve, nullptr, 100}, Expected{1, surface, nullptr, 150},
                       Expected{2, curve, surface, 100}, Expected{3, curve, surface, 100},
                       Expected{4, curve, surface, 100}, Expected{10, surface, nullptr, 150}}) {
        const DEPickInfo& r = records[static_cast<std::size_t>(e.index)];
        EXPECT_EQ(r.objects[0], e.a) << e.index;
        EXPECT_EQ(r.objects[1], e.b) << e.index;
        // Depths cover the full unsigned 32-bit range and are scaled to 0 to 1 by its largest
        // value.
        EXPECT_EQ(r.depth, e.depth / 4294967295.0) << e.index;
        EXPECT_EQ(r.textPickResult, 0);
    }
    EXPECT_EQ(records.back().depth, 0.0);
    EXPECT_EQ(records.back().objects[0], nullptr);
}

TEST_F(DecodeTest, EmptyOrNoCapacity)
{
    EXPECT_EQ(kinds(decode({}, 5)), (std::vector<int>{30}));
    // With no room at all, even the closing record for empty space is left out.
    EXPECT_TRUE(decode({}, 0).empty());
    sDEObject* point = ranked({1});
    EXPECT_EQ(kinds(decode({{point, 7, 7}}, 5)), (std::vector<int>{1, 30}));
    // A hit that names no drawn object adds nothing.
    std::vector<GLuint> stray = {1, 5, 5, 99};
    std::vector<DEPickInfo> entries(4);
    DEPickVector pv{};
    pv.nMax = 4;
    pv.entries = entries.data();
    de::decodeSelectBuffer(objects.data(), static_cast<int>(objects.size()), 1, stray.data(), &pv);
    EXPECT_EQ(pv.n, 1);
    // An overflowed buffer answers a negative count: only empty space.
    de::decodeSelectBuffer(objects.data(), static_cast<int>(objects.size()), -1, stray.data(), &pv);
    // The vector still held n = 1 from the call before, so a result of 1 shows that decoding
    // starts its count anew.
    EXPECT_EQ(pv.n, 1);
    EXPECT_EQ(pv.entries[0].kind, 30);
}

TEST_F(DecodeTest, ShortCapacityDropsTriplesThenCommonLines)
{
    sDEObject* a = ranked({3});
    sDEObject* b = ranked({3});
    sDEObject* c = ranked({3});
    const std::vector<Hit> hits = {{a, 10, 100}, {b, 20, 100}, {c, 30, 100}};
    const auto all = decode(hits, 200);
    // Three surfaces: 30 own records, three pairs of 3, one triple and the empty space.
    ASSERT_EQ(all.size(), 30u + 9u + 1u + 1u);
    // Expected lists are derived from the full decode by removing kinds, so they keep its order.
    auto without = [&](std::initializer_list<int> left) {
        std::vector<int> k;
        for (const DEPickInfo& r : all)
            if (std::find(left.begin(), left.end(), r.kind) == left.end())
                k.push_back(r.kind);
        return k;
    };
    // One place short of 41 records, the single triple goes and the remaining 40 fit.
    EXPECT_EQ(kinds(decode(hits, 40)), without({6}));
    const auto noLines = without({6, 18, 19});
    // One place fewer again, and kinds 18 and 19 are dropped entirely, not just the one record too
    // many.
    EXPECT_EQ(kinds(decode(hits, 39)), noLines);
    // If that is still too long, the list is cut at the end and the first records stay.
    EXPECT_EQ(kinds(decode(hits, 3)), std::vector<int>(noLines.begin(), noLines.begin() + 3));
}

TEST_F(DecodeTest, AnOpaqueSurfaceHidesWhatLiesWhollyBehindIt)
{
    // Both curves begin behind the surface's far depth of 20, at 30 and 50. They differ in their
    // flags, and only the one with flags 1 is hidden.
    sDEObject* opaque = ranked({3, 0, 1});
    sDEObject* behindOut = ranked({2, 1});
    sDEObject* behindKept = ranked({2, 0});
    const auto records = decode({{opaque, 10, 20}, {behindOut, 30, 40}, {behindKept, 50, 60}}, 200);
    int curves = 0;
    for (const DEPickInfo& r : records)
        if (r.kind == 12) {
            EXPECT_EQ(r.objects[0], behindKept);
            ++curves;
        }
    EXPECT_EQ(curves, 1);
}

TEST_F(DecodeTest, EqualKindGroupAndDepthKeepTheirOrder)
{
    sDEObject* first = ranked({1});
    sDEObject* second = ranked({1});
    DEAssignSpecificID(first, 10);
    DEAssignSpecificID(second, 20);
    // The hits arrive with the higher id first, so keeping the order of the buffer would fail
    // here.
    const auto records = decode({{second, 5, 5}, {first, 5, 5}}, 10);
    ASSERT_EQ(kinds(records), (std::vector<int>{1, 1, 30}));
    // Hits equal in depth go by id.
    EXPECT_EQ(records[0].objects[0], first);
    EXPECT_EQ(records[1].objects[0], second);
}

TEST(CalculateClipping, ClipsToTheRectangle)
{
    struct Case {
        int x, y, w, h;
        int cx, cy, cw, ch;
        bool visible;
        int ox, oy, ow, oh;
    };
    // In the first case 10 of 30 columns lie left of the rectangle, which leaves 20. A right edge
    // is exclusive: x = 100 is already outside, and a box from -10 with width 10 ends at 0 without
    // touching.
    const Case cases[] = {
        {-10, 5, 30, 10, 0, 0, 100, 100, true, 0, 5, 20, 10},
        {90, 95, 30, 10, 0, 0, 100, 100, true, 90, 95, 10, 5},
        {10, 10, 5, 5, 0, 0, 100, 100, true, 10, 10, 5, 5},
        {100, 5, 5, 5, 0, 0, 100, 100, false, 0, 0, 0, 0},
        {-10, 5, 10, 5, 0, 0, 100, 100, false, 0, 0, 0, 0},
        {5, -20, 5, 10, 0, 0, 100, 100, false, 0, 0, 0, 0},
        {5, 5, 5, 5, 0, 0, 0, 100, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Copies are needed because the call changes its first four arguments in place.
        int x = c.x, y = c.y, w = c.w, h = c.h;
        EXPECT_EQ(de::calculateClipping(x, y, w, h, c.cx, c.cy, c.cw, c.ch), c.visible) << c.x << "," << c.y;
        // For an invisible box only the answer is checked, and the zeros in the table are not
        // compared.
        if (c.visible) {
            EXPECT_EQ((std::array<int, 4>{x, y, w, h}), (std::array<int, 4>{c.ox, c.oy, c.ow, c.oh}));
        }
    }
}

TEST(RandomPickVector, ARayThroughTheCentreWithoutSpread)
{
    DEGView3Info info{};
    info.view.values.width = 10;
    info.view.values.height = 8;
    // With identity matrices and a spread of 0 nothing random is left, so the ray must pass
    // through (0, 0) along z.
    const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::copy(identity, identity + 16, info.modelMatrix);
    std::copy(identity, identity + 16, info.lensMatrix);
    DEPickInfo entry{};
    DEPickVector pv{};
    // The vector starts with a count, a capacity and an entry, so the checks below prove that all
    // three are reset.
    pv.n = 3;
    pv.nMax = 1;
    pv.entries = &entry;
    de::setRandomPickVector3(&info, &pv, 0);
    EXPECT_TRUE(pv.hasRay);
    EXPECT_EQ(pv.n, 0);
    EXPECT_EQ(pv.nMax, 0);
    EXPECT_EQ(pv.entries, nullptr);
    EXPECT_NEAR(pv.origin[0], 0, 1e-12);
    EXPECT_NEAR(pv.origin[1], 0, 1e-12);
    EXPECT_NEAR(pv.direction[2], 1, 1e-12);
    // A singular model matrix leaves no ray.
    std::fill(info.modelMatrix, info.modelMatrix + 16, 0.0);
    de::setRandomPickVector3(&info, &pv, 0.5);
    EXPECT_FALSE(pv.hasRay);
}

TEST(RectOnConsole, IsWrittenWithItsFieldNames)
{
    std::wstring written;
    sDEConsole console{nullptr,
                       [](void* user, const wchar_t* text, int length) {
                           // The text is appended by its given length, so output that arrives in
                           // several pieces still adds up to one string.
                           static_cast<std::wstring*>(user)->append(text, static_cast<std::size_t>(length));
                       },
                       &written};
    console << de::DERectRef{10, 20, 300, 200};
    EXPECT_EQ(written, L"(X=10,Y=20,W=300,H=200)");
}

} // namespace
} // namespace ui::test
