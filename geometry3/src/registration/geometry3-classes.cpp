/*
 * Expands classes.def three times to build one table of geometry classes and registers them by
 * walking it. The first pass declares the register functions of built classes, the second makes
 * pass-through types for the others, and the third lists both kinds in file order. The table's
 * size and order are checked while compiling.
 */
#include "ids/ids.h"
#include "registration/registration.h"
#include "registration/unregistered.h"

#include <iterator>
#include <string_view>

namespace g3 {

#define G3_BUILT(key, file, function) bool function();
#define G3_UNREGISTERED(key, file, base)
#include "registration/classes.def"
#undef G3_BUILT
#undef G3_UNREGISTERED

namespace registration {
namespace {

namespace base {
using de::id::geometric_object;
using de::id::label;
using de::id::object;
} // namespace base

#define G3_BUILT(key, file, function)
// The source path becomes a named array because a string literal cannot be a template argument.
// __LINE__ gives the entry's line in classes.def, where the macro is used.
#define G3_UNREGISTERED(key, file, baseKey)                                                                           \
    constexpr char source_##key[] = "src/" file;                                                                      \
    using Class_##key = Unregistered<base::baseKey, source_##key, __LINE__>;
#include "registration/classes.def"
#undef G3_BUILT
#undef G3_UNREGISTERED

constexpr ClassEntry kClasses[] = {
#define G3_BUILT(key_, file_, function_) {id::key_, Registration::built, file_, 0, function_},
#define G3_UNREGISTERED(key_, file_, base_)                                                                           \
    {id::key_, Registration::unregistered, file_, base::base_, Class_##key_::registerClass},
#include "registration/classes.def"
#undef G3_BUILT
#undef G3_UNREGISTERED
};

consteval bool inRegistrationOrder()
{
    constexpr std::size_t n = std::size(kClasses);
    for (std::size_t i = 1; i < n; ++i) {
        std::string_view previous = kClasses[i - 1].file;
        std::string_view file = kClasses[i].file;
        // A built class may share its predecessor's file (a sub-label registered from its twin's);
        // every other file comes after the one before.
        const bool sharesFile = kClasses[i].registration == Registration::built
            && kClasses[i - 1].registration == Registration::built && file == previous;
        // Two neighbouring built entries may both name a.cpp, but if either is unregistered the
        // equal names fail, as does b.cpp before a.cpp.
        if (!sharesFile && file <= previous)
            return false;
    }
    return true;
}

static_assert(std::size(kClasses) == 142, "140 classes and the two locus register functions");
static_assert(inRegistrationOrder(), "classes.def is out of order");

} // namespace
} // namespace registration

std::span<const ClassEntry> classEntries()
{
    return registration::kClasses;
}

bool registerGeometry3Classes()
{
    bool all = true;
    // The call stands left of && so that it runs even after an earlier failure; swapped, the first
    // failure would skip every later class.
    for (const ClassEntry& c : registration::kClasses)
        all = c.registerClass() && all;
    return all;
}

} // namespace g3
