#include "text-kernel/editing-fixture.h"
#include "text-kernel/rich-text-reader.h"

#include <QInputMethodEvent>
#include <QLocale>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <cmath>

namespace deqt::test {
namespace {

TEST(LabelTextPointTest, HalvesAreIntegersAndTheRestIsTruncatedAtTheEnd)
{
    struct Case {
        DEObjectLayoutInfo layout;
        DELabelPositionInfo label;
        int height;
        QPoint at;
        QPoint expected;
    };
    const Case cases[] = {
        {{nullptr, 10, 20, 101, 51, 1, 0.5}, {nullptr, 0.3, 0.25}, 14, {70, 40}, {9, 9}},
        {{nullptr, 0, 0, 100, 100, 1, 1}, {nullptr, 0, 0}, 10, {50, 50}, {0, 10}},
        {{nullptr, 0, 0, 100, 100, 1, 1}, {nullptr, 0.5, -0.5}, 10, {50, 50}, {0, 9}},
        {{nullptr, 0, 0, 100, 100, 1, 1}, {nullptr, 0, 0}, 10, {49, 50}, {-1, 10}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(labelTextPoint(c.at, c.layout, c.label, c.height), c.expected) << c.at.x() << "," << c.at.y();
}

// A label edit of "P" in front of a live value, the label drawn in the area where the view and
// the label's corner put it.
class LabelLineEditTest : public InPlaceEditingTest {
protected:
    void SetUp() override
    {
        InPlaceEditingTest::SetUp();
        layout = {nullptr, 10, 20, 101, 51, 1, 0.5};
        values[{0, L"x"}] = L"=7";
        label = documentText(L"Pqr<t3object index=0 facet=x></t3object>");
        ASSERT_EQ(editLabel(label, -1), 1);
        editor = editorOf<Kx3LineEdit>(label);
        ASSERT_NE(editor, nullptr);
        of(label).richText->layout(nullptr, 1000);
        area.mouse.clear();
    }

    // The area's point over the character at index of the label's text.
    QPoint over(int index) const
    {
        const RichText& rt = *of(label).richText;
        const QPoint inText = rt.caretRect(rt.textDocument->begin(), index).topLeft() + QPoint(1, 1);
        const int left = layout.x + layout.width / 2 + int(std::ceil(labelCorner.x() / layout.layoutScale));
        const int top = layout.y - rt.usedHeight() + layout.height / 2 - int(std::floor(labelCorner.y() / layout.layoutScale));
        return inText + QPoint(left, top);
    }

    sTKHandle* label = nullptr;
    Kx3LineEdit* editor = nullptr;
};

TEST_F(LabelLineEditTest, APressOnTheEditedTextMovesTheCursorAndIsUsedUp)
{
    editor->setCursorPosition(0);
    QTest::mousePress(&area, Qt::LeftButton, {}, over(2));
    EXPECT_EQ(editor->cursorPosition(), 2);
    EXPECT_TRUE(area.mouse.empty());
    EXPECT_EQ(area.cursor().shape(), Qt::IBeamCursor);

    QTest::mouseRelease(&area, Qt::LeftButton, {}, over(2));
    area.unsetCursor();
    QMouseEvent hover(QEvent::MouseMove, over(1), area.mapToGlobal(over(1)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&area, &hover);
    EXPECT_EQ(area.cursor().shape(), Qt::IBeamCursor) << "over the text without a button";

    // A drag selects from the press to the pointer.
    QTest::mousePress(&area, Qt::LeftButton, {}, over(2));
    QMouseEvent drag(QEvent::MouseMove, over(0), area.mapToGlobal(over(0)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&area, &drag);
    EXPECT_EQ(editor->selectedText(), QStringLiteral("Pq"));
    QTest::mouseRelease(&area, Qt::LeftButton, {}, over(0));
    EXPECT_EQ(editor->pressPosition, -1);

    // The live value is no part of the edit.
    QTest::mousePress(&area, Qt::LeftButton, {}, over(4));
    EXPECT_EQ(area.mouse, std::vector<QEvent::Type>{QEvent::MouseButtonPress});
    QTest::mouseRelease(&area, Qt::LeftButton, {}, over(4));
    QTest::mousePress(&area, Qt::RightButton, {}, over(1));
    EXPECT_EQ(area.mouse.size(), 2u) << "only the left button edits";

    area.mouse.clear();
    QTest::mouseDClick(&area, Qt::LeftButton, {}, over(1));
    EXPECT_EQ(editor->selectedText(), QStringLiteral("Pqr"));
    EXPECT_NE(std::find(area.mouse.begin(), area.mouse.end(), QEvent::MouseButtonDblClick), area.mouse.end())
        << "a double click still reaches the area";
}

TEST_F(LabelLineEditTest, TheLabelShowsWhatIsTyped)
{
    editor->clear();
    QTest::keyClicks(editor, "P12");
    EXPECT_TRUE(writeRichText(*of(label).richText->textDocument).startsWith(QStringLiteral("P<ts3ind>12</ts3ind>")));
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter})
        QTest::keyClick(editor, key);
    EXPECT_EQ(area.keys, std::vector<int>({Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}));
    EXPECT_EQ(editor->text(), QStringLiteral("P12"));

    // A composition shows before it is committed.
    QInputMethodEvent compose(QStringLiteral("ab"), {});
    QApplication::sendEvent(editor, &compose);
    EXPECT_EQ(of(label).richText->plainText(), QStringLiteral("P12ab=7"));
    EXPECT_EQ(editor->text(), QStringLiteral("P12"));
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("ab"));
    QApplication::sendEvent(editor, &commit);
    EXPECT_EQ(editor->text(), QStringLiteral("P12ab"));
    EXPECT_EQ(of(label).richText->plainText(), QStringLiteral("P12ab=7"));
}

TEST_F(LabelLineEditTest, WithoutTheLabelsPlaceMouseEventsGoToTheArea)
{
    layoutAnswer = 0;
    QTest::mousePress(&area, Qt::LeftButton, {}, over(1));
    EXPECT_EQ(area.mouse.size(), 1u);
}

// The expression palette's line: the widget draws the handle's text itself.
class KernelDrawnLineEditTest : public InPlaceEditingTest {
protected:
    void SetUp() override
    {
        InPlaceEditingTest::SetUp();
        handle = documentText(L"");
        line = new Kx3LineEdit(&area, "expression");
        ASSERT_EQ(TKIAttachEditor(handle, line), 1);
        line->editAnchorId = -3;
        line->setGeometry(0, 0, 120, 24);
        line->show();
    }

    // Types the text and has the line draw itself once.
    void typed(const QString& text)
    {
        line->setText(text);
        line->grab();
    }

    // The line's point over the character at index of the drawn text.
    QPoint over(int index) const
    {
        const RichText& rt = *of(handle).richText;
        return rt.caretRect(rt.textDocument->begin(), index).topLeft() + QPoint(line->scrollOffset + 1, 2);
    }

    int available() const
    {
        QStyleOptionFrame option;
        option.initFrom(line);
        return line->width() - 2 * line->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, line);
    }

    sTKHandle* handle = nullptr;
    Kx3LineEdit* line = nullptr;
};

TEST_F(KernelDrawnLineEditTest, ANarrowTextIsDrawnFromTheLeft)
{
    typed(QStringLiteral("ab"));
    EXPECT_EQ(line->scrollOffset, 0);
    QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(110, 12));
    EXPECT_EQ(line->cursorPosition(), 2) << "right of the text is its end";
    line->setCursorPosition(0);
    QTest::mouseClick(line, Qt::LeftButton, {}, over(1));
    EXPECT_EQ(line->cursorPosition(), 1);
    QTest::mouseDClick(line, Qt::LeftButton, {}, over(1));
    EXPECT_EQ(line->selectedText(), QStringLiteral("ab"));
}

TEST_F(KernelDrawnLineEditTest, ALongTextKeepsTheCaretOnePixelInside)
{
    typed(QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789"));
    line->end(false);
    line->grab();
    int x = 0, y = 0, w = 0, h = 0;
    ASSERT_EQ(TKIGetCursorRect(handle, &x, &y, &w, &h), 1);
    EXPECT_LT(line->scrollOffset, 0);
    EXPECT_EQ(x + line->scrollOffset, available() - 1);
    QTest::mouseClick(line, Qt::LeftButton, {}, over(30));
    EXPECT_EQ(line->cursorPosition(), 30);
    EXPECT_EQ(line->selectedText(), QString());
}

TEST(Kx3DoubleEditTest, OnlyNumbersWrittenWithAPointAreTaken)
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    {
        Kx3DoubleEdit edit(nullptr, "number");
        QTest::keyClicks(&edit, "1.5x");
        EXPECT_EQ(edit.text(), QStringLiteral("1.5"));
        edit.clear();
        QTest::keyClicks(&edit, "abc");
        EXPECT_EQ(edit.text(), QString());
    }
    QLocale::setDefault(QLocale::c());
}

} // namespace
} // namespace deqt::test
