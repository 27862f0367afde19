// Delta trees between random pairs of serialisation-shaped trees, against the delta as de.h and
// the engine's delta header describe it, computed the obvious way: every member looked up by a
// linear search, every pair of matched members visited by recursion. The fast builder must give
// the same answer and the same trees, element for element, including on trees that are no undo
// serialisations (a member without an id, two members named alike).
#include "document-fixture.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace de::test {
namespace {

// Lets a Tree release its elements on early returns too, which the oracle and the failing ASSERT
// paths depend on.
struct TreeDeleter {
    void operator()(sDETreeRep* tree) const { DEDestroyTreeRep(tree); }
};
using Tree = std::unique_ptr<sDETreeRep, TreeDeleter>;

// Copies the element with its whole subtree but not its siblings, so the result can be inserted
// elsewhere as it is.
sDETreeRep* copyOf(const sDETreeRep* element)
{
    sDETreeRep* copy = DECreateTreeRep(element->id, element->text);
    for (const sDETreeRep* c = element->child; c; c = c->next)
        DEInsertTreeRepChild(copy, copyOf(c));
    return copy;
}

// Unlike copyOf, this walks the siblings too, and null gives an empty string. A missing text
// prints no brackets and an empty one prints [], so comparing two dumps tells them apart.
std::wstring dump(const sDETreeRep* tree, int depth = 0)
{
    std::wstring text;
    for (const sDETreeRep* e = tree; e; e = e->next) {
        text += std::wstring(std::size_t(depth) * 2, L' ') + std::to_wstring(e->id);
        text += e->text ? L" [" + std::wstring(e->text) + L"]\n" : L"\n";
        text += dump(e->child, depth + 1);
    }
    return text;
}

// The oracle.
namespace reference {

// Both fields count: a value point "1" and a sum "1" are different members.
struct Key {
    int classId;
    std::wstring token;
    bool operator==(const Key&) const = default;
};

// The pointers borrow from the tree that was taken apart, which must outlive this. The members
// keep their order in the tree, since the order element is derived from it.
struct Parts {
    const sDETreeRep* identity = nullptr;
    std::vector<const sDETreeRep*> values;
    const sDETreeRep* state = nullptr;
    const sDETreeRep* attributes = nullptr;
    std::vector<std::pair<Key, const sDETreeRep*>> members;
};

// A label is # followed by digits that are not all zero: "#3" is one, while "#", "#0" and "#1a"
// are not.
bool isLabel(std::wstring_view token)
{
    if (token.size() < 2 || token[0] != L'#' || token.find_first_not_of(L"0123456789", 1) != std::wstring_view::npos)
        return false;
    return token.find_first_not_of(L'0', 1) != std::wstring_view::npos;
}

// Gives the first token that is no label, so "1 #2" and "#2  1" both yield "1". An id element
// holding nothing but labels is passed over and the search goes on to the next one.
std::optional<std::wstring> identityOf(const sDETreeRep* element)
{
    for (const sDETreeRep* c = element->child; c; c = c->next) {
        if (c->id != id::object_id || !c->text)
            continue;
        std::wstring token;
        for (const wchar_t* p = c->text;; ++p) {
            // The terminating null is handled like a space, so the last token is judged before the
            // loop ends.
            if (*p && *p != L' ' && *p != L'\t' && *p != L'\n' && *p != L'\r') {
                token += *p;
                continue;
            }
            if (!token.empty() && !isLabel(token))
                return token;
            token.clear();
            if (!*p)
                break;
        }
    }
    return std::nullopt;
}

int find(const Parts& parts, const Key& key)
{
    for (std::size_t i = 0; i < parts.members.size(); ++i)
        if (parts.members[i].first == key)
            return int(i);
    return -1;
}

// Sorts the children by kind and gives nothing when a member has no id or repeats a key, because
// members could then not be matched one to one. If state, attributes or identity occur twice, the
// last one counts.
std::optional<Parts> partsOf(const sDETreeRep* element)
{
    Parts parts;
    for (const sDETreeRep* c = element->child; c; c = c->next) {
        if (c->id == id::object_id) {
            parts.identity = c;
        } else if (c->id == id::object_state) {
            parts.state = c;
        } else if (c->id == id::object_attributes) {
            // An id that is a class of itself names a known class, which marks the child as a
            // member; what is left over counts as a value.
            parts.attributes = c;
        } else if (DEIsClassA(c->id, c->id) > 0) {
            std::optional<std::wstring> token = identityOf(c);
            if (!token || find(parts, {c->id, *token}) >= 0)
                return std::nullopt;
            parts.members.push_back({{c->id, *token}, c});
        } else {
            parts.values.push_back(c);
        }
    }
    return parts;
}

// Treats a missing element and a missing text alike, so an absent state compares equal to "0".
std::wstring textOr(const sDETreeRep* element, const wchar_t* absent)
{
    return element && element->text ? element->text : absent;
}

// The first entry with the id wins, and an absent attribute reads the same as an empty one.
std::wstring attributeText(const sDETreeRep* attributes, int attributeId)
{
    for (const sDETreeRep* a = attributes ? attributes->child : nullptr; a; a = a->next)
        if (a->id == attributeId)
            return textOr(a, L"");
    return L"";
}

// Appends the changes of one object from one state to the other; false when there are none.
bool ownChanges(const Parts& from, const Parts& to, sDETreeRep* element)
{
    // Remembers the last child already there. Insertion appends, so a different last child at the
    // end means that something was written; the identity put in beforehand does not count as a
    // change.
    const sDETreeRep* before = element->child;
    while (before && before->next)
        before = before->next;
    // Removals are written from the last member to the first: going from A, B, C to B gives C,
    // then A.
    for (std::size_t i = from.members.size(); i-- > 0;)
        if (find(to, from.members[i].first) < 0) {
            sDETreeRep* removal = DECreateTreeRep(from.members[i].first.classId, nullptr);
            DEInsertTreeRepChild(removal, DECreateTreeRep(id::object_id, from.members[i].first.token.c_str()));
            DEInsertTreeRepChild(removal, DECreateTreeRep(id::object_removed, nullptr));
            DEInsertTreeRepChild(element, removal);
        }
    // Values are compared position by position, and here a missing text differs from an empty one,
    // unlike in attributes.
    bool sameValues = from.values.size() == to.values.size();
    for (std::size_t i = 0; sameValues && i < from.values.size(); ++i)
        sameValues = from.values[i]->id == to.values[i]->id && !from.values[i]->text == !to.values[i]->text
                  && textOr(from.values[i], L"") == textOr(to.values[i], L"");
    if (!sameValues) {
        for (const sDETreeRep* v : to.values)
            DEInsertTreeRepChild(element, copyOf(v));
        // If the values differ at all, the new list is written in full, followed by one removal
        // mark for each id that no longer occurs. Going from ids 5, 5, 6 to a single 5 writes that
        // 5 and one mark for 6.
        std::vector<int> takenBack;
        for (const sDETreeRep* v : from.values) {
            auto sameId = [v](const sDETreeRep* w) { return w->id == v->id; };
            if (std::any_of(to.values.begin(), to.values.end(), sameId)
                || std::find(takenBack.begin(), takenBack.end(), v->id) != takenBack.end())
                continue;
            takenBack.push_back(v->id);
            sDETreeRep* mark = DECreateTreeRep(v->id, nullptr);
            DEInsertTreeRepChild(mark, DECreateTreeRep(id::object_removed, nullptr));
            DEInsertTreeRepChild(element, mark);
        }
    }
    if (textOr(from.state, L"0") != textOr(to.state, L"0"))
        DEInsertTreeRepChild(element, DECreateTreeRep(id::object_state, textOr(to.state, L"0").c_str()));
    // The ids of the target come first in their own order, then those found only in the source. An
    // id repeated in the target stays repeated, each time with the text of its first entry.
    std::vector<int> ids;
    for (const sDETreeRep* a = to.attributes ? to.attributes->child : nullptr; a; a = a->next)
        ids.push_back(a->id);
    for (const sDETreeRep* a = from.attributes ? from.attributes->child : nullptr; a; a = a->next)
        if (std::find(ids.begin(), ids.end(), a->id) == ids.end())
            ids.push_back(a->id);
    bool sameAttributes = true;
    for (int a : ids)
        sameAttributes = sameAttributes && attributeText(from.attributes, a) == attributeText(to.attributes, a);
    // One difference is enough to write the whole list, unchanged attributes included; one that
    // has gone is written with empty text.
    if (!sameAttributes) {
        sDETreeRep* all = DECreateTreeRep(id::object_attributes, nullptr);
        for (int a : ids)
            DEInsertTreeRepChild(all, DECreateTreeRep(a, attributeText(to.attributes, a).c_str()));
        DEInsertTreeRepChild(element, all);
    }
    for (const auto& [key, member] : to.members)
        if (find(from, key) < 0)
            DEInsertTreeRepChild(element, copyOf(member));
    // Works out the order that removals and additions alone would leave: the surviving members in
    // their old order, then the new ones at the end. An order element is needed only where that
    // misses the target. From 1, 2 to 2, 3 it already fits; from 1, 2 to 3, 1, 2 it would leave 1,
    // 2, 3, so "3 1 2" is written.
    std::vector<Key> left;
    for (const auto& [key, member] : from.members)
        if (find(to, key) >= 0)
            left.push_back(key);
    for (const auto& [key, member] : to.members)
        if (find(from, key) < 0)
            left.push_back(key);
    std::vector<Key> wanted;
    std::wstring order;
    for (const auto& [key, member] : to.members) {
        wanted.push_back(key);
        order += (order.empty() ? L"" : L" ") + key.token;
    }
    if (left != wanted)
        DEInsertTreeRepChild(element, DECreateTreeRep(id::object_order, order.c_str()));
    const sDETreeRep* after = element->child;
    while (after && after->next)
        after = after->next;
    return after != before;
}

// Fills the elements of one matched pair in both deltas; none when the trees are no undo
// serialisations, else whether anything changed.
std::optional<bool> pairDelta(const sDETreeRep* older, const sDETreeRep* newer, sDETreeRep* forward, sDETreeRep* back)
{
    std::optional<Parts> o = partsOf(older);
    std::optional<Parts> n = partsOf(newer);
    if (!o || !n)
        return std::nullopt;
    // The identities go in before ownChanges runs, so they lead the element and stay out of its
    // test for changes.
    if (n->identity)
        DEInsertTreeRepChild(forward, copyOf(n->identity));
    if (o->identity)
        DEInsertTreeRepChild(back, copyOf(o->identity));
    bool changed = ownChanges(*o, *n, forward);
    // The call stands left of the || so that it runs even when the forward side has changed;
    // otherwise the back tree would stay incomplete.
    changed = ownChanges(*n, *o, back) || changed;
    for (const auto& [key, member] : n->members) {
        const int i = find(*o, key);
        // Members found in one tree only were already written by ownChanges as a removal or a full
        // copy.
        if (i < 0)
            continue;
        // The elements are built on trial and inserted in both deltas or in neither. For an
        // unchanged member the two Trees free them at the end of the round.
        Tree f(DECreateTreeRep(member->id, nullptr));
        Tree b(DECreateTreeRep(member->id, nullptr));
        std::optional<bool> memberChanged = pairDelta(o->members[std::size_t(i)].second, member, f.get(), b.get());
        // One unusable member deep down spoils the whole pair; the half-filled trees belong to the
        // callers' Trees and are freed there.
        if (!memberChanged)
            return std::nullopt;
        if (*memberChanged) {
            DEInsertTreeRepChild(forward, f.release());
            DEInsertTreeRepChild(back, b.release());
            changed = true;
        }
    }
    return changed;
}

// The answer is 1 with both trees set, 0 for no change and -1 for trees that can't be compared; in
// the last two cases both trees are null.
struct Delta {
    int answer;
    Tree forward;
    Tree back;
};

Delta deltaTrees(const sDETreeRep* older, const sDETreeRep* newer)
{
    if (older->id != newer->id)
        return {-1, nullptr, nullptr};
    Tree forward(DECreateTreeRep(newer->id, nullptr));
    Tree back(DECreateTreeRep(older->id, nullptr));
    std::optional<bool> changed = pairDelta(older, newer, forward.get(), back.get());
    if (!changed)
        return {-1, nullptr, nullptr};
    if (!*changed)
        return {0, nullptr, nullptr};
    return {1, std::move(forward), std::move(back)};
}

} // namespace reference

// Random objects as undo serialisations write them, and random edits of them: ids from a small
// pool (keys, engine numbers, ordinal tokens), labels beside some, values, states, attributes and
// members nested a few levels deep; now and then a member without an id or named like another.
class TreeMaker {
public:
    // The seed fixes the sequence of the generator, so a failing seed from the trace can be run
    // again in the same build.
    explicit TreeMaker(unsigned seed)
        : random_(seed)
    {
    }

