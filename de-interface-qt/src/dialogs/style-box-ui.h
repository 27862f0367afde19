// The form of the style box: colour buttons, style and size combos for points, curves and
// surfaces, the label colour and font, the hidden-parts and lock boxes. A palette widget, so that
// the style box can live in a dock or a tool window like the other palettes.
#ifndef KX3DE_INTERFACE_QT_STYLE_BOX_UI_H
#define KX3DE_INTERFACE_QT_STYLE_BOX_UI_H

#include "palettes/palette-frame.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QToolButton;

class StyleBoxUI : public deqt::PaletteWidget {
    Q_OBJECT

public:
    StyleBoxUI(QWidget* parent = nullptr, const QString& name = {}, Qt::WindowFlags flags = {});

    QFrame* mGroupPoint;
    QLabel* mLabelPoint;
    QToolButton* buttonPointColor;
    QComboBox* comboBoxPointSize;
    QComboBox* comboBoxPointStyle;
    QFrame* mGroupCurve;
    QLabel* mLabelCurve;
    QToolButton* buttonCurveColor;
    QComboBox* comboBoxCurveRadius;
    QComboBox* comboBoxCurveStyle;
    QFrame* mGroupSurface;
    QLabel* mLabelSurface;
    QToolButton* buttonSurfaceColor;
    QComboBox* comboBoxSurfaceThickness;
    QComboBox* comboBoxSurfaceStyle;
    QFrame* mGroupOther;
    QLabel* mLabelOther;
    QFrame* line2_2_2;
    QToolButton* buttonLabelColor;
    QToolButton* buttonLabelFont;
    QFrame* line2_2_2_2;
    QCheckBox* checkBoxGStateHiddenParts;
    QCheckBox* checkBoxLock;

    void languageChange() override;

protected:
    QGridLayout* StyleBoxUILayout;

private:
    // A group heading: a short line, the label and a long line, in a frame across the grid.
    QFrame* addHeading(int row, const char* frameName, const char* firstLine, const char* labelName,
                       const char* secondLine, QLabel** label, QFrame** lastLine = nullptr);
    QToolButton* addColorButton(const char* name, int row);
    QComboBox* addCombo(const char* name, int row, int column, int span);
};

#endif
