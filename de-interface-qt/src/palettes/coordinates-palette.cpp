/*
 * Shows the coordinates that the active document offers for editing and sends typed ones back.
 * updateContents asks the document, writes the edits and picks the button to show; typing then
 * runs editTextChanged, which enables that button only while areTextCoordinatesOK holds. A click
 * or Return ends in commit, which evaluates the texts once more and sends the result. When a
 * watched subject changes, processMore starts the round again. create has to store the engine
 * object before the texts are first written, since the decimal separator is looked up with it.
 */
#include "palettes/coordinates-palette.h"

#include "ids/ids.h"
#include "registration/registration.h"
#include "utils/text.h"
#include "utils/widgets.h"

#include <QLayout>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <array>
#include <string>

namespace deqt {

namespace {

DEMessageProc baseProc = nullptr;

// The engine object is not used here: the palette receives it later, through create.
PaletteWidget* makePalette(sDEObject*, QWidget* parent, Qt::WindowFlags flags)
{
    return new CoordinatesPalette(parent, QStringLiteral("CoordinatesPalette"), flags);
}

const PaletteClass kClass{id::coordinates_palette, "CoordinatesPaletteDock", 450, "rep->coordinatesPalette!=0",
                          DQ_SOURCE, false, makePalette};

} // namespace

bool registerCoordinatesPaletteClass()
{
    return CoordinatesPalette::registerDEClass();
}

bool CoordinatesPalette::registerDEClass()
{
    return registerPaletteClass(kClass, deClassProc, baseProc);
}

int CoordinatesPalette::deClassProc(sDEObject* object, int messageId, void* data)
{
    return paletteClassProc(object, messageId, data, kClass, baseProc);
}

CoordinatesPalette::CoordinatesPalette(QWidget* parent, const QString& name, Qt::WindowFlags flags)
    : CoordinatesPaletteUI(parent, name, flags)
{
    setupDialogButtonsHeight(this);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // The filter brings the keys of each edit to eventFilter, and textChanged also fires for texts
    // set by the program, not just for typing.
    for (QLineEdit* edit : {coordinatesEditX, coordinatesEditY, coordinatesEditZ}) {
        edit->installEventFilter(this);
        edit->setAlignment(Qt::AlignRight);
        edit->setMaxLength(255);
        edit->show();
        connect(edit, &QLineEdit::textChanged, this, &CoordinatesPalette::editTextChanged);
    }
    coordinatesButtonCommit->hide();
    coordinatesButtonNew->show();
    // Without a frame the line is an unseen spacer, now 29 + 3 = 32 high, that sets the least
    // height of the button row.
    vline->setFrameShape(QFrame::NoFrame);
    vline->setFixedSize(vline->width(), vline->height() + 3);
}

// Returns 0 without an engine object and 1 when ready. languageChange is called here because the
// form's constructor could only reach the form's own version, which neither captions the dock nor
// fills the edits.
int CoordinatesPalette::create(sDEObject* engineObject)
{
    object = engineObject;
    if (!object)
        return 0;
    prepareWidgetForPalette(this);
    languageChange();
    return 1;
}

// The numbers are written anew along with the captions, because their decimal separator depends on
// the language.
void CoordinatesPalette::languageChange()
{
    CoordinatesPaletteUI::languageChange();
    captionToDock();
    updateContents();
}

void CoordinatesPalette::setTextCoordinates(const double* values)
{
    const std::array edits{coordinatesEditX, coordinatesEditY, coordinatesEditZ};
    if (!values) {
        for (QLineEdit* edit : edits) {
            edit->clear();
            edit->setEnabled(false);
        }
        return;
    }
    const wchar_t separator = de::getDecimalSeparator(object);
    // The monomial is written as marked-up text, while a line edit shows plain text, so anything
    // between angle brackets is dropped.
    static const QRegularExpression markup(QStringLiteral("<[^>]*>"));
    for (std::size_t i = 0; i < edits.size(); ++i) {
        std::wstring written;
        de::appendRealMonomial(written, values[i], 2, L'x', 0, false, true, separator);
        QString text;
        setTo(text, written);
        text.remove(markup);
        // Trailing zeros go, then a bare separator: "2.50" becomes "2.5", and "3.00" passes
        // through "3.0" and "3." to "3". The loop needs a separator in the text, so "100" stays
        // whole. A number with an exponent is left alone, as "1.50e+10" would otherwise lose the
        // last digit of its exponent.
        if (!text.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
            const QChar point(separator);
            while (text.contains(point) && (text.endsWith(QLatin1Char('0')) || text.endsWith(point)))
                text.chop(1);
        }
        // A changed text fires editTextChanged at once, when the later edits may still hold old
        // values. updateContents therefore checks again after all three are set.
        edits[i]->setText(text);
        edits[i]->setEnabled(true);
    }
}

// Evaluates the texts in order and stops at the first that is empty or fails; the document is
// asked only when all three gave a number. One kernel real serves all three and is destroyed on
// success and failure alike, which is why the loop ends through ok and not by a return.
bool CoordinatesPalette::areTextCoordinatesOK(double* values) const
{
    std::array<double, 3> read{};
    bool ok = false;
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (sMKReal* real = mk ? mk->CreateReal() : nullptr) {
        ok = true;
        const std::array edits{coordinatesEditX, coordinatesEditY, coordinatesEditZ};
        for (std::size_t i = 0; ok && i < edits.size(); ++i) {
            const QString text = edits[i]->text();
            ok = !text.isEmpty() && de::evaluateExpressionToReal(text.toStdWString().c_str(), real) == 1 &&
                 mk->GetRealDoubleValue(real, &read[i]) >= 0;
        }
        sDEObject* document = ok ? getActiveDocument() : nullptr;
        ok = ok && document &&
             DEProcessMessage(document, id::query_set_affine_double_coordinates_values, read.data()) == 1;
        mk->DestroyReal(real);
    }
    // The result is all or nothing: with "1", "2" and an empty z, read holds 1, 2, 0, but the
    // caller gets 0, 0, 0.
    if (values)
        for (std::size_t i = 0; i < read.size(); ++i)
            values[i] = ok ? read[i] : 0.0;
    return ok;
}

// The document's answer selects the state: below 0 there is nothing to show, so the edits are
// cleared and both buttons hidden; 0 shows the values with edits disabled and no button; above 0
// they can be edited, with New or Commit shown according to create.
void CoordinatesPalette::updateContents()
{
    // The end of this method connects the buttons again, so connections left from an earlier run
    // would make one click commit twice.
    disconnectFrom({coordinatesButtonCommit, coordinatesButtonNew});
    sDEObject* document = getActiveDocument();
    if (!document) {
        setTextCoordinates(nullptr);
        setEnabled(false);
        return;
    }
    setEnabled(true);
    DEDocumentEditionCoordinatesData coordinates{};
    const int answer = DEProcessMessage(document, id::get_edition_coordinates, &coordinates);
    if (answer < 0) {
        setTextCoordinates(nullptr);
        for (QPushButton* button : {coordinatesButtonCommit, coordinatesButtonNew}) {
            button->hide();
            button->setEnabled(false);
        }
        return;
    }
    setTextCoordinates(coordinates.coordinates);
    QPushButton* shown = coordinates.create ? coordinatesButtonNew : coordinatesButtonCommit;
    QPushButton* hidden = coordinates.create ? coordinatesButtonCommit : coordinatesButtonNew;
    // hidden may point to either button at this stage. It is set to New and Commit is hidden by
    // hand, so both are gone whatever create says.
    if (answer == 0) {
        for (QLineEdit* edit : {coordinatesEditX, coordinatesEditY, coordinatesEditZ})
            edit->setEnabled(false);
        shown = nullptr;
        hidden = coordinatesButtonNew;
        coordinatesButtonCommit->hide();
        coordinatesButtonCommit->setEnabled(false);
    }
    hidden->hide();
    hidden->setEnabled(false);
    if (shown) {
        shown->show();
        shown->setEnabled(true);
    }
    if (!areTextCoordinatesOK(nullptr)) {
        coordinatesButtonCommit->setEnabled(false);
        coordinatesButtonNew->setEnabled(false);
        return;
    }
    connect(coordinatesButtonCommit, &QPushButton::clicked, this, &CoordinatesPalette::buttonCommitPressed);
    connect(coordinatesButtonNew, &QPushButton::clicked, this, &CoordinatesPalette::buttonNewPressed);
}

void CoordinatesPalette::editTextChanged(const QString&)
{
    const bool ok = areTextCoordinatesOK(nullptr);
    // isHidden tells whether the button itself was hidden, so the right one is updated even while
    // the whole palette is not on screen.
    for (QPushButton* button : {coordinatesButtonCommit, coordinatesButtonNew})
        if (!button->isHidden())
            button->setEnabled(ok);
}

// The texts are evaluated again straight into the message data, so nothing is sent unless they
// hold at this moment. isNew tells the document whether to make an object or change the edited
// one.
void CoordinatesPalette::commit(bool isNew)
{
    sDEObject* document = getActiveDocument();
    if (!document)
        return;
    DEDocumentEditionCoordinatesData coordinates{};
    if (!areTextCoordinatesOK(coordinates.coordinates))
        return;
    coordinates.create = isNew;
    DEProcessMessage(document, id::set_edition_coordinates, &coordinates);
}

void CoordinatesPalette::buttonCommitPressed()
{
    commit(false);
}

void CoordinatesPalette::buttonNewPressed()
{
    commit(true);
}

bool CoordinatesPalette::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit)
        return CoordinatesPaletteUI::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Tab runs in a ring, x to y to z and back to x, and consuming the key keeps the focus
        // from moving on to the buttons. Selecting the whole text lets the next typed character
        // replace it.
        if (key == Qt::Key_Tab) {
            QLineEdit* next = edit == coordinatesEditX   ? coordinatesEditY
                              : edit == coordinatesEditY ? coordinatesEditZ
                                                         : coordinatesEditX;
            next->setFocus(Qt::TabFocusReason);
            next->selectAll();
            return true;
        }
        // Return acts as a click on the button that is shown and enabled. It is consumed even when
        // there is none, so it goes no further.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (coordinatesButtonCommit->isVisibleTo(this) && coordinatesButtonCommit->isEnabled())
                buttonCommitPressed();
            else if (coordinatesButtonNew->isVisibleTo(this) && coordinatesButtonNew->isEnabled())
                buttonNewPressed();
            return true;
        }
    }
    if (event->type() == QEvent::ShortcutOverride && passUndoToApplication(edit, static_cast<QKeyEvent*>(event)))
        return true;
    return CoordinatesPaletteUI::eventFilter(watched, event);
}

void CoordinatesPalette::hideStep()
{
    if (object)
        DEUnregisterObserverInAllSubjects(object);
}

// True means that the message was handled and answer is filled; for other messages answer is left
// untouched.
bool CoordinatesPalette::processMore(int messageId, void*, int* answer)
{
    if (messageId != de::id::subject_changed)
        return false;
    updateContents();
    // repaint draws at once, without waiting for the event loop, so the edits keep up while the
    // object is still changing.
    for (QLineEdit* edit : {coordinatesEditX, coordinatesEditY, coordinatesEditZ})
        edit->repaint();
    *answer = 1;
    return true;
}

} // namespace deqt
