/*
 * Sends messages to three-dimensional net objects and checks their answers, text, drawing records
 * and state bits. An object is created empty, then filled either by parsing a net text or by a
 * kernel call on the handle in its info record; type and symbol are changed by reading that record
 * and sending it back. The tests mark a net defined by hand where they filled it without a parse.
 * Kernel reals, transforms and tree reps are destroyed where they are used, while document objects
 * are not released by the tests.
 */
#include "geometry3-fixture.h"

namespace g3::test {
namespace {

constexpr const wchar_t* kCubeText = L"(\n  F(R(4,5),X(0,0,0),Q(1,0,0,0),D1)\n)";

class Polynet3Test : public ModuleTest {
protected:
    // The handle in the returned record is the object's own kernel net, so a kernel call that
    // writes to info(n).handle fills the object itself. The record starts zeroed, so a failed
    // message yields zeros rather than garbage.
    DEPolynet3Info info(sDEObject* n)
    {
        DEPolynet3Info i{};
        EXPECT_EQ(DEProcessMessage(n, id::get_polynet3_info, &i), 1);
        return i;
    }

    void set(sDEObject* n, int code, int symbol)
    {
        // The whole record is sent back, so it is read first to keep the handle and the other
        // fields as they were.
        DEPolynet3Info x = info(n);
        x.type = code;
        x.symbol = symbol;
        EXPECT_EQ(DEProcessMessage(n, id::set_polynet3_info, &x), 1);
    }

    // The kernel's reference solid of that symbol, as its relation leaves it.
    sDEObject* reference(int symbol)
    {
        sDEObject* n = DECreateObject(id::polynet3, document, nullptr);
        const MKReferencePolyhedronSymbol s{symbol};
        EXPECT_GE(mk->GetReferencePolyhedron3(&s, info(n).handle), 0);
        set(n, DE_POLYNET_CONVEX, symbol);
        // No parse has run on this object, so the defined bit is set by hand.
        DESetObjectStateBits(n, DE_STATE_DEFINED, DE_STATE_DEFINED);
        return n;
    }

    // Returns the pieces unjoined, so a test can see that a name was written in two parts, such as
    // "cube" followed by "_rnet3".
    std::pair<int, std::vector<std::wstring>> type(sDEObject* n)
    {
        Pieces out;
        DEGetTextField field{};
        field.name = L"type";
        field.out = &out.stream;
        int answer = DEProcessMessage(n, de::id::get_text_field, &field);
        return {answer, out.pieces};
    }

