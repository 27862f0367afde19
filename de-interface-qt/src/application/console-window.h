// The console window, engine class console_window: a read-only text window that, once attached,
// is the engine's console. Each message the engine opens with a marker and closes with the end
// marker becomes one paragraph in the colour of its kind, warnings and errors after their prefix.
#ifndef KX3DE_INTERFACE_QT_CONSOLE_WINDOW_H
#define KX3DE_INTERFACE_QT_CONSOLE_WINDOW_H

#include "de/de.h"

#include <QTextEdit>

#include <string>

namespace deqt {

class ConsoleWindow : public QTextEdit {
    Q_OBJECT

public:
    static bool registerClass();

    explicit ConsoleWindow(sDEObject* object);
    ~ConsoleWindow() override;

    int process(int messageId, void* data);

    static void sendCommandProc(void* user, int marker);
    static void putStringProc(void* user, const wchar_t* text, int length);
    void putString(const std::wstring& text);
    void sendCommand(int marker);

private:
    void appendParagraph(const QString& text);

    sDEConsole mConsole;
    sDEObject* mObject;
    // 0 no message open, else the marker that opened it.
    int mMode = 0;
    std::wstring mBuffer;
    // The console the engine had when this window was attached, given back when it goes.
    sDEConsole mPrevious{};
    bool mAttached = false;
    bool mHasParagraph = false;
};

int consoleWindowMessageProc(sDEObject* object, int messageId, void* data);

} // namespace deqt

#endif
