#pragma once

#include <QString>

namespace zarvo {

class OSSpecificationHelper {
public:
    // The folder that holds the running program's executable (symbolic links
    // resolved), created with any missing parents. Throws FileSystemException
    // when it cannot be created.
    static QString getApplicationDataPath();
};

} // namespace zarvo
