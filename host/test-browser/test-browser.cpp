/*
 * Plays the browser's side of the plug-in interface for a library loaded at run time. The
 * constructor hands the library a table of callbacks and gets the plug-in's own function table
 * back, through which instances are then created, placed, fed and destroyed. The callbacks are
 * plain functions without an object, so they reach the shared identifiers and scripting objects
 * through the static active pointer, which allows for one Browser at a time. Addresses the plug-in
 * asks for are only queued in its instance; the caller decides whether to stream them. Placing,
 * streaming, events and script calls run Qt's event loop before they return, so their effects can
 * be looked at directly afterwards.
 */
#include "test-browser.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace testbrowser {

Browser* Browser::active = nullptr;

namespace {

// The NPP is the address of the instance's first member and so of the instance itself, which
// create() asserts. Its ndata would not do for this, as a plug-in keeps its own pointer there.
Instance* instanceOf(NPP npp)
{
    return reinterpret_cast<Instance*>(npp);
}

// Mesa's software driver, kept loaded: unloaded at the end of a process, it takes with it the
// only pointers to blocks it still holds, and the leak check would blame them.
[[maybe_unused]] const bool kDriverKept = dlopen(TIVRA_SOFTWARE_GL_DRIVER, RTLD_NOW | RTLD_NODELETE) != nullptr;

// The answer of the table's entries for services this browser does not offer, such as posting or
// streams made by the plug-in.
NPError unsupported()
{
    return NPERR_GENERIC_ERROR;
}

} // namespace

Browser::Browser(const QString& path, const QString& applicationFolder, int minor)
    : minorVersion(minor)
{
    // Set before the library is called, since the plug-in may use the callbacks while it
    // initialises.
    active = this;
    // RTLD_NOW makes an unresolved function fail here, with its name in dlerror(), instead of at
    // its first call in the middle of a test.
    library = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        throw std::runtime_error(dlerror());
    symbol<nplugin_setApplicationDirFunc>("nplugin_setApplicationDir")(applicationFolder.toStdWString().c_str());
    // The table lives no longer than this constructor, so the plug-in has to copy it. A failed
    // NP_Initialize does not throw: its answer is kept for initializeAnswer().
    NPNetscapeFuncs table = browserTable();
    initialized = symbol<NP_InitializeFunc>("NP_Initialize")(&table);
    symbol<NP_GetEntryPointsFunc>("NP_GetEntryPoints")(&functions);
}

Browser::~Browser()
{
    // destroy() takes the instance out of the list, which ends the loop; the newest goes first.
    // All of them have to go before NP_Shutdown, and active stays set until the end because
    // objects released on the way are still looked up through it.
    while (!instances.empty())
        destroy(instances.back().get());
    symbol<NP_ShutdownFunc>("NP_Shutdown")();
    processEvents();
    // The library stays loaded: Qt keeps its meta objects and the engine its classes for the
    // process's life.
    active = nullptr;
}

void* Browser::lookup(const char* name) const
{
    void* found = dlsym(library, name);
    if (!found)
        throw std::runtime_error(std::string("no ") + name);
    return found;
}

