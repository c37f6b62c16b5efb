/*
 * Carries out the host's operating-system specific steps, with the branch chosen at compile time.
 * On Windows prepareProcess has to come first, as nativeArguments and uninitializeCom use the
 * ProcessStart it stores. On Unix a termination signal becomes an ordinary event: its handler
 * writes one byte to a socket pair, and a notifier in the event loop closes the window or quits.
 * Fatal signals cannot wait for the loop, so their handler writes the report itself.
 */
#include "windows/platform_shell.h"

#include <QCoreApplication>
#include <QPoint>
#include <QSize>
#include <QSocketNotifier>
#include <QStringDecoder>
#include <QWidget>

#ifdef Q_OS_WIN
#include "windows/win32_layer.h"
#include "windows/win32_system.h"

#include <QAbstractNativeEventFilter>
#include <utility>
#endif

#ifdef Q_OS_UNIX
#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace zarvo::host {

#ifdef Q_OS_WIN
namespace {

win32::ProcessStart& processStart()
{
    static win32::ProcessStart start;
    return start;
}

// Hands the layer every message of the thread; it acts on our window's
// theme changes only. Qt handles each message as well.
class ThemeChangeFilter final : public QAbstractNativeEventFilter {
public:
    explicit ThemeChangeFilter(win32::Handle window) : m_window(window) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        // For this event type Qt passes a pointer to a MSG, which is what the layer reads.
        if (eventType == "windows_generic_MSG") {
            win32::onNativeMessage(win32::systemCalls(), m_window, message);
        }
        return false;
    }

private:
    win32::Handle m_window;
};

} // namespace

void prepareProcess() { processStart() = win32::startProcess(win32::systemCalls()); }

void uninitializeCom()
{
    // The exchange clears the flag as it reads it, so a second call does not uninitialise COM
    // again.
    win32::uninitializeCom(win32::systemCalls(), std::exchange(processStart().comInitialized, false));
}

std::optional<QStringList> nativeArguments()
{
    QStringList arguments;
    for (const std::string& argument : processStart().arguments) {
        arguments << QString::fromUtf8(argument.data(), qsizetype(argument.size()));
    }
    return arguments;
}

bool prepareNativeWindow(QWidget& window, const QPoint& origin, const QSize& outerSize)
{
    const auto handle = static_cast<win32::Handle>(window.winId());
    win32::Calls& calls = win32::systemCalls();
    // The layer scales these values by the monitor's DPI: at 144 DPI, 1280x720 at 10,10 becomes
    // 1920x1080 at 15,15.
    win32::placeWindow(calls, handle, win32::Rect{origin.x(), origin.y(), outerSize.width(), outerSize.height()});
    win32::setWindowIcons(calls, handle);
    win32::applyTitleBarTheme(calls, handle);
    auto* filter = new ThemeChangeFilter(handle);
    QCoreApplication::instance()->installNativeEventFilter(filter);
    // The filter is no QObject and has no parent to delete it, so its life is tied to the
    // window's.
    QObject::connect(&window, &QObject::destroyed, [filter] {
        // The window may go after the application object, and then there is nothing to remove the
        // filter from.
        if (QCoreApplication::instance()) {
            QCoreApplication::instance()->removeNativeEventFilter(filter);
        }
        delete filter;
    });
    return true;
}
#else
void prepareProcess() {}
void uninitializeCom() {}
std::optional<QStringList> nativeArguments() { return std::nullopt; }
bool prepareNativeWindow(QWidget&, const QPoint&, const QSize&) { return false; }
#endif

#ifdef Q_OS_UNIX
namespace {
// The signal handler writes to [1] and the event loop reads from [0]; a negative [0] means not set
// up yet.
int terminationPipe[2] = {-1, -1};

void onTerminationSignal(int)
{
    // The write end does not block: with a full buffer the byte is lost, but those already waiting
    // wake the loop anyway.
    const char byte = 1;
    // Only what is safe in a signal handler: the event loop does the rest.
    [[maybe_unused]] const ssize_t written = ::write(terminationPipe[1], &byte, 1);
}
} // namespace

