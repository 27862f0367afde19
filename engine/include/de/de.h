/* The object engine's public interface, compiled by every engine module.
   Objects are opaque handles owned by the engine; classes are registered with a message proc
   and the size of their private record, and every message an object receives goes to the proc
   of its class, which passes what it does not handle to the proc of its base class. Ids of
   classes, messages, attributes and keys share one id space; the engine owns the ids below
   5000. */
#ifndef KX3DE_DE_H
#define KX3DE_DE_H

#include "de/de-math-kernel.h"

#include <cstddef>
#include <string>
#include <string_view>

/* DE_VISIBLE exports a C++ function of the base library; DE_EXPORT an engine function with C
   linkage. */
#define DE_VISIBLE __attribute__((visibility("default")))
#define DE_EXPORT extern "C" DE_VISIBLE

/* The engine's ids by their keys: de::id::create_rep is create_rep's id. */
namespace de::id {
#define DE_ID(key, value) constexpr int key = value;
#include "de/de-ids.def"
#undef DE_ID
} // namespace de::id

/* The modules' ids by their keys, from the modules' key lists, for the engine's own constants and
   tests: de::geometry_id::point3, de::interface_id::toolbar. A module names them through its own
   id header. */
namespace de::geometry_id {
#define G3_KEY(key, value) constexpr int key = value;
#include "de/de-geometry-keys.def"
#undef G3_KEY
} // namespace de::geometry_id
namespace de::interface_id {
#define UI_KEY(key, value) constexpr int key = value;
#include "de/de-interface-keys.def"
#undef UI_KEY
} // namespace de::interface_id

typedef struct sDEObject sDEObject;
/* A set of objects; an object leaves every set when it is destroyed. */
typedef struct sDEObjectSet sDEObjectSet;
/* Handles of the clone table, of a byte stream into a file, and of the text kernel's texts and
   drawing devices. */
typedef struct sDECloneTable sDECloneTable;
typedef struct sDEByteStream sDEByteStream;
typedef struct sTKHandle sTKHandle;
typedef struct sTKRenderDevice sTKRenderDevice;
/* A layout box, defined with the other records in de-records.h. */
typedef struct DEBoxHierarchy DEBoxHierarchy;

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

/* A byte buffer of the caller's: resize(data, size) makes it hold size bytes, the ones it held
   before kept up to size, and answers where they lie, or null when it cannot. */
typedef struct sDEByteBuffer {
    char* (*resize)(void* data, std::size_t size);
    void* data;
} sDEByteBuffer;

/* A console message is mark(user, DEDebug, DEWarning or DEError), any number of writes, then
   mark(user, DEEnd). */
typedef struct sDEConsole {
    void (*mark)(void* user, int marker);
    void (*write)(void* user, const wchar_t* text, int length);
    void* user;
} sDEConsole;

enum DEConsoleMarker { DEDebug = 1, DEWarning = 2, DEError = 3, DEEnd = 4 };

/* Data of parse_element (1022): one value element of a tree; text may be null. Data of
   take_back_element (1027), sent as an undo delta leads to a state that lacks an element the
   object wrote: the element's id, text null. A class that writes the element only while its value
   is set unsets that value and answers 1; 0 leaves it as it is. */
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

/* One element of a tree: the element's id, its own text (may be null), the next sibling and the
   first child. Callers walk and relink these fields themselves. */
typedef struct sDETreeRep {
    int id;
    wchar_t* text;
    struct sDETreeRep* next;
    struct sDETreeRep* child;
} sDETreeRep;

/* A colour, one byte per channel. */
typedef struct DERGBA {
    unsigned char r, g, b, a;
} DERGBA;

/* style: 1 bold, 2 italic, 4 strike-out, 8 underline. */
typedef struct DEFontInfo {
    const wchar_t* family;
    int point;
    int style;
} DEFontInfo;

/* Answer of get_graphic_attributes (2040). Senders zero the whole record; mask tells which of the
   fields after layer the object supplied (2 size, 1 point style, 4 point colour, 16 curve width,
   8 curve style, 32 curve colour, 256 surface thickness, 128 surface style, 512 surface colours).
   Bit 1 of flags leaves the object out of the hidden-part pass. */
