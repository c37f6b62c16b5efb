/*
 * Builds the new-customer form and runs its submit, on its own in a modal or as a page of the
 * customer selection. A press on the button or a submit from the last name field validates the
 * four fields, turns the form busy and awaits the caller's callback. An error text comes back into
 * the form and leaves it open; no text closes the modal around it. When the caller supplies a
 * shared phone text, the phone field and that text follow each other in both directions.
 */
#include "features/till_catalog/view/customer_form.h"

#include "core/helpers/async.h"
#include "core/state/guarded_by.h"
#include "features/till_catalog/domain/customer_phone.h"
#include "features/till_catalog/view/catalogue_texts.h"
#include "core/error/bilingual_text.h"
#include "core/helpers/money/halalas.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_bar/bar_style.h"
#include "ui/widgets/contact_glyphs.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/color_scheme.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_bar/bar_style.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/icon_helper.h"
#include "ui/widgets/inputs/app_input.h"
#include "ui/widgets/inputs/validators.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/modal_busy_lock.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zarvo {

namespace {

// The colour is read from the context once, when the icon is made.
QWidget* fieldIcon(const StrokeIcon& icon, const QWidget* context)
{
    return new StrokeIconWidget(icon, 18, colorScheme(context).onSurfaceVariantOr(), 1.6);
}

} // namespace

// Static, so that the selection page can apply the same rule to its own field and a number
// accepted there is not refused here. Blank is tested before the format, so "   " answers
// "Required" and not the invalid number text.
std::optional<QString> PosCustomerForm::validatePhone(const QWidget* context, const std::optional<QString>& text)
{
    if (!text || text->trimmed().isEmpty()) {
        return textIn(context, CatalogueTexts::required());
    }
    if (!isSaudiMobile(*text)) {
        return textIn(context, CatalogueTexts::invalidPhone());
    }
    return std::nullopt;
}

PosCustomerForm::PosCustomerForm(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args))
{
    setObjectName(QStringLiteral("customerForm"));
    m_lock = ModalBusyLock::install(this, false);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(20, 16, 20, 16);
    root->setSpacing(12);

    const QPointer<PosCustomerForm> self(this);
    m_phone = AppInput::phone({.semanticLabel = textIn(this, CatalogueTexts::phoneNo()),
                               .titleLabel = textIn(this, CatalogueTexts::phoneNo()),
                               .prefix = fieldIcon(ContactGlyphs::chatPhone(), this),
                               .validator = Validator([self](const std::optional<QString>& text) {
                                   return validatePhone(self, text);
                               }),
                               .onChanged =
                                   [this](const QString& text) {
                                       // The pointer is empty both when the caller gave no shared
                                       // text and after that text has been destroyed; either way
                                       // the form goes on with its own field.
                                       if (m_args.phone) {
                                           m_args.phone->setText(text);
                                       }
                                   },
                               .ltrValue = true,
                               .initialText = m_args.phone ? m_args.phone->text() : QString()},
                              this);
    m_phone->setObjectName(QStringLiteral("customerPhone"));
    if (m_args.phone) {
        connect(m_args.phone, &SharedText::changed, this, [this](const QString& text) {
            // The comparison ends the loop between the two texts: typing writes the shared text,
            // its change signal arrives here, and by then the field already holds the same value.
            // Without it the field would be set again during the typing, which can move the
            // cursor.
            if (m_phone->text() != text) {
                m_phone->setText(text);
            }
        });
    }
    root->addWidget(m_phone);
    m_email = AppInput::email({.semanticLabel = textIn(this, CatalogueTexts::email()),
                               .titleLabel = textIn(this, CatalogueTexts::email()),
                               .prefix = fieldIcon(ContactGlyphs::envelope(), this),
                               .validator = Validator([arabic = isAr(this)](const std::optional<QString>& text)
                                                          -> std::optional<QString> {
                                   // Optional: only a given address is judged.
                                   if (!text || text->trimmed().isEmpty()) {
                                       // Blank counts as not given, so "  " passes.
                                       return std::nullopt;
                                   }
                                   // Judged trimmed, as submit() also sends it trimmed: spaces
                                   // around an address neither fail it nor reach the caller.
                                   return Validators::email(arabic)(text->trimmed());
                               }),
                               .ltrValue = true},
                              this);
    m_email->setObjectName(QStringLiteral("customerEmail"));
    root->addWidget(m_email);
    m_first = AppInput::text({.semanticLabel = textIn(this, CatalogueTexts::firstName()),
                              .titleLabel = textIn(this, CatalogueTexts::firstName()),
                              .prefix = fieldIcon(BarGlyphs::person(), this),
                              .validator = Validators::required(this)},
                             this);
    m_first->setObjectName(QStringLiteral("customerFirstName"));
    root->addWidget(m_first);
    m_last = AppInput::text({.semanticLabel = textIn(this, CatalogueTexts::lastName()),
                             .titleLabel = textIn(this, CatalogueTexts::lastName()),
                             .prefix = fieldIcon(BarGlyphs::person(), this),
                             .validator = Validators::required(this),
                             .onSubmitted = [this](const QString&) { submit(); }},
                            this);
    m_last->setObjectName(QStringLiteral("customerLastName"));
    root->addWidget(m_last);

    m_error = new KitLabel(QString(), TextRole::bodySmall, [](const QWidget* w) { return colorScheme(w).error; }, this);
    m_error->setObjectName(QStringLiteral("customerFormError"));
    m_error->setWordWrap(true);
    // Hidden is also the state errorText() reads as "no error", so the label's visibility and its
    // text belong together.
    m_error->hide();
    root->addWidget(m_error);
    root->addStretch(1);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(12);
    // Without a back action no button is made and m_back stays null, which is why setBusy() tests
    // it.
    if (m_args.onBack) {
        m_back = new AppActionButton({.label = textIn(this, CatalogueTexts::back()),
                                      .icon = isAr(this) ? mirrored(BarGlyphs::back()) : BarGlyphs::back(),
                                      .onTap =
                                          [this] {
                                              // A tap that arrives while the caller is working is
                                              // dropped here, whatever state the button shows.
                                              if (!m_busy && m_args.onBack) {
                                                  m_args.onBack();
                                              }
                                          },
                                      .primary = false},
                                     this);
        m_back->setObjectName(QStringLiteral("customerBack"));
        actions->addWidget(m_back, 1);
    }
    m_submit = new AppActionButton({.label = m_args.submitLabel, .onTap = [this] { submit(); }}, this);
    m_submit->setObjectName(QStringLiteral("customerSubmit"));
    actions->addWidget(m_submit, 1);
    root->addLayout(actions);
}

