// The online edition's widget of an instance: a splash picture while empty, else its own document
// window laid out inside it; page scripts set and read the document as text or compressed text.
// A script's address is only ever handed to the browser, and only when it is a web address;
// compressed text from a page is decoded under the document bound and, when it fails, changes
// nothing.
#ifndef TIVRA_ONLINE_TIVRA3_PLUGIN_DOC_H
#define TIVRA_ONLINE_TIVRA3_PLUGIN_DOC_H

#include "online/tivra3-host.h"
#include "plugin/tivra3-np-plugin.h"

namespace tivra::plugin::online {

class Tivra3PluginDoc : public DocumentWidget, public Tivra3Host {
    Q_OBJECT
    Q_PROPERTY(QString versionString READ versionString)
    Q_PROPERTY(int buildNumber READ buildNumber)

public:
    Tivra3PluginDoc();
    ~Tivra3PluginDoc() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QString url() const { return mUrl; }
    QString versionString() const;
    int buildNumber() const;
    Tivra3Document* document() const { return mDocument; }
    QString data() const;
    void setTivraMLData(const QString& text);
    void loadStreamFile(const QString& fileName) override;

    bool getUrl(const QString& url) override;
    QWidget* widget() override { return this; }
    void notifyValueChanged(const QString&, const QString&) override {}

public slots:
    void setUrl(const QString& url);
    void setData(const QString& text) override;
    bool setValue(const QString& name, const QString& value);
    QString getValue(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void replaceDocument(Tivra3Document* document);
    void destroyDocument();

    QString mUrl;
    Tivra3Document* mDocument = nullptr;
};

} // namespace tivra::plugin::online

#endif
