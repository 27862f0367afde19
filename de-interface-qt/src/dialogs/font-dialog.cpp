/*
 * Runs the platform's font chooser on a caller's font record, either directly through the static
 * getFont or through the engine class's run_modal_dialog. The rep keeps just the parent window
 * found at creation, so there is no peer to delete. Other messages go to the window class's
 * procedure, which registration has to store before an object is made.
 */
#include "dialogs/font-dialog.h"

#include "ids/ids.h"
#include "registration/registration.h"
#include "utils/dialog-parent.h"
#include "utils/events.h"
#include "utils/failure.h"
#include "utils/text.h"

#include <QFontDialog>
#include <QWidget>

namespace deqt {

namespace {

DEMessageProc baseProc = nullptr;

struct FontDialogRep {
    QWidget* parent;
};

enum Style { bold = 1, italic = 2, strikeOut = 4, underline = 8 };

} // namespace

bool registerFontDialogClass()
{
    return FontDialog::registerDEClass();
}

bool FontDialog::registerDEClass()
{
    baseProc = DEGetClassMessageProc(id::window);
    if (DQ_FAILS(baseProc != nullptr, "baseProc != 0"))
        return false;
    return DERegisterClass(id::font_dialog, id::window, sizeof(FontDialogRep), deClassProc) > 0;
}

int FontDialog::deClassProc(sDEObject* object, int messageId, void* data)
{
    auto* rep = static_cast<FontDialogRep*>(DEGetRep(object, id::font_dialog));
    if (DQ_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    switch (messageId) {
    case de::id::create_rep: {
        if (!dialogParent(data, &rep->parent, DQ_SOURCE))
            return -1;
        // The dialog has no widget of its own for the window class to show or move.
        return baseProc(object, messageId, nullptr);
    }
    // A missing record and a cancelled dialog both answer 0 here.
    case id::run_modal_dialog:
        return getFont(static_cast<DEFontDialogData*>(data), rep->parent) != 0 ? 1 : 0;
    default:
        return baseProc(object, messageId, data);
    }
}

int FontDialog::getFont(DEFontDialogData* data, QWidget* parent)
{
    if (!data)
        return 0;
    // Borrows the caller's family buffer for the dialog's starting font; the buffer is overwritten
    // only after OK.
    const DEFontInfo current{data->family, data->pointSize, data->style};
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, convertDEFont(&current), parent);
    if (!ok)
        return 0;
    setTo(data->family, data->familySize, chosen.family());
    data->pointSize = chosen.pointSize();
    int style = 0;
    // A weight above Normal counts as bold, Medium included; a bold underlined font gives 1 | 8 =
    // 9.
    if (chosen.weight() > QFont::Normal)
        style |= bold;
    if (chosen.italic())
        style |= italic;
    if (chosen.underline())
        style |= underline;
    if (chosen.strikeOut())
        style |= strikeOut;
    data->style = style;
    return 1;
}

} // namespace deqt
