// A document with a toolbar to configure: tools with names and pictures, toolsets, the full
// toolbar behind the application's default_document_toolbar reference, the separator tool and
// toolset, and a document class that records what the dialog asks of it.
#ifndef KX3DE_INTERFACE_QT_TESTS_TOOLBAR_CONFIGURATION_FIXTURE_H
#define KX3DE_INTERFACE_QT_TESTS_TOOLBAR_CONFIGURATION_FIXTURE_H

#include "interface-qt-fixture.h"

#include "toolbar-configuration/toolbar-configuration-dialog.h"

#include <QApplication>
#include <QTimer>

#include <string>
#include <vector>

namespace deqt::test {

class ToolbarConfigurationTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        ASSERT_TRUE(registerScripted<id::document>(de::id::object));
        separatorTool = tool(L"separator_tool", L"");
        separatorToolset = keyed(id::toolset, L"separator_toolset");
        for (int i = 0; i < 6; ++i)
            toolList.push_back(tool(nullptr, (L"Tool &" + std::to_wstring(i)).c_str()));
        DEAssignSpecificID(toolList[0], id::arrow_tool);
        // The full toolbar: {0, 1, 2}, {separator, 3}, {4, 5}.
        fullToolbar = toolbar(nullptr, {{toolList[0], toolList[1], toolList[2]}, {separatorTool, toolList[3]}, {toolList[4], toolList[5]}});
        sDEObject* reference = keyed(de::id::reference, L"default_document_toolbar");
        DESetAttribute(reference, de::id::reference_target, 1, &fullToolbar);
        document = DECreateObject(id::document, application, nullptr);
        window = creationWindow([] { return nullptr; });
    }

    sDEObject* tool(const wchar_t* key, const wchar_t* name)
    {
        sDEObject* t = key ? keyed(id::tool, key) : DECreateObject(id::tool, application, nullptr);
        DEToolInfo& info = tools[t];
        info.text = string(name);
        info.picture = bitmap(8, 6, {0, 0, 200, 255});
        return t;
    }

    // A toolbar of toolsets, each a list of tools, owned by owner; the separator toolset stands
    // for an empty list.
    sDEObject* toolbar(sDEObject* owner, const std::vector<std::vector<sDEObject*>>& sets)
    {
        sDEObject* bar = DECreateObject(id::toolbar, owner ? owner : application, nullptr);
        std::vector<sDEObject*> toolsets;
        for (const auto& set : sets) {
            if (set.empty()) {
                toolsets.push_back(separatorToolset);
                continue;
            }
            sDEObject* toolset = DECreateObject(id::toolset, owner ? owner : application, nullptr);
            DESetAttribute(toolset, id::tools, int(set.size()), const_cast<sDEObject**>(set.data()));
            toolsets.push_back(toolset);
        }
        DESetAttribute(bar, id::toolsets, int(toolsets.size()), toolsets.data());
        return bar;
    }

    // The toolsets of a toolbar as the indexes of their tools in `tools` (-1 the separator
    // tool), a separator toolset as an empty list.
    std::vector<std::vector<int>> shape(sDEObject* bar)
    {
        std::vector<std::vector<int>> sets;
        for (int i = 0, n = DEGetAttributeSize(bar, id::toolsets); i < n; ++i) {
            sDEObject* toolset = DEGetAttributeElement(bar, id::toolsets, i);
            std::vector<int> set;
            for (int j = 0, m = DEGetAttributeSize(toolset, id::tools); j < m; ++j) {
                sDEObject* t = DEGetAttributeElement(toolset, id::tools, j);
                int index = -1;
                for (std::size_t k = 0; k < toolList.size(); ++k)
                    if (toolList[k] == t)
                        index = int(k);
                set.push_back(index);
            }
            sets.push_back(set);
        }
        return sets;
    }

    // A full toolbar of count toolsets, the arrow tool's and then each of new tools, as many as
    // given, behind the application's reference.
    void wideFullToolbar(std::size_t count, std::size_t toolsEach = 1)
    {
        std::vector<std::vector<sDEObject*>> sets{{toolList[0]}};
        while (sets.size() < count) {
            sets.emplace_back();
            while (sets.back().size() < toolsEach)
                sets.back().push_back(tool(nullptr, L"Tool"));
        }
        sDEObject* wide = toolbar(nullptr, sets);
        DESetAttribute(member(application, L"default_document_toolbar"), de::id::reference_target, 1, &wide);
    }

    sDEObject* member(sDEObject* owner, const wchar_t* key)
    {
        return DEGetMemberByID(owner, DEGetStringIndex(key, 1));
    }

    sDEObject* makeDialogObject()
    {
        sDEObject* object = DECreateObject(id::toolbar_configuration_dialog, application, window);
        EXPECT_NE(object, nullptr);
        return object;
    }

    static ToolbarConfigurationDialog* dialogOf(sDEObject* object)
    {
        return *static_cast<ToolbarConfigurationDialog**>(DEGetRep(object, id::toolbar_configuration_dialog));
    }

    // Runs the dialog on the document; during the run, act gets the dialog and closes it.
    int run(sDEObject* object, const std::function<void(ToolbarConfigurationDialog*)>& act)
    {
        QTimer::singleShot(0, [act] {
            auto* up = qobject_cast<ToolbarConfigurationDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(up, nullptr);
            act(up);
            if (up->isVisible())
                up->reject();
        });
        return DEProcessMessage(object, id::run_modal_dialog, document);
    }

    sDEObject* separatorTool = nullptr;
    sDEObject* separatorToolset = nullptr;
    std::vector<sDEObject*> toolList;
    sDEObject* fullToolbar = nullptr;
    sDEObject* document = nullptr;
    sDEObject* window = nullptr;
};

} // namespace deqt::test

#endif
