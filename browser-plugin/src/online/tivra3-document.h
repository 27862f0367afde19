// The online edition's engine windows: a bare `window` class and `document_window`, whose peer
// shows a document inside the plug-in's widget with the document tool bar on top and a rendering
// area below, both the Qt module's, and answers the interface messages a document window gets.
#ifndef TIVRA_ONLINE_TIVRA3_DOCUMENT_H
#define TIVRA_ONLINE_TIVRA3_DOCUMENT_H

#include "de/de.h"

#include "interface-qt/document-rendering-area.h"
#include "interface-qt/document-toolbar.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace tivra {

class Tivra3Host;

struct Tivra3DocumentData {
    Tivra3Host* host = nullptr;
    QPointer<QWidget> parent;
    QPointer<deqt::DocumentRenderingArea> area;
    QPointer<deqt::DocumentToolBar> toolbar;
    sDEObject* window = nullptr;
    sDEObject* document = nullptr;
};

class Tivra3Document : public QObject {
    Q_OBJECT

public:
    ~Tivra3Document() override;

    static bool registerClasses();
    static int deClassProc(sDEObject* object, int messageId, void* data);
    static Tivra3Document* fromDEObject(sDEObject* object);

    sDEObject* getDEDocument() const { return mData.document; }
    sDEObject* windowObject() const { return mData.window; }
    deqt::DocumentRenderingArea* renderingArea() const { return mData.area; }
    deqt::DocumentToolBar* toolbar() const { return mData.toolbar; }
    void activate();
    bool setValue(const QString& name, const QString& value);
    QString getValue(const QString& name);
    void updateLayout();

public slots:
    void toolActivated(void* tool);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit Tivra3Document(sDEObject* window);
    int process(int messageId, void* data);
    int create(Tivra3Host* host);
    int popupContextMenu(void* data);

    static DEMessageProc baseProc;
    Tivra3DocumentData mData;
};

} // namespace tivra

#endif
