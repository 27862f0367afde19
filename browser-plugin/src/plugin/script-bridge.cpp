/*
 * Implements the script object's class table, NPP_Clazz, on Qt's meta object system. The instance
 * record doubles as the script object, so a callback casts the object back to its record, fetches
 * the maps from identifiers to slots and properties, and works on the record's widget. The maps
 * are built on first use and then kept, while the widget can go away, so callbacks that touch the
 * widget test for it separately. A call converts its arguments, runs the slot directly and
 * converts what it returned.
 */
#include "plugin/script-bridge.h"

#include "plugin/browser-calls.h"
#include "plugin/np-instance-record.h"
#include "plugin/qnp-widget.h"

#include <QColor>
#include <QDebug>
#include <QVariant>

#include <cstring>
#include <vector>

namespace tivra::plugin {

namespace {

_NPInstance* recordOf(NPObject* object)
{
    // Record and script object share one address, so the NPObject has to stay at the very start of
    // the record.
    return reinterpret_cast<_NPInstance*>(object);
}

NPIdentifier identifierOf(const QByteArray& name)
{
    return NPN_GetStringIdentifier(name.constData());
}

QString textOf(const NPString& string)
{
    // An NPString carries its own length and need not end in a zero byte.
    return QString::fromUtf8(string.UTF8Characters, qsizetype(string.UTF8Length));
}

void setString(NPVariant* result, const QString& text)
{
    // The browser frees result strings, so the text goes into memory from NPN_MemAlloc. The length
    // counts UTF-8 bytes without the closing zero: "é" takes 3 bytes and is given as length 2. If
    // the allocation fails, the result is a string of length 0 with a null pointer.
    const QByteArray bytes = text.toUtf8();
    auto* copy = static_cast<char*>(NPN_MemAlloc(std::uint32_t(bytes.size() + 1)));
    result->type = NPVariantType_String;
    result->value.stringValue = {copy, copy ? std::uint32_t(bytes.size()) : 0};
    if (copy)
        std::memcpy(copy, bytes.constData(), std::size_t(bytes.size()) + 1);
}

// The argument for a parameter of the given type, or an invalid value when the script value
// cannot become one.
QVariant argumentFor(const NPVariant& value, int type)
{
    QVariant converted;
    switch (value.type) {
    case NPVariantType_Bool:
        converted = value.value.boolValue;
        break;
    case NPVariantType_Int32:
        // Script integers serve several parameter types, so the parameter decides: 16711680
        // (0xFF0000) becomes red for a QColor and true for a bool.
        switch (type) {
        case QMetaType::QColor:
            converted = QColor::fromRgb(QRgb(value.value.intValue));
            break;
        case QMetaType::UInt:
            converted = unsigned(value.value.intValue);
            break;
        case QMetaType::Bool:
            converted = value.value.intValue != 0;
            break;
        default:
            converted = int(value.value.intValue);
        }
        break;
    case NPVariantType_String: {
        const QString text = textOf(value.value.stringValue);
        converted = type == QMetaType::QByteArray ? QVariant(text.toLocal8Bit()) : QVariant(text);
        break;
    }
    // Doubles, objects, null and undefined are not accepted as arguments.
    default:
        return {};
    }
    // Only an exact type match passes. An integer meant for a double parameter became an int
    // above, so it ends up invalid here and invoke refuses the call.
    return converted.metaType().id() == type ? converted : QVariant();
}

// Returns false for a type outside these four, unsigned int among them, and leaves the result
// untouched; the caller then has to fill it in.
bool setResult(const QVariant& value, NPVariant* result)
{
    switch (value.metaType().id()) {
    case QMetaType::Int:
        result->type = NPVariantType_Int32;
        result->value.intValue = value.toInt();
        return true;
    case QMetaType::Bool:
        result->type = NPVariantType_Bool;
        result->value.boolValue = value.toBool();
        return true;
    case QMetaType::Double:
        result->type = NPVariantType_Double;
        result->value.doubleValue = value.toDouble();
        return true;
    case QMetaType::QString:
        setString(result, value.toString());
        return true;
    default:
        return false;
    }
}

ScriptMaps* mapsOf(_NPInstance* record)
{
    // Without a widget nothing is built, so the maps are null until the record has had one.
    initMetaData(record);
    return record->maps.get();
}

bool hasMethod(NPObject* object, NPIdentifier name)
{
    ScriptMaps* maps = object ? mapsOf(recordOf(object)) : nullptr;
    return maps && maps->methods.contains(name);
}

bool hasProperty(NPObject* object, NPIdentifier name)
{
    ScriptMaps* maps = object ? mapsOf(recordOf(object)) : nullptr;
    return maps && maps->properties.contains(name);
}

bool invoke(NPObject* object, NPIdentifier name, const NPVariant* args, std::uint32_t count, NPVariant* result)
{
    if (!object)
        return false;
    _NPInstance* record = recordOf(object);
    ScriptMaps* maps = mapsOf(record);
    if (!maps || !record->widget || !maps->methods.contains(name))
        return false;
    const QMetaMethod method = maps->methods.value(name);
    // The maps come from the widget that was there when they were built. A later widget could be
    // of another class, so the slot is looked up again by its signature.
    if (record->widget->metaObject()->indexOfMethod(method.methodSignature().constData()) < 0)
        return false;
    // Qt's invocation takes at most ten arguments.
    if (method.parameterCount() != int(count) || count > 10)
        return false;
    // Owns the converted arguments. The generic arguments below only point into it, so it must
    // live until the invocation is over and not grow once they are set.
    std::vector<QVariant> values;
    bool failed = false;
    for (std::uint32_t i = 0; i < count; ++i) {
        values.push_back(argumentFor(args[i], method.parameterType(int(i))));
        failed = failed || !values.back().isValid();
    }
    if (failed)
        return false;
    QGenericArgument arguments[10];
    for (std::uint32_t i = 0; i < count; ++i)
        arguments[i] = QGenericArgument(method.parameterMetaType(int(i)).name(), values[i].constData());
    const bool returns = method.returnType() != QMetaType::Void;
    // A default value of the return type gives the slot's result storage to be written into.
    QVariant returned = returns ? QVariant(method.returnMetaType()) : QVariant();
    const QGenericReturnArgument returnArgument = returns ? QGenericReturnArgument(method.typeName(), returned.data())
                                                          : QGenericReturnArgument();
    // The direct connection runs the slot before invoke returns, so the result is there to read.
    // Unused argument places stay empty, which Qt takes as absent.
    if (!method.invoke(record->widget, Qt::DirectConnection, returnArgument, arguments[0], arguments[1], arguments[2],
                       arguments[3], arguments[4], arguments[5], arguments[6], arguments[7], arguments[8], arguments[9]))
        return false;
    // The slot has already run, so a result that cannot be converted still counts as a successful
    // call and becomes void.
    if (returns && result && !setResult(returned, result)) {
        qDebug("QUObjectToVARIANT: Unhandled QUType %s!", method.typeName());
        result->type = NPVariantType_Void;
    }
    return true;
}

bool getProperty(NPObject* object, NPIdentifier name, NPVariant* result)
{
    if (!object || !result)
        return false;
    _NPInstance* record = recordOf(object);
    ScriptMaps* maps = mapsOf(record);
    if (!record->widget || !maps || !maps->properties.contains(name))
        return false;
    const QVariant value = record->widget->property(maps->properties.value(name).name());
    if (!value.isValid())
        return false;
    if (setResult(value, result))
        return true;
    qDebug("QVariantToNPVariant: Unhandled type %s!", value.typeName());
    result->type = NPVariantType_Void;
    return false;
}

bool setProperty(NPObject* object, NPIdentifier name, const NPVariant* value)
{
    if (!object || !value)
        return false;
    _NPInstance* record = recordOf(object);
    ScriptMaps* maps = mapsOf(record);
    if (!record->widget || !maps || !maps->properties.contains(name))
        return false;
    QVariant converted;
    switch (value->type) {
    case NPVariantType_Void:
        break;
    case NPVariantType_Bool:
        converted = value->value.boolValue;
        break;
    case NPVariantType_Int32:
        converted = int(value->value.intValue);
        break;
    case NPVariantType_String:
        converted = textOf(value->value.stringValue);
        break;
    default:
        qDebug("NPVariantToQVariant: Unhandled type %d!", int(value->type));
    }
    // Unlike call arguments, the value need not match exactly: Qt converts it to the property's
    // type where it can and reports whether the property was set.
    return record->widget->setProperty(maps->properties.value(name).name(), converted);
}

void invalidate(NPObject*) {}

bool invokeDefault(NPObject*, const NPVariant*, std::uint32_t, NPVariant*)
{
    return false;
}

bool removeProperty(NPObject*, NPIdentifier)
{
    return false;
}

} // namespace

NPClass NPP_Clazz{NP_CLASS_STRUCT_VERSION, NPP_Allocate, NPP_Deallocate, invalidate, hasMethod, invoke,
                  invokeDefault, hasProperty, getProperty, setProperty, removeProperty};

void initMetaData(_NPInstance* record)
{
    if (!record->widget || record->maps)
        return;
    auto maps = std::make_unique<ScriptMaps>();
    const QMetaObject* meta = record->widget->metaObject();
    // Meta object indices count inherited members first, so starting at QWidget's totals keeps
    // everything from QWidget and QObject, such as close(), out of reach of page scripts.
    const int baseSlots = QWidget::staticMetaObject.methodCount();
    const int baseProperties = QWidget::staticMetaObject.propertyCount();
    // From the last down, so that of two slots with one name the lower index stays.
    for (int i = meta->methodCount() - 1; i >= baseSlots; --i) {
        // A slot with a default argument appears as two methods, the full one first. Thus f(int a,
        // int b = 0) is kept as f(int,int), and scripts must pass both arguments.
        const QMetaMethod method = meta->method(i);
        if (method.methodType() == QMetaMethod::Slot && method.access() == QMetaMethod::Public)
            maps->methods.insert(identifierOf(method.name()), method);
    }
    for (int i = meta->propertyCount() - 1; i >= baseProperties; --i) {
        const QMetaProperty property = meta->property(i);
        const NPIdentifier name = identifierOf(property.name());
        // A slot wins over a property of the same name, so a name is never in both maps.
        if (!maps->methods.contains(name))
            maps->properties.insert(name, property);
    }
    record->maps = std::move(maps);
}

} // namespace tivra::plugin
