// Wide text in its four forms: wchar_t buffers and std::wstring hold one code point per element,
// QString holds UTF-16. A code point above U+FFFF becomes a surrogate pair and a pair becomes one
// code point again; a lone surrogate unit passes unchanged either way, and a value that is no code
// point (above U+10FFFF, or negative) becomes U+FFFD. Characters, not units, are what bounded
// copies count, so a pair is never split.
#ifndef KX3DE_INTERFACE_QT_TEXT_H
#define KX3DE_INTERFACE_QT_TEXT_H

#include "de/de.h"

#include <QString>

#include <string>
#include <string_view>

namespace deqt {

// Each answers 1 when done, 0 when nothing was done.
int setTo(QString& out, const wchar_t* text, int length);
int setTo(QString& out, const wchar_t* text);
// Appends the object's text (get_string_value) to what out holds.
int setTo(QString& out, sDEObject* stringObject);
// Bounded copies: at most size - 1 characters and a terminator.
int setTo(wchar_t* buffer, int size, const wchar_t* text);
int setTo(wchar_t* buffer, int size, const QString& text);
int setTo(QString& out, const std::wstring& text);
int setTo(std::wstring& out, const QString& text);

// The application's text for key, from the strings of object's top owner; otherwise when it has
// none (the key itself when otherwise is null), as a lookup by key in the string files answers.
QString localizedString(sDEObject* object, const wchar_t* key, const QString& otherwise = QString());

// One message of the engine console under marker (DEDebug, DEWarning, DEError); nothing when no
// console is installed.
void writeConsoleLine(int marker, std::wstring_view text);

// Characters before the terminator; 0 for null.
int w_strlen(const wchar_t* text);
bool isBigEndian();

// Appends one character as one or two UTF-16 units.
void appendCharacter(QString& out, wchar_t character);
// The character that starts at unit index of text, and how many units it takes (1 or 2); index
// must be inside the text.
wchar_t characterAt(const QString& text, qsizetype index, int* units);

// The text out-stream into a QString: each piece the engine writes is appended, converted as
// above. The adapter must outlive the call its stream is handed to.
class DEOutStreamToQString {
public:
    explicit DEOutStreamToQString(QString& target)
        : target_(&target)
    {
    }

    sDEOutStream stream() { return {putString, this}; }

private:
    static void putString(void* data, const wchar_t* text, int length);

    QString* target_;
};

} // namespace deqt

#endif
