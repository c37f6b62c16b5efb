// The command palette's holder: the filter and the focus of the list step,
// submitting the input step with and without a check, and the rules that
// keep a check's answer to its own submission: a second Enter is no second
// check, a step back or a reset discards the answer, and a check over the
// time limit (on the process clock) ends as a failure.

#include "features/landing/application/global_search_bloc.h"
#include "support/log_capture.h"
#include "support/virtual_clock.h"
#include "support/wait_for.h"

#include <coroutine>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace std::chrono_literals;

// A check the test answers when it chooses.
struct HeldCheck {
    // Filled when a check starts, before it waits, so its length is the number of checks begun,
    // including those whose answer is later discarded.
    QStringList asked;
    // Good for one check. Set before a check reaches its wait, it lets that check run through
    // without suspending. A check that throws leaves it set, so only a check that returns empties
    // it.
    std::optional<SearchVerification> answer;
    // Room for one suspended check. A second check that suspended before the first was answered
    // would overwrite the handle, and the first could no longer be resumed from here.
    std::coroutine_handle<> waiting;
    bool throws = false;

    void answerWith(SearchVerification outcome)
    {
        answer = std::move(outcome);
        if (waiting) {
            // The handle is cleared before the check resumes, so it is resumed once only, and a
            // handle stored by a check that starts during the resume is not wiped afterwards.
            std::exchange(waiting, {}).resume();
        }
    }
    SearchCommand::Verifier verifier()
    {
        // The query is taken by value, so it lives in the coroutine's own frame and can still be
        // read after the wait.
        return [this](QString query) -> QCoro::Task<SearchVerification> {
            asked << query;
            struct Wait {
                HeldCheck* check;
                bool await_ready() const { return check->answer.has_value(); }
                void await_suspend(std::coroutine_handle<> handle) const { check->waiting = handle; }
                void await_resume() const {}
            };
            co_await Wait{this};
            // Tested after the wait, so the exception leaves a check that was already running. Its
            // message carries the query on purpose: the log test can then show that the text is
            // not written out.
            if (throws) {
                throw std::runtime_error("check broke on " + query.toStdString());
            }
            // Taking the answer out makes the next check wait for its own instead of reusing this
            // one.
            co_return *std::exchange(answer, std::nullopt);
        };
    }
};

SearchCommand command(const char* id, const char* label, SearchCommand::Verifier verifier = {})
{
    SearchCommand made;
    made.id = QString::fromLatin1(id);
    made.groupKey = QStringLiteral("G");
    made.label = QString::fromLatin1(label);
    made.verifier = std::move(verifier);
    return made;
}

class PaletteHolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bloc = makeHolder<GlobalSearchBloc>();
        // The tests rely on these positions and words: 0 and 2 have a check and 1 has none. "Go To
        // Task" differs in case from "Go to order", and the id "customers" is not contained in its
        // label "Find customer".
        commands = {command("orders", "Go to order", check.verifier()), command("tasks", "Go To Task"),
                    command("customers", "Find customer", check.verifier())};
        bloc->add(GlobalSearchReset{commands});
        test::drainEvents();
    }
    void TearDown() override
    {
        // A check still suspended is run to its end while the holder exists, and the last drain
        // handles what releasing the holder leaves queued.
        if (check.waiting) {
            check.answerWith(SearchVerificationNotFound{});
        }
        bloc.reset();
        test::drainEvents();
    }

    // std::get throws when the holder is on the other step, so a test that reads the wrong step
    // fails instead of reading stale data.
    [[nodiscard]] const CommandListStep& list() const { return std::get<CommandListStep>(bloc->state().step); }
    [[nodiscard]] const CommandInputStep& input() const { return std::get<CommandInputStep>(bloc->state().step); }
    [[nodiscard]] QStringList visibleIds() const
    {
        QStringList ids;
        for (const SearchCommand& shown : list().commands) {
            ids << shown.id;
        }
        return ids;
    }
    // The index is into the fixture's full list, not the filtered one. Selecting a command also
    // replaces an input step left by an earlier submission, so loops can call this again without
    // going back first.
    void submitFor(int index, const QString& text)
    {
        bloc->add(GlobalSearchCommandSelected{commands[index]});
        bloc->add(GlobalSearchInputChanged{text});
        bloc->add(GlobalSearchSubmitted{});
        test::drainEvents();
    }

    test::VirtualClock clock;
    // Declared before the commands and the holder because the verifiers keep its address. Members
    // are destroyed in reverse order, so it outlives both.
    HeldCheck check;
    std::vector<SearchCommand> commands;
    std::shared_ptr<GlobalSearchBloc> bloc;
};

