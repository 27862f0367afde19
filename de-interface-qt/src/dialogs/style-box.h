// The style box, engine class style_box: edits a style record (colours, styles and sizes of
// points, curves and surfaces, the label colour and font, the hidden-parts state, the lock). As
// the application's palette it shows the active document's selection, previews what the pointer
// rests on and commits a choice as one undo step through the application; embedded in a dialog
// (no engine object) it only reports each committed record through valuesChanged.
#ifndef KX3DE_INTERFACE_QT_STYLE_BOX_H
#define KX3DE_INTERFACE_QT_STYLE_BOX_H

#include "dialogs/style-box-ui.h"

#include "de/de-records.h"

#include <array>
#include <deque>
#include <vector>

class QAbstractButton;

namespace deqt {

// A combo of value objects: the owner's members that its choice menu names.
struct ComboDef {
    std::vector<sDEObject*> values;
    QComboBox* combo;
    sDEObject** target;
    int bit;
};

struct ColorDef {
    QToolButton* button;
    // Enabled and shown with the button (a group heading), or null.
    QWidget* companion;
    sDEObject** target;
    int bit;
};

// The record's family points at the definition's own buffer once values are loaded, so the
// record stays valid whatever becomes of the text it was loaded from.
struct FontDef {
    std::array<wchar_t, 1024> family;
    QAbstractButton* button;
    DEFontInfo* target;
    int bit;
};

struct CheckDef {
    QCheckBox* box;
    int* first;
    int stateBit;
    int* second;
    int enableBit;
    // The box shows the bit's inverse.
    bool inverted;
};

class StyleBox : public StyleBoxUI {
    Q_OBJECT

public:
    static bool registerDEClass();
    static int deClassProc(sDEObject* object, int messageId, void* data);

    StyleBox(QWidget* parent, const QString& name, Qt::WindowFlags flags);

    // Binds to the engine object (null when embedded) and the owner whose members give the
    // choices; builds the definitions and loads empty values. Answers 1.
    int create(sDEObject* object, sDEObject* owner);
    // set_owner: the object's owner is the owner.
    int create(sDEObject* object) override;
    // Loads the record (null: all zero) into the values and every control; sends nothing.
    void initValues(const DEGraphicAttributesInfo* record);
    DEGraphicAttributesInfo* values() { return &mValues; }
    void setHiddenMode(bool hidden);

    void previewApplication();
    void recoverApplication();
    void updateApplication();

    void setComboValue(ComboDef* def, sDEObject* value, bool enabled);
    sDEObject* getComboValue(ComboDef* def) const;
    void setButtonColor(QToolButton* button, QWidget* companion, sDEObject* color, bool enabled);
    void setButtonFont(QAbstractButton* button, const DEFontInfo* font, bool enabled);

    void addComboDef(QComboBox* combo, const wchar_t* menuKey, sDEObject** target, int bit);
    void addColorDef(QToolButton* button, QWidget* companion, sDEObject** target, int bit);
    void addFontDef(QAbstractButton* button, DEFontInfo* target, int bit);
    void addCheckDef(QCheckBox* box, int* first, int* second, int stateBit, int enableBit, bool inverted);

    void languageChange() override;
    // refresh_window and show_window: the active selection's record.
    void updateContents() override;

    const std::deque<ComboDef>& comboDefs() const { return mComboDefs; }
    bool isPreviewActive() const { return mPreviewActive; }

signals:
    void valuesChanged(const DEGraphicAttributesInfo* values);

public slots:
    void comboActivated(int index);
    void comboHighlighted(int index);
    void comboClosed();
    void buttonColor();
    void buttonFont();
    void checkBoxStateChanged(int state);
    void colorHovered(unsigned int color);

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    sDEObject* activeDocument() const;
    ComboDef* comboDefOf(const QObject* combo);
    void showOrHide(QWidget* widget, bool shown);

    DEGraphicAttributesInfo mValues{};
    sDEObject* mOwner = nullptr;
    std::deque<ComboDef> mComboDefs;
    std::deque<ColorDef> mColorDefs;
    std::deque<FontDef> mFontDefs;
    std::deque<CheckDef> mCheckDefs;
    bool mHiddenMode = false;
    bool mPreviewActive = false;
    bool mPreviewingAllowed = true;
};

} // namespace deqt

#endif
