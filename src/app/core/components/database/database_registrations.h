#pragma once

#include <QString>

namespace zarvo {

class ServiceLocator;

// The database and its data-access objects; the file is `databasePath`, or
// db.sqlite beside the program when empty.
void registerDatabase(ServiceLocator& locator, QString databasePath);

} // namespace zarvo
