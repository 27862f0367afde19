#include "app-instance.h"

#include "ids.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QLocale>
#include <QThread>
#include <QTimer>

#include <cmath>

namespace tivra {

namespace {

const EngineCalls kRealEngine{
    DESetConsole,   DEGetConsole,      DEInitialize,          DELoadModule,
    DEUnloadModule, DEIsClassA,        DECreateObject,        DEDestroyObject,
    DEProcessMessage, DEProcessClassMessage, DEProcessTasks, DETerminate,
};

const EngineCalls* gEngine = &kRealEngine;
Edition gEdition = Edition::standard;
std::wstring gApplicationDir;
bool (*gRegisterClasses)() = nullptr;
QStringList gPreferredLanguages;
bool gLanguagesGiven = false;

const EngineCalls& engine()
{
    return *gEngine;
}

// The languages the application has strings for, in the order a match is looked for.
const char* const kLanguageCandidates[] = {"en-US", "en-GB", "en", "fr-FR", "fr", "it-IT",
                                           "it",    "es-ES", "es", "de-DE", "de"};

void console(const wchar_t* text)
{
    sDEConsole out{};
    engine().getConsole(&out);
    if (!out.mark || !out.write)
        return;
    out.mark(out.user, DEError);
    out.write(out.user, text, int(std::wcslen(text)));
    out.mark(out.user, DEEnd);
}

QString normalised(QString code)
{
    return code.toLower().replace(QLatin1Char('-'), QLatin1Char('_'));
}

QString candidateMatching(const QString& wanted)
{
    for (const char* candidate : kLanguageCandidates)
        if (QString::fromLatin1(candidate).compare(wanted, Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(candidate);
    return {};
}

// The candidates the user prefers, most preferred first: each user language matches a candidate
// of the same code, else one of its language alone.
QStringList preferredLocalizations()
{
    const QStringList user = gLanguagesGiven ? gPreferredLanguages : QLocale::system().uiLanguages();
    QStringList found;
    for (const QString& language : user) {
        QString match = candidateMatching(language);
        if (match.isEmpty())
            match = candidateMatching(language.section(QLatin1Char('-'), 0, 0));
        if (!match.isEmpty() && !found.contains(match))
            found.append(match);
    }
    return found;
}

class StartUp {
public:
    StartUp(sDEObject* application, std::wstring prefix)
        : mApplication(application)
        , mPrefix(std::move(prefix))
    {
    }

    int parse(const std::wstring& name) const
    {
        const std::wstring path = mPrefix + name;
        return engine().processMessage(mApplication, id::parse_application_file, const_cast<wchar_t*>(path.c_str()));
    }

    // The value of a text setting, or false when the application does not answer exactly 1.
    bool setting(const wchar_t* key, std::wstring& value) const
    {
        DESettingsStringData data{key, nullptr};
        if (engine().processMessage(mApplication, id::get_settings_string_value, &data) != 1 || !data.value)
            return false;
        value = data.value;
        return true;
    }

    bool strings() const
    {
        if (gEdition == Edition::online) {
            std::wstring language;
            if (!setting(L"app_settings/language", language))
                return false;
            int answer = parse(L"strings_" + language);
            if (answer < 1)
                answer = parse(L"strings_en_us");
            return answer > 0;
        }
        for (const QString& localization : preferredLocalizations()) {
            QString code = normalised(localization);
            if (code.size() == 2) {
                for (const char* candidate : kLanguageCandidates) {
                    const QString full = normalised(QString::fromLatin1(candidate));
                    if (full.size() == 5 && full.startsWith(code)) {
                        code = full;
                        break;
                    }
                }
            }
            if (parse(L"strings_" + code.toStdWString()) == 1)
                return true;
        }
        int answer = parse(L"strings_fr_fr");
        if (answer < 1)
            answer = parse(L"strings_en_us");
        return answer > 0;
    }

    bool pictures() const
    {
        std::wstring size;
        int kept = -1;
        if (setting(L"app_settings/bitmaps_size", size))
            kept = parse(L"bitmaps_" + size);
        // A sized file that answers 0 is kept: it neither falls back nor succeeds.
        if (kept < 0)
            kept = parse(L"bitmaps_48");
        return kept > 0;
    }

    bool initializationFiles() const
    {
        bool ok = strings();
        if (gEdition == Edition::online)
            ok = pictures() && ok;
        std::vector<const wchar_t*> files{L"colors", L"constants", L"nets"};
        if (gEdition == Edition::online)
            files.push_back(L"menus");
        files.insert(files.end(), {L"tools", L"styles", L"images"});
        for (const wchar_t* file : files)
            ok = parse(file) > 0 && ok;
        for (int classId : {int(de::id::engine_class_2067), id::application_window})
            ok = engine().processClassMessage(classId, de::id::engine_message_2091, mApplication) >= 0 && ok;
        return parse(L"views") > 0 && ok;
    }

private:
    sDEObject* mApplication;
    std::wstring mPrefix;
};

// Undoes a start-up that got the engine running but not the application: whatever was loaded
// goes, so that the next start begins from a clean engine.
void abandonStartUp(sDEObject* application, const std::vector<std::wstring>& loaded)
{
    engine().processTasks(0.0);
    if (application) {
        engine().processClassMessage(id::application_window, id::unload_application_constants, application);
        engine().destroyObject(application);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const std::wstring& name : loaded)
        engine().unloadModule(name.c_str());
    engine().terminate();
}

} // namespace

Tivra3Instance* Tivra3Instance::appInstance = nullptr;
sDEObject* Tivra3Instance::mApplication = nullptr;

const EngineCalls& realEngine()
{
    return kRealEngine;
}

void Tivra3Instance::setApplicationDir(const wchar_t* dir)
{
    gApplicationDir = dir ? dir : L"";
}

void Tivra3Instance::setApplicationDir(const QString& dir)
{
    gApplicationDir = dir.toStdWString();
}

void Tivra3Instance::setEdition(Edition edition)
{
    gEdition = edition;
}

Edition Tivra3Instance::edition()
{
    return gEdition;
}

void Tivra3Instance::setEngine(const EngineCalls* calls)
{
    gEngine = calls ? calls : &kRealEngine;
}

void Tivra3Instance::setClassRegistration(bool (*registerClasses)())
{
    gRegisterClasses = registerClasses;
}

void Tivra3Instance::setPreferredLanguages(const QStringList& languages)
{
    gPreferredLanguages = languages;
    gLanguagesGiven = true;
}

std::vector<std::wstring> Tivra3Instance::modules()
{
    std::vector<std::wstring> names{L"base", L"geometry3", L"interface"};
    if (gEdition == Edition::standard)
        names.push_back(L"interface-qt");
    return names;
}

sDEObject* Tivra3Instance::setupApplication()
{
    const EngineCalls& e = engine();
    e.setConsole(nullptr);
    const QString dir = QString::fromStdWString(gApplicationDir);
    const std::wstring prefix = QDir(dir + QStringLiteral("/etc")).exists() ? L"etc/" : L"";
    const std::string libraryFolder = (dir + QStringLiteral("/lib")).toLatin1().toStdString();
    if (e.initialize(L"h64", libraryFolder.c_str()) < 0)
        return nullptr;

    bool modulesOk = true;
    std::vector<std::wstring> loaded;
    for (const std::wstring& name : modules()) {
        void* handle = nullptr;
        if (e.loadModule(name.c_str(), &handle, libraryFolder.c_str()) >= 0)
            loaded.push_back(name);
        else
            modulesOk = false;
    }
    if (e.isClassA(id::application, id::application) == 0)
        modulesOk = (gRegisterClasses && gRegisterClasses()) && modulesOk;
    if (!modulesOk)
        console(L"Loading application modules.");

    sDEObject* application = e.createObject(id::application, nullptr, nullptr);
    if (!application) {
        console(L"Creating application.");
        abandonStartUp(nullptr, loaded);
        return nullptr;
    }
    bool started = modulesOk;
    if (e.processMessage(application, id::set_application_dir, const_cast<wchar_t*>(gApplicationDir.c_str())) < 0) {
        console(L"Setting application directory.");
        started = false;
    }
    StartUp startUp(application, prefix);
    // The default settings, then the user's: the record is not read, the application knows where.
    const bool defaults = startUp.parse(L"settings") >= 0;
    DEIOSettings user{};
    const bool settings = e.processMessage(application, id::io_settings, &user) >= 0 && defaults;
    started = started && settings;
    if (started && !startUp.initializationFiles()) {
        console(L"Loading initialization files.");
        started = false;
    }
    // The user's styles name values and colours that the initialisation files make: read again,
    // now that they exist, so that a style keeps what it names.
    if (started)
        e.processMessage(application, id::io_settings, &user);
    if (!started) {
        abandonStartUp(application, loaded);
        return nullptr;
    }
    DESettingsDoubleData margin{L"app_settings/workspace_layout_margin", 0.0};
    e.processMessage(application, id::set_settings_double_value, &margin);
    if (gEdition == Edition::standard) {
        DESettingsIntData embedded{L"default_app_settings/plugin_limitation", 1};
        e.processMessage(application, id::set_settings_int_value, &embedded);
    }
    return application;
}

void Tivra3Instance::destroyApplication(sDEObject* application)
{
    abandonStartUp(application, modules());
}

void Tivra3Instance::processTasks(int milliseconds)
{
    engine().processTasks(double(milliseconds));
}

bool Tivra3Instance::createInstance()
{
    if (!appInstance) {
        sDEObject* application = mApplication ? mApplication : setupApplication();
        if (application)
            appInstance = new Tivra3Instance(application);
    }
    if (!appInstance)
        return false;
    ++appInstance->mReferenceCount;
    return true;
}

void Tivra3Instance::deleteInstance()
{
    if (!appInstance)
        return;
    if (--appInstance->mReferenceCount > 0)
        return;
    destroyApplication(mApplication);
    mApplication = nullptr;
    delete appInstance;
    appInstance = nullptr;
}

Tivra3Instance::Tivra3Instance(sDEObject* application)
    : mLastTickTime(DEGetTimeInMS())
    , mSavedLoopLevel(QThread::currentThread()->loopLevel())
    , mRefreshTimer(new QTimer(this))
    , mHiliteTimer(new QTimer(this))
{
    mApplication = application;
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
    mRefreshTimer->setObjectName(QStringLiteral("refreshTimer"));
    mRefreshTimer->setSingleShot(true);
    connect(mRefreshTimer, &QTimer::timeout, this, &Tivra3Instance::updateDynamicEngine);
    connect(mHiliteTimer, &QTimer::timeout, this, &Tivra3Instance::hiliteFreePointsTimerCallback);
    mHiliteTimer->start(int(kHiliteFreePointsTimerPeriod));
}

Tivra3Instance::~Tivra3Instance()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool Tivra3Instance::blocked() const
{
    return QThread::currentThread()->loopLevel() > mSavedLoopLevel || QApplication::activeModalWidget() != nullptr;
}

void Tivra3Instance::updateDynamicEngine()
{
    if (gEdition == Edition::online)
        updateOnline();
    else
        updateStandard();
}

namespace {

struct StepQueries {
    bool rotating = false;
    bool animating = false;
    bool hiliting = false;
};

StepQueries askRunning(sDEObject* application)
{
    const EngineCalls& e = engine();
    return {e.processMessage(application, de::id::auto_rotation_step, nullptr) == 1,
            e.processMessage(application, de::id::animation_step, nullptr) == 1,
            e.processMessage(application, id::get_free_points_hilite_mode, nullptr) == 1};
}

} // namespace

void Tivra3Instance::updateOnline()
{
    if (!mApplication || !QApplication::focusWidget())
        return;
    const EngineCalls& e = engine();
    const double t0 = DEGetTimeInMS();
    const bool isBlocked = blocked();
    const StepQueries running = isBlocked ? StepQueries{} : askRunning(mApplication);
    const int pending = e.processTasks(kProcessTasksPeriod);
    if (running.rotating || running.animating)
        e.processMessage(mApplication, id::request_mouse_move_event, nullptr);
    const bool refreshed = e.processMessage(mApplication, id::refresh_active_document_window, nullptr) > 0;
    const double t1 = DEGetTimeInMS();
    mLastTickTime = t1;
    if (pending != 0 || running.rotating || running.animating || running.hiliting || refreshed || isBlocked) {
        const double elapsed = t1 - t0;
        mRefreshTimer->start(elapsed >= kRefreshTimerPeriod ? 10 : int(std::trunc(kRefreshTimerPeriod - elapsed)));
    } else {
        mRefreshTimer->stop();
    }
}

void Tivra3Instance::updateStandard()
{
    mLastTickTime = DEGetTimeInMS();
    if (!mApplication || !QApplication::focusWidget())
        return;
    const EngineCalls& e = engine();
    const double t0 = DEGetTimeInMS();
    const bool isBlocked = blocked();
    const StepQueries running = isBlocked ? StepQueries{} : askRunning(mApplication);
    const int pending = e.processTasks(kProcessTasksPeriod);
    if (running.rotating || running.animating)
        e.processMessage(mApplication, id::request_mouse_move_event, nullptr);
    const bool refreshed
        = !isBlocked && e.processMessage(mApplication, id::refresh_active_document_window, nullptr) > 0;
    const double t1 = DEGetTimeInMS();
    mLastTickTime = t1;
    if (pending != 0 || running.rotating || running.animating || running.hiliting || refreshed) {
        const double elapsed = t1 - t0;
        mRefreshTimer->start(elapsed < kRefreshTimerPeriod ? int(kRefreshTimerPeriod) : int(std::trunc(elapsed)));
    } else {
        mRefreshTimer->stop();
    }
}

namespace {

// A timer event of an object that belongs to no window and is no timer of the program (a QTimer,
// or the object of a single shot, which the event dispatcher owns) is the toolkit's own upkeep,
// such as its picture cache's flush: it changes nothing that a document shows.
bool housekeeping(const QObject* watched, const QEvent* event)
{
    return event->type() == QEvent::Timer && !watched->parent() && !watched->isWidgetType()
           && !qobject_cast<const QTimer*>(watched);
}

// Drawing changes nothing that a document holds: the step that found nothing to do asked for it
// itself, and a step after it would only ask again.
bool drawing(const QEvent* event)
{
    const QEvent::Type type = event->type();
    return type == QEvent::UpdateRequest || type == QEvent::UpdateLater || type == QEvent::Paint;
}

} // namespace

// A step follows every event that may have changed what a document shows, since the step is what
// draws it. Once a step found nothing to do and stopped the timer, nothing else would run the next
// one: an event then starts it however soon it came (a flick's release, a click right after a
// move), save the drawing that step asked for. The highlight timer's beat acts only while
// highlighting runs, when the steps go on anyway, and the toolkit's upkeep changes nothing: a step
// after them would redraw the whole document of a resting window, twice a second.
bool Tivra3Instance::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != mHiliteTimer && !housekeeping(watched, event)) {
        const bool idle = DEGetTimeInMS() - mLastTickTime > kNotifyUpdatePeriod;
        const bool stopped = !mRefreshTimer->isActive() && !drawing(event);
        if (idle || stopped) {
            if (gEdition == Edition::online) {
                mRefreshTimer->start(10);
            } else if (mPendingCustomEvents == 0) {
                ++mPendingCustomEvents;
                QCoreApplication::postEvent(this, new QEvent(QEvent::Type(kUpdateEventType)));
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void Tivra3Instance::customEvent(QEvent* event)
{
    if (event->type() != QEvent::Type(kUpdateEventType))
        return;
    updateDynamicEngine();
    --mPendingCustomEvents;
}

void Tivra3Instance::hiliteFreePointsTimerCallback()
{
    if (!mApplication || !QApplication::focusWidget() || blocked())
        return;
    const EngineCalls& e = engine();
    if (e.processMessage(mApplication, id::get_free_points_hilite_mode, nullptr) != 1)
        return;
    mHiliteTimer->stop();
    e.processMessage(mApplication, id::hilite_free_points, nullptr);
    mHiliteTimer->start(int(kHiliteFreePointsTimerPeriod));
}

} // namespace tivra
