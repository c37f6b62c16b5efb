#pragma once

// The small dialogs that change one property of a ticket from its details:
// the description, the priority, the category together with a type, the type
// alone, and the assignee. Each saves one UpdateTicketParams with only its
// field through the holder and waits for the holder's answer: a success
// closes the dialog, a failure keeps it open with its message.

#include "core/error/failure.h"
#include "core/state/page_request.h"
#include "features/tickets/domain/ticket_entities.h"
#include "features/tickets/domain/ticket_metadata.h"
#include "features/tickets/domain/ticket_option_fetchers.h"
#include "features/tickets/domain/ticket_params.h"
#include "features/tickets/view/ticket_detail_pane.h"
#include "ui/widgets/inputs/app_edit_modal.h"

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class QWidget;

namespace zarvo {

class TenantEmployeeSearchUseCase;
class TicketChatBloc;
class TicketMetadataSource;

struct TicketEditDeps {
    std::shared_ptr<TicketChatBloc> bloc;
    std::shared_ptr<TicketMetadataSource> metadata;
    std::shared_ptr<TenantEmployeeSearchUseCase> employees;
};

struct TicketEditModal {
    using Builder = std::function<UpdateTicketParams(const QString& value)>;

    static QCoro::Task<void> text(TicketEditDeps deps, Builder build, QWidget* context, QString current, QString title);
    static QCoro::Task<void> options(TicketEditDeps deps, Builder build, QWidget* context,
                                     std::function<QCoro::Task<std::vector<TicketOptionResponse>>()> load,
                                     QString current, QString title);
    // With `withCategory` a category first, then a type of the chosen
    // category (both sent in one update); without, a type of `category`.
    static QCoro::Task<void> categoryType(TicketEditDeps deps, QString category, QWidget* context, bool withCategory,
                                          qint64 ticketId, QString title, std::optional<QString> typeValue);
    static QCoro::Task<void> assignee(TicketEditDeps deps, QWidget* context, std::optional<qint64> current,
                                      qint64 ticketId, QString title);

    // The dialogs' forms, for the modals above and for a frame of one's own.
    [[nodiscard]] static std::function<QCoro::Task<SaveOutcome>(QString)> textSave(const TicketEditDeps& deps,
                                                                                   const QWidget* context, Builder build);
    [[nodiscard]] static EditOptionsForm::Args optionsForm(const TicketEditDeps& deps, Builder build, const QWidget* context,
                                                           std::function<QCoro::Task<std::vector<TicketOptionResponse>>()> load,
                                                           const QString& current);
    // Choosing a category only remembers it in `chosen` (and closes).
    [[nodiscard]] static EditOptionsForm::Args categoryForm(const TicketEditDeps& deps, const QWidget* context,
                                                            const QString& current,
                                                            std::shared_ptr<std::optional<QString>> chosen);
    [[nodiscard]] static EditOptionsForm::Args typeForm(const TicketEditDeps& deps, const QWidget* context,
                                                        const QString& category, bool sendCategory, qint64 ticketId,
                                                        std::optional<QString> selected);
    [[nodiscard]] static EditOptionsForm::Args assigneeForm(const TicketEditDeps& deps, const QWidget* context,
                                                            std::optional<qint64> current, qint64 ticketId);
    [[nodiscard]] static std::function<QCoro::Task<std::vector<TicketOptionResponse>>()> severities(const TicketEditDeps& deps);

    // The dialog a details row opens, titled by the row's label.
    static void openFor(const TicketEditDeps& deps, TicketEditRow row, const Ticket& ticket, QWidget* context);
};

} // namespace zarvo
