// The library's exports and the instance functions of the plug-in's table: the browser's table
// is checked and copied, records are made directly for browsers before scripting and through the
// browser's object calls after, and the plug-in object lives from the first need to shut-down.
#include "npapi/npapi.h"

#include "app-instance.h"
#include "plugin/browser-calls.h"
#include "plugin/np-instance-record.h"
#include "plugin/plugin-functions.h"
#include "plugin/qnp-instance.h"
#include "plugin/qnp-plugin.h"
#include "plugin/qnp-widget.h"
#include "plugin/script-bridge.h"

#include <QApplication>

namespace tivra::plugin {

// All zero until NP_Initialize succeeds, so browserMinorVersion answers 0 before that.
NPNetscapeFuncs NPNFuncs{};
// A hand-over slot: NPP_Allocate puts the new record here, and the QNPInstance constructor takes
// it and empties the slot. It holds one record, so constructions must not overlap.
_NPInstance* next_pi = nullptr;
// Counts records, not running instances: a record that a page still references after NPP_Destroy
// is counted until NPP_Deallocate.
int instance_count = 0;

// Made by the first window when the browser runs no Qt application of its own.
QApplication* pluginApplication = nullptr;

int browserMinorVersion()
{
    return NPNFuncs.version & 0xFF;
}

// pdata holds the NPObject pointer NPP_New stored. The object is the record's first member, so the
// same address serves as the record. Null for a null instance and after NPP_Destroy.
_NPInstance* recordOf(NPP instance)
{
    return instance ? static_cast<_NPInstance*>(instance->pdata) : nullptr;
}

// Called from each entry point that needs qNP, so none depends on another having run first. After
// NPP_Shutdown has reset qNP, the next call makes a new object.
void ensurePlugin()
{
    if (!qNP)
        qNP = QNPlugin::create();
}

namespace {

NPError NPP_Initialize()
{
    ensurePlugin();
    return NPERR_NO_ERROR;
}

void NPP_Shutdown()
{
    // The plug-in object goes before the application, so its destructor still runs with the
    // application in place. Both pointers are reset, which lets a later start begin anew. A null
    // pluginApplication means no application was made here, and then none is deleted.
    delete qNP;
    qNP = nullptr;
    if (pluginApplication) {
        delete pluginApplication;
        pluginApplication = nullptr;
    }
}

} // namespace

NPObject* NPP_Allocate(NPP npp, NPClass* aClass)
{
    // NPP_Deallocate casts the object back to a record, so objects of another class must not be
    // made here.
    if (aClass != &NPP_Clazz)
        return nullptr;
    auto* record = new _NPInstance;
    record->object._class = aClass;
    // This one reference is the browser instance's hold on the record, which NPP_Destroy gives up.
    record->object.referenceCount = 1;
    record->npp = npp;
    ensurePlugin();
    // The slot must be filled before newInstance: the QNPInstance constructor reads it to link
    // itself into record->instance and ends the process when it is null.
    next_pi = record;
    qNP->newInstance();
    next_pi = nullptr;
    ++instance_count;
    // Runs after newInstance, when record->instance is already linked.
    initMetaData(record);
    return &record->object;
}

void NPP_Deallocate(NPObject* object)
{
    auto* record = reinterpret_cast<_NPInstance*>(object);
    // The record goes last, because the instance object points back into it through pi. The widget
    // is deleted before the instance, while record->instance is still valid.
    record->maps.reset();
    deleteInstanceWidget(record);
    delete record->instance;
    delete record;
    --instance_count;
}

NPError NPP_New(NPMIMEType, NPP instance, std::uint16_t mode, std::int16_t argc, char* argn[], char* argv[], NPSavedData*)
{
    if (!instance)
        return NPERR_INVALID_INSTANCE_ERROR;
    // Up to minor version 13 the record is made directly; from 14 on the browser creates the
    // object and manages its references. NPP_Destroy tests the same bound and must stay in step
    // with this line.
    NPObject* object = browserMinorVersion() <= 13 ? NPP_Allocate(instance, &NPP_Clazz)
                                                   : NPN_CreateObject(instance, &NPP_Clazz);
    if (!object)
        return NPERR_OUT_OF_MEMORY_ERROR;
    instance->pdata = object;
    auto* record = reinterpret_cast<_NPInstance*>(object);
    // The instance object already exists at this point, so its constructor sees mode and the
    // argument lists at their defaults; only later calls can read the embed arguments.
    record->mode = mode;
    // A negative count becomes 0. Both lists then grow together, so argn[i] and argv[i] belong to
    // the same argument; a missing value is kept as a null string, distinct from an empty one.
    record->argc = argc > 0 ? argc : 0;
    for (int i = 0; i < record->argc; ++i) {
        record->argn.append(QString::fromLatin1(argn && argn[i] ? argn[i] : ""));
        record->argv.append(argv && argv[i] ? QString::fromLatin1(argv[i]) : QString());
    }
    return NPERR_NO_ERROR;
}

NPError NPP_Destroy(NPP instance, NPSavedData**)
{
    if (!instance)
        return NPERR_INVALID_INSTANCE_ERROR;
    _NPInstance* record = recordOf(instance);
    // Cleared before the record is given up, so a later call for this instance finds no record
    // through recordOf.
    instance->pdata = nullptr;
    if (!record)
        return NPERR_NO_ERROR;
    // The page may still hold the scripting object; the instance is over all the same.
    record->npp = nullptr;
    // Mirrors NPP_New: a record made directly is freed directly, while one the browser created
    // only loses a reference and lives on while a page holds it.
    if (browserMinorVersion() <= 13)
        NPP_Deallocate(&record->object);
    else
        NPN_ReleaseObject(&record->object);
    return NPERR_NO_ERROR;
}

NPError NPP_GetValue(NPP instance, NPPVariable variable, void* value)
{
    // Name and description may be asked for without an instance, but they need qNP.
    ensurePlugin();
    switch (variable) {
    case NPPVpluginNameString:
        *static_cast<const char**>(value) = qNP->getPluginNameString();
        return NPERR_NO_ERROR;
    case NPPVpluginDescriptionString:
        *static_cast<const char**>(value) = qNP->getPluginDescriptionString();
        return NPERR_NO_ERROR;
    // The browser receives a reference of its own and releases it later, hence the retain. Without
    // a record, as after NPP_Destroy, the answer is an error.
    case NPPVpluginScriptableNPObject: {
        _NPInstance* record = recordOf(instance);
        if (!record)
            return NPERR_GENERIC_ERROR;
        *static_cast<NPObject**>(value) = NPN_RetainObject(&record->object);
        return NPERR_NO_ERROR;
    }
    }
    return NPERR_GENERIC_ERROR;
}

NPError NPP_SetValue(NPP, NPNVariable, void*)
{
    return NPERR_GENERIC_ERROR;
}

} // namespace tivra::plugin

