/*
 * Turns the engine's console callbacks into coloured paragraphs of a text widget. Once
 * attach_console_window arrives, the engine holds two static procs and this window as their user
 * pointer. A marker then opens a message, strings gather in a buffer, and the end marker, or the
 * next opening marker, writes the buffer out as one paragraph. The console found at attachment is
 * remembered and handed back by the destructor.
 */
#include "application/console-window.h"

#include "ids/ids.h"
#include "registration/peer-class.h"
#include "registration/registration.h"
#include "utils/failure.h"
#include "utils/text.h"
#include "utils/widgets.h"

#include "de/de-class-registration.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

namespace deqt {

namespace {

DEMessageProc baseProc = nullptr;

struct Marker {
    int code;
    QColor colour;
    const wchar_t* prefix;
};

const Marker kMarkers[] = {
    {DEDebug, QColor(0, 0, 128), nullptr},
    {DEWarning, QColor(200, 128, 0), L"WARNING: "},
    {DEError, QColor(250, 0, 0), L"ERROR: "},
};

// The user pointer has to take part: both procs are static and so the same for every
// ConsoleWindow, and only user tells two windows apart.
bool sameConsole(const sDEConsole& a, const sDEConsole& b)
{
    return a.mark == b.mark && a.write == b.write && a.user == b.user;
}

} // namespace

bool registerConsoleWindowClass()
{
    return ConsoleWindow::registerClass();
}

bool ConsoleWindow::registerClass()
{
    return de::registerClassOnBase(id::console_window, id::window, sizeof(ConsoleWindow*), consoleWindowMessageProc,
                                   baseProc, DQ_SOURCE, __LINE__);
}

int consoleWindowMessageProc(sDEObject* object, int messageId, void* data)
{
    // A window of its own, whatever the creation data.
    auto make = [object](void*, QWidget** widget) {
        auto* window = new ConsoleWindow(object);
        *widget = window;
        return window;
    };
    return peerClassProc<ConsoleWindow>(object, id::console_window, messageId, data, make, "cw != 0");
}

ConsoleWindow::ConsoleWindow(sDEObject* object)
    : QTextEdit(nullptr)
    , mConsole{sendCommandProc, putStringProc, this}
    , mObject(object)
{
    setReadOnly(true);
    setWindowTitle(QStringLiteral("KX3 Console"));
    show();
}

ConsoleWindow::~ConsoleWindow()
{
    // The engine must not write into a window that is gone: the console it had before this one
    // comes back, unless another has been attached since.
    if (!mAttached)
        return;
    sDEConsole current{};
    DEGetConsole(&current);
    if (sameConsole(current, mConsole))
        DESetConsole(&mPrevious);
}

int ConsoleWindow::process(int messageId, void* data)
{
    switch (messageId) {
    case id::attach_console_window: {
        sDEConsole current{};
        DEGetConsole(&current);
        // Attaching a second time must not save this window as its own predecessor, or the
        // destructor would give the engine back the console that is being destroyed.
        if (!sameConsole(current, mConsole)) {
            mPrevious = current;
            mAttached = true;
        }
        return DESetConsole(&mConsole);
    }
    case id::get_child_window_creation_data: {
        auto* creation = static_cast<DEWindowCreationData*>(data);
        if (DQ_FAILS(creation != nullptr, "result != 0"))
            return -1;
        creation->parent = this;
        return 0;
    }
    case id::set_window_title:
        return setWindowCaption(this, data, DQ_SOURCE);
    default:
        return baseProc(mObject, messageId, data);
    }
}

void ConsoleWindow::sendCommandProc(void* user, int marker)
{
    static_cast<ConsoleWindow*>(user)->sendCommand(marker);
}

void ConsoleWindow::putStringProc(void* user, const wchar_t* text, int length)
{
    // The text is taken by its length, so it needs no terminator.
    if (!text || length <= 0)
        return;
    static_cast<ConsoleWindow*>(user)->putString(std::wstring(text, std::size_t(length)));
}

void ConsoleWindow::putString(const std::wstring& text)
{
    mBuffer += text;
}

void ConsoleWindow::sendCommand(int marker)
{
    // A message still open is closed first: a warning marker, the text "a" and an error marker
    // give the paragraph "WARNING: a" before the error begins. The inner call passes DEEnd, so the
    // recursion goes one level deep.
    if (marker != DEEnd && mMode != 0)
        sendCommand(DEEnd);
    for (const Marker& m : kMarkers) {
        if (m.code != marker)
            continue;
        mMode = marker;
        setTextColor(m.colour);
        if (m.prefix)
            mBuffer = m.prefix;
        return;
    }
    // Only codes missing from kMarkers get this far; the buffer becomes a paragraph and starts
    // empty for the next message.
    QString text;
    setTo(text, mBuffer);
    appendParagraph(text);
    mMode = 0;
    mBuffer.clear();
}

void ConsoleWindow::appendParagraph(const QString& text)
{
    // Diagnostics quote documents and names: the text is shown as it is, never read as markup
    // (QTextEdit::append would guess).
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat format;
    format.setForeground(textColor());
    // A new document already has one empty block. The first message takes that block over, which
    // avoids a blank line at the top.
    if (mHasParagraph)
        cursor.insertBlock(QTextBlockFormat(), format);
    else
        cursor.setBlockCharFormat(format);
    mHasParagraph = true;
    cursor.insertText(text, format);
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

} // namespace deqt
