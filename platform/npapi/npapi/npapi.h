// The browser plug-in interface as this system's plug-in and its test browser use it: the entry
// points' types, the browser's table of functions, the plug-in's table, scripting objects and
// values, streams, windows, printing and event records. Records keep their fields in the order
// the interface defines; sizes are taken with sizeof. On Linux a window is a native window id,
// printing goes into a QPainter, and an event record carries its key text as UTF-8.
#ifndef KX3_NPAPI_H
#define KX3_NPAPI_H

#include <cstdint>

extern "C" {

using NPError = std::int16_t;
using NPBool = unsigned char;
using NPReason = std::int16_t;
using NPMIMEType = char*;
using NPUTF8 = char;
using NPIdentifier = void*;

enum : NPError {
    NPERR_NO_ERROR = 0,
    NPERR_GENERIC_ERROR = 1,
    NPERR_INVALID_INSTANCE_ERROR = 2,
    NPERR_INVALID_FUNCTABLE_ERROR = 3,
    NPERR_OUT_OF_MEMORY_ERROR = 5,
    NPERR_INCOMPATIBLE_VERSION_ERROR = 8,
};

enum : NPReason { NPRES_DONE = 0, NPRES_NETWORK_ERR = 1, NPRES_USER_BREAK = 2 };

enum : std::uint16_t { NP_NORMAL = 1, NP_SEEK = 2, NP_ASFILE = 3, NP_ASFILEONLY = 4 };
enum : std::uint16_t { NP_EMBED = 1, NP_FULL = 2 };

// The plug-in's side of the interface version: major in the high byte, minor in the low byte.
constexpr int NP_VERSION_MAJOR = 0;
constexpr int NP_VERSION_MINOR = 14;

enum NPPVariable {
    NPPVpluginNameString = 1,
    NPPVpluginDescriptionString = 2,
    NPPVpluginScriptableNPObject = 15,
};
using NPNVariable = int;

struct NPP_t {
    void* pdata;
    void* ndata;
};
using NPP = NPP_t*;

struct NPRect {
    std::uint16_t top;
    std::uint16_t left;
    std::uint16_t bottom;
    std::uint16_t right;
};

// window: the native id of the browser's window the instance draws in; x and y place the
// instance in it, clipRect is the part of it in view, in the window's coordinates.
struct NPWindow {
    std::uintptr_t window;
    std::int32_t x;
    std::int32_t y;
    std::uint32_t width;
    std::uint32_t height;
    NPRect clipRect;
    std::int32_t type;
};

struct NPStream {
    void* pdata;
    void* ndata;
    const char* url;
    std::uint32_t end;
    std::uint32_t lastmodified;
    void* notifyData;
    const char* headers;
};

struct NPByteRange {
    std::int32_t offset;
    std::uint32_t length;
    NPByteRange* next;
};

struct NPSavedData {
    std::int32_t len;
    void* buf;
};

// platformPrint: the QPainter the plug-in prints into.
struct NPFullPrint {
    NPBool pluginPrinted;
    NPBool printOne;
    void* platformPrint;
};

struct NPEmbedPrint {
    NPWindow window;
    void* platformPrint;
};

struct NPPrint {
    std::uint16_t mode;
    union {
        NPFullPrint fullPrint;
        NPEmbedPrint embedPrint;
    } print;
};

struct NPPoint {
    std::int32_t h;
    std::int32_t v;
};

// An event as the browser hands it over: what is the kind (0 null, 1 mouse down, 2 mouse up,
// 3 key down, 4 key up, 5 auto-key, 6 update, 31 focus gained, 32 focus lost); where is the
// pointer in global coordinates; for keys, bits 8 to 15 of message hold the key code and text
// the characters typed (UTF-8, zero-terminated, or null). modifiers: 0x100 command, 0x200 shift,
// 0x800 option, 0x1000 control.
struct NPEvent {
    std::uint16_t what;
    std::uint32_t message;
    std::uint32_t when;
    NPPoint where;
    std::uint16_t modifiers;
    const char* text;
};

enum : std::uint16_t {
    NPEventNull = 0,
    NPEventMouseDown = 1,
    NPEventMouseUp = 2,
    NPEventKeyDown = 3,
    NPEventKeyUp = 4,
    NPEventAutoKey = 5,
    NPEventUpdate = 6,
    NPEventFocusGained = 31,
    NPEventFocusLost = 32,
};

enum : std::uint16_t { NPModCommand = 0x100, NPModShift = 0x200, NPModOption = 0x800, NPModControl = 0x1000 };

struct NPClass;

struct NPObject {
    NPClass* _class;
    std::uint32_t referenceCount;
};

struct NPString {
    const NPUTF8* UTF8Characters;
    std::uint32_t UTF8Length;
};

enum NPVariantType {
    NPVariantType_Void = 0,
    NPVariantType_Null = 1,
    NPVariantType_Bool = 2,
    NPVariantType_Int32 = 3,
    NPVariantType_Double = 4,
    NPVariantType_String = 5,
    NPVariantType_Object = 6,
};

struct NPVariant {
    NPVariantType type;
    union {
        bool boolValue;
        std::int32_t intValue;
        double doubleValue;
        NPString stringValue;
        NPObject* objectValue;
    } value;
};

using NPAllocateFunctionPtr = NPObject* (*)(NPP, NPClass*);
using NPDeallocateFunctionPtr = void (*)(NPObject*);
using NPInvalidateFunctionPtr = void (*)(NPObject*);
using NPHasMethodFunctionPtr = bool (*)(NPObject*, NPIdentifier);
using NPInvokeFunctionPtr = bool (*)(NPObject*, NPIdentifier, const NPVariant*, std::uint32_t, NPVariant*);
using NPInvokeDefaultFunctionPtr = bool (*)(NPObject*, const NPVariant*, std::uint32_t, NPVariant*);
using NPHasPropertyFunctionPtr = bool (*)(NPObject*, NPIdentifier);
using NPGetPropertyFunctionPtr = bool (*)(NPObject*, NPIdentifier, NPVariant*);
using NPSetPropertyFunctionPtr = bool (*)(NPObject*, NPIdentifier, const NPVariant*);
using NPRemovePropertyFunctionPtr = bool (*)(NPObject*, NPIdentifier);

constexpr std::uint32_t NP_CLASS_STRUCT_VERSION = 1;

struct NPClass {
    std::uint32_t structVersion;
    NPAllocateFunctionPtr allocate;
    NPDeallocateFunctionPtr deallocate;
    NPInvalidateFunctionPtr invalidate;
    NPHasMethodFunctionPtr hasMethod;
    NPInvokeFunctionPtr invoke;
    NPInvokeDefaultFunctionPtr invokeDefault;
    NPHasPropertyFunctionPtr hasProperty;
    NPGetPropertyFunctionPtr getProperty;
    NPSetPropertyFunctionPtr setProperty;
    NPRemovePropertyFunctionPtr removeProperty;
};

// The browser's functions, in the interface's order.
struct NPNetscapeFuncs {
    std::uint16_t size;
    std::uint16_t version;
    NPError (*geturl)(NPP, const char* url, const char* window);
    NPError (*posturl)(NPP, const char* url, const char* window, std::uint32_t len, const char* buf, NPBool file);
    NPError (*requestread)(NPStream*, NPByteRange*);
    NPError (*newstream)(NPP, NPMIMEType, const char* window, NPStream** stream);
    std::int32_t (*write)(NPP, NPStream*, std::int32_t len, void* buffer);
    NPError (*destroystream)(NPP, NPStream*, NPReason);
    void (*status)(NPP, const char* message);
    const char* (*uagent)(NPP);
    void* (*memalloc)(std::uint32_t size);
    void (*memfree)(void* ptr);
    std::uint32_t (*memflush)(std::uint32_t size);
    void (*reloadplugins)(NPBool reloadPages);
    void* (*getJavaEnv)();
    void* (*getJavaPeer)(NPP);
    NPError (*geturlnotify)(NPP, const char* url, const char* window, void* notifyData);
    NPError (*posturlnotify)(NPP, const char* url, const char* window, std::uint32_t len, const char* buf, NPBool file,
                             void* notifyData);
    NPError (*getvalue)(NPP, NPNVariable, void* value);
    NPError (*setvalue)(NPP, NPPVariable, void* value);
    void (*invalidaterect)(NPP, NPRect*);
    void (*invalidateregion)(NPP, void* region);
    void (*forceredraw)(NPP);
    NPIdentifier (*getstringidentifier)(const NPUTF8* name);
    void (*getstringidentifiers)(const NPUTF8** names, std::int32_t count, NPIdentifier* identifiers);
    NPIdentifier (*getintidentifier)(std::int32_t value);
    bool (*identifierisstring)(NPIdentifier);
    NPUTF8* (*utf8fromidentifier)(NPIdentifier);
    std::int32_t (*intfromidentifier)(NPIdentifier);
    NPObject* (*createobject)(NPP, NPClass*);
    NPObject* (*retainobject)(NPObject*);
    void (*releaseobject)(NPObject*);
    bool (*invoke)(NPP, NPObject*, NPIdentifier, const NPVariant* args, std::uint32_t count, NPVariant* result);
    bool (*invokeDefault)(NPP, NPObject*, const NPVariant* args, std::uint32_t count, NPVariant* result);
    bool (*evaluate)(NPP, NPObject*, NPString* script, NPVariant* result);
    bool (*getproperty)(NPP, NPObject*, NPIdentifier, NPVariant* result);
    bool (*setproperty)(NPP, NPObject*, NPIdentifier, const NPVariant* value);
    bool (*removeproperty)(NPP, NPObject*, NPIdentifier);
    bool (*hasproperty)(NPP, NPObject*, NPIdentifier);
    bool (*hasmethod)(NPP, NPObject*, NPIdentifier);
    void (*releasevariantvalue)(NPVariant*);
    void (*setexception)(NPObject*, const NPUTF8* message);
};

// The plug-in's functions, in the interface's order, with the applet slot before the last two.
struct NPPluginFuncs {
    std::uint16_t size;
    std::uint16_t version;
    NPError (*newp)(NPMIMEType, NPP, std::uint16_t mode, std::int16_t argc, char* argn[], char* argv[], NPSavedData*);
    NPError (*destroy)(NPP, NPSavedData** save);
    NPError (*setwindow)(NPP, NPWindow*);
    NPError (*newstream)(NPP, NPMIMEType, NPStream*, NPBool seekable, std::uint16_t* stype);
    NPError (*destroystream)(NPP, NPStream*, NPReason);
    void (*asfile)(NPP, NPStream*, const char* fname);
    std::int32_t (*writeready)(NPP, NPStream*);
    std::int32_t (*write)(NPP, NPStream*, std::int32_t offset, std::int32_t len, void* buffer);
    void (*print)(NPP, NPPrint*);
    std::int16_t (*event)(NPP, void* event);
    void (*urlnotify)(NPP, const char* url, NPReason, void* notifyData);
    void* javaClass;
    NPError (*getvalue)(NPP, NPPVariable, void* value);
    NPError (*setvalue)(NPP, NPNVariable, void* value);
};

// The library's exports, as the browser finds them with dlsym.
using NP_InitializeFunc = NPError (*)(NPNetscapeFuncs*);
using NP_GetEntryPointsFunc = NPError (*)(NPPluginFuncs*);
using NP_GetMIMEDescriptionFunc = const char* (*)();
using NP_GetValueFunc = NPError (*)(void* instance, NPPVariable, void* value);
using NP_ShutdownFunc = NPError (*)();
using nplugin_setApplicationDirFunc = void (*)(const wchar_t* dir);

} // extern "C"

#endif
