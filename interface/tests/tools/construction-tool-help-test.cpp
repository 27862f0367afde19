// Every construction tool of the application's data, given objects of the kinds its help text
// names, in the order the text names them, makes its object. The tools and their help texts are
// read from the generated data files, so a tool added there is checked at once; a small table
// turns the words of a text into kinds of objects, and a figure holds objects of every kind. A
// tool without a help text, or with one whose words name no kind, fails rather than being passed
// over.
#include "geometry-document-fixture.h"

#include "helpers/tree-elements.h"

#include "de-test/text-interface-double.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ui::test {
namespace {

// The figure the picks are taken from, read as a document: points (the first five on a circle in
// the ground plane), the sides of their pentagon and an upright axis, three planes meeting in a
// point, a vector each way, a segment, a ray, two circles on the ground that cross and an arc
// through three of the points, a sphere, a cone and a cylinder and a second sphere meeting the
// first, a square, a triangle, a pentagon and a pentagram on the ground with a cube, a
// tetrahedron, a dodecahedron and a star solid on them and a face of each solid, and three
// numbers. Tools that take two or three objects of one kind find them here.
// Their ids, which the table below names, are negative as the ids of objects a user makes are.
constexpr std::string_view kFigure = R"(<document>
<free_point_in_space3><position>(2,0,0,1)</position><object_attributes><out_point>-1</out_point></object_attributes></free_point_in_space3>
<point3><object_id>-1</object_id></point3>
<free_point_in_space3><position>(1.2,1.6,0,1)</position><object_attributes><out_point>-2</out_point></object_attributes></free_point_in_space3>
<point3><object_id>-2</object_id></point3>
<free_point_in_space3><position>(0,2,0,1)</position><object_attributes><out_point>-3</out_point></object_attributes></free_point_in_space3>
<point3><object_id>-3</object_id></point3>
<free_point_in_space3><position>(-2,0,0,1)</position><object_attributes><out_point>-4</out_point></object_attributes></free_point_in_space3>
<point3><object_id>-4</object_id></point3>
<free_point_in_space3><position>(0.5,-2,0,1)</position><object_attributes><out_point>-5</out_point></object_attributes></free_point_in_space3>
<point3><object_id>-5</object_id></point3>
<free_point_in_space3><position>(0,0,0,1)</position><object_attributes><out_point>-6</out_point></object_attributes></free_point_in_space3>
<point3><object_id>-6</object_id></point3>
<free_point_in_space3><position>(0,0,2,1)</position><object_attributes><out_point>-7</out_point></object_attributes></free_point_in_space3>
<point3><object_id>-7</object_id></point3>
<free_point_in_space3><position>(6,0,0,1)</position><object_attributes><out_point>-8</out_point></object_attributes></free_point_in_space3>
<point3><object_id>-8</object_id></point3>
<free_point_in_space3><position>(7,0,0,1)</position><object_attributes><out_point>-9</out_point></object_attributes></free_point_in_space3>
<point3><object_id>-9</object_id></point3>
<free_point_in_space3><position>(-6,0,0,1)</position><object_attributes><out_point>-10</out_point></object_attributes></free_point_in_space3>
<point3><object_id>-10</object_id></point3>
<free_point_in_space3><position>(-5,0,0,1)</position><object_attributes><out_point>-11</out_point></object_attributes></free_point_in_space3>
<point3><object_id>-11</object_id></point3>
<free_point_in_space3><position>(0,-6,0,1)</position><object_attributes><out_point>-12</out_point></object_attributes></free_point_in_space3>
<point3><object_id>-12</object_id></point3>
<free_point_in_space3><position>(0,-5,0,1)</position><object_attributes><out_point>-13</out_point></object_attributes></free_point_in_space3>
<point3><object_id>-13</object_id></point3>
<line_by_two_points3><object_attributes><in_points>-1 -2</in_points><out_line>-21</out_line></object_attributes></line_by_two_points3>
<line3><object_id>-21</object_id></line3>
<line_by_two_points3><object_attributes><in_points>-2 -3</in_points><out_line>-22</out_line></object_attributes></line_by_two_points3>
<line3><object_id>-22</object_id></line3>
<line_by_two_points3><object_attributes><in_points>-3 -4</in_points><out_line>-23</out_line></object_attributes></line_by_two_points3>
<line3><object_id>-23</object_id></line3>
<line_by_two_points3><object_attributes><in_points>-4 -5</in_points><out_line>-24</out_line></object_attributes></line_by_two_points3>
<line3><object_id>-24</object_id></line3>
<line_by_two_points3><object_attributes><in_points>-5 -1</in_points><out_line>-25</out_line></object_attributes></line_by_two_points3>
<line3><object_id>-25</object_id></line3>
<line_by_two_points3><object_attributes><in_points>-6 -7</in_points><out_line>-26</out_line></object_attributes></line_by_two_points3>
<line3><object_id>-26</object_id></line3>
<plane_by_three_points3><object_attributes><in_points>-1 -3 -4</in_points><out_plane>-27</out_plane></object_attributes></plane_by_three_points3>
<plane3><object_id>-27</object_id></plane3>
<plane_by_three_points3><object_attributes><in_points>-6 -3 -7</in_points><out_plane>-28</out_plane></object_attributes></plane_by_three_points3>
<plane3><object_id>-28</object_id></plane3>
<vector_by_two_points3><object_attributes><in_origin>-6</in_origin><in_end>-7</in_end><out_vector>-29</out_vector></object_attributes></vector_by_two_points3>
<vector3><object_id>-29</object_id></vector3>
<vector_by_two_points3><object_attributes><in_origin>-6</in_origin><in_end>-1</in_end><out_vector>-30</out_vector></object_attributes></vector_by_two_points3>
<vector3><object_id>-30</object_id></vector3>
<segment_by_two_points3><object_attributes><in_points>-6 -1</in_points><out_subline>-31</out_subline></object_attributes></segment_by_two_points3>
<subline3><object_id>-31</object_id></subline3>
<ray_by_two_points3><object_attributes><in_origin>-6</in_origin><in_point>-3</in_point><out_subline>-32</out_subline></object_attributes></ray_by_two_points3>
<subline3><object_id>-32</object_id></subline3>
<circle_by_three_points3><object_attributes><in_points>-1 -3 -4</in_points><out_conic>-33</out_conic></object_attributes></circle_by_three_points3>
<conic3><object_id>-33</object_id></conic3>
<circle_arc_by_three_points3><object_attributes><in_points>-1 -3 -4</in_points><out_subconic>-34</out_subconic></object_attributes></circle_arc_by_three_points3>
<subconic3><object_id>-34</object_id></subconic3>
<sphere_by_center_and_point3><object_attributes><in_center>-1</in_center><in_point>-6</in_point><out_quadric>-35</out_quadric></object_attributes></sphere_by_center_and_point3>
<quadric3><object_id>-35</object_id></quadric3>
<cone_by_conic_and_point3><object_attributes><in_conic>-33</in_conic><in_point>-7</in_point><out_quadric>-36</out_quadric></object_attributes></cone_by_conic_and_point3>
<quadric3><object_id>-36</object_id></quadric3>
<cylinder_by_axis_and_point3><object_attributes><in_line>-26</in_line><in_point>-1</in_point><out_quadric>-37</out_quadric></object_attributes></cylinder_by_axis_and_point3>
<quadric3><object_id>-37</object_id></quadric3>
<regular_polygon_on_plane_by_center_and_point3><symbol>{4}</symbol><object_attributes><in_plane>-27</in_plane><in_center>-6</in_center><in_point>-1</in_point><out_subplane>-38</out_subplane></object_attributes></regular_polygon_on_plane_by_center_and_point3>
<subplane3><object_id>-38</object_id></subplane3>
<reference_polynet_on_regular_polygon3><invert>false</invert><symbol>cube</symbol><object_attributes><in_support>-38</in_support><out_polynet>-39</out_polynet></object_attributes></reference_polynet_on_regular_polygon3>
<polynet3><object_id>-39</object_id></polynet3>
<face_of_polynet3><position>1</position><object_attributes><in_polynet>-39</in_polynet><out_subplane>-40</out_subplane></object_attributes></face_of_polynet3>
<subplane3><object_id>-40</object_id></subplane3>
<regular_polygon_on_plane_by_center_and_point3><symbol>{3}</symbol><object_attributes><in_plane>-27</in_plane><in_center>-8</in_center><in_point>-9</in_point><out_subplane>-41</out_subplane></object_attributes></regular_polygon_on_plane_by_center_and_point3>
<subplane3><object_id>-41</object_id></subplane3>
<reference_polynet_on_regular_polygon3><invert>false</invert><symbol>tetra</symbol><object_attributes><in_support>-41</in_support><out_polynet>-42</out_polynet></object_attributes></reference_polynet_on_regular_polygon3>
<polynet3><object_id>-42</object_id></polynet3>
<face_of_polynet3><position>1</position><object_attributes><in_polynet>-42</in_polynet><out_subplane>-43</out_subplane></object_attributes></face_of_polynet3>
<subplane3><object_id>-43</object_id></subplane3>
<regular_polygon_on_plane_by_center_and_point3><symbol>{5}</symbol><object_attributes><in_plane>-27</in_plane><in_center>-10</in_center><in_point>-11</in_point><out_subplane>-44</out_subplane></object_attributes></regular_polygon_on_plane_by_center_and_point3>
<subplane3><object_id>-44</object_id></subplane3>
<reference_polynet_on_regular_polygon3><invert>false</invert><symbol>dodeca</symbol><object_attributes><in_support>-44</in_support><out_polynet>-45</out_polynet></object_attributes></reference_polynet_on_regular_polygon3>
<polynet3><object_id>-45</object_id></polynet3>
<face_of_polynet3><position>1</position><object_attributes><in_polynet>-45</in_polynet><out_subplane>-46</out_subplane></object_attributes></face_of_polynet3>
<subplane3><object_id>-46</object_id></subplane3>
<regular_polygon_on_plane_by_center_and_point3><symbol>{5/2}</symbol><object_attributes><in_plane>-27</in_plane><in_center>-12</in_center><in_point>-13</in_point><out_subplane>-47</out_subplane></object_attributes></regular_polygon_on_plane_by_center_and_point3>
<subplane3><object_id>-47</object_id></subplane3>
<reference_polynet_on_regular_polygon3><invert>false</invert><symbol>sm-st-dodeca</symbol><object_attributes><in_support>-47</in_support><out_polynet>-48</out_polynet></object_attributes></reference_polynet_on_regular_polygon3>
<polynet3><object_id>-48</object_id></polynet3>
<face_of_polynet3><position>1</position><object_attributes><in_polynet>-48</in_polynet><out_subplane>-49</out_subplane></object_attributes></face_of_polynet3>
<subplane3><object_id>-49</object_id></subplane3>
<sphere_by_center_and_point3><object_attributes><in_center>-6</in_center><in_point>-1</in_point><out_quadric>-51</out_quadric></object_attributes></sphere_by_center_and_point3>
<quadric3><object_id>-51</object_id></quadric3>
<plane_by_three_points3><object_attributes><in_points>-1 -2 -7</in_points><out_plane>-54</out_plane></object_attributes></plane_by_three_points3>
<plane3><object_id>-54</object_id></plane3>
<circle_by_three_points3><object_attributes><in_points>-6 -1 -2</in_points><out_conic>-55</out_conic></object_attributes></circle_by_three_points3>
<conic3><object_id>-55</object_id></conic3>
<real><object_id>-50</object_id><value>2</value></real>
<real><object_id>-52</object_id><value>3</value></real>
<real><object_id>-53</object_id><value>5</value></real>
</document>)";