TEST_F(PaletteHolderTest, FilterMatchesLabelsInAnyCaseKeepsWhatWasTypedAndClampsTheFocus)
{
    ASSERT_EQ(visibleIds(), QStringList({"orders", "tasks", "customers"}));
    bloc->add(GlobalSearchFilterChanged{QStringLiteral("  GO TO  ")});
    test::drainEvents();
    EXPECT_EQ(list().filter, QStringLiteral("  GO TO  ")) << "the field keeps the spaces";
    EXPECT_EQ(visibleIds(), QStringList({"orders", "tasks"}));

    // Ids, group keys and hints are not searched.
    bloc->add(GlobalSearchFilterChanged{QStringLiteral("customers")});
    test::drainEvents();
    EXPECT_TRUE(list().commands.empty());
    EXPECT_EQ(list().focus, 0);

    bloc->add(GlobalSearchFilterChanged{QString()});
    // With three commands the focus goes 0, 1, 2 and then stays at 2. The filter "go to" then
    // leaves two commands, so 2 is pulled back to 1.
    for (int i = 0; i < 3; ++i) {
        bloc->add(GlobalSearchFocusMoved{+1});
    }
    test::drainEvents();
    EXPECT_EQ(list().focus, 2) << "down on the last command stays there";
    bloc->add(GlobalSearchFilterChanged{QStringLiteral("go to")});
    test::drainEvents();
    EXPECT_EQ(list().focus, 1) << "the focus moves onto the last command the filter leaves";
    for (int i = 0; i < 3; ++i) {
        bloc->add(GlobalSearchFocusMoved{-1});
    }
    test::drainEvents();
    EXPECT_EQ(list().focus, 0);
}

TEST_F(PaletteHolderTest, AResetWithTheSameCommandsInAnotherLanguageShowsThem)
{
    std::vector<SearchCommand> arabic = commands;
    // Only the label changes. The id stays "orders", so matching ids must not be taken to mean
    // that nothing changed.
    arabic[0].label = QStringLiteral("الذهاب إلى الطلب");
    bloc->add(GlobalSearchReset{arabic});
    test::drainEvents();
    EXPECT_EQ(list().commands[0].label, QStringLiteral("الذهاب إلى الطلب"));
    bloc->add(GlobalSearchFilterChanged{QStringLiteral("الطلب")});
    test::drainEvents();
    EXPECT_EQ(visibleIds(), QStringList({"orders"})) << "the filter reads the newest commands";
}

TEST_F(PaletteHolderTest, SubmittingRunsTheCheckOnlyForAText)
{
    struct Case {
        const char* what;
        int command;
        QString typed;
        bool checked;
    };
    for (const Case& c : {Case{"spaces only: no check, empty query", 0, "   ", false},
                          Case{"no check on the command", 1, "  audit ", false},
                          Case{"a text is checked, trimmed", 0, "  1042 ", true}}) {
        SCOPED_TRACE(c.what);
        check.asked.clear();
        submitFor(c.command, c.typed);
        EXPECT_EQ(input().input, c.typed);
        if (!c.checked) {
            EXPECT_TRUE(check.asked.isEmpty());
            // The typed text stays in the field as it was, while the result is trimmed: "   "
            // gives an empty query and "  audit " gives "audit", both with no payload.
            EXPECT_EQ(input().submit, SubmitState(SubmitSuccess{c.typed.trimmed(), nullptr}));
            continue;
        }
        EXPECT_EQ(check.asked, QStringList({"1042"}));
        EXPECT_TRUE(std::holds_alternative<SubmitVerifying>(input().submit));
        const SearchPayload page = std::make_shared<const std::any>(7);
        check.answerWith(SearchVerificationFound{page});
        test::drainEvents();
        EXPECT_EQ(input().submit, SubmitState(SubmitSuccess{QStringLiteral("1042"), page}));
    }
}

