// Menu trees for the menu handler's tests, and lookups of the actions it built.
#ifndef KX3DE_INTERFACE_QT_TESTS_MENU_FIXTURE_H
#define KX3DE_INTERFACE_QT_TESTS_MENU_FIXTURE_H

#include "interface-qt-fixture.h"

#include "interface-qt/menu-handler.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace deqt::test {

class MenuTest : public LibraryTest {
protected:
    // The action whose text is text, among the actions of widget and of its submenus.
    static QAction* find(QWidget* widget, const QString& text)
    {
        for (QAction* a : widget->actions()) {
            if (a->text() == text)
                return a;
            if (a->menu())
                if (QAction* inner = find(a->menu(), text))
                    return inner;
        }
        return nullptr;
    }

    static QStringList texts(QWidget* widget)
    {
        QStringList found;
        for (QAction* a : widget->actions())
            found.append(a->isSeparator() ? QStringLiteral("|") : a->text());
        return found;
    }
};

} // namespace deqt::test

#endif
