// The classes the engine registers itself: the root `object` and the engine classes that
// modules derive from or create.
#ifndef KX3DE_ENGINE_CLASSES_H
#define KX3DE_ENGINE_CLASSES_H

#include "names/class-registry.h"

#include <optional>
#include <string>

namespace de {

// The proc of `object` (1020), where every proc chain ends.
int objectMessageProc(sDEObject* object, int messageId, void* data);

// The proc of `label` (2088), base of the label classes.
int labelMessageProc(sDEObject* object, int messageId, void* data);
// Where a label shows its text (`text`, 2062): at the anchor, or by its offset alone for null.
void placeText(sDEObject* text, const double* anchor);

// The label colour and font a text is drawn with, when it or the object it labels stores them.
void applyLabelStyle(sDEObject* text, DEGraphicAttributes* attributes);

// A number as the shortest text that reads back to it.
std::wstring numberText(double value);

// What a class with behaviour of its own registers: its proc and the size of its rep.
struct ClassBehaviour {
    DEMessageProc proc;
    std::size_t repBytes;
};

// The messages of a class whose value travels as the text of one `value` element. write gives
// the text, or nothing when the value could not be read back (serialize_elements then answers
// -1 and writes nothing); read takes an element's text (null for an empty element) and answers
// parse_element. Nothing for other messages and for elements that are not values: they go on to
// the base.
template <class Write, class Read>
std::optional<int> valueElementMessage(bool hasRep, int messageId, void* data, Write&& write, Read&& read)
{
    if (messageId == id::serialize_elements) {
        if (DE_FAILS(hasRep && data != nullptr, "rep != 0 && value != 0"))
            return -1;
        std::optional<std::wstring> text = write();
        if (DE_FAILS(text.has_value(), "value can be read back"))
            return -1;
        DEInsertTreeRepChild(static_cast<sDETreeRep*>(data), DECreateTreeRep(id::value, text->c_str()));
        return std::nullopt;
    }
    if (messageId != id::parse_element)
        return std::nullopt;
    auto* element = static_cast<const DEElement*>(data);
    if (DE_FAILS(hasRep && element != nullptr, "rep != 0 && element != 0"))
        return -1;
    if (element->id != id::value)
        return std::nullopt;
    return read(element->text);
}

extern const ClassBehaviour animationClass;
extern const ClassBehaviour bitmapClass;
extern const ClassBehaviour colorClass;
extern const ClassBehaviour defaultLabelClass;
extern const ClassBehaviour engineClass2161;
extern const ClassBehaviour expressionClass;
extern const ClassBehaviour expressionEvaluationClass;
extern const ClassBehaviour geometricObjectClass;
extern const ClassBehaviour labelClass;
extern const ClassBehaviour layerClass;
extern const ClassBehaviour realClass;
extern const ClassBehaviour redefinitionClass;
extern const ClassBehaviour stringClass;
extern const ClassBehaviour textClass;

void registerEngineClasses(ClassRegistry& classes);

} // namespace de

#endif
