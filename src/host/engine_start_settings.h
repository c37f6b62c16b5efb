#pragma once

#include <QString>
#include <QStringList>

namespace zarvo::host {

// Where the application is found and what its entry point receives.
struct EngineStartSettings {
    QString dataFolder;             // absolute: <folder of the executable>/data
    QString applicationLibraryPath; // <data>/app.so (app.dll on Windows)
    QString entryPointName;         // empty: the library's default entry point
    QStringList entryArguments;     // the command line less the program name
};

} // namespace zarvo::host