    Tree document() { return Tree(object(documentClass, 0, L"")); }

    // A copy of the tree with a few edits anywhere in it.
    Tree edited(const sDETreeRep* tree)
    {
        Tree copy(copyOf(tree));
        // Makes one to four edits. The objects are collected anew each round because an edit may
        // free elements, which would leave old pointers dangling.
        for (int n = 1 + pick(4); n > 0; --n) {
            std::vector<sDETreeRep*> objects;
            collect(copy.get(), objects);
            edit(objects[std::size_t(pick(int(objects.size())))]);
        }
        return copy;
    }

private:
    // Draws from 0 to n - 1, so n must be at least 1; edit checks its counts before drawing from
    // them.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    std::wstring token()
    {
        static const wchar_t* const tokens[] = {L"1", L"2", L"3", L"4", L"-5", L"-6", L"~0.7603", L"~1.7603",
                                                L"test_note", L"+9"};
        // The bound has to match the length of the list. The pool is kept small so that two trees
        // often share keys and members really get matched.
        return tokens[pick(10)];
    }

    const wchar_t* text()
    {
        // Null, empty and "0" are all in the list because values, attributes and states treat them
        // differently.
        static const wchar_t* const texts[] = {nullptr, L"", L"0", L"1", L"2 3", L"4"};
        return texts[pick(6)];
    }

