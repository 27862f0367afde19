#include "de/de-barrier.h"
#include "trees.h"

#include <cwchar>
#include <new>
#include <utility>
#include <vector>

namespace de {

namespace {

wchar_t* roomOf(sDETreeRep* element)
{
    return reinterpret_cast<wchar_t*>(element + 1);
}

} // namespace

sDETreeRep* newTreeElementWithRoom(int id, std::size_t room)
{
    static_assert(sizeof(sDETreeRep) % alignof(wchar_t) == 0);
    void* block = ::operator new(sizeof(sDETreeRep) + (room + 1) * sizeof(wchar_t));
    auto* element = new (block) sDETreeRep{id, nullptr, nullptr, nullptr};
    element->text = roomOf(element);
    return element;
}

sDETreeRep* newTreeElement(int id, std::optional<std::wstring_view> text)
{
    if (!text)
        return new (::operator new(sizeof(sDETreeRep))) sDETreeRep{id, nullptr, nullptr, nullptr};
    sDETreeRep* element = newTreeElementWithRoom(id, text->size());
    std::wmemcpy(element->text, text->data(), text->size());
    element->text[text->size()] = L'\0';
    return element;
}

void freeTreeElement(sDETreeRep* element)
{
    if (element->text != roomOf(element))
        delete[] element->text;
    ::operator delete(element);
}

void destroyTree(sDETreeRep* tree)
{
    // Trees are as deep as documents make them. Lifting each first child above its parent keeps
    // every element reachable through next links alone, so no stack is needed.
    sDETreeRep* element = tree;
    while (element) {
        if (sDETreeRep* child = element->child) {
            element->child = child->next;
            child->next = element;
            element = child;
            continue;
        }
        sDETreeRep* next = element->next;
        freeTreeElement(element);
        element = next;
    }
}

sDETreeRep* copyTree(const sDETreeRep* element)
{
    OwnedTree copy(newTreeElement(element->id, textOf(element)));
    // Pairs of an element and its copy whose children are still to copy.
    std::vector<std::pair<const sDETreeRep*, sDETreeRep*>> pending{{element, copy.get()}};
    while (!pending.empty()) {
        auto [from, to] = pending.back();
        pending.pop_back();
        sDETreeRep** slot = &to->child;
        for (const sDETreeRep* c = from->child; c; c = c->next) {
            *slot = newTreeElement(c->id, textOf(c));
            pending.emplace_back(c, *slot);
            slot = &(*slot)->next;
        }
    }
    return copy.release();
}

} // namespace de

DE_EXPORT sDETreeRep* DECreateTreeRep(int elementId, const wchar_t* text)
{
    return de::barrier<sDETreeRep*>(nullptr, [&] {
        return de::newTreeElement(elementId, text ? std::optional<std::wstring_view>(text) : std::nullopt);
    });
}

DE_EXPORT void DEInsertTreeRepChild(sDETreeRep* parent, sDETreeRep* child)
{
    if (!parent || !child || parent == child)
        return;
    sDETreeRep** slot = &parent->child;
    for (; *slot; slot = &(*slot)->next)
        // Appending a child a second time would close a loop of siblings.
        if (*slot == child)
            return;
    *slot = child;
}

DE_EXPORT void DEDestroyTreeRep(sDETreeRep* tree)
{
    de::destroyTree(tree);
}
