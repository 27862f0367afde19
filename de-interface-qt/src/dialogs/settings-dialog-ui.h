// The form of the settings dialog: a strip of page icons over a stack of three pages (the
// general settings; the default style of each kind of object; the style of hidden parts), and
// Default, Cancel and OK below. Each page is named after the menu element that stands for it.
#ifndef KX3DE_INTERFACE_QT_SETTINGS_DIALOG_UI_H
#define KX3DE_INTERFACE_QT_SETTINGS_DIALOG_UI_H

#include <QDialog>

class QBoxLayout;
class QComboBox;
class QGridLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;

namespace deqt {
class StyleBox;
}

class SettingsDialogUI : public QDialog {
    Q_OBJECT

public:
    SettingsDialogUI(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags);
    ~SettingsDialogUI() override;

    QListWidget* iconSettings;
    QStackedWidget* stackPages;
    QWidget* settingsMainPageMenu;
    QLabel* textLanguage;
    QComboBox* comboLanguage;
    QLabel* textLabel1_2_2;
    QComboBox* comboTemplate;
    QLabel* textLabel1_2_2_2;
    QComboBox* comboPrintQuality;
    QLabel* textBitmapSize;
    QComboBox* comboBitmapSize;
    QLabel* textPagesLayout;
    QComboBox* comboPagesLayout;
    QLabel* textAntialias;
    QComboBox* comboAntialias;
    QWidget* settingsDefaultStylePageMenu;
    QListWidget* mIconStyle;
    deqt::StyleBox* mStyleBox;
    QWidget* settingsHiddenStylePageMenu;
    QListWidget* mIconHiddenStyle;
    deqt::StyleBox* mHiddenStyleBox;
    QPushButton* buttonDefault;
    QPushButton* buttonOk;
    QPushButton* buttonCancel;

public slots:
    virtual void languageChange();

protected:
    void changeEvent(QEvent* event) override;

    QBoxLayout* SettingsDialogUILayout;
    QGridLayout* settingsMainPageMenuLayout;
    QGridLayout* settingsDefaultStylePageMenuLayout;
    QGridLayout* settingsHiddenStylePageMenuLayout;
    QBoxLayout* layoutDialogButtons;

private:
    QComboBox* addSetting(int row, const char* labelName, const char* comboName, QLabel** label);
    QWidget* addStylePage(const char* pageName, const char* listName, const char* boxName, QGridLayout** layout,
                          QListWidget** list, deqt::StyleBox** box);
};

#endif
