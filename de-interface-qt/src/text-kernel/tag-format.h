// The tag format of live texts: Qt 3 rich text with elements of the system's own. An element is
// "<" name, an attribute list, ">", its content and "</" name ">"; the first ">" ends the opening
// tag, also inside quotes, and elements of one name do not nest. An attribute list is a run of
// key=value pairs, a value running to the next blank or between double quotes; entities in
// values are never decoded. Live objects are `t3object` elements, pickable parts `t3anchor`
// elements; both reach Qt's document as kxid anchors, <a name="kxid=N attributes">, N unique
// within one rendering. Positions and lengths count QString units.
#ifndef KX3DE_INTERFACE_QT_TEXT_KERNEL_TAG_FORMAT_H
#define KX3DE_INTERFACE_QT_TEXT_KERNEL_TAG_FORMAT_H

#include <QMap>
#include <QRegularExpression>
#include <QString>

namespace deqt::tk {

using Attributes = QMap<QString, QString>;

inline const QString kObjectOpen = QStringLiteral("<t3object");

// Where the closing tag of a name was last found, searching from a position: a reader that goes
// through elements nested in one another finds their common closing tag once, not once each.
struct ClosingTagCache {
    QString name;
    qsizetype from = -1;
    qsizetype at = -1;
};

// Reads the element whose "<" stands at position: its attributes, its content (when asked for),
// and in end the position of its closing tag's ">". The map and the content are emptied first,
// whatever the answer. A cache, given, must serve one markup only.
bool resolveTag(const QString& markup, qsizetype position, Attributes& attributes, QString* content, qsizetype* end,
                ClosingTagCache* cache = nullptr);
// Adds the pairs of an attribute list to the map; false at the first malformed pair, the pairs
// before it already added.
bool resolveAttributes(const QString& text, Attributes& attributes);
// The element with its attributes in ascending key order, values unquoted.
QString buildTag(const QString& tag, const Attributes& attributes, const QString& content);
// Turns every element of tag into a kxid anchor numbered from counter, or without a counter into
// its bare content; false, the markup converted up to there, when an element is not closed.
bool makeUniqueAnchor(QString& markup, const QString& tag, int* counter);
// How many typed subscripts (a letter, "_", letters) have their underscore before position,
// which counts units of the typed text, or of the displayed text (without the underscores) when
// fromDisplayed is true.
int getCursorOffset(const QString& typed, int position, bool fromDisplayed);

// Text made safe for rich text: "&", "<" and ">" as entities, and nothing else, so that labels,
// anchor names and edited values read back as they were written.
QString escape(const QString& text);
// A decimal integer as readers of attributes take it; false for anything else.
bool toDecimal(const QString& text, int* value);
// Where the opening tag of the kxid anchor numbered id starts, or -1. The blank after the number
// is part of what is searched, so that anchor 1 is never taken for anchor 10.
qsizetype findKxidAnchor(const QString& markup, int id, qsizetype from = 0);
// Replaces every match of pattern, searched from the end of the previous replacement, by its
// first capture, "<ts3ind>", its second capture and "</ts3ind>".
void applyIndexStyle(QString& text, const QRegularExpression& pattern);
// Letters followed by digits ('A1'), and a letter, an underscore and letters ('x_max').
const QRegularExpression& trailingDigits();
const QRegularExpression& typedSubscript();

} // namespace deqt::tk

#endif