// The figure's objects by id (the ids of the document above), the kinds each one stands for and a
// place on it that a click aims at, straight down.
struct FigureObject {
    int id;
    const char* name;
    std::vector<std::string> kinds;
    std::array<double, 3> aim;
};

const std::vector<FigureObject>& figureObjects()
{
    static const std::vector<FigureObject> objects{
        {-1, "b", {"point"}, {2, 0, 0}},
        {-2, "m", {"point"}, {1.2, 1.6, 0}},
        {-3, "c", {"point"}, {0, 2, 0}},
        {-4, "g", {"point"}, {-2, 0, 0}},
        {-5, "k", {"point"}, {0.5, -2, 0}},
        {-6, "a", {"point"}, {0, 0, 0}},
        {-7, "d", {"point"}, {0, 0, 2}},
        {-8, "t", {"point"}, {6, 0, 0}},
        {-9, "u", {"point"}, {7, 0, 0}},
        {-10, "p", {"point"}, {-6, 0, 0}},
        {-11, "q", {"point"}, {-5, 0, 0}},
        {-12, "r", {"point"}, {0, -6, 0}},
        {-13, "s", {"point"}, {0, -5, 0}},
        {-21, "side bm", {"line"}, {1.6, 0.8, 0}},
        {-22, "side mc", {"line"}, {0.6, 1.8, 0}},
        {-23, "side cg", {"line"}, {-1, 1, 0}},
        {-24, "side gk", {"line"}, {-0.75, -1, 0}},
        {-25, "side kb", {"line"}, {1.25, -1, 0}},
        {-26, "axis", {"line"}, {0, 0, 1}},
        {-27, "ground", {"plane"}, {0.5, -0.5, 0}},
        {-28, "wall", {"plane"}, {0, 0.5, 0.5}},
        {-29, "up", {"vector"}, {0, 0, 1}},
        {-30, "along", {"vector"}, {1, 0, 0}},
        {-31, "segment", {"segment"}, {1, 0, 0}},
        {-32, "ray", {"ray"}, {0, 1, 0}},
        {-33, "circle", {"circle", "conic"}, {0, -2, 0}},
        {-34, "arc", {"arc"}, {0, 2, 0}},
        {-35, "sphere", {"sphere", "quadric"}, {2, 0, 2}},
        {-36, "cone", {"cone", "quadric"}, {1, 0, 1}},
        {-37, "cylinder", {"cylinder", "quadric"}, {0, -2, 1}},
        {-38, "square", {"polygon", "regular polygon"}, {0.5, 0.5, 0}},
        {-39, "cube", {"solid"}, {0.5, 0.5, 2.8}},
        {-40, "face of the cube", {"polygon", "face"}, {0.5, 0.5, 2.8}},
        {-41, "triangle", {"polygon", "regular polygon"}, {6, 0.2, 0}},
        {-42, "tetrahedron", {"solid"}, {6, 0.2, 0.3}},
        {-43, "face of the tetrahedron", {"polygon", "face"}, {6, 0.2, 0.3}},
        {-44, "pentagon", {"polygon", "regular polygon"}, {-6, 0.2, 0}},
        {-45, "dodecahedron", {"solid"}, {-6, 0.2, 0.5}},
        {-46, "face of the dodecahedron", {"polygon", "face"}, {-6, 0.2, 0.5}},
        {-47, "pentagram", {"polygon", "regular polygon"}, {0.1, -6, 0}},
        {-48, "star solid", {"solid"}, {0.1, -6, 0.5}},
        {-49, "face of the star solid", {"polygon", "face"}, {0.1, -6, 0.5}},
        {-51, "second sphere", {"sphere", "quadric"}, {0, 0, 2}},
        {-54, "slope", {"plane"}, {1.4, 0.2, 0.5}},
        {-55, "second circle", {"circle", "conic"}, {1, -0.618, 0}},
        {-50, "number", {"number"}, {3, 3, 0}},
        {-52, "second number", {"number"}, {3, 4, 0}},
        {-53, "third number", {"number"}, {3, 5, 0}},
    };
    return objects;
}

