// Prints which registered classes the documents in the folders given reach (document-reach.h), for
// the document fuzz target's corpus. Answers 1 when a class documents hold is not reached.
#include "document-reach.h"

#include <string>

int main(int argc, char** argv)
{
    return document_engine::reachMain(argc, argv, "documents",
                                      [](document_engine::Reach& reach, const std::string& input) { reach.add(input); });
}
