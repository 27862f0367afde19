// The protocol that every kind with one kernel handle follows, checked over each of them.
#include "geometry3-fixture.h"

#include <cmath>
#include <cstring>
#include <functional>

namespace g3::test {
namespace {

// The calls take the handle as void* so that one test body can run over handles of different
// types. The lambdas of a row cast it back, so they must name the handle type that belongs to the
// row's classId.
struct KindCase {
    const char* name;
    int classId;
    int base;
    // get_kernel_handle answers 1 for the drawn kinds, 0 for the transformation value.
    int handleAnswer;
    // What a drawn kind tells the engine's drawn-object base; 0 for a kind that is not drawn.
    int creationWord;
    // Gives a handle a value: the n-th of a few different ones; a value that is not finite.
    std::function<void(const DEMathKernel*, void*, int)> set;
    // The value goes in through the kernel rather than as text, so the tests can see what the
    // object does with it when it has to write it out.
    std::function<void(const DEMathKernel*, void*)> setNotFinite;
    std::function<bool(const DEMathKernel*, void*, void*)> equal;
};

const KindCase kinds[] = {
    {"point3", id::point3, de::id::geometric_object, 1, 0x9007,
     [](const DEMathKernel* mk, void* h, int n) {
         // For n = 1 this is (2, -2, 0.5) and for n = 2 it is (3, -2, 1). The protocol test relies
         // on these two being different.
         const double v[4] = {1.0 + n, -2, 0.5 * n, 1};
         mk->SetPointDoubleCoordinates3(v, static_cast<sMKPoint3*>(h));
     },
     [](const DEMathKernel* mk, void* h) {
         const double v[4] = {INFINITY, 0, 0, 1};
         mk->SetPointDoubleCoordinates3(v, static_cast<sMKPoint3*>(h));
     },
     [](const DEMathKernel* mk, void* a, void* b) {
         return mk->ArePointsEqual3(static_cast<sMKPoint3*>(a), static_cast<sMKPoint3*>(b)) == 1;
     }},
    {"line3", id::line3, de::id::geometric_object, 1, 0x19038,
     [](const DEMathKernel* mk, void* h, int n) {
         // Direction (1, n, 2) through (0, 1, 0): moment = point × direction.
         const double v[6] = {1, double(n), 2, 2, 0, -1};
         // Only the direction changes with n. The moment (0, 1, 0) × (1, n, 2) is (2, 0, -1)
         // whatever n is, because n is multiplied by zero coordinates of the point, so the six
         // numbers stay a consistent line.
         mk->SetLineDoubleCoordinates3(v, static_cast<sMKLine3*>(h));
     },
     [](const DEMathKernel* mk, void* h) {
         const double v[6] = {1, 0, 0, 0, NAN, 0};
         mk->SetLineDoubleCoordinates3(v, static_cast<sMKLine3*>(h));
     },
     [](const DEMathKernel* mk, void* a, void* b) {
         return mk->AreLinesEqual3(static_cast<sMKLine3*>(a), static_cast<sMKLine3*>(b)) == 1;
     }},
    {"plane3", id::plane3, de::id::geometric_object, 1, 0x293b8,
     [](const DEMathKernel* mk, void* h, int n) {
         // The planes are parallel: x + 2y + 3z = 2 for n = 1 and = 3 for n = 2.
         const double v[4] = {1, 2, 3, -1.0 - n};
         mk->SetPlaneDoubleCoordinates3(v, static_cast<sMKPlane3*>(h));
     },
     [](const DEMathKernel* mk, void* h) {
         const double v[4] = {0, 0, 1, -INFINITY};
         mk->SetPlaneDoubleCoordinates3(v, static_cast<sMKPlane3*>(h));
     },
     [](const DEMathKernel* mk, void* a, void* b) {
         return mk->ArePlanesEqual3(static_cast<sMKPlane3*>(a), static_cast<sMKPlane3*>(b)) == 1;
     }},
    {"transfo3", id::transfo3, de::id::object, 0, 0,
     [](const DEMathKernel* mk, void* h, int n) {
         double m[16] = {};
         // Index 5 * i walks the diagonal 0, 5, 10, 15 of the 4 by 4 matrix, which makes it the
         // identity.
         for (int i = 0; i < 4; ++i)
             m[5 * i] = 1;
         // The translation stands in the last four numbers, so n moves points along x; n = 1 and n
         // = 2 differ in this one entry.
         m[12] = n;
         mk->SetTransfoDoubleMatrix3(m, static_cast<sMKTransfo3*>(h));
     },
     [](const DEMathKernel* mk, void* h) {
         double m[16] = {};
         m[0] = m[5] = m[10] = 1;
         m[15] = NAN;
         mk->SetTransfoDoubleMatrix3(m, static_cast<sMKTransfo3*>(h));
     },
     [](const DEMathKernel* mk, void* a, void* b) {
         // Both matrices are read back and compared entry by entry with an absolute tolerance of
         // 1e-15, so two matrices that differ by a scale factor count as different.
         double ma[16], mb[16];
         mk->GetTransfoDoubleMatrix3(static_cast<sMKTransfo3*>(a), ma);
         mk->GetTransfoDoubleMatrix3(static_cast<sMKTransfo3*>(b), mb);
         for (int i = 0; i < 16; ++i)
             if (std::fabs(ma[i] - mb[i]) > 1e-15)
                 return false;
         return true;
     }},
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name in place of the
// raw bytes of the struct.
void PrintTo(const KindCase& k, std::ostream* out)
{
    *out << k.name;
}

class KindProtocolTest : public ModuleTest, public ::testing::WithParamInterface<KindCase> {
protected:
    void* handleOf(sDEObject* object)
    {
        void* handle = nullptr;
        // The handle comes back through the pointer, separately from the answer, so the
        // transformation fills it while answering 0. The check is an EXPECT because the ASSERT
        // macros need a function that returns void.
        EXPECT_EQ(DEProcessMessage(object, de::id::get_kernel_handle, &handle), GetParam().handleAnswer);
        return handle;
    }

    // The value element the object writes, or null.
    const wchar_t* serialized(sDEObject* object, sDETreeRep* parent, int expectedAnswer = 1)
    {
        // The text is reached through the parent's first child, so a caller must finish with it
        // before destroying the tree.
        EXPECT_EQ(DEProcessMessage(object, de::id::serialize_elements, parent), expectedAnswer);
        return parent->child ? parent->child->text : nullptr;
    }
};

TEST_P(KindProtocolTest, TheValueLivesWithTheObjectAndTravelsThroughItsValueElement)
{
    const KindCase& k = GetParam();
    sDEObject* a = DECreateObject(k.classId, document, nullptr);
    sDEObject* b = DECreateObject(k.classId, document, nullptr);
    ASSERT_NE(a, nullptr);
    EXPECT_GT(DEIsA(a, k.base), 0);
    void* ha = handleOf(a);
    void* hb = handleOf(b);
    ASSERT_NE(ha, nullptr);
    // Two objects sharing one handle would make the later comparisons of a and b pass without
    // anything having been parsed or copied.
    ASSERT_NE(ha, hb);
    // The transformation does not have geometric_object as its base in the table, so its rep for
    // that class is not asked for.
    if (k.creationWord != 0) {
        // The engine's drawn-object base keeps the word as the first field of its rep.
        EXPECT_EQ(*static_cast<int*>(DEGetRep(a, de::id::geometric_object)), k.creationWord);
    }
    EXPECT_EQ(DEProcessMessage(a, de::id::get_kernel_handle, nullptr), -1);
    // The reported source name is built from the kind's name. Widening it character by character
    // is enough because the names in the table are plain ASCII.
    EXPECT_TRUE(console.reported(L"src/" + std::wstring(k.name, k.name + std::strlen(k.name)), L"result != 0"));

    // An object is created undefined and writes no value.
    sDETreeRep* parent = DECreateTreeRep(k.classId, nullptr);
    // The same parent is used again below, so an element left here would also upset the later
    // check that the child has no sibling.
    EXPECT_EQ(serialized(a, parent), nullptr);

    k.set(mk, ha, 1);
    // The kernel call receives just the handle and cannot mark the object. Without this bit the
    // object would still count as undefined and write nothing.
    DESetObjectStateBits(a, DE_STATE_DEFINED, DE_STATE_DEFINED);
    const wchar_t* text = serialized(a, parent);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(parent->child->id, de::id::value);
    EXPECT_EQ(parent->child->next, nullptr);

    DEElement element{de::id::value, text};
    // b has not been given a value or a state yet, so both the defined bit and the equality that
    // follow must come from the parse.
    EXPECT_EQ(DEProcessMessage(b, de::id::parse_element, &element), 1);
    EXPECT_GT(DECheckObjectStateBits(b, DE_STATE_DEFINED, DE_STATE_DEFINED), 0);
    EXPECT_TRUE(k.equal(mk, ha, hb)) << std::wstring(text).size();

    // A text the kernel cannot read leaves the object undefined.
    DEElement bad{de::id::value, L"(1,2"};
    EXPECT_EQ(DEProcessMessage(b, de::id::parse_element, &bad), 0);
    EXPECT_EQ(DECheckObjectStateBits(b, DE_STATE_DEFINED, DE_STATE_DEFINED), 0);
    // Other elements, and a value element without text, are the base's.
    DEElement other{de::id::layer, L"(1,2,3,4)"};
    DEElement empty{de::id::value, nullptr};
    EXPECT_EQ(DEProcessMessage(b, de::id::parse_element, &other), 0);
    EXPECT_EQ(DEProcessMessage(b, de::id::parse_element, &empty), 0);
    // A null element is a broken call and answers -1, unlike the elements above, which are passed
    // over with 0.
    EXPECT_EQ(DEProcessMessage(b, de::id::parse_element, nullptr), -1);

    // copy_from copies the value, not the state.
    k.set(mk, hb, 2);
    // a holds value 1 and b now holds value 2, so the equality after copy_from cannot be left over
    // from the earlier parse.
    EXPECT_FALSE(k.equal(mk, ha, hb));
    EXPECT_EQ(DEProcessMessage(b, de::id::copy_from, a), 1);
    EXPECT_TRUE(k.equal(mk, ha, hb));
    // b lost its defined bit to the unreadable text while a still has its own, so a copied state
    // would show here.
    EXPECT_EQ(DECheckObjectStateBits(b, DE_STATE_DEFINED, DE_STATE_DEFINED), 0);
    EXPECT_EQ(DEProcessMessage(b, de::id::copy_from, nullptr), -1);

    DEDestroyTreeRep(parent);
}

TEST_P(KindProtocolTest, AValueThatIsNotFiniteIsNotWritten)
{
    const KindCase& k = GetParam();
    sDEObject* a = DECreateObject(k.classId, document, nullptr);
    k.setNotFinite(mk, handleOf(a));
    // The object is marked as defined so that the refusal comes from its value. An undefined
    // object would also write nothing, but with the answer 1.
    DESetObjectStateBits(a, DE_STATE_DEFINED, DE_STATE_DEFINED);
    sDETreeRep* parent = DECreateTreeRep(k.classId, nullptr);
    EXPECT_EQ(serialized(a, parent, -1), nullptr);
    EXPECT_EQ(DEProcessMessage(a, de::id::serialize_elements, nullptr), -1);
    DEDestroyTreeRep(parent);
}

TEST_P(KindProtocolTest, ObserversHearOfEveryParsedValue)
{
    constexpr int observerClass = 7701;
    ASSERT_TRUE(registerScripted<observerClass>(de::id::object));
    int heard = 0;
    // The handler counts into a local by reference, and the comma expression makes it answer 1
    // after counting.
    answer(observerClass, de::id::subject_changed, [&](sDEObject*, void*) { return ++heard, 1; });
    sDEObject* a = DECreateObject(GetParam().classId, document, nullptr);
    sDEObject* observer = DECreateObject(observerClass, document, nullptr);
    DERegisterObserverInSubject(observer, a, 1, 1);
    DEElement bad{de::id::value, L"?"};
    // The answer of the parse is left unchecked; what matters is that the observer, registered
    // beforehand, hears exactly once.
    DEProcessMessage(a, de::id::parse_element, &bad);
    EXPECT_EQ(heard, 1);
}

// The names become part of the test names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, KindProtocolTest, ::testing::ValuesIn(kinds),
                         [](const auto& info) { return std::string(info.param.name); });

// What every drawn kind answers alike, one-handle or not.
struct DrawnKind {
    const char* name;
    int classId;
    // In the table the point has rank 1, the line, vector and subline 2, and the plane, subplane
    // and arrow hint 3.
    int pickRank;
    // 0 for a kind that leaves its label to the base.
    int labelClass;
    // Decides two expectations: the state bit of a fresh object, and whether rendering it records
    // anything.
    bool definedWhenMade;
};

const DrawnKind drawnKinds[] = {
    {"point3", id::point3, 1, id::label_of_point3, false},
    {"line3", id::line3, 2, id::label_of_line3, false},
    {"plane3", id::plane3, 3, id::label_of_plane3, false},
    {"vector3", id::vector3, 2, id::label_of_vector3, false},
    {"subline3", id::subline3, 2, id::label_of_subline3, false},
    {"subplane3", id::subplane3, 3, id::label_of_subplane3, false},
    {"arrowhint3", id::arrowhint3, 3, 0, true},
};

void PrintTo(const DrawnKind& k, std::ostream* out)
{
    *out << k.name;
}

class DrawnKindTest : public ModuleTest, public ::testing::WithParamInterface<DrawnKind> {};

TEST_P(DrawnKindTest, AFreshObjectDescribesItselfCopiesAndDrawsOnlyWhenDefined)
{
    const DrawnKind& k = GetParam();
    sDEObject* a = DECreateObject(k.classId, document, nullptr);
    sDEObject* b = DECreateObject(k.classId, document, nullptr);
    ASSERT_NE(a, nullptr);
    EXPECT_GT(DEIsA(a, de::id::geometric_object), 0);
    EXPECT_EQ(DEProcessMessage(a, de::id::get_pick_rank, nullptr), k.pickRank);
    if (k.labelClass != 0) {
        EXPECT_EQ(DEProcessMessage(a, de::id::get_label_class, nullptr), k.labelClass);
    }
    EXPECT_EQ(DECheckObjectStateBits(a, DE_STATE_DEFINED, DE_STATE_DEFINED) > 0, k.definedWhenMade);
    // Kinds may answer the copy with 0 or 1 here; a negative answer is the refusal, as for the
    // null source below.
    EXPECT_GE(DEProcessMessage(b, de::id::copy_from, a), 0);
    EXPECT_EQ(DEProcessMessage(b, de::id::copy_from, nullptr), -1);

    // The identity as clipping transformation gives the view cube [-1, 1]³. Both clips are set so
    // that kinds that draw curves and kinds that draw surfaces can share this test.
    sMKTransfo3* cube = mk->CreateTransfo3();
    mk->SetTransfoToIdentity3(cube);
    RecordingDevice device(7);
    device.device.curveClip = device.device.surfaceClip = cube;
    // Rendering answers 0 whether or not the object is defined, so the recorded calls are what
    // tells the two cases apart.
    EXPECT_EQ(DEProcessMessage(a, de::id::render, &device.device), 0);
    EXPECT_EQ(device.records.empty(), !k.definedWhenMade);
    mk->DestroyTransfo3(cube);
    DEDestroyObject(b);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DrawnKindTest, ::testing::ValuesIn(drawnKinds),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace g3::test