typedef struct DEGraphicAttributes {
    int mode;
    int mask;
    int layer;
    double size;
    int pointStyle;
    DERGBA pointColor;
    double curveWidth;
    int curveStyle;
    DERGBA curveColor;
    double surfaceThickness;
    int surfaceStyle;
    DERGBA surfaceColors[8];
    int surfaceColorCount;
    DERGBA textColor;
    DEFontInfo textFont;
    int flags;
} DEGraphicAttributes;

/* One pick of a pick vector. implicit[0] is the object made for the pick and implicit[1] the
   relation that computes it; the later slots keep further objects made on the way. */
typedef struct DEPickInfo {
    int kind;
    double depth;
    sDEObject* objects[3];
    sDEObject* implicit[5];
    int textPickResult;
    int textPickValue;
} DEPickInfo;

/* One pointer position's picks, best first, and its picking ray. The caller owns the entries. */
typedef struct DEPickVector {
    int n;
    int nMax;
    DEPickInfo* entries;
    bool hasRay;
    int pointerX, pointerY;
    double origin[3];
    double direction[3];
    double right[3];
    double up[3];
} DEPickVector;

/* Data of create_implicit_objects (2015): the pick at index of the pick vector, and the owner of
   the objects to create. */
typedef struct DECreateImplicitObjects {
    DEPickVector* pv;
    int index;
    sDEObject* owner;
} DECreateImplicitObjects;

/* Data of get_text_field (2060): the text of the field name, qualified by prefix, goes to out. */
typedef struct DEGetTextField {
    int index;
    const wchar_t* name;
    const wchar_t* prefix;
    int reserved[2];
    int precision;
    bool approx;
    bool flag2;
    sDEOutStream* out;
} DEGetTextField;
typedef DEGetTextField DETextFieldInfo;

/* Data of set_text_field (2150): the text typed for the field name. */
typedef struct DESetTextField {
    int index;
    const wchar_t* name;
    int reserved[3];
    const wchar_t* text;
} DESetTextField;
typedef DESetTextField DESetTextFieldInfo;

/* Data of get_real_field (2055): one field as a kernel real; status 0 when written, 2 when the
   object has no usable value. */
typedef struct DEGetRealField {
    const wchar_t* name;
    sMKReal* value;
    int reserved[3];
    int status;
} DEGetRealField;

/* An object's animation (get_animation_data 2031, engine_message_2131): whether it moves, its
   speed in the unit given (DE_ANIMATION_SPEED_UNIT_CM_PER_SEC), then the step state of the
   geometry module, which restart (set by engine_message_2103) starts afresh. */
typedef struct DEAnimationData {
    bool animated;
    double speed;
    int animationSpeedUnit;
    bool reverse;
    double lastStepTime;
    bool restart;
} DEAnimationData;

/* Data of engine_message_2046: where a label's anchor lies in the view. */
typedef struct DELabelPositionInfo {
    sDEObject* view;
    double x;
    double y;
} DELabelPositionInfo;

/* Data of get_bitmap_data (2032) and allocate_bitmap_data (2132): size, resolutions in pixels per
   metre, and RGBA pixels, rows from the top. */
typedef struct DEBitmapData {
    int width;
    int height;
    int hres;
    int vres;
    unsigned char* pixels;
} DEBitmapData;

constexpr int DE_C_BITMAP = de::id::bitmap;
constexpr int DE_C_REF = de::id::reference;
constexpr int DE_C_TOOLBAR = de::interface_id::toolbar;
constexpr int DE_A_OUT_POINT = de::geometry_id::out_point;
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
   already ran); it keeps the library folder for the modules. DETerminate frees everything; a
   later DEInitialize starts afresh. */
DE_EXPORT int DEInitialize(const wchar_t* name, const char* libraryFolder);
DE_EXPORT void DETerminate(void);

/* Modules. DELoadModule maps <folder>/libkx3de-<name>.so (the folder given, or DEInitialize's when
   it is null or empty), binding every symbol at once, and runs the module's InitModule once per
   engine start; the handle out, when given, receives the library's handle. It answers 0, or below
   0 when the library cannot be mapped or InitModule answers below 0; a library whose InitModule
   failed stays mapped, as classes it registered may point into it. "base" is the engine's own base
   library: its classes are the engine's, registered by DEInitialize, so it has no InitModule to
   run. DEUnloadModule unmaps a loaded module and answers 0, or below 0 for a name not loaded. */
