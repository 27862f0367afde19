// The reading procedure every kernel value text follows: brackets and commas are taken one
// character at a time without skipping anything; a number may follow blanks and is taken as
// formatted stream extraction takes it in the classic locale, so a blank is accepted only where
// a number begins. A failure at the end of the text or in a number stops the reader: everything
// read after it fails.
#pragma once

#include <cstddef>

namespace mk {

class TextReader {
public:
    // Reads the text up to its terminating zero; the text outlives the reader.
    explicit TextReader(wchar_t const* text)
        : text(text), at(text)
    {
    }

    // Takes the next character; true when it is the expected one.
    bool take(wchar_t expected)
    {
        if (stopped || *at == L'\0') {
            stopped = true;
            return false;
        }
        return *at++ == expected;
    }
    // Writes target only on success: a failed extraction would otherwise leave 0 in it.
    bool number(double& target);

    // "(" element 0 "," element 1 … ")", where element(i) reads element i and answers whether it
    // could.
    template <class Element>
    bool sequence(int n, Element&& element)
    {
        for (int i = 0; i < n; ++i)
            if (!take(i == 0 ? L'(' : L',') || !element(i))
                return false;
        return take(L')');
    }

    // A tuple of n numbers, each stored through store(i, value) as soon as it is read, so a
    // failure later on leaves the earlier numbers stored.
    template <class Store>
    bool tuple(int n, Store&& store)
    {
        return sequence(n, [&](int i) {
            double value;
            if (!number(value))
                return false;
            store(i, value);
            return true;
        });
    }

    // A tuple of m inner tuples of n numbers; inner tuple i goes to a[i·lda] … a[i·lda + n − 1].
    bool tuples(int n, int m, double* a, int lda);

    // Characters consumed so far, those of a failed number included.
    std::ptrdiff_t consumed() const { return at - text; }

private:
    wchar_t const* text;
    wchar_t const* at;
    bool stopped = false;
};

} // namespace mk
