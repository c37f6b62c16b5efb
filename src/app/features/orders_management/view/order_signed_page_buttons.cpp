/*
 * Opens web pages of the back-end in the system browser and reports a failed fetch as a toast.
 * signedPageButton builds the button and its tap handler; the handler starts openSignedPage, which
 * fetches the address, ends the busy mark through a callback and launches the browser. When the
 * payment page was handed over, a one-shot event filter on the window reloads the orders on the
 * next activation. The button can be destroyed while the address is on its way, so the handler and
 * the coroutine hold it through QPointers.
 */
#include "features/orders_management/view/order_signed_page_buttons.h"

#include "core/error/failure.h"
#include "core/error/rest_client_exception.h"
#include "core/helpers/async.h"
#include "features/orders_management/view/order_glyphs.h"
#include "features/orders_management/view/orders_texts.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_bar/bar_style.h"
#include "ui/widgets/app_flash.h"

#include <QEvent>

namespace zarvo {

namespace {

QString pageTitle(const QWidget* context, SignedPage page)
{
    return page == SignedPage::collectPayment ? textIn(context, OrdersTexts::collectPayment())
                                              : textIn(context, OrdersTexts::locationItems());
}

// Reloads the active tab the next time the window is activated, then goes.
// One per window: pages handed over twice before staff come back reload once.
class ReloadOnReturn final : public QObject {
public:
    static void arm(QWidget* window, std::shared_ptr<OrdersBloc> bloc)
    {
        // The pending reload is found by name among the window's direct children, so arming twice
        // keeps the first object and its bloc.
        if (!window->findChild<ReloadOnReturn*>(kName, Qt::FindDirectChildrenOnly)) {
            new ReloadOnReturn(window, std::move(bloc));
        }
    }

private:
    static inline const QString kName = QStringLiteral("ordersReloadOnReturn");
    ReloadOnReturn(QWidget* window, std::shared_ptr<OrdersBloc> bloc) : QObject(window), m_bloc(std::move(bloc))
    {
        setObjectName(kName);
        // The window is both parent and watched object, so an unused reload is deleted together
        // with it.
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate) {
            OrdersEvents::LoadTab load;
            load.refresh = true;
            m_bloc->add(load);
            watched->removeEventFilter(this);
            // deleteLater leaves the object among the window's children until the event loop runs
            // again. Without clearing the name, an arm() in that gap would find this spent object
            // and set up no new reload.
            setObjectName(QString());
            deleteLater();
        }
        return false;
    }

private:
    std::shared_ptr<OrdersBloc> m_bloc;
};

// Fetches the page's address and hands it to the browser; `done` ends the busy mark.
QCoro::Task<void> openSignedPage(QPointer<QWidget> button, OrdersViewContext view, SignedPage page,
                                 std::function<void()> done)
{
    // The caller must have checked that this function is set. The view is taken by value, so it
    // lives in the coroutine's frame across the wait.
    const auto& fetch = page == SignedPage::collectPayment ? view.services->collectMoneyUrl : view.services->locationItemsUrl;
    const Result<QUrl> answer = co_await fetch();
    if (!button) {
        co_return; // the page went meanwhile: no browser, no toast
    }
    // Comes before the answer is looked at, so the button is free again whichever branch follows.
    done();
    if (answer.isFailure()) {
        showSignedPageFailure(button, answer.failure(), page);
        co_return;
    }
    const QUrl& url = answer.value();
    // An empty or relative address such as "/pay" has no host; it is reported as an error instead
    // of being handed to the browser.
    if (url.host().isEmpty()) {
        AppFlash::show(button, {.status = AppFlashStatus::error,
                                .title = pageTitle(button, page),
                                .message = textIn(button, OrdersTexts::somethingWentWrong())});
        co_return;
    }
    const bool handed = view.services->launchHttpsUrl && view.services->launchHttpsUrl(url);
    if (handed && page == SignedPage::collectPayment && view.bloc) {
        ReloadOnReturn::arm(button->window(), view.bloc);
    }
}

} // namespace

