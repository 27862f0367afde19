// The form of the expression palette: the kernel-drawn expression line over the result and the
// commit button.
#ifndef KX3DE_INTERFACE_QT_EXPRESSION_PALETTE_UI_H
#define KX3DE_INTERFACE_QT_EXPRESSION_PALETTE_UI_H

#include "palettes/palette-frame.h"

class QHBoxLayout;
class QPushButton;
class QTextEdit;
class QVBoxLayout;

namespace deqt {
class Kx3LineEdit;
}

class ExpressionPaletteUI : public deqt::PaletteWidget {
    Q_OBJECT

public:
    ExpressionPaletteUI(QWidget* parent = nullptr, const QString& name = {}, Qt::WindowFlags flags = {});

    deqt::Kx3LineEdit* expressionEdit;
    QTextEdit* resultEdit;
    QPushButton* commitButton;

    void languageChange() override;

protected:
    QVBoxLayout* ExpressionPaletteUILayout;
    QHBoxLayout* layout1;
};

#endif
