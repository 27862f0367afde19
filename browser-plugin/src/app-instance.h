// The process-wide application instance: it starts the engine, has it load the modules, creates
// the application object and tears all of it down again when the last user of the engine goes;
// and it paces the engine's task steps from timers and events of the GUI thread, since the host's
// event loop, not the engine, decides when anything runs.
//
// Two editions share the code: the standard one loads the Qt module too and uses its windows;
// the online one brings its own window classes and paces more eagerly.
#ifndef KX3DE_BROWSER_PLUGIN_APP_INSTANCE_H
#define KX3DE_BROWSER_PLUGIN_APP_INSTANCE_H

#include "de/de.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

class QByteArray;
class QPixmap;
class QTimer;
class QWidget;

namespace tivra {

enum class Edition { standard, online };

class Tivra3Document;
class Tivra3Host;

// The engine as the instance calls it; tests put a recording engine in its place.
struct EngineCalls {
    int (*setConsole)(const sDEConsole* console);
    void (*getConsole)(sDEConsole* console);
    int (*initialize)(const wchar_t* name, const char* libraryFolder);
    int (*loadModule)(const wchar_t* name, void** handle, const char* libraryFolder);
    int (*unloadModule)(const wchar_t* name);
    int (*isClassA)(int classId, int baseClassId);
    sDEObject* (*createObject)(int classId, sDEObject* owner, void* creationData);
    void (*destroyObject)(sDEObject* object);
    int (*processMessage)(sDEObject* object, int messageId, void* data);
    int (*processClassMessage)(int classId, int messageId, void* data);
    int (*processTasks)(double budgetInMS);
    void (*terminate)();
};

const EngineCalls& realEngine();

class Tivra3Instance : public QObject {
    Q_OBJECT

public:
    static constexpr double kRefreshTimerPeriod = 20.0;
    static constexpr double kProcessTasksPeriod = 40.0;
    static constexpr double kNotifyUpdatePeriod = 50.0;
    static constexpr double kHiliteFreePointsTimerPeriod = 500.0;
    static constexpr double kProcessTasksDelay = 200.0;
    static constexpr double kUpdateTimeout = 1000.0;
    static constexpr int kUpdateEventType = 65282;

    // Process-wide settings, made before the first instance.
    static void setApplicationDir(const wchar_t* dir);
    static void setApplicationDir(const QString& dir);
    static void setEdition(Edition edition);
    static Edition edition();
    static void setEngine(const EngineCalls* engine);
    // The host's registration of the classes the modules do not bring (the application class).
    static void setClassRegistration(bool (*registerClasses)());
    // The user's languages, most preferred first, as "en-US" or "fr"; by default the system's.
    static void setPreferredLanguages(const QStringList& languages);
    static std::vector<std::wstring> modules();

    static bool createInstance();
    static void deleteInstance();
    static Tivra3Instance* instance() { return appInstance; }
    static sDEObject* application() { return mApplication; }

    static sDEObject* setupApplication();
    static void destroyApplication(sDEObject* application);
    static void processTasks(int milliseconds);

    // The plug-in's documents (built into the plug-in only). The standard edition's document
    // window is the Qt module's, embedded in parent and handed out through window; loads answer
    // null, with no window, when the text gives no document or the engine is not running.
    static sDEObject* loadDocumentFromData(const QString& text, QWidget* parent, QWidget** window);
    static sDEObject* loadDocumentFromData(const char* bytes, std::size_t length, QWidget* parent, QWidget** window);
    // Reads a local file URL only; a relative one loads nothing.
    static sDEObject* loadDocumentFromFile(const QString& url, QWidget* parent, QWidget** window);
    static sDEObject* setupDocument(sDETreeRep* tree, QWidget* parent, QWidget** window);
    static bool serializeDocument(sDEObject* document, QString& text);
    // The online edition's: the document window is its own, laid out in the host's widget.
    static Tivra3Document* loadDocumentFromData(const char* bytes, std::size_t length, Tivra3Host* host);
    static Tivra3Document* loadDocumentFromData(const QByteArray& bytes, Tivra3Host* host);
    static Tivra3Document* loadDocumentFromFile(const QString& url, Tivra3Host* host);
    static Tivra3Document* setupDocument(sDETreeRep* tree, Tivra3Host* host);
    static void destroyDocument(Tivra3Document* document);
    static bool serializeDocument(Tivra3Document* document, QByteArray& bytes);
    static bool serializeDocument(Tivra3Document* document, QString& text);
    static QPixmap loadBitmap(const QString& name);
    static QPixmap createBitmap(sDEObject* bitmap);

    explicit Tivra3Instance(sDEObject* application);
    ~Tivra3Instance() override;

    int referenceCount() const { return mReferenceCount; }
    double lastTickTime() const { return mLastTickTime; }
    int pendingCustomEvents() const { return mPendingCustomEvents; }
    QTimer* refreshTimer() const { return mRefreshTimer; }
    QTimer* hiliteTimer() const { return mHiliteTimer; }

public slots:
    void updateDynamicEngine();
    void hiliteFreePointsTimerCallback();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    bool blocked() const;
    void updateOnline();
    void updateStandard();

    static Tivra3Instance* appInstance;
    static sDEObject* mApplication;

    int mReferenceCount = 0;
    double mLastTickTime;
    int mPendingCustomEvents = 0;
    int mSavedLoopLevel;
    QTimer* mRefreshTimer;
    QTimer* mHiliteTimer;
};

} // namespace tivra

#endif
