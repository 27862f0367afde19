// The toolbar configuration dialog, engine class toolbar_configuration_dialog: a modal editor of
// a document's toolbar. One white editing area shows the edited toolbar as a row of menus (one
// per toolset, its tools below it), a separator source and the hidden tools; the user rearranges
// them with the mouse, and OK writes the result into the document as its embedded toolbar. The
// document is never written before OK, and applying is all or nothing up to the removal of the
// document's old toolbar objects.
#ifndef KX3DE_INTERFACE_QT_TOOLBAR_CONFIGURATION_DIALOG_H
#define KX3DE_INTERFACE_QT_TOOLBAR_CONFIGURATION_DIALOG_H

#include "toolbar-configuration/toolbar-configuration-dialog-ui.h"
#include "toolbar-configuration/toolbar-editor-drop.h"
#include "toolbar-configuration/toolbar-editor-model.h"

#include "de/de.h"

#include <QPixmap>
#include <QPoint>
#include <QTimer>

class QPainter;

namespace deqt {

class ToolbarConfigurationDialog : public ToolbarConfigurationDialogUI {
    Q_OBJECT

public:
    static bool registerDEClass();
    static int deClassProc(sDEObject* object, int messageId, void* data);

    ToolbarConfigurationDialog(sDEObject* object, QWidget* parent);
    ~ToolbarConfigurationDialog() override;

    int process(int messageId, void* data);

    // Builds the model from the full toolbar (full) or the document's own; 1 when built.
    int initialize(bool full);
    sDEObject* getFullToolbar();
    sDEObject* getEmbeddedToolbar();
    int isSameAsEditedToolbar(sDEObject* toolbar);
    // The menu then holds exactly one separator item, at its head.
    int forceSeparatorItemInMenu(toolMenu* menu);
    void updateMenus();
    // Draws the editing area into its off-screen picture and sets what Reset and Restore offer.
    void updateContent();
    int applyChanges();
    void cleanup();

    // What the editing area shows, as the last updateContent drew it.
    const QPixmap& content() const { return mContent; }
    ToolbarRegions regions() { return {&nShownToolsMenus, &shownToolsMenus, hiddenToolsMenu, hiddenSeparatorMenu}; }
    QSize cellSize() const { return {cellWidth, cellHeight}; }
    sDEObject* documentObject() const { return document; }
    // The tooltip the pointer would show now; empty for none.
    QString toolTipText() const { return mToolTipText; }

public slots:
    void languageChange() override;
    void resetToFull();
    void resetToEmbedded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The regions' reach in the editing area once laid out.
    struct Extent {
        bool anyMenu = false;
        int right = 0;
        int bottom = 0;
    };

    int runModalDialog(sDEObject* doc);
    // Lays the three regions out with columns of at most maxRows cells; wrapped, the edited
    // toolbar takes as many bands as the screen's width needs.
    Extent layOutMenus(int maxRows, bool wrap);
    void readCellSize();
    toolItem* appendHiddenTool(sDEObject* tool, sDEObject* separatorTool);
    void fillHiddenTools(sDEObject* fullToolbar, sDEObject* separatorTool, sDEObject* separatorToolset);
    void showToolbar(sDEObject* toolbar, sDEObject* separatorTool, sDEObject* separatorToolset);
    bool writeToolsets(sDEObject* separatorToolset, std::vector<sDEObject*>& toolsets);

    void drawMenus(QPainter& painter, const QPoint* offset, int flags, int count, toolMenu** menus);
    void drawItems(QPainter& painter, const QPoint* offset, int flags, int count, toolItem** items);
    void drawBitmap(QPainter& painter, const QPoint* offset, sDEObject* bitmap, int flags, int x, int y, int w, int h);
    void drawDragGhost(QPainter& painter);

    // The editing area's events; each sets what is to be done after it.
    struct AreaRequests {
        bool repaint = false;
        bool toolTip = false;
    };
    void areaLeft(AreaRequests& requests);
    void areaPressed(QPoint position, AreaRequests& requests);
    void areaReleased(QPoint position, AreaRequests& requests);
    void evaluatePointer(QPoint position, AreaRequests& requests);
    void scrollWhileDragging();
    void refreshToolTip();
    void setHover(const DragTarget& target);
    DragTarget hover() const { return {hoverMenu, hoverItem, 0}; }

    sDEObject* engineObject;
    sDEObject* document;
    int nShownToolsMenus;
    toolMenu** shownToolsMenus;
    toolMenu* hiddenToolsMenu;
    toolMenu* hiddenSeparatorMenu;
    toolMenu* hoverMenu;
    toolItem* hoverItem;
    toolMenu* dragMenu;
    toolItem* dragItem;
    int pointerX, pointerY;
    int grabX, grabY;
    int dividerX;
    int maxWidth, maxHeight;
    int cellWidth, cellHeight;
    bool toolTipSet;

    QPixmap mContent;
    QString mToolTipText;
    QPoint mLastPointer;
    // Qt has no setter of the tooltip's wake-up delay: the dialog waits itself.
    QTimer mToolTipTimer;
    // Steps of the scrolling while a drag holds the pointer at an edge of the visible area.
    QTimer mScrollTimer;
};

} // namespace deqt

#endif
