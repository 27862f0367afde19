// The browser's functions as the plug-in calls them: each passes its arguments to the function of
// the same name in the browser's table; those the browser has only from a table version on answer
// the interface's error before it.
#ifndef TIVRA_PLUGIN_BROWSER_CALLS_H
#define TIVRA_PLUGIN_BROWSER_CALLS_H

#include "npapi/npapi.h"

namespace tivra::plugin {

void NPN_Version(int* pluginMajor, int* pluginMinor, int* browserMajor, int* browserMinor);
NPError NPN_GetURL(NPP instance, const char* url, const char* window);
// A request that is accepted ends in a call of NPP_URLNotify, which brings notifyData back with
// the outcome. Needs minor version 9.
NPError NPN_GetURLNotify(NPP instance, const char* url, const char* window, void* notifyData);
NPError NPN_PostURL(NPP instance, const char* url, const char* window, std::uint32_t len, const char* buf, NPBool file);
// Needs minor version 9 like NPN_GetURLNotify, and is answered in the same way through
// NPP_URLNotify.
NPError NPN_PostURLNotify(NPP instance, const char* url, const char* window, std::uint32_t len, const char* buf,
                          NPBool file, void* notifyData);
// The ranges form a linked list that ends at a null next; QNPStream::requestRead passes a list of
// one.
NPError NPN_RequestRead(NPStream* stream, NPByteRange* ranges);
// Needs minor version 8; *stream is meaningful only when the answer is NPERR_NO_ERROR.
NPError NPN_NewStream(NPP instance, NPMIMEType type, const char* window, NPStream** stream);
// Answers the number of bytes the browser took, negative on failure, so fewer than len may have
// been written. Below minor version 8 the answer is -1.
std::int32_t NPN_Write(NPP instance, NPStream* stream, std::int32_t len, void* buffer);
NPError NPN_DestroyStream(NPP instance, NPStream* stream, NPReason reason);
void NPN_Status(NPP instance, const char* message);
const char* NPN_UserAgent(NPP instance);
// Memory that the browser is to free later has to come from here.
void* NPN_MemAlloc(std::uint32_t size);
void NPN_MemFree(void* ptr);
std::uint32_t NPN_MemFlush(std::uint32_t size);
void NPN_ReloadPlugins(NPBool reloadPages);
void* NPN_GetJavaEnv();
void* NPN_GetJavaPeer(NPP instance);
NPError NPN_GetValue(NPP instance, NPNVariable variable, void* value);
NPError NPN_SetValue(NPP instance, NPPVariable variable, void* value);
void NPN_InvalidateRect(NPP instance, NPRect* rect);
void NPN_InvalidateRegion(NPP instance, void* region);
void NPN_ForceRedraw(NPP instance);
NPIdentifier NPN_GetStringIdentifier(const NPUTF8* name);
// The caller supplies identifiers with room for count entries; entry i answers names[i].
void NPN_GetStringIdentifiers(const NPUTF8** names, std::int32_t count, NPIdentifier* identifiers);
NPIdentifier NPN_GetStringIdentifier(std::int32_t value);
bool NPN_IdentifierIsString(NPIdentifier identifier);
NPUTF8* NPN_UTF8FromIdentifier(NPIdentifier identifier);
// Meaningful only for an identifier for which NPN_IdentifierIsString answers false.
std::int32_t NPN_IntFromIdentifier(NPIdentifier identifier);
NPObject* NPN_CreateObject(NPP npp, NPClass* aClass);
// Answers the object it was given, so a reference can be taken and stored in one expression, as
// NPP_GetValue does. Each call needs its own NPN_ReleaseObject.
NPObject* NPN_RetainObject(NPObject* object);
void NPN_ReleaseObject(NPObject* object);
bool NPN_Invoke(NPP npp, NPObject* object, NPIdentifier name, const NPVariant* args, std::uint32_t count, NPVariant* result);
bool NPN_InvokeDefault(NPP npp, NPObject* object, const NPVariant* args, std::uint32_t count, NPVariant* result);
bool NPN_Evaluate(NPP npp, NPObject* object, NPString* script, NPVariant* result);
bool NPN_GetProperty(NPP npp, NPObject* object, NPIdentifier name, NPVariant* result);
// The value stays the caller's, who still releases it after the call.
bool NPN_SetProperty(NPP npp, NPObject* object, NPIdentifier name, const NPVariant* value);
bool NPN_RemoveProperty(NPP npp, NPObject* object, NPIdentifier name);
bool NPN_HasProperty(NPP npp, NPObject* object, NPIdentifier name);
bool NPN_HasMethod(NPP npp, NPObject* object, NPIdentifier name);
void NPN_ReleaseVariantValue(NPVariant* variant);
void NPN_SetException(NPObject* object, const NPUTF8* message);

} // namespace tivra::plugin

#endif
