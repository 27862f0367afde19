// The template selection dialog, engine class template_selection_dialog: lists the templates of
// the folder the settings name ("*.kx3", by name ignoring case, under their localised names),
// shows a framed preview of the highlighted one and hands back the chosen file's path. The last
// template chosen is the one preselected for the rest of the run.
#ifndef KX3DE_INTERFACE_QT_TEMPLATE_SELECTION_DIALOG_H
#define KX3DE_INTERFACE_QT_TEMPLATE_SELECTION_DIALOG_H

#include "dialogs/template-selection-dialog-ui.h"

#include "de/de-records.h"

#include <QList>
#include <QPixmap>
#include <QString>

namespace deqt {

// One template. Its first two fields play the roles of a ChoiceItem's: the name is the value
// stored as the default template, the text the label shown.
struct TemplateItem {
    QString name;
    QString text;
    QString path;
    // Framed; null until it was loaded once.
    QPixmap preview;
};

// The name of the template to preselect; empty until the settings or the user name one.
extern QString globalDefaultTemplate;

class TemplateSelectionDialog : public TemplateSelectionDialogUI {
    Q_OBJECT

public:
    static bool registerDEClass();
    static int deClassProc(sDEObject* object, int messageId, void* data);
    // The templates of the folder that the settings object's "app_settings/template_directory"
    // names; no file is opened.
    static QList<TemplateItem> getAvailableTemplates(sDEObject* settings);

    TemplateSelectionDialog(sDEObject* object, QWidget* parent);
    ~TemplateSelectionDialog() override;

    int process(int messageId, void* data);

public slots:
    void itemHighlighted(int index);
    // The form empties the list: the templates are listed again, the current one kept.
    void languageChange() override;

private:
    int runModalDialog(const DETemplateSelectionData* data);
    void fillList();
    void showTemplates(int current);

    sDEObject* mObject;
    QList<TemplateItem> mTemplates;
    QString mChosenPath;
};

} // namespace deqt

#endif