DE_EXPORT int DELoadModule(const wchar_t* name, void** handle, const char* libraryFolder);
DE_EXPORT int DEUnloadModule(const wchar_t* name);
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
/* A number the construction replay gives an object; 0 for none. */
DE_EXPORT int DEGetReplayID(sDEObject* object);
DE_EXPORT void DESetReplayID(sDEObject* object, int replayId);

/* State bits: one word per object, 0 for a new object. The engine reads three: an object is
   defined while it has DE_STATE_DEFINED, an object with DE_STATE_LEFT_OUT is not written when its
   owner is serialised, and a relation with DE_STATE_REDEFINING is under redefinition. The modules
   agree on a fourth: an object with DE_STATE_HIDDEN, one the user did not make as such (a part a
   pick made on the way, the centre a view turns about), is neither drawn nor picked. */
enum DEStateBit { DE_STATE_DEFINED = 1, DE_STATE_HIDDEN = 256, DE_STATE_LEFT_OUT = 512, DE_STATE_REDEFINING = 4096 };
DE_EXPORT int DEGetObjectStateBits(sDEObject* object, int mask);
DE_EXPORT int DECheckObjectStateBits(sDEObject* object, int mask, int value);
DE_EXPORT void DESetObjectStateBits(sDEObject* object, int mask, int value);

/* Console and assertions. DEFailsHere and DEFails answer non-zero, after reporting an error on
   the console, when the condition is 0. DE_FAILS(condition, "text") is DEFailsHere at the place
   where it is written; the text is a literal. */
DE_EXPORT void DEGetConsole(sDEConsole* console);
DE_EXPORT int DESetConsole(const sDEConsole* console);
DE_EXPORT int DEFailsHere(int condition, const char* sourceFile, int line, const char* expression);
DE_EXPORT int DEFails(int condition);
#define DE_FAILS(condition, text) DEFailsHere((condition) ? 1 : 0, __FILE__, __LINE__, "" text)

/* Destroys the object in a later task step. */
DE_EXPORT void DEDestroyObjectLater(sDEObject* object);

/* Milliseconds of a monotonic clock; only differences mean anything. A time source set with
   DESetTimeSource replaces the clock (tests drive time with it); null restores the clock. */
DE_EXPORT double DEGetTimeInMS(void);
DE_EXPORT void DESetTimeSource(double (*source)(void* data), void* data);

/* Attributes: lists of object references kept by an object under an attribute id. A relation
   links an attribute as its input (DE_LINK_INPUT: it observes the attribute's objects and is
   scheduled when they notify) or as its output (DE_LINK_OUTPUT: it becomes their controlling
   relation). Links follow the attribute's content. A destroyed object leaves a null slot in every
   attribute that held it. */
enum DELinkKind { DE_LINK_INPUT = 1, DE_LINK_OUTPUT = 3 };
DE_EXPORT int DESetAttribute(sDEObject* object, int attributeId, int count, sDEObject** objects);
DE_EXPORT int DEGetAttributeSize(sDEObject* object, int attributeId);
DE_EXPORT sDEObject* DEGetAttributeElement(sDEObject* object, int attributeId, int index);
DE_EXPORT int DEClearAttribute(sDEObject* object, int attributeId);
DE_EXPORT void DELinkInputAttribute(sDEObject* relation, int attributeId);
DE_EXPORT void DELinkOutputAttribute(sDEObject* relation, int attributeId);
/* Null for a free object, and while its relation has DE_STATE_REDEFINING. */
DE_EXPORT sDEObject* DEGetControllingRelation(sDEObject* object);
DE_EXPORT sDEObject* DEGetRedefinedControllingRelation(sDEObject* object);
/* Every attribute element, in any object, that refers to from now refers to to; 1 on success. */
DE_EXPORT int DERedirectAllLinks(sDEObject* from, sDEObject* to);

/* Observers. DENotifyObservers schedules every relation that has the object as input and then
   sends subject_changed (1019, data: the subject) to every observer registered with
   DERegisterObserverInSubject. Registered observers are apart from the link kinds: the link
   queries below answer only inputs (DE_LINK_INPUT) and outputs and controlling relations
   (DE_LINK_OUTPUT). */
