/*
 * Runs an action at once for a user who already counts as an administrator, and asks for e-mail
 * and password first otherwise. The form sends events to the shared AdminSessionBloc and learns
 * the outcome from its state changes, not from a return value. When the elevation becomes active,
 * the form closes its dialog and runs the callback; closed without one, it reports the attempt as
 * abandoned. The flags m_consumed and m_abandoned keep these two endings apart, so a form reaches
 * one of them, once.
 */
#include "features/admin/view/admin_access_guard.h"

#include "core/app_session/application/app_session_bloc.h"
#include "core/helpers/async.h"
#include "features/admin/application/admin_session_bloc.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/inputs/app_input.h"
#include "ui/widgets/inputs/field_frame.h"
#include "ui/widgets/modal_host.h"
#include "ui/widgets/zarvo_banner.h"

#include <QBoxLayout>
#include <QLineEdit>

namespace zarvo {

AdminCredentialsContent::AdminCredentialsContent(std::shared_ptr<AdminSessionBloc> admin,
                                                 std::function<void()> onElevated, QWidget* parent)
    : QWidget(parent), m_admin(std::move(admin)), m_onElevated(std::move(onElevated))
{
    setObjectName(QStringLiteral("AdminCredentialsContent"));
    // Read before this form sends anything: abandon() hands the value back with its event, and
    // onState() uses it to tell an elevation gained here from one that was already running.
    m_hadPriorElevation = m_admin && m_admin->state().isActive();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const QString emailText = bilingualText(this, "Enter your email", "أدخل بريدك الإلكتروني");
    column->addWidget(new FieldTitle(emailText, true));
    AppInputArgs email;
    email.semanticLabel = emailText;
    email.label = emailText;
    email.hint = emailText;
    email.autofocus = true;
    email.onChanged = [this](const QString&) { onEdited(); };
    // m_password is still null when this callback is made. It is read only when the field is
    // submitted, after the constructor has filled it.
    email.onSubmitted = [this](const QString&) { m_password->lineEdit()->setFocus(); };
    m_email = AppInput::email(std::move(email));
    m_email->setObjectName(QStringLiteral("adminEmail"));
    column->addWidget(m_email);
    column->addSpacing(8);
    column->addWidget(new FieldTitle(bilingualText(this, "Password", "كلمة المرور"), true));
    AppInputArgs password;
    password.semanticLabel = bilingualText(this, "Password", "كلمة المرور");
    password.label = bilingualText(this, "Password", "كلمة المرور");
    password.hint = bilingualText(this, "Enter your password", "أدخل كلمة المرور");
    password.onChanged = [this](const QString&) { onEdited(); };
    password.onSubmitted = [this](const QString&) { submit(); };
    m_password = AppInput::password(std::move(password));
    m_password->setObjectName(QStringLiteral("adminPassword"));
    column->addWidget(m_password);
    // Keeps a place for the banner between the password and the button. refresh() hides the whole
    // slot when there is no message, so its 12 px top margin leaves no gap.
    m_bannerSlot = new QWidget;
    auto* slot = new QVBoxLayout(m_bannerSlot);
    slot->setContentsMargins(0, 12, 0, 0);
    column->addWidget(m_bannerSlot);
    column->addSpacing(8);
    m_submit = new AppActionButton({.label = bilingualText(this, "Submit", "إرسال"), .onTap = [this] { submit(); }});
    m_submit->setObjectName(QStringLiteral("adminSubmit"));
    column->addWidget(m_submit);
    setTabOrder(m_email, m_password);
    setTabOrder(m_password, m_submit);
    if (m_admin) {
        // With this form as the receiver, Qt drops the connection when the form is destroyed,
        // although the shared bloc may live on.
        connect(m_admin.get(), &BlocBase::stateChanged, this, &AdminCredentialsContent::onState);
    }
    // Must stay last, since it touches both inputs, the button and the slot.
    refresh();
}

AdminCredentialsContent::~AdminCredentialsContent() { abandon(); }

void AdminCredentialsContent::abandon()
{
    // Closed without an elevation: the attempt ends (an answer still on its
    // way elevates nothing), and an elevation from before continues.
    if (!m_consumed && !m_abandoned && m_admin) {
        // Set before the event goes out, so a state change that follows finds the form finished
        // and onState() ignores it.
        m_abandoned = true;
        m_admin->add(AdminSessionEvents::ElevationAbandoned{m_hadPriorElevation});
    }
}

// Tests the raw text: a few spaces count as input here, and it is left to validate() in submit()
// to judge the address.
bool AdminCredentialsContent::canSubmit() const { return !m_email->text().isEmpty() && !m_password->text().isEmpty(); }

void AdminCredentialsContent::submit()
{
    // Submitting the password field gets here without passing the button, so its disabled state is
    // not enough and the same conditions are checked again.
    if (!m_admin || !canSubmit() || m_admin->state().kind == AdminSessionState::Kind::authenticating || m_consumed) {
        return;
    }
    // A result from validate() means the address was refused; nothing is sent and the form stays
    // editable.
    if (m_email->validate()) {
        return;
    }
    m_admin->add(AdminSessionEvents::LoginRequested{LoginParams{m_email->text().trimmed(), IdentifierType::email,
                                                                m_password->text()}});
    // The holder takes it on its own turn: until then this form is busy too.
    m_submit->setLoading(true);
    // The mark lets refresh() keep the button busy in the gap before the state reads
    // authenticating. Without it, an edit in that gap would enable the button and allow a second
    // request.
    m_submit->setProperty("sent", true);
}

void AdminCredentialsContent::onEdited()
{
    // The first edit after a refusal acknowledges it, so the old message does not stay beside new
    // input. In the other states an edit only refreshes the button.
    if (m_admin && m_admin->state().kind == AdminSessionState::Kind::failed) {
        m_admin->add(AdminSessionEvents::FailureAcknowledged{});
    }
    refresh();
}

void AdminCredentialsContent::onState()
{
    if (m_consumed || m_abandoned) {
        return;
    }
    if (ModalRoute* route = ModalRoute::of(this); route && route->isClosing()) {
        // The user closed the dialog while the sign-in ran: whatever it
        // answers runs nothing.
        abandon();
        return;
    }
    // An elevation from before the dialog opened does not count as this form's success, so it
    // neither closes the dialog nor runs the callback.
    if (m_admin->state().isActive() && !m_hadPriorElevation) {
        // Set before the route closes: the abandon() calls that follow from the closing dialog and
        // from the destructor then do nothing, and the new elevation is kept.
        m_consumed = true;
        // Close this dialog, not whatever is on top.
        if (ModalRoute* route = ModalRoute::of(this)) {
            route->close();
        }
        if (m_onElevated) {
            m_onElevated();
        }
        return;
    }
    // An idle state can still arrive between the request and authenticating, for example after a
    // failure was acknowledged, so it leaves the mark in place. Any other kind shows that the
    // request was taken.
    if (m_admin->state().kind != AdminSessionState::Kind::idle) {
        m_submit->setProperty("sent", false);
    }
    refresh();
}

void AdminCredentialsContent::refresh()
{
    const AdminSessionState state = m_admin ? m_admin->state() : AdminSessionState::idle();
    const bool busy = state.kind == AdminSessionState::Kind::authenticating || m_submit->property("sent").toBool();
    m_submit->setLoading(busy);
    m_submit->setButtonEnabled(canSubmit() && !busy);
    QString message;
    if (state.kind == AdminSessionState::Kind::failed && state.failure) {
        message = state.failure->messageFor(zarvo::locale(this));
    }
    // The banner is replaced only when its text changes; the same message keeps the same widget.
    // An empty message also differs from a shown one, so the banner is deleted, m_banner reads
    // null and the slot is hidden below.
    if (m_banner && m_banner->property("message").toString() != message) {
        delete m_banner;
    }
    if (!m_banner && !message.isEmpty()) {
        m_banner = new ZarvoErrorBanner(message);
        m_banner->setObjectName(QStringLiteral("adminError"));
        m_banner->setProperty("message", message);
        m_bannerSlot->layout()->addWidget(m_banner);
    }
    m_bannerSlot->setVisible(m_banner != nullptr);
}

QCoro::Task<void> showAdminCredentialsModal(QWidget* context, std::shared_ptr<AdminSessionBloc> admin,
                                            std::function<void()> onElevated)
{
    auto* content = new AdminCredentialsContent(std::move(admin), std::move(onElevated));
    // The dialog may have deleted the form by the time the coroutine resumes, so the pointer has
    // to notice that.
    const QPointer<AdminCredentialsContent> live(content);
    AdaptiveModalOptions options;
    options.desktop = ModalShape::dialog;
    options.title = bilingualText(context, "Admin Credentials", "بيانات حساب المسؤول");
    options.titleHighlightWords = 1;
    options.maxWidth = 440;
    co_await AppModal::adaptive(context, content, std::move(options));
    // The dialog's close has begun (its motion may still run): an attempt it
    // did not turn into an elevation ends now, not when it is deleted.
    if (live) {
        live->abandon();
    }
}

AdminAccessGuard::AdminAccessGuard(std::shared_ptr<AdminSessionBloc> admin, std::shared_ptr<AppSessionBloc> session)
    : m_admin(std::move(admin)), m_session(std::move(session))
{
}

bool AdminAccessGuard::isElevated() const
{
    // Either source is enough: a session that is itself an administrator's, or an active
    // elevation. A missing bloc or snapshot counts as no.
    const AppSessionSnapshot* snapshot = m_session ? m_session->state().snapshot.get() : nullptr;
    return (snapshot && snapshot->isAdminBySession()) || (m_admin && m_admin->state().isActive());
}

void AdminAccessGuard::elevatedThen(QObject* context, std::function<void()> action)
{
    // Already elevated: the action runs before this call returns, with no dialog.
    if (isElevated()) {
        action();
        return;
    }
    auto* widget = qobject_cast<QWidget*>(context);
    // A dialog needs a widget to open from, so with any other context the action is dropped.
    if (!widget) {
        return;
    }
    // The action usually belongs to the page behind the dialog, and that page can go away while
    // the user types. The pointer is checked when the elevation arrives, not when the dialog
    // opens.
    const QPointer<QWidget> live(widget);
    std::shared_ptr<AdminSessionBloc> admin = m_admin;
    fireAndForget(showAdminCredentialsModal(widget, admin, [live, admin, action = std::move(action)] {
        // The page that asked is gone: nothing to run, and the elevation ends.
        if (!live) {
            admin->add(AdminSessionEvents::EndRequested{});
            return;
        }
        action();
    }));
}

QString adminSettingsEntryTitle(const QWidget* context)
{
    return bilingualText(context, "Admin settings", "إعدادات المسؤول");
}

} // namespace zarvo
