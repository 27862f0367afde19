/*
 * Checks observers that register with a subject and are told of its changes through
 * subject_changed, whose data is the subject. The chain objects b, c, r2 and document come from
 * the base fixture. The tests register an observer, notify, and compare the recorded deliveries in
 * order, including after the observer has stopped or gone and while a handler destroys objects in
 * the middle of a delivery.
 */
#include "graph-fixture.h"

namespace de::test {
namespace {

constexpr int kObserver = 7401;

class RegisteredObserversTest : public ChainTest {
protected:
    void SetUp() override
    {
        ChainTest::SetUp();
        ASSERT_GT(registerRecordingClass<kObserver>(id::object), 0);
        observer = DECreateObject(kObserver, document, nullptr);
        // Cleared last, so that changes() starts without the messages of building the chain and
        // the observer.
        recorder().log.clear();
    }

    std::vector<void*> changes() const
    {
        std::vector<void*> subjects;
        for (const auto& r : recorder().sent(id::subject_changed))
            subjects.push_back(r.data);
        return subjects;
    }

    sDEObject* observer = nullptr;
};

TEST_F(RegisteredObserversTest, ObserversHearOfEveryNotificationUntilTheyStop)
{
    DERegisterObserverInSubject(observer, b, 1, 1);
    // A repeated registration does not double the deliveries: one notification gives a single b
    // below.
    DERegisterObserverInSubject(observer, b, 1, 1);
    DERegisterObserverInSubject(observer, c, 1, 1);
    EXPECT_GE(DENotifyObservers(b, 1), 0);
    EXPECT_EQ(changes(), (std::vector<void*>{b}));
    // The dependants are scheduled before the observers hear of it.
    EXPECT_EQ(DEOperateScheduled(r2), 1);

    // Recomputation notifies too.
    EXPECT_EQ(DEProcessTasks(0), 0);
    // Running the scheduled r2 changes its output c, which the observer is also registered with.
    EXPECT_EQ(changes(), (std::vector<void*>{b, c}));

    DEUnregisterObserverInSubject(observer, b);
    DENotifyObservers(b, 1);
    DENotifyObservers(c, 1);
    EXPECT_EQ(changes(), (std::vector<void*>{b, c, c}));

    DERegisterObserverInSubject(observer, b, 1, 1);
    DEUnregisterObserverInAllSubjects(observer);
    DENotifyObservers(b, 1);
    DENotifyObservers(c, 1);
    // The count stays at 3, so the renewed registration with b and the older one with c have both
    // ended.
    EXPECT_EQ(changes().size(), 3u);
    EXPECT_LT(DENotifyObservers(nullptr, 1), 0);
}

// Observers are not link kinds: the input queries do not count them.
TEST_F(RegisteredObserversTest, ObserversAreNoInputs)
{
    DERegisterObserverInSubject(observer, b, 1, 1);
    CollectedObjects found;
    EXPECT_EQ(DEGetObservers(b, DE_LINK_INPUT, &found.stream), 1);
    EXPECT_EQ(found.objects, (std::vector<sDEObject*>{r2}));
}

TEST_F(RegisteredObserversTest, AGoneObserverHearsNothing)
{
    DERegisterObserverInSubject(observer, b, 1, 1);
    DEDestroyObject(observer);
    recorder().log.clear();
    DENotifyObservers(b, 1);
    EXPECT_TRUE(changes().empty());
}

// An observer that destroys the subject and the next observer while it is being told.
int destroysOnChange(sDEObject* object, int message, void* data)
{
    if (message == id::subject_changed) {
        // The next observer is found through the shared owner by its id, -9, and goes first; the
        // subject in data follows while its notification is still being delivered.
        DEDestroyObject(DEGetMemberByID(DEGetOwner(object), -9));
        DEDestroyObject(static_cast<sDEObject*>(data));
    }
    return DEGetClassMessageProc(id::object)(object, message, data);
}

TEST_F(RegisteredObserversTest, ADeliveryMayDestroyTheSubjectAndOtherObservers)
{
    constexpr int kDestroying = 7402;
    ASSERT_GT(DERegisterClass(kDestroying, id::object, 0, destroysOnChange), 0);
    sDEObject* first = DECreateObject(kDestroying, document, nullptr);
    sDEObject* second = DECreateObject(kObserver, document, nullptr);
    DEAssignSpecificID(second, -9);
    // The order of registration matters: first is told before the other two and destroys second
    // and c, so the delivery cannot rely on either of them afterwards.
    DERegisterObserverInSubject(first, c, 1, 1);
    DERegisterObserverInSubject(second, c, 1, 1);
    DERegisterObserverInSubject(observer, c, 1, 1);
    EXPECT_GE(DENotifyObservers(c, 1), 0);
    // The last observer hears of it once, from the subject's destruction.
    EXPECT_EQ(changes(), (std::vector<void*>{c}));
    // c was the output of r2; the entry has to be empty and not lead to a destroyed object.
    EXPECT_EQ(DEGetAttributeElement(r2, id::out_object, 0), nullptr);
}

} // namespace
} // namespace de::test
