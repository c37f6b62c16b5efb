#pragma once

// How a list of keyed rows becomes another: the removals, single-row moves
// and insertions that take the old keys to the new ones, so that a model can
// report each as rowsRemoved, rowsMoved or rowsInserted instead of a reset,
// and a view keeps its selection, scroll position and focus.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace zarvo {

struct KeyedStep {
    enum Kind { remove, move, insert };
    Kind kind;
    // remove: rows [at, at + count) go. move: the row at `from` goes to `at`
    // (always before `from`). insert: `count` rows of the new list, starting
    // at index `at` of it, come in at `at`.
    int at = 0;
    int count = 1;
    int from = 0;
    bool operator==(const KeyedStep&) const = default;
};

// The steps from `before` to `after`, each to be applied to the rows as the
// previous steps left them. Nothing when a list repeats a key (the rows
// cannot be told apart: the caller resets).
[[nodiscard]] std::optional<std::vector<KeyedStep>> keyedSteps(const QStringList& before, const QStringList& after);

// Applies the steps to a model's rows, announcing each change around it:
// `announce(step, true)` before the rows change and `announce(step, false)`
// after. `rows` is any vector-like container; `next` gives the new rows.
template <class Rows, class Announce>
void applyKeyedSteps(const std::vector<KeyedStep>& steps, Rows& rows, const Rows& next, Announce&& announce)
{
    for (const KeyedStep& step : steps) {
        announce(step, true);
        switch (step.kind) {
        case KeyedStep::remove:
            rows.erase(rows.begin() + step.at, rows.begin() + step.at + step.count);
            break;
        case KeyedStep::move: {
            auto row = std::move(rows[step.from]);
            rows.erase(rows.begin() + step.from);
            rows.insert(rows.begin() + step.at, std::move(row));
            break;
        }
        case KeyedStep::insert:
            for (int k = 0; k < step.count; ++k) {
                rows.insert(rows.begin() + step.at + k, next[step.at + k]);
            }
            break;
        }
        announce(step, false);
    }
}

} // namespace zarvo
