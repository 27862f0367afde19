// Another program for the drag-and-drop window tests, so that drops cross the X server's
// drag-and-drop protocol as they do between applications. It shows one small window at the
// place given and prints "ready" once it is exposed.
//
//   drag-peer X Y source FILE...   a press in the window drags the files out as a URI list
//   drag-peer X Y target           prints each format of the data dropped on the window, with
//                                  its bytes in hexadecimal, and "dropped"
#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include <cstdio>

namespace {

class Peer : public QWidget {
public:
    Peer(bool source, QStringList files)
        : mSource(source)
        , mFiles(std::move(files))
    {
        setAcceptDrops(!source);
        setWindowTitle(source ? QStringLiteral("drag-peer-source") : QStringLiteral("drag-peer-target"));
    }

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        if (!mSource)
            return;
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        QList<QUrl> urls;
        for (const QString& file : mFiles)
            urls.append(QUrl::fromLocalFile(file));
        data->setUrls(urls);
        drag->setMimeData(data);
        const Qt::DropAction done = drag->exec(Qt::CopyAction);
        std::printf("drag %d\n", int(done));
        std::fflush(stdout);
    }

    void dragEnterEvent(QDragEnterEvent* event) override { event->acceptProposedAction(); }
    void dragMoveEvent(QDragMoveEvent* event) override { event->acceptProposedAction(); }

    void dropEvent(QDropEvent* event) override
    {
        for (const QString& format : event->mimeData()->formats())
            std::printf("format %s %s\n", qPrintable(format), event->mimeData()->data(format).toHex().constData());
        std::printf("dropped\n");
        std::fflush(stdout);
        event->acceptProposedAction();
    }

    void showEvent(QShowEvent*) override
    {
        QTimer::singleShot(200, this, [] {
            std::printf("ready\n");
            std::fflush(stdout);
        });
    }

private:
    bool mSource;
    QStringList mFiles;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 4)
        return 2;
    Peer peer(args[3] == QLatin1String("source"), args.mid(4));
    peer.setGeometry(args[1].toInt(), args[2].toInt(), 120, 120);
    peer.show();
    return QApplication::exec();
}
