// The plug-in object and instance of both editions; what differs between them is the edition
// record each library is linked with.
#ifndef TIVRA_PLUGIN_TIVRA3_NP_PLUGIN_H
#define TIVRA_PLUGIN_TIVRA3_NP_PLUGIN_H

#include "app-instance.h"
#include "plugin/qnp-instance.h"
#include "plugin/qnp-plugin.h"
#include "plugin/qnp-widget.h"

#include <QByteArray>

namespace tivra::plugin {

// The widget of an instance as the stream layer feeds it: document text that arrived, and the
// file of a stream the browser saved for the plug-in.
class DocumentWidget : public QNPWidget {
public:
    virtual void setData(const QString& text) = 0;
    virtual void loadStreamFile(const QString& fileName) = 0;
};

// The build the version text "2.1.2 (318)" ends with.
constexpr int kBuildNumber = 318;

struct EditionRecord {
    Edition edition;
    const char* mimeDescription;
    const char* name;
    const char* description;
    // Registers the classes the loaded modules do not bring.
    bool (*registerClasses)();
    DocumentWidget* (*newDocumentWidget)();
};

// The edition of the library, defined once in each.
extern const EditionRecord kEdition;

class Tivra3NPPlugin : public QNPlugin {
public:
    Tivra3NPPlugin();
    QNPInstance* newInstance() override;
    const char* getMIMEDescription() const override;
    const char* getPluginNameString() const override;
    const char* getPluginDescriptionString() const override;
};

class Tivra3NPInstance : public QNPInstance {
    Q_OBJECT

public:
    QNPWidget* newWindow() override;
    int write(QNPStream* stream, int offset, int length, void* buffer) override;
    void streamDestroyed(QNPStream* stream) override;
    void streamAsFile(QNPStream* stream, const char* fileName) override;
    void print(QPainter* painter) override;

private:
    void load();

    QByteArray collected;
    // The current stream went past the document bound: it loads nothing.
    bool overflowed = false;
    bool loaded = false;
};

} // namespace tivra::plugin

#endif