    int memberClass()
    {
        static const int classes[] = {valuePointClass, sumClass, id::string};
        return classes[pick(3)];
    }

    sDETreeRep* identity(const std::wstring& name)
    {
        // Two cases in six add a label, once after the name and once before it with two spaces, so
        // reading the id has to skip labels and repeated blanks.
        switch (pick(6)) {
        case 0:
            return DECreateTreeRep(id::object_id, (name + L" #" + std::to_wstring(1 + pick(3))).c_str());
        case 1:
            return DECreateTreeRep(id::object_id, (L"#" + std::to_wstring(1 + pick(3)) + L"  " + name).c_str());
        default:
            return DECreateTreeRep(id::object_id, name.c_str());
        }
    }

    // Two draws in three give id::value. The other id is also used among the attributes, so the
    // same number turns up in both roles.
    sDETreeRep* value() { return DECreateTreeRep(pick(3) ? id::value : id::engine_attribute_2064, text()); }

    sDETreeRep* attributes()
    {
        static const int ids[] = {id::in_objects, id::out_object, id::engine_attribute_2064};
        sDETreeRep* all = DECreateTreeRep(id::object_attributes, nullptr);
        // Up to three entries from three ids, drawn independently, so an id may occur twice in one
        // list.
        for (int n = pick(4); n > 0; --n)
            DEInsertTreeRepChild(all, DECreateTreeRep(ids[pick(3)], text()));
        return all;
    }

