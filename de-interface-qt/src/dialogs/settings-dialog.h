// The settings dialog, engine class settings_dialog: the application's preferences. Everything it
// shows comes from its owner, the settings object: its menus name the pages and the choices, its
// settings give the current values, its style members the default style of each kind of object
// and of its hidden parts, and the language folder the languages and picture sizes. Nothing is
// written until the user accepts.
#ifndef KX3DE_INTERFACE_QT_SETTINGS_DIALOG_H
#define KX3DE_INTERFACE_QT_SETTINGS_DIALOG_H

#include "dialogs/settings-dialog-ui.h"
#include "dialogs/template-selection-dialog.h"
#include "utils/widgets.h"

#include "de/de-records.h"

#include <QImage>
#include <QList>
#include <QListWidgetItem>
#include <QPixmap>
#include <QString>

#include <memory>
#include <string>

class QComboBox;
class QPainter;
class QStyleOptionViewItem;

namespace deqt {

// An item of the dialog's icon views: a picture over its text, the picture drawn dimmed on the
// highlight while the item is selected.
class KX3IconViewItem : public QListWidgetItem {
public:
    KX3IconViewItem(QListWidget* view, const QString& text, const QPixmap& pixmap);

    const QPixmap& pixmap() const { return mPixmap; }
    // The picture with every pixel's alpha lowered by 80 (not below 0), made when first needed.
    const QImage& dimmedImage();
    void paintItem(QPainter* painter, const QStyleOptionViewItem& option);

private:
    QPixmap mPixmap;
    QImage mDimmed;
};

// One entry of the two style lists: the style's key, the record being edited, and its item. The
// record's label font family points into family, the entry's own copy.
struct AttributesItem {
    QString key;
    DEGraphicAttributesInfo record{};
    QListWidgetItem* item = nullptr;
    std::shared_ptr<std::wstring> family;
};

// The combo's items are the choices' texts; the one whose key the settings hold for key becomes
// current (the last such one).
void initCombo(QComboBox* combo, sDEObject* settings, const wchar_t* key, const QList<ChoiceItem>& choices);
// One entry per element of the settings object's menu "settings" + suffix + "_style_page_menu",
// appended to styles and shown in view; suffix "_default" or "_hidden".
void setStyleMenu(sDEObject* settings, QListWidget* view, QList<AttributesItem>& styles, const QString& suffix);
// The object's key with each underscore removed and the letter after it capitalised.
QString convertDEObjectIdToQtName(sDEObject* object);

class SettingsDialog : public SettingsDialogUI {
    Q_OBJECT

public:
    struct SettingsItem {
        QListWidgetItem* item;
        QWidget* page;
    };

    static bool registerDEClass();
    static int deClassProc(sDEObject* object, int messageId, void* data);
    // The languages and the picture sizes of the folder "app_settings/language_directory" names:
    // its strings_KEY.kx3 and bitmaps_KEY.kx3 files, by name ignoring case.
    static QList<ChoiceItem> getAvailableLanguages(sDEObject* settings);
    static QList<ChoiceItem> getAvailableBitmapsSize(sDEObject* settings);

    SettingsDialog(sDEObject* object, QWidget* parent);
    ~SettingsDialog() override;

    int process(int messageId, void* data);
    // Builds the pages, the style lists and the values from the settings object; 0 without one.
    int create();
    void initContent(bool useDefaults);
    void apply();

    const QList<AttributesItem>& styles() const { return mStyles; }
    const QList<SettingsItem>& pages() const { return mPages; }

public slots:
    void currentItemChanged(QListWidgetItem* item);
    void currentStyleItemChanged(QListWidgetItem* item);
    void useDefault();
    void styleValuesChanged(const DEGraphicAttributesInfo* record);

private:
    int runModalDialog();
    void createPages(sDEObject* settings);
    StyleBox* styleBoxOf(const QListWidget* view) const;

    sDEObject* mObject;
    QList<SettingsItem> mPages;
    QList<TemplateItem> mTemplates;
    QList<ChoiceItem> mLanguages;
    QList<ChoiceItem> mPrintQualities;
    QList<ChoiceItem> mPagesLayouts;
    QList<ChoiceItem> mBitmapsSizes;
    QList<ChoiceItem> mAntialiasModes;
    QList<AttributesItem> mStyles;
};

} // namespace deqt

#endif
