// The construction-history pane of a document window: the history object's live text, drawn by
// the text kernel, scrolled by a bar that appears only when the text is taller than the pane.
// Moving over or releasing on an object of the text is input to the document with that object
// as the pick; a "parents" link opens a popup listing the object's parents, itself live. An
// options panel and a context menu switch the history's filters and font, copy the text and
// print it. The options live in the history object, so each change is an undo point.
#ifndef KX3DE_INTERFACE_QT_DOCUMENT_HISTORY_H
#define KX3DE_INTERFACE_QT_DOCUMENT_HISTORY_H

#include "de/de.h"

#include <QMenu>
#include <QPointer>
#include <QToolButton>
#include <QWidget>

class QCheckBox;
class QMouseEvent;
class QPainter;
class QScrollBar;
class QWidgetAction;

namespace deqt {

class DocumentHistoryPopup;

class DocumentHistoryView : public QWidget {
    Q_OBJECT

public:
    explicit DocumentHistoryView(QWidget* parent);

    // Binds the view to the document's history, made with the default values when missing.
    void setDocument(sDEObject* document);
    sDEObject* document() const { return mDocument; }
    sDEObject* history() const { return mHistory; }
    sTKHandle* text() const { return mText; }
    void setText(sTKHandle* text) { mText = text; }
    void setHistory(sDEObject* history) { mHistory = history; }
    // Binds the view to a document without looking for its history: the popup's own text.
    void setDocumentOnly(sDEObject* document) { mDocument = document; }
    int scrollOffset() const { return mScrollOffset; }
    void setScrollOffset(int offset) { mScrollOffset = offset; }
    int specialPickId() const { return mSpecialPickId; }
    DocumentHistoryPopup* popup() const { return mPopup; }

    // Zeroes the record, then asks the history; 1 when it answered.
    int getHistoryValues(DEHistoryValues* values) const;
    int setHistoryValues(DEHistoryValues* values) const;
    void highlightSpecialPickID();
    void clearSpecialPickID();
    void processMouseEvent(QMouseEvent* event);
    // A text-kernel device over the painter with the history's font at screen size; the caller
    // destroys it.
    sTKRenderDevice* createDevice(QPainter* painter, double scale) const;
    static double screenPixelsPerPoint(const QWidget* widget);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void sendPointerGone();

    sDEObject* mDocument = nullptr;
    sDEObject* mHistory = nullptr;
    sTKHandle* mText = nullptr;
    int mScrollOffset = 0;
    QPointer<DocumentHistoryPopup> mPopup;
    int mSpecialPickId = -1;
};

// The parents of one object, as a live list in a popup over the history's view.
class DocumentHistoryPopup : public QMenu {
    Q_OBJECT

public:
    DocumentHistoryPopup(sDEObject* history, QWidget* parent);
    ~DocumentHistoryPopup() override;

    DocumentHistoryView* view() const { return mView; }
    void updateContents();
    int popupParentList(sDEObject* object, QPoint global);

private:
    DocumentHistoryView* mView;
    QWidgetAction* mAction;
    sDEObject* mFocus = nullptr;
};

class DocumentHistoryConfigPanelButton : public QToolButton {
    Q_OBJECT

public:
    explicit DocumentHistoryConfigPanelButton(QWidget* parent);
};

class DocumentHistoryConfigPanel : public QWidget {
    Q_OBJECT

public:
    explicit DocumentHistoryConfigPanel(QWidget* parent);
    void setupIcons(sDEObject* owner);
    void languageChange();

    QToolButton* printButton;
    QToolButton* copyButton;
    QToolButton* fontButton;
    QCheckBox* showHidden;
    QCheckBox* shortDesc;
    QCheckBox* synthetic;
    QCheckBox* wordWrap;
};

class DocumentHistory : public QWidget {
    Q_OBJECT

public:
    explicit DocumentHistory(QWidget* parent);

    // The pane binds to the document's history when it is first shown, so that a document whose
    // history nobody looked at is left as it was.
    void setDocument(sDEObject* document);
    // 1 when the text was rebuilt; 0 when hidden, without history, or refused.
    int refresh();
    int serialize(sDEObject* settings);
    int parse(sDEObject* settings);
    void languageChange();

    DocumentHistoryView* view() const { return mView; }
    DocumentHistoryConfigPanel* panel() const { return mPanel; }
    QScrollBar* scrollBar() const { return mScrollBar; }
    // The context menu shown by a secondary release, while it runs; null otherwise.
    QMenu* contextMenu() const { return mContextMenu; }

public slots:
    void slotToggleConfigPanel();
    void slotScrollBarValueChanged(int value);
    void slotWordWrap();
    void slotSynthetic();
    void slotShortDesc();
    void slotShowHidden();
    void slotCopy();
    void slotPrint();
    void slotFont();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The history text's HTML form.
    QString html() const;
    void bindDocument();
    void doLayout(bool keep);
    void toggle(int DEHistoryValues::*field);

    DocumentHistoryView* mView;
    DocumentHistoryConfigPanel* mPanel;
    QScrollBar* mScrollBar;
    DocumentHistoryConfigPanelButton* mCloseButton;
    DocumentHistoryConfigPanelButton* mOpenButton;
    QPointer<QMenu> mContextMenu;
    sDEObject* mDocument = nullptr;
};

// The history's markup on pages of the printer: read with a style sheet of the print's own over
// its font, live elements blue and underlined, 2 cm margins, numbered at the bottom right.
// Answers the number of pages printed.
int printHistoryText(QPainter& painter, const QRect& page, int dpiY, const QString& markup, const QFont& font);

} // namespace deqt

#endif
