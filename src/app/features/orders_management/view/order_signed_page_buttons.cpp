#include "features/orders_management/view/order_signed_page_buttons.h"

#include "core/error/failure.h"
#include "core/error/rest_client_exception.h"
#include "core/helpers/async.h"
#include "features/orders_management/view/order_glyphs.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_flash.h"

#include <QEvent>

namespace zarvo {

namespace {

QString pageTitle(const QWidget* context, SignedPage page)
{
    return page == SignedPage::collectPayment ? bilingualText(context, "Collect Payment", "تحصيل الدفع")
                                              : bilingualText(context, "Location items", "منتجات الموقع");
}

// Reloads the active tab the next time the window is activated, then goes.
class ReloadOnReturn final : public QObject {
public:
    ReloadOnReturn(QWidget* window, std::shared_ptr<OrdersBloc> bloc) : QObject(window), m_bloc(std::move(bloc))
    {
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
            deleteLater();
        }
        return false;
    }

private:
    std::shared_ptr<OrdersBloc> m_bloc;
};

QCoro::Task<void> openSignedPage(QPointer<AppActionButton> button, OrdersViewContext view, SignedPage page)
{
    const auto& fetch = page == SignedPage::collectPayment ? view.services->collectMoneyUrl : view.services->locationItemsUrl;
    const Result<QUrl> answer = co_await fetch();
    if (!button) {
        co_return; // the page went meanwhile: no browser, no toast
    }
    button->setLoading(false);
    if (answer.isFailure()) {
        showSignedPageFailure(button, answer.failure(), page);
        co_return;
    }
    const QUrl& url = answer.value();
    if (url.host().isEmpty()) {
        AppFlash::show(button, {.status = AppFlashStatus::error,
                                .title = pageTitle(button, page),
                                .message = bilingualText(button, "Something went wrong!", "حدث خطأ ما !")});
        co_return;
    }
    const bool handed = view.services->launchHttpsUrl && view.services->launchHttpsUrl(url);
    if (handed && page == SignedPage::collectPayment && view.bloc) {
        new ReloadOnReturn(button->window(), view.bloc);
    }
}

} // namespace

void showSignedPageFailure(QWidget* context, const Failure& failure, SignedPage page)
{
    const int status = failure.exception().statusCode().value_or(0);
    if (status == 401) {
        return; // the session's own handling signs the user out
    }
    AppFlash::Args args{.status = AppFlashStatus::error, .title = pageTitle(context, page)};
    if (status == 429) {
        args.message = bilingualText(context, "Too many tries. Try again in a minute.", "محاولات كثيرة. حاول مرة أخرى بعد دقيقة.");
    } else if (status == 404) {
        args.status = AppFlashStatus::info;
        args.message = bilingualText(context, "This page isn't available yet. Try again later.", "هذه الصفحة غير متاحة بعد. حاول لاحقًا.");
    } else {
        args.message = failure.messageFor(zarvo::locale(context)).trimmed();
        if (args.message.isEmpty()) {
            args.message = bilingualText(context, "Something went wrong!", "حدث خطأ ما !");
        }
    }
    AppFlash::show(context, std::move(args));
}

AppActionButton* signedPageButton(const OrdersViewContext& view, SignedPage page, bool compact, QWidget* parent)
{
    const bool collect = page == SignedPage::collectPayment;
    const QString name = collect ? bilingualText(parent, "Collect Payment", "تحصيل الدفع")
                                 : bilingualText(parent, "Manage location items", "إدارة منتجات الموقع");
    AppButtonStyles::SecondaryArgs style;
    style.compact = true;
    AppActionButton::Args args{.label = collect || compact ? name : bilingualText(parent, "Items", "المنتجات"),
                               .icon = orderGlyph(collect ? QStringLiteral("receipt") : QStringLiteral("parcel")),
                               .primary = false,
                               .style = AppButtonStyles::secondaryOf(style)};
    AppActionButton* button = compact ? AppActionButton::icon(args, parent) : new AppActionButton(args, parent);
    button->setObjectName(collect ? QStringLiteral("collectPaymentButton") : QStringLiteral("locationItemsButton"));
    button->setAccessibleName(name);
    button->setToolTip(name);
    const QPointer<AppActionButton> self(button);
    button->setOnTap([self, view, page] {
        const auto& fetch = page == SignedPage::collectPayment ? view.services->collectMoneyUrl
                                                               : view.services->locationItemsUrl;
        if (!self || self->args().loading) {
            return;
        }
        if (!fetch) {
            showUnavailable(self);
            return;
        }
        self->setLoading(true);
        fireAndForget(openSignedPage(self, view, page));
    });
    return button;
}

} // namespace zarvo
