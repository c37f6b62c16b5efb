#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

class QPoint;
class QSize;
class QWidget;

namespace zarvo::host {

// Operating-system specific pieces of the host. On Windows they call the
// Win32 layer (win32_layer.h); elsewhere they do nothing.

// First in main, before the QApplication and before any log line (Qt looks
// for a console at its first message): the DLL search (the system's
// folders, the program's and its data folder only), the console of the
// prompt that started us (or a new one under a debugger) and COM.
void prepareProcess();
// Undoes prepareProcess's COM initialisation, when it was ours.
void uninitializeCom();

// On Windows the command line's arguments as the system holds them, each as
// its text or, when it is not valid UTF-16, empty in its place (Qt's argv
// there is in the ANSI code page); elsewhere nullopt: argv is read with
// decodeArgument.
std::optional<QStringList> nativeArguments();

// Once the native window exists and before it shows: on Windows its outer
// rectangle (origin and size × the DPI of the monitor nearest the origin),
// the program's icon and the title bar's light or dark theme, which then
// follows the system's app mode. True when the outer rectangle was set, frame
// included.
bool prepareNativeWindow(QWidget& window, const QPoint& origin, const QSize& outerSize);

// A termination request (SIGTERM or SIGINT) closes `window` as its close
// button does, or ends the event loop when the window is not shown, so the
// program ends normally. Elsewhere than on Unix it does nothing.
void closeOnTermination(QWidget& window);

// A crash (SIGSEGV, SIGBUS, SIGILL, SIGFPE or SIGABRT) writes one line
// "FATAL: signal N (name); the stack:" and the stack's frames to standard
// error (the program's log) before the program dies of it as it would have,
// core dump included. A build with the sanitizers keeps theirs. Elsewhere
// than on Unix it does nothing.
void reportFatalSignals();

// UTF-8 text of one raw argument, or nullopt when it is not valid text (the
// argument then reaches the application as an empty text).
std::optional<QString> decodeArgument(const QByteArray& raw);

} // namespace zarvo::host
