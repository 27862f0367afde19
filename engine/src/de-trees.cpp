#include "de/de-barrier.h"
#include "trees.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cwchar>
#include <new>
#include <utility>
#include <vector>

namespace de {

// A block's elements and the maker that still fills it each hold it; the last one to let go
// frees it. Each element is preceded by the address of its block. The maker holds a block by a
// share larger than any count of elements and gives back what it did not hand out when it moves
// on, so that handing out an element is no atomic operation, and an element freed meanwhile
// cannot free the block.
struct TreeElements::Block {
    std::atomic<std::size_t> holders;
    std::size_t used;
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

wchar_t* roomOf(sDETreeRep* element)
{
    return reinterpret_cast<wchar_t*>(element + 1);
}

constexpr std::size_t makerShare = std::size_t{1} << (8 * sizeof(std::size_t) - 2);

TreeElements::Block* blockOf(sDETreeRep* element)
{
    return *reinterpret_cast<TreeElements::Block**>(reinterpret_cast<char*>(element) - elementHeader);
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

void* TreeElements::take(std::size_t bytes)
{
    bytes = rounded(bytes);
    if (!block_ || block_->size - block_->used < bytes) {
        const std::size_t size = std::max(blockBytes_, blockHeader + bytes);
        auto* block = new (::operator new(size)) Block{{makerShare}, blockHeader, size};
        if (block_)
            release(block_, makerShare - handed_);
        block_ = block;
        handed_ = 0;
    }
    char* at = reinterpret_cast<char*>(block_) + block_->used;
    block_->used += bytes;
    ++handed_;
    *reinterpret_cast<Block**>(at) = block_;
    return at + elementHeader;
}

sDETreeRep* TreeElements::withRoom(int id, std::size_t room)
{
    static_assert(elementHeader % alignof(sDETreeRep) == 0 && sizeof(sDETreeRep) % alignof(wchar_t) == 0);
    auto* element = new (take(elementHeader + sizeof(sDETreeRep) + (room + 1) * sizeof(wchar_t)))
        sDETreeRep{id, nullptr, nullptr, nullptr};
    element->text = roomOf(element);
    return element;
}

sDETreeRep* TreeElements::withoutText(int id)
{
    return new (take(elementHeader + sizeof(sDETreeRep))) sDETreeRep{id, nullptr, nullptr, nullptr};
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
    if (element->text != roomOf(element))
        delete[] element->text;
    release(blockOf(element), 1);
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
        if (element->text != roomOf(element))
            delete[] element->text;
        if (TreeElements::Block* own = blockOf(element); own != block) {
            if (block)
                release(block, holds);
            block = own;
            holds = 0;
        }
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
