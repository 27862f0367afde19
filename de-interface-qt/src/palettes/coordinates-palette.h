// The coordinates palette, engine class coordinates_palette: the x, y and z of the edited point
// or vector as typed expressions; Commit moves the edited object there, New makes a free point
// when nothing is selected. The document decides what is edited and whether the values do.
#ifndef KX3DE_INTERFACE_QT_COORDINATES_PALETTE_H
#define KX3DE_INTERFACE_QT_COORDINATES_PALETTE_H

#include "palettes/coordinates-palette-ui.h"

namespace deqt {

class CoordinatesPalette : public CoordinatesPaletteUI {
    Q_OBJECT

public:
    static bool registerDEClass();
    static int deClassProc(sDEObject* object, int messageId, void* data);

    CoordinatesPalette(QWidget* parent, const QString& name, Qt::WindowFlags flags);

    int create(sDEObject* object) override;
    void languageChange() override;
    void updateContents() override;
    void hideStep() override;
    bool processMore(int messageId, void* data, int* answer) override;

    // Each coordinate with two decimals, the language's separator and no trailing zeros; null
    // clears and disables the edits.
    void setTextCoordinates(const double* values);
    // Whether the three texts evaluate and the document accepts the values; fills values (when
    // given) with them, or with zeros when not.
    bool areTextCoordinatesOK(double* values) const;

public slots:
    void buttonCommitPressed();
    void buttonNewPressed();
    void editTextChanged(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void commit(bool isNew);
};

} // namespace deqt

#endif
