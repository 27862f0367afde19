// A running engine with the module registered, a console that keeps every message, a document
// to own the objects, and the builders and recorders the kinds' tests share.
#ifndef KX3DE_GEOMETRY3_TESTS_FIXTURE_H
#define KX3DE_GEOMETRY3_TESTS_FIXTURE_H

#include "de-test/recording-console.h"
#include "de-test/scripted-classes.h"
#include "de/de-geometry-records.h"
#include "de/de-streams.h"
#include "geometry3/geometry3.h"
#include "ids/ids.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace g3::test {

// The console and the scripted classes that every module's tests share.
using namespace de::testing;

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_GT(DEInitialize(L"h64", "lib"), 0);
        console.install();
        mk = DEGetMathKernelInstance();
        ASSERT_NE(mk, nullptr);
    }

    void TearDown() override
    {
        DETerminate();
        DESetConsole(nullptr);
        scripted() = ScriptedClasses{};
    }

    RecordingConsole console;
    const DEMathKernel* mk = nullptr;
};

// The module registered, and a document that owns what a test makes.
class ModuleTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_EQ(InitModule(), 0);
        document = DECreateObject(de::id::object, nullptr, nullptr);
        ASSERT_NE(document, nullptr);
    }

    void TearDown() override
    {
        DEDestroyObject(document);
        EngineTest::TearDown();
    }

    // A free object of a kind whose value is given by the kernel's value text; undefined when the
    // text is null.
    sDEObject* make(int classId, const wchar_t* value)
    {
        sDEObject* object = DECreateObject(classId, document, nullptr);
        if (object && value) {
            DEElement element{de::id::value, value};
            EXPECT_EQ(DEProcessMessage(object, de::id::parse_element, &element), 1) << value;
        }
        return object;
    }

    sDEObject* point(double x, double y, double z, double w = 1)
    {
        sDEObject* p = DECreateObject(id::point3, document, nullptr);
        sMKPoint3* handle = nullptr;
        EXPECT_EQ(DEProcessMessage(p, de::id::get_kernel_handle, &handle), 1);
        const double xyzw[4] = {x, y, z, w};
        EXPECT_EQ(mk->SetPointDoubleCoordinates3(xyzw, handle), 0);
        DESetObjectStateBits(p, DE_STATE_DEFINED, DE_STATE_DEFINED);
        return p;
    }

    // The plane a·x + b·y + c·z + d = 0.
    sDEObject* plane(double a, double b, double c, double d)
    {
        sDEObject* p = DECreateObject(id::plane3, document, nullptr);
        sMKPlane3* handle = nullptr;
        EXPECT_EQ(DEProcessMessage(p, de::id::get_kernel_handle, &handle), 1);
        const double abcd[4] = {a, b, c, d};
        EXPECT_EQ(mk->SetPlaneDoubleCoordinates3(abcd, handle), 0);
        DESetObjectStateBits(p, DE_STATE_DEFINED, DE_STATE_DEFINED);
        return p;
    }

    // The line through two points.
    sDEObject* line(std::array<double, 3> a, std::array<double, 3> b)
    {
        sDEObject* l = DECreateObject(id::line3, document, nullptr);
        sMKLine3* handle = nullptr;
        EXPECT_EQ(DEProcessMessage(l, de::id::get_kernel_handle, &handle), 1);
        sMKPoint3* pa = mk->CreatePoint3();
        sMKPoint3* pb = mk->CreatePoint3();
        const double xa[4] = {a[0], a[1], a[2], 1};
        const double xb[4] = {b[0], b[1], b[2], 1};
        mk->SetPointDoubleCoordinates3(xa, pa);
        mk->SetPointDoubleCoordinates3(xb, pb);
        EXPECT_EQ(mk->GetLineByTwoPoints3(pa, pb, handle), 1);
        mk->DestroyPoint3(pa);
        mk->DestroyPoint3(pb);
        DESetObjectStateBits(l, DE_STATE_DEFINED, DE_STATE_DEFINED);
        return l;
    }

    // The ray from a through b.
    sDEObject* ray(std::array<double, 3> a, std::array<double, 3> b)
    {
        sDEObject* s = DECreateObject(id::subline3, document, nullptr);
        DESubline3Info info{};
        EXPECT_EQ(DEProcessMessage(s, id::get_subline3_info, &info), 1);
        sMKPoint3* ends[2] = {pointHandle(point(a[0], a[1], a[2])), pointHandle(point(b[0], b[1], b[2]))};
        EXPECT_EQ(mk->GetRayByTwoPoints3(ends[0], ends[1], info.line, info.subset), DE_SUBLINE_RAY);
        info.type = DE_SUBLINE_RAY;
        info.nVertices = 2;
        info.vertices = ends;
        EXPECT_EQ(DEProcessMessage(s, id::set_subline3_info, &info), 1);
        DESetObjectStateBits(s, DE_STATE_DEFINED, DE_STATE_DEFINED);
        return s;
    }

    sMKPoint3* pointHandle(sDEObject* p)
    {
        sMKPoint3* handle = nullptr;
        DEProcessMessage(p, de::id::get_kernel_handle, &handle);
        return handle;
    }

    // The document's members in their order.
    std::vector<sDEObject*> members()
    {
        std::vector<sDEObject*> found;
        DEObjectStreamToVector toFound(found);
        sDEObjectStream stream = toFound.stream();
        DEGetMembersMatchingClass(document, 0, &stream);
        return found;
    }

    std::array<double, 4> coordinates(sDEObject* p)
    {
        sMKPoint3* handle = nullptr;
        std::array<double, 4> xyzw{};
        if (DEProcessMessage(p, de::id::get_kernel_handle, &handle) == 1)
            mk->GetPointDoubleCoordinates3(handle, xyzw.data());
        return xyzw;
    }

    // A localised text the kinds look up, as a string member of the document.
    void addString(const wchar_t* key, const wchar_t* text)
    {
        sDEObject* s = DECreateObject(de::id::string, document, nullptr);
        DEAssignSpecificID(s, DEGetStringIndex(key, 1));
        DEProcessMessage(s, de::id::set_string_value, const_cast<wchar_t*>(text));
    }

    sDEObject* document = nullptr;
};

