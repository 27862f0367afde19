// Writes one of the help pages that ship in the application directory, from its text in the
// source tree, as a PDF document or a web page, chosen by the output's extension. The text is
// plain ASCII in lines: "# " starts the title, "## " a heading, "- " an item of a list; other lines
// join into paragraphs, which blank lines end. The PDF uses the viewer's built-in Helvetica, so it
// embeds no font and needs no library.
#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

enum class Kind { title, heading, paragraph, item };

struct Block {
    Kind kind;
    std::string text;
};

// The kind a line starts, and where its text begins; a paragraph's line starts nothing.
std::pair<Kind, std::size_t> kindOf(std::string_view line)
{
    for (auto [prefix, kind] : {std::pair{std::string_view("# "), Kind::title}, std::pair{std::string_view("## "), Kind::heading},
                                std::pair{std::string_view("- "), Kind::item}})
        if (line.starts_with(prefix))
            return {kind, prefix.size()};
    return {Kind::paragraph, 0};
}

std::vector<Block> parse(std::istream& in, std::string& error)
{
    std::vector<Block> blocks;
    // Whether the next plain line continues the last block: a paragraph or an item.
    bool open = false;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (std::any_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80 || c < 0x20; })) {
            error = "line " + std::to_string(number) + " holds a character other than printable ASCII";
            return {};
        }
        const auto [kind, start] = kindOf(line);
        if (line.empty()) {
            open = false;
        } else if (kind == Kind::paragraph && open) {
            blocks.back().text += " " + line;
        } else {
            blocks.push_back({kind, line.substr(start)});
            open = kind == Kind::paragraph || kind == Kind::item;
        }
    }
    return blocks;
}

