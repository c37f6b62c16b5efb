/*
 * Holds an e-mail box and a phone view in one stack and swaps them by what is typed. The e-mail
 * box's text changes drive the way to phone mode, the shared phone controller's changes the way
 * back. Each switch updates the mode flag, the visible page, the focus proxy and the focus before
 * the owner hears of it through onModeChanged.
 */
#include "ui/widgets/inputs/identifier_input_field.h"

#include "ui/extensions/context_extension.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/inputs/app_input.h"
#include "ui/widgets/inputs/phone_field_view.h"

#include <QStackedLayout>

namespace zarvo {

// m_controller is read from m_args after the move, which relies on m_args being declared before
// it.
IdentifierInputField::IdentifierInputField(Args args, QWidget* parent)
    : QWidget(parent), m_args(std::move(args)), m_controller(m_args.phoneController)
{
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    const bool ar = isAr(this);
    AppInputArgs email;
    email.semanticLabel = ar ? QStringLiteral("البريد الإلكتروني أو رقم الجوال") : QStringLiteral("Email or Phone number");
    email.hint = ar ? QStringLiteral("أدخل بريدك الإلكتروني أو رقم الجوال") : QStringLiteral("Enter your email or Phone number");
    email.initialText = m_args.initialEmail;
    email.onSubmitted = [this](const QString&) {
        if (m_args.onSubmitted) {
            m_args.onSubmitted();
        }
    };
    m_email = AppInput::email(std::move(email), this);
    m_phone = new PhoneFieldView({m_controller, [this] {
                                      if (m_args.onSubmitted) {
                                          m_args.onSubmitted();
                                      }
                                  }},
                                 this);
    // The e-mail box's words follow the window's language.
    watchScopes(this, [this](int kinds) {
        if (kinds & ScopeChangedEvent::locale) {
            m_email->setWords(bilingualText(this, "Email or Phone number", "البريد الإلكتروني أو رقم الجوال"),
                              bilingualText(this, "Enter your email or Phone number", "أدخل بريدك الإلكتروني أو رقم الجوال"));
        }
    });
    m_stack->addWidget(m_email);
    m_stack->addWidget(m_phone);
    // Starts as a phone field only when there is no initial e-mail and the controller already
    // holds a number.
    m_phoneMode = m_email->text().isEmpty() && m_controller && !m_controller->isEmpty();
    m_stack->setCurrentWidget(m_phoneMode ? static_cast<QWidget*>(m_phone) : m_email);
    // Connected after the initial text is in place, so a first e-mail that begins with a digit
    // does not switch the field.
    connect(m_email->lineEdit(), &QLineEdit::textChanged, this, &IdentifierInputField::onEmailChanged);
    if (m_controller) {
        connect(m_controller, &PhoneController::changed, this, &IdentifierInputField::onPhoneChanged);
    }
    setFocusProxy(m_phoneMode ? static_cast<QWidget*>(m_phone) : m_email);
}

QString IdentifierInputField::emailText() const { return m_email->text(); }

void IdentifierInputField::onEmailChanged(const QString& text)
{
    // Without a controller, or once the caller has destroyed it, the field stays an e-mail box.
    // The empty check also keeps at(0) below within range.
    if (m_phoneMode || text.isEmpty() || !m_controller) {
        return;
    }
    // Arabic-Indic digits count as digits here too.
    const QChar first = westernDigits(text.left(1)).at(0);
    if (!(first.unicode() >= u'0' && first.unicode() <= u'9') && first != u'+') {
        return;
    }
    // Read before the page changes, because hiding the e-mail page takes the focus from its
    // editor.
    const bool hadFocus = m_email->editor()->hasFocus();
    m_phoneMode = true;
    // The whole text goes over, not just the first character, so a pasted number arrives complete.
    m_controller->setNationalNumber(text);
    m_stack->setCurrentWidget(m_phone);
    setFocusProxy(m_phone);
    // Focus moves within the keystroke, so the next key lands in the number.
    if (hadFocus || !m_phone->numberEdit()->hasFocus()) {
        m_phone->numberEdit()->setFocus(Qt::OtherFocusReason);
    }
    // The cursor goes behind the carried text with nothing selected, so the next key appends.
    m_phone->numberEdit()->end(false);
    if (m_args.onModeChanged) {
        m_args.onModeChanged(IdentifierType::phone);
    }
}

void IdentifierInputField::onPhoneChanged()
{
    // Editing within a number changes nothing here; only an emptied controller in phone mode leads
    // back to e-mail.
    if (!m_phoneMode || !m_controller || !m_controller->isEmpty()) {
        return;
    }
    m_phoneMode = false;
    m_stack->setCurrentWidget(m_email);
    setFocusProxy(m_email);
    if (!m_email->editor()->hasFocus()) {
        m_email->editor()->setFocus(Qt::OtherFocusReason);
    }
    if (m_args.onModeChanged) {
        m_args.onModeChanged(IdentifierType::email);
    }
}

} // namespace zarvo
