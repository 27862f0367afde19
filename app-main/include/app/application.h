/* The application controller: the engine class `application`, top owner of the documents, the
   application window, the palettes and the settings, strings and menus that the data files make.
   The class derives from the interface library's `settings`, so the application object is also
   the settings object. One app::Application stands behind each application object; it keeps
   pointers to the singleton windows and the open documents (the engine owns them all) and
   answers the messages that documents, windows and palettes send to their top owner.

   A host registers the class once the modules are loaded (registerClass) and then creates the
   application object with DECreateObject(application, no owner, no data). */
#ifndef TIVRA_APP_APPLICATION_H
#define TIVRA_APP_APPLICATION_H

#include "de/de-records.h"

#include <array>
#include <list>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace app {

inline constexpr wchar_t VersionString[] = L"2.1.2 (318)";
inline constexpr wchar_t ShortVersionString[] = L"2.1.2";
// The name of the user's settings folder in the home folder, after a dot.
inline constexpr char keyProduct[] = "Tivra3D-2.1";

// The tool picture size stored in the application's settings. It becomes part of a file name,
// so only a number is taken: anything else (a path, an empty text) or no value answers empty.
std::wstring storedPictureSize(sDEObject* application);

class Application {
public:
    // Registers the class `application` on `settings`; true when it is registered.
    static bool registerClass();
    // The controller behind an application object, or null for any other object.
    static Application* of(sDEObject* object);

    explicit Application(sDEObject* object);
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The message map; what it does not take goes to the settings class.
    int process(int messageId, void* data);

    // Reads (write false) or writes the user's settings file; false without a home folder or when
    // the settings class fails.
    bool ioSettings(bool write);
    int languageChanged();

    // Opens a document from path, or from the UTF-8 text when given (the path then only names
    // it); true when a document window shows it.
    bool loadDocument(const wchar_t* path, bool asTemplate, const char* text = nullptr);
    // The first picture of a document file, parsed without owner (the caller's), or null.
    sDEObject* loadDocumentPreview(const wchar_t* path);
    int saveDocument(sDEObject* document);
    int saveasDocument(sDEObject* document);
    int saveDocumentWithCheck(sDEObject* document, bool saveas);
    void updateRecentFiles(const wchar_t* path, bool remove);
    sDEObject* setupApplicationMenu();
    int fillPrinterInterfaceData(DEPrinterInterfaceData* pid);
    // Asks where to export the document's active view and writes a picture or a web page there:
    // 1 written, 0 nothing written or cancelled, -1 error. Files written before a failure stay.
    int exportDocument(sDEObject* document);
    // The active view as a PNG picture at resolution dots per inch; 1 written.
    int saveasPng(sDEObject* document, const wchar_t* path, int resolution);
    // For F/B.html: the document F/B_html.kx3, its picture F/B_html.png and the page itself, made
    // from the localised template; 1 written.
    int saveasHtml(sDEObject* document, const wchar_t* path);

private:
    int passOn(int messageId, void* data);
    int forward(int messageId, void* data);
    void refresh(sDEObject* window);
    sDEObject** singletonSlot(sDEObject* member);

    int memberAdded(sDEObject* member);
    int memberRemoved(sDEObject* member);
    void forgetDocument(sDEObject* document);
    int queryAcceptMember(const DEQueryAcceptMember* query);
    int activateTool(sDEObject* tool);
    int notifyDocumentActivated(sDEObject* target);
    int closeDocument(sDEObject* document);
    int closeApplication();
    int runMessageBoxDialog(DEMessageBoxData* data);
    int setWindowMenu(void* data);
    int setWindowTitle();
    int refreshActiveDocumentWindow();
    int ioSettingsMessage();
    int parseApplicationFile(const wchar_t* name);
    int loadDocumentMessage(const wchar_t* path);
    int processInputEvent(DEInputEvent* event);
    int getMenuValue(DEMenuValue* value);
    // The items that show and hide the palettes and the help window, each with its window (null
    // when it does not exist).
    std::array<std::pair<std::wstring_view, sDEObject*>, 7> paletteItems() const;
    int notifyMenuActivated(const DEMenuActivated* info);

    // Menu commands, found by their item's key; each is given what its item was chosen with.
    struct MenuCall;
    struct MenuCommands;
    enum class HelpPage { quickStart, tutorial, update };
    int exitApplication(const MenuCall& call);
    int newDocument(const MenuCall& call);
    int newDocumentFromTemplate(const MenuCall& call);
    int openDocument(const MenuCall& call);
    int revertToSaved(const MenuCall& call);
    int closeActiveDocument(const MenuCall& call);
    int closeAllDocuments(const MenuCall& call);
    template <bool SaveAs>
    int saveActiveDocument(const MenuCall& call);
    int exportActiveDocument(const MenuCall& call);
    int dumpActiveDocument(const MenuCall& call);
    template <int Message>
    int runPrinterDialog(const MenuCall& call);
    int editPreferences(const MenuCall& call);
    int configureToolbar(const MenuCall& call);
    int pasteDocument(const MenuCall& call);
    template <bool Full>
    int chooseToolbar(const MenuCall& call);
    // The scale in quarters: not every compiler takes a floating-point template argument.
    template <int Quarters>
    int zoom(const MenuCall& call);
    template <bool Page>
    int fitToActive(const MenuCall& call);
    template <int Bits>
    int setPageLayout(const MenuCall& call);
    template <int Operation>
    int stepDocumentStack(const MenuCall& call);
    int togglePalette(const MenuCall& call);
    template <int Mode>
    int layoutWorkspace(const MenuCall& call);
    int showAbout(const MenuCall& call);
    template <HelpPage Page>
    int openHelpPage(const MenuCall& call);

    // A message box owned by the application; the button code, or -1 when none could run.
    int askUser(unsigned buttons, int kind, const std::wstring& text);
    int runDialog(int classId, void* data, const char* assertion);
    void replaceUntitledDocument(sDEObject* opened);
    void makeTooltipView(sDEObject* document);
    bool isDocumentOpen(sDEObject* document) const;

    sDEObject* mObject;
    sDEObject* mApplicationWindow = nullptr;
    sDEObject* mStyleBox = nullptr;
    sDEObject* mViewPalette = nullptr;
    sDEObject* mHelpWindow = nullptr;
    sDEObject* mAnimationPalette = nullptr;
    sDEObject* mReplayConstructionPalette = nullptr;
    sDEObject* mExpressionPalette = nullptr;
    sDEObject* mCoordinatesPalette = nullptr;
    sDEObject* mPrinterInterface = nullptr;
    std::wstring mApplicationDir;
    std::wstring mPluginInfo;
    sDEObject* mActiveDocument = nullptr;
    std::list<sDEObject*> mDocuments;
    std::map<int, sDEObject*> mWindowListItems;
    std::map<int, std::wstring> mRecentFileItems;
    int mUntitledCounter = 1;
};

/* Appends the document's file name to name, with the untitled marker replaced by the localised
   "document_string"; true when a marker was replaced (the document has no file of its own). */
bool getDocumentFileName(sDEObject* document, std::wstring& name);

} // namespace app

namespace de {

/* Brings a freshly loaded document up to date with the build that wrote it: removes stray sublines
   and subplanes, recomputes, and moves points and edges back to where the file had them. -1 for a
   missing document or kernel table, else 1. */
int operateNewDocument(sDEObject* document);

} // namespace de

#endif
