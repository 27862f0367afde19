// The engine class system_clipboard: the engine's clipboard data, text by data kind, on the
// system clipboard as toolkit formats, and read back from it or from dropped data. A peer over the
// system clipboard gathers the formats set since the last clear and hands them over at a flush;
// a change that another program makes tells the owner to forget what it cached. A peer over
// dropped data only reads.
#ifndef KX3DE_INTERFACE_QT_SYSTEM_CLIPBOARD_H
#define KX3DE_INTERFACE_QT_SYSTEM_CLIPBOARD_H

#include "de/de.h"

#include <QObject>

class QDrag;
class QMimeData;
class QWidget;

namespace deqt {

class QMimeSourceList;

// What a get copies out of another program or a drop, at most; more is refused.
inline constexpr qsizetype kMaxClipboardBytes = qsizetype(64) << 20;

class SystemClipboard : public QObject {
    Q_OBJECT

public:
    SystemClipboard(sDEObject* object, const QMimeData* local);
    ~SystemClipboard() override;

    void setData(int kind, const char* text);
    // Valid until the next get on any peer; null when there is nothing of the kind.
    const char* getData(int kind);
    int hasData(int kind) const;
    void clear();
    void flush();

public slots:
    void dataChanged();

private:
    const QMimeData* source() const;
    // Reports and answers true on a peer over dropped data, which never writes.
    bool isDropPeer() const;

    QMimeSourceList* mPending = nullptr;
    sDEObject* mObject;
    const QMimeData* mLocal;
    // Change notices that this peer's own flush is still to cause.
    int mIgnoreChanges = 0;
};

bool registerSystemClipboardClass();
int clipboardMessageProc(sDEObject* object, int messageId, void* data);

// The module's start and end hooks for the clipboard: nothing to set up or take down.
void clipboard_initialize();
void clipboard_cleanup();

// A read-only clipboard object over dropped data, without owner; the caller destroys it.
sDEObject* createDEClipboardObject(const QMimeData* source);
// A copy drag of every kind the engine clipboard object holds, or null when it holds none.
QDrag* createQDragObject(QWidget* dragSource, sDEObject* clipboard);

// The formats of one data kind, new and owned by the caller, or null for a kind without format.
QMimeData* createMimeSourceFromDE(int kind, const char* text);
QMimeData* createDataMimeSource(const char* format, const char* text);
QMimeData* createTextMimeSource(const char* html);
QMimeData* createImageMimeSource(const char* base64);

} // namespace deqt

#endif
