/*
 * Builds the widgets of the settings dialog in code and gives them their texts; the lists and
 * combos stay empty for a subclass to fill through the public members. The constructor works from
 * the outside in, because addSetting and addStylePage parent what they create to containers that
 * must already exist. Texts come last, through languageChange, which uses every label and button
 * without a null check. A change of language later runs the same method again through changeEvent.
 * Object names matter beyond debugging, since SettingsDialog looks its pages up by them.
 */
#include "dialogs/settings-dialog-ui.h"

#include "dialogs/style-box.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>

namespace {

constexpr QSize kSmallest(349, 302);
constexpr int kStripHeight = 60;
constexpr int kStyleListWidth = 75;
constexpr int kLongCombo = 12;

// An icon view of the form: icons over their texts, never dragged or dropped.
QListWidget* iconView(QWidget* parent, const char* name, QListView::Flow flow)
{
    // Icon mode defaults to freely movable items, so Static movement and the drag settings below
    // are needed to keep the items in their places. Adjust makes the view lay its items out again
    // whenever it is resized.
    auto* view = new QListWidget(parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setViewMode(QListView::IconMode);
    view->setFlow(flow);
    view->setWrapping(true);
    view->setResizeMode(QListView::Adjust);
    view->setMovement(QListView::Static);
    view->setDragDropMode(QAbstractItemView::NoDragDrop);
    view->setAcceptDrops(false);
    return view;
}

} // namespace

SettingsDialogUI::SettingsDialogUI(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(name.isEmpty() ? QStringLiteral("SettingsDialogUI") : name);
    setMinimumSize(kSmallest);
    setSizeGripEnabled(false);
    setModal(modal);

    // The layout holds the dialog at its size hint, so the user cannot resize it, but it follows
    // its contents when SettingsDialog hides rows or changes the size of a list.
    SettingsDialogUILayout = new QVBoxLayout(this);
    SettingsDialogUILayout->setObjectName(QStringLiteral("SettingsDialogUILayout"));
    SettingsDialogUILayout->setContentsMargins(0, 0, 0, 0);
    SettingsDialogUILayout->setSpacing(6);
    SettingsDialogUILayout->setSizeConstraint(QLayout::SetFixedSize);

    // With a top-to-bottom flow that wraps, a strip only one item high starts a new column after
    // each item. The icons thus run from left to right in one row and scroll sideways when they do
    // not fit.
    iconSettings = iconView(this, "iconSettings", QListView::TopToBottom);
    iconSettings->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A starting height only: SettingsDialog::createPages replaces it once the tallest item is
    // known.
    iconSettings->setFixedHeight(kStripHeight);
    iconSettings->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    iconSettings->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    SettingsDialogUILayout->addWidget(iconSettings);

    stackPages = new QStackedWidget(this);
    stackPages->setObjectName(QStringLiteral("stackPages"));

    // The page and its grid have to be assigned before the first addSetting call, which uses both
    // members.
    settingsMainPageMenu = new QWidget(stackPages);
    settingsMainPageMenu->setObjectName(QStringLiteral("settingsMainPageMenu"));
    settingsMainPageMenuLayout = new QGridLayout(settingsMainPageMenu);
    settingsMainPageMenuLayout->setObjectName(QStringLiteral("settingsMainPageMenuLayout"));
    settingsMainPageMenuLayout->setContentsMargins(11, 11, 11, 11);
    settingsMainPageMenuLayout->setSpacing(6);
    // Each call returns the combo and stores the label through its last argument, so that
    // languageChange can set the label's text later.
    comboLanguage = addSetting(0, "textLanguage", "comboLanguage", &textLanguage);
    comboLanguage->setMaxVisibleItems(kLongCombo);
    comboTemplate = addSetting(1, "textLabel1_2_2", "comboTemplate", &textLabel1_2_2);
    comboTemplate->setMaxVisibleItems(kLongCombo);
    comboPrintQuality = addSetting(2, "textLabel1_2_2_2", "comboPrintQuality", &textLabel1_2_2_2);
    comboBitmapSize = addSetting(3, "textBitmapSize", "comboBitmapSize", &textBitmapSize);
    comboPagesLayout = addSetting(4, "textPagesLayout", "comboPagesLayout", &textPagesLayout);
    comboAntialias = addSetting(5, "textAntialias", "comboAntialias", &textAntialias);
    // The stretching spacer in row 6, below the settings in rows 0 to 5, takes up spare height and
    // keeps the rows together at the top.
    settingsMainPageMenuLayout->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding), 6, 0, 1, 2);
    // The first widget put into an empty stack becomes the current one, so this page shows until
    // an icon selects another.
    stackPages->insertWidget(0, settingsMainPageMenu);

    settingsDefaultStylePageMenu = addStylePage("settingsDefaultStylePageMenu", "mIconStyle", "mStyleBox",
                                                &settingsDefaultStylePageMenuLayout, &mIconStyle, &mStyleBox);
    stackPages->insertWidget(1, settingsDefaultStylePageMenu);
    settingsHiddenStylePageMenu = addStylePage("settingsHiddenStylePageMenu", "mIconHiddenStyle", "mHiddenStyleBox",
                                               &settingsHiddenStylePageMenuLayout, &mIconHiddenStyle, &mHiddenStyleBox);
    stackPages->insertWidget(2, settingsHiddenStylePageMenu);
    SettingsDialogUILayout->addWidget(stackPages);

    layoutDialogButtons = new QHBoxLayout;
    layoutDialogButtons->setObjectName(QStringLiteral("layoutDialogButtons"));
    layoutDialogButtons->setContentsMargins(8, 8, 8, 8);
    layoutDialogButtons->setSpacing(6);
    buttonDefault = new QPushButton(this);
    buttonDefault->setObjectName(QStringLiteral("buttonDefault"));
    // Only OK takes part in default handling. With auto-default left on, this button would become
    // the one that Return presses as soon as it had the focus.
    buttonDefault->setAutoDefault(false);
    layoutDialogButtons->addWidget(buttonDefault);
    layoutDialogButtons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttonOk = new QPushButton(this);
    buttonOk->setObjectName(QStringLiteral("buttonOk"));
    buttonOk->setAutoDefault(true);
    buttonOk->setDefault(true);
    layoutDialogButtons->addWidget(buttonOk);
    buttonCancel = new QPushButton(this);
    buttonCancel->setObjectName(QStringLiteral("buttonCancel"));
    buttonCancel->setAutoDefault(false);
    layoutDialogButtons->addWidget(buttonCancel);
    SettingsDialogUILayout->addLayout(layoutDialogButtons);

    // The call is virtual, but inside a constructor it reaches this class's own version; an
    // override in a subclass does not run here.
    languageChange();
    // Both slots close the dialog and set the result that exec() returns. Storing the settings is
    // left to the caller, which acts on Accepted.
    connect(buttonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Each widget and layout has the dialog or one of its descendants as its parent, so Qt deletes
// them and nothing is freed by hand.
SettingsDialogUI::~SettingsDialogUI() = default;

// Adds one row to the general page, with the label right-aligned in column 0 and the combo in
// column 1. Rows must be distinct, or the widgets would share a cell.
QComboBox* SettingsDialogUI::addSetting(int row, const char* labelName, const char* comboName, QLabel** label)
{
    *label = new QLabel(settingsMainPageMenu);
    (*label)->setObjectName(QString::fromLatin1(labelName));
    (*label)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    settingsMainPageMenuLayout->addWidget(*label, row, 0);
    auto* combo = new QComboBox(settingsMainPageMenu);
    combo->setObjectName(QString::fromLatin1(comboName));
    combo->setEditable(false);
    // The combo is worked with the mouse and does not take the keyboard focus when it is clicked
    // or tabbed to.
    combo->setFocusPolicy(Qt::NoFocus);
    settingsMainPageMenuLayout->addWidget(combo, row, 1);
    return combo;
}

// Builds a style page and hands its layout, list and box back through the last three arguments, so
// one method serves both the default and the hidden styles. The caller still has to insert the
// page into the stack.
QWidget* SettingsDialogUI::addStylePage(const char* pageName, const char* listName, const char* boxName,
                                        QGridLayout** layout, QListWidget** list, deqt::StyleBox** box)
{
    // The list fills both rows of column 0, and the style box takes cell (0, 1). The spacers in
    // (1, 1) and (0, 2) absorb spare height and width, which keeps the box at the top beside the
    // list.
    auto* page = new QWidget(stackPages);
    page->setObjectName(QString::fromLatin1(pageName));
    *layout = new QGridLayout(page);
    (*layout)->setObjectName(QString::fromLatin1(pageName) + QStringLiteral("Layout"));
    (*layout)->setContentsMargins(0, 0, 0, 0);
    (*layout)->setSpacing(6);
    *list = iconView(page, listName, QListView::LeftToRight);
    (*list)->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    (*list)->setFixedWidth(kStyleListWidth);
    (*list)->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    (*layout)->addWidget(*list, 0, 0, 2, 1);
    *box = new deqt::StyleBox(page, QString::fromLatin1(boxName), Qt::WindowFlags());
    (*layout)->addWidget(*box, 0, 1);
    (*layout)->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 1);
    (*layout)->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);
    return page;
}

// Sets every translated text of the form, and may run any number of times. The arguments are keys
// rather than English texts, so a key without a translation appears on screen as it is.
void SettingsDialogUI::languageChange()
{
    setWindowTitle(tr("settings_dialog_title_string"));
    textLanguage->setText(tr("settings_language_string"));
    textLabel1_2_2->setText(tr("settings_template_string"));
    textLabel1_2_2_2->setText(tr("settings_print_quality_string"));
    textBitmapSize->setText(tr("settings_bitmap_size_string"));
    textPagesLayout->setText(tr("settings_pages_layout_string"));
    textAntialias->setText(tr("settings_antialias_string"));
    buttonDefault->setText(tr("default_button_string"));
    buttonOk->setText(tr("ok_button_string"));
    buttonCancel->setText(tr("cancel_button_string"));
}

void SettingsDialogUI::changeEvent(QEvent* event)
{
    // Qt sends this event to widgets when a translator is installed or removed. Texts set earlier
    // do not change by themselves and have to be fetched again.
    if (event->type() == QEvent::LanguageChange)
        languageChange();
    // The base class gets every event, including the one handled above.
    QDialog::changeEvent(event);
}