    sDETreeRep* object(int classId, int depth, const std::wstring& name)
    {
        sDETreeRep* element = DECreateTreeRep(classId, nullptr);
        // The root never gets an id, and about one member in forty goes without, which makes the
        // pair one to be refused.
        if (depth > 0 && pick(40))
            DEInsertTreeRepChild(element, identity(name));
        for (int n = pick(3); n > 0; --n)
            DEInsertTreeRepChild(element, value());
        if (pick(2))
            DEInsertTreeRepChild(element, DECreateTreeRep(id::object_state, pick(2) ? L"64" : L"0"));
        if (pick(2))
            DEInsertTreeRepChild(element, attributes());
        std::vector<std::pair<int, std::wstring>> named;
        // The root gets up to six drawn members, objects at depth 1 and 2 up to three, and depth 3
        // ends the nesting.
        for (int n = depth < 3 ? pick(depth == 0 ? 7 : 4) : 0; n > 0; --n) {
            std::pair<int, std::wstring> key{memberClass(), token()};
            // A repeated key is dropped nine times in ten; the tenth stays and gives the tree two
            // members named alike.
            if (std::find(named.begin(), named.end(), key) != named.end() && pick(10))
                continue;
            named.push_back(key);
            DEInsertTreeRepChild(element, object(key.first, depth + 1, key.second));
        }
        return element;
    }

    static bool isMember(const sDETreeRep* e) { return DEIsClassA(e->id, e->id) > 0; }

    static void collect(sDETreeRep* element, std::vector<sDETreeRep*>& objects)
    {
        // The element itself comes first, so the list is never empty and the root can be edited
        // like the others.
        objects.push_back(element);
        for (sDETreeRep* c = element->child; c; c = c->next)
            if (isMember(c))
                collect(c, objects);
    }

    // The link that leads to the n-th child of the element that pass.
    template <class Pass>
    static sDETreeRep** linkTo(sDETreeRep* element, int n, Pass pass)
    {
        // Returning the link instead of the child lets the caller remove or replace the first
        // child in the same way as a later one. n counts down only on children that pass, and null
        // means there were too few.
        for (sDETreeRep** link = &element->child; *link; link = &(*link)->next)
            if (pass(*link) && n-- == 0)
                return link;
        return nullptr;
    }

