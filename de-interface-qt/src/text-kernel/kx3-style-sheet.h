// The style sheet of every rich text: how each tag of the tag format looks (font, alignment,
// block display and margins), Qt 3's default tags and the system's own style tags. Block margins
// follow the zoom and font a text is drawn with, so that paragraphs, headings and list items keep
// their proportions when a text is shown larger or smaller. Tags it does not know have no look.
#ifndef KX3DE_INTERFACE_QT_TEXT_KERNEL_KX3_STYLE_SHEET_H
#define KX3DE_INTERFACE_QT_TEXT_KERNEL_KX3_STYLE_SHEET_H

#include <QFont>
#include <QHash>
#include <QString>

#include <climits>
#include <optional>

namespace deqt {

// The look of one tag; an unset field leaves the surrounding text's.
struct StyleItem {
    enum Display { Inline, Block, ListItem, None };
    enum WhiteSpace { Normal, Pre, NoWrap };
    enum List { NoList, Disc, Decimal };
    // Margins in pixels, kUnset when not set.
    enum Margin { MarginLeft, MarginRight, MarginTop, MarginBottom, MarginFirstLine, MarginCount };
    static constexpr int kUnset = INT_MIN;

    QString family;
    std::optional<bool> italic;
    std::optional<bool> bold;
    std::optional<bool> underline;
    std::optional<bool> strikeOut;
    // 0 baseline, 1 subscript, 2 superscript.
    int verticalAlignment = 0;
    // Qt 3's logical sizes 1 to 7, 3 the base size; 0 when the tag sets none.
    int logicalFontSize = 0;
    int logicalFontSizeStep = 0;
    Display display = Inline;
    std::optional<WhiteSpace> whiteSpace;
    List list = NoList;
    Qt::Alignment alignment;
    // A tag that may not nest in itself closes an open one of its kind first.
    bool selfNesting = true;
    int margins[MarginCount] = {kUnset, kUnset, kUnset, kUnset, kUnset};
};

class KX3StyleSheet {
public:
    // Qt 3's margin names, the composite ones setting two margins at once.
    enum MarginName { MarginLeft, MarginRight, MarginTop, MarginBottom, MarginFirstLine, MarginAll, MarginVertical, MarginHorizontal };

    static inline const QString defaultFont = QStringLiteral("times");
    static inline const QString numericFont = QStringLiteral("arial");

    KX3StyleSheet();

    // The tag's item, or null for a tag without a look.
    const StyleItem* item(const QString& tag) const;
    // A margin of the tag's item, kUnset when it has none.
    int margin(const QString& tag, StyleItem::Margin which) const;
    // Rescales the block margins to zoom and font; true when they were recomputed, false when
    // zoom and the font's point size are those of the last call.
    bool fixStyleSheetMargins(double zoom, const QFont& font);
    // Qt 3's point size of a logical size over a base point size.
    static double scaledPointSize(double base, int logicalSize);

private:
    StyleItem& add(const QString& tag);
    void setMargin(const QString& tag, MarginName which, int value);

    QHash<QString, StyleItem> items_;
    double marginZoom_ = 1.0;
    int marginPointSize_ = 0;
};

} // namespace deqt

#endif
