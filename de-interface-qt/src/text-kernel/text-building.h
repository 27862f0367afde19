// Turning stored markup into displayed rich text: live-object elements are replaced by the text
// their owner's objects give (get_text_field), and expressions get style tags for numbers,
// variables and exponents. A value may itself hold live objects; resolving them stops after
// kMaxNestedValues replacements, so that an object whose answer names itself cannot hold the
// drawing up.
#ifndef KX3DE_INTERFACE_QT_TEXT_KERNEL_TEXT_BUILDING_H
#define KX3DE_INTERFACE_QT_TEXT_KERNEL_TEXT_BUILDING_H

#include "de/de.h"
#include "text-kernel/tag-format.h"

#include <QString>

#include <optional>

namespace deqt::tk {

inline constexpr int kMaxNestedValues = 64;

// The value of one live-object element as its owner answers it, its anchors numbered from
// counter (or stripped without one); none when the element has no integer index or the owner
// gives none.
std::optional<QString> resolveDEObject(sDEObject* owner, const Attributes& attributes, int* counter);
// Resolves the live-object elements inside a value; false, the value emptied, when one is
// malformed or there are too many.
bool makeOneSubObject(sDEObject* owner, QString& value, int* counter);
// The expression with its characters styled: digits and number signs, the variables x, y and z,
// exponents after "^", everything else plain; markup inside passes unchanged.
QString beautifyExpression(const QString& expression);
// Ends the current style (0 none, 1 number, 2 plain, 3 variable, 4 exponent) at the end of text
// and starts style.
void setStyle(QString& text, int style, int* current);
// Styles every "<ts3ex>" expression of the markup and drops its tags.
void styleExpressions(QString& markup);

} // namespace deqt::tk

#endif