std::string escapedHtml(std::string_view text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string html(const std::vector<Block>& blocks)
{
    std::string title = "Tivra 3D";
    for (const Block& b : blocks)
        if (b.kind == Kind::title) {
            title = b.text;
            break;
        }
    std::string out = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + escapedHtml(title)
                      + "</title>\n<style>body { font-family: sans-serif; max-width: 44em; margin: 2em auto; "
                        "line-height: 1.45; }</style>\n"
                        "</head>\n<body>\n";
    bool inList = false;
    for (const Block& b : blocks) {
        if (inList && b.kind != Kind::item) {
            out += "</ul>\n";
            inList = false;
        }
        switch (b.kind) {
        case Kind::title: out += "<h1>" + escapedHtml(b.text) + "</h1>\n"; break;
        case Kind::heading: out += "<h2>" + escapedHtml(b.text) + "</h2>\n"; break;
        case Kind::paragraph: out += "<p>" + escapedHtml(b.text) + "</p>\n"; break;
        case Kind::item:
            if (!inList)
                out += "<ul>\n";
            inList = true;
            out += "<li>" + escapedHtml(b.text) + "</li>\n";
            break;
        }
    }
    if (inList)
        out += "</ul>\n";
    return out + "</body>\n</html>\n";
}

// Advance widths of Helvetica for the characters 32 to 126, in thousandths of the font size.
constexpr std::array<int, 95> kHelvetica{
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278, 556, 556, 556, 556, 556, 556, 556, 556,
    556, 556, 278, 278, 584, 584, 584, 556, 1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778,
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556, 333, 556, 556, 500, 556, 556, 278, 556,
    556, 222, 222, 500, 222, 833, 556, 556, 556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584};
// Bold is wider; its widths are taken as the regular ones grown by a tenth, which only errs
// towards shorter lines.
constexpr double kBoldGrowth = 1.1;

double width(std::string_view text, double size, bool bold)
{
    double units = 0;
    for (char c : text)
        units += kHelvetica[static_cast<std::size_t>(c - 32)];
    return units * size / 1000 * (bold ? kBoldGrowth : 1.0);
}

std::vector<std::string> wrapped(const std::string& text, double size, bool bold, double room)
{
    std::vector<std::string> lines;
    std::istringstream words(text);
    std::string word, line;
    while (words >> word) {
        const std::string longer = line.empty() ? word : line + " " + word;
        if (!line.empty() && width(longer, size, bold) > room) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

std::string escapedPdf(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (c == '(' || c == ')' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

// A4 in points, with margins of two centimetres.
constexpr double kPageWidth = 595.28, kPageHeight = 841.89, kMargin = 56.69;

struct Style {
    double size;
    bool bold;
    double before;
    double indent;
};

Style styleOf(Kind kind)
{
    switch (kind) {
    case Kind::title: return {20, true, 0, 0};
    case Kind::heading: return {14, true, 16, 0};
    case Kind::item: return {11, false, 4, 14};
    default: return {11, false, 8, 0};
    }
}

// The content streams of the pages: the blocks laid out from the top of the first page on.
std::vector<std::string> pages(const std::vector<Block>& blocks)
{
    std::vector<std::string> contents(1);
    double y = kPageHeight - kMargin;
    for (const Block& b : blocks) {
        const Style style = styleOf(b.kind);
        const double leading = style.size * 1.35;
        const double left = kMargin + style.indent;
        const std::vector<std::string> lines = wrapped(b.text, style.size, style.bold, kPageWidth - kMargin - left);
        y -= style.before;
        // A heading starts a new page rather than stand alone at the foot of one.
        const double kept = b.kind == Kind::heading ? 3 * leading : leading;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (y - (i == 0 ? kept : leading) < kMargin) {
                contents.emplace_back();
                y = kPageHeight - kMargin;
            }
            y -= leading;
            char place[64];
            std::string& page = contents.back();
            if (b.kind == Kind::item && i == 0) {
                std::snprintf(place, sizeof place, "BT /F1 %.2f Tf %.2f %.2f Td (-) Tj ET\n", style.size, kMargin + 3, y);
                page += place;
            }
            std::snprintf(place, sizeof place, "BT /F%d %.2f Tf %.2f %.2f Td (", style.bold ? 2 : 1, style.size, left, y);
            page += place + escapedPdf(lines[i]) + ") Tj ET\n";
        }
    }
    return contents;
}

std::string pdf(const std::vector<Block>& blocks)
{
    const std::vector<std::string> contents = pages(blocks);
    // Objects: 1 catalogue, 2 page tree, 3 and 4 the fonts, then a page and its content per page.
    std::vector<std::string> objects(4);
    std::string kids;
    for (std::size_t i = 0; i < contents.size(); ++i)
        kids += std::to_string(5 + 2 * i) + " 0 R ";
    objects[0] = "<< /Type /Catalog /Pages 2 0 R >>";
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(contents.size()) + " >>";
    objects[2] = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";
    objects[3] = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>";
    for (std::size_t i = 0; i < contents.size(); ++i) {
        char box[64];
        std::snprintf(box, sizeof box, "[0 0 %.2f %.2f]", kPageWidth, kPageHeight);
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox " + std::string(box)
                          + " /Resources << /Font << /F1 3 0 R /F2 4 0 R >> >> /Contents " + std::to_string(6 + 2 * i)
                          + " 0 R >>");
        objects.push_back("<< /Length " + std::to_string(contents[i].size()) + " >>\nstream\n" + contents[i] + "endstream");
    }
    std::string out = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t table = out.size();
    out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t offset : offsets) {
        char entry[24];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        out += entry;
    }
    return out + "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
           + std::to_string(table) + "\n%%EOF\n";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s TEXT OUTPUT.pdf|OUTPUT.html\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    std::string error;
    const std::vector<Block> blocks = parse(in, error);
    if (!error.empty() || blocks.empty()) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.empty() ? "no text" : error.c_str());
        return 1;
    }
    const std::string_view output = argv[2];
    const std::string page = output.ends_with(".pdf") ? pdf(blocks) : output.ends_with(".html") ? html(blocks) : std::string();
    if (page.empty()) {
        std::fprintf(stderr, "%s is neither a .pdf nor a .html file\n", argv[2]);
        return 2;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out << page;
    out.close();
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
