// Prints which registered classes the page texts in the folders given reach once the plug-in has
// unpacked them (document-reach.h), for the page text fuzz target's corpus. Answers 1 when a class
// documents hold is not reached.
#include "document-reach.h"
#include "page-text.h"

#include <optional>
#include <string>

int main(int argc, char** argv)
{
    return document_engine::reachMain(argc, argv, "page-text", [](document_engine::Reach& reach, const std::string& input) {
        const std::optional<QByteArray> bytes = page_text::unpack(input);
        reach.add(bytes ? page_text::documentOf(*bytes) : std::string_view());
    });
}
