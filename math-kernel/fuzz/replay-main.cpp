// The driver of a fuzz target where libFuzzer is not the compiler's: it reads every input it is
// given, then a bounded number of seeded mutations of them, so that ./test runs each target in
// every build. Arguments in libFuzzer's spelling:
//   -runs=N            mutated inputs after the given ones (0)
//   -seed=S            the mutations' seed (1)
//   -max_len=N         the longest mutated input (4096)
//   -max_total_time=T  stop mutating after T seconds
//   -dict=FILE         tokens to insert, in libFuzzer's dictionary format
// and then seed lists (files, one input per line) and corpus folders (one input per file).
// A broken rule or a sanitizer's report ends the run with the input that caused it. As libFuzzer
// does, it runs a target's LLVMFuzzerInitialize first, and a target with a mutator of its own
// (LLVMFuzzerCustomMutator) has its inputs mutated by it, with this driver's byte edits behind
// LLVMFuzzerMutate.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
// Present only in targets that prepare before their first input.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));
// Present only in targets that mutate their inputs themselves.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed) __attribute__((weak));
// Present only in sanitized builds.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace {

using Input = std::string;

const Input* current = nullptr;

void printCurrent()
{
    if (!current)
        return;
    std::fputs("input:", stderr);
    for (const unsigned char c : *current) {
        if (c >= 32 && c < 127 && c != '\\')
            std::fputc(c, stderr);
        else
            std::fprintf(stderr, "\\x%02x", c);
    }
    std::fputc('\n', stderr);
}

void run(const Input& input)
{
    current = &input;
    try {
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
    } catch (const std::exception& broken) {
        std::fprintf(stderr, "broken: %s\n", broken.what());
        printCurrent();
        std::exit(1);
    }
    current = nullptr;
}

// One token of a dictionary line, "…" with \\, \" and \xNN escapes; the name before it is free.
bool readToken(std::string_view line, Input& token)
{
    const auto open = line.find('"');
    const auto close = line.rfind('"');
    if (open == std::string_view::npos || close <= open)
        return false;
    token.clear();
    for (auto i = open + 1; i < close; ++i) {
        if (line[i] != '\\' || i + 1 >= close) {
            token += line[i];
        } else if (line[i + 1] == 'x' && i + 3 < close) {
            token += static_cast<char>(std::stoi(std::string(line.substr(i + 2, 2)), nullptr, 16));
            i += 3;
        } else {
            token += line[++i];
        }
    }
    return true;
}

std::vector<Input> readDictionary(const std::string& path)
{
    std::ifstream in(path);
    std::vector<Input> tokens;
    Input token;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#' && readToken(line, token))
            tokens.push_back(token);
    return tokens;
}

void readInputs(const std::filesystem::path& path, std::vector<Input>& inputs)
{
    if (std::filesystem::is_directory(path)) {
        for (const auto& entry : std::filesystem::directory_iterator(path)) {
            std::ifstream in(entry.path(), std::ios::binary);
            inputs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return;
    }
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        inputs.push_back(line);
}

class Mutator {
public:
    Mutator(std::uint64_t seed, std::size_t maxLength, std::vector<Input> tokens)
        : random(seed), maxLength(maxLength), tokens(std::move(tokens))
    {
    }

    // One to four edits of one input, sometimes joined to the tail of another; through the
    // target's own mutator where it has one.
    Input next(const std::vector<Input>& inputs)
    {
        Input x = pick(inputs);
        if (LLVMFuzzerCustomMutator) {
            const std::size_t size = std::min(x.size(), maxLength);
            x.resize(maxLength);
            x.resize(LLVMFuzzerCustomMutator(reinterpret_cast<std::uint8_t*>(x.data()), size, maxLength,
                                             static_cast<unsigned>(random())));
            return x;
        }
        return edit(std::move(x), inputs);
    }

    // One to four byte edits of x, sometimes joined to the tail of another input.
    Input edit(Input x, const std::vector<Input>& inputs)
    {
        for (std::size_t edits = 1 + below(4); edits > 0; --edits) {
            switch (below(6)) {
            case 0:
                if (!x.empty())
                    x.erase(below(x.size()), 1 + below(8));
                break;
            case 1:
                x.insert(below(x.size() + 1), 1, static_cast<char>(below(256)));
                break;
            case 2:
                if (!x.empty())
                    x[below(x.size())] = static_cast<char>(below(256));
                break;
            case 3:
                if (!tokens.empty())
                    x.insert(below(x.size() + 1), tokens[below(tokens.size())]);
                break;
            case 4:
                if (!x.empty()) {
                    const std::size_t start = below(x.size());
                    const Input piece = x.substr(start, 1 + below(16));
                    for (std::size_t copies = 1 + below(8); copies > 0; --copies)
                        x.insert(start, piece);
                }
                break;
            default: {
                const Input& other = pick(inputs);
                x = x.substr(0, below(x.size() + 1)) + other.substr(below(other.size() + 1));
            }
            }
        }
        if (x.size() > maxLength)
            x.resize(maxLength);
        return x;
    }

private:
    std::mt19937_64 random;
    std::size_t maxLength;
    std::vector<Input> tokens;

    std::size_t below(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); }
    const Input& pick(const std::vector<Input>& inputs) { return inputs[below(inputs.size())]; }
};

// The mutator and the inputs of the run, for LLVMFuzzerMutate.
Mutator* mutator = nullptr;
const std::vector<Input>* corpus = nullptr;

} // namespace

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize)
{
    Input edited = mutator->edit(Input(reinterpret_cast<const char*>(data), size), *corpus);
    edited.resize(std::min(edited.size(), maxSize));
    std::memcpy(data, edited.data(), edited.size());
    return edited.size();
}

int main(int argc, char** argv)
{
    long long runs = 0, seed = 1, maxLength = 4096;
    double maxSeconds = 0;
    std::vector<Input> tokens;
    std::vector<Input> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        const auto value = [&](std::string_view option) { return std::string(argument.substr(option.size())); };
        if (argument.starts_with("-runs="))
            runs = std::stoll(value("-runs="));
        else if (argument.starts_with("-seed="))
            seed = std::stoll(value("-seed="));
        else if (argument.starts_with("-max_len="))
            maxLength = std::stoll(value("-max_len="));
        else if (argument.starts_with("-max_total_time="))
            maxSeconds = std::stod(value("-max_total_time="));
        else if (argument.starts_with("-dict="))
            tokens = readDictionary(value("-dict="));
        else if (argument.starts_with("-"))
            std::fprintf(stderr, "ignored: %s\n", argv[i]);
        else
            readInputs(argv[i], inputs);
    }
    if (__sanitizer_set_death_callback)
        __sanitizer_set_death_callback(printCurrent);
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);

    const auto start = std::chrono::steady_clock::now();
    for (const Input& input : inputs)
        run(input);
    long long mutated = 0;
    if (!inputs.empty()) {
        Mutator edits(static_cast<std::uint64_t>(seed), static_cast<std::size_t>(maxLength), std::move(tokens));
        mutator = &edits;
        corpus = &inputs;
        const auto deadline = start + std::chrono::duration<double>(maxSeconds);
        for (; mutated < runs && (maxSeconds <= 0 || std::chrono::steady_clock::now() < deadline); ++mutated)
            run(edits.next(inputs));
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    std::printf("%zu inputs and %lld mutations read in %.1f s\n", inputs.size(), mutated, elapsed.count());
    return 0;
}
