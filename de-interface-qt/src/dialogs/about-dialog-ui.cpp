/*
 * Builds the dialog's widgets and nested layouts in code and connects the button to accept. The
 * constructor works from top to bottom, and each widget joins the layout that was made before it.
 * languageChange sets the translated texts, once at construction and again whenever the
 * application's language changes. Pictures and rich text are left for the user of the form to fill
 * in.
 */
#include "dialogs/about-dialog-ui.h"

#include "dialogs/about-dialog-text.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr QSize kSmallest(221, 234);

} // namespace

AboutDialogUI::AboutDialogUI(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(name.isEmpty() ? QStringLiteral("AboutDialogUI") : name);
    setSizeGripEnabled(false);
    setModal(modal);

    AboutDialogUILayout = new QVBoxLayout(this);
    AboutDialogUILayout->setContentsMargins(0, 0, 0, 0);
    AboutDialogUILayout->setSpacing(0);
    // Ties the window to the layout's size hint, so the user cannot resize it.
    AboutDialogUILayout->setSizeConstraint(QLayout::SetFixedSize);

    pixmapLabel2 = new QLabel(this);
    pixmapLabel2->setObjectName(QStringLiteral("pixmapLabel2"));
    // The banner stretches to the width the dialog takes, while the icon below keeps its own size.
    pixmapLabel2->setScaledContents(true);
    AboutDialogUILayout->addWidget(pixmapLabel2);

    frame3 = new QFrame(this);
    frame3->setObjectName(QStringLiteral("frame3"));
    frame3->setFrameShape(QFrame::StyledPanel);
    frame3->setFrameShadow(QFrame::Raised);
    AboutDialogUILayout->addWidget(frame3);

    frame3Layout = new QVBoxLayout(frame3);
    frame3Layout->setContentsMargins(11, 11, 11, 11);
    frame3Layout->setSpacing(6);

    // The inner layouts start without a parent and get one from addLayout. All widgets have a Qt
    // parent too, so the destructor has nothing to delete.
    layout6 = new QHBoxLayout;
    layout6->setSpacing(6);
    layout5 = new QVBoxLayout;
    layout5->setSpacing(6);
    pixmapLabel1 = new QLabel(frame3);
    pixmapLabel1->setObjectName(QStringLiteral("pixmapLabel1"));
    pixmapLabel1->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    pixmapLabel1->setMinimumSize(10, 10);
    pixmapLabel1->setScaledContents(false);
    layout5->addWidget(pixmapLabel1);
    // Takes up the spare height under the icon, which keeps it at the top beside a longer text.
    layout5->addItem(new QSpacerItem(16, 0, QSizePolicy::Minimum, QSizePolicy::MinimumExpanding));
    layout6->addLayout(layout5);
    textLabel1 = new deqt::AboutDialogText(frame3, QStringLiteral("textLabel1"));
    textLabel1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Keeps keyboard focus out of the text, so that it can go to the button.
    textLabel1->setFocusPolicy(Qt::NoFocus);
    layout6->addWidget(textLabel1);
    frame3Layout->addLayout(layout6);

    line1 = new QFrame(frame3);
    line1->setObjectName(QStringLiteral("line1"));
    line1->setFrameShape(QFrame::HLine);
    line1->setFrameShadow(QFrame::Sunken);
    frame3Layout->addWidget(line1);

    layout2 = new QHBoxLayout;
    layout2->setSpacing(6);
    // The expanding spacer pushes the button to the right edge.
    layout2->addItem(new QSpacerItem(103, 16, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttonOk = new QPushButton(frame3);
    buttonOk->setObjectName(QStringLiteral("buttonOk"));
    buttonOk->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    buttonOk->setAutoDefault(true);
    // Enter presses this button without it being focused first.
    buttonOk->setDefault(true);
    layout2->addWidget(buttonOk);
    frame3Layout->addLayout(layout2);

    // Needs buttonOk to exist, and comes before the size is taken because the button's text counts
    // in it. Called from a constructor, the virtual call runs this class's version even for a
    // derived dialog.
    languageChange();
    resize(minimumSizeHint().expandedTo(kSmallest));
    connect(buttonOk, &QPushButton::clicked, this, &QDialog::accept);
}

AboutDialogUI::~AboutDialogUI() = default;

void AboutDialogUI::languageChange()
{
    setWindowTitle(tr("about_dialog_title_string"));
    buttonOk->setText(tr("ok_button_string"));
}

void AboutDialogUI::changeEvent(QEvent* event)
{
    // The event still goes on to the base class after the texts are renewed.
    if (event->type() == QEvent::LanguageChange)
        languageChange();
    QDialog::changeEvent(event);
}