    template <class Pass>
    static int count(const sDETreeRep* element, Pass pass)
    {
        int n = 0;
        for (const sDETreeRep* c = element->child; c; c = c->next)
            n += pass(c) ? 1 : 0;
        return n;
    }

    static void unlink(sDETreeRep** link)
    {
        sDETreeRep* gone = *link;
        *link = gone->next;
        // Cutting the element off from its siblings first makes sure that destroying it concerns
        // this element and its subtree alone.
        gone->next = nullptr;
        DEDestroyTreeRep(gone);
    }

    void edit(sDETreeRep* element)
    {
        auto member = [](const sDETreeRep* e) { return isMember(e); };
        auto own = [](const sDETreeRep* e) { return !isMember(e) && e->id != id::object_id; };
        const int members = count(element, member);
        const int owns = count(element, own);
        // A case that finds nothing to work on leaves the tree as it is, so an edit can also come
        // to nothing.
        switch (pick(6)) {
        // The new member is built as if at depth 1 wherever it lands, so edited trees can nest
        // deeper than fresh ones.
        case 0:
            // A new member, where the members stand.
            DEInsertTreeRepChild(element,
                                 object(memberClass(), 1, pick(2) ? token() : L"new" + std::to_wstring(pick(1000))));
            break;
        case 1:
            if (members > 0)
                unlink(linkTo(element, pick(members), member));
            break;
        case 2:
            // Two members change places.
            if (members > 1) {
                // Moves the first member behind all other children: A, B, C becomes B, C, A, which
                // keeps the same members and forces an order element.
                sDETreeRep** first = linkTo(element, 0, member);
                sDETreeRep* moved = *first;
                *first = moved->next;
                moved->next = nullptr;
                sDETreeRep** last = &element->child;
                while (*last)
                    last = &(*last)->next;
                *last = moved;
            }
            break;
        case 3:
            if (owns > 0)
                unlink(linkTo(element, pick(owns), own));
            break;
        case 4:
            // May add a second attributes element, in which case the oracle goes by the last one.
            DEInsertTreeRepChild(element, pick(2) ? value() : attributes());
            break;
        default:
            if (owns > 0) {
                sDETreeRep** link = linkTo(element, pick(owns), own);
                sDETreeRep* changed = DECreateTreeRep((*link)->id, text());
                // The children move over to the replacement, so destroying the old element does
                // not take them along.
                std::swap(changed->child, (*link)->child);
                changed->next = (*link)->next;
                (*link)->next = nullptr;
                DEDestroyTreeRep(*link);
                *link = changed;
            }
            break;
        }
    }

    std::mt19937 random_;
};

class DeltaTreesTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        // This name is in the pool of tokens, so it is made known to the engine before trees that
        // use it are read.
        DEGetStringIndex(L"test_note", 1);
    }
};

TEST_F(DeltaTreesTest, EveryPairGivesTheDeltaOfTheObviousMatch)
{
    int answers[3] = {};
    for (unsigned seed = 1; seed <= 400; ++seed) {
        SCOPED_TRACE(seed);
        TreeMaker maker(seed);
        Tree older = maker.document();
        // Now and then no edit at all, or another document altogether.
        Tree newer = seed % 9 == 0   ? Tree(copyOf(older.get()))
                     : seed % 7 == 0 ? maker.document()
                                     : maker.edited(older.get());
        // Each seed is tried in both directions, which gives 800 pairs and also checks that the
        // forward and back trees trade roles.
        for (auto [from, to] : {std::pair{older.get(), newer.get()}, std::pair{newer.get(), older.get()}}) {
            reference::Delta expected = reference::deltaTrees(from, to);
            sDETreeRep* forward = nullptr;
            sDETreeRep* back = nullptr;
            const int answer = DEBuildDeltaTrees(from, to, &forward, &back);
            // The trees are taken over at once, so a failing ASSERT below, which returns from the
            // test, does not leak them.
            Tree owned[] = {Tree(forward), Tree(back)};
            // Shifts the answer to an index: refused counts in slot 0, unchanged in 1, changed in
            // 2.
            ++answers[std::clamp(answer, -1, 1) + 1];
            ASSERT_EQ(answer, expected.answer) << dump(from) << L"\n" << dump(to);
            // A null tree dumps as empty text, so for the answers 0 and -1 these lines check that
            // the builder hands out nothing either.
            EXPECT_EQ(dump(forward), dump(expected.forward.get()));
            EXPECT_EQ(dump(back), dump(expected.back.get()));
        }
    }
    // The pairs reach each answer.
    for (int count : answers)
        EXPECT_GT(count, 20);
}

} // namespace
} // namespace de::test
