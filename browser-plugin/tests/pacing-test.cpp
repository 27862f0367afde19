// The pacing on the real engine, whose clock the test drives: the application object is a test
// class that takes the time a step should seem to take.
#include "recording-engine.h"

#include <QAbstractEventDispatcher>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <functional>

namespace tivra::test {
namespace {

// The engine's time in milliseconds. SetUp does not reset it, so tests reckon from lastTickTime or
// from its current value, not from 1000.
double gNow = 1000.0;
// How long a refresh seems to take, in milliseconds.
double gStepMs = 0.0;
// This flag and the two after it are the application object's answers: whether a refresh, the
// highlight and the rotation have something to do.
bool gRefreshes = true;
bool gHiliting = false;
bool gRotating = false;
// The ids of the messages the application object got, in order of arrival.
std::vector<int> gReceived;

// Time stands still unless a test or a refresh moves it, so the steps' timing does not depend on
// the machine's speed. The toolkit's timers still run in real time.
double clock(void*)
{
    return gNow;
}

int applicationProc(sDEObject*, int messageId, void*)
{
    gReceived.push_back(messageId);
    if (messageId == id::refresh_active_document_window) {
        // Moving the clock inside the refresh is what makes a step seem to last gStepMs.
        gNow += gStepMs;
        return gRefreshes ? 1 : 0;
    }
    if (messageId == id::get_free_points_hilite_mode)
        return gHiliting ? 1 : 0;
    if (messageId == de::id::auto_rotation_step)
        return gRotating ? 1 : 0;
    // Other messages, the animation step among them, are answered with nothing to do.
    return 0;
}

class PacingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The engine has to run before a class can be registered, and the class has to exist
        // before its object is created.
        ASSERT_GT(DEInitialize(L"h64", "lib"), 0);
        DESetTimeSource(clock, nullptr);
        ASSERT_GT(DERegisterClass(id::application, de::id::object, 0, applicationProc), 0);
        application = DECreateObject(id::application, nullptr, nullptr);
        ASSERT_NE(application, nullptr);
        Tivra3Instance::setEdition(Edition::standard);
        gReceived.clear();
        gStepMs = 0.0;
        gRefreshes = true;
        gHiliting = false;
        gRotating = false;
        // Steps run only while a widget has the focus, so a window is shown, made active and
        // focused before each test. Activation arrives later from the window system, hence the
        // wait.
        focused.show();
        focused.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&focused));
        focused.setFocus();
        ASSERT_NE(QApplication::focusWidget(), nullptr);
    }

    void TearDown() override
    {
        // The instance works on the application object, so it goes first, then the object, and the
        // engine last.
        instance.reset();
        Tivra3Instance::setEdition(Edition::standard);
        DEDestroyObject(application);
        DESetTimeSource(nullptr, nullptr);
        DETerminate();
    }

    void makeInstance()
    {
        // The new instance is built before the old one is destroyed. Clearing the list afterwards
        // drops whatever messages either sent on the way.
        instance = std::make_unique<Tivra3Instance>(application);
        gReceived.clear();
    }

    sDEObject* application = nullptr;
    QWidget focused;
    std::unique_ptr<Tivra3Instance> instance;
};

// An instance whose last step left nothing to do, and so stopped the timer, some time ago: an
// event that may change a document restarts the pacing.
class RestTest : public PacingTest {
protected:
    // Runs one step that is answered with nothing to do, then sets the clock sinceMs past that
    // tick. gRefreshes stays false afterwards, so later steps find work only through the other
    // flags. An assertion that fails here leaves this helper, not the calling test.
    void rest(Edition edition, double sinceMs = 60.0)
    {
        Tivra3Instance::setEdition(edition);
        makeInstance();
        gRefreshes = false;
        instance->updateDynamicEngine();
        ASSERT_FALSE(instance->refreshTimer()->isActive());
        gNow = instance->lastTickTime() + sinceMs;
        gReceived.clear();
    }

