// The writer of the application's data files (settings, strings, initialisation files, templates):
// the entries of application-data.def as engine objects, serialised by the engine itself, their
// pictures drawn by the generator.
#ifndef TIVRA_TOOLS_DATA_WRITER_H
#define TIVRA_TOOLS_DATA_WRITER_H

#include <filesystem>

namespace host::data {

namespace fs = std::filesystem;

// The classes of the data files that the engine lacks, registered on the engine alone.
bool registerDataClasses();

// Every file of the table written under the application directory; 0 when all are written whole.
int generate(const fs::path& folder);

} // namespace host::data

#endif
