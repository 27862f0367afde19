// The desktop host: starts the engine as the browser plug-in's standard edition does, with the
// build folder as the application directory, shows the application window with the help pane and
// a document (the files given, or a new one from the template) and runs the pacing of the
// engine's steps.
//
// tivra3d [--screenshot FILE] [DOCUMENT...]
// With --screenshot the host saves a picture of the screen once the first document is drawn and
// quits as the user would, so that it ends by itself where nobody is at the screen. A window test
// may ask it whether it is idle (idle-answers.h).
#include "app-instance.h"
#include "app/application.h"
#include "host-ids.h"
#include "idle-answers.h"

#include "de/de-records.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <string>

namespace host {

namespace {

// Files the standard edition's start-up does not read but the desktop windows show: the menu
// bar, the tool bar's pictures and the tools' help. The pictures are those of the stored size.
constexpr const wchar_t* kPicturesFile = L"bitmaps_";
constexpr const wchar_t* kDesktopFiles[] = {L"menus", kPicturesFile, L"tool_help_strings_en_us", L"mac_specific"};
constexpr const wchar_t* kUsualPictureSize = L"48";

constexpr int kScreenshotWaitMs = 5000;
constexpr int kDrawnSettleMs = 500;
constexpr int kPollMs = 100;
constexpr int kFrameWaitMs = 2000;

QWidget* topLevelOfClass(const char* className)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->inherits(className) && widget->isVisible())
            return widget;
    return nullptr;
}

bool exposed(const QWidget* widget)
{
    return widget && widget->windowHandle() && widget->windowHandle()->isExposed();
}

class DesktopHost : public QObject {
public:
    DesktopHost(QString directory, QStringList documents, QString screenshot, IdleAnswers& idleAnswers)
        : mDirectory(std::move(directory))
        , mDocuments(std::move(documents))
        , mScreenshot(std::move(screenshot))
        , mIdleAnswers(idleAnswers)
    {
    }

    // Runs inside the event loop: the pacing takes the loop it is built in as the level at which
    // nothing is blocked.
    void start()
    {
        if (!tivra::Tivra3Instance::createInstance()) {
            std::fprintf(stderr, "Tivra 3D could not start; the engine's messages above say why.\n");
            QCoreApplication::exit(1);
            return;
        }
        sDEObject* application = tivra::Tivra3Instance::application();
        // The plug-in marks the application as embedded in a page; on the desktop it is not.
        DESettingsIntData embedded{L"default_app_settings/plugin_limitation", 0};
        DEProcessMessage(application, id::set_settings_int_value, &embedded);
        const std::wstring prefix = QDir(mDirectory + QStringLiteral("/etc")).exists() ? L"etc/" : L"";
        for (const wchar_t* file : kDesktopFiles) {
            if (file != kPicturesFile) {
                parse(application, prefix + file);
                continue;
            }
            const std::wstring size = app::storedPictureSize(application);
            if (size.empty() || parse(application, prefix + file + size) < 1)
                parse(application, prefix + file + kUsualPictureSize);
        }
        showApplicationWindow(application);
        mWaiting.start();
        waitForFrame(application);
    }

private:
    static int parse(sDEObject* application, std::wstring name)
    {
        return DEProcessMessage(application, id::parse_application_file, name.data());
    }

    // A document's window takes its stored place and size, which include the window manager's
    // frame, before it is shown: the frame of the shown application window tells how large that
    // frame is. Without a window manager no frame comes, and the windows open all the same.
    void waitForFrame(sDEObject* application)
    {
        const bool framed = !mApplicationWindow || mApplicationWindow->frameGeometry() != mApplicationWindow->geometry();
        if (!framed && mWaiting.elapsed() < kFrameWaitMs) {
            QTimer::singleShot(kPollMs, this, [this, application] { waitForFrame(application); });
            return;
        }
        showHelpWindow(application);
        mIdleAnswers.started();
        openDocuments(application);
        if (!mScreenshot.isEmpty()) {
            mWaiting.start();
            waitForDocument();
        }
    }

