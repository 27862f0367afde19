// The stream a text writer fills with the text of one value, handed to the caller's sink in
// one piece.
#pragma once

#include <sstream>

#include "kx3mk/mk-text.h"

class MKwostream : public std::basic_stringstream<wchar_t> {
public:
    explicit MKwostream(sMKOutStream* sink);
    MKwostream(const MKwostream&) = delete;
    MKwostream& operator=(const MKwostream&) = delete;
    // Hands over whatever was written if handOver has not run, so a writer that fails after
    // creating the stream still makes its one call; a sink that throws here is ignored.
    ~MKwostream() override;

    // Calls the sink with the whole text; at most once per stream. Writers call it on their
    // success path so that a sink that throws reaches the exception barrier instead of a
    // destructor, which could not let it pass.
    void handOver();

private:
    sMKOutStream* sink;
    bool handedOver = false;
};
