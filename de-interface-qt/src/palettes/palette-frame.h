// What the palettes (small tool windows that show part of the active document's state and change
// it) share: the widget base with its engine object and the lookup of the active document, the
// creation inside a dock window of the parent's main window or as a free tool window, and the
// class proc of a palette whose rep holds {palette, top widget}.
#ifndef KX3DE_INTERFACE_QT_PALETTE_FRAME_H
#define KX3DE_INTERFACE_QT_PALETTE_FRAME_H

#include "de/de.h"

#include <QWidget>

#include <initializer_list>

class QAbstractSlider;
class QKeyEvent;
class QLineEdit;

namespace deqt {

class PaletteWidget : public QWidget {
    Q_OBJECT

public:
    explicit PaletteWidget(QWidget* parent);
    // Clears the rep word that points here, so the rep never points to a deleted widget.
    ~PaletteWidget() override;

    // Binds the widget to its engine object (set_owner): the palette look, the texts and a first
    // read of the document. 1, or 0 without an object.
    virtual int create(sDEObject* object);
    virtual void languageChange();
    virtual void updateContents() {}
    // The palette's own step before the window is hidden by command.
    virtual void hideStep() {}
    // A message besides the frame's: true when the palette answered it into *answer.
    virtual bool processMore(int messageId, void* data, int* answer);

    sDEObject* engineObject() const { return object; }
    // Where the destructor clears the rep's first word: the engine object and its class.
    void setRepOwner(sDEObject* owner, int classId);

protected:
    // The active document of the application that owns the object; null at any missing step.
    sDEObject* getActiveDocument() const;
    // The form's caption given to the dock window that holds the palette, if any.
    void captionToDock();
    // Cuts every signal of the widgets to this palette, so values set by a refresh send nothing.
    void disconnectFrom(std::initializer_list<QObject*> widgets);
    int send(sDEObject* receiver, int messageId, void* data = nullptr) const;
    // Ends a change of the document as one undo step (a recovery state of the document).
    void recordStep(sDEObject* document) const;

    sDEObject* object = nullptr;

private:
    sDEObject* mRepOwner = nullptr;
    int mRepClass = 0;
};

// Where the changes of a slider, which a palette applies to the document as they come, end an undo
// step. A drag of the handle is one step, ended at its release when the value then differs from
// the one at the press. A click on the track, a key or the wheel moves the value without a press
// of the handle, so each such change is a step of its own, ended as soon as it is applied: left
// unrecorded, it would be taken back by the next preview's return to the last recorded state.
class SliderSteps {
public:
    explicit SliderSteps(const QAbstractSlider* slider)
        : mSlider(slider)
    {
    }

    // The handle was pressed.
    void pressed();
    // Whether the change applied just now is a step: false while the handle is held.
    bool stepAtChange() const;
    // Whether the handle's release ends a drag that changed the value.
    bool stepAtRelease() const;

private:
    const QAbstractSlider* mSlider;
    int mPressedValue = 0;
};

// One palette class: its ids, names and place, and how its widget is made.
struct PaletteClass {
    int classId;
    const char* dockName;
    int toolWindowX;
    // The failed precondition when the rep holds no palette ("rep->viewPalette!=0").
    const char* paletteText;
    // Reported against this source file.
    const char* sourceFile;
    // The animation palette sets its dock's close mode before the common set-up.
    bool closeAlways;
    PaletteWidget* (*make)(sDEObject* object, QWidget* parent, Qt::WindowFlags flags);
};

struct PaletteRep {
    PaletteWidget* palette;
    QWidget* topWidget;
};

// Makes the palette hidden, in a dock window of the creation data's main window or as a tool
// window of its own; answers the top widget, or null after a failed precondition.
QWidget* createPaletteWindow(sDEObject* object, void* parentWindow, const PaletteClass& palette,
                             PaletteWidget** made);
// A shown dock the main window cannot hold (the application window is a strip of a menu bar)
// floats beside it at its own size.
void keepDockUsable(QWidget* topWidget);
// For the shortcut override of a line's Control+Z (undo) or Control+Y and Shift+Control+Z (redo)
// while the line has nothing to undo or redo: the override is ignored, so the application's
// command gets the key; true when the event is to be consumed.
bool passUndoToApplication(const QLineEdit* line, QKeyEvent* event);
// Registers the class on the generic window class, with its proc.
bool registerPaletteClass(const PaletteClass& palette, DEMessageProc proc, DEMessageProc& baseProc);
int paletteClassProc(sDEObject* object, int messageId, void* data, const PaletteClass& palette,
                     DEMessageProc baseProc);

} // namespace deqt

#endif
