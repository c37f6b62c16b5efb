#include "ui/widgets/keyed_rows.h"

#include <QHash>
#include <QSet>

namespace zarvo {

std::optional<std::vector<KeyedStep>> keyedSteps(const QStringList& before, const QStringList& after)
{
    const QSet<QString> afterKeys(after.begin(), after.end());
    QSet<QString> beforeKeys(before.begin(), before.end());
    if (afterKeys.size() != after.size() || beforeKeys.size() != before.size()) {
        return std::nullopt;
    }
    std::vector<KeyedStep> steps;
    // Removals from the end, so each index holds when it is applied.
    QStringList working = before;
    for (int i = int(before.size()) - 1; i >= 0;) {
        if (afterKeys.contains(before.at(i))) {
            --i;
            continue;
        }
        int first = i;
        while (first > 0 && !afterKeys.contains(before.at(first - 1))) {
            --first;
        }
        steps.push_back({KeyedStep::remove, first, i - first + 1});
        working.remove(first, i - first + 1);
        i = first - 1;
    }
    // Rows kept are in `working`; walk the new order, pulling kept rows up
    // into place and inserting runs of new ones.
    for (int i = 0; i < after.size();) {
        const QString& key = after.at(i);
        if (i < working.size() && working.at(i) == key) {
            ++i;
            continue;
        }
        if (beforeKeys.contains(key)) {
            const int from = int(working.indexOf(key, i + 1));
            steps.push_back({KeyedStep::move, i, 1, from});
            working.move(from, i);
            ++i;
            continue;
        }
        int count = 1;
        while (i + count < after.size() && !beforeKeys.contains(after.at(i + count))) {
            ++count;
        }
        steps.push_back({KeyedStep::insert, i, count});
        for (int k = 0; k < count; ++k) {
            working.insert(i + k, after.at(i + k));
        }
        i += count;
    }
    return steps;
}

} // namespace zarvo
