/*
 * Forwards the plug-in's requests to the browser through NPNFuncs, the table NP_Initialize copies
 * in, and hands the browser's answer back unchanged. Until that copy is made the function pointers
 * are null, so nothing here but NPN_Version may be called earlier. The URL calls with notification
 * and the stream calls that create, write or destroy first compare the browser's minor version and
 * refuse without touching the table when it is too low. The rest go straight through, so their
 * arguments must already meet the browser's own rules.
 */
#include "plugin/browser-calls.h"

#include "plugin/np-instance-record.h"

namespace tivra::plugin {

// Splits the browser's packed version number: the part above the low byte is the major version,
// the low byte the minor, so 0x0013 gives 0 and 19. All four pointers are written without a test
// and must not be null.
void NPN_Version(int* pluginMajor, int* pluginMinor, int* browserMajor, int* browserMinor)
{
    *pluginMajor = NP_VERSION_MAJOR;
    *pluginMinor = NP_VERSION_MINOR;
    *browserMajor = NPNFuncs.version >> 8;
    *browserMinor = NPNFuncs.version & 0xFF;
}

NPError NPN_GetURL(NPP instance, const char* url, const char* window)
{
    return NPNFuncs.geturl(instance, url, window);
}

NPError NPN_GetURLNotify(NPP instance, const char* url, const char* window, void* notifyData)
{
    // Minor version 8 is refused here and 9 goes through. After a refusal the browser has never
    // seen notifyData, so the caller still has to dispose of it.
    if (browserMinorVersion() < 9)
        return NPERR_INCOMPATIBLE_VERSION_ERROR;
    return NPNFuncs.geturlnotify(instance, url, window, notifyData);
}

NPError NPN_PostURL(NPP instance, const char* url, const char* window, std::uint32_t len, const char* buf, NPBool file)
{
    return NPNFuncs.posturl(instance, url, window, len, buf, file);
}

NPError NPN_PostURLNotify(NPP instance, const char* url, const char* window, std::uint32_t len, const char* buf,
                          NPBool file, void* notifyData)
{
    // The same bound as for NPN_GetURLNotify, with the same effect on notifyData.
    if (browserMinorVersion() < 9)
        return NPERR_INCOMPATIBLE_VERSION_ERROR;
    return NPNFuncs.posturlnotify(instance, url, window, len, buf, file, notifyData);
}

NPError NPN_RequestRead(NPStream* stream, NPByteRange* ranges)
{
    return NPNFuncs.requestread(stream, ranges);
}

NPError NPN_NewStream(NPP instance, NPMIMEType type, const char* window, NPStream** stream)
{
    // This return leaves *stream unwritten, so a caller that looks at it must set it beforehand,
    // as QNPInstance::newStream does with null.
    if (browserMinorVersion() < 8)
        return NPERR_INCOMPATIBLE_VERSION_ERROR;
    return NPNFuncs.newstream(instance, type, window, stream);
}

std::int32_t NPN_Write(NPP instance, NPStream* stream, std::int32_t len, void* buffer)
{
    // The result is a byte count and not an NPError, so a refusal is a negative number here.
    if (browserMinorVersion() < 8)
        return -1;
    return NPNFuncs.write(instance, stream, len, buffer);
}

// The browser may call NPP_DestroyStream from inside this call; QNPStream's destructor raises
// qnps_no_call_back around it for that reason.
NPError NPN_DestroyStream(NPP instance, NPStream* stream, NPReason reason)
{
    if (browserMinorVersion() < 8)
        return NPERR_INCOMPATIBLE_VERSION_ERROR;
    return NPNFuncs.destroystream(instance, stream, reason);
}

void NPN_Status(NPP instance, const char* message)
{
    NPNFuncs.status(instance, message);
}

const char* NPN_UserAgent(NPP instance)
{
    return NPNFuncs.uagent(instance);
}

// The block comes from the browser's allocator and must go back through NPN_MemFree, not through
// free or delete.
void* NPN_MemAlloc(std::uint32_t size)
{
    return NPNFuncs.memalloc(size);
}

void NPN_MemFree(void* ptr)
{
    NPNFuncs.memfree(ptr);
}

std::uint32_t NPN_MemFlush(std::uint32_t size)
{
    return NPNFuncs.memflush(size);
}

void NPN_ReloadPlugins(NPBool reloadPages)
{
    NPNFuncs.reloadplugins(reloadPages);
}

void* NPN_GetJavaEnv()
{
    return NPNFuncs.getJavaEnv();
}

void* NPN_GetJavaPeer(NPP instance)
{
    return NPNFuncs.getJavaPeer(instance);
}

NPError NPN_GetValue(NPP instance, NPNVariable variable, void* value)
{
    return NPNFuncs.getvalue(instance, variable, value);
}

NPError NPN_SetValue(NPP instance, NPPVariable variable, void* value)
{
    return NPNFuncs.setvalue(instance, variable, value);
}

void NPN_InvalidateRect(NPP instance, NPRect* rect)
{
    NPNFuncs.invalidaterect(instance, rect);
}

void NPN_InvalidateRegion(NPP instance, void* region)
{
    NPNFuncs.invalidateregion(instance, region);
}

void NPN_ForceRedraw(NPP instance)
{
    NPNFuncs.forceredraw(instance);
}

// The browser answers the same identifier for the same name each time, so identifiers can be
// compared directly and used as hash keys, as ScriptMaps does.
NPIdentifier NPN_GetStringIdentifier(const NPUTF8* name)
{
    return NPNFuncs.getstringidentifier(name);
}

void NPN_GetStringIdentifiers(const NPUTF8** names, std::int32_t count, NPIdentifier* identifiers)
{
    NPNFuncs.getstringidentifiers(names, count, identifiers);
}

// The integer overload under the string function's name; the argument's type selects it, and a
// literal 0 lands here because int matches exactly.
NPIdentifier NPN_GetStringIdentifier(std::int32_t value)
{
    return NPNFuncs.getintidentifier(value);
}

bool NPN_IdentifierIsString(NPIdentifier identifier)
{
    return NPNFuncs.identifierisstring(identifier);
}

// The returned text belongs to the caller, who frees it with NPN_MemFree.
NPUTF8* NPN_UTF8FromIdentifier(NPIdentifier identifier)
{
    return NPNFuncs.utf8fromidentifier(identifier);
}

std::int32_t NPN_IntFromIdentifier(NPIdentifier identifier)
{
    return NPNFuncs.intfromidentifier(identifier);
}

// The new object comes with one reference held by the caller. NPP_New takes this way when the
// browser's minor version is above 13.
NPObject* NPN_CreateObject(NPP npp, NPClass* aClass)
{
    return NPNFuncs.createobject(npp, aClass);
}

NPObject* NPN_RetainObject(NPObject* object)
{
    return NPNFuncs.retainobject(object);
}

void NPN_ReleaseObject(NPObject* object)
{
    NPNFuncs.releaseobject(object);
}

// After a true answer the caller owns what result holds and gives it up with
// NPN_ReleaseVariantValue.
bool NPN_Invoke(NPP npp, NPObject* object, NPIdentifier name, const NPVariant* args, std::uint32_t count, NPVariant* result)
{
    return NPNFuncs.invoke(npp, object, name, args, count, result);
}

bool NPN_InvokeDefault(NPP npp, NPObject* object, const NPVariant* args, std::uint32_t count, NPVariant* result)
{
    return NPNFuncs.invokeDefault(npp, object, args, count, result);
}

bool NPN_Evaluate(NPP npp, NPObject* object, NPString* script, NPVariant* result)
{
    return NPNFuncs.evaluate(npp, object, script, result);
}

bool NPN_GetProperty(NPP npp, NPObject* object, NPIdentifier name, NPVariant* result)
{
    return NPNFuncs.getproperty(npp, object, name, result);
}

bool NPN_SetProperty(NPP npp, NPObject* object, NPIdentifier name, const NPVariant* value)
{
    return NPNFuncs.setproperty(npp, object, name, value);
}

bool NPN_RemoveProperty(NPP npp, NPObject* object, NPIdentifier name)
{
    return NPNFuncs.removeproperty(npp, object, name);
}

bool NPN_HasProperty(NPP npp, NPObject* object, NPIdentifier name)
{
    return NPNFuncs.hasproperty(npp, object, name);
}

bool NPN_HasMethod(NPP npp, NPObject* object, NPIdentifier name)
{
    return NPNFuncs.hasmethod(npp, object, name);
}

// Releases the string or object the variant holds, not the storage of the variant itself.
void NPN_ReleaseVariantValue(NPVariant* variant)
{
    NPNFuncs.releasevariantvalue(variant);
}

void NPN_SetException(NPObject* object, const NPUTF8* message)
{
    NPNFuncs.setexception(object, message);
}

} // namespace tivra::plugin
