// The expression palette, engine class expression_palette: the input line of the expression
// tool. The tool shows and hides it and sends it the line's state; the palette reports what the
// user types and commits the expression. Every message goes to the widget while it exists.
#ifndef KX3DE_INTERFACE_QT_EXPRESSION_PALETTE_H
#define KX3DE_INTERFACE_QT_EXPRESSION_PALETTE_H

#include "palettes/expression-palette-ui.h"

namespace deqt {

class ExpressionPalette : public ExpressionPaletteUI {
    Q_OBJECT

public:
    static bool registerDEClass();
    static int deClassProc(sDEObject* object, int messageId, void* data);
    static DEMessageProc mBaseProc;

    ExpressionPalette(sDEObject* object, QWidget* parent, const QString& name, Qt::WindowFlags flags);
    ~ExpressionPalette() override;

    int process(int messageId, void* data);
    void languageChange() override;

    QWidget* topWidget = nullptr;
    bool docked = false;

public slots:
    void commitButtonPressed();
    void cursorPositionChanged(int position);
    void resultEditPressed();
    void expressionEditTextChanged(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void applyState(const DEExpressionWindowState& state);
    // The active expression tool of the active document; null otherwise.
    sDEObject* expressionTool() const;
    void sendCommit();
    // On, keys typed into the document window go to the expression line.
    void captureFocus(bool on);

    bool hiding = false;
    int cursorPosition = 0;
    bool editMode = false;
    sTKHandle* textHandle = nullptr;
};

} // namespace deqt

#endif