// The words of help texts that name what to click, with the kind of figure object each names; a
// plural ("points") asks for one or more, or for as many as its number says. A help naming a kind
// by a word missing here fails: the word joins this table, and the figure gets an object of the
// kind when it has none.
struct KindWord {
    std::string_view words;
    std::string_view kind;
};

constexpr KindWord kKindWords[] = {
    {"point", "point"},
    {"center", "point"},
    {"centre", "point"},
    {"vertex", "point"},
    {"corner", "point"},
    {"apex", "point"},
    {"line", "line"},
    {"axis", "line"},
    {"plane", "plane"},
    {"polygon", "polygon"},
    {"regular polygon", "regular polygon"},
    {"face", "face"},
    {"solid", "solid"},
    {"polyhedron", "solid"},
    {"vector", "vector"},
    {"segment", "segment"},
    {"ray", "ray"},
    {"circle", "circle"},
    {"ellipse", "conic"},
    {"conic", "conic"},
    {"curve", "conic"},
    {"circle arc", "arc"},
    {"arc", "arc"},
    {"sphere", "sphere"},
    {"cone", "cone"},
    {"cylinder", "cylinder"},
    {"quadric", "quadric"},
    {"surface", "quadric"},
    {"number", "number"},
    {"object", "object"},
};

// Words that count what follows them.
constexpr std::pair<std::string_view, int> kCounts[] = {
    {"a", 1}, {"an", 1}, {"the", 1}, {"another", 1}, {"one", 1}, {"two", 2}, {"three", 3}, {"four", 4}, {"five", 5},
};
// A preposition and the word after it (with its article) qualify a pick without being one: "a
// vertex on it", "a face of a solid".
constexpr std::string_view kPrepositions[] = {
    "on", "of", "off", "in", "for", "from", "through", "about", "at", "along",
};
// These start a clause that runs to the end of the list item: "the object to move", "two objects
// whose sizes give the ratio".
constexpr std::string_view kClauseStarts[] = {"to", "whose", "that", "which", "so"};

