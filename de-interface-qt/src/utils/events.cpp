/*
 * Translates Qt mouse and key events into the engine's modifier bits and key codes, and an engine
 * font record into a QFont. The functions keep no state and can be called in any order. Mouse and
 * key flags share shiftAndOption, and convertKeyEvent tries specialKey before it looks at the
 * event's text.
 */
#include "utils/events.h"

#include "utils/text.h"

#include "platform/platform.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <cmath>

namespace deqt {

namespace {

enum ModifierBit { secondaryBit = 2, shiftBit = 4, optionBit = 8 };

int shiftAndOption(Qt::KeyboardModifiers modifiers)
{
    return (modifiers.testFlag(Qt::ShiftModifier) ? shiftBit : 0)
           | (modifiers & (Qt::AltModifier | Qt::MetaModifier) ? optionBit : 0);
}

enum KeyType { noKey = -1, character = 0, returnKey = 1, escape = 2, backspace = 3, controlSpace = 4, left = 5, right = 6, deleteKey = 7 };

int specialKey(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return returnKey;
    case Qt::Key_Escape:
        return escape;
    case Qt::Key_Backspace:
        return backspace;
    case Qt::Key_Space:
        // A plain space answers noKey, so convertKeyEvent goes on and takes it as a character.
        return event.modifiers().testFlag(Qt::ControlModifier) ? controlSpace : noKey;
    case Qt::Key_Left:
        return left;
    case Qt::Key_Right:
        return right;
    case Qt::Key_Delete:
        return deleteKey;
    default:
        return noKey;
    }
}

} // namespace

int getMouseModifierFlags(const QMouseEvent* event)
{
    if (!event)
        return 0;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Both are needed: a move event has no button() of its own, and on release buttons() no longer
    // holds the released one. Control and Shift with a left click give 2 + 4 = 6.
    const bool secondary = event->button() == Qt::RightButton || event->buttons().testFlag(Qt::RightButton)
                           || modifiers.testFlag(Qt::ControlModifier);
    return (secondary ? secondaryBit : 0) | shiftAndOption(modifiers);
}

int getKeyModifierFlags(const QKeyEvent* event)
{
    // The toolkit reports a modifier key's own event with the state after it.
    return event ? shiftAndOption(event->modifiers()) : 0;
}

int convertKeyEvent(const QKeyEvent* event, DEKeyEvent* out)
{
    if (!event || !out)
        return 0;
    out->type = noKey;
    out->unicode = 0;
    if (int type = specialKey(*event); type != noKey) {
        out->type = type;
        return 1;
    }
    const QString text = event->text();
    // Control combinations arrive as text in the range 1 to 31, Ctrl+A as 1 for instance; they are
    // refused, not passed on as characters.
    const bool control = !text.isEmpty() && text.at(0).unicode() >= 1 && text.at(0).unicode() <= 31;
    if (text.isEmpty() || control || event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)
        return out->type != noKey ? 1 : 0;
    out->type = character;
    // The whole character, also when it takes a surrogate pair.
    int units = 1;
    out->unicode = static_cast<int>(characterAt(text, 0, &units));
    return 1;
}

QFont convertDEFont(const DEFontInfo* info)
{
    // Without a record, or with a size below 1, the application's default font is answered.
    if (!info || info->point < 1)
        return QFont();
    QString family;
    setTo(family, info->family);
    QFont font(family, info->point);
    // The style bits combine: 3 is bold italic, 12 underlined and struck out.
    if (info->style & 1)
        font.setBold(true);
    if (info->style & 2)
        font.setItalic(true);
    if (info->style & 8)
        font.setUnderline(true);
    if (info->style & 4)
        font.setStrikeOut(true);
    return font;
}

bool setPointSizeWhereValid(QFont& font, double size)
{
    // isfinite is needed for NaN, which is not <= 0 and would pass the second test.
    if (!std::isfinite(size) || size <= 0)
        return false;
    font.setPointSizeF(size);
    return true;
}

void getScreenResolution(const QWidget*, double* x, double* y)
{
    platform::displayPixelsPerCm(x, y);
}

} // namespace deqt