NPNetscapeFuncs Browser::browserTable()
{
    // Entries not set below stay null.
    NPNetscapeFuncs table{};
    table.size = sizeof(NPNetscapeFuncs);
    // The high byte is the major version and the low byte the minor: 14 gives 0x000E, version
    // 0.14.
    table.version = std::uint16_t(minorVersion);
    table.geturl = getURL;
    table.posturl = [](NPP, const char*, const char*, std::uint32_t, const char*, NPBool) { return unsupported(); };
    table.requestread = [](NPStream*, NPByteRange*) { return unsupported(); };
    table.newstream = [](NPP, NPMIMEType, const char*, NPStream**) { return unsupported(); };
    table.write = [](NPP, NPStream*, std::int32_t, void*) { return std::int32_t(-1); };
    table.destroystream = [](NPP, NPStream*, NPReason) { return NPError(NPERR_NO_ERROR); };
    table.status = [](NPP, const char*) {};
    table.uagent = userAgent;
    // Memory passes between both sides through malloc and free, so what the plug-in allocates here
    // can be freed by releaseVariant(), and the names copied below by the plug-in through memfree.
    table.memalloc = [](std::uint32_t size) { return std::malloc(size); };
    table.memfree = [](void* pointer) { std::free(pointer); };
    table.memflush = [](std::uint32_t) { return std::uint32_t(0); };
    table.reloadplugins = [](NPBool) {};
    table.getJavaEnv = []() -> void* { return nullptr; };
    table.getJavaPeer = [](NPP) -> void* { return nullptr; };
    // The plug-in's notify data is dropped; the address is queued as for geturl.
    table.geturlnotify = [](NPP npp, const char* url, const char* window, void*) { return getURL(npp, url, window); };
    table.posturlnotify = [](NPP, const char*, const char*, std::uint32_t, const char*, NPBool, void*) {
        return unsupported();
    };
    table.getvalue = [](NPP, NPNVariable, void*) { return unsupported(); };
    table.setvalue = [](NPP, NPPVariable, void*) { return unsupported(); };
    table.invalidaterect = [](NPP, NPRect*) {};
    table.invalidateregion = [](NPP, void*) {};
    table.forceredraw = [](NPP) {};
    table.getstringidentifier = stringIdentifier;
    table.getstringidentifiers = [](const NPUTF8** names, std::int32_t count, NPIdentifier* out) {
        for (std::int32_t i = 0; i < count; ++i)
            out[i] = stringIdentifier(names[i]);
    };
    // Numbers are kept as their decimal text: 7 and "7" are the same identifier, it counts as a
    // string, and intfromidentifier reads the 7 back. A name that is no number reads as 0.
    table.getintidentifier = [](std::int32_t value) { return stringIdentifier(std::to_string(value).c_str()); };
    table.identifierisstring = [](NPIdentifier) { return true; };
    table.utf8fromidentifier = [](NPIdentifier identifier) {
        const auto* name = static_cast<const std::string*>(identifier);
        // One byte more than the name for its terminating zero: "zoom" takes 5.
        auto* copy = static_cast<NPUTF8*>(std::malloc(name->size() + 1));
        std::memcpy(copy, name->c_str(), name->size() + 1);
        return copy;
    };
    table.intfromidentifier = [](NPIdentifier identifier) {
        return std::int32_t(std::atoi(static_cast<const std::string*>(identifier)->c_str()));
    };
    table.createobject = createObject;
    table.retainobject = retainObject;
    table.releaseobject = releaseObject;
    table.invoke = [](NPP, NPObject* object, NPIdentifier name, const NPVariant* args, std::uint32_t count,
                      NPVariant* result) { return object->_class->invoke(object, name, args, count, result); };
    table.invokeDefault = [](NPP, NPObject*, const NPVariant*, std::uint32_t, NPVariant*) { return false; };
    table.evaluate = [](NPP, NPObject*, NPString*, NPVariant*) { return false; };
    table.getproperty = [](NPP, NPObject* object, NPIdentifier name, NPVariant* result) {
        return object->_class->getProperty(object, name, result);
    };
    table.setproperty = [](NPP, NPObject* object, NPIdentifier name, const NPVariant* value) {
        return object->_class->setProperty(object, name, value);
    };
    table.removeproperty = [](NPP, NPObject*, NPIdentifier) { return false; };
    table.hasproperty = [](NPP, NPObject* object, NPIdentifier name) {
        return object->_class->hasProperty(object, name);
    };
    table.hasmethod = [](NPP, NPObject* object, NPIdentifier name) { return object->_class->hasMethod(object, name); };
    table.releasevariantvalue = releaseVariant;
    table.setexception = [](NPObject*, const NPUTF8*) {};
    return table;
}

NPError Browser::getURL(NPP npp, const char* url, const char*)
{
    if (!npp || !url)
        return NPERR_INVALID_INSTANCE_ERROR;
    // Copies the address, so the plug-in's buffer need not outlast the call. Nothing is streamed
    // from inside the plug-in's own call.
    instanceOf(npp)->requested.append(QByteArray(url));
    return NPERR_NO_ERROR;
}

const char* Browser::userAgent(NPP)
{
    return "TivraTestBrowser/1.0";
}