template <typename Table>
bool contains(const Table& table, std::string_view word)
{
    return std::ranges::find(table, word) != std::end(table);
}

int countOf(std::string_view word)
{
    for (const auto& [text, count] : kCounts)
        if (text == word)
            return count;
    return 0;
}

// One click a help text asks for: an object of a kind (n of them, or one or more), one of the
// objects clicked before again, a point in empty space, or Return.
struct Asked {
    enum Kind { object, again, elsewhere, finish } what = object;
    std::string kind;
    int count = 1;
    bool repeated = false;
};
using Alternative = std::vector<Asked>;
using Position = std::vector<Alternative>;

// A help's ways of clicking ("Click A and B, or C" has two), each a list of positions.
struct Reading {
    std::vector<std::vector<Position>> ways;
    bool eitherOrder = false;
    // The help presumes a polyhedron chosen beforehand for the tool to work on.
    bool chosenPolyhedron = false;
    std::string problem;
};

using Words = std::vector<std::string>;

Words wordsOf(std::string_view text)
{
    Words words;
    std::string word;
    auto flush = [&] {
        if (!word.empty())
            words.push_back(word);
        word.clear();
    };
    for (char c : text) {
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '\'' || c == '-') {
            word += char(std::tolower(static_cast<unsigned char>(c)));
        } else {
            flush();
            if (c == ',')
                words.emplace_back(",");
        }
    }
    flush();
    return words;
}

