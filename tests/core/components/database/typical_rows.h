#pragma once

#include "versioned_file.h"

namespace zarvo::test {

// One typical row in every table a file at its version has, each written
// with the columns (and column names) of that version.
void seedTypicalRows(VersionedFile& file);

} // namespace zarvo::test
