/*
 * Gathers the text in memory and gives it to the sink in a single call.
 */
#include "text/mkwostream.h"

#include <stdexcept>
#include <string>

MKwostream::MKwostream(sMKOutStream* sink)
    : std::basic_stringstream<wchar_t>(std::ios_base::in | std::ios_base::out), sink(sink)
{
}

MKwostream::~MKwostream()
{
    try {
        handOver();
    } catch (...) {
    }
}

void MKwostream::handOver()
{
    if (handedOver)
        return;
    // Set before the sink runs, so the destructor does not call a throwing sink again.
    handedOver = true;
    if (!sink || !sink->putString)
        throw std::invalid_argument("no text sink");
    const std::wstring text = str();
    sink->putString(sink->context, text.c_str(), static_cast<int>(text.size()));
}
