// The standard edition's widget of an instance: it embeds the Qt module's document window, fits
// the view to the plug-in's area and offers page scripts setUrl and setData. A page's or
// script's address is only ever handed to the browser, which applies its policy and streams the
// document back; the plug-in itself reads no file but the one the browser saved for a stream.
#ifndef TIVRA_STANDARD_TIVRA3_PLUGIN_DOC_H
#define TIVRA_STANDARD_TIVRA3_PLUGIN_DOC_H

#include "plugin/tivra3-np-plugin.h"

#include "de/de.h"

#include <QPointer>

namespace tivra::plugin {

class Tivra3PluginDoc : public DocumentWidget {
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
    sDEObject* document() const { return mDocument; }
    QWidget* documentWidget() const { return mDocumentWidget; }
    void loadStreamFile(const QString& fileName) override;
    void fitToView(double zoom);

public slots:
    // Only an absolute http or https address is taken: the browser is asked for it.
    void setUrl(const QString& url);
    void setData(const QString& text) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void destroyDocument();

    sDEObject* mDocument = nullptr;
    QString mUrl;
    QPointer<QWidget> mDocumentWidget;
};

} // namespace tivra::plugin

#endif
