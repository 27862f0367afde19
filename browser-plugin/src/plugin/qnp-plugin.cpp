/*
 * Holds the pointer to the one plug-in object, which ensurePlugin fills and NPP_Shutdown clears,
 * and the defaults for editions without a Java class.
 */
#include "plugin/qnp-plugin.h"

#include "plugin/browser-calls.h"

#include <QtGlobal>

namespace tivra::plugin {

QNPlugin* qNP = nullptr;

QNPlugin::~QNPlugin() = default;

void* QNPlugin::getJavaClass()
{
    return nullptr;
}

void QNPlugin::unuseJavaClass()
{
    qFatal("QNPlugin::unuseJavaClass() must be overridden along with getJavaClass()");
}

QNPlugin* QNPlugin::actual()
{
    return qNP;
}

void QNPlugin::getVersionInfo(int& pluginMajor, int& pluginMinor, int& browserMajor, int& browserMinor)
{
    NPN_Version(&pluginMajor, &pluginMinor, &browserMajor, &browserMinor);
}

} // namespace tivra::plugin
