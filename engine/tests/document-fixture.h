// Classes for document tests: an application and a document that accept every member, points that
// write their value as a `value` element, and a sum relation (out_object = the sum of in_objects)
// that declares its links on link_attributes and logs each operate.
#ifndef KX3DE_TESTS_DOCUMENT_FIXTURE_H
#define KX3DE_TESTS_DOCUMENT_FIXTURE_H

#include "engine-fixture.h"

#include <charconv>
#include <string>
#include <vector>

namespace de::test {

// These ids are registered for each test by SetUp, so a class added by a single test needs a
// different one.
constexpr int applicationClass = 7601;
constexpr int documentClass = 7602;
constexpr int valuePointClass = 7603;
constexpr int sumClass = 7604;

struct ValueRep {
    double value;
};

inline double valueOf(sDEObject* point)
{
    auto* rep = static_cast<ValueRep*>(DEGetRep(point, valuePointClass));
    // An object without this rep gives -1e300 rather than 0, so a wrong object in a sum or
    // comparison cannot pass for a real value.
    return rep ? rep->value : -1e300;
}

// The object must be a value point, since the rep is used unchecked. The value is stored and
// marked defined before observers are notified, so a relation that recomputes reads the new
// number.
inline void setValue(sDEObject* point, double value)
{
    static_cast<ValueRep*>(DEGetRep(point, valuePointClass))->value = value;
    DESetObjectStateBits(point, DE_STATE_DEFINED, DE_STATE_DEFINED);
    DENotifyObservers(point, 1);
}

inline int valuePointProc(sDEObject* point, int message, void* data)
{
    auto* rep = static_cast<ValueRep*>(DEGetRep(point, valuePointClass));
    if (message == id::serialize_elements && rep) {
        char digits[32];
        // to_chars writes the shortest text that reads back as the same double, at most 24
        // characters, and adds no terminator; hence the end pointer.
        auto end = std::to_chars(digits, digits + sizeof digits, rep->value).ptr;
        std::wstring text(digits, end);
        DEInsertTreeRepChild(static_cast<sDETreeRep*>(data), DECreateTreeRep(id::value, text.c_str()));
    } else if (message == id::parse_element && rep) {
        auto* element = static_cast<DEElement*>(data);
        // The parser's answer is passed on, so unreadable text such as "two" makes the read
        // partial, as missing text does with -1. Other elements go to the base class.
        if (element->id == id::value)
            return element->text ? DEParseDouble(element->text, nullptr, &rep->value) : -1;
    }
    return DEGetClassMessageProc(id::geometric_object)(point, message, data);
}

// The log is shared by the whole test program. Its pointers may outlive their objects and serve
// for comparison only.
inline std::vector<sDEObject*>& sumsOperated()
{
    static std::vector<sDEObject*> operated;
    return operated;
}

inline int sumProc(sDEObject* relation, int message, void* data)
{
    if (message == id::link_attributes) {
        DELinkOutputAttribute(relation, id::out_object);
        DELinkInputAttribute(relation, id::in_objects);
    } else if (message == id::operate) {
        sumsOperated().push_back(relation);
        double sum = 0;
        // With no inputs the sum is 0.
        for (int i = 0, n = DEGetAttributeSize(relation, id::in_objects); i < n; ++i)
            sum += valueOf(DEGetAttributeElement(relation, id::in_objects, i));
        // A relation without an output is still logged and still answers 1.
        if (sDEObject* out = DEGetAttributeElement(relation, id::out_object, 0))
            setValue(out, sum);
        return 1;
    }
    return DEGetClassMessageProc(id::object)(relation, message, data);
}

class DocumentTest : public EngineTest {
protected:
    void SetUp() override
    {
        // The engine is up before names and classes are registered, and the classes exist before
        // the application is made. TearDown goes the other way round.
        EngineTest::SetUp();
        sumsOperated().clear();
        ASSERT_GT(DESetStringIndex(L"test_application", applicationClass), 0);
        ASSERT_GT(DESetStringIndex(L"test_document", documentClass), 0);
        ASSERT_GT(DESetStringIndex(L"value_point", valuePointClass), 0);
        ASSERT_GT(DESetStringIndex(L"sum", sumClass), 0);
        ASSERT_GT(registerRecordingClass<applicationClass>(id::object), 0);
        ASSERT_GT(registerRecordingClass<documentClass>(id::object), 0);
        ASSERT_GT(DERegisterClass(valuePointClass, id::geometric_object, sizeof(ValueRep), valuePointProc), 0);
        ASSERT_GT(DERegisterClass(sumClass, id::object, 0, sumProc), 0);
        application = DECreateObject(applicationClass, nullptr, nullptr);
    }

    void TearDown() override
    {
        DEDestroyObject(application);
        EngineTest::TearDown();
    }

    // An id of 0 leaves the object without an id.
    sDEObject* make(int classId, sDEObject* owner, int id = 0)
    {
        sDEObject* o = DECreateObject(classId, owner, nullptr);
        if (id != 0)
            DEAssignSpecificID(o, id);
        return o;
    }

    sDEObject* point(sDEObject* owner, double value)
    {
        sDEObject* p = make(valuePointClass, owner);
        // In a new owner the assigned ids start at -1 and go down, which the tests rely on in
        // their expected texts.
        DEAssignID(p);
        setValue(p, value);
        return p;
    }

    sDEObject* sum(sDEObject* owner, std::vector<sDEObject*> inputs, sDEObject* output)
    {
        sDEObject* r = make(sumClass, owner);
        DEAssignID(r);
        DESetAttribute(r, id::in_objects, static_cast<int>(inputs.size()), inputs.data());
        DESetAttribute(r, id::out_object, 1, &output);
        // sumProc declares its links on this message, so it is sent once both attributes are set.
        // The sum itself waits until the relation is operated.
        DEProcessMessage(r, id::link_attributes, nullptr);
        return r;
    }

    // The 1 binds a name that is new; passing 0 only looks it up and gives 0 for an unknown one.
    static int key(const wchar_t* name) { return DEGetStringIndex(name, 1); }

    sDEObject* application = nullptr;
};

} // namespace de::test

#endif
