#include "de/de-barrier.h"
#include "support/trees.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <new>
#include <utility>
#include <vector>

namespace de {

// A block's elements and the maker that still fills it each hold it; the last one to let go
// frees it. Each element is preceded by the address of its block. The maker holds a block by a
// share larger than any count of elements and gives back what it did not hand out when it moves
// on, so that handing out an element is no atomic operation, and an element freed meanwhile
// cannot free the block. Elements fill a block from its front and their texts from its back, so
// that a walk over the elements, as freeing a tree makes, does not pass over their texts.
struct TreeElements::Block {
    std::atomic<std::size_t> holders;
    std::size_t front;
    std::size_t back;
    std::size_t size;
};

namespace {

constexpr std::size_t alignment = alignof(std::max_align_t);

constexpr std::size_t rounded(std::size_t bytes)
{
    return (bytes + alignment - 1) / alignment * alignment;
}

constexpr std::size_t blockHeader = rounded(sizeof(TreeElements::Block));
constexpr std::size_t elementHeader = sizeof(void*);
constexpr std::size_t elementBytes = elementHeader + sizeof(sDETreeRep);
static_assert(elementHeader % alignof(sDETreeRep) == 0 && elementBytes % alignof(sDETreeRep) == 0
              && blockHeader % alignof(sDETreeRep) == 0 && alignof(sDETreeRep) % alignof(wchar_t) == 0);

constexpr std::size_t makerShare = std::size_t{1} << (8 * sizeof(std::size_t) - 2);

TreeElements::Block* blockOf(sDETreeRep* element)
{
    return *reinterpret_cast<TreeElements::Block**>(reinterpret_cast<char*>(element) - elementHeader);
}

// Whether the element's text is the one its block holds, rather than a caller's.
bool holdsOwnText(const TreeElements::Block* block, const sDETreeRep* element)
{
    const auto text = reinterpret_cast<std::uintptr_t>(element->text);
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    return text >= start && text < start + block->size;
}

// Lets go of holds held on the block.
void release(TreeElements::Block* block, std::size_t holds)
{
    if (block->holders.fetch_sub(holds, std::memory_order_acq_rel) == holds) {
        block->~Block();
        ::operator delete(block);
    }
}

} // namespace

TreeElements::TreeElements(std::size_t blockBytes)
    : blockBytes_(blockBytes)
{
}

TreeElements::~TreeElements()
{
    if (block_)
        release(block_, makerShare - handed_);
}

sDETreeRep* TreeElements::take(int id, std::size_t textBytes)
{
    if (!block_ || block_->back - block_->front < elementBytes + textBytes) {
        const std::size_t size = std::max(blockBytes_, blockHeader + elementBytes + textBytes);
        auto* block = new (::operator new(size)) Block{{makerShare}, blockHeader, size, size};
        if (block_)
            release(block_, makerShare - handed_);
        block_ = block;
        handed_ = 0;
    }
    char* const start = reinterpret_cast<char*>(block_);
    char* at = start + block_->front;
    block_->front += elementBytes;
    block_->back -= textBytes;
    ++handed_;
    *reinterpret_cast<Block**>(at) = block_;
    wchar_t* text = textBytes == 0 ? nullptr : reinterpret_cast<wchar_t*>(start + block_->back);
    return new (at + elementHeader) sDETreeRep{id, text, nullptr, nullptr};
}

sDETreeRep* TreeElements::withRoom(int id, std::size_t room)
{
    return take(id, (room + 1) * sizeof(wchar_t));
}

sDETreeRep* TreeElements::withoutText(int id)
{
    return take(id, 0);
}

sDETreeRep* newTreeElement(int id, std::optional<std::wstring_view> text)
{
    TreeElements elements(0);
    if (!text)
        return elements.withoutText(id);
    sDETreeRep* element = elements.withRoom(id, text->size());
    std::wmemcpy(element->text, text->data(), text->size());
    element->text[text->size()] = L'\0';
    return element;
}

void freeTreeElement(sDETreeRep* element)
{
    TreeElements::Block* block = blockOf(element);
    if (!holdsOwnText(block, element))
        delete[] element->text;
    release(block, 1);
}

void destroyTree(sDETreeRep* tree)
{
    // Trees are as deep as documents make them. Lifting each first child above its parent keeps
    // every element reachable through next links alone, so no stack is needed. A reader makes
    // elements in the order in which they are freed here, so the holds on one block are given
    // back together.
    TreeElements::Block* block = nullptr;
    std::size_t holds = 0;
    sDETreeRep* element = tree;
    while (element) {
        if (sDETreeRep* child = element->child) {
            element->child = child->next;
            child->next = element;
            element = child;
            continue;
        }
        sDETreeRep* next = element->next;
        // Elements lie in their blocks mostly in the order of this walk, beyond the reach of the
        // processor's own prefetching at page ends.
        __builtin_prefetch(reinterpret_cast<const char*>(element) + 1024);
        if (TreeElements::Block* own = blockOf(element); own != block) {
            if (block)
                release(block, holds);
            block = own;
            holds = 0;
        }
        if (!holdsOwnText(block, element))
            delete[] element->text;
        ++holds;
        element = next;
    }
    if (block)
        release(block, holds);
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
