/*
 * Opens the dialogs that change a ticket's properties, choosing the dialog by the details row.
 * Control runs from openFor into one coroutine per dialog, which builds a form, opens it and waits
 * for its route to end. An option form carries a loader, fed by the ticket metadata or the
 * employee search, and a save that awaits the bloc, or for a category just stores the choice. A
 * save answers nullopt for success or a text to show. The callbacks hold copied words and shared
 * pointers instead of the widget, because they run later.
 */
#include "features/tickets/view/ticket_edit_modal.h"

#include "core/helpers/async.h"
#include "features/tickets/application/ticket_chat_bloc.h"
#include "features/tickets/domain/ticket_repository.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/inputs/app_edit_modal.h"

#include <QPointer>
#include <QWidget>

namespace zarvo {

namespace {
// The words a dialog shows for a failure, fixed when it opens.
struct FailureWords {
    QString language;
    QString fallback;

    // Reads the widget once and keeps plain strings, so a save that ends after the widget is gone
    // can still word its failure.
    static FailureWords of(const QWidget* context)
    {
        return {zarvo::locale(context), bilingualText(context, "Something went wrong!", "حدث خطأ ما !")};
    }
    [[nodiscard]] QString text(const Failure& failure) const
    {
        // Trimmed before the empty test, so a message made of blanks counts as none and gives the
        // fallback.
        const QString said = failure.messageFor(language).trimmed();
        return said.isEmpty() ? fallback : said;
    }
};

// Every dialog's save: the edit through the holder, waited for (30 s at
// most); none closes the dialog, a text stays in its banner.
QCoro::Task<SaveOutcome> saveEdit(std::shared_ptr<TicketChatBloc> bloc, FailureWords words, UpdateTicketParams params)
{
    const std::optional<Failure> failure = co_await bloc->editAndWait(std::move(params));
    if (!failure) {
        co_return std::nullopt;
    }
    co_return words.text(*failure);
}

// The returned lambda is not a coroutine: it passes copies of its captures to saveEdit, whose
// frame owns them, so a save under way does not depend on the callback object staying alive. build
// runs before the wait starts.
std::function<QCoro::Task<SaveOutcome>(QString)> saverOf(const TicketEditDeps& deps, const QWidget* context,
                                                        TicketEditModal::Builder build)
{
    return [bloc = deps.bloc, words = FailureWords::of(context), build = std::move(build)](QString value) {
        return saveEdit(bloc, words, build(value));
    };
}

// Shows the raw value when the label, its text for the language, or the content of that text is
// missing: "high" without an Arabic label reads "high" in Arabic too.
QString labelOf(const std::optional<LocalizedLabel>& label, const QString& value, const QString& language)
{
    const QString text = label ? label->forLocale(language).value_or(QString()) : QString();
    return text.isEmpty() ? value : text;
}

// The language affects the visible text and not the option's value, so a save gets the same string
// in either language. load is taken by value to live in this frame during the wait.
QCoro::Task<QList<AppEditOption<QString>>> optionsFrom(std::function<QCoro::Task<std::vector<TicketOptionResponse>>()> load,
                                                       QString language)
{
    const std::vector<TicketOptionResponse> loaded = co_await load();
    QList<AppEditOption<QString>> options;
    for (const TicketOptionResponse& option : loaded) {
        options.append({option.value, labelOf(option.label, option.value, language), std::nullopt});
    }
    co_return options;
}

// Takes metadata by value so that the coroutine frame keeps the source alive during the fetch;
// captures of a coroutine lambda would go with the lambda.
QCoro::Task<std::vector<TicketOptionResponse>> severitiesOf(std::shared_ptr<TicketMetadataSource> metadata)
{
    const TicketFieldsResponse fields = co_await metadata->getFieldsData();
    co_return fields.severities;
}

QCoro::Task<QList<AppEditOption<QString>>> categoriesOf(std::shared_ptr<TicketMetadataSource> metadata, QString language)
{
    const TicketFieldsResponse fields = co_await metadata->getFieldsData();
    QList<AppEditOption<QString>> options;
    for (const TicketCategoryResponse& category : fields.categories) {
        options.append({category.value, category.labelFor(language), std::nullopt});
    }
    co_return options;
}

// The types of every metadata category of that value, in order; kept for
// the save, which sends the id of the first type of the chosen name.
QCoro::Task<QList<AppEditOption<QString>>> typesOf(std::shared_ptr<TicketMetadataSource> metadata, QString category,
                                                   std::shared_ptr<std::vector<TicketTypeResponse>> kept)
{
    const TicketFieldsResponse fields = co_await metadata->getFieldsData();
    // Cleared after the fetch, so loading again replaces the list instead of doubling it, and a
    // fetch that throws leaves the earlier types for saveType.
    kept->clear();
    QList<AppEditOption<QString>> options;
    for (const TicketCategoryResponse& each : fields.categories) {
        // The loop goes on after a match: with types A and B under one category of this value and
        // C under another, the list reads A, B, C.
        if (each.value != category) {
            continue;
        }
        for (const TicketTypeResponse& type : each.types) {
            kept->push_back(type);
            // The name is both value and text, so the option carries no id; saveType looks it up
            // again in kept.
            options.append({type.name, type.name, std::nullopt});
        }
    }
    co_return options;
}

QCoro::Task<SaveOutcome> saveType(std::shared_ptr<TicketChatBloc> bloc, FailureWords words,
                                  std::shared_ptr<std::vector<TicketTypeResponse>> kept, std::optional<QString> category,
                                  qint64 ticketId, QString name)
{
    const auto found = std::ranges::find_if(*kept, [&](const TicketTypeResponse& type) { return type.name == name; });
    // A name that is not in the list, or a list not yet filled, ends with the fallback text and
    // sends nothing.
    if (found == kept->end()) {
        co_return words.fallback;
    }
    UpdateTicketParams params;
    params.ticketId = ticketId;
    params.category = std::move(category);
    // If ids 4 and 9 share the chosen name, in that order, the search stops at the first and 4 is
    // sent.
    params.ticketTypeId = found->id;
    co_return co_await saveEdit(std::move(bloc), std::move(words), std::move(params));
}

// The dialog's result is dropped because the form's own callback has done the saving; the wait
// just lasts until the dialog ends.
QCoro::Task<void> typeDialog(TicketEditDeps deps, QWidget* context, QString category, bool sendCategory, qint64 ticketId,
                             QString title, std::optional<QString> selected)
{
    EditOptionsForm::Args args = TicketEditModal::typeForm(deps, context, category, sendCategory, ticketId, std::move(selected));
    co_await AppEditModal::openOptions(context, title, std::move(args)).route->result();
}

// Answers success without calling the bloc. If the dialog ends without a choice the box stays
// empty, and categoryType relies on that to stop.
QCoro::Task<SaveOutcome> remember(std::shared_ptr<std::optional<QString>> chosen, QString value)
{
    *chosen = std::move(value);
    co_return std::nullopt;
}

// Turns one page of search results into the form's shape. A failure becomes the page's error text,
// with no items, worded in the language read when the form was built.
QCoro::Task<AppEditPage<qint64>> employeesPage(std::shared_ptr<EmployeeOptionsFetcher> search, FailureWords words, QString text,
                                              int page)
{
    const EmployeeOptionsFetcher::Page got = co_await search->fetch(std::move(text), page);
    AppEditPage<qint64> shown;
    if (got.failure) {
        shown.error = words.text(*got.failure);
        co_return shown;
    }
    for (const User& employee : got.employees) {
        shown.items.append({*employee.id, employee.name, std::nullopt, employee.name});
    }
    shown.hasMore = got.hasMore;
    co_return shown;
}
} // namespace

std::function<QCoro::Task<SaveOutcome>(QString)> TicketEditModal::textSave(const TicketEditDeps& deps, const QWidget* context,
                                                                             Builder build)
{
    return saverOf(deps, context, std::move(build));
}

EditOptionsForm::Args TicketEditModal::optionsForm(const TicketEditDeps& deps, Builder build, const QWidget* context,
                                                   std::function<QCoro::Task<std::vector<TicketOptionResponse>>()> load,
                                                   const QString& current)
{
    std::function<QCoro::Task<QList<AppEditOption<QString>>>()> options = [load = std::move(load), language = zarvo::locale(context)] {
        return optionsFrom(load, language);
    };
    return AppEditModal::erase<QString>(current, saverOf(deps, context, std::move(build)), {}, false, std::move(options));
}

// The save writes into chosen instead of the bloc; the caller holds the same box and reads it
// after the dialog has ended.
EditOptionsForm::Args TicketEditModal::categoryForm(const TicketEditDeps& deps, const QWidget* context, const QString& current,
                                                    std::shared_ptr<std::optional<QString>> chosen)
{
    std::function<QCoro::Task<SaveOutcome>(QString)> choose = [chosen = std::move(chosen)](QString value) {
        return remember(chosen, value);
    };
    std::function<QCoro::Task<QList<AppEditOption<QString>>>()> load = [metadata = deps.metadata,
                                                                        language = zarvo::locale(context)] {
        return categoriesOf(metadata, language);
    };
    return AppEditModal::erase<QString>(current, std::move(choose), {}, false, std::move(load));
}

// Load and save must share one kept vector: typesOf fills it and saveType searches it. With
// separate vectors the save would find no name and answer with the fallback each time.
EditOptionsForm::Args TicketEditModal::typeForm(const TicketEditDeps& deps, const QWidget* context, const QString& category,
                                                bool sendCategory, qint64 ticketId, std::optional<QString> selected)
{
    auto kept = std::make_shared<std::vector<TicketTypeResponse>>();
    const std::optional<QString> sent = sendCategory ? std::optional<QString>(category) : std::nullopt;
    std::function<QCoro::Task<SaveOutcome>(QString)> save = [bloc = deps.bloc, words = FailureWords::of(context), kept, sent,
                                                             ticketId](QString name) {
        return saveType(bloc, words, kept, sent, ticketId, name);
    };
    std::function<QCoro::Task<QList<AppEditOption<QString>>>()> load = [metadata = deps.metadata, category, kept] {
        return typesOf(metadata, category, kept);
    };
    return AppEditModal::erase<QString>(std::move(selected), std::move(save), {}, false, std::move(load));
}

EditOptionsForm::Args TicketEditModal::assigneeForm(const TicketEditDeps& deps, const QWidget* context,
                                                    std::optional<qint64> current, qint64 ticketId)
{
    // One fetcher serves all searches and pages of this form; the callback and a pending fetch
    // both keep it alive.
    auto search = std::make_shared<EmployeeOptionsFetcher>(deps.employees);
    AppEditSearch<qint64> remote;
    remote.fetch = [search, words = FailureWords::of(context)](QString text, int page) {
        return employeesPage(search, words, std::move(text), page);
    };
    // Matches one Latin letter, digit or whitespace character: "Sara 2" consists of these, a name
    // in Arabic script does not.
    remote.allowedPattern = QRegularExpression(QStringLiteral("[a-zA-Z0-9\\s]"));
    remote.restrictionMessage = bilingualText(context, "Only English characters and numbers are allowed!",
                                              "يرجى البحث بالأحرف والأرقام الإنجليزية فقط");
    std::function<QCoro::Task<SaveOutcome>(qint64)> save = [bloc = deps.bloc, words = FailureWords::of(context), ticketId](qint64 id) {
        UpdateTicketParams params;
        params.ticketId = ticketId;
        params.responsibleUserId = id;
        return saveEdit(bloc, words, params);
    };
    return AppEditModal::erase<qint64>(current, std::move(save), {}, true, {}, std::move(remote));
}

// Captures the shared pointer and not deps, so the loader can outlive the reference passed in.
std::function<QCoro::Task<std::vector<TicketOptionResponse>>()> TicketEditModal::severities(const TicketEditDeps& deps)
{
    return [metadata = deps.metadata] { return severitiesOf(metadata); };
}

QCoro::Task<void> TicketEditModal::text(TicketEditDeps deps, Builder build, QWidget* context, QString current, QString title)
{
    co_await AppEditModal::text(context, title, current, textSave(deps, context, std::move(build)), true);
}

QCoro::Task<void> TicketEditModal::options(TicketEditDeps deps, Builder build, QWidget* context,
                                           std::function<QCoro::Task<std::vector<TicketOptionResponse>>()> load,
                                           QString current, QString title)
{
    EditOptionsForm::Args args = optionsForm(deps, std::move(build), context, std::move(load), current);
    co_await AppEditModal::openOptions(context, title, std::move(args)).route->result();
}

QCoro::Task<void> TicketEditModal::categoryType(TicketEditDeps deps, QString category, QWidget* context, bool withCategory,
                                                qint64 ticketId, QString title, std::optional<QString> typeValue)
{
    // Changing the type alone takes one dialog on the given category, and this is the path that
    // preselects typeValue.
    if (!withCategory) {
        co_await typeDialog(std::move(deps), context, std::move(category), false, ticketId, std::move(title), std::move(typeValue));
        co_return;
    }
    // A chosen category is only remembered: it reaches the back-end together
    // with a type, in one update.
    const QPointer<QWidget> details(context);
    // Filled by the first dialog's save. If the ticket is in A and the user picks B, this holds B,
    // the second dialog lists B's types, and the pick sends B with that type's id.
    auto chosen = std::make_shared<std::optional<QString>>();
    co_await AppEditModal::openOptions(context, title, categoryForm(deps, context, category, chosen)).route->result();
    // Stops if no category was picked, or if the details were destroyed or hidden during the wait.
    // The QPointer is null after destruction, so it is tested before isVisible is called.
    if (!*chosen || !details || !details->isVisible()) {
        co_return;
    }
    // Nothing is preselected, since the ticket's present type was set under its former category
    // and may not exist in the chosen one.
    co_await typeDialog(std::move(deps), details, **chosen, true, ticketId, bilingualText(details, " Type", " النوع"),
                        std::nullopt);
}

QCoro::Task<void> TicketEditModal::assignee(TicketEditDeps deps, QWidget* context, std::optional<qint64> current,
                                            qint64 ticketId, QString title)
{
    co_await AppEditModal::openOptions(context, title, assigneeForm(deps, context, current, ticketId)).route->result();
}

void TicketEditModal::openFor(const TicketEditDeps& deps, TicketEditRow row, const Ticket& ticket, QWidget* context)
{
    // Copied because the builders run when the user saves, by which time the ticket reference may
    // be gone.
    const qint64 id = ticket.id;
    switch (row) {
    case TicketEditRow::description:
        fireAndForget(text(deps, [id](const QString& value) {
            UpdateTicketParams params;
            params.ticketId = id;
            params.description = value;
            return params;
        }, context, ticket.description, bilingualText(context, " Description", " الوصف")));
        return;
    case TicketEditRow::priority:
        fireAndForget(options(deps, [id](const QString& value) {
            UpdateTicketParams params;
            params.ticketId = id;
            params.severity = value;
            return params;
        }, context, severities(deps), ticket.severity.value,
                              bilingualText(context, "  Priority", "درجة الأهمية")));
        return;
    case TicketEditRow::category:
    case TicketEditRow::type: {
        const bool withCategory = row == TicketEditRow::category;
        const std::optional<QString> type = ticket.ticketType ? std::optional<QString>(ticket.ticketType->value) : std::nullopt;
        fireAndForget(categoryType(deps, ticket.category.value, context, withCategory, id,
                                   withCategory ? bilingualText(context, " Category", " الفئة") : bilingualText(context, " Type", " النوع"),
                                   type));
        return;
    }
    case TicketEditRow::assignee:
        fireAndForget(assignee(deps, context, ticket.responsibleUser ? ticket.responsibleUser->id : std::nullopt, id,
                               bilingualText(context, "Assigned To", "تم التعيين لـ")));
        return;
    }
}

} // namespace zarvo
