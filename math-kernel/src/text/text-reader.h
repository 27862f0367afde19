// The reading procedure every kernel value text follows: brackets and commas are taken one
// character at a time without skipping anything, numbers by the stream's formatted extraction,
// which skips leading blanks. A blank is therefore accepted only where a number begins.
#pragma once

#include <cstddef>
#include <sstream>

namespace mk {

class TextReader {
public:
    // Reads from a copy of the text up to its terminating zero.
    explicit TextReader(wchar_t const* text);

    // Takes the next character; true when it is the expected one.
    bool take(wchar_t expected);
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

    // Characters consumed so far. tellg cannot serve: it fails once the end of the text was met.
    std::ptrdiff_t consumed();

private:
    std::wistringstream stream;
};

} // namespace mk
