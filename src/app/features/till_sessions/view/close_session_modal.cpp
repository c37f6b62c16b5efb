/*
 * Opens the sheet that ends a till session and ties its parts together. show() awaits the opening
 * figures from the flow, presets the shared draft, then hands both pages to one route: the summary
 * page reads a CloseSessionFigures object and writes the draft, and the PIN page reads the draft
 * back. When the back-end did not answer, a background refresh later puts its figures into that
 * same object. The route and its refresh are kept in function-local statics so that callers can
 * ask for them.
 */
#include "features/till_sessions/view/close_session_modal.h"

#include "core/state/guarded_by.h"
#include "features/till_sessions/application/close_session_summary_refresh.h"
#include "features/till_sessions/view/close_session_pin_page.h"
#include "features/till_sessions/view/close_session_summary_page.h"
#include "ui/layout/window_size.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/modal_host.h"

#include <QPointer>

namespace zarvo {

namespace {

// A QPointer, so it reads null by itself once the route is deleted; nothing here has to clear it.
QPointer<ModalRoute>& sheet()
{
    static QPointer<ModalRoute> open;
    return open;
}

std::shared_ptr<CloseSessionSummaryRefresh>& refresh()
{
    static std::shared_ptr<CloseSessionSummaryRefresh> open;
    return open;
}

} // namespace

void CloseSessionDraft::setClosingCash(Halalas cash)
{
    if (cash != m_closingCash) {
        m_closingCash = cash;
        Q_EMIT changed();
    }
}

void CloseSessionDraft::setReason(QString reason)
{
    if (reason != m_reason) {
        m_reason = std::move(reason);
        Q_EMIT changed();
    }
}

CloseSessionDraft& CloseSessionModal::draft()
{
    static CloseSessionDraft shared;
    return shared;
}

ModalRoute* CloseSessionModal::openSheet() { return sheet().data(); }

std::shared_ptr<CloseSessionSummaryRefresh> CloseSessionModal::openRefresh() { return refresh(); }

QCoro::Task<void> CloseSessionModal::show(std::shared_ptr<PosSessionGateBloc> gate, QWidget* context,
                                          CloseSessionServices services)
{
    // The widget can be destroyed while the coroutine waits for the figures, so it is held through
    // a QPointer and tested again before the sheet is opened on it.
    QPointer<QWidget> caller = context;
    const std::shared_ptr<CloseSessionFlow> flow = services.flow;
    if (!flow) {
        co_return;
    }
    // Nothing is shown without an open session; a database failure reaches
    // the caller.
    const std::optional<CloseSessionOpening> opening = co_await flow->open();
    if (!opening) {
        co_return;
    }
    CloseSessionDraft& shared = draft();
    // Presetting the expected cash makes the sheet open without a difference; clearing the note
    // keeps the last close's reason out of this one.
    shared.setClosingCash(opening->figures.expectedCash());
    shared.setReason(QString());
    if (!caller) {
        co_return;
    }

    auto figures = std::make_shared<CloseSessionFigures>(opening->figures);
    std::shared_ptr<CloseSessionSummaryRefresh> summaryRefresh;
    if (!opening->backendAnswered) {
        const CloseSessionLocalFigures local = opening->local;
        // Weak, so a late summary does not keep the figures alive: once the sheet's owners let go
        // of them, the answer is dropped.
        std::weak_ptr<CloseSessionFigures> weakFigures = figures;
        summaryRefresh = std::make_shared<CloseSessionSummaryRefresh>(flow->summaryFetch(), [weakFigures, local](const Json& summary) {
            if (const auto target = weakFigures.lock()) {
                target->set(closeSessionDataFrom(summary, local));
            }
        });
        summaryRefresh->start(services.connectivity, flow->blockingCount(local.sessionId));
    }

    CloseSessionSummaryPage::Inputs inputs;
    inputs.figures = figures;
    inputs.heldSaleCount = flow->heldSaleCount();
    inputs.blockingCount = flow->watchBlockingCount(opening->local.sessionId);
    inputs.refusedSales = flow->refusedSales();
    inputs.xReportPdf = services.xReportPdf;
    inputs.print = services.print;
    inputs.refusalNotice = services.refusalNotice;
    const std::function<void()> goToLanding = services.goToLanding;
    // Inputs are captured by value because this coroutine's locals may be gone when pages are
    // built; the draft can be taken by reference because it is a static.
    const ModalPagesBuilder pages = [inputs, gate, goToLanding, &shared](QWidget*) {
        auto* summary = new CloseSessionSummaryPage(inputs, shared);
        auto* pin = new CloseSessionPinPage(gate, shared, goToLanding);
        pin->followSummary(summary);
        return QList<QWidget*>{summary, pin};
    };
    PagedModalOptions options;
    options.barrierDismissible = false;
    options.showDragHandle = false;
    options.modalTypeBuilder = [](QWidget* c) {
        // The dialog from 920 wide, 560 (680 on a wide window); below it the sheet.
        return mediaSize(c).width() >= kDialogFrom ? PagedModalType::standardDialog(AppPagedDialogType{560, 680})
                                                   : PagedModalType::bottomSheet();
    };
    ModalRoute* route = AppModal::openPagedRaw(caller, pages, std::move(options));
    sheet() = route;
    refresh() = summaryRefresh;
    // However the sheet goes, its refresh stops with it.
    QObject::connect(route, &ModalRoute::closed, route, [summaryRefresh, figures] {
        if (summaryRefresh) {
            summaryRefresh->stop();
        }
        // A later sheet may already have stored its own refresh here, so the slot is emptied just
        // when it still holds this sheet's.
        if (refresh() == summaryRefresh) {
            refresh().reset();
        }
    });
    co_return;
}

} // namespace zarvo