void showSignedPageFailure(QWidget* context, const Failure& failure, SignedPage page)
{
    // A failure without an HTTP status reads as 0 and so reaches the last branch, which shows the
    // failure's own message.
    const int status = failure.exception().statusCode().value_or(0);
    if (status == 401) {
        return; // the session's own handling signs the user out
    }
    AppFlash::Args args{.status = AppFlashStatus::error, .title = pageTitle(context, page)};
    if (status == 429) {
        args.message = textIn(context, OrdersTexts::tooManyTries());
    } else if (status == 404) {
        args.status = AppFlashStatus::info;
        args.message = textIn(context, OrdersTexts::pageNotAvailable());
    } else {
        // Trimmed first, so a message made of spaces counts as empty and gets the general text.
        args.message = failure.messageFor(zarvo::locale(context)).trimmed();
        if (args.message.isEmpty()) {
            args.message = textIn(context, OrdersTexts::somethingWentWrong());
        }
    }
    AppFlash::show(context, std::move(args));
}

QWidget* signedPageButton(const OrdersViewContext& view, SignedPage page, bool compact, QWidget* parent)
{
    const bool collect = page == SignedPage::collectPayment;
    const QString name = collect ? textIn(parent, OrdersTexts::collectPayment())
                                 : textIn(parent, OrdersTexts::manageLocationItems());
    const StrokeIcon icon = orderGlyph(collect ? QStringLiteral("receipt") : QStringLiteral("parcel"));
    // Busy while the address is on its way: a second tap does nothing.
    auto busy = std::make_shared<bool>(false);
    // The widget needs its handler when it is built, and the handler needs the finished widget.
    // This shared, still empty function breaks the circle and is filled in below.
    auto tap = std::make_shared<std::function<void()>>();
    QWidget* made = nullptr;
    // Stays null in the compact form, which has no spinner; there the busy flag alone stops a
    // second tap.
    AppActionButton* labelled = nullptr;
    if (compact) {
        made = new AppBarIconButton({.icon = icon,
                                     .onTap = [tap] { (*tap)(); },
                                     .semanticLabel = name,
                                     .tooltip = name,
                                     .shape = BarControlShape::circle},
                                    parent);
    } else {
        AppButtonStyles::SecondaryArgs style;
        style.compact = true;
        labelled = new AppActionButton({.label = collect ? name : textIn(parent, OrdersTexts::locationItemsShort()),
                                        .icon = icon,
                                        .onTap = [tap] { (*tap)(); },
                                        .primary = false,
                                        .style = AppButtonStyles::secondaryOf(style)},
                                       parent);
        labelled->setToolTip(name);
        made = labelled;
    }
    made->setObjectName(collect ? QStringLiteral("collectPaymentButton") : QStringLiteral("locationItemsButton"));
    made->setAccessibleName(name);
    const QPointer<QWidget> self(made);
    const QPointer<AppActionButton> spinner(labelled);
    *tap = [self, spinner, busy, view, page] {
        const auto& fetch = page == SignedPage::collectPayment ? view.services->collectMoneyUrl
                                                               : view.services->locationItemsUrl;
        if (!self || *busy) {
            return;
        }
        if (!fetch) {
            showUnavailable(self);
            return;
        }
        *busy = true;
        // Flag and spinner go on before the fetch starts: a QCoro task runs at once up to its
        // first real wait, so an answer that is ready immediately may end the busy mark before
        // fireAndForget returns.
        if (spinner) {
            spinner->setLoading(true);
        }
        fireAndForget(openSignedPage(self, view, page, [spinner, busy] {
            *busy = false;
            if (spinner) {
                spinner->setLoading(false);
            }
        }));
    };
    return made;
}

} // namespace zarvo