    // The texts are copied into strings before the tree rep is destroyed, so the result does not
    // depend on the tree's memory.
    std::vector<std::wstring> values(sDEObject* n)
    {
        std::vector<std::wstring> found;
        sDETreeRep* parent = DECreateTreeRep(de::id::object, nullptr);
        EXPECT_GE(DEProcessMessage(n, de::id::serialize_elements, parent), 0);
        for (sDETreeRep* e = parent->child; e; e = e->next)
            if (e->id == de::id::value)
                found.emplace_back(e->text);
        DEDestroyTreeRep(parent);
        return found;
    }
};

TEST_F(Polynet3Test, TheNetTextIsReadAndWrittenBackUnchanged)
{
    sDEObject* cube = make(id::polynet3, kCubeText);
    EXPECT_EQ(DECheckObjectStateBits(cube, DE_STATE_DEFINED, DE_STATE_DEFINED), 1);
    // The comparison is exact, so the line breaks and the indent inside kCubeText must survive the
    // round trip too.
    EXPECT_EQ(values(cube), std::vector<std::wstring>{kCubeText});
    RecordingDevice device(4);
    EXPECT_EQ(DEProcessMessage(cube, de::id::render, &device.device), 0) << "drawn whole, without a clip";
    EXPECT_FALSE(device.records.empty());

    sDEObject* unread = DECreateObject(id::polynet3, document, nullptr);
    // One object takes the texts in turn, so a refused parse must leave neither the defined bit
    // nor a value behind for the checks that follow.
    for (const wchar_t* text : {L"(F(R(4,5)", L"nothing", L""}) {
        DEElement value{de::id::value, text};
        EXPECT_EQ(DEProcessMessage(unread, de::id::parse_element, &value), 0) << text;
        EXPECT_EQ(DECheckObjectStateBits(unread, DE_STATE_DEFINED, DE_STATE_DEFINED), 0);
    }
    EXPECT_TRUE(values(unread).empty());
    RecordingDevice none(4);
    // The answer is 0 for the drawn cube as well as for the unread net, so the empty record list
    // is what shows that nothing was drawn.
    EXPECT_EQ(DEProcessMessage(unread, de::id::render, &none.device), 0);
    EXPECT_TRUE(none.records.empty());

    sMKNet3* handle = nullptr;
    EXPECT_EQ(DEProcessMessage(cube, de::id::get_kernel_handle, &handle), -1);
    EXPECT_EQ(handle, nullptr);

    sDEObject* copy = DECreateObject(id::polynet3, document, nullptr);
    set(cube, DE_POLYNET_CONVEX, 2);
    // The message goes to the target and carries the source as its data. Type and symbol must
    // arrive together with the net.
    EXPECT_EQ(DEProcessMessage(copy, de::id::copy_from, cube), 1);
    EXPECT_EQ(info(copy).symbol, 2);
    EXPECT_EQ(info(copy).type, DE_POLYNET_CONVEX);
    DESetObjectStateBits(copy, DE_STATE_DEFINED, DE_STATE_DEFINED);
    EXPECT_EQ(values(copy), std::vector<std::wstring>{kCubeText});
}

TEST_F(Polynet3Test, TypeNamesBySymbolOrCode)
{
    sDEObject* n = DECreateObject(id::polynet3, document, nullptr);
    using Pieces = std::vector<std::wstring>;
    // Each row holds code, symbol, answer and pieces. A known symbol wins over the code: a folded
    // net of symbol 2 is named as a cube. Symbols 0 and -4 fall back to the code's name, and code
    // 5 to the general one. Symbols 25 and 1000000 answer -1 with nothing written, instead of
    // falling back.
    const std::tuple<int, int, int, Pieces> cases[] = {
        {DE_POLYNET_FOLDED, 2, 1, {L"cube", L"_rnet3"}},  {DE_POLYNET_FOLDED, 0, 1, {L"folded_polynet3"}},
        {5, 0, 1, {L"polynet3"}},                          {DE_POLYNET_FLAT, 0, 1, {L"empty_polynet3"}},
        {DE_POLYNET_TETRAHEDRON, -4, 1, {L"tetra_polynet3"}}, {DE_POLYNET_BOX, 0, 1, {L"xyzbox_polynet3"}},
        {DE_POLYNET_CONVEX, 25, -1, {}},                   {DE_POLYNET_CONVEX, 1000000, -1, {}}};
    for (const auto& [code, symbol, answer, pieces] : cases) {
        set(n, code, symbol);
        EXPECT_EQ(type(n), std::make_pair(answer, pieces)) << code << " " << symbol;
    }
}

TEST_F(Polynet3Test, MeasuresBarycentreAndDilation)
{
    sDEObject* n = reference(2);
    Pieces name;
    EXPECT_EQ(DEProcessMessage(n, id::query_area3_target, &name.stream), 1);
    EXPECT_EQ(name.all(), L"surface_area");
    EXPECT_EQ(DEProcessMessage(n, id::query_volume3_target, nullptr), 1);
    sMKReal* real = mk->CreateReal();
    DEComputeVolume3 acv{0, real};
    EXPECT_EQ(DEProcessMessage(n, id::compute_volume3, &acv), 1);
    double volume = 0;
    mk->GetRealDoubleValue(real, &volume);
    // 125 is 5 * 5 * 5, so the reference cube has edge 5, not 1.
    EXPECT_NEAR(volume, 125, 1e-9);
    set(n, DE_POLYNET_FOLDED, 2);
    // The net and its symbol are unchanged since the volume was measured; the folded code alone
    // turns both answers to 0.
    EXPECT_EQ(DEProcessMessage(n, id::query_area3_target, nullptr), 0);
    EXPECT_EQ(DEProcessMessage(n, id::query_volume3_target, nullptr), 0);

    // A tetrahedron's barycentre is the mean of its corners; an empty net has none.
    sDEObject* tetra = DECreateObject(id::polynet3, document, nullptr);
    // The kernel call fills the net and returns a type code that is compared but not stored. The
    // test sets neither type nor defined bit, and the barycentre is still answered.
    EXPECT_EQ(mk->GetTetrahedronByFourPoints3(pointHandle(point(0, 0, 0)), pointHandle(point(4, 0, 0)),
                                              pointHandle(point(0, 4, 0)), pointHandle(point(0, 0, 4)), info(tetra).handle),
              DE_POLYNET_TETRAHEDRON);
    // Starts away from the expected (1, 1, 1), so a centre left unwritten would fail. For each
    // axis the mean is (0 + 4 + 0 + 0) / 4 = 1.
    sDEObject* centre = point(9, 9, 9);
    EXPECT_EQ(DEProcessMessage(tetra, id::get_barycenter, centre), 1);
    const auto h = coordinates(centre);
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(h[i] / h[3], 1.0) << i;
    EXPECT_EQ(DEProcessMessage(DECreateObject(id::polynet3, document, nullptr), id::get_barycenter, centre), -1);
    EXPECT_EQ(DEProcessMessage(tetra, id::query_get_barycenter, nullptr), 1);

    // The cube against its image by a dilation of factor 2.
    sDEObject* cube = reference(2);
    sDEObject* twice = DECreateObject(id::polynet3, document, nullptr);
    sMKTransfo3* dilation = mk->CreateTransfo3();
    const double m[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1};
    mk->SetTransfoDoubleMatrix3(m, dilation);
    DEApplyTransfo3 at{dilation, twice};
    EXPECT_EQ(DEProcessMessage(cube, id::apply_transfo3, &at), 1);
    EXPECT_EQ(info(twice).symbol, 2);
    // Destroyed before the image is measured, so the image must not depend on the transform any
    // longer.
    mk->DestroyTransfo3(dilation);
    // The factor is the size of the receiver over that of the reference: edge 5 against edge 10
    // gives 0.5, not 2.
    DEGetDilationFactor gdf{nullptr, twice, real};
    EXPECT_EQ(DEProcessMessage(cube, id::get_dilation_factor, &gdf), 1);
    double factor = 0;
    mk->GetRealDoubleValue(real, &factor);
    EXPECT_DOUBLE_EQ(factor, 0.5);
    EXPECT_EQ(DEProcessMessage(cube, id::query_define_dilation_factor, nullptr), 1);
    // The record is reused with another reference. Symbol 2 against symbol 1 gives 0, and so does
    // the tetrahedron, which was given no symbol.
    gdf.reference = reference(1);
    EXPECT_EQ(DEProcessMessage(cube, id::get_dilation_factor, &gdf), 0) << "different solids";
    EXPECT_EQ(DEProcessMessage(tetra, id::get_dilation_factor, &gdf), 0) << "no symbol";
    EXPECT_EQ(DEProcessMessage(tetra, id::query_define_dilation_factor, nullptr), 0);
    mk->DestroyReal(real);

    const std::pair<int, int> answers[] = {{id::query_transfo3_target, 1},
                                           {de::id::get_pick_rank, 3},
                                           {de::id::get_label_class, id::label_of_polynet3}};
    for (const auto& [message, expected] : answers)
        EXPECT_EQ(DEProcessMessage(cube, message, nullptr), expected) << message;
}

} // namespace
} // namespace g3::test