DE_EXPORT int DENotifyObservers(sDEObject* object, int flags);
DE_EXPORT void DERegisterObserverInSubject(sDEObject* observer, sDEObject* subject, int kind, int flags);
DE_EXPORT void DEUnregisterObserverInSubject(sDEObject* observer, sDEObject* subject);
DE_EXPORT void DEUnregisterObserverInAllSubjects(sDEObject* observer);
/* Subjects of an observer: with DE_LINK_INPUT a relation's inputs, with DE_LINK_OUTPUT its
   outputs. Observers of a subject: with DE_LINK_INPUT the relations that take it as input, with
   DE_LINK_OUTPUT its controlling relations. Class 0 matches any class. The queries answer the
   number of objects streamed. */
DE_EXPORT int DEGetMatchingSubjects(sDEObject* observer, int kind, int classId, sDEObjectStream* stream);
DE_EXPORT int DEGetMatchingObservers(sDEObject* subject, int kind, int classId, sDEObjectStream* stream);
DE_EXPORT sDEObject* DEGetFirstMatchingObserver(sDEObject* subject, int kind, int classId);
DE_EXPORT int DEGetSubjects(sDEObject* observer, int kind, sDEObjectStream* stream);
DE_EXPORT int DEGetObservers(sDEObject* subject, int kind, sDEObjectStream* stream);

/* Recomputation in task steps. A scheduled object gets operate (1021) in a later DEProcessTasks,
   after every pending object it depends on and at most once per call; then the engine notifies
   it, so that what depends on it is scheduled too. DEProcessTasks runs link updates and pending
   operations until they are done or the budget in milliseconds is used up (a budget of 0 or
   less runs all that is pending) and answers non-zero while work remains. Relations caught in a
   cycle of links are not operated; the console says so. */
DE_EXPORT void DEScheduleOperate(sDEObject* object);
DE_EXPORT int DEOperateScheduled(sDEObject* object);
/* 0 while the object or its controlling relation still has to operate. */
DE_EXPORT int DECheckPrimitiveSynchronized(sDEObject* object, int flags);
/* The object gets link_attributes (1001) in the next task step. */
DE_EXPORT void DEScheduleUpdateLinks(sDEObject* object);
DE_EXPORT void DEScheduleUpdateActivity(sDEObject* object);
DE_EXPORT void DEUpdatePrimitiveActivity(sDEObject* object);
DE_EXPORT int DEProcessTasks(double budgetInMS);

/* Object sets keep their objects once each, in insertion order. The inputs of a relation are the
   objects of its input attributes; the input of any other object is its controlling relation.
   With an owner, DEExtendSetToInputs adds only objects that lie within it. */
DE_EXPORT sDEObjectSet* DECreateObjectSet(void);
DE_EXPORT void DEDestroyObjectSet(sDEObjectSet* set);
/* 1 when inserted, 0 when already there, below 0 on failure. */
DE_EXPORT int DEInsertObjectInSet(sDEObjectSet* set, sDEObject* object);
DE_EXPORT int DEIsObjectInSet(sDEObjectSet* set, sDEObject* object);
DE_EXPORT int DEGetObjectsInSet(sDEObjectSet* set, sDEObjectStream* stream);
DE_EXPORT void DEExtendSetToInputs(sDEObjectSet* set, int recursive, sDEObject* owner);
DE_EXPORT void DEExtendSetToOutputs(sDEObjectSet* set);
DE_EXPORT void DEExtendSetToRelationOutputs(sDEObjectSet* set);

/* Clones. DECloneObjects copies the set's objects into owner, each with copies of its members
   (keeping their ids) and reaching owner whole, by query_accept_member, member_added and
   set_owner; a copy keeps the original's id unless owner has a member with it. References to an
   object that was copied lead to its copy, others stay; the table then holds every original and
   its copy. It answers the number of objects of the set, or below 0 with no copy left. The flags
   do not change the copy.
   DEParseAndCloneObjectElements makes each member element of a fragment's root a new member of
   owner with an id of its own; references to a member by the id the fragment gave it lead to the
   new member. The stream, when given, receives each new member. It answers as
   DEParseObjectElements does. */
DE_EXPORT sDECloneTable* DECreateCloneTable(void);
DE_EXPORT void DEDestroyCloneTable(sDECloneTable* table);
DE_EXPORT int DECloneObjects(sDEObjectSet* set, sDECloneTable* table, sDEObject* owner, int flags);
DE_EXPORT int DEParseAndCloneObjectElements(sDETreeRep* tree, sDEObject* owner, sDEObjectStream* created);

