// The objects held by one attribute, in slot order. Most attributes hold one object (an output, a
// layer, an owner's part), so one slot lives in the list itself and only longer lists take a block
// of their own: reading an attribute then costs no cache miss beyond the object's attribute list.
// The slots are replaced as a whole; single slots may be rewritten in place.
#ifndef KX3DE_SLOTS_H
#define KX3DE_SLOTS_H

#include <algorithm>
#include <cstddef>
#include <memory>
#include <span>
#include <utility>

struct sDEObject;

namespace de {

class Slots {
public:
    Slots() = default;
    explicit Slots(std::span<sDEObject* const> elements)
        : size_(elements.size())
    {
        if (size_ > 1) {
            many_ = new sDEObject*[size_];
            std::copy(elements.begin(), elements.end(), many_);
        } else if (size_ == 1) {
            one_ = elements[0];
        }
    }
    Slots(const Slots& other)
        : Slots(std::span<sDEObject* const>(other.begin(), other.size()))
    {
    }
    Slots(Slots&& other) noexcept
        : size_(std::exchange(other.size_, 0))
    {
        if (size_ > 1)
            many_ = std::exchange(other.many_, nullptr);
        else
            one_ = other.one_;
    }
    Slots& operator=(Slots other) noexcept
    {
        swap(other);
        return *this;
    }
    ~Slots()
    {
        if (size_ > 1)
            delete[] many_;
    }

    void swap(Slots& other) noexcept
    {
        std::swap(size_, other.size_);
        // Both words of the union are pointers: swapping one swaps whichever is in use.
        std::swap(many_, other.many_);
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    sDEObject** begin() { return size_ > 1 ? many_ : &one_; }
    sDEObject** end() { return begin() + size_; }
    sDEObject* const* begin() const { return size_ > 1 ? many_ : &one_; }
    sDEObject* const* end() const { return begin() + size_; }
    sDEObject*& operator[](std::size_t i) { return begin()[i]; }
    sDEObject* operator[](std::size_t i) const { return begin()[i]; }

    friend bool operator==(const Slots& a, const Slots& b) { return std::ranges::equal(a, b); }

private:
    std::size_t size_ = 0;
    union {
        sDEObject* one_ = nullptr;
        sDEObject** many_;
    };
};

} // namespace de

#endif
