/*
 * Helpers for the program's windows, independent of each other except where they share a small
 * static state: the main widget and the last item id. Some adjust a widget that already exists,
 * finding its children by type or object name, so they have to run after the children are created.
 * Others read a menu from the engine, or give the flags and the surface format with which windows
 * are made.
 */
#include "utils/widgets.h"

#include "ids/ids.h"
#include "utils/text.h"

#include <QBoxLayout>
#include <QDockWidget>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <string>

namespace deqt {

namespace {

constexpr int kPalettePointSize = 10;
constexpr int kDialogButtonHeight = 32;
constexpr int kDockWidth = 220;

QPointer<QWidget>& mainWidgetPointer()
{
    // A QPointer turns null when its widget is destroyed, so mainWidget gives null afterwards and
    // not a dangling pointer.
    static QPointer<QWidget> widget;
    return widget;
}

} // namespace

QString cleanMenuString(QString text)
{
    // The character that moves into a removed ampersand's place is kept, so "&&" leaves one.
    qsizetype at = text.indexOf(QLatin1Char('&'));
    while (at >= 0) {
        text.remove(at, 1);
        // The search goes on one past the removal: "A&&B&C" becomes "A&B&C", the search resumes at
        // index 2, and the result is "A&BC".
        at = text.indexOf(QLatin1Char('&'), at + 1);
    }
    return text;
}

void prepareWidgetForPalette(QWidget* widget)
{
    if (!widget)
        return;
    QFont font = widget->font();
    font.setPointSize(kPalettePointSize);
    widget->setFont(font);
    // findChildren goes down through all levels. Each child is set by itself because one with a
    // font size of its own would not take over the parent's.
    for (QWidget* child : widget->findChildren<QWidget*>()) {
        QFont childFont = child->font();
        childFont.setPointSize(kPalettePointSize);
        childFont.setStyleHint(QFont::System);
        if (qobject_cast<QLabel*>(child)) {
            QPalette palette = child->palette();
            palette.setColor(QPalette::WindowText, Qt::black);
            child->setPalette(palette);
        }
        child->setFont(childFont);
    }
}

void setupDialogButtonsHeight(QWidget* widget)
{
    if (!widget)
        return;
    for (QPushButton* button : widget->findChildren<QPushButton*>())
        button->setFixedHeight(kDialogButtonHeight);
}

void setupDockWindow(QDockWidget* dock)
{
    if (!dock)
        return;
    // A dock stays movable only if it was so before; closing and floating are switched on in any
    // case, and its other features are dropped.
    QDockWidget::DockWidgetFeatures features = dock->features() & QDockWidget::DockWidgetMovable;
    dock->setFeatures(features | QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetFloatable);
    dock->setFixedWidth(kDockWidth);
}

void setupModalDialogMenubar(QWidget* dialog)
{
    if (!dialog)
        return;
    auto* layout = dialog->findChild<QBoxLayout*>(QStringLiteral("layoutDialogButtons"));
    auto* cancel = dialog->findChild<QWidget*>(QStringLiteral("buttonCancel"));
    auto* ok = dialog->findChild<QWidget*>(QStringLiteral("buttonOk"));
    // The three are found by object name, and the row is left as it is unless all of them exist.
    if (!layout || !cancel || !ok)
        return;
    // Both buttons are taken out before they are added again, as addWidget appends: the order of
    // the two calls below is their order in the row.
    layout->removeWidget(ok);
    layout->removeWidget(cancel);
    layout->addWidget(cancel);
    layout->addWidget(ok);
}

Qt::WindowFlags modalDialogFlags()
{
    // CustomizeWindowHint switches off the default title bar hints, so those wanted have to be
    // listed one by one.
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
           | Qt::WindowCloseButtonHint;
}

int setWindowCaption(QWidget* window, const void* title, const char* sourceFile)
{
    const auto* text = static_cast<const wchar_t*>(title);
    // The check comes first, so a null title leaves the old caption in place.
    if (DEFailsHere(text != nullptr ? 1 : 0, sourceFile, __LINE__, "title != 0") != 0)
        return -1;
    QString caption;
    setTo(caption, text);
    window->setWindowTitle(caption);
    return 0;
}

QList<ChoiceItem> getMenuChoiceItems(sDEObject* owner, const wchar_t* menuKey, int classId)
{
    QList<ChoiceItem> items;
    // Id 0 means that the key is not registered; the list is then empty, as it is when the owner
    // lacks the menu.
    int menuId = menuKey ? DEGetStringIndex(menuKey, 0) : 0;
    sDEObject* menu = owner && menuId != 0 ? DEGetMemberByID(owner, menuId) : nullptr;
    if (!menu)
        return items;
    const int n = DEGetAttributeSize(menu, id::submenus);
    for (int i = 0; i < n; ++i) {
        sDEObject* item = DELookupAttributeElement(menu, id::submenus, i, 0, id::menu);
        if (!item)
            continue;
        const wchar_t* name = DEGetString(DEGetID(item));
        std::wstring key = name ? name : L"";
        std::wstring text;
        // An item "view_menu" takes its text from "view_menu_string" and its value is "view". The
        // text stays empty if the owner has none.
        de::appendStringValue(owner, (key + L"_string").c_str(), text);
        // The key less its "_menu" ending.
        std::wstring value = key.size() >= 5 ? key.substr(0, key.size() - 5) : std::wstring();
        sDEObject* valueMember = nullptr;
        // With class 0 each item found is kept and its mObject stays null. Otherwise an item is
        // dropped when its value names no member of the owner, or one of another class.
        if (classId != 0) {
            int valueId = DEGetStringIndex(value.c_str(), 0);
            valueMember = valueId != 0 ? DEGetMemberByID(owner, valueId) : nullptr;
            if (!valueMember || DEIsA(valueMember, classId) <= 0)
                continue;
        }
        ChoiceItem choice;
        choice.mObject = valueMember;
        setTo(choice.mValue, value);
        setTo(choice.mText, text);
        items.append(choice);
    }
    return items;
}

QWidget* mainWidget()
{
    return mainWidgetPointer();
}

void setMainWidget(QWidget* widget)
{
    mainWidgetPointer() = widget;
}

int nextItemId()
{
    static int last = 0;
    // Counts down before returning, so the first id is -1 and 0 is not handed out.
    return --last;
}

QSurfaceFormat compatibilityFormat(bool doubleBuffered)
{
    // This is a request that has to be set before the context is created; the driver may give
    // something else, which the context's own format then tells.
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setVersion(2, 1);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setSwapBehavior(doubleBuffered ? QSurfaceFormat::DoubleBuffer : QSurfaceFormat::SingleBuffer);
    format.setDepthBufferSize(24);
    format.setAlphaBufferSize(8);
    format.setStencilBufferSize(0);
    return format;
}

} // namespace deqt
