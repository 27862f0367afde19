// A browser for testing the plug-in: it loads an edition's library from the build folder, gives
// it a function table of the chosen minor version, embeds instances in its own windows, serves
// the streams the plug-in asks for in chunks, keeps identifiers and scripting objects, and drives
// scripts, events and printing. Qt's event loop runs between the calls, as a browser's would.
#ifndef TIVRA_TEST_BROWSER_H
#define TIVRA_TEST_BROWSER_H

#include "npapi/npapi.h"

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QWidget;

namespace testbrowser {

struct Instance {
    NPP_t npp{};
    QWidget* window = nullptr;
    // Addresses the plug-in asked for with NPN_GetURL, in order.
    QList<QByteArray> requested;
};

struct StreamChunks {
    QByteArray bytes;
    int chunk = 64 * 1024;
    // Tell the plug-in the stream's length up front.
    bool endKnown = true;
    NPReason reason = NPRES_DONE;
    QByteArray url = "http://example.org/document.kx3";
    // Called after each chunk written, with its number from 1.
    std::function<void(int)> afterChunk = {};
};

class Browser {
public:
    // Loads the library at path and initialises it with a table of version 0.minor, with the
    // application folder (the build folder: bin/, lib/ and the data files) as its directory.
    Browser(const QString& path, const QString& applicationFolder, int minor = 14);
    ~Browser();
    Browser(const Browser&) = delete;
    Browser& operator=(const Browser&) = delete;

    static Browser* current() { return active; }

    NPError initializeAnswer() const { return initialized; }
    const NPPluginFuncs& plugin() const { return functions; }
    int minor() const { return minorVersion; }
    template <typename F> F symbol(const char* name) const { return reinterpret_cast<F>(lookup(name)); }

    // A new instance with the embed arguments (a null value for a name without one), not yet in
    // a window.
    Instance* create(const std::vector<std::pair<QByteArray, const char*>>& arguments, NPError* answer = nullptr);
    // Places the instance at rect in window, with the part clip in view (window coordinates).
    NPError setWindow(Instance* instance, QWidget* window, const QRect& rect, const QRect& clip);
    NPError destroy(Instance* instance);
    // Streams the bytes to the instance and ends the stream; Qt's events are delivered between
    // chunks.
    void stream(Instance* instance, const StreamChunks& chunks);
    std::int16_t event(Instance* instance, NPEvent event);

    // The instance's scripting object, retained for the caller (null when it has none).
    NPObject* scriptable(Instance* instance);
    NPIdentifier identifier(const char* name);
    bool hasMethod(NPObject* object, const char* name);
    bool invoke(NPObject* object, const char* name, const std::vector<NPVariant>& arguments, NPVariant* result);
    bool getProperty(NPObject* object, const char* name, NPVariant* result);
    bool setProperty(NPObject* object, const char* name, const NPVariant& value);
    void release(NPObject* object);

    // Objects made through the browser's createobject and not yet deallocated.
    int liveObjects() const { return int(objects.size()); }
    int createdObjects() const { return created; }
    static std::uint32_t referencesOf(const NPObject* object) { return object->referenceCount; }

    static NPVariant string(const char* text);
    static QString text(const NPVariant& value);
    static void processEvents(int milliseconds = 0);

private:
    void* lookup(const char* name) const;
    NPNetscapeFuncs browserTable();
    static NPError getURL(NPP npp, const char* url, const char* window);
    static const char* userAgent(NPP);
    static NPObject* createObject(NPP npp, NPClass* aClass);
    static NPObject* retainObject(NPObject* object);
    static void releaseObject(NPObject* object);
    static NPIdentifier stringIdentifier(const NPUTF8* name);
    static void releaseVariant(NPVariant* variant);

    static Browser* active;
    void* library = nullptr;
    int minorVersion;
    NPError initialized = NPERR_GENERIC_ERROR;
    NPPluginFuncs functions{};
    std::vector<std::unique_ptr<Instance>> instances;
    std::map<std::string, std::unique_ptr<std::string>> identifiers;
    std::vector<NPObject*> objects;
    int created = 0;
};

} // namespace testbrowser

#endif