std::vector<Words> splitAt(const Words& words, const std::function<bool(const std::string&)>& separator)
{
    std::vector<Words> parts(1);
    for (const std::string& word : words) {
        if (separator(word))
            parts.emplace_back();
        else
            parts.back().push_back(word);
    }
    std::erase_if(parts, [](const Words& part) { return part.empty(); });
    return parts;
}

// The item without its qualifiers: a preposition with its object, and anything after a clause
// start. "on a line or a circle the point to measure from" is left as "the point".
Words withoutQualifiers(const Words& item)
{
    Words kept;
    for (std::size_t i = 0; i < item.size(); ++i) {
        if (contains(kClauseStarts, item[i]))
            break;
        if (!contains(kPrepositions, item[i])) {
            kept.push_back(item[i]);
            continue;
        }
        // Past the preposition's object (its articles and one word) and each alternative to it;
        // the loop's step leaves the object's last word.
        for (++i;; i += 2) {
            while (i < item.size() && countOf(item[i]) > 0)
                ++i;
            if (i + 1 >= item.size() || item[i + 1] != "or")
                break;
        }
    }
    return kept;
}

// The clicks one alternative asks for, or an empty list when none of its words names a kind.
Alternative asksOf(const Words& phrase)
{
    Alternative asks;
    if (std::ranges::find(phrase, "again") != phrase.end())
        return {Asked{Asked::again, {}, 1, false}};
    if (std::ranges::find(phrase, "return") != phrase.end())
        return {Asked{Asked::finish, {}, 1, false}};
    if (std::ranges::find(phrase, "elsewhere") != phrase.end())
        return {Asked{Asked::elsewhere, {}, 1, false}};
    int count = 0;
    for (std::size_t i = 0; i < phrase.size(); ++i) {
        if (int n = countOf(phrase[i])) {
            count = n;
            continue;
        }
        // The longest entry of the table that the words from here on begin with, a last word
        // also in its plural.
        const KindWord* found = nullptr;
        bool plural = false;
        for (const KindWord& entry : kKindWords) {
            const Words words = wordsOf(entry.words);
            if (i + words.size() > phrase.size()
                || !std::equal(words.begin(), words.end() - 1, phrase.begin() + long(i)))
                continue;
            const std::string& last = phrase[i + words.size() - 1];
            const bool asPlural = last == words.back() + "s";
            if ((last == words.back() || asPlural) && (!found || words.size() > wordsOf(found->words).size())) {
                found = &entry;
                plural = asPlural;
            }
        }
        if (!found)
            continue;
        i += wordsOf(found->words).size() - 1;
        const bool repeated = plural && count == 0;
        asks.push_back(Asked{Asked::object, std::string(found->kind), repeated ? 1 : std::max(count, 1), repeated});
        count = 0;
    }
    return asks;
}