/* Undo. DESerializeObjectForUndo serialises as DESerializeObject does, except that members
   without an id are named by their place among the written members of their class, so that
   every written member has a name that the next serialisation of the document gives it too.
   DEBuildDeltaTrees compares two such trees of one object and answers 0 when they do not differ
   (no tree is made), below 0 when they are no undo serialisations of one object, and above 0
   with two trees: DEParseObjectElements of forward takes the object from the older state to the
   newer one, of back from the newer to the older. The root children of a delta are the elements
   of changed members, named by class and id; members are removed and made again with their ids;
   a value element that the state a delta leads to lacks is taken back (take_back_element). A name
   by place is read only by DEParseObjectElements, which applies deltas; the other reads take it
   for no id. The inputs stay the caller's. */
DE_EXPORT sDETreeRep* DESerializeObjectForUndo(sDEObject* document);
DE_EXPORT int DEBuildDeltaTrees(sDETreeRep* older, sDETreeRep* newer, sDETreeRep** forward, sDETreeRep** back);

/* Bytes. DEGetByteStreamToLocalFile opens a byte stream on a new file (emptied when it exists),
   null when it cannot; DEDestroyByteStreamToLocalFile closes it. Base64 has the standard alphabet
   and "=" padding; the writer writes one line, and the readers let blanks stand between characters
   but refuse any other character, padding before the end, an incomplete quadruple and bits left
   over in the last one. DECheckBase64Data answers the size the whole text decodes to, below 0 when
   it is no Base64 or the size does not fit an int (an empty text answers 0). DEReadBase64Data
   decodes up to size bytes from the cursor, moves the cursor past what it consumed and answers the
   number of bytes written, or -1 (cursor unchanged) when it meets text that is no Base64.
   DEWriteBase64Data writes the Base64 text of the bytes into the stream. */
DE_EXPORT sDEByteStream* DEGetByteStreamToLocalFile(const wchar_t* path);
DE_EXPORT void DEDestroyByteStreamToLocalFile(sDEByteStream* stream);
DE_EXPORT int DECheckBase64Data(const wchar_t* text);
DE_EXPORT int DEReadBase64Data(int size, unsigned char* bytes, const wchar_t** cursor);
DE_EXPORT void DEWriteBase64Data(const unsigned char* bytes, int length, sDEOutStream* out);

/* Trees. DEInsertTreeRepChild appends child after the parent's last child; DEDestroyTreeRep frees
   the element, its children and its following siblings. */
DE_EXPORT sDETreeRep* DECreateTreeRep(int elementId, const wchar_t* text);
DE_EXPORT void DEInsertTreeRepChild(sDETreeRep* parent, sDETreeRep* child);
DE_EXPORT void DEDestroyTreeRep(sDETreeRep* tree);

/* Objects as trees. DESerializeObject makes the tree of an object and of its members whose state
   bit 512 is clear: the element of an object has its class id and holds the engine's elements
   object_id, object_state and object_attributes and, between them, the elements that each class
   of its chain appends on serialize_elements (kept whatever the class answers). References are
   written relative to the referring object's owner, so they also reach objects outside the tree,
   such as members of the document's owner, once the tree is read into an owner of that shape.
   DEParseObject makes the object of the root element's class in owner (null: none), its members
   as DECreateObject makes them (a member its owner refuses is skipped), hands each value element
   to parse_element and sets the attributes once all objects exist; objects made start with state
   bit 512 clear, and the objects made or given attributes get link_attributes in the next task
   step. It answers null when the root cannot be made. DEParseObjectChecked also writes the status:
   DE_PARSE_PARTIAL when some element was not taken (an unknown or failed value element, a member
   that could not be made, a reference that leads nowhere, an object_id that holds more than an id
   and a label, or a name by place, an id beyond the 65536 new keys one read may bind), else
   DE_PARSE_COMPLETE.
   DEParseObjectElements applies a tree, such as a delta, to an existing object of the root's
   class: a member element whose id names a member of the same class updates it, one marked
   removed destroys it, any other makes a new member; a value element marked removed is taken
   back; an order element puts members in order.
   The objects made or given attributes get link_attributes before it returns. The stream, when
   given, receives every object an element reached that is still alive at the end. It answers
   DE_PARSE_COMPLETE or DE_PARSE_PARTIAL, and below 0 when the tree cannot apply. The flags are
   0. */