using namespace tivra::plugin;

extern "C" {

__attribute__((visibility("default"))) NPError NP_Initialize(NPNetscapeFuncs* browser)
{
    if (!browser)
        return NPERR_INVALID_FUNCTABLE_ERROR;
    // Only the major version has to match; differences in the minor version are handled call by
    // call.
    if ((browser->version >> 8) != NP_VERSION_MAJOR)
        return NPERR_INCOMPATIBLE_VERSION_ERROR;
    // The copy below reads a whole NPNetscapeFuncs, so a shorter table would be read past its end.
    // A longer one is accepted, and its extra entries are not copied.
    if (browser->size < sizeof(NPNetscapeFuncs))
        return NPERR_INVALID_FUNCTABLE_ERROR;
    NPNFuncs = *browser;
    // The browser's table may be larger than the copy, so the size is set to what the copy really
    // holds.
    NPNFuncs.size = sizeof(NPNetscapeFuncs);
    return NPP_Initialize();
}

// Only writes the table and needs neither NPNFuncs nor qNP, so it works before or after
// NP_Initialize.
__attribute__((visibility("default"))) NPError NP_GetEntryPoints(NPPluginFuncs* table)
{
    if (!table)
        return NPERR_INVALID_FUNCTABLE_ERROR;
    table->version = (NP_VERSION_MAJOR << 8) | NP_VERSION_MINOR;
    table->size = sizeof(NPPluginFuncs);
    table->newp = NPP_New;
    table->destroy = NPP_Destroy;
    table->setwindow = NPP_SetWindow;
    table->newstream = NPP_NewStream;
    table->destroystream = NPP_DestroyStream;
    table->asfile = NPP_StreamAsFile;
    table->writeready = NPP_WriteReady;
    table->write = NPP_Write;
    table->print = NPP_Print;
    table->event = NPP_HandleEvent;
    table->urlnotify = NPP_URLNotify;
    table->javaClass = nullptr;
    table->getvalue = NPP_GetValue;
    table->setvalue = NPP_SetValue;
    return NPERR_NO_ERROR;
}

__attribute__((visibility("default"))) const char* NP_GetMIMEDescription()
{
    ensurePlugin();
    return qNP->getMIMEDescription();
}

// A null instance is enough for the name and the description; the scripting object needs a live
// one.
__attribute__((visibility("default"))) NPError NP_GetValue(void* instance, NPPVariable variable, void* value)
{
    return NPP_GetValue(static_cast<NPP>(instance), variable, value);
}

__attribute__((visibility("default"))) NPError NP_Shutdown()
{
    NPP_Shutdown();
    return NPERR_NO_ERROR;
}

__attribute__((visibility("default"))) void nplugin_setApplicationDir(const wchar_t* dir)
{
    tivra::Tivra3Instance::setApplicationDir(dir);
}

} // extern "C"