    void showApplicationWindow(sDEObject* application)
    {
        sDEObject* window = DECreateObject(id::application_window, application, application);
        if (!window) {
            std::fprintf(stderr, "Tivra 3D could not make its application window.\n");
            return;
        }
        DEProcessMessage(application, id::set_window_title, nullptr);
        // The application window is the strip across the top that holds the menu bar.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->inherits("deqt::ApplicationWindow")) {
                const QRect area = widget->screen()->availableGeometry();
                widget->move(area.topLeft());
                widget->resize(area.width(), std::max(widget->minimumSizeHint().height(), 40));
                // The engine's steps run only while some widget has the keyboard focus, and the
                // strip holds nothing that takes it: without this, what a menu command changed
                // was drawn only once a document window was active again.
                widget->setFocusPolicy(Qt::StrongFocus);
                widget->show();
                mApplicationWindow = widget;
            }
        mApplicationWindowObject = window;
        // Page setup and printing go through the application's printer interface.
        if (!DECreateObject(id::printer_interface, application, window))
            std::fprintf(stderr, "Tivra 3D could not make its printer interface.\n");
        makePalettes(application, window);
    }

    // The palettes belong to the application and are made under its window, hidden until the
    // View menu or a tool shows them; each takes the place it had when the user last placed it.
    static void makePalettes(sDEObject* application, sDEObject* window)
    {
        for (int paletteClass : {id::view_palette, id::animation_palette, id::expression_palette,
                                 id::replay_construction_palette, id::coordinates_palette, id::style_box}) {
            sDEObject* palette = DECreateObject(paletteClass, application, window);
            if (!palette) {
                std::fprintf(stderr, "Tivra 3D could not make its palette of class %d.\n", paletteClass);
                continue;
            }
            DEProcessMessage(palette, id::load_window_info, application);
        }
    }

    // The help pane belongs to the application and opens under its window, where it was last:
    // below the strip, whose frame tells how far down that is.
    void showHelpWindow(sDEObject* application)
    {
        if (!mApplicationWindowObject)
            return;
        if (sDEObject* help = DECreateObject(id::help_window, application, mApplicationWindowObject))
            DEProcessMessage(help, id::load_window_info, application);
    }

    // The files given, or else a new document from the default template, as File > New makes it.
    void openDocuments(sDEObject* application)
    {
        if (mDocuments.isEmpty()) {
            DESettingsStringData chosen{L"app_settings/default_template", nullptr};
            const std::wstring name = DEProcessMessage(application, id::get_settings_string_value, &chosen) == 1
                                              && chosen.value
                                          ? chosen.value
                                          : L"Empty";
            const std::wstring path = mDirectory.toStdWString() + L"/templates/" + name + L".kx3";
            app::Application* controller = app::Application::of(application);
            if (!controller || !controller->loadDocument(path.c_str(), true))
                std::fprintf(stderr, "Tivra 3D could not open the template %ls\n", path.c_str());
            return;
        }
        for (const QString& path : mDocuments) {
            const std::wstring file = QFileInfo(path).absoluteFilePath().toStdWString();
            DEProcessMessage(application, id::load_document, const_cast<wchar_t*>(file.c_str()));
        }
    }

    void waitForDocument()
    {
        QWidget* document = topLevelOfClass("deqt::DocumentWindow");
        if (exposed(document) && exposed(mApplicationWindow)) {
            QTimer::singleShot(kDrawnSettleMs, this, [this] { saveScreenshotAndQuit(); });
            return;
        }
        if (mWaiting.elapsed() > kScreenshotWaitMs) {
            std::fprintf(stderr, "Tivra 3D: the windows did not appear within %d s.\n", kScreenshotWaitMs / 1000);
            QCoreApplication::exit(1);
            return;
        }
        QTimer::singleShot(kPollMs, this, [this] { waitForDocument(); });
    }

    void saveScreenshotAndQuit()
    {
        const QPixmap picture = QGuiApplication::primaryScreen()->grabWindow(0);
        if (!picture.save(mScreenshot)) {
            std::fprintf(stderr, "Tivra 3D could not save the screenshot to %s\n", qPrintable(mScreenshot));
            QCoreApplication::exit(1);
            return;
        }
        std::printf("Screenshot of the windows saved to %s\n", qPrintable(QFileInfo(mScreenshot).absoluteFilePath()));
        std::fflush(stdout);
        // Quit as a user does: the application window closes, and the documents with it.
        if (mApplicationWindow)
            mApplicationWindow->close();
        QCoreApplication::quit();
    }

    QString mDirectory;
    QStringList mDocuments;
    QString mScreenshot;
    IdleAnswers& mIdleAnswers;
    QPointer<QWidget> mApplicationWindow;
    sDEObject* mApplicationWindowObject = nullptr;
    QElapsedTimer mWaiting;
};

} // namespace

} // namespace host

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // The toolkit takes the number format from the environment; the kernel's expression reader
    // follows it, and documents always write a point.
    std::setlocale(LC_NUMERIC, "C");
    QStringList documents;
    QString screenshot;
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--screenshot") && i + 1 < arguments.size())
            screenshot = arguments[++i];
        else
            documents.append(arguments[i]);
    }
    // bin/ and lib/ sit side by side in the application directory.
    const QString directory = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).canonicalPath();
    tivra::Tivra3Instance::setApplicationDir(directory);
    tivra::Tivra3Instance::setEdition(tivra::Edition::standard);
    tivra::Tivra3Instance::setClassRegistration(app::Application::registerClass);
    host::IdleAnswers idleAnswers;

    host::DesktopHost host(directory, documents, screenshot, idleAnswers);
    QTimer::singleShot(0, &host, [&host] { host.start(); });
    const int code = QApplication::exec();
    tivra::Tivra3Instance::deleteInstance();
    return code;
}