    // Whether a step ran since the rest with no further input: the toolkit runs the pacing's timer
    // or posted event.
    bool stepped()
    {
        // These are 60 ms of real time, while the engine's clock does not move. The rotation
        // message is counted because a step sends it first.
        QTest::qWait(60);
        return std::count(gReceived.begin(), gReceived.end(), de::id::auto_rotation_step) > 0;
    }

    bool restarted() const
    {
        // The online edition restarts by arming its timer, the standard one by posting a single
        // event to itself. Comparing with 1 also catches an event posted twice.
        return Tivra3Instance::edition() == Edition::online ? instance->refreshTimer()->isActive()
                                                            : instance->pendingCustomEvents() == 1;
    }
};

struct StepCase {
    Edition edition;
    double stepMs;
    // The timer interval expected after a step that took stepMs.
    int rearmMs;
};

TEST_F(PacingTest, AStepReArmsTheTimerAfterAPeriodThatDependsOnHowLongItTook)
{
    // The interval grows with the step: in the standard edition 15 ms leads to 20 and 25 ms to 25,
    // in the online edition to 5 and 10.
    const StepCase cases[] = {
        {Edition::standard, 15.0, 20},
        {Edition::standard, 25.0, 25},
        {Edition::online, 15.0, 5},
        {Edition::online, 25.0, 10},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.edition == Edition::online ? "online " : "standard ") << c.stepMs);
        Tivra3Instance::setEdition(c.edition);
        makeInstance();
        gStepMs = c.stepMs;
        instance->updateDynamicEngine();
        EXPECT_TRUE(instance->refreshTimer()->isActive());
        EXPECT_EQ(instance->refreshTimer()->interval(), c.rearmMs);
        // The tick is taken at the step's end: a 15 ms step begun at 1000 leaves 1015.
        EXPECT_EQ(instance->lastTickTime(), gNow);
        // The queries come before the refresh.
        EXPECT_EQ(gReceived, (std::vector<int>{de::id::auto_rotation_step, de::id::animation_step,
                                               id::get_free_points_hilite_mode,
                                               id::refresh_active_document_window}));
    }
}

TEST_F(PacingTest, AStepWithNothingToDoStopsTheTimer)
{
    makeInstance();
    // The timer is started first so that finding it inactive shows the step stopped it. A second
    // is too long for it to fire by itself meanwhile.
    instance->refreshTimer()->start(1000);
    gRefreshes = false;
    instance->updateDynamicEngine();
    EXPECT_FALSE(instance->refreshTimer()->isActive());
}

TEST_F(PacingTest, AnEventAfterAnIdlePeriodPostsOneStep)
{
    makeInstance();
    instance->updateDynamicEngine();
    const double tick = instance->lastTickTime();
    // This object has no link to the instance, so its events reach the pacing only through the
    // filter on the application.
    QObject receiver;
    QEvent nudge(QEvent::User);

    // The last step left the timer running, so an event 40 ms after the tick posts nothing. At 60
    // ms the first event posts a step and the second adds no other.
    gNow = tick + 40.0;
    QCoreApplication::sendEvent(&receiver, &nudge);
    EXPECT_EQ(instance->pendingCustomEvents(), 0);

    gNow = tick + 60.0;
    QCoreApplication::sendEvent(&receiver, &nudge);
    QCoreApplication::sendEvent(&receiver, &nudge);
    EXPECT_EQ(instance->pendingCustomEvents(), 1);
    gReceived.clear();
    // Delivers only the instance's own posted step and leaves other posted events waiting.
    QCoreApplication::sendPostedEvents(instance.get(), Tivra3Instance::kUpdateEventType);
    EXPECT_EQ(instance->pendingCustomEvents(), 0);
    EXPECT_EQ(instance->lastTickTime(), gNow);
    EXPECT_FALSE(gReceived.empty());
}