enum DEParseStatus { DE_PARSE_COMPLETE = 0, DE_PARSE_PARTIAL = 2 };
DE_EXPORT sDETreeRep* DESerializeObject(sDEObject* object);
DE_EXPORT sDEObject* DEParseObject(sDETreeRep* tree, sDEObject* owner, int flags);
DE_EXPORT sDEObject* DEParseObjectChecked(sDETreeRep* tree, sDEObject* owner, int flags, int* status);
DE_EXPORT int DEParseObjectElements(sDETreeRep* tree, sDEObject* object, sDEObjectStream* changed);

/* Trees as XML text: an element is written under the registered key of its id, with its text and
   then its children. DESerializeTreeRep writes the tree (not its root's siblings) into the stream
   in pieces, without a declaration; DESerializeTreeRepToUTF8 writes the same text as UTF-8 into
   the buffer, which it sizes once for the text as far as the tree tells, and leaves the buffer
   holding exactly the text (no null after it), or nothing when it answers 0;
   DESerializeTreeRepToLocalFile writes the line <?xml version="1.0" encoding="UTF-8"?> and a line
   feed, then the tree, as UTF-8. They answer 1 when written and 0 when not: an id without a key
   that can name an element, a tree nested deeper than a reader takes, a buffer that cannot grow,
   a file that cannot be written; the first two -1 without a stream or buffer.
   The readers take UTF-8 text (or an encoding its declaration names) and answer the tree, or null
   after reporting why on the console. A name not yet bound gets a new id. They refuse, and build
   nothing, for text that is not well-formed, a document type declaration, an entity other than
   the five predefined ones and character references, more than 64 MB, elements nested deeper
   than 256, or more than 65536 names not bound yet; a refused text binds no name.
   DEParseTreeRepFromURL reads file URLs only. */
DE_EXPORT int DESerializeTreeRep(sDETreeRep* tree, sDEOutStream* stream);
DE_EXPORT int DESerializeTreeRepToUTF8(sDETreeRep* tree, sDEByteBuffer* buffer);
DE_EXPORT int DESerializeTreeRepToLocalFile(sDETreeRep* tree, const wchar_t* path);
DE_EXPORT sDETreeRep* DEParseTreeRepFromString(const char* text, std::size_t length);
DE_EXPORT sDETreeRep* DEParseTreeRepFromLocalFile(const wchar_t* path);
DE_EXPORT sDETreeRep* DEParseTreeRepFromURL(const char* url);

/* Text parsing. Leading blanks are skipped; end, when given, receives where reading stopped (the
   start of the text when nothing was read). DEParseInt and DEParseDouble answer 1 when a number
   was read and 0 otherwise; numbers out of range or not finite are not read. DEParseBool reads
   "true" or "false" and answers 1, or -1 when there is neither. DEParseWord answers 1 when the
   text starts with the word, else 0. DESkipSpaces answers the number of blanks skipped.
   DEParseBitset reads blank-separated names of the table into bits (bit i for names[i]) and
   answers the number read, or -1 for a name not in the table. Null arguments answer -1. */
DE_EXPORT int DEParseInt(const wchar_t* text, const wchar_t** end, int* value);
DE_EXPORT int DEParseDouble(const wchar_t* text, const wchar_t** end, double* value);
DE_EXPORT int DEParseBool(const wchar_t* text, const wchar_t** end, int* value);
DE_EXPORT int DEParseWord(const wchar_t* text, const wchar_t** end, const wchar_t* word);
DE_EXPORT int DESkipSpaces(const wchar_t* text, const wchar_t** end);
DE_EXPORT int DEParseBitset(const wchar_t* text, const wchar_t** end, int count, const wchar_t* const* names, int* bits);

/* The base library, libkx3de-base. */

/* The object a reference (class 2123, through reference_target 2160) stands for, following
   references to references; null for a reference without a target. Other objects stand for
   themselves. */
DE_EXPORT sDEObject* DEDereference(sDEObject* object);
/* The outermost owner: the application object. */
DE_EXPORT sDEObject* DEGetTopOwner(sDEObject* object);
/* The element at index, dereferenced when dereference is 1; null when absent or, with a class
   other than 0, not of that class. */
DE_EXPORT sDEObject* DELookupAttributeElement(sDEObject* object, int attributeId, int index, int dereference, int classId);

