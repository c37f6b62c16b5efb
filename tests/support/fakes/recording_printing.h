#pragma once

// The system printing platform's stand-in: scripted capabilities, printer
// list and answers, and a record of every document it was handed and how.
// Registered as the platform's printing plug-in for the fixture's life.
//
// An answer can hang: the call then waits until `releaseHeld` (or the end of
// the fake), so time-outs are tested on the virtual clock.

#include "core/platform/platform_plugins.h"
#include "core/platform/printing.h"

#include <QByteArrayList>
#include <coroutine>
#include <deque>
#include <memory>
#include <stdexcept>
#include <vector>

namespace zarvo::test {

// How one call answers.
enum class FakeAnswer { yes, no, fail, hang };

// Calls waiting for `release`; each resumes once.
class HeldAnswers {
public:
    auto wait()
    {
        struct Awaiter {
            HeldAnswers* held;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<> handle) { held->m_waiting.push_back(handle); }
            void await_resume() const noexcept {}
        };
        return Awaiter{this};
    }
    void release()
    {
        std::vector<std::coroutine_handle<>> waiting;
        waiting.swap(m_waiting);
        for (std::coroutine_handle<> handle : waiting) {
            handle.resume();
        }
    }
    [[nodiscard]] std::size_t count() const { return m_waiting.size(); }

private:
    std::vector<std::coroutine_handle<>> m_waiting;
};

class RecordingPrinting final : public PrintingPlugin {
public:
    ~RecordingPrinting() override { releaseHeld(); }

    // ---- what it answers ----
    PrintCapabilities caps{.directPrint = true, .listPrinters = true, .print = true};
    std::vector<SystemPrinter> printers;
    bool hangList = false;
    // When set, the printer list fails with this text.
    QString listError;
    // Direct prints answer in turn; once the queue is empty, `directDefault`.
    std::deque<FakeAnswer> directAnswers;
    FakeAnswer directDefault = FakeAnswer::yes;
    FakeAnswer dialogAnswer = FakeAnswer::yes;
    // The platform's own chooser: the printer with this url, none when empty.
    QString pickUrl;
    QString failText = QStringLiteral("printer on fire");

    // ---- what it was handed ----
    // Every document that reached the dialog or a printer, in order, with its job name.
    QByteArrayList documents;
    QStringList jobs;
    std::vector<DirectPrintRequest> direct;
    struct DialogCall {
        QByteArray pdf;
        PrintPageFormat format;
        QString jobName;
    };
    std::vector<DialogCall> dialogs;
    int capabilityCalls = 0;
    int listCalls = 0;
    std::vector<QString> pickTitles;

    // Answers every hanging call (false, no printers).
    void releaseHeld() { m_held.release(); }
    [[nodiscard]] std::size_t heldCount() const { return m_held.count(); }

    QCoro::Task<void> printPdf(QByteArray pdf, QString jobName) override
    {
        documents << pdf;
        jobs << jobName;
        co_return;
    }
    QCoro::Task<PrintCapabilities> capabilities() override
    {
        ++capabilityCalls;
        // A copy: QCoro moves from an lvalue that is co_returned.
        co_return PrintCapabilities(caps);
    }
    QCoro::Task<std::vector<SystemPrinter>> listPrinters() override
    {
        ++listCalls;
        if (!listError.isEmpty()) {
            throw std::runtime_error(listError.toStdString());
        }
        if (hangList) {
            co_await m_held.wait();
            co_return std::vector<SystemPrinter>{};
        }
        co_return std::vector<SystemPrinter>(printers);
    }
    QCoro::Task<std::optional<SystemPrinter>> pickPrinter(QString title, std::optional<QRect>) override
    {
        pickTitles.push_back(title);
        for (const SystemPrinter& p : printers) {
            if (!pickUrl.isEmpty() && p.url == pickUrl) {
                co_return SystemPrinter(p);
            }
        }
        co_return std::nullopt;
    }
    QCoro::Task<bool> printWithDialog(QByteArray pdf, PrintPageFormat format, QString jobName) override
    {
        dialogs.push_back({pdf, format, jobName});
        co_return co_await answer(dialogAnswer, pdf, jobName);
    }
    QCoro::Task<bool> printDirect(DirectPrintRequest request) override
    {
        direct.push_back(request);
        FakeAnswer next = directDefault;
        if (!directAnswers.empty()) {
            next = directAnswers.front();
            directAnswers.pop_front();
        }
        co_return co_await answer(next, request.pdf, request.jobName);
    }

private:
    QCoro::Task<bool> answer(FakeAnswer how, QByteArray pdf, QString jobName)
    {
        switch (how) {
        case FakeAnswer::yes:
            documents << pdf;
            jobs << jobName;
            co_return true;
        case FakeAnswer::no:
            co_return false;
        case FakeAnswer::fail:
            throw std::runtime_error(failText.toStdString());
        case FakeAnswer::hang:
            co_await m_held.wait();
            co_return false;
        }
        co_return false;
    }
    HeldAnswers m_held;
};

struct RecordingPrintingScope {
    RecordingPrintingScope() : printing(std::make_shared<RecordingPrinting>())
    {
        PlatformPlugins::instance().printing = printing;
    }
    ~RecordingPrintingScope() { PlatformPlugins::instance().printing.reset(); }
    std::shared_ptr<RecordingPrinting> printing;
};

} // namespace zarvo::test