NPObject* Browser::createObject(NPP npp, NPClass* aClass)
{
    // A class without an allocate function gets a plain NPObject.
    NPObject* object = aClass->allocate ? aClass->allocate(npp, aClass) : new NPObject{};
    if (!object)
        return nullptr;
    object->_class = aClass;
    // The first reference belongs to whoever asked for the object.
    object->referenceCount = 1;
    active->objects.push_back(object);
    ++active->created;
    return object;
}

NPObject* Browser::retainObject(NPObject* object)
{
    if (object)
        ++object->referenceCount;
    return object;
}

void Browser::releaseObject(NPObject* object)
{
    // With two references the count drops to 1 and the object stays; the last one takes it to 0
    // and goes on below.
    if (!object || --object->referenceCount > 0)
        return;
    // Taken off the list first: deallocate may release further objects and so come back here, and
    // the pointer is invalid afterwards.
    std::erase(active->objects, object);
    if (object->_class->deallocate)
        object->_class->deallocate(object);
    else
        delete object;
}

// Gives equal names the same pointer, so identifiers can be compared by address. The strings are
// held by pointer and kept as long as the Browser, so an identifier stays valid while others are
// added.
NPIdentifier Browser::stringIdentifier(const NPUTF8* name)
{
    auto& slot = active->identifiers[name];
    if (!slot)
        slot = std::make_unique<std::string>(name);
    return slot.get();
}

void Browser::releaseVariant(NPVariant* variant)
{
    if (variant->type == NPVariantType_String)
        std::free(const_cast<NPUTF8*>(variant->value.stringValue.UTF8Characters));
    else if (variant->type == NPVariantType_Object)
        releaseObject(variant->value.objectValue);
    // A second release of the same variant then does nothing.
    variant->type = NPVariantType_Void;
}

Instance* Browser::create(const std::vector<std::pair<QByteArray, const char*>>& arguments, NPError* answer)
{
    auto instance = std::make_unique<Instance>();
    instance->npp.ndata = instance.get();
    std::vector<QByteArray> names;
    std::vector<char*> argn;
    std::vector<char*> argv;
    for (const auto& [name, value] : arguments)
        names.push_back(name);
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // data() detaches the name from the caller's copy, so the plug-in gets characters of its
        // own behind the non-const pointer.
        argn.push_back(names[i].data());
        argv.push_back(const_cast<char*>(arguments[i].second));
    }
    static char type[] = "application/tivra3d";
    // The record is the instance's, found again from the NPP's place in it.
    static_assert(offsetof(Instance, npp) == 0);
    const NPError result = functions.newp(type, &instance->npp, NP_EMBED, std::int16_t(arguments.size()), argn.data(),
                                          argv.data(), nullptr);
    if (answer)
        *answer = result;
    // Kept whatever the plug-in answered. The list holds pointers, so the NPP the plug-in
    // remembers does not move when the list grows.
    instances.push_back(std::move(instance));
    return instances.back().get();
}

NPError Browser::setWindow(Instance* instance, QWidget* window, const QRect& rect, const QRect& clip)
{
    instance->window = window;
    NPWindow npWindow{};
    npWindow.window = window ? std::uintptr_t(window->winId()) : 0;
    npWindow.x = rect.x();
    npWindow.y = rect.y();
    npWindow.width = std::uint32_t(rect.width());
    npWindow.height = std::uint32_t(rect.height());
    // The order is top, left, bottom, right, with the last two just past the edge: a clip of 400
    // by 300 at 20, 20 gives 20, 20, 320, 420. QRect's bottom() would be one less, 319.
    npWindow.clipRect = {std::uint16_t(clip.top()), std::uint16_t(clip.left()), std::uint16_t(clip.top() + clip.height()),
                         std::uint16_t(clip.left() + clip.width())};
    // Without a window the plug-in gets a null NPWindow, which takes the instance out of the one
    // it had.
    const NPError answer = functions.setwindow(&instance->npp, window ? &npWindow : nullptr);
    processEvents();
    return answer;
}

NPError Browser::destroy(Instance* instance)
{
    const NPError answer = functions.destroy(&instance->npp, nullptr);
    // Only after the plug-in's call, which still uses the NPP inside the instance. The caller's
    // pointer is invalid from here on.
    std::erase_if(instances, [instance](const auto& kept) { return kept.get() == instance; });
    processEvents();
    return answer;
}

