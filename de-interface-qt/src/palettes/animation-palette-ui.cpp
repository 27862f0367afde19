/*
 * Builds the animation palette's form in a grid of fixed size and sets its translated texts. The
 * constructor makes and names the widgets, then calls languageChange, then sizes the window.
 * Nothing is connected or read from a document here, so the form does nothing until a derived
 * class drives it.
 */
#include "palettes/animation-palette-ui.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

AnimationPaletteUI::AnimationPaletteUI(QWidget* parent, const QString& name, Qt::WindowFlags flags)
    : deqt::PaletteWidget(parent)
{
    setWindowFlags(flags);
    setObjectName(name.isEmpty() ? QStringLiteral("AnimationPaletteUI") : name);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);

    AnimationPaletteUILayout = new QGridLayout(this);
    AnimationPaletteUILayout->setObjectName(QStringLiteral("AnimationPaletteUILayout"));
    AnimationPaletteUILayout->setContentsMargins(5, 5, 5, 5);
    AnimationPaletteUILayout->setSpacing(6);
    // The window follows the layout's size hint and the user cannot resize it.
    AnimationPaletteUILayout->setSizeConstraint(QLayout::SetFixedSize);

    // Both buttons land in cell 0, 0, one over the other, so a user of the form has to keep one of
    // them hidden.
    auto button = [this](const char* name) {
        auto* b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setFixedSize(125, 25);
        b->setFlat(false);
        AnimationPaletteUILayout->addWidget(b, 0, 0);
        return b;
    };
    pushButtonStartAnimation = button("pushButtonStartAnimation");
    pushButtonStopAnimation = button("pushButtonStopAnimation");

    checkBoxObjectAnimationFrozenState = new QCheckBox(this);
    checkBoxObjectAnimationFrozenState->setObjectName(QStringLiteral("checkBoxObjectAnimationFrozenState"));
    AnimationPaletteUILayout->addWidget(checkBoxObjectAnimationFrozenState, 1, 0);

    sliderObjectAnimationSpeed = new QSlider(Qt::Horizontal, this);
    sliderObjectAnimationSpeed->setObjectName(QStringLiteral("sliderObjectAnimationSpeed"));
    sliderObjectAnimationSpeed->setFixedSize(180, 26);
    sliderObjectAnimationSpeed->setFocusPolicy(Qt::NoFocus);
    sliderObjectAnimationSpeed->setTickPosition(QSlider::TicksBelow);
    AnimationPaletteUILayout->addWidget(sliderObjectAnimationSpeed, 2, 0);

    labelSpeedValue = new QLabel(this);
    labelSpeedValue->setObjectName(QStringLiteral("labelSpeedValue"));
    labelSpeedValue->setFixedSize(62, 16);
    labelSpeedValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    AnimationPaletteUILayout->addWidget(labelSpeedValue, 2, 2);

    // Holds column 2 at 74 pixels or more, 12 beyond the label's initial width.
    AnimationPaletteUILayout->addItem(new QSpacerItem(74, 0), 0, 2);

    // A virtual call in a constructor runs this class's version, not a derived override. The texts
    // must be in place before the size hint is read.
    languageChange();
    resize(QSize(270, 110).expandedTo(minimumSizeHint()));
}

// The speed label is left out, as its text depends on the value shown.
void AnimationPaletteUI::languageChange()
{
    setWindowTitle(tr("view_animation_palette_menu_string"));
    pushButtonStartAnimation->setText(tr("document_start_animation_menu_string"));
    pushButtonStopAnimation->setText(tr("document_stop_animation_menu_string"));
    checkBoxObjectAnimationFrozenState->setText(tr("document_object_frozen_menu_string"));
    sliderObjectAnimationSpeed->setToolTip(tr("view_animation_palette_speed_string"));
}
