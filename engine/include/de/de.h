/* The object engine's public interface, compiled by every engine module.
   Objects are opaque handles owned by the engine; classes are registered with a message proc
   and the size of their private record, and every message an object receives goes to the proc
   of its class, which passes what it does not handle to the proc of its base class. Ids of
   classes, messages, attributes and keys share one id space; the engine owns the ids below
   5000. */
#ifndef KX3DE_DE_H
#define KX3DE_DE_H

#include "de/de-math-kernel.h"

#define DE_EXPORT extern "C" __attribute__((visibility("default")))

typedef struct sDEObject sDEObject;

/* Answers 1 handled or true, 0 not handled or false, -1 error, or a value. */
typedef int (*DEMessageProc)(sDEObject* object, int messageId, void* data);

/* Receives objects one by one from a query. */
typedef struct sDEObjectStream {
    int (*process)(void* data, sDEObject* object);
    void* data;
} sDEObjectStream;

/* Receives wide text in pieces; length counts characters and the text need not end with a null. */
typedef struct sDEOutStream {
    void (*putString)(void* data, const wchar_t* text, int length);
    void* data;
} sDEOutStream;

/* A console message is mark(user, DEDebug, DEWarning or DEError), any number of writes, then
   mark(user, DEEnd). */
typedef struct sDEConsole {
    void (*mark)(void* user, int marker);
    void (*write)(void* user, const wchar_t* text, int length);
    void* user;
} sDEConsole;

enum DEConsoleMarker { DEDebug = 1, DEWarning = 2, DEError = 3, DEEnd = 4 };

/* Data of parse_element (1022): one value element of a tree; text may be null. */
typedef struct DEElement {
    int id;
    const wchar_t* text;
} DEElement;

/* Data of query_accept_member (1024), sent to an owner before an object becomes its member. */
typedef struct DEQueryAcceptMember {
    int classId;
} DEQueryAcceptMember;

/* Data of query_attribute_arity (1023): may the attribute hold count elements. */
typedef struct DEQueryAttributeArity {
    int count;
    int attribute;
} DEQueryAttributeArity;

constexpr int DE_C_BITMAP = 2007;
constexpr int DE_C_REF = 2123;
constexpr int DE_C_TOOLBAR = 6249;
constexpr int DE_A_OUT_POINT = 5158;
constexpr int DE_NB_MAX_VIEW_LAYERS = 10;
constexpr double DE_PICKING_DISTANCE3 = 0.3;
constexpr double DE_PICKING_LAMBDA3 = 200.0;
constexpr int DE_ANIMATION_SPEED_UNIT_CM_PER_SEC = 0;
constexpr int DE_ANIMATION_SPEED_UNIT_COUNT = 2;
constexpr int DE_DOC_REPLAY_CONSTRUCTION_ACTION_COUNT = 7;

enum DEClipboardDataType {
    DE_CLIPBOARD_TEXT = 0,
    DE_CLIPBOARD_BITMAP = 1,
    DE_CLIPBOARD_FILES = 2,
    DE_CLIPBOARD_LAYOUT = 3,
    DE_CLIPBOARD_CONSTRUCTION = 4,
    DE_CLIPBOARD_DOCUMENT = 5,
    DE_CLIPBOARD_OBJECT_ID = 6
};

/* Engine life. DEInitialize answers below 0 on failure and 1 when the engine runs (also when it
   already ran). DETerminate frees everything; a later DEInitialize starts afresh. */
DE_EXPORT int DEInitialize(const wchar_t* name, const char* libraryFolder);
DE_EXPORT void DETerminate(void);
/* The kernel's function table; null while the engine is not running. */
DE_EXPORT const DEMathKernel* DEGetMathKernelInstance(void);

/* Names. A key is bound to one id and an id to one key. */
DE_EXPORT int DESetStringIndex(const wchar_t* key, int id);
DE_EXPORT int DEGetStringIndex(const wchar_t* name, int create);
DE_EXPORT const wchar_t* DEGetString(int id);

/* Classes and messages. */
DE_EXPORT int DERegisterClass(int classId, int baseClassId, int repBytes, DEMessageProc proc);
DE_EXPORT DEMessageProc DEGetClassMessageProc(int classId);
DE_EXPORT int DEIsClassA(int classId, int baseClassId);
DE_EXPORT int DEProcessMessage(sDEObject* object, int messageId, void* data);
DE_EXPORT int DEProcessClassMessage(int classId, int messageId, void* data);

/* Objects, owners and ids. Id 0 means none; DEAssignID hands out negative ids, and positive ids
   are key ids given with DEAssignSpecificID. */
DE_EXPORT sDEObject* DECreateObject(int classId, sDEObject* owner, void* creationData);
DE_EXPORT void DEDestroyObject(sDEObject* object);
DE_EXPORT void* DEGetRep(sDEObject* object, int classId);
DE_EXPORT int DEGetClass(sDEObject* object);
DE_EXPORT int DEIsA(sDEObject* object, int classId);
DE_EXPORT sDEObject* DEGetOwner(sDEObject* object);
DE_EXPORT void DESetOwner(sDEObject* object, sDEObject* owner);
DE_EXPORT int DEGetID(sDEObject* object);
DE_EXPORT int DEAssignID(sDEObject* object);
DE_EXPORT void DEAssignSpecificID(sDEObject* object, int id);
DE_EXPORT sDEObject* DEGetMemberByID(sDEObject* owner, int id);
DE_EXPORT int DEGetMembersMatchingClass(sDEObject* owner, int classId, sDEObjectStream* stream);

/* State bits: one word per object, 0 for a new object; bit 1 means defined. */
DE_EXPORT int DEGetObjectStateBits(sDEObject* object, int mask);
DE_EXPORT int DECheckObjectStateBits(sDEObject* object, int mask, int value);
DE_EXPORT void DESetObjectStateBits(sDEObject* object, int mask, int value);

/* Console and assertions. DEFailsHere and DEFails answer non-zero, after reporting an error on
   the console, when the condition is 0. */
DE_EXPORT void DEGetConsole(sDEConsole* console);
DE_EXPORT int DESetConsole(const sDEConsole* console);
DE_EXPORT int DEFailsHere(int condition, const char* sourceFile, int line, const char* expression);
DE_EXPORT int DEFails(int condition);

/* Milliseconds of a monotonic clock; only differences mean anything. A time source set with
   DESetTimeSource replaces the clock (tests drive time with it); null restores the clock. */
DE_EXPORT double DEGetTimeInMS(void);
DE_EXPORT void DESetTimeSource(double (*source)(void* data), void* data);

#endif
