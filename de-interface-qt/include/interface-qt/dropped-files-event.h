/* What the library tells the host application of files dropped on a document: a custom event
   posted to the application object, carrying "pipo;" and the dropped paths, each list of one
   drop as the clipboard reads it (joined by ";"). The receiver decides what to open. */
#ifndef KX3DE_INTERFACE_QT_DROPPED_FILES_EVENT_H
#define KX3DE_INTERFACE_QT_DROPPED_FILES_EVENT_H

#include <QEvent>
#include <QString>

namespace deqt {

class DroppedFilesEvent : public QEvent {
public:
    static constexpr int kType = 65282;

    explicit DroppedFilesEvent(QString command)
        : QEvent(QEvent::Type(kType))
        , mCommand(std::move(command))
    {
    }

    const QString& command() const { return mCommand; }

private:
    QString mCommand;
};

} // namespace deqt

#endif
