#pragma once

#include <QtGlobal>

namespace zarvo::db {

// Which transaction's body the UI thread is running at this moment: the
// transaction's token while code of its body runs between two of its awaits,
// 0 otherwise.
//
// Coroutines of many tasks interleave on the one UI thread, so "inside a
// transaction" cannot be a flag that stays set while the transaction is open.
// The mark is set instead at the points where the body's own code starts
// running: when the body is first called, and when a statement the body
// issued through its transaction hands back its answer. Every resumption
// that comes from the event loop starts unmarked (ResumeUnmarked), so the
// mark never leaks into another task that happens to run meanwhile.
[[nodiscard]] quint64 runningBody();
void setRunningBody(quint64 token);
// A token no other transaction of this process has had.
[[nodiscard]] quint64 newTransactionToken();

// Resumes other coroutines outside any body, and restores the mark after.
class ResumeUnmarked {
public:
    ResumeUnmarked() : m_saved(runningBody()) { setRunningBody(0); }
    ~ResumeUnmarked() { setRunningBody(m_saved); }
    ResumeUnmarked(const ResumeUnmarked&) = delete;
    ResumeUnmarked& operator=(const ResumeUnmarked&) = delete;

private:
    quint64 m_saved;
};

} // namespace zarvo::db
