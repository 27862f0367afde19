// What the identity tests share: a digest of everything a structure holds, and random numbers
// that come out the same on every machine (only the four basic operations on mt19937 output), so
// that a recorded fixture of digests pins a result bit for bit.
#pragma once

#include <cstdint>
#include <cstring>
#include <random>

namespace seeded_identity {

// FNV-1a over the bytes of everything fed to it.
class Digest {
public:
    template <class T>
    void add(const T& value)
    {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes)
            hash = (hash ^ b) * 0x100000001b3ull;
    }
    std::uint64_t hash = 0xcbf29ce484222325ull;
};

class Random {
public:
    explicit Random(unsigned seed) : engine(seed) {}
    double uniform(double lo, double hi) { return lo + (hi - lo) * (static_cast<double>(engine()) / 4294967296.0); }
    int between(int lo, int hi) { return lo + static_cast<int>(engine() % static_cast<unsigned>(hi - lo + 1)); }

private:
    std::mt19937 engine;
};

} // namespace seeded_identity
