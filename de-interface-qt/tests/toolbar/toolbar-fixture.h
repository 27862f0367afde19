// A tool bar's objects as the application data lists them: tools with their pictures, toolsets
// and the separators and popup arrow the bar takes from its owner.
#ifndef KX3DE_INTERFACE_QT_TESTS_TOOLBAR_FIXTURE_H
#define KX3DE_INTERFACE_QT_TESTS_TOOLBAR_FIXTURE_H

#include "interface-qt-fixture.h"

#include "interface-qt/document-toolbar.h"

#include <QStringList>

namespace deqt::test {

class ToolbarTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        toolbar = keyed(id::toolbar, L"document_toolbar");
        separatorToolset = keyed(id::toolset, L"separator_toolset", toolbar);
        separatorTool = keyed(id::tool, L"separator_tool", toolbar);
        bitmap(4, 4, {255, 0, 0, 255}, L"popup_arrow_bitmap");
        // The arrow overlay is a member of the tool bar.
        arrow = keyed(kTestBitmapClass, L"popup_arrow_bitmap", toolbar);
        bitmaps[arrow] = bitmaps.begin()->second;
    }

    sDEObject* tool(const wchar_t* text, const wchar_t* key)
    {
        sDEObject* t = keyed(id::tool, key, toolbar);
        tools[t] = {string(text), bitmap(4, 4, {0, 0, 255, 255}, (std::wstring(key) + L"_bitmap").c_str())};
        return t;
    }

    sDEObject* toolset(std::vector<sDEObject*> members)
    {
        sDEObject* s = DECreateObject(id::toolset, toolbar, nullptr);
        DESetAttribute(s, id::tools, int(members.size()), members.data());
        return s;
    }

    void setToolsets(std::vector<sDEObject*> sets)
    {
        DESetAttribute(toolbar, id::toolsets, int(sets.size()), sets.data());
    }

    // The bar's items: a button as the tooltip of its tool, a separator as "|".
    static QStringList items(const DocumentToolBar& bar)
    {
        QStringList found;
        for (QAction* a : bar.actions()) {
            if (a->isSeparator())
                found.append(QStringLiteral("|"));
            else if (auto* group = qobject_cast<ToolGroup*>(bar.widgetForAction(a)))
                found.append(group->toolTip());
        }
        return found;
    }

    sDEObject* toolbar = nullptr;
    sDEObject* separatorToolset = nullptr;
    sDEObject* separatorTool = nullptr;
    sDEObject* arrow = nullptr;
};

} // namespace deqt::test

#endif
