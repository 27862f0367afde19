// The application's translator: the forms ask tr() for string keys, and Qt's own widgets for
// their built-in English texts. A source text that is a string key is answered by the
// application's string for it ("<key>_mac" first); Qt's texts are answered through a fixed table
// of (context, text) to key, read when the translator is installed. One translator per
// application object, found again by its name.
#ifndef KX3DE_INTERFACE_QT_TRANSLATOR_H
#define KX3DE_INTERFACE_QT_TRANSLATOR_H

#include "de/de.h"

#include <QString>
#include <QTranslator>

#include <map>
#include <string>
#include <utility>

namespace deqt {

class KX3Translator : public QTranslator {
    Q_OBJECT

public:
    static void installAppTranslator(sDEObject* application);
    // Removes and deletes the first translator of the application found; without one, nothing.
    // True when there was one.
    static bool removeAppTranslator(sDEObject* application);
    // "KX3Translator" and the application object's address as a signed decimal number.
    static QString nameOf(sDEObject* application);

    KX3Translator(sDEObject* application, QObject* parent, const QString& name);
    ~KX3Translator() override;

    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    // Never empty: installing it tells every widget that the language changed.
    bool isEmpty() const override { return false; }

    // Answers sourceText in the context with text from now on.
    void insert(const char* context, const char* sourceText, const QString& text);

private:
    sDEObject* mApplication;
    std::map<std::pair<std::string, std::string>, QString> mMessages;
};

} // namespace deqt

#endif
