#pragma once

#include "core/state/bloc.h"
#include "features/landing/domain/search_command.h"

#include <QString>
#include <array>
#include <chrono>
#include <optional>
#include <variant>
#include <vector>

namespace zarvo {

// ---- What a submission came to ----
struct SubmitIdle {
    friend bool operator==(const SubmitIdle&, const SubmitIdle&) = default;
};
struct SubmitVerifying {
    friend bool operator==(const SubmitVerifying&, const SubmitVerifying&) = default;
};
// The jump may go: `query` is the trimmed text, `payload` what the check
// found for the page.
struct SubmitSuccess {
    QString query;
    SearchPayload payload;
    friend bool operator==(const SubmitSuccess&, const SubmitSuccess&) = default;
};
// The check found nothing (`notFound`) or could not tell (the failure when
// there is one; none: the generic message).
struct SubmitFailure {
    bool notFound = false;
    std::optional<Failure> failure;
    friend bool operator==(const SubmitFailure&, const SubmitFailure&) = default;
};
using SubmitState = std::variant<SubmitIdle, SubmitVerifying, SubmitSuccess, SubmitFailure>;

// ---- The two steps of the palette ----
// The commands the filter leaves, in registry order, one of them focused.
struct CommandListStep {
    QString filter; // as typed
    int focus = 0;
    std::vector<SearchCommand> commands;
    // Commands are compared by everything shown of them, not only their id:
    // the same commands in the other language are a new list.
    friend bool operator==(const CommandListStep& a, const CommandListStep& b);
};
// One command chosen, its search text being typed.
struct CommandInputStep {
    SearchCommand command;
    QString input; // as typed
    SubmitState submit;
    friend bool operator==(const CommandInputStep& a, const CommandInputStep& b);
};
using GlobalSearchStep = std::variant<CommandListStep, CommandInputStep>;

struct GlobalSearchState {
    GlobalSearchStep step;
    friend bool operator==(const GlobalSearchState&, const GlobalSearchState&) = default;
};

// ---- Events ----
struct GlobalSearchReset {
    std::vector<SearchCommand> commands;
};
struct GlobalSearchFilterChanged {
    QString filter;
};
struct GlobalSearchFocusMoved {
    int step = 0; // +1 or -1
    static constexpr std::array kLoggedFields{"step"};
};
struct GlobalSearchCommandSelected {
    SearchCommand command;
};
struct GlobalSearchInputChanged {
    QString input;
};
struct GlobalSearchSubmitted {};
struct GlobalSearchBack {};
using GlobalSearchEvent = std::variant<GlobalSearchReset, GlobalSearchFilterChanged, GlobalSearchFocusMoved,
                                       GlobalSearchCommandSelected, GlobalSearchInputChanged, GlobalSearchSubmitted,
                                       GlobalSearchBack>;

// The command palette's state: the list step, where a filter narrows the
// session's commands and the arrows move the focus, and the input step, where
// the chosen command's text is typed and submitted, checked first when the
// command has a check. One for the application; every opening resets it.
// It never navigates: the palette runs the command on SubmitSuccess.
class GlobalSearchBloc final : public Bloc<GlobalSearchState, GlobalSearchEvent> {
public:
    // How long a check may take before it counts as failed.
    static constexpr std::chrono::milliseconds kVerifyLimit{12000};

    GlobalSearchBloc();

    // The session's commands the last reset gave.
    [[nodiscard]] const std::vector<SearchCommand>& allCommands() const { return m_all; }

private:
    using Emit = Emitter<GlobalSearchState>;

    void onReset(GlobalSearchReset event, Emit& emit);
    void onFilterChanged(GlobalSearchFilterChanged event, Emit& emit);
    void onFocusMoved(GlobalSearchFocusMoved event, Emit& emit);
    void onCommandSelected(GlobalSearchCommandSelected event, Emit& emit);
    void onInputChanged(GlobalSearchInputChanged event, Emit& emit);
    HandlerTask onSubmitted(GlobalSearchSubmitted event, Emit& emit);
    void onBack(GlobalSearchBack event, Emit& emit);

    std::vector<SearchCommand> m_all;
    // Each command's label in lower case, made once per list: the filter
    // reads every label on every key.
    std::vector<QString> m_lowerLabels;
};

ZARVO_EXTERN_BLOC(GlobalSearchState, GlobalSearchEvent);

} // namespace zarvo
