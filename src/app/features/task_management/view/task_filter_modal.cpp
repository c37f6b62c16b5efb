/*
 * Carries a tab's TaskFilter through a DynamicFilterSheet and back. Opening the sheet turns the
 * filter and the bloc's dropdown lists into fields and starting JSON values; applying turns the
 * submitted values into a new TaskFilter, sent to the bloc as an UpdateFilter event. The string
 * keys "team", "priority", "status" and "type" link the two directions, so a key renamed in one
 * place loses its selection without an error. Options are matched by their English text and people
 * by id.
 */
#include "features/task_management/view/task_filter_modal.h"

#include "core/forms/dynamic_filter_models.h"
#include "features/task_management/application/tasks_bloc.h"
#include "features/task_management/view/task_view_texts.h"
#include "ui/dynamic_form/dynamic_filter_sheet.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_modal.h"

#include <QPointer>
#include <set>

namespace zarvo {

namespace {

// Reads the array under `key` as texts in first-seen order with repeats dropped, so
// ["High","Low","High"] gives High, Low. A missing key or a value that is not an array gives an
// empty list, which the filter treats as nothing selected.
std::vector<QString> textsUnder(const Json& values, const char* key)
{
    std::vector<QString> texts;
    if (!values.is_object() || !values.contains(key) || !values.at(key).is_array()) {
        return texts;
    }
    for (const Json& value : values.at(key)) {
        const QString text = jsonAsText(value);
        if (std::find(texts.begin(), texts.end(), text) == texts.end()) {
            texts.push_back(text);
        }
    }
    return texts;
}

Json textList(const std::vector<QString>& texts)
{
    Json list = Json::array();
    for (const QString& text : texts) {
        list.push_back(text.toStdString());
    }
    return list;
}

// Only the first character is raised and the rest keeps its case: " sara ali" becomes "Sara ali".
// A blank name shows as "-" so that its option still has something to click.
QString memberLabel(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        return QStringLiteral("-");
    }
    return trimmed.left(1).toUpper() + trimmed.mid(1);
}

DynamicFilterField selectField(const QWidget* context, const char* key, const BilingualText& label)
{
    DynamicFilterField field;
    field.key = QString::fromLatin1(key);
    // The label is resolved for the context's language here, so the same text goes under both
    // language keys.
    const QString shown = textIn(context, label);
    field.labels = {{QStringLiteral("en"), shown}, {QStringLiteral("ar"), shown}};
    field.input = DynamicFilterInput::select;
    field.multiple = true;
    field.datatype = QStringLiteral("array");
    return field;
}

QList<DynamicFilterOption> optionsOf(const std::vector<Json>& list)
{
    QList<DynamicFilterOption> options;
    for (const Json& entry : list) {
        // The English text doubles as the option's value, so an entry without a string "en" cannot
        // be selected and is skipped.
        if (!entry.is_object() || !entry.contains("en") || !entry.at("en").is_string()) {
            continue;
        }
        const QString en = jsonAsText(entry.at("en"));
        DynamicFilterOption option;
        // The stored value stays English whichever label is on screen, which keeps a saved filter
        // valid after a language switch.
        option.value = en.toStdString();
        option.labelEn = en;
        option.labelAr = entry.contains("ar") && !entry.at("ar").is_null() ? jsonAsText(entry.at("ar")) : en;
        options << option;
    }
    return options;
}

} // namespace

// Empty selections leave their key out altogether. "team" is written for a leader only, matching
// the one case in which fields() offers that field.
Json TaskFilterValues::from(const TaskFilter& filter, bool isLeader)
{
    Json values = Json::object();
    if (!filter.priorityFilter().empty()) {
        values["priority"] = textList(filter.priorityFilter());
    }
    if (!filter.statusFilter().empty()) {
        values["status"] = textList(filter.statusFilter());
    }
    if (!filter.typesFilter().empty()) {
        values["type"] = textList(filter.typesFilter());
    }
    if (isLeader && !filter.team().empty()) {
        Json ids = Json::array();
        for (const User& user : filter.team()) {
            if (user.id) {
                ids.push_back(*user.id);
            }
        }
        values["team"] = ids;
    }
    return values;
}

TaskFilter TaskFilterValues::toFilter(const Json& values, const TaskFilter& current, bool isLeader,
                                      const std::vector<User>& members)
{
    std::vector<User> team;
    if (isLeader) {
        // Ids are compared as decimal text, because textsUnder() returns every value as text,
        // numeric ids included.
        std::set<QString> wanted;
        for (const QString& id : textsUnder(values, "team")) {
            wanted.insert(id);
        }
        // The current team goes in ahead of the members so that a person already selected is still
        // found when absent from the member list, for instance while the lists are not loaded.
        std::vector<User> candidates = current.team();
        candidates.insert(candidates.end(), members.begin(), members.end());
        for (const User& user : candidates) {
            if (!user.id) {
                continue;
            }
            const auto found = wanted.find(QString::number(*user.id));
            if (found != wanted.end()) {
                team.push_back(user);
                // Erasing the id once matched stops a second copy of the same person. With 7 and 9
                // wanted, a current team of 7 and members 7 and 9, the result is 7 then 9.
                wanted.erase(found);
            }
        }
    } else {
        // The sheet has no team field here, so the existing team is carried over instead of being
        // read as cleared.
        team = current.team();
    }
    return TaskFilter(textsUnder(values, "type"), textsUnder(values, "priority"), textsUnder(values, "status"), team)
        .applyFilters();
}