TEST_F(PacingTest, NoStepRunsWithoutAFocusedWidget)
{
    makeInstance();
    focused.hide();
    // Gives the toolkit time to handle the hiding, after which no widget has the focus.
    QTest::qWait(20);
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    // Moves the clock so that the new tick can be told from the old one.
    gNow += 500.0;
    instance->updateDynamicEngine();
    EXPECT_TRUE(gReceived.empty());
    // The attempt still counts as a tick.
    EXPECT_EQ(instance->lastTickTime(), gNow);
}

TEST_F(PacingTest, UnderAModalDialogTheStandardEditionRefreshesNothing)
{
    QWidget dialog;
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    ASSERT_NE(QApplication::activeModalWidget(), nullptr);
    dialog.setFocus();
    // Both editions get the same dialog and the same answers. The online edition's refresh shows
    // that a step can run here, so the standard edition's silence comes from the dialog.
    for (Edition edition : {Edition::standard, Edition::online}) {
        Tivra3Instance::setEdition(edition);
        makeInstance();
        instance->updateDynamicEngine();
        if (edition == Edition::standard) {
            EXPECT_TRUE(gReceived.empty());
            EXPECT_FALSE(instance->refreshTimer()->isActive());
        } else {
            // The online edition skips the queries but keeps stepping while the dialog is up.
            EXPECT_EQ(gReceived, std::vector<int>{id::refresh_active_document_window});
            EXPECT_TRUE(instance->refreshTimer()->isActive());
        }
    }
}

struct Arrival {
    const char* what;
    // Takes the instance as an argument because rest builds a new one for each arrival.
    std::function<void(Tivra3Instance&)> send;
    bool restarts;
};

void timerEventTo(QObject* receiver)
{
    // The event is handed over directly, so no timer has to run out. A running QTimer ignores it,
    // since 0 is not its id, and only the filter's verdict is seen.
    QTimerEvent beat(0);
    QCoreApplication::sendEvent(receiver, &beat);
}

TEST_F(RestTest, OnlyEventsThatMayChangeADocumentRestartThePacing)
{
    // A bare object without a window stands for the toolkit's upkeep. Its timer events do not
    // count, but another event sent to the same object does.
    QObject upkeep;
    QTimer programTimer;
    QWidget widget;
    // Not a widget itself, but its parent is one, which makes its timer events count.
    QObject child(&widget);
    const Arrival arrivals[] = {
        {"the highlight timer's beat", [](Tivra3Instance& i) { timerEventTo(i.hiliteTimer()); }, false},
        {"a timer event of the toolkit's upkeep", [&](Tivra3Instance&) { timerEventTo(&upkeep); }, false},
        {"a timer of the program", [&](Tivra3Instance&) { timerEventTo(&programTimer); }, true},
        {"a single shot of the program",
         [&](Tivra3Instance&) {
             // The toolkit makes a hidden object for a single shot, as a child of the event
             // dispatcher. Comparing the children before and after finds it.
             const QObjectList before = QAbstractEventDispatcher::instance()->children();
             bool fired = false;
             // The minute's delay keeps the shot from firing by itself, so fired proves that the
             // object found was the right one.
             QTimer::singleShot(60000, &widget, [&fired] { fired = true; });
             QObject* shot = nullptr;
             for (QObject* made : QAbstractEventDispatcher::instance()->children())
                 if (!before.contains(made))
                     shot = made;
             ASSERT_NE(shot, nullptr);
             timerEventTo(shot);
             EXPECT_TRUE(fired);
         },
         true},
        {"a timer event of a widget", [&](Tivra3Instance&) { timerEventTo(&widget); }, true},
        {"a timer event of an object of a window", [&](Tivra3Instance&) { timerEventTo(&child); }, true},
        {"another event", [&](Tivra3Instance&) {
             QEvent nudge(QEvent::User);
             QCoreApplication::sendEvent(&upkeep, &nudge);
         },
         true},
    };
    for (Edition edition : {Edition::standard, Edition::online})
        for (const Arrival& arrival : arrivals) {
            SCOPED_TRACE(testing::Message() << (edition == Edition::online ? "online: " : "standard: ")
                                            << arrival.what);
            rest(edition);
            arrival.send(*instance);
            EXPECT_EQ(restarted(), arrival.restarts);
        }
}

