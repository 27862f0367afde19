// The classes the engine registers itself: the root `object` and the engine classes that
// modules derive from or create.
#ifndef KX3DE_ENGINE_CLASSES_H
#define KX3DE_ENGINE_CLASSES_H

#include "class-registry.h"

namespace de {

// The proc of `object` (1020), where every proc chain ends.
int objectMessageProc(sDEObject* object, int messageId, void* data);

// The proc of `label` (2088), base of the label classes.
int labelMessageProc(sDEObject* object, int messageId, void* data);
// Where a label shows its text (`text`, 2062): at the anchor, or by its offset alone for null.
void placeText(sDEObject* text, const double* anchor);

// What a class with behaviour of its own registers: its proc and the size of its rep.
struct ClassBehaviour {
    DEMessageProc proc;
    std::size_t repBytes;
};

extern const ClassBehaviour animationClass;
extern const ClassBehaviour bitmapClass;
extern const ClassBehaviour colorClass;
extern const ClassBehaviour defaultLabelClass;
extern const ClassBehaviour engineClass2161;
extern const ClassBehaviour geometricObjectClass;
extern const ClassBehaviour labelClass;
extern const ClassBehaviour layerClass;
extern const ClassBehaviour realClass;
extern const ClassBehaviour stringClass;
extern const ClassBehaviour textClass;

void registerEngineClasses(ClassRegistry& classes);

} // namespace de

#endif
