// A tool bar's buttons under a real pointer.
#include "toolbar/toolbar-fixture.h"
#include "x-input.h"

#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

namespace deqt::test {
namespace {

// How long the reactions to a highlighted tool take on a slow machine: longer than the delay after
// which a held press opens the button's list.
constexpr unsigned long kSlowHighlightMs = 400;

TEST_F(ToolbarTest, AQuickClickChoosesTheToolEvenWhenTheHighlightIsSlow)
{
    sDEObject* single = tool(L"Single", L"single_tool");
    sDEObject* first = tool(L"First", L"first_tool");
    setToolsets({toolset({single}), toolset({first, tool(L"Second", L"second_tool")})});
    DocumentToolBar bar(nullptr, nullptr);
    ASSERT_EQ(bar.populate(toolbar), 1);
    bar.setCurrent(single);
    bar.move(100, 100);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    bar.activateWindow();
    xinput::settle();

    const ToolGroup* pair = bar.groups()[1];
    QObject::connect(&bar, &DocumentToolBar::toolHighlighted, [] { QThread::msleep(kSlowHighlightMs); });
    bool listOpened = false;
    // The list, were it opened, runs its own loop: it is closed again so that the test goes on.
    QObject::connect(pair->popup(), &QMenu::aboutToShow, [&listOpened, pair] {
        listOpened = true;
        QTimer::singleShot(200, pair->popup(), &QMenu::close);
    });
    QSignalSpy activated(&bar, &DocumentToolBar::toolActivated);

    // Pressed for a moment as a hand clicks: shorter than the delay, though the press's own
    // handling took longer.
    xinput::moveTo(pair->mapToGlobal(pair->rect().center()));
    xinput::press();
    xinput::settle();
    xinput::release();
    QTest::qWait(2 * kSlowHighlightMs);

    EXPECT_FALSE(listOpened);
    ASSERT_FALSE(activated.isEmpty());
    EXPECT_EQ(activated.back()[0].value<void*>(), first);
    EXPECT_EQ(bar.current(), first);
}

} // namespace
} // namespace deqt::test
