// The record of one embedded object. It begins with its scripting object, so the browser's
// object calls and the plug-in's instance calls reach the same record; it lives until the last
// reference to that object goes, which with a scripting browser may be after the instance's end.
#ifndef TIVRA_PLUGIN_NP_INSTANCE_RECORD_H
#define TIVRA_PLUGIN_NP_INSTANCE_RECORD_H

#include "npapi/npapi.h"

#include <QHash>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QStringList>

#include <cstdint>
#include <memory>

namespace tivra::plugin {

class QNPInstance;
class QNPWidget;

struct ScriptMaps {
    QHash<NPIdentifier, QMetaMethod> methods;
    QHash<NPIdentifier, QMetaProperty> properties;
};

struct _NPInstance {
    NPObject object{};
    int mode = 0;
    NPP npp = nullptr;
    std::uintptr_t browserWindow = 0;
    bool focus = false;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    QNPWidget* widget = nullptr;
    QNPInstance* instance = nullptr;
    std::int16_t argc = 0;
    QStringList argn;
    QStringList argv;
    std::unique_ptr<ScriptMaps> maps;
    bool pluginPrinted = false;
};

static_assert(offsetof(_NPInstance, object) == 0, "the record is its own scripting object");

// The browser's table as NP_Initialize copied it; zeroed before.
extern NPNetscapeFuncs NPNFuncs;
// The record an instance object or widget under construction links itself into.
extern _NPInstance* next_pi;
extern int instance_count;
constexpr std::int32_t STREAMBUFSIZE = 0x0FFFFFFF;

// The scripting class of the records.
extern NPClass NPP_Clazz;

int browserMinorVersion();
_NPInstance* recordOf(NPP instance);
// Creates the plug-in object when there is none.
void ensurePlugin();

NPObject* NPP_Allocate(NPP npp, NPClass* aClass);
void NPP_Deallocate(NPObject* object);
// Deletes the instance's widget, its clip widget and, once it holds no clip widget, the window
// widget.
void deleteInstanceWidget(_NPInstance* record);

} // namespace tivra::plugin

#endif