TEST_F(RestTest, TheHighlightBeatSendsTheHighlightOnlyWhileItRuns)
{
    for (bool hiliting : {false, true}) {
        SCOPED_TRACE(hiliting ? "highlighting" : "not highlighting");
        rest(Edition::standard);
        // Set only once the instance is at rest, so that rest's own step is answered with no
        // highlight.
        gHiliting = hiliting;
        // QTimer emits its timeout only for an event with its own id, so the real id is needed for
        // the beat to do its work.
        QTimerEvent beat(instance->hiliteTimer()->timerId());
        QCoreApplication::sendEvent(instance->hiliteTimer(), &beat);
        std::vector<int> expected{id::get_free_points_hilite_mode};
        // The beat asks first each time, and sends the highlight only after a yes.
        if (hiliting)
            expected.push_back(id::hilite_free_points);
        EXPECT_EQ(gReceived, expected);
        EXPECT_TRUE(instance->hiliteTimer()->isActive());
        EXPECT_FALSE(restarted());
    }
}

// A widget that takes a release as a view takes a flick's: the view turns from then on.
class FlickedView : public QWidget {
protected:
    // The application's filter sees the release before this handler runs, so the rotation has not
    // begun when the pacing decides to restart.
    void mouseReleaseEvent(QMouseEvent*) override { gRotating = true; }
};

// A step that found nothing to do stopped the timer; then an event, sooner than the idle period
// after it. Nothing else would run the step that shows what the event changed (a click right
// after a move, a flick's release): the event itself starts it. Drawing, which that step asked
// for, starts none.
TEST_F(RestTest, AfterAStepThatStoppedTheTimerAnEventSoonAfterItIsFollowedByAStep)
{
    QObject receiver;
    const struct {
        const char* what;
        QEvent::Type type;
        bool steps;
    } arrivals[] = {
        {"a pointer move", QEvent::MouseMove, true},
        {"another event", QEvent::User, true},
        {"a request to draw", QEvent::UpdateRequest, false},
        {"a paint", QEvent::Paint, false},
    };
    // Here the timer is stopped, so even an event 10 ms after the tick has to restart the pacing.
    // With a running timer, 40 ms is still too soon.
    for (Edition edition : {Edition::standard, Edition::online})
        for (double after : {10.0, 45.0})
            for (const auto& arrival : arrivals) {
                SCOPED_TRACE(testing::Message() << (edition == Edition::online ? "online: " : "standard: ")
                                                << arrival.what << " " << after << " ms after the step");
                rest(edition, after);
                // A bare event of the given type is enough, because the receiver is a plain object
                // that never treats it as a mouse or paint event.
                QEvent event(arrival.type);
                QCoreApplication::sendEvent(&receiver, &event);
                EXPECT_EQ(restarted(), arrival.steps);
                if (arrival.steps) {
                    EXPECT_TRUE(stepped());
                }
            }
}

TEST_F(RestTest, AFlicksReleaseSoonAfterAStepThatStoppedTheTimerSetsTheStepsGoing)
{
    FlickedView view;
    for (Edition edition : {Edition::standard, Edition::online}) {
        SCOPED_TRACE(edition == Edition::online ? "online" : "standard");
        // The edition before left the view turning, and rest needs a step that finds nothing to
        // do.
        gRotating = false;
        rest(edition, 45.0);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::RightButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &release);
        ASSERT_TRUE(gRotating);
        // Each step turns the view and arms the next.
        QTest::qWait(200);
        // Only the rotation keeps the steps going, as gRefreshes is still false. Three in 200 ms
        // leaves a wide margin for a slow machine.
        EXPECT_GE(std::count(gReceived.begin(), gReceived.end(), de::id::auto_rotation_step), 3);
        EXPECT_TRUE(instance->refreshTimer()->isActive());
    }
}

} // namespace
} // namespace tivra::test
