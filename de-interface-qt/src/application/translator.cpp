/*
 * Answers the texts that Qt and the forms ask for with the application object's strings.
 * Installing reads a string for each row of the fixed table, files it under the row's context and,
 * where Qt 6 has another, under that one too, and only then hands the translator to Qt. From then
 * on translate() tries the source text as a string key first, then the table, then the base class.
 * The translator is a named child of the Qt application, and removal finds it by that name.
 */
#include "application/translator.h"

#include "utils/failure.h"
#include "utils/text.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QThread>

#include <new>

namespace deqt {

namespace {

// One row says that the text Qt asks for in this context is answered by the application string
// under key. Both source fields must match Qt's text to the letter, ampersand included, because
// the lookup compares them exactly: "&Close" and "Close" are separate rows.
struct QtText {
    const char* context;
    const char* sourceText;
    const wchar_t* key;
};

// Qt's own texts by the contexts they were first asked in.
constexpr QtText kQtTexts[] = {
    {"QFontDialog", "&Font", L"fd_font_string"},
    {"QFontDialog", "Font st&yle", L"fd_font_style_string"},
    {"QFontDialog", "&Size", L"fd_size_string"},
    {"QFontDialog", "Effects", L"fd_effects_string"},
    {"QFontDialog", "Sample", L"fd_sample_string"},
    {"QFontDialog", "Select Font", L"fd_caption_string"},
    {"QFontDialog", "Stri&keout", L"fd_strikeout_string"},
    {"QFontDialog", "&Underline", L"fd_underline_string"},
    {"QFontDialog", "OK", L"ok_button_string"},
    {"QFontDialog", "Apply", L"apply_button_string"},
    {"QFontDialog", "Cancel", L"cancel_button_string"},
    {"QFontDialog", "Close", L"close_button_string"},
    {"QWorkspace", "&Restore", L"system_restore_menu_string"},
    {"QWorkspace", "&Move", L"system_move_menu_string"},
    {"QWorkspace", "&Size", L"system_size_menu_string"},
    {"QWorkspace", "Mi&nimize", L"system_minimize_menu_string"},
    {"QWorkspace", "Ma&ximize", L"system_maximize_menu_string"},
    {"QWorkspace", "&Close", L"system_close_menu_string"},
    {"QWorkspace", "Minimize", L"system_minimize_menu_string"},
    {"QWorkspace", "Close", L"system_close_menu_string"},
    {"QWorkspace", "Restore Down", L"system_restore_down_menu_string"},
    {"QTitleBar", "System Menu", L"system_menu_menu_string"},
    {"QTitleBar", "Restore", L"system_restore_menu_string"},
    {"QTitleBar", "Move", L"system_move_menu_string"},
    {"QTitleBar", "Size", L"system_size_menu_string"},
    {"QTitleBar", "Minimize", L"system_minimize_menu_string"},
    {"QTitleBar", "Maximize", L"system_maximize_menu_string"},
    {"QTitleBar", "Close", L"system_close_menu_string"},
    {"QMessageBox", "OK", L"ok_button_string"},
    {"QMessageBox", "Cancel", L"cancel_button_string"},
    {"QMessageBox", "&Yes", L"yes_button_string"},
    {"QMessageBox", "&No", L"no_button_string"},
    {"QMenuBar", "Preference", L"edit_preferences_menu_string"},
    {"QMenuBar", "Exit", L"file_exit_menu_string"},
    {"QTextEdit", "&Undo", L"edit_undo_menu_string"},
    {"QTextEdit", "&Redo", L"edit_redo_menu_string"},
    {"QTextEdit", "Cu&t", L"edit_cut_menu_string"},
    {"QTextEdit", "&Copy", L"edit_copy_menu_string"},
    {"QTextEdit", "&Paste", L"edit_paste_menu_string"},
    {"QTextEdit", "Clear", L"te_clear_menu_string"},
    {"QTextEdit", "Select All", L"select_all_menu_string"},
    {"QAccel", "Space", L"key_space_string"},
    {"QAccel", "Esc", L"key_escape_string"},
    {"QAccel", "Backspace", L"key_backspace_string"},
    {"QAccel", "Del", L"key_delete_string"},
    {"QAccel", "Return", L"key_return_string"},
};
// The array takes its size from its rows, so this stops the build when a row is added or lost
// without the count being changed as well.
static_assert(std::size(kQtTexts) == 46);

// Qt 6 asks the same texts in other contexts: the standard buttons of every dialog as the
// platform theme's, the window menu as the sub-window's, the text menu as the text control's and
// key names as the shortcut's.
constexpr std::pair<const char*, const char*> kQt6Contexts[] = {
    {"QFontDialog", "QPlatformTheme"}, {"QMessageBox", "QPlatformTheme"}, {"QWorkspace", "QMdiSubWindow"},
    {"QTitleBar", "QMdiSubWindow"},    {"QTextEdit", "QWidgetTextControl"}, {"QAccel", "QShortcut"},
};

// The text starts empty because the call appends to it. Callers take an empty result to mean that
// the application has no string for the key.
QString applicationString(sDEObject* application, const std::wstring& key)
{
    std::wstring text;
    de::appendStringValue(application, key.c_str(), text);
    QString converted;
    setTo(converted, text);
    return converted;
}

} // namespace

// Installing and removing both build the name here, so the two must go on agreeing on it; a
// translator given another name would not be found again.
QString KX3Translator::nameOf(sDEObject* application)
{
    // The whole address: two application objects never share a name.
    return QStringLiteral("KX3Translator%1").arg(qlonglong(reinterpret_cast<std::intptr_t>(application)));
}

void KX3Translator::installAppTranslator(sDEObject* application)
{
    // The Qt application as parent deletes the translator at the latest with itself, and it is
    // what lets removeAppTranslator() find it among the children.
    auto* translator = new (std::nothrow) KX3Translator(application, QCoreApplication::instance(), nameOf(application));
    if (DQ_FAILS(translator != nullptr, "translator!=0"))
        return;
    for (const QtText& row : kQtTexts) {
        const QString text = applicationString(application, row.key);
        // A key without a string leaves no entry, so Qt's built-in English text stays visible
        // instead of a blank label.
        if (text.isEmpty())
            continue;
        // The row's own context is kept beside the Qt 6 one. "&Undo" of QTextEdit, for example, is
        // filed under QTextEdit and again under QWidgetTextControl, while a QMenuBar row has no
        // second context and is filed once.
        translator->insert(row.context, row.sourceText, text);
        for (const auto& [context, qt6Context] : kQt6Contexts)
            if (std::string_view(row.context) == context)
                translator->insert(qt6Context, row.sourceText, text);
    }
    // The About text is not in the table because it needs editing first: the full stops at its end
    // are cut off, so "About..." is filed as "About". A string of nothing but full stops becomes
    // empty and is not filed.
    QString about = applicationString(application, L"help_about_menu_mac_string");
    about.remove(QRegularExpression(QStringLiteral("\\.*$")));
    if (!about.isEmpty())
        translator->insert("QMenuBar", "About", about);
    // This comes last because Qt announces the language change during the call, and widgets that
    // ask for their texts again must find the table filled.
    QCoreApplication::installTranslator(translator);
}

bool KX3Translator::removeAppTranslator(sDEObject* application)
{
    QCoreApplication* qtApplication = QCoreApplication::instance();
    if (!qtApplication)
        return false;
    auto* translator = qtApplication->findChild<QObject*>(nameOf(application));
    if (!translator)
        return false;
    // Taken off Qt's list while still whole, the translator is no longer asked for texts by the
    // time it is deleted.
    if (auto* installed = qobject_cast<QTranslator*>(translator))
        QCoreApplication::removeTranslator(installed);
    delete translator;
    return true;
}

KX3Translator::KX3Translator(sDEObject* application, QObject* parent, const QString& name)
    : QTranslator(parent)
    , mApplication(application)
{
    setObjectName(name);
}

KX3Translator::~KX3Translator() = default;

void KX3Translator::insert(const char* context, const char* sourceText, const QString& text)
{
    // A second text for the same context and source replaces the first. Rows of QWorkspace and
    // QTitleBar meet this way under QMdiSubWindow, as with "Minimize", where both carry the same
    // key.
    mMessages.insert_or_assign({context, sourceText}, text);
}

QString KX3Translator::translate(const char* context, const char* sourceText, const char* disambiguation,
                                 int n) const
{
    // A null source text has nothing to look up and would break the loop over its characters
    // below.
    if (!sourceText)
        return {};
    // The engine answers on its own thread only; texts asked elsewhere come from the table.
    if (QThread::currentThread() == thread()) {
        // Each byte becomes one wide character, without decoding. The cast to unsigned char keeps
        // bytes above 127 from turning negative and widening to a wrong value.
        std::wstring key;
        for (const char* c = sourceText; *c; ++c)
            key += wchar_t(static_cast<unsigned char>(*c));
        // For "ok_button_string" the application is asked for "ok_button_string_mac" and then for
        // "ok_button_string". These lookups are made at each call, so they follow a change of the
        // application's strings, while the table keeps what it read at installation.
        QString value = applicationString(mApplication, key + L"_mac");
        if (value.isEmpty())
            value = applicationString(mApplication, key);
        if (!value.isEmpty())
            return value;
    }
    // A null context is looked up as the empty one, since a std::string must not be built from a
    // null pointer.
    const auto found = mMessages.find({context ? context : "", sourceText});
    if (found != mMessages.end())
        return found->second;
    // With no translation file loaded the base class gives a null string, which makes Qt go on to
    // its next translator and in the end show the source text itself.
    return QTranslator::translate(context, sourceText, disambiguation, n);
}

} // namespace deqt
