// The plug-in's functions that NP_GetEntryPoints hands to the browser.
#ifndef TIVRA_PLUGIN_PLUGIN_FUNCTIONS_H
#define TIVRA_PLUGIN_PLUGIN_FUNCTIONS_H

#include "npapi/npapi.h"

namespace tivra::plugin {

// argn and argv are parallel arrays of argc entries; null entries are accepted.
NPError NPP_New(NPMIMEType type, NPP instance, std::uint16_t mode, std::int16_t argc, char* argn[], char* argv[],
                NPSavedData* saved);
NPError NPP_Destroy(NPP instance, NPSavedData** save);
NPError NPP_SetWindow(NPP instance, NPWindow* window);
// stype goes both ways: it brings the browser's proposed mode and takes back the one the instance
// chose.
NPError NPP_NewStream(NPP instance, NPMIMEType type, NPStream* stream, NPBool seekable, std::uint16_t* stype);
NPError NPP_DestroyStream(NPP instance, NPStream* stream, NPReason reason);
void NPP_StreamAsFile(NPP instance, NPStream* stream, const char* fname);
// Answers how many bytes the instance can take in the next NPP_Write.
std::int32_t NPP_WriteReady(NPP instance, NPStream* stream);
// Answers how many of the len bytes were consumed; offset is the position of the first one in the
// stream.
std::int32_t NPP_Write(NPP instance, NPStream* stream, std::int32_t offset, std::int32_t len, void* buffer);
void NPP_Print(NPP instance, NPPrint* print);
std::int16_t NPP_HandleEvent(NPP instance, void* event);
void NPP_URLNotify(NPP instance, const char* url, NPReason reason, void* notifyData);
// The type value points to depends on variable: a text pointer for name and description, an
// NPObject pointer for the scripting object.
NPError NPP_GetValue(NPP instance, NPPVariable variable, void* value);
NPError NPP_SetValue(NPP instance, NPNVariable variable, void* value);

} // namespace tivra::plugin

#endif