// isHidden() looks at the label's own flag, not at whether it is on screen, so the text is
// reported even while the form itself is not shown. After a new submit hides the label the old
// text is no longer reported.
QString PosCustomerForm::errorText() const { return m_error->isHidden() ? QString() : m_error->text(); }

// The flag, the modal's lock and the buttons change together here. Setting m_busy alone would stop
// a second submit but leave the modal closable during the request.
void PosCustomerForm::setBusy(bool busy)
{
    m_busy = busy;
    m_lock->setBusy(busy);
    m_submit->setLoading(busy);
    if (m_back) {
        m_back->setButtonEnabled(!busy);
    }
}

// Reached from the button and from the last name field alike, so the busy test here is what keeps
// one form to one running request.
void PosCustomerForm::submit()
{
    if (m_busy) {
        return;
    }
    // Every field shows its message, not only the first that fails.
    bool valid = true;
    for (AppInput* field : {m_phone, m_email, m_first, m_last}) {
        // validate() stands to the left of && on purpose: with the operands swapped, a failed
        // phone would short-circuit the rest and the other fields would not show their messages.
        valid = !field->validate().has_value() && valid;
    }
    // A form without a callback still shows its field messages but sends nothing and does not turn
    // busy.
    if (!valid || !m_args.onSubmit) {
        return;
    }
    setBusy(true);
    m_error->hide();
    // The lambda captures nothing and takes its values as parameters, because a coroutine keeps
    // its parameters in its frame, while captures would die with the temporary lambda at the first
    // suspension. The callback is copied in for the same reason.
    fireAndForget([](PosCustomerForm* self, PosCustomerSubmit onSubmit, QString phone, QString first, QString last,
                     QString email) -> QCoro::Task<void> {
        // The lines below use self without testing it, so they depend on guardedBy not resuming
        // them once the form is gone.
        const std::optional<QString> answer = co_await guardedBy(self, onSubmit(phone, first, last, email));
        // Busy ends before the close further down, since the lock holds the modal shut while it is
        // set. After an error it also gives the cashier the buttons back.
        self->setBusy(false);
        if (answer) {
            self->m_error->setText(*answer);
            self->m_error->show();
            co_return;
        }
        AppModal::close(self, true);
    }(this, m_args.onSubmit, normalizePhoneInput(m_phone->text()), m_first->text().trimmed(), m_last->text().trimmed(),
                                                  m_email->text().trimmed()));
}

// The form gets neither a shared phone text nor a back action here, so its number is its own and
// the submit button stands alone. The modal's result is dropped; the caller learns of success
// through its own callback.
QCoro::Task<void> PosAddCustomerModal(QWidget* context, PosCustomerSubmit onSubmit)
{
    auto* form = new PosCustomerForm({.submitLabel = textIn(context, CatalogueTexts::add()), .onSubmit = std::move(onSubmit)});
    AdaptiveModalOptions options;
    options.title = textIn(context, CatalogueTexts::addCustomer());
    options.headerSubtitle = textIn(context, CatalogueTexts::fillCustomerInformation());
    options.headerDivider = true;
    options.desktop = ModalShape::dialog;
    options.maxWidth = 480;
    co_await AppModal::adaptive<bool>(context, form, std::move(options));
}

} // namespace zarvo