void Browser::stream(Instance* instance, const StreamChunks& chunks)
{
    NPStream stream{};
    stream.url = chunks.url.constData();
    // An end of 0 tells the plug-in that the length is not known.
    stream.end = chunks.endKnown ? std::uint32_t(chunks.bytes.size()) : 0;
    std::uint16_t mode = NP_NORMAL;
    static char type[] = "application/tivra3d";
    // A refused stream was not opened, so it gets no destroystream either.
    if (functions.newstream(&instance->npp, type, &stream, false, &mode) != NPERR_NO_ERROR)
        return;
    std::int32_t offset = 0;
    int written = 0;
    while (offset < chunks.bytes.size()) {
        const std::int32_t ready = functions.writeready(&instance->npp, &stream);
        // The smallest of what the plug-in is ready for, the chunk size and the rest: 150000 bytes
        // in chunks of 65536 go as 65536, 65536 and 18928 if the plug-in takes them whole.
        const std::int32_t length = std::min({ready, std::int32_t(chunks.chunk), std::int32_t(chunks.bytes.size() - offset)});
        // A plug-in that is ready for nothing ends the writing, as does one that takes nothing
        // below; the loop would otherwise not end.
        if (length <= 0)
            break;
        const std::int32_t taken = functions.write(&instance->npp, &stream, offset, length,
                                                   const_cast<char*>(chunks.bytes.constData() + offset));
        if (taken <= 0)
            break;
        // The plug-in may take less than it was offered; the rest is offered again in the next
        // round.
        offset += taken;
        processEvents();
        if (chunks.afterChunk)
            chunks.afterChunk(++written);
    }
    // Also reached when the writing stopped early, and then with the same reason.
    functions.destroystream(&instance->npp, &stream, chunks.reason);
    processEvents();
}

std::int16_t Browser::event(Instance* instance, NPEvent event)
{
    const std::int16_t answer = functions.event(&instance->npp, &event);
    processEvents();
    return answer;
}

NPObject* Browser::scriptable(Instance* instance)
{
    NPObject* object = nullptr;
    if (functions.getvalue(&instance->npp, NPPVpluginScriptableNPObject, &object) != NPERR_NO_ERROR)
        return nullptr;
    return object;
}

NPIdentifier Browser::identifier(const char* name)
{
    return stringIdentifier(name);
}

bool Browser::hasMethod(NPObject* object, const char* name)
{
    return object->_class->hasMethod(object, identifier(name));
}

bool Browser::invoke(NPObject* object, const char* name, const std::vector<NPVariant>& arguments, NPVariant* result)
{
    // Goes to the object's class directly, not through the browser's table. The result is filled
    // before the events run.
    const bool answer = object->_class->invoke(object, identifier(name), arguments.data(),
                                               std::uint32_t(arguments.size()), result);
    processEvents();
    return answer;
}

bool Browser::getProperty(NPObject* object, const char* name, NPVariant* result)
{
    return object->_class->getProperty(object, identifier(name), result);
}

bool Browser::setProperty(NPObject* object, const char* name, const NPVariant& value)
{
    return object->_class->setProperty(object, identifier(name), &value);
}

void Browser::release(NPObject* object)
{
    releaseObject(object);
}

// The variant borrows the text, which must outlive it, and must not go to releaseVariant(), which
// would free it.
NPVariant Browser::string(const char* text)
{
    NPVariant value{};
    value.type = NPVariantType_String;
    value.value.stringValue = {text, std::uint32_t(std::strlen(text))};
    return value;
}

QString Browser::text(const NPVariant& value)
{
    if (value.type != NPVariantType_String)
        return {};
    // Goes by the stored length, as the characters need not end in a zero.
    return QString::fromUtf8(value.value.stringValue.UTF8Characters, qsizetype(value.value.stringValue.UTF8Length));
}

void Browser::processEvents(int milliseconds)
{
    // A loop of its own, as the browser's: windows deleted later go in it.
    QEventLoop loop;
    // With 0 milliseconds the loop ends as soon as it has come round to this timer.
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
    // Qt holds deleteLater() back until control returns to the loop level it was called at; asking
    // for these events by type carries out those due at this level now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace testbrowser