// Collects what an engine out-stream receives, piece by piece.
struct Pieces {
    std::vector<std::wstring> pieces;
    sDEOutStream stream{put, this};

    static void put(void* data, const wchar_t* text, int length)
    {
        static_cast<Pieces*>(data)->pieces.emplace_back(text, static_cast<std::size_t>(length));
    }

    std::wstring all() const
    {
        std::wstring joined;
        for (const auto& p : pieces)
            joined += p;
        return joined;
    }
};

// Undo as the document does it: serialisations before and after a change, and the tree that
// leads back applied with what it reached scheduled after its controlling relation.
class UndoStep {
public:
    explicit UndoStep(sDEObject* document)
        : document_(document)
        , before_(DESerializeObjectForUndo(document))
    {
    }
    ~UndoStep()
    {
        for (sDETreeRep* t : {before_, forward_, back_})
            DEDestroyTreeRep(t);
    }

    int record()
    {
        sDETreeRep* after = DESerializeObjectForUndo(document_);
        int answer = DEBuildDeltaTrees(before_, after, &forward_, &back_);
        DEDestroyTreeRep(after);
        return answer;
    }

    void apply(bool back)
    {
        std::vector<sDEObject*> reached;
        DEObjectStreamToVector collect(reached);
        sDEObjectStream stream = collect.stream();
        ASSERT_GE(DEParseObjectElements(back ? back_ : forward_, document_, &stream), 0);
        for (sDEObject* o : reached) {
            if (sDEObject* relation = DEGetControllingRelation(o))
                DEScheduleOperate(relation);
            DEScheduleOperate(o);
        }
        DEProcessTasks(0);
    }

private:
    sDEObject* document_;
    sDETreeRep* before_;
    sDETreeRep* forward_ = nullptr;
    sDETreeRep* back_ = nullptr;
};

// A graphic device that keeps every record its kernel sink receives.
struct RecordingDevice {
    struct Record {
        int kind;
        int type;
        int data;
        bool hasPoint;
        std::array<double, 4> point;
        bool hasTexture;
        double texture;
    };

    DEGraphicDevice device{};
    std::vector<Record> records;

    explicit RecordingDevice(int flags)
    {
        device.mkDevice.flags = flags;
        device.mkDevice.process = process;
        device.mkDevice.context = this;
    }

    static void process(void* context, const MKGraphicDeviceData* r)
    {
        // Only a vertex record's texture is read: the kernel's end records still carry the last
        // vertex's pointer, whose value may be gone by then.
        const bool texture = r->kind == 3 && r->texture;
        Record kept{r->kind, r->type, r->data, r->point != nullptr, {}, texture, texture ? *r->texture : 0};
        if (r->point)
            std::copy(r->point, r->point + 4, kept.point.begin());
        static_cast<RecordingDevice*>(context)->records.push_back(kept);
    }
};

} // namespace g3::test

#endif
