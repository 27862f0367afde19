/*
 * Expands classes.def twice: first into one PassThrough type per class that is not built, then
 * into the constant table that classEntries hands out in list order. The second expansion uses the
 * Class_ types of the first, so their order is fixed.
 */
#include "ids/ids.h"
#include "registration/pass-through.h"
#include "registration/registration.h"

namespace deqt {

namespace registration {
namespace {

namespace base {
using de::id::object;
using deqt::id::window;
} // namespace base

namespace rep {
using none = NoRep;
using peer = PeerRep;
using peer_and_top = PeerAndTopRep;
} // namespace rep

#define DQ_BUILT(key, file, function)
// The path is a named array because a string literal cannot be a template argument; the key keeps
// each array and type name unique.
#define DQ_PASS_THROUGH(key, file, baseKey, repKind)                                                                   \
    constexpr char source_##key[] = "src/" file;                                                                       \
    using Class_##key = PassThrough<id::key, base::baseKey, rep::repKind, source_##key, __LINE__>;
#include "registration/classes.def"
#undef DQ_BUILT
#undef DQ_PASS_THROUGH

constexpr ClassEntry kClasses[] = {
#define DQ_BUILT(key_, file_, function_) {id::key_, file_, function_, nullptr},
#define DQ_PASS_THROUGH(key_, file_, base_, rep_) {id::key_, file_, Class_##key_::registerClass, Class_##key_::proc},
#include "registration/classes.def"
#undef DQ_BUILT
#undef DQ_PASS_THROUGH
};

// Adding or removing an entry in classes.def stops the build here until this number is changed
// too.
static_assert(std::size(kClasses) == 21);

} // namespace
} // namespace registration

std::span<const ClassEntry> classEntries()
{
    return registration::kClasses;
}

} // namespace deqt
