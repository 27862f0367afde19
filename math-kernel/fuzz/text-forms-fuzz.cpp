// The fuzz target of one family of readers, named at compile time: every input is read by each
// reader of the family, whose round trip is checked.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text-forms.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::wstring text = text_forms::wideText(data, size);
    for (const text_forms::TextForm& form : text_forms::kTextForms)
        if (std::string_view(form.family) == KX3MK_FUZZ_FAMILY)
            form.read(form.name, text);
    return 0;
}
