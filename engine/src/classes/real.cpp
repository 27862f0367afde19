/*
 * Keeps a number in a kernel real it owns, beside a status that tells whether the number counts,
 * and serves it as document elements, as text, as a field named "x" and as a plain double or int.
 * realMessageProc deals with whatever needs the object itself, such as its state bits or
 * controlling relation; ownMessage picks out the simple reads and writes, which go to realAnswer.
 * Text shows a number only when the status is not noValue and the object's DE_STATE_DEFINED bit is
 * set, so readValue and take_back_element change both together.
 */
#include "classes/engine-classes.h"

#include "graph/object-graph.h"

#include <charconv>
#include <cmath>
#include <climits>
#include <cwchar>
#include <optional>
#include <string>

namespace de {

namespace {

// Status: 0 usable, 1 measured object answered 0 but defined, 2 no value. precision and
// allowApprox are how the value is shown where a text asks for no precision of its own; they are
// written with the document when they differ from the defaults a live value starts with.
struct RealRep {
    // Owned by the rep: made in create_rep and destroyed in destroy_rep. It stays null when the
    // kernel could not make one.
    sMKReal* value;
    int status;
    int dimension[3];
    int precision;
    int allowApprox;
};

constexpr int noValue = 2;
constexpr int maxPrecision = 17;
constexpr int defaultPrecision = 1;
constexpr int defaultAllowApprox = 1;
constexpr wchar_t precisionKey[] = L"precision";
constexpr wchar_t approxKey[] = L"approx";

// The records of get_ and set_numerical_precision and get_ and set_allow_approx: the value, then
// a word that stays 0.
int getShowValue(int value, void* data)
{
    static_cast<int*>(data)[0] = value;
    return 1;
}

// A value outside low to high is refused with 0 and the old one stays: 18 decimals against a high
// of 17 changes nothing.
int setShowValue(int& value, const void* data, int low, int high)
{
    const int wanted = static_cast<const int*>(data)[0];
    if (wanted < low || wanted > high)
        return 0;
    value = wanted;
    return 1;
}

int parseShowValue(RealRep& rep, const DEElement* element)
{
    int* target = element->id == DEGetStringIndex(precisionKey, 0) ? &rep.precision
                  : element->id == DEGetStringIndex(approxKey, 0)  ? &rep.allowApprox
                                                                    : nullptr;
    if (!target)
        return 0;
    int value = 0;
    // The target decides the range: 0 to 17 for the precision, 0 or 1 for the approx switch. The
    // text is parsed into a local first, so a bad one answers -1 and leaves the rep as it was.
    const int high = target == &rep.precision ? maxPrecision : 1;
    if (!element->text || DEParseInt(element->text, nullptr, &value) != 1 || value < 0 || value > high)
        return -1;
    *target = value;
    return 1;
}

void serializeShowValues(const RealRep& rep, sDETreeRep* parent)
{
    if (rep.precision != defaultPrecision)
        DEInsertTreeRepChild(parent, DECreateTreeRep(DEGetStringIndex(precisionKey, 1), std::to_wstring(rep.precision).c_str()));
    if (rep.allowApprox != defaultAllowApprox)
        DEInsertTreeRepChild(parent, DECreateTreeRep(DEGetStringIndex(approxKey, 1), std::to_wstring(rep.allowApprox).c_str()));
}

// The show values are written only when they differ from the defaults: either taken back is the
// default again.
int takeBackShowValue(RealRep& rep, const DEElement* element)
{
    if (element->id == DEGetStringIndex(precisionKey, 0))
        rep.precision = defaultPrecision;
    else if (element->id == DEGetStringIndex(approxKey, 0))
        rep.allowApprox = defaultAllowApprox;
    else
        return 0;
    return 1;
}

// A number of its own (no relation computes it) travels with its value; without a value it
// writes none. Read values are finite, and written ones must be: others could not be read back.
bool writesValue(sDEObject* object, const RealRep& rep)
{
    return rep.status != noValue && !DEGetControllingRelation(object);
}

// Gives no text when the kernel cannot supply the number or it is infinite or NaN.
std::optional<std::wstring> valueText(const RealRep& rep)
{
    double value = 0;
    if (MKGetRealDoubleValue(rep.value, &value) < 0 || !std::isfinite(value))
        return std::nullopt;
    return numberText(value);
}

int readValue(sDEObject* object, RealRep& rep, const wchar_t* text)
{
    const wchar_t* end = nullptr;
    double value = 0;
    if (!text || DEParseDouble(text, &end, &value) != 1)
        return -1;
    DESkipSpaces(end, &end);
    // Only spaces may follow the number: "1.5 " is read, "1.5x" is refused. The status and the
    // state bit change only after the kernel took the value, so a refused text leaves both alone.
    if (*end != L'\0' || MKSetRealDoubleValue(value, rep.value) < 0)
        return -1;
    rep.status = 0;
    DESetObjectStateBits(object, DE_STATE_DEFINED, DE_STATE_DEFINED);
    return 1;
}

// The value with precision decimals, or a marker that callers replace when it is undefined.
void writeValue(sDEObject* object, const RealRep& rep, const DEGetTextField& field)
{
    double value = 0;
    // Status 1 still prints its number; only noValue, a cleared state bit, a kernel failure or a
    // value that is not finite brings the marker.
    bool defined = (object->stateBits & DE_STATE_DEFINED) && rep.status != noValue && MKGetRealDoubleValue(rep.value, &value) >= 0
        && std::isfinite(value);
    if (!defined) {
        static const wchar_t marker[] = L"undefined_real";
        field.out->putString(field.out->data, marker, static_cast<int>(std::wcslen(marker)));
        return;
    }
    // Room for the longest fixed text: a sign, 309 digits for the largest double, a point and 17
    // decimals make 328 characters.
    char digits[400];
    // A negative precision in the field means the text asks for none, so the number's own applies:
    // -1 with a rep precision of 3 gives 3 decimals, while 25 is cut to 17.
    const int asked = field.precision < 0 ? rep.precision : field.precision;
    int precision = asked < 0 ? 0 : asked > maxPrecision ? maxPrecision : asked;
    auto [stop, error] = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, precision);
    std::wstring text(digits, error == std::errc() ? stop : digits);
    field.out->putString(field.out->data, text.data(), static_cast<int>(text.size()));
}

// Dereferences data without a test; realMessageProc has checked it for null before calling.
int realAnswer(RealRep& rep, int messageId, void* data)
{
    switch (messageId) {
    case id::get_kernel_handle:
        *static_cast<sMKReal**>(data) = rep.value;
        return 1;
    case id::get_real_status:
        *static_cast<int*>(data) = rep.status;
        return 1;
    case id::set_real_status:
        rep.status = *static_cast<const int*>(data);
        return 1;
    case id::set_real_dimension:
        for (int i = 0; i < 3; ++i)
            rep.dimension[i] = static_cast<const int*>(data)[i];
        return 1;
    case id::get_numerical_precision:
        return getShowValue(rep.precision, data);
    case id::set_numerical_precision:
        return setShowValue(rep.precision, data, 0, maxPrecision);
    case id::get_allow_approx:
        return getShowValue(rep.allowApprox, data);
    case id::set_allow_approx:
        return setShowValue(rep.allowApprox, data, 0, 1);
    // Sets the number and makes the status usable; unlike readValue, it does not touch the
    // object's state bit.
    case id::engine_message_2146:
        if (MKSetRealDoubleValue(*static_cast<const double*>(data), rep.value) < 0)
            return -1;
        rep.status = 0;
        return 1;
    case id::get_double_value:
        return MKGetRealDoubleValue(rep.value, static_cast<double*>(data)) < 0 ? -1 : 1;
    case id::get_int_value: {
        double value = 0;
        // Written as a negated "less than" so that NaN, which fails every comparison, is refused
        // along with values too large for an int. Rounding goes to the nearest, halves away from
        // zero: 2.5 gives 3 and -2.5 gives -3.
        if (MKGetRealDoubleValue(rep.value, &value) < 0 || !(std::fabs(value) < INT_MAX))
            return -1;
        *static_cast<int*>(data) = static_cast<int>(std::lround(value));
        return 1;
    }
    default:
        return 0;
    }
}

// Must list the same ids as the switch in realAnswer: one missing here would never get there and
// would go to objectMessageProc instead.
bool ownMessage(int messageId)
{
    switch (messageId) {
    case id::get_kernel_handle:
    case id::get_real_status:
    case id::set_real_status:
    case id::set_real_dimension:
    case id::engine_message_2146:
    case id::get_double_value:
    case id::get_int_value:
    case id::get_numerical_precision:
    case id::set_numerical_precision:
    case id::get_allow_approx:
    case id::set_allow_approx:
        return true;
    default:
        return false;
    }
}

int realMessageProc(sDEObject* object, int messageId, void* data)
{
    auto* rep = static_cast<RealRep*>(DEGetRep(object, id::real));
    switch (messageId) {
    case id::create_rep:
        if (DE_FAILS(rep != nullptr, "rep != 0"))
            return -1;
        // A new number has no value until one is read, set or copied into it.
        rep->status = noValue;
        rep->precision = defaultPrecision;
        rep->allowApprox = defaultAllowApprox;
        if (!(rep->value = MKCreateReal()))
            return -1;
        break;
    case id::destroy_rep:
        if (rep && rep->value)
            MKDestroyReal(rep->value);
        break;
    case id::parse_element:
    case id::serialize_elements: {
        // Parsing always tries the value first, while writing does so only if writesValue agrees.
        // An element that is not the value goes on to parseShowValue, and one that is neither goes
        // on to objectMessageProc.
        if (rep && (messageId == id::parse_element || writesValue(object, *rep)))
            if (std::optional<int> answer = valueElementMessage(
                    true, messageId, data, [rep] { return valueText(*rep); },
                    [object, rep](const wchar_t* text) { return readValue(object, *rep, text); }))
                return *answer;
        if (rep && data && messageId == id::parse_element)
            if (const int parsed = parseShowValue(*rep, static_cast<const DEElement*>(data)); parsed != 0)
                return parsed;
        if (rep && data && messageId == id::serialize_elements)
            serializeShowValues(*rep, static_cast<sDETreeRep*>(data));
        break;
    }
    case id::get_text_field: {
        auto* field = static_cast<DEGetTextField*>(data);
        if (DE_FAILS(field && field->out && field->out->putString, "field != 0"))
            return -1;
        if (!rep || !field->name || std::wcscmp(field->name, L"x") != 0)
            break;
        writeValue(object, *rep, *field);
        return 1;
    }
    case id::take_back_element: {
        auto* element = static_cast<const DEElement*>(data);
        if (DE_FAILS(element != nullptr, "element != 0"))
            return -1;
        if (rep && element->id == id::value) {
            // The kernel real keeps its old number; the status and the cleared bit are what stop
            // it from being shown or written.
            rep->status = noValue;
            DESetObjectStateBits(object, DE_STATE_DEFINED, 0);
            return 1;
        }
        if (rep)
            if (const int taken = takeBackShowValue(*rep, element); taken != 0)
                return taken;
        break;
    }
    case id::copy_from: {
        auto* source = static_cast<sDEObject*>(data);
        auto* from = source && DEIsA(source, id::real) > 0 ? static_cast<RealRep*>(DEGetRep(source, id::real)) : nullptr;
        if (DE_FAILS(rep != nullptr && from != nullptr, "rep != 0 && source != 0"))
            return -1;
        // Only the status and the number are copied; precision and allowApprox stay the receiver's
        // own.
        rep->status = from->status;
        return MKCopyReal(from->value, rep->value) < 0 ? -1 : 1;
    }
    case id::get_real_field: {
        // A number is its own field "x", so that expressions take it as they take coordinates.
        auto* field = static_cast<DEGetRealField*>(data);
        if (DE_FAILS(field && field->value, "field != 0"))
            return -1;
        if (!rep || !field->name || std::wcscmp(field->name, L"x") != 0)
            break;
        // An undefined object reports noValue whatever its rep says, so an expression does not
        // take a stale number as usable. The number itself is copied into the real the caller
        // supplied.
        field->status = DEGetObjectStateBits(object, DE_STATE_DEFINED) ? rep->status : noValue;
        return MKCopyReal(rep->value, field->value) < 0 ? -1 : 1;
    }
    default:
        // Foreign messages leave before the null check below, since they may rightly come without
        // data and still have to reach objectMessageProc.
        if (!ownMessage(messageId))
            break;
        if (DE_FAILS(rep != nullptr && data != nullptr, "rep != 0 && data != 0"))
            return -1;
        return realAnswer(*rep, messageId, data);
    }
    return objectMessageProc(object, messageId, data);
}

} // namespace

const ClassBehaviour realClass{realMessageProc, sizeof(RealRep)};

} // namespace de