/* Layout boxes. DECreateBoxHierarchy makes a box with its parent link set (null for a negative
   size), which the caller links into the parent's child or the previous box's next;
   DEDestroyBoxHierarchy frees a box, its children and its following siblings. Boxes keep their
   origin relative to their parent's; DEGetObjectBoxInHierarchy finds the first box of the object
   (a box before its children, its children before its next sibling) with its origin in the
   coordinates of the tree's top level. DEPickBox answers the innermost box under the point, with
   the point in that box's coordinates: at each level the last box that holds the point, else the
   last one that holds it within border pixels around it, so that small boxes can be caught; the
   mode is 0. */
DE_EXPORT DEBoxHierarchy* DECreateBoxHierarchy(int x, int y, int width, int height, sDEObject* object, DEBoxHierarchy* parent);
DE_EXPORT void DEDestroyBoxHierarchy(DEBoxHierarchy* tree);
DE_EXPORT bool DEGetObjectBoxInHierarchy(DEBoxHierarchy* tree, sDEObject* object, DEBoxHierarchy** box, int* x, int* y);
DE_EXPORT DEBoxHierarchy* DEPickBox(DEBoxHierarchy* tree, int x, int y, int* localX, int* localY, int mode, int border);

/* The text kernel: each function sends its arguments as a class message to text_interface
   (2162) and answers what it answers; the creating ones answer the handle or device made. */
DE_EXPORT sTKRenderDevice* TKCreateBitmapDevice(int width, int height, unsigned char* background);
DE_EXPORT sTKHandle* TKCreateText(sDEObject* owner);
DE_EXPORT int TKDestroyDevice(sTKRenderDevice* device);
DE_EXPORT int TKDestroyText(sTKHandle* handle);
DE_EXPORT int TKEditLabel(sTKHandle* handle, sDEObject* view, int element, int x, int y);
DE_EXPORT int TKEditText(sTKHandle* handle, sDEObject* view, int mode, const DEFontInfo* font, unsigned char* background);
DE_EXPORT int TKEndEdit(sTKHandle* handle, bool accept);
DE_EXPORT int TKGetBitmap(sTKRenderDevice* device, int* width, int* height, const unsigned char** pixels, unsigned char* color);
DE_EXPORT int TKGetFacetAttribute(sTKHandle* handle, int index, const wchar_t* facet, const wchar_t* attribute, sDEOutStream* out);
DE_EXPORT int TKGetLabelText(sTKHandle* handle, sDEOutStream* out);
DE_EXPORT int TKGetTextBoundingRect(sTKHandle* handle, sTKRenderDevice* device, int* width, int* height);
DE_EXPORT int TKInsertHTML(sTKHandle* handle, const wchar_t* html);
DE_EXPORT int TKInsertText(sTKHandle* handle, const wchar_t* markup);
DE_EXPORT int TKInvalidateText(sTKHandle* handle);
DE_EXPORT int TKModifyAnchorStyle(sTKHandle* handle, int anchor, int style, unsigned value);
DE_EXPORT int TKTextParse(sTKHandle* handle, const wchar_t* markup);
DE_EXPORT int TKPickTextElement(sTKHandle* handle, int x, int y, int* element, int* facet, int* anchor);
DE_EXPORT int TKRenderText(sTKHandle* handle, sTKRenderDevice* device, int x, int y, int clipX, int clipY, int clipWidth, int clipHeight, bool cursor);
DE_EXPORT int TKTextSerialize(sTKHandle* handle, sDEOutStream* out);
DE_EXPORT int TKSetFacetAttribute(sTKHandle* handle, int index, const wchar_t* facet, const wchar_t* attribute, const wchar_t* value);
DE_EXPORT int TKSetFont(sTKRenderDevice* device, const DEFontInfo* font, double zoom);
DE_EXPORT int TKSetLabelText(sTKHandle* handle, const wchar_t* text);