QList<DynamicFilterField> TaskFilterModal::fields(const QWidget* context, const DropdownsLists* lists, bool isLeader,
                                                  const TaskFilter& current)
{
    QList<DynamicFilterField> fields;
    if (isLeader) {
        DynamicFilterField team = selectField(context, "team", TaskTexts::assignTo());
        std::set<qint64> seen;
        std::vector<User> people = lists ? lists->departmentMembers : std::vector<User>{};
        // People in the current filter are added after the department's, so a selected person
        // outside the department keeps an option to untick. `seen` drops the repeats.
        people.insert(people.end(), current.team().begin(), current.team().end());
        for (const User& user : people) {
            if (!user.id || !seen.insert(*user.id).second) {
                continue;
            }
            DynamicFilterOption option;
            option.value = *user.id;
            option.labelEn = memberLabel(user.name);
            option.labelAr = option.labelEn;
            team.options << option;
        }
        fields << team;
    }
    DynamicFilterField priority = selectField(context, "priority", TaskTexts::priority());
    DynamicFilterField status = selectField(context, "status", BilingualText{QStringLiteral("Status"), QStringLiteral("الحالة")});
    DynamicFilterField type = selectField(context, "type", BilingualText{QStringLiteral("Task Type"), QStringLiteral("نوع المهمة")});
    // Without loaded lists these three fields still appear, but with no options.
    if (lists) {
        priority.options = optionsOf(lists->priorities);
        status.options = optionsOf(lists->statuses);
        type.options = optionsOf(lists->types);
    }
    fields << priority << status << type;
    return fields;
}

void TaskFilterModal::show(QWidget* context, const std::shared_ptr<TasksBloc>& bloc, TaskTab tab, const QString& subtitle)
{
    const TaskFilter current = bloc->filterOf(tab).value_or(TaskFilter());
    const bool isLeader = tab == TaskTab::leader;
    // The window's width is measured, not the widget's, and only once: 920 counts as wide, while
    // 919 gets the compact layout and the drag handle.
    const bool wide = context->window()->width() >= 920;
    bloc->ensureDropdowns();
    const auto send = [bloc, tab](TaskFilter filter) {
        bloc->add(TasksEvents::UpdateFilter{
            .filter = std::move(filter), .isLeader = tab == TaskTab::leader, .isReporter = tab == TaskTab::reporter});
    };
    DynamicFilterSheet::Options options;
    options.title = textIn(context, TaskTexts::filter());
    options.subtitle = subtitle;
    options.fields = fields(context, bloc->state().dropdownsLists(), isLeader, current);
    options.initialValues = TaskFilterValues::from(current, isLeader);
    options.compact = !wide;
    // The callbacks are created before the sheet exists, so they share this holder, which is
    // filled once the sheet is built. The QPointer inside turns null when the sheet is destroyed,
    // hence the check before each dismiss.
    auto self = std::make_shared<QPointer<QWidget>>();
    const std::weak_ptr<TasksBloc> weak = bloc;
    options.onApply = [self, send, current, isLeader, weak](const FilterValues& values) {
        const std::shared_ptr<TasksBloc> holder = weak.lock();
        // The lists are read again on Apply, so members that loaded while the sheet was open can
        // be matched too.
        const DropdownsLists* lists = holder ? holder->state().dropdownsLists() : nullptr;
        send(TaskFilterValues::toFilter(values, current, isLeader, lists ? lists->departmentMembers : std::vector<User>{}));
        if (*self) {
            AppModal::dismiss(*self);
        }
    };
    options.onReset = [self, send] {
        // A default filter replaces the whole of the tab's filter, including a team that
        // toFilter() would have kept.
        send(TaskFilter());
        if (*self) {
            AppModal::dismiss(*self);
        }
    };
    options.onClose = [self] {
        if (*self) {
            AppModal::dismiss(*self);
        }
    };
    auto* sheet = new DynamicFilterSheet(options);
    *self = sheet;
    sheet->setObjectName(QStringLiteral("taskFilters"));
    AdaptiveModalOptions modal;
    modal.desktop = ModalShape::sideSheet;
    modal.side = SideSheetSide::start;
    modal.widthFraction = 1.0;
    modal.maxWidth = 460;
    modal.showDragHandle = !wide;
    modal.semanticLabel = textIn(context, TaskTexts::filter());
    AppModal::openAdaptive(context, sheet, modal);
}

} // namespace zarvo