std::string joined(const Words& words)
{
    std::string text;
    for (const std::string& word : words)
        text += (text.empty() ? "" : " ") + word;
    return text;
}

// One way of clicking, position by position: "A, B and C" has three; "A, B or C" one with three
// alternatives; "A or two Bs" one whose second alternative takes two clicks. Empty, with the
// problem, when a phrase names no kind.
std::vector<Position> positionsOf(const Words& way, std::string& problem)
{
    std::vector<Position> positions;
    auto isOr = [](const std::string& w) { return w == "or"; };
    for (const Words& segment : splitAt(way, [](const std::string& w) { return w == "and" || w == "then"; })) {
        std::vector<Words> items;
        for (const Words& item : splitAt(segment, [](const std::string& w) { return w == ","; }))
            if (Words kept = withoutQualifiers(item); !kept.empty())
                items.push_back(kept);
        if (items.empty())
            continue;
        const bool oneChoice = std::ranges::any_of(items.back(), isOr);
        for (const Words& item : items) {
            if (!oneChoice || &item == &items.front())
                positions.emplace_back();
            for (const Words& phrase : splitAt(item, isOr)) {
                Alternative asks = asksOf(phrase);
                if (asks.empty()) {
                    problem = "no kind of object in \"" + joined(phrase) + "\"";
                    return {};
                }
                positions.back().push_back(asks);
            }
        }
    }
    if (positions.empty())
        problem = "no click in \"" + joined(way) + "\"";
    return positions;
}

// The clicks a help text asks for: the words after "Click" up to a colon, semicolon or full stop;
// ", or" parts ways of clicking.
Reading readHelp(const std::string& help)
{
    Reading reading;
    reading.chosenPolyhedron = help.find("chosen polyhedron") != std::string::npos;
    const std::size_t click = help.find("Click ");
    if (click == std::string::npos) {
        reading.problem = "no \"Click\"";
        return reading;
    }
    std::string clause = help.substr(click + 6);
    clause = clause.substr(0, clause.find_first_of(":;."));
    if (const std::size_t either = clause.find("in either order"); either != std::string::npos) {
        reading.eitherOrder = true;
        clause.erase(either, std::string_view("in either order").size());
    }
    Words words = wordsOf(clause);
    std::erase_if(words, [](const std::string& word) { return word.ends_with("'s"); });
    Words way;
    for (std::size_t i = 0; i <= words.size(); ++i) {
        if (i < words.size() && !(words[i] == "," && i + 1 < words.size() && words[i + 1] == "or")) {
            way.push_back(words[i]);
            continue;
        }
        reading.ways.push_back(positionsOf(way, reading.problem));
        if (!reading.problem.empty())
            return reading;
        way.clear();
        ++i;
    }
    return reading;
}

std::string narrow(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text)
        out += c < 0x80 ? char(c) : '?';
    return out;
}

// A run of at most this many clicks of one plural word ("points") is tried.
constexpr int kMostRepeats = 4;

class ConstructionToolHelpTest : public GeometryDocumentTest {
protected:
    void SetUp() override
    {
        GeometryDocumentTest::SetUp();
        // Measures label their numbers in a 3D view, with the text kernel behind the labels.
        registerTextInterfaceDouble();
        sDEObject* view3 = DECreateObject(id::gview3, documentObject, nullptr);
        ASSERT_NE(view3, nullptr);
        viewBox_ = DEBoxHierarchy{0, 0, 400, 300, view3, nullptr, nullptr, nullptr};
        const std::filesystem::path etc = std::filesystem::path(TIVRA_APPLICATION_FOLDER) / "etc";
        for (const char* file : {"tools.kx3", "tool_help_strings_en_us.kx3"}) {
            sDETreeRep* tree = DEParseTreeRepFromLocalFile((etc / file).wstring().c_str());
            ASSERT_NE(tree, nullptr) << file;
            EXPECT_GE(DEParseObjectElements(tree, application, nullptr), 0) << file;
            DEDestroyTreeRep(tree);
        }
        sDETreeRep* figure = DEParseTreeRepFromString(kFigure.data(), kFigure.size());
        ASSERT_NE(figure, nullptr);
        ASSERT_GE(DEParseObjectElements(figure, documentObject, nullptr), 0);
        DEDestroyTreeRep(figure);
        DEProcessMessage(documentObject, id::queue_document_tasks, nullptr);
        DEProcessTasks(0);
        for (const FigureObject& entry : figureObjects()) {
            sDEObject* object = DEGetMemberByID(documentObject, entry.id);
            ASSERT_NE(object, nullptr) << entry.name;
            ASSERT_TRUE(DEIsA(object, de::id::real) > 0 || DEGetObjectStateBits(object, DE_STATE_DEFINED))
                << entry.name << " is not defined";
            figure_.push_back({object, &entry});
        }
    }