namespace de {

/* Appends the text of the first `string` member whose id is the key's, looked up in object and
   then in each of its owners; true when one was found. */
DE_VISIBLE bool appendStringValue(sDEObject* object, const wchar_t* key, std::wstring& text);
/* Appends the text of a `string` object; true when it is one. */
DE_VISIBLE bool appendStringValue(sDEObject* object, std::wstring& text);
/* For a relation just made for a pick: records output and relation in the pick's implicit[0] and
   implicit[1], sends the relation link_attributes and operate, and answers 1 when the output is
   defined, 0 when not, -1 on failure. */
DE_VISIBLE int operateAndCheckImplicit(sDEObject* output, sDEObject* relation, DEPickInfo* pick);
/* The same for a relation with count outputs (at most 4): they go to implicit[0] to
   implicit[count - 1] of the record's pick and the relation to implicit[count]; 1 when every
   output is defined. */
DE_VISIBLE int operateAndCheckImplicitPointSequence(int count, sDEObject** outputs, sDEObject* relation, DECreateImplicitObjects* record);
/* 1 when text, in the kernel's expression language and without variables, was evaluated into
   real; 0 when it does not compile or evaluate, -1 without a running engine or a real. */
DE_VISIBLE int evaluateExpressionToReal(const wchar_t* text, sMKReal* real);
/* value·letter^power with the count of decimals (fixed, or with an exponent from a magnitude of
   1e15 on) and the separator in place of the point; false when nothing was written (a value too
   small to show, unless forced). */
DE_VISIBLE bool appendRealMonomial(std::wstring& text, double value, int decimals, wchar_t letter, int power,
                                   bool plusSign, bool force, wchar_t decimalSeparator);
DE_VISIBLE void appendVariable(std::wstring& text, wchar_t letter);
/* letter^power: nothing for power 0, the letter alone for 1. */
DE_VISIBLE void appendVariablePower(std::wstring& text, wchar_t letter, int power);
/* The separators of the object's language, from the strings of its top owner: "." and "," by
   default. */
DE_VISIBLE wchar_t getDecimalSeparator(sDEObject* object);
DE_VISIBLE wchar_t getCoordinateSeparator(sDEObject* object);
/* 1 when a and b are the same output of equivalent constructions: their controlling relations
   are of one class and the relation of a answers are_objects_equivalent (2003) with {a, b} by
   1. `object` answers it by comparing the inputs and the places of a and b among the outputs. */
DE_VISIBLE int areOutputsEqual(sDEObject* a, sDEObject* b);

/* Replaces every argument marker "${n}" of the text with value; true when one was replaced. */
DE_VISIBLE bool setStringArg(std::wstring& text, int n, std::wstring_view value);
/* Replaces every "${n}" and "${n:q}" of the text with a placeholder that names the object by its
   id, "${id}" or "${id:q}", for the construction history to resolve; true when one was
   replaced. */
DE_VISIBLE bool setDescriptionStringArg(std::wstring& text, int n, sDEObject* object);
/* Appends what the object writes for get_text_field of the facet; true when it answered. */
DE_VISIBLE bool appendTextFacet(sDEObject* object, const wchar_t* facet, std::wstring& text);
/* Reads one element of a font (font_family, font_point, font_style) into the record: 1 read,
   0 for another element, below 0 when its text is no value. The family becomes a copy made with
   new[], and the family the record held before is released with delete[], so a record read this
   way holds null or such a copy, which its owner releases. */
DE_VISIBLE int parseFont(const DEElement* element, DEFontInfo* font);
/* Appends the three font elements to parent; 1, or below 0 when one could not be made. */
DE_VISIBLE int serializeFont(sDETreeRep* parent, const DEFontInfo* font);

/* The compiled kernel expression of an `expression` object; null when its text does not compile. */
DE_VISIBLE sMKExpression* getMKExpression(sDEObject* expression);
/* Labels are relations of class `label` (2088) beside what they label, in the same owner: the
   labelled object in in_object, the value shown live in engine_attribute_2078, the shown `text`
   (2062) in label_text. getNameLabel answers the text of the first label of the object that
   shows no other object's value; getFirstContainingLabel the text of the first label that shows
   the object's value (a real's measure label); getLabelTarget the object a text's controlling
   label shows, else the one it labels. Null when there is none. */
DE_VISIBLE sDEObject* getNameLabel(sDEObject* object);
DE_VISIBLE sDEObject* getFirstContainingLabel(sDEObject* object);
DE_VISIBLE sDEObject* getLabelTarget(sDEObject* text);
/* The text-kernel handle an object answers to get_text_handle (2061); null when it has none. */
DE_VISIBLE sTKHandle* getTextHandle(sDEObject* object);

} // namespace de

#include "de/de-records.h"

#endif
