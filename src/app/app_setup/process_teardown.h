#pragma once

#include <QPointer>

class QCoreApplication;

namespace zarvo {

// Takes down what the application built, on the Qt application's
// aboutToQuit, while the Qt application still exists: nothing of ours is left
// for the end of the process, where Qt objects may no longer be destroyed
// safely and where the order of static destructors is nobody's choice.
//
// The order, each step before what it may still use:
//  1. `runner` (the boot and what it holds: crash reporting);
//  2. the root widget of the window (screens and their state holders);
//  3. the image-cache managers (they download and keep an index), then the
//     objects made on first use (ProcessWide: sound players, the icon cache
//     and its worker, the keyboard state that holds the preferences, the
//     camera probe), newest first;
//  4. transfers still under way end as cancelled, while everything their
//     callers report to still exists;
//  5. the store-network node is stopped and closed (a node never started
//     has nothing to wait for), then the service locator's instances,
//     newest first (the database among them: it stops its worker);
//  6. the stream of refused tokens;
//  7. the HTTP client's network access manager;
//  8. the platform plug-ins.
// The app logger stays for the whole process: the destructors above log.
void tearDownProcess(QObject* runner = nullptr);

// Connects tearDownProcess(runner) to `app`'s aboutToQuit.
void tearDownOnQuit(QCoreApplication& app, QObject* runner = nullptr);

} // namespace zarvo