    struct Placed {
        sDEObject* object;
        const FigureObject* entry;
    };

    // Where an asked click may land: the figure's objects of its kind not clicked yet, the first
    // object clicked, or nothing for a click in empty space and for Return.
    std::vector<Placed> candidates(const Asked& asked, const std::vector<Placed>& inputs) const
    {
        std::vector<Placed> found;
        switch (asked.what) {
        case Asked::again:
            if (!inputs.empty())
                found.push_back(inputs.front());
            break;
        case Asked::elsewhere:
        case Asked::finish:
            found.push_back({nullptr, nullptr});
            break;
        case Asked::object:
            for (const Placed& placed : figure_) {
                const std::vector<std::string>& kinds = placed.entry->kinds;
                if ((asked.kind == "object" || std::ranges::find(kinds, asked.kind) != kinds.end())
                    && std::ranges::none_of(inputs, [&](const Placed& p) { return p.object == placed.object; }))
                    found.push_back(placed);
            }
            break;
        }
        return found;
    }

    // The tool's answer to one click on the placed object after the inputs, as the document asks
    // it: a click in empty space or Return brings no pick and asks with the inputs alone. What
    // the step made is destroyed.
    int click(sDEObject* tool, const std::vector<Placed>& inputs, const Asked& asked, const Placed& placed)
    {
        std::vector<sDEObject*> taken;
        for (const Placed& input : inputs)
            taken.push_back(input.object);
        if (placed.object)
            taken.push_back(placed.object);
        const std::array<double, 3> aim = placed.entry ? placed.entry->aim : std::array<double, 3>{3, -1, 0};
        DEPickInfo pick{};
        pick.kind = 1;
        pick.objects[0] = placed.object;
        pick.implicit[0] = placed.object;
        DEPickVector pv = rayDown(aim[0], aim[1]);
        pv.origin[2] = aim[2] + 30;
        pv.n = pv.nMax = placed.object ? 1 : 0;
        pv.entries = &pick;
        DEInputEvent event{};
        event.kind = asked.what == Asked::finish ? finishEvent : clickEvent;
        event.viewBox = &viewBox_;
        event.scale = 0.05;
        event.pickVector = &pv;
        std::vector<sDEObject*> made;
        DEObjectStreamToVector toMade(made);
        sDEObjectStream created = toMade.stream();
        sDEObjectStream hints = toMade.stream();
        std::vector<sDEObject*> others;
        DEObjectStreamToVector toOthers(others);
        sDEObjectStream redefined = toOthers.stream();
        sDEObjectStream existing = toOthers.stream();
        DEProcessConstructorInput pci{int(taken.size()),
                                      taken.empty() ? nullptr : taken.data(),
                                      &event,
                                      placed.object ? 0 : -1,
                                      documentObject,
                                      0,
                                      &created,
                                      &hints,
                                      &redefined,
                                      &existing,
                                      0,
                                      0,
                                      0};
        const int answer = DEProcessMessage(tool, de::id::process_constructor_input, &pci);
        for (auto object = made.rbegin(); object != made.rend(); ++object)
            DEDestroyObject(*object);
        return answer;
    }

    // Whether clicks for what is asked from `at` on, after the inputs, are each taken (answer 1), but
    // the last, which must answer `last` (2, or 0 for 1 or 2). A plural ask takes one click or
    // more.
    bool walk(sDEObject* tool, const Alternative& asks, std::size_t at, int repeats, std::vector<Placed>& inputs,
              int last)
    {
        const Asked& asked = asks[at];
        const bool lastAsked = at + 1 == asks.size();
        const int made = repeats + 1;
        for (const Placed& placed : candidates(asked, inputs)) {
            const int answer = click(tool, inputs, asked, placed);
            if (lastAsked && made >= asked.count && (last == 0 ? answer >= 1 : answer == last))
                return true;
            if (answer != 1 || !placed.object)
                continue;
            inputs.push_back(placed);
            const bool reached = (made >= asked.count && !lastAsked && walk(tool, asks, at + 1, 0, inputs, last))
                || ((made < asked.count || (asked.repeated && made < kMostRepeats))
                    && walk(tool, asks, at, made, inputs, last));
            inputs.pop_back();
            if (reached)
                return true;
        }
        return false;
    }