TEST_F(PaletteHolderTest, CheckAnswersBecomeTheFailureTheScreenShows)
{
    const Failure failure = Failure(std::make_exception_ptr(std::runtime_error("down")));
    struct Case {
        const char* what;
        SearchVerification answer;
        SubmitState expected;
    };
    // The flag in SubmitFailure is true only for "not found". An error has false and passes on the
    // failure it came with.
    for (const Case& c : {Case{"not found", SearchVerificationNotFound{}, SubmitFailure{true, std::nullopt}},
                          Case{"error with its failure", SearchVerificationError{failure}, SubmitFailure{false, failure}}}) {
        SCOPED_TRACE(c.what);
        submitFor(0, QStringLiteral("x"));
        check.answerWith(c.answer);
        test::drainEvents();
        EXPECT_EQ(input().submit, c.expected);
        bloc->add(GlobalSearchInputChanged{QStringLiteral("xy")});
        test::drainEvents();
        EXPECT_EQ(input().submit, c.expected) << "editing keeps the failure until the next submission";
    }
    check.throws = true;
    const test::LogCapture log;
    submitFor(0, QStringLiteral("0501234567"));
    // This answer only wakes the check, which throws before returning it. The outcome is therefore
    // the plain failure, not "not found".
    check.answerWith(SearchVerificationNotFound{});
    test::drainEvents();
    EXPECT_EQ(input().submit, SubmitState(SubmitFailure{false, std::nullopt})) << "a check that throws";
    EXPECT_TRUE(log.contains(QStringLiteral("palette check threw")));
    EXPECT_FALSE(log.contains(QStringLiteral("0501234567"))) << "what was searched for stays out of the log";
}

TEST_F(PaletteHolderTest, ASecondEnterDuringACheckIsNoSecondCheck)
{
    submitFor(0, QStringLiteral("1042"));
    bloc->add(GlobalSearchSubmitted{});
    // The second Enter comes with the same text and the third with an edited one, so a changed
    // text does not start a check either while one runs.
    bloc->add(GlobalSearchInputChanged{QStringLiteral("1043")});
    bloc->add(GlobalSearchSubmitted{});
    test::drainEvents();
    EXPECT_EQ(check.asked, QStringList({"1042"}));
    check.answerWith(SearchVerificationNotFound{});
    test::drainEvents();
    EXPECT_EQ(input().submit, SubmitState(SubmitFailure{true, std::nullopt}));
    EXPECT_EQ(input().input, QStringLiteral("1043")) << "the answer lands on the step as it is now";
}

TEST_F(PaletteHolderTest, AnAnswerAfterLeavingItsStepIsDiscarded)
{
    struct Case {
        const char* what;
        std::function<void(GlobalSearchBloc&, const std::vector<SearchCommand>&)> leave;
    };
    const std::vector<Case> cases{
        {"back to the list", [](GlobalSearchBloc& b, const auto&) { b.add(GlobalSearchBack{}); }},
        {"back, then the same command again",
         [](GlobalSearchBloc& b, const std::vector<SearchCommand>& all) {
             // The new step has the same command as the one left, so comparing commands alone
             // could not tell that the answer belongs to the earlier submission.
             b.add(GlobalSearchBack{});
             b.add(GlobalSearchCommandSelected{all[0]});
         }},
        {"another command with a check", [](GlobalSearchBloc& b, const std::vector<SearchCommand>& all) { b.add(GlobalSearchCommandSelected{all[2]}); }},
        {"a reset", [](GlobalSearchBloc& b, const std::vector<SearchCommand>& all) { b.add(GlobalSearchReset{all}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        submitFor(0, QStringLiteral("1042"));
        ASSERT_TRUE(std::holds_alternative<SubmitVerifying>(input().submit));
        c.leave(*bloc, commands);
        test::drainEvents();
        const GlobalSearchState before = bloc->state();
        check.answerWith(SearchVerificationFound{});
        test::drainEvents();
        EXPECT_EQ(bloc->state(), before);
    }
    // Holds because the reset is the last case, which leaves the holder on the full list. A case
    // added after it must end there too.
    EXPECT_EQ(std::get<CommandListStep>(bloc->state().step).commands.size(), 3u);
}

TEST_F(PaletteHolderTest, ACheckOverTwelveSecondsFailsWithoutAFailure)
{
    submitFor(0, QStringLiteral("1042"));
    // At 11.999 s the check is still running, and the next millisecond reaches the limit exactly.
    clock.advance(12s - 1ms);
    test::drainEvents();
    EXPECT_TRUE(std::holds_alternative<SubmitVerifying>(input().submit));
    clock.advance(1ms);
    test::drainEvents();
    EXPECT_EQ(input().submit, SubmitState(SubmitFailure{false, std::nullopt}));

    // Its late answer changes nothing, and the next Enter checks again.
    check.answerWith(SearchVerificationFound{});
    test::drainEvents();
    EXPECT_EQ(input().submit, SubmitState(SubmitFailure{false, std::nullopt}));
    bloc->add(GlobalSearchSubmitted{});
    test::drainEvents();
    // The late answer was used up by the first check, so the second one finds none and waits,
    // which is why the state is verifying again.
    EXPECT_EQ(check.asked, QStringList({"1042", "1042"}));
    EXPECT_TRUE(std::holds_alternative<SubmitVerifying>(input().submit));
}

} // namespace
} // namespace zarvo
