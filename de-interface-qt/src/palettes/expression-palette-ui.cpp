/*
 * Stacks the expression line over a row with the result, a gap and the commit button, in a layout
 * that fixes the size of the form. The result is a text edit cut down to a display of one line: no
 * scroll bars, no wrapping, no typing. The constructor has to make the button before it calls
 * languageChange, which sets the button's text.
 */
#include "palettes/expression-palette-ui.h"

#include "text-kernel/kx3-line-edit.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QTextEdit>

ExpressionPaletteUI::ExpressionPaletteUI(QWidget* parent, const QString& name, Qt::WindowFlags flags)
    : deqt::PaletteWidget(parent)
{
    setWindowFlags(flags);
    setObjectName(name.isEmpty() ? QStringLiteral("ExpressionPaletteUI") : name);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);

    ExpressionPaletteUILayout = new QVBoxLayout(this);
    ExpressionPaletteUILayout->setObjectName(QStringLiteral("ExpressionPaletteUILayout"));
    ExpressionPaletteUILayout->setContentsMargins(6, 6, 6, 6);
    ExpressionPaletteUILayout->setSpacing(6);
    ExpressionPaletteUILayout->setSizeConstraint(QLayout::SetFixedSize);

    expressionEdit = new deqt::Kx3LineEdit(this, "expressionEdit");
    expressionEdit->setMinimumSize(258, 25);
    ExpressionPaletteUILayout->addWidget(expressionEdit);

    // Made without a parent: addLayout below hands the row to the outer layout, while its widgets
    // already belong to the form.
    layout1 = new QHBoxLayout;
    layout1->setObjectName(QStringLiteral("layout1"));
    layout1->setContentsMargins(0, 0, 0, 0);
    layout1->setSpacing(6);

    resultEdit = new QTextEdit(this);
    resultEdit->setObjectName(QStringLiteral("resultEdit"));
    // The result takes the width that the gap and the fixed button leave over.
    resultEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    resultEdit->setMinimumSize(128, 25);
    QFont font = resultEdit->font();
    font.setPointSize(10);
    resultEdit->setFont(font);
    resultEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    resultEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    resultEdit->setLineWrapMode(QTextEdit::NoWrap);
    resultEdit->setReadOnly(true);
    // The content is set by the program alone, so no undo history is kept.
    resultEdit->setUndoRedoEnabled(false);
    layout1->addWidget(resultEdit);
    layout1->addItem(new QSpacerItem(16, 16));

    commitButton = new QPushButton(this);
    commitButton->setObjectName(QStringLiteral("commitButton"));
    commitButton->setFixedSize(50, 25);
    commitButton->setFlat(false);
    layout1->addWidget(commitButton);
    ExpressionPaletteUILayout->addLayout(layout1);

    languageChange();
    // The line's least width of 258 and two margins of 6 make the 270 asked for here.
    resize(QSize(270, 70).expandedTo(minimumSizeHint()));
}

void ExpressionPaletteUI::languageChange()
{
    setWindowTitle(tr("view_expression_palette_menu_string"));
    commitButton->setText(tr("expression_commit_button_string"));
}
