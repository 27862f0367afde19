// The plug-in object, one per process: made on first need, it makes the instance objects and
// answers the texts the browser lists the plug-in by.
#ifndef TIVRA_PLUGIN_QNP_PLUGIN_H
#define TIVRA_PLUGIN_QNP_PLUGIN_H

namespace tivra::plugin {

class QNPInstance;

class QNPlugin {
public:
    virtual ~QNPlugin();
    virtual QNPInstance* newInstance() = 0;
    virtual const char* getMIMEDescription() const = 0;
    virtual const char* getPluginNameString() const = 0;
    virtual const char* getPluginDescriptionString() const = 0;
    virtual void* getJavaClass();
    virtual void unuseJavaClass();

    // Made by the edition linked in.
    static QNPlugin* create();
    static QNPlugin* actual();
    void getVersionInfo(int& pluginMajor, int& pluginMinor, int& browserMajor, int& browserMinor);
    void* getJavaEnv() const { return nullptr; }
};

extern QNPlugin* qNP;

} // namespace tivra::plugin

#endif
