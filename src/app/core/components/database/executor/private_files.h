#pragma once

#include <QString>

namespace zarvo::db {

// The store's files hold sales, customers and session data: on systems with
// owner/group/other permissions, only the owner may read them.

// Creates `folder` and any missing parents, each new one accessible by its
// owner only (0700); folders that already exist are left as they are.
// Throws FileSystemException.
void makePrivateFolder(const QString& folder);

// Before SQLite opens `file`: creates it empty and owner-only (0600) when it
// does not exist, so that SQLite, which gives its -wal and -shm files the
// database file's permissions, makes those owner-only too. An existing file
// and its -wal and -shm lose any access by group and others. Does nothing
// for a path SQLite does not treat as a file (":memory:", empty), and
// leaves failures to the opening that follows.
void preparePrivateDatabaseFile(const QString& file);

} // namespace zarvo::db