void closeOnTermination(QWidget& window)
{
    // A second call changes nothing, so the first window keeps the role. Without a socket pair no
    // handler is installed.
    if (terminationPipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, terminationPipe) != 0) {
        return;
    }
    ::fcntl(terminationPipe[1], F_SETFL, O_NONBLOCK);
    auto* notifier = new QSocketNotifier(terminationPipe[0], QSocketNotifier::Read, &window);
    QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window] {
        char byte = 0;
        // The byte has to be taken out, or the notifier would fire again for the same signal.
        [[maybe_unused]] const ssize_t read = ::read(terminationPipe[0], &byte, 1);
        if (window.isVisible()) {
            window.close();
        } else {
            QCoreApplication::quit();
        }
    });
    // The handlers come last, when the pair and its notifier are ready for the byte.
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

namespace {

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define ZARVO_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZARVO_SANITIZED 1
#endif

#ifndef ZARVO_SANITIZED
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

void writeText(const char* text) { [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, text, std::strlen(text)); }

// Only what is safe in a signal handler: write(2), and backtrace(3), whose
// first call (which may load libgcc) was made when the handler was set.
void onFatalSignal(int signal)
{
    char line[96] = "\nFATAL: signal ";
    char number[12];
    int length = 0;
    // Built by hand, as printf is not allowed in a signal handler. Digits come lowest first and
    // are copied back in reverse: 10 is stored as '0', '1' and written as "10". The length test
    // gives even 0 one digit.
    for (int rest = signal; length == 0 || rest > 0; rest /= 10) {
        number[length++] = char('0' + rest % 10);
    }
    size_t at = std::strlen(line);
    while (length > 0 && at < sizeof(line) - 1) {
        line[at++] = number[--length];
    }
    line[at] = '\0';
    writeText(line);
    // The last case needs no test: the handler is set only for the five signals of kFatalSignals.
    const char* name = signal == SIGSEGV ? " (SIGSEGV)" : signal == SIGBUS ? " (SIGBUS)" : signal == SIGILL ? " (SIGILL)"
        : signal == SIGFPE ? " (SIGFPE)" : " (SIGABRT)";
    writeText(name);
    writeText("; the stack:\n");
    void* frames[64];
    // The frames go straight to the descriptor, without the allocation that could hang after a
    // crash inside malloc.
    const int count = ::backtrace(frames, 64);
    ::backtrace_symbols_fd(frames, count, STDERR_FILENO);
    // SA_RESETHAND put the default action back: the same signal again ends
    // the program as the crash would have.
    ::raise(signal);
}
#endif

} // namespace

void reportFatalSignals()
{
#ifndef ZARVO_SANITIZED
    void* warm[1];
    ::backtrace(warm, 1);
    // A stack overflow leaves no stack for the handler: it runs on its own.
    static char alternate[64 * 1024];
    // The alternate stack holds for the calling thread only; its memory is static because the
    // handler runs long after this function has returned.
    stack_t stack = {};
    stack.ss_sp = alternate;
    stack.ss_size = sizeof(alternate);
    ::sigaltstack(&stack, nullptr);
    struct sigaction action = {};
    action.sa_handler = onFatalSignal;
    sigemptyset(&action.sa_mask);
    // The signal is blocked while its handler runs, so the one raised there arrives, with the
    // default action, once the handler returns.
    action.sa_flags = SA_RESETHAND | SA_ONSTACK;
    for (const int signal : kFatalSignals) {
        ::sigaction(signal, &action, nullptr);
    }
#endif
}
#else
void closeOnTermination(QWidget&) {}
void reportFatalSignals() {}
#endif

std::optional<QString> decodeArgument(const QByteArray& raw)
{
    // Stateless makes a sequence cut off at the end an error instead of keeping it for a next
    // call: the lone byte 0xC3 gives nullopt.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode returns a lazy object; the conversion to QString does the work, so it has to come
    // before hasError.
    QString text = decoder.decode(raw);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return text;
}

} // namespace zarvo::host
