#pragma once

// The command palette's vocabulary: a command, the answer of the existence
// check a command may run before it jumps, and what a jump hands the page it
// opens.

#include "core/error/failure.h"
#include "core/routing/in_memory_extra_codec.h"

#include <QString>
#include <functional>
#include <optional>
#include <variant>

#include <qcoro/qcorotask.h>

namespace zarvo {

// A value a check found and hands on to the page (the orders check's first
// page). Compared by identity, as navigation extras are.
using SearchPayload = std::shared_ptr<const std::any>;

// The navigation extra of a palette jump: the text the page opens searched
// for, and what the check found already (none when it found nothing to hand
// over).
struct GlobalSearchPrefill {
    QString query;
    SearchPayload payload;

    // The payload when it holds a T.
    template <class T>
    [[nodiscard]] std::optional<T> payloadAs() const
    {
        return payload ? extraAs<T>(payload) : std::nullopt;
    }
};

// The search text a palette jump handed the page of `extra`, if it was one.
[[nodiscard]] inline std::optional<QString> globalSearchQueryOf(const NavigationExtra& extra)
{
    const std::optional<GlobalSearchPrefill> prefill = extraAs<GlobalSearchPrefill>(extra);
    return prefill ? std::optional<QString>(prefill->query) : std::nullopt;
}

struct SearchVerificationFound {
    SearchPayload payload;
};
struct SearchVerificationNotFound {};
struct SearchVerificationError {
    std::optional<Failure> failure;
};
using SearchVerification = std::variant<SearchVerificationFound, SearchVerificationNotFound, SearchVerificationError>;

// What a command's action may do: move to a page (with an extra for it) or
// open the forms that are not pages.
struct SearchCommandContext {
    // Shows a location as the new stack; the extra goes to its page.
    std::function<void(const QString& location, NavigationExtra extra)> go = [](const QString&, NavigationExtra) {};
    // Puts a location's page on top.
    std::function<void(const QString& location)> push = [](const QString&) {};
    // Opens the form that creates a ticket over the current page.
    std::function<void()> openCreateTicket = [] {};
};

// One entry of the palette. Two commands are the same command when their ids
// are equal.
struct SearchCommand {
    using Action = std::function<void(const SearchCommandContext& context, const QString& query, const SearchPayload& payload)>;
    // Given the trimmed search text; absent: the command jumps unchecked.
    using Verifier = std::function<QCoro::Task<SearchVerification>(QString query)>;

    // A quick action runs as soon as it is chosen; any other command asks
    // for a search text first.
    bool isQuick = false;
    QString id;
    // The section the command is listed under (also its colour).
    QString groupKey;
    QString groupTitle;
    // The row's text, and the only text the palette's filter matches.
    QString label;
    // The row's second line; empty: none.
    QString hint;
    // The hint of the search-text field.
    QString placeholder;
    Action action = [](const SearchCommandContext&, const QString&, const SearchPayload&) {};
    Verifier verifier;

    friend bool operator==(const SearchCommand& a, const SearchCommand& b) { return a.id == b.id; }
};

} // namespace zarvo
