/*
 * Builds the table of the library's classes from classes.def and registers them in its order. The
 * list is included three times under different macros: to declare the register functions of built
 * classes, to make a PassThrough type for each other class, and to fill kClasses. Compile-time
 * checks guard the table's size and order before registerInterfaceClasses walks it.
 */
#include "ids/ids.h"
#include "registration/registration.h"

#include "de/de-class-registration.h"

namespace ui {

#define UI_BUILT(key, file, function) bool function();
#define UI_PASS_THROUGH(key, file, base, bytes)
#include "registration/classes.def"
#undef UI_BUILT
#undef UI_PASS_THROUGH

namespace registration {
namespace {

namespace base {
using de::id::engine_class_2161;
using de::id::object;
using ui::id::tool;
using ui::id::view;
} // namespace base

// A pass-through line can name only a base listed in namespace base; any other fails to compile.
#define UI_BUILT(key, file, function)
#define UI_PASS_THROUGH(key, file, baseKey, bytes)                                                                    \
    constexpr char source_##key[] = "src/" file;                                                                      \
    using Class_##key = de::PassThrough<id::key, base::baseKey, bytes, source_##key, __LINE__>;
#include "registration/classes.def"
#undef UI_BUILT
#undef UI_PASS_THROUGH

constexpr ClassEntry kClasses[] = {
#define UI_BUILT(key_, file_, function_) {id::key_, file_, 0, function_, nullptr},
#define UI_PASS_THROUGH(key_, file_, base_, bytes_)                                                                   \
    {id::key_, file_, base::base_, Class_##key_::registerClass, Class_##key_::proc},
#include "registration/classes.def"
#undef UI_BUILT
#undef UI_PASS_THROUGH
};

// The bases the library registers itself; the classes derived from them come after them.
constexpr int kLibraryBases[] = {id::tool, id::view};

// For a class derived from tool or view, fails when that base appears at the same place or later:
// a view class at 3 with view itself at 5 gives false.
consteval bool basesComeFirst()
{
    for (std::size_t i = 0; i < std::size(kClasses); ++i)
        for (int base : kLibraryBases)
            if (kClasses[i].base == base)
                for (std::size_t j = i; j < std::size(kClasses); ++j)
                    if (kClasses[j].id == base)
                        return false;
    return true;
}

static_assert(std::size(kClasses) == 26);
static_assert(basesComeFirst(), "classes.def registers a class before its base");

} // namespace
} // namespace registration

std::span<const ClassEntry> classEntries()
{
    return registration::kClasses;
}

bool registerInterfaceClasses()
{
    bool all = true;
    // The call stands left of && so that an earlier failure does not skip it.
    for (const ClassEntry& c : registration::kClasses)
        all = c.registerClass() && all;
    return all;
}

} // namespace ui