    // Whether the alternative at position p is taken after clicks for the positions before it,
    // with any of their alternatives, and makes the object when p is the last position.
    bool takes(sDEObject* tool, const std::vector<Position>& positions, std::size_t p, const Alternative& chosen)
    {
        std::vector<std::size_t> choice(p, 0);
        for (;;) {
            Alternative asks;
            for (std::size_t q = 0; q < p; ++q)
                asks.insert(asks.end(), positions[q][choice[q]].begin(), positions[q][choice[q]].end());
            asks.insert(asks.end(), chosen.begin(), chosen.end());
            std::vector<Placed> inputs;
            if (walk(tool, asks, 0, 0, inputs, p + 1 == positions.size() ? 2 : 0))
                return true;
            std::size_t q = 0;
            while (q < p && ++choice[q] == positions[q].size())
                choice[q++] = 0;
            if (q == p)
                return false;
        }
    }

    std::vector<Placed> figure_;
    DEBoxHierarchy viewBox_{};
};

std::string describe(const Alternative& asks)
{
    std::string text;
    for (const Asked& asked : asks) {
        text += text.empty() ? "" : " ";
        switch (asked.what) {
        case Asked::again:
            text += "(an earlier one again)";
            break;
        case Asked::elsewhere:
            text += "(empty space)";
            break;
        case Asked::finish:
            text += "(Return)";
            break;
        case Asked::object:
            text += (asked.repeated ? "some " : std::to_string(asked.count) + " ") + asked.kind;
            break;
        }
    }
    return text;
}

TEST_F(ConstructionToolHelpTest, EveryToolMakesItsObjectFromTheKindsItsHelpNamesInTheirOrder)
{
    std::vector<sDEObject*> tools;
    DEObjectStreamToVector toTools(tools);
    sDEObjectStream stream = toTools.stream();
    DEGetMembersMatchingClass(application, id::construction_tool, &stream);
    ASSERT_GE(tools.size(), 40u) << "the tools of the application's data";

    const auto cube
        = std::ranges::find(figure_, std::string_view("cube"), [](const Placed& p) { return p.entry->name; });
    ASSERT_NE(cube, figure_.end());
    sDEObject* solid = cube->object;
    for (sDEObject* tool : tools) {
        const wchar_t* key = DEGetString(DEGetID(tool));
        ASSERT_NE(key, nullptr) << "a construction tool without a name";
        const std::wstring name = key;
        SCOPED_TRACE(narrow(name));
        std::wstring help;
        sDEObject* text = memberNamed(tool, name + L"_help_string");
        if (!text || !de::appendStringValue(text, help)) {
            ADD_FAILURE() << "no help text";
            continue;
        }
        SCOPED_TRACE(narrow(help));
        const Reading reading = readHelp(narrow(help));
        if (!reading.problem.empty()) {
            ADD_FAILURE() << "the help cannot be read: " << reading.problem;
            continue;
        }
        if (reading.chosenPolyhedron) {
            std::vector<sDEObject*> members;
            DEObjectStreamToVector toMembers(members);
            sDEObjectStream memberStream = toMembers.stream();
            DEGetMembersMatchingClass(tool, 0, &memberStream);
            for (sDEObject* member : members)
                if (DEIsA(member, de::id::string) <= 0)
                    DESetAttribute(member, geometry::in_polynet, 1, &solid);
        }
        for (const std::vector<Position>& way : reading.ways) {
            std::vector<std::vector<Position>> orders{way};
            if (reading.eitherOrder)
                orders.emplace_back(way.rbegin(), way.rend());
            for (const std::vector<Position>& positions : orders)
                for (std::size_t p = 0; p < positions.size(); ++p)
                    for (const Alternative& alternative : positions[p])
                        EXPECT_TRUE(takes(tool, positions, p, alternative))
                            << "click " << p + 1 << " of " << positions.size() << ", " << describe(alternative)
                            << ", is not taken" << (p + 1 == positions.size() ? " as the last" : "")
                            << (&positions != &orders.front() ? " (in the other order)" : "");
        }
    }
}

} // namespace
} // namespace ui::test
