// Texts of an owner in a document whose window is a plain widget: the document answers the
// rendering area and the view's rectangle, and the owner the place of its label in the view, as
// each test sets them; edits are started and ended through the text interface's class messages.
#ifndef KX3DE_INTERFACE_QT_TESTS_EDITING_FIXTURE_H
#define KX3DE_INTERFACE_QT_TESTS_EDITING_FIXTURE_H

#include "text-kernel/kx3-line-edit.h"
#include "text-kernel/kx3-text-edit.h"
#include "text-kernel/text-fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <QTest>
#include <QWidget>

#include <vector>

namespace deqt::test {

// The rendering area: it follows the pointer and keeps the mouse buttons and keys that reach it.
class AreaDouble : public QWidget {
public:
    std::vector<QEvent::Type> mouse;
    std::vector<int> keys;

protected:
    void mousePressEvent(QMouseEvent*) override { mouse.push_back(QEvent::MouseButtonPress); }
    void mouseDoubleClickEvent(QMouseEvent*) override { mouse.push_back(QEvent::MouseButtonDblClick); }
    void keyPressEvent(QKeyEvent* e) override { keys.push_back(e->key()); }
};

constexpr int kDocumentClass = 9120;

class InPlaceEditingTest : public TextTest {
protected:
    void SetUp() override
    {
        TextTest::SetUp();
        ASSERT_TRUE(registerScripted<kDocumentClass>(de::id::object));
        answer(kDocumentClass, id::get_screen_window, [this](sDEObject*, void* data) {
            static_cast<DEWindowCreationData*>(data)->parent = windowAnswer == 1 ? &area : nullptr;
            return windowAnswer;
        });
        answer(kOwnerClass, de::id::engine_message_2046, [this](sDEObject*, void* data) {
            auto* asked = static_cast<DELabelPositionInfo*>(data);
            asked->x = labelCorner.x();
            asked->y = labelCorner.y();
            return asked->view == view ? 1 : 0;
        });
        answer(kDocumentClass, id::get_object_layout_in_window, [this](sDEObject*, void* data) {
            auto* asked = static_cast<DEObjectLayoutInfo*>(data);
            layoutAskedFor = asked->object;
            sDEObject* object = asked->object;
            *asked = layout;
            asked->object = object;
            return layoutAnswer;
        });
        document = DECreateObject(kDocumentClass, nullptr, nullptr);
        textOwner = DECreateObject(kOwnerClass, document, nullptr);
        view = DECreateObject(kOwnerClass, document, nullptr);
        area.resize(400, 300);
        area.setFocusPolicy(Qt::StrongFocus);
        area.setMouseTracking(true);
        area.show();
        area.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    }

    // A text of the document's owner, its document laid out.
    sTKHandle* documentText(const wchar_t* markup)
    {
        sTKHandle* h = TKICreateText(textOwner);
        handles.push_back(h);
        EXPECT_GE(TKITextParse(h, markup), 0);
        of(h).update();
        of(h).richText->layout(nullptr, 1000);
        return h;
    }

    int editText(sTKHandle* h, int mode, const DEFontInfo* font = nullptr, unsigned char* background = nullptr)
    {
        DETKEditText record{h, view, mode, font, background};
        return DEProcessClassMessage(id::text_interface, de::id::tk_edit_text, &record);
    }

    int editLabel(sTKHandle* h, int element, int x = 0, int y = 0)
    {
        DETKEditLabel record{h, view, element, x, y};
        return DEProcessClassMessage(id::text_interface, de::id::tk_edit_label, &record);
    }

    int endEdit(sTKHandle* h, bool accept)
    {
        DETKEndEdit record{h, accept};
        return DEProcessClassMessage(id::text_interface, de::id::tk_end_edit, &record);
    }

    template <class Editor>
    static Editor* editorOf(sTKHandle* h)
    {
        return dynamic_cast<Editor*>(of(h).editor);
    }

    // What the text shows once it is drawn again from its markup.
    static QString redrawn(sTKHandle* h)
    {
        of(h).update();
        return of(h).richText->plainText();
    }

    AreaDouble area;
    sDEObject* document = nullptr;
    sDEObject* textOwner = nullptr;
    sDEObject* view = nullptr;
    sDEObject* layoutAskedFor = nullptr;
    int windowAnswer = 1;
    int layoutAnswer = 1;
    DEObjectLayoutInfo layout{nullptr, 10, 20, 200, 80, 1.5, 0.5};
    // The lower-left corner of a label's text box in view units from the view's centre, y upwards.
    QPointF labelCorner{0.3, 0.25};
};

} // namespace deqt::test

#endif
