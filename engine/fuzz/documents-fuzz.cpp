// The fuzz target of document text: every input is opened as the application opens a file (read,
// objects made, recomputed), saved, opened again and saved again, under the rules of
// document_engine::requireRoundTrip. A broken rule throws, which ends the process with the input.
// Inputs are edited mostly as element trees (document_mutator), so that they reach the classes.
#include "document-engine.h"
#include "document-mutator.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// The engine starts before the first input, so that its start does not count against that
// input's time.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    document_engine::require(document_engine::start(true), "the engine starts with the modules");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    document_engine::requireRoundTrip({reinterpret_cast<const char*>(data), size}, document_engine::write);
    return 0;
}

// libFuzzer's byte edits; the replay driver has its own.
extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed)
{
    return document_mutator::Mutation(seed, LLVMFuzzerMutate).mutate(data, size, maxSize);
}

// The first document edited with the elements of the second at hand.
extern "C" std::size_t LLVMFuzzerCustomCrossOver(const std::uint8_t* data1, std::size_t size1,
                                                 const std::uint8_t* data2, std::size_t size2, std::uint8_t* out,
                                                 std::size_t maxOutSize, unsigned int seed)
{
    const std::size_t size = std::min(size1, maxOutSize);
    std::memcpy(out, data1, size);
    return document_mutator::Mutation(seed, LLVMFuzzerMutate)
        .mutate(out, size, maxOutSize, {reinterpret_cast<const char*>(data2), size2});
}
