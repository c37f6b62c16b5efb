#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

class QWidget;

namespace zarvo::host {

// Operating-system specific pieces of the host. The Windows versions (console
// attach, COM, dark title bar from the personalisation key) sit behind
// Q_OS_WIN; elsewhere they do nothing.
void attachConsole();
void initializeCom();
void uninitializeCom();
void applyTitleBarTheme(QWidget* window);

// A termination request (SIGTERM or SIGINT) closes `window` as its close
// button does, or ends the event loop when the window is not shown, so the
// program ends normally. Elsewhere than on Unix it does nothing.
void closeOnTermination(QWidget& window);

// UTF-8 text of one raw argument, or nullopt when it is not valid text (the
// argument then reaches the application as an empty text).
std::optional<QString> decodeArgument(const QByteArray& raw);

} // namespace zarvo::host
