/*
 * Fills a table of tag looks on construction and afterwards changes just its margins. Users look a
 * tag up with item() or margin(). fixStyleSheetMargins() has to be called with the zoom and font
 * in use before the margins are read, as the constructor leaves those for zoom 1. Both take the
 * block margins from the same base list, so each rescaling starts from unscaled values and
 * truncation does not pile up.
 */
#include "text-kernel/kx3-style-sheet.h"

#include <QFontMetrics>

#include <cmath>

namespace deqt {

namespace {

// The margins that follow the zoom, at zoom 1: tag, margin, base value.
struct ScaledMargin {
    const char* tag;
    KX3StyleSheet::MarginName which;
    int base;
};

// h6 has no entry here, so its margins stay unset.
constexpr ScaledMargin kScaledMargins[] = {
    {"h1", KX3StyleSheet::MarginTop, 18},         {"h1", KX3StyleSheet::MarginBottom, 12},
    {"h2", KX3StyleSheet::MarginTop, 16},         {"h2", KX3StyleSheet::MarginBottom, 12},
    {"h3", KX3StyleSheet::MarginTop, 14},         {"h3", KX3StyleSheet::MarginBottom, 12},
    {"h4", KX3StyleSheet::MarginVertical, 12},    {"h5", KX3StyleSheet::MarginTop, 12},
    {"h5", KX3StyleSheet::MarginBottom, 4},       {"p", KX3StyleSheet::MarginVertical, 12},
    {"ul", KX3StyleSheet::MarginVertical, 12},    {"ul", KX3StyleSheet::MarginLeft, 40},
    {"ol", KX3StyleSheet::MarginVertical, 12},    {"ol", KX3StyleSheet::MarginLeft, 40},
    {"pre", KX3StyleSheet::MarginVertical, 12},   {"blockquote", KX3StyleSheet::MarginHorizontal, 40},
    {"dl", KX3StyleSheet::MarginVertical, 8},     {"dd", KX3StyleSheet::MarginLeft, 30},
};

constexpr char32_t kBullet = 0x25CF;

} // namespace

// Each reference from add() is used up before the next tag is added, because an insertion may move
// the items of a QHash. New code here must keep to that.
KX3StyleSheet::KX3StyleSheet()
{
    // Qt 3's default tags.
    add(QStringLiteral("a"));
    for (const char* tag : {"em", "i", "cite", "var", "dfn"})
        add(QString::fromLatin1(tag)).italic = true;
    for (const char* tag : {"b", "strong"})
        add(QString::fromLatin1(tag)).bold = true;
    for (const char* tag : {"big", "large"})
        add(QString::fromLatin1(tag)).logicalFontSizeStep = 1;
    add(QStringLiteral("small")).logicalFontSizeStep = -1;
    for (int level = 1; level <= 6; ++level) {
        StyleItem& h = add(QStringLiteral("h%1").arg(level));
        h.bold = true;
        // h1 gets logical size 6, h4 the base size 3 and h6 size 1; over a base of 10 points that
        // is 20, 10 and 7.
        h.logicalFontSize = std::max(1, 7 - level);
        h.display = StyleItem::Block;
        h.selfNesting = false;
    }
    StyleItem& p = add(QStringLiteral("p"));
    p.display = StyleItem::Block;
    p.selfNesting = false;
    for (const char* tag : {"div", "dl", "dt", "dd", "blockquote", "address", "multicol", "twocolumn", "table", "tr"})
        add(QString::fromLatin1(tag)).display = StyleItem::Block;
    // The tag was added as a block above; add() returns that same item, which now becomes italic
    // as well.
    add(QStringLiteral("address")).italic = true;
    StyleItem& center = add(QStringLiteral("center"));
    center.display = StyleItem::Block;
    center.alignment = Qt::AlignHCenter;
    for (auto [tag, list] : {std::pair{"ul", StyleItem::Disc}, std::pair{"ol", StyleItem::Decimal}}) {
        StyleItem& l = add(QString::fromLatin1(tag));
        l.display = StyleItem::Block;
        l.list = list;
    }
    StyleItem& li = add(QStringLiteral("li"));
    li.display = StyleItem::ListItem;
    li.selfNesting = false;
    for (const char* tag : {"code", "tt", "kbd", "samp"})
        add(QString::fromLatin1(tag)).family = QStringLiteral("courier");
    StyleItem& pre = add(QStringLiteral("pre"));
    pre.display = StyleItem::Block;
    pre.whiteSpace = StyleItem::Pre;
    pre.family = QStringLiteral("courier");
    add(QStringLiteral("wsp")).whiteSpace = StyleItem::Pre;
    add(QStringLiteral("nobr")).whiteSpace = StyleItem::NoWrap;
    add(QStringLiteral("u")).underline = true;
    for (const char* tag : {"s", "strike", "del"})
        add(QString::fromLatin1(tag)).strikeOut = true;
    add(QStringLiteral("sub")).verticalAlignment = 1;
    add(QStringLiteral("sup")).verticalAlignment = 2;
    // These get an item without a look of its own, so item() still tells them from unknown tags,
    // for which it returns null.
    for (const char* tag : {"td", "span", "font", "html", "body", "qt"})
        add(QString::fromLatin1(tag));
    add(QStringLiteral("th")).bold = true;
    for (const char* tag : {"head", "title", "style", "script"})
        add(QString::fromLatin1(tag)).display = StyleItem::None;
    for (const ScaledMargin& m : kScaledMargins)
        setMargin(QString::fromLatin1(m.tag), m.which, m.base);

    // The system's style tags.
    StyleItem& variable = add(QStringLiteral("ts3var"));
    variable.family = defaultFont;
    variable.italic = true;
    StyleItem& number = add(QStringLiteral("ts3num"));
    number.family = numericFont;
    // An explicit false, unlike an unset field, makes the text upright even inside an italic tag
    // such as ts3var.
    number.italic = false;
    StyleItem& exponent = add(QStringLiteral("ts3exp"));
    exponent.family = defaultFont;
    exponent.italic = false;
    exponent.verticalAlignment = 2;
    exponent.logicalFontSizeStep = 1;
    StyleItem& index = add(QStringLiteral("ts3ind"));
    index.italic = false;
    index.verticalAlignment = 1;
    index.logicalFontSizeStep = 1;
    StyleItem& normal = add(QStringLiteral("ts3nor"));
    normal.family = defaultFont;
    normal.italic = false;
    StyleItem& item = add(QStringLiteral("ts3li"));
    item.display = StyleItem::Block;
    setMargin(QStringLiteral("ts3li"), MarginVertical, 0);
    // These hold until fixStyleSheetMargins() measures a bullet: lines start 20 pixels in and the
    // first is pulled back to 0.
    setMargin(QStringLiteral("ts3li"), MarginLeft, 20);
    setMargin(QStringLiteral("ts3li"), MarginFirstLine, -20);
}

const StyleItem* KX3StyleSheet::item(const QString& tag) const
{
    auto found = items_.constFind(tag);
    return found == items_.cend() ? nullptr : &*found;
}

int KX3StyleSheet::margin(const QString& tag, StyleItem::Margin which) const
{
    const StyleItem* i = item(tag);
    return i ? i->margins[which] : StyleItem::kUnset;
}

bool KX3StyleSheet::fixStyleSheetMargins(double zoom, const QFont& font)
{
    // marginPointSize_ starts at 0, which is no valid font size, so the first call goes on even at
    // zoom 1. The family is not compared because the bullet is measured in defaultFont.
    if (zoom == marginZoom_ && font.pointSize() == marginPointSize_)
        return false;
    marginZoom_ = zoom;
    marginPointSize_ = font.pointSize();
    // The product is cut towards zero: 18 at zoom 1.25 is 22.5 and becomes 22.
    for (const ScaledMargin& m : kScaledMargins)
        setMargin(QString::fromLatin1(m.tag), m.which, static_cast<int>(std::trunc(m.base * zoom)));
    // A list item's following lines start after a bullet and a blank.
    QFont bulletFont(font);
    bulletFont.setFamily(defaultFont);
    const QFontMetrics metrics(bulletFont);
    // The font comes in unzoomed, so the zoom is applied to the measured widths. A bullet of 8 and
    // a blank of 3 pixels at zoom 1.5 give 16.5, cut to 16, and so margins of 16 and -16.
    const int indent = static_cast<int>(
        std::trunc(zoom * (metrics.horizontalAdvance(QString::fromUcs4(&kBullet, 1)) + metrics.horizontalAdvance(u' '))));
    setMargin(QStringLiteral("ts3li"), MarginLeft, indent);
    setMargin(QStringLiteral("ts3li"), MarginFirstLine, -indent);
    return true;
}

double KX3StyleSheet::scaledPointSize(double base, int logicalSize)
{
    // Over a base of 10 points the sizes 1 to 7 give 7, 8, 10, 12, 15, 20 and 24. A logical size
    // of 0, a StyleItem's mark for none, would be clamped to 1, so callers have to resolve it
    // first.
    switch (std::clamp(logicalSize, 1, 7)) {
    case 1:
        return base * 0.7;
    case 2:
        return base * 0.8;
    case 4:
        return base * 1.2;
    case 5:
        return base * 1.5;
    case 6:
        return base * 2.0;
    case 7:
        return base * 2.4;
    default:
        return base;
    }
}

StyleItem& KX3StyleSheet::add(const QString& tag)
{
    return items_[tag];
}

void KX3StyleSheet::setMargin(const QString& tag, MarginName which, int value)
{
    int* margins = items_[tag].margins;
    switch (which) {
    case MarginAll:
        // The loop stops at MarginBottom, so the first-line indent keeps its value.
        for (int m = StyleItem::MarginLeft; m <= StyleItem::MarginBottom; ++m)
            margins[m] = value;
        break;
    case MarginVertical:
        margins[StyleItem::MarginTop] = margins[StyleItem::MarginBottom] = value;
        break;
    case MarginHorizontal:
        margins[StyleItem::MarginLeft] = margins[StyleItem::MarginRight] = value;
        break;
    // The simple margin names have the same values as StyleItem::Margin and serve as the index, so
    // the two enums must keep the same order.
    default:
        margins[which] = value;
        break;
    }
}

} // namespace deqt
