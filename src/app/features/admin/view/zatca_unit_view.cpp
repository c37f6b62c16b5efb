/*
 * Draws a device's ZATCA registration twice, as a row in the settings and as the body of a dialog,
 * both from the state of one shared cubit. Neither view edits its widgets in place: a state or
 * language change queues a rebuild that deletes the old content and creates it again from a fresh
 * copy of the state. Pressing the row opens the dialog, which starts a refresh of the cubit.
 * Buttons that change the unit end in registerNow, some after a confirmation, and it starts the
 * cubit's next step through the elevated runner. When the cubit closes, the dialog closes with it.
 */
#include "features/admin/view/zatca_unit_view.h"

#include "core/helpers/async.h"
#include "core/helpers/clock.h"
#include "core/state/guarded_by.h"
#include "core/zatca/unit/zatca_labels.h"
#include "core/zatca/unit/zatca_unit_cubit.h"
#include "ui/common/date_helpers.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/app_colors.h"
#include "ui/layout/page_color_scope.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_loaders.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_pill.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/dialogs/app_confirm_modal.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/modal_host.h"
#include "ui/widgets/settings/setting_row.h"
#include "ui/widgets/stepper/app_stepper.h"
#include "ui/widgets/zarvo_banner.h"

#include <QBoxLayout>
#include <QPainter>
#include <QTimer>

namespace zarvo {

namespace {

QString unitViewText(const QWidget* w, const char* en, const char* ar) { return bilingualText(w, en, ar); }

StrokeIcon unitGlyph(const char* name, std::initializer_list<const char*> paths)
{
    StrokeIcon icon;
    icon.name = QString::fromLatin1(name);
    for (const char* path : paths) {
        icon.pathData << QString::fromLatin1(path);
    }
    return icon;
}

StrokeIcon invoiceGlyph() { return unitGlyph("invoice", {"M6 3h12v18l-3-2-3 2-3-2-3 2z", "M9 8h6", "M9 12h6", "M9 16h3"}); }
// Icons for the five steps of the renewal timeline, counted from 0. Step 4 has no case of its own
// and takes the default.
StrokeIcon stepGlyph(int index)
{
    switch (index) {
    case 0: return unitGlyph("request", {"M5 4h10l4 4v12H5z", "M9 13h6", "M12 10v6"});
    case 1: return unitGlyph("code", {"M4 8h16v8H4z", "M8 12h.01", "M12 12h.01", "M16 12h.01"});
    case 2: return unitGlyph("upload", {"M12 16V5", "M8 9l4-4 4 4", "M5 19h14"});
    case 3: return unitGlyph("checks", {"M12 3l7 3v5c0 5-3 8.5-7 10c-4-1.5-7-5-7-10V6z", "M9 12l2 2 4-4"});
    default: return unitGlyph("done", {"M12 3a9 9 0 1 0 0 18a9 9 0 1 0 0-18z", "M8 12l3 3 5-6"});
    }
}

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// a tone is added. The return after it covers a value outside the enumerators.
AppPillTone pillTone(ZatcaTone tone)
{
    switch (tone) {
    case ZatcaTone::success: return AppPillTone::success;
    case ZatcaTone::warning: return AppPillTone::warning;
    case ZatcaTone::danger: return AppPillTone::danger;
    case ZatcaTone::info: return AppPillTone::info;
    case ZatcaTone::neutral: return AppPillTone::neutral;
    }
    return AppPillTone::neutral;
}

// The colour is given as a function of the widget, not as a fixed value, so it is looked up in the
// scheme of the widget passed in. The label has no parent until a layout takes it.
KitLabel* muted(const QString& text, TextRole role = TextRole::bodySmall)
{
    auto* label = new KitLabel(text, role, [](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); });
    label->setWordWrap(true);
    return label;
}

// A thin bar filled to `fraction`.
class ExpiryBar : public QWidget {
public:
    // Expects a fraction from 0 to 1, since paintEvent multiplies it straight into the width.
    ExpiryBar(double fraction, ZatcaTone tone) : m_fraction(fraction), m_tone(tone)
    {
        setObjectName(QStringLiteral("zatcaExpiryBar"));
        setFixedHeight(4);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    // Paints the whole track first and the filled part over it. Danger, info and neutral all keep
    // the error colour set at the start; success and warning replace it.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const ColorScheme scheme = colorScheme(this);
        painter.setBrush(scheme.outlineVariant);
        painter.drawRoundedRect(rect(), 2, 2);
        QColor fill = scheme.error;
        if (m_tone == ZatcaTone::success) {
            fill = colors(this).success;
        } else if (m_tone == ZatcaTone::warning) {
            fill = colors(this).warning;
        }
        painter.setBrush(fill);
        // Truncated to whole pixels: a third of a 200 pixel bar fills 66.
        const int width = int(rect().width() * m_fraction);
        // Filled from the reading start.
        QRect filled(0, 0, width, height());
        // Moves the filled part without resizing it. With 50 of 200 pixels filled, it then covers
        // 150 to 199 instead of 0 to 49.
        if (layoutDirection() == Qt::RightToLeft) {
            filled.moveRight(rect().right());
        }
        painter.drawRoundedRect(filled, 2, 2);
    }

private:
    double m_fraction;
    ZatcaTone m_tone;
};

// A pill on one line (Arabic text otherwise breaks inside the kit's pill).
AppPill* oneLine(AppPill* pill)
{
    pill->labelWidget()->setWordWrap(false);
    return pill;
}

// Text kept left to right inside a line of either direction.
QString isolatedLtr(const QString& text) { return QChar(0x2066) + text + QChar(0x2069); }

// An explicit direction on a widget is not overridden by its parent's, so a date keeps its order
// inside a right-to-left dialog. Returns the same widget so the call can be nested in addWidget.
QWidget* ltr(QWidget* widget)
{
    widget->setLayoutDirection(Qt::LeftToRight);
    return widget;
}

// A missing text and an empty one both show as a dash, so callers can pass an optional straight
// through. The text direction is set just when asked for; otherwise the default of Args stands.
AppLabeledValue* value(const QString& label, const std::optional<QString>& text, bool leftToRight = false, int lines = 1)
{
    AppLabeledValue::Args args;
    args.label = label;
    args.value = text && !text->isEmpty() ? *text : QStringLiteral("—");
    args.valueMaxLines = lines;
    if (leftToRight) {
        args.valueTextDirection = Qt::LeftToRight;
    }
    return new AppLabeledValue(args);
}

// Stacks the children in list order; adding them to the layout makes the box their parent, so
// deleting the box deletes them. An empty title leaves the heading out, as the counter section
// does.
QWidget* section(const QString& title, QList<QWidget*> children, const char* name)
{
    auto* box = new QWidget;
    box->setObjectName(QString::fromLatin1(name));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    if (!title.isEmpty()) {
        auto* heading = new KitLabel(title, TextRole::titleSmall);
        heading->setWeight(600);
        column->addWidget(heading);
    }
    for (QWidget* child : children) {
        column->addWidget(child);
    }
    return box;
}

} // namespace

// The language is read at the time of the call. Both rebuild methods ask for new labels each time,
// which is how a language change reaches their texts.
ZatcaLabels zatcaLabelsFor(const QWidget* context)
{
    return ZatcaLabels(isAr(context), &localizedDeviceDate);
}

// ---- the row ----

ZatcaUnitRow::ZatcaUnitRow(std::shared_ptr<ZatcaUnitCubit> cubit, ElevatedRunner elevated, QWidget* parent)
    : QWidget(parent), m_cubit(std::move(cubit)), m_elevated(std::move(elevated))
{
    setObjectName(QStringLiteral("rowZatcaUnit"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    if (m_cubit) {
        // On the next turn: the state may change inside a press on this row.
        connect(m_cubit.get(), &BlocBase::stateChanged, this, &ZatcaUnitRow::rebuild, Qt::QueuedConnection);
    }
    // Rebuilt on the next turn: the scope change is still walking the children.
    watchScopes(this, [this](int kinds) {
        // The kinds are bit flags, so one event can carry several changes. Anything without the
        // locale bit leaves the row as it is.
        if (kinds & ScopeChangedEvent::locale) {
            QMetaObject::invokeMethod(this, &ZatcaUnitRow::rebuild, Qt::QueuedConnection);
        }
    });
    rebuild();
}

ZatcaUnitRow::~ZatcaUnitRow()
{
    // Letting go of the holder may close it (its last owner): nothing of it
    // may reach this half-destroyed row.
    if (m_cubit) {
        disconnect(m_cubit.get(), nullptr, this, nullptr);
    }
}

// The dialog receives its own shared reference to the holder, so it does not depend on this row
// staying on the page.
void ZatcaUnitRow::open()
{
    if (m_cubit) {
        showZatcaUnitModal(this, m_cubit, m_elevated);
    }
}

// Replaces the whole SettingRow with one made from the current state. Without a holder a
// default-constructed state is drawn, so the row can still appear, though pressing it does
// nothing.
void ZatcaUnitRow::rebuild()
{
    const ZatcaLabels labels = zatcaLabelsFor(this);
    const ZatcaUnitState state = m_cubit ? m_cubit->state() : ZatcaUnitState{};
    const std::optional<OnboardingStage> stage = state.shownStage();
    QWidget* trailing = nullptr;
    // Work in progress shows the spinner just while no stage is known. Once there is one, a busy
    // unit keeps its pill, and only loading hides it. With no stage, no loading and no work, the
    // row has nothing at its end.
    if (state.loading || (!stage && state.busy)) {
        trailing = new AppSpinner({.size = 16});
        trailing->setObjectName(QStringLiteral("zatcaRowSpinner"));
    } else if (stage) {
        const std::optional<QDateTime> expires = state.unit ? state.unit->certificateExpiresAt : std::nullopt;
        auto* pill = AppPill::tone({.label = labels.status(*stage, state.renewal, expires),
                                    .tone = pillTone(ZatcaLabels::statusTone(*stage, state.renewal)),
                                    .size = AppPillSize::md,
                                    .uppercase = true,
                                    .onTap = [this] { open(); }});
        pill->setObjectName(QStringLiteral("zatcaRowPill"));
        oneLine(pill);
        trailing = pill;
    }
    // An empty optional never equals an enumerator, so an unknown stage gets the general subtitle.
    // Only a device the registration does not apply to has the hint here.
    const QString subtitle = stage == OnboardingStage::notApplicable
        ? labels.hint(OnboardingStage::notApplicable, state.status ? &*state.status : nullptr)
        : unitViewText(this, "This device's registration with ZATCA", "تسجيل هذا الجهاز لدى هيئة الزكاة والضريبة والجمارك");
    // Has to be read before the delete below, which takes the focused child with it.
    const bool hadFocus = m_row && m_row->isAncestorOf(focusWidget());
    // Deletes the pill as well, whose press may have caused the change. This is why the signals
    // reach rebuild through a queued call: the press handler must have returned before its widget
    // goes.
    delete m_row;
    m_row = new SettingRow({.icon = invoiceGlyph(),
                            .title = unitViewText(this, "ZATCA e-invoicing", "الفوترة الإلكترونية (زاتكا)"),
                            .subtitle = subtitle,
                            .style = SettingRowStyle::section,
                            .titleMaxLines = 1,
                            .trailing = trailing,
                            .onTap = [this] { open(); }});
    m_column->addWidget(m_row);
    if (hadFocus) {
        m_row->setFocus();
    }
}

// ---- the dialog ----

ZatcaUnitBody::ZatcaUnitBody(std::shared_ptr<ZatcaUnitCubit> cubit, ElevatedRunner elevated, QWidget* parent)
    : QWidget(parent), m_cubit(std::move(cubit)), m_elevated(std::move(elevated))
{
    setObjectName(QStringLiteral("ZatcaUnitBody"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    if (m_cubit) {
        connect(m_cubit.get(), &BlocBase::stateChanged, this, [this] {
            // Several changes in one turn end in one rebuild: the first sets the flag and queues
            // the call, the others find it set. Nothing is lost, because rebuild reads the state
            // when it runs. The flag is cleared before rebuild, so a change raised during it
            // queues another.
            if (!m_rebuildPending) {
                m_rebuildPending = true;
                QMetaObject::invokeMethod(this, [this] {
                    m_rebuildPending = false;
                    rebuild();
                }, Qt::QueuedConnection);
            }
        });
        connect(m_cubit.get(), &ZatcaUnitCubit::closed, this, &ZatcaUnitBody::closeDialog);
    }
    watchScopes(this, [this](int kinds) {
        // Shares the flag with the state changes, so a language change arriving together with a
        // new state still costs one rebuild.
        if ((kinds & ScopeChangedEvent::locale) && !m_rebuildPending) {
            m_rebuildPending = true;
            QMetaObject::invokeMethod(this, [this] {
                m_rebuildPending = false;
                rebuild();
            }, Qt::QueuedConnection);
        }
    });
    rebuild();
}

ZatcaUnitBody::~ZatcaUnitBody()
{
    // Members are destroyed before the QObject base drops its connections. If this body is the
    // last owner, releasing the holder could otherwise emit closed into closeDialog on an object
    // that is already partly gone.
    if (m_cubit) {
        disconnect(m_cubit.get(), nullptr, this, nullptr);
    }
}

// A signal emitted before the constructor connected to it is never delivered, so an already closed
// holder has to be checked for here. A missing holder also closes the dialog. Repeated show events
// do no harm, as closeDialog returns once the route is closing.
void ZatcaUnitBody::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A holder already closed when the dialog starts: close after the first frame.
    if (!m_cubit || m_cubit->isClosed()) {
        QMetaObject::invokeMethod(this, &ZatcaUnitBody::closeDialog, Qt::QueuedConnection);
    }
}

// Can be called more than once, from the closed signal and from showEvent. A body outside a modal
// route, or one whose route is already closing, is left alone.
void ZatcaUnitBody::closeDialog()
{
    ModalRoute* route = ModalRoute::of(this);
    if (!route || route->isClosing()) {
        return;
    }
    // Whatever was opened over the dialog (a confirmation) goes first.
    if (ModalHost* host = ModalHost::of(this)) {
        // A copy of the list, so that a route closed in the loop cannot change what is being
        // walked.
        const std::vector<ModalRoute*> routes = host->routes();
        bool over = false;
        for (ModalRoute* open : routes) {
            // Tested before the flag is updated, so this dialog's own route is not closed here.
            // With routes page dialog, this dialog, confirmation, the first is passed over, the
            // second sets the flag and the third is closed.
            if (over && !open->isClosing()) {
                open->close();
            }
            over = over || open == route;
        }
    }
    route->close();
}

// Names the action buttons now in the content, found at any depth. The "zatca" prefix is what
// makes a button count, so a new action needs an object name that starts with it. While the unit
// is busy the list has none of the action row's buttons, as a spinner takes their place.
QStringList ZatcaUnitBody::actionNames() const
{
    QStringList names;
    if (!m_content) {
        return names;
    }
    for (auto* button : m_content->findChildren<AppActionButton*>()) {
        if (button->objectName().startsWith(QStringLiteral("zatca"))) {
            names << button->objectName();
        }
    }
    return names;
}

// Activates a button by its exact object name, one of those actionNames lists. True means that the
// button was found and activated, not that the step behind it succeeded; false means the current
// state does not offer it.
bool ZatcaUnitBody::press(const QString& name)
{
    auto* button = m_content ? m_content->findChild<AppActionButton*>(name) : nullptr;
    if (!button) {
        return false;
    }
    button->activate();
    return true;
}

void ZatcaUnitBody::registerNow()
{
    // A dialog closing with its holder (the elevation ended, the page went)
    // starts nothing, nor asks for an administrator for it.
    if (!m_cubit || m_cubit->isClosed()) {
        return;
    }
    // Every step that changes the unit needs an administrator.
    auto run = [cubit = m_cubit] {
        if (cubit) {
            fireAndForget(cubit->registerStep());
        }
    };
    if (m_elevated) {
        m_elevated(this, run);
    } else {
        run();
    }
}

// Asks first, and calls registerNow on a yes. The number selects just the words and the look of
// the question: 0 registers, 1 finishes the registration, 2 renews and any other value removes the
// key. It is not passed on, as registerStep takes no argument, so the question must match the
// stage the button was built for.
void ZatcaUnitBody::confirmThenRegister(int which)
{
    AppConfirmModalArgs args;
    args.lottie = QStringLiteral("assets/icons/motif/administration_approved.json");
    switch (which) {
    case 0:
        args.title = unitViewText(this, "Register with ZATCA?", "التسجيل لدى الهيئة؟");
        args.message = unitViewText(this,
                         "This creates the device's signing key and sends its registration request. Next, the accountant "
                         "enters the OTP from the Fatoora portal.",
                         "سيُنشأ مفتاح التوقيع لهذا الجهاز ويُرسل طلب تسجيله. بعد ذلك يُدخل المحاسب رمز التحقق من بوابة فاتورة.");
        args.confirmLabel = unitViewText(this, "Register device", "تسجيل الجهاز");
        break;
    case 1:
        args.title = unitViewText(this, "Finish registration?", "إكمال التسجيل؟");
        args.message = unitViewText(this,
                         "This device signs ZATCA's test invoices and sends them. Once ZATCA accepts them, the device signs "
                         "every sale from then on.",
                         "سيوقّع هذا الجهاز الفواتير الاختبارية من الهيئة ويرسلها. وبعد قبولها سيوقّع كل عملية بيع من الآن "
                         "فصاعدًا.");
        args.confirmLabel = unitViewText(this, "Finish registration", "إكمال التسجيل");
        break;
    case 2:
        args.title = unitViewText(this, "Renew the certificate?", "تجديد الشهادة؟");
        args.message = unitViewText(this,
                         "This device creates a new signing key and asks ZATCA for a new certificate. Your accountant then "
                         "enters a new ZATCA code. Once it's in, the till finishes the renewal by itself and pauses checkout "
                         "for about a minute, best after the session closes.",
                         "سينشئ هذا الجهاز مفتاح توقيع جديدًا ويطلب من الهيئة شهادة جديدة له. بعد ذلك يُدخل المحاسب رمزًا "
                         "جديدًا من هيئة الزكاة، ثم تُكمل نقطة البيع التجديد تلقائيًا وتوقف الدفع مؤقتًا لمدة دقيقة تقريبًا، "
                         "ويُفضَّل أن يكون ذلك بعد إغلاق الجلسة.");
        args.confirmLabel = unitViewText(this, "Renew certificate", "تجديد الشهادة");
        break;
    // The one destructive question: it replaces the approval animation set above with the warning
    // one and marks the dialog as destructive.
    default:
        args.lottie = QStringLiteral("assets/icons/motif/warning_triangle.json");
        args.title = unitViewText(this, "Remove the signing key?", "حذف مفتاح التوقيع؟");
        args.message = unitViewText(this,
                         "The key can't be recovered. To sign again, this device must register as a new unit, which needs a "
                         "new OTP.",
                         "لا يمكن استعادة المفتاح. ليوقّع هذا الجهاز مجددًا يجب تسجيله كوحدة جديدة، وهذا يتطلب رمز تحقق جديدًا.");
        args.confirmLabel = unitViewText(this, "Finish retiring", "إكمال الإيقاف");
        args.isDestructive = true;
        break;
    }
    // The lambda captures nothing and takes its data as parameters on purpose. A coroutine keeps
    // its parameters in its own frame, but captures live in the lambda object, which is a
    // temporary destroyed at the end of this statement while the question is still open.
    fireAndForget([](ZatcaUnitBody* self, AppConfirmModalArgs args) -> QCoro::Task<void> {
        const auto answer = co_await guardedQuietly(self, showAppConfirmModal(self, std::move(args)));
        // The answer is checked for presence before it is compared with true, and self is not
        // touched without one. A refusal or a dialog dismissed without an answer therefore starts
        // nothing.
        if (answer && *answer == true) {
            self->registerNow();
        }
    }(this, std::move(args)));
}

// Builds the dialog's content from top to bottom out of one copy of the state, so all sections
// agree with each other. Sections with nothing to show are left out instead of being drawn empty.
void ZatcaUnitBody::rebuild()
{
    const ZatcaLabels labels = zatcaLabelsFor(this);
    const ZatcaUnitState state = m_cubit ? m_cubit->state() : ZatcaUnitState{};
    const std::optional<OnboardingStage> stage = state.shownStage();
    // This reference and the next point into the local copy of the state, so they end with this
    // method. The button callbacks must not capture them; they hold the cubit or a QPointer to the
    // body instead.
    const std::optional<ZatcaUnit>& row = state.unit;
    const RenewalView& view = state.renewal;
    // The focused widget is about to be deleted, so its object name is kept to find its successor
    // at the end. A widget without a name cannot be found again.
    const QString focusName = m_content && m_content->isAncestorOf(focusWidget()) ? focusWidget()->objectName() : QString();

    delete m_content;
    m_content = new QWidget;
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    // 1. Status card.
    const std::optional<QDateTime> expires = row ? row->certificateExpiresAt : std::nullopt;
    // A known expiry date is enough for the card, even when the stage is unknown; the pill and the
    // hint are then missing from it.
    if (stage || expires) {
        auto* card = new QWidget;
        card->setObjectName(QStringLiteral("zatcaStatusCard"));
        auto* inner = new QVBoxLayout(card);
        inner->setContentsMargins(0, 0, 0, 0);
        inner->setSpacing(6);
        if (stage) {
            auto* pill = AppPill::tone({.label = labels.status(*stage, view, expires),
                                        .tone = pillTone(ZatcaLabels::statusTone(*stage, view)),
                                        .size = AppPillSize::lg,
                                        .uppercase = false});
            pill->setObjectName(QStringLiteral("zatcaStatusPill"));
            oneLine(pill);
            auto* line = new QHBoxLayout;
            line->addWidget(pill);
            line->addStretch(1);
            inner->addLayout(line);
            auto* hint = muted(labels.hint(*stage, state.status ? &*state.status : nullptr));
            hint->setObjectName(QStringLiteral("zatcaStageHint"));
            inner->addWidget(hint);
        }
        if (expires) {
            // Measured against the clock at this moment. The remaining time and the bar stay as
            // drawn until the next rebuild.
            const CertificateExpiry figures = certificateExpiry(*expires, clock().nowUtc());
            auto* expiry = new QWidget;
            expiry->setObjectName(QStringLiteral("zatcaCertificateExpiry"));
            auto* lines = new QVBoxLayout(expiry);
            lines->setContentsMargins(0, 0, 0, 0);
            lines->setSpacing(4);
            auto* text = new QHBoxLayout;
            text->setSpacing(6);
            // Each piece is a label of its own, so the layout can order the pieces from the right
            // in Arabic while the date and the remaining time keep their left-to-right direction.
            text->addWidget(muted(unitViewText(this, "Certificate valid until", "الشهادة صالحة حتى")));
            text->addWidget(ltr(muted(labels.date(*expires))));
            text->addWidget(muted(QStringLiteral("·")));
            auto* left = muted(labels.remaining(figures));
            left->setObjectName(QStringLiteral("zatcaExpiryRemaining"));
            text->addWidget(ltr(left));
            text->addStretch(1);
            lines->addLayout(text);
            lines->addWidget(new ExpiryBar(figures.fraction, figures.tone));
            inner->addWidget(expiry);
        }
        column->addWidget(card);
    }

    // 2. Failure banner.
    std::optional<QString> banner;
    // A failure of the last attempt takes precedence over the refusal codes. Without one, the
    // codes appear only in the two rejected stages and only if there are some: two codes A and B
    // read "Refused: A, B".
    if (const std::optional<QString> failure = labels.failure(state)) {
        banner = unitViewText(this, "Last attempt", "آخر محاولة") + QStringLiteral(": ") + *failure;
    } else if ((stage == OnboardingStage::csrRejected || stage == OnboardingStage::probesRejected) && !state.codes.isEmpty()) {
        banner = unitViewText(this, "Refused: ", "رُفض: ") + state.codes.join(QStringLiteral(", "));
    }
    if (banner) {
        auto* notice = new ZarvoBanner({.message = *banner, .tone = ZarvoBannerTone::error});
        notice->setObjectName(QStringLiteral("zatcaFailureBanner"));
        column->addWidget(notice);
    }

    // 3. Identity chips.
    if (row && stage != OnboardingStage::notApplicable) {
        auto* chips = new QHBoxLayout;
        chips->setSpacing(8);
        // The code is isolated so that its letters, digits and dashes are not reordered by the
        // Arabic text around it.
        auto* device = AppPill::tone({.label = unitViewText(this, "Device code", "رمز الجهاز") + QStringLiteral(": ")
                                          + isolatedLtr(row->deviceCode && !row->deviceCode->isEmpty() ? *row->deviceCode : QStringLiteral("—")),
                                      .tone = AppPillTone::neutral,
                                      .uppercase = false});
        device->setObjectName(QStringLiteral("zatcaDeviceCode"));
        oneLine(device);
        auto* environment = AppPill::tone({.label = unitViewText(this, "Environment", "البيئة") + QStringLiteral(": ")
                                               + labels.environment(row->environment),
                                           .tone = AppPillTone::neutral,
                                           .uppercase = false});
        environment->setObjectName(QStringLiteral("zatcaEnvironment"));
        oneLine(environment);
        chips->addWidget(device);
        chips->addWidget(environment);
        chips->addStretch(1);
        column->addLayout(chips);
    }

    // 4. Renewal.
    const std::optional<ZatcaLabels::Card> renewalCard = labels.card(view);
    // A renewal that is no longer in progress still shows this section while there is a card text
    // for it.
    if (view.inProgress || renewalCard) {
        QList<QWidget*> parts;
        if (renewalCard) {
            const bool error = renewalCard->status == AppFlashStatus::error;
            auto* text = new KitLabel(renewalCard->text, TextRole::bodyMedium, [error](const QWidget* w) {
                return error ? colorScheme(w).error : colorScheme(w).onSurface;
            });
            text->setWordWrap(true);
            text->setObjectName(QStringLiteral("zatcaRenewalCard"));
            parts << text;
        }
        // The stepper is left out once the renewal is done or when it has no step; the line of
        // text below is added either way.
        const std::optional<int> step = RenewalNotices::timelineStep(view);
        if (step && view.phase != RenewalPhase::done) {
            QList<AppStepItem> steps;
            const auto names = labels.timelineShort();
            // Relies on the short names having at least five entries, in the same order as the
            // icons of stepGlyph.
            for (int i = 0; i < 5; ++i) {
                steps << AppStepItem{.icon = stepGlyph(i), .label = names[std::size_t(i)]};
            }
            // The index is held within the five steps, so a step of 5 would mark the last one, 4.
            parts << new AppStepper({.steps = steps, .currentIndex = std::clamp(*step, 0, 4)});
        }
        parts << value(unitViewText(this, "Renewal step", "مرحلة التجديد"), labels.timelineLine(view), false, 2);
        // Without a code window the line is omitted, where the lines around it are always present
        // in this section.
        if (const auto window = labels.codeWindow(view)) {
            parts << value(unitViewText(this, "Code window", "مهلة الرمز"), window, false, 2);
        }
        parts << value(unitViewText(this, "Last server answer", "آخر رد من الخادم"), labels.lastAnswer(view), true);
        parts << value(unitViewText(this, "New signing key", "مفتاح التوقيع الجديد"),
                       view.newKeyReady ? unitViewText(this, "On this device", "على هذا الجهاز") : unitViewText(this, "None", "لا يوجد"));
        if (view.phase == RenewalPhase::zatcaNoAnswer) {
            parts << new ZarvoBanner({.message = unitViewText(this, "Don't cancel the renewal: the current certificate may already be revoked.",
                                                   "لا تُلغِ التجديد: قد تكون الشهادة الحالية أُلغيت بالفعل."),
                                      .tone = ZarvoBannerTone::warning});
        }
        column->addWidget(section(unitViewText(this, "Renewal", "التجديد"), parts, "zatcaRenewal"));
    }

    // 5. Counter.
    const std::optional<std::chrono::milliseconds> skew = state.clockSkew();
    // Either half of the last condition guarantees content: a key brings the three counter values,
    // a known skew brings the clock line. The section is therefore never empty.
    if (row && stage != OnboardingStage::notApplicable && (row->unitKey || skew)) {
        QList<QWidget*> parts;
        if (row->unitKey) {
            qint64 icv = row->nextIcv;
            qint64 series = row->icvSeries;
            std::optional<QString> number;
            // During a renewal that is not idle, the series, the counter and the invoice number
            // come from the renewal view and replace those of the unit, all three together so they
            // belong to the same series.
            if (view != RenewalView::idle()) {
                icv = view.nextIcv;
                series = view.nextSeries;
                number = view.nextInvoiceNumber;
            }
            auto* seriesValue = value(unitViewText(this, "ICV series", "سلسلة العدّاد (ICV)"), QString::number(series), true);
            seriesValue->setObjectName(QStringLiteral("zatcaIcvSeries"));
            auto* icvValue = value(unitViewText(this, "Next ICV", "العدّاد التالي (ICV)"), QString::number(icv), true);
            icvValue->setObjectName(QStringLiteral("zatcaNextIcv"));
            // Without a ready invoice number the counter stands in for it: a next ICV of 42 is
            // shown as "#42".
            auto* invoice = value(unitViewText(this, "Next invoice", "الفاتورة التالية"),
                                  number.value_or(QStringLiteral("#") + QString::number(icv)), true);
            invoice->setObjectName(QStringLiteral("zatcaNextInvoice"));
            parts << seriesValue << icvValue << invoice;
        }
        // The renewal's own figure wins, even when it is 0. The subtraction below is used just
        // when there is none and the server has given both numbers.
        std::optional<qint64> unreported = view.unreported;
        if (!unreported && state.status && state.status->nextIcvExpected && state.status->lastReportedIcv) {
            const qint64 expected = *state.status->nextIcvExpected;
            const qint64 reported = *state.status->lastReportedIcv;
            // The expected number itself has not been used yet, hence the minus one. With 10
            // expected and 7 reported, 8 and 9 are outstanding, which gives 2; with 8 expected and
            // 7 reported it gives 0. A reported number at or past the expected one also gives 0,
            // never a negative count.
            unreported = reported < expected ? expected - reported - 1 : 0;
        }
        // A known 0 is still shown as a value, without the waiting note. An unknown count shows no
        // line.
        if (unreported) {
            parts << value(unitViewText(this, "Not yet reported", "لم يُبلَّغ عنها بعد"), QString::number(*unreported), true);
            if (*unreported > 0) {
                parts << muted(unitViewText(this, "Sent to the server, waiting for ZATCA", "أُرسلت إلى الخادم، بانتظار هيئة الزكاة"));
            }
        }
        // A known date is already in the status card, so this line appears just to say, with a
        // dash, that there is none.
        if (!expires) {
            auto* valid = value(unitViewText(this, "Valid until", "صالحة حتى"), std::nullopt);
            valid->setObjectName(QStringLiteral("zatcaValidUntil"));
            parts << valid;
        }
        if (skew) {
            auto* clock = value(unitViewText(this, "Clock", "الساعة"), labels.clock(*skew));
            clock->setObjectName(QStringLiteral("zatcaClock"));
            parts << clock;
        }
        column->addWidget(section(QString(), parts, "zatcaCounter"));
    }

    // 6. Actions.
    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch(1);
    bool anyAction = false;
    // Captures the locals by reference, so it may be called only within this method. It also
    // records that the action row has content, which decides below whether the row is kept.
    auto button = [&](const QString& label, const char* name, bool filled, std::function<void()> onTap) {
        auto* b = new AppActionButton({.label = label, .onTap = std::move(onTap), .primary = filled});
        b->setObjectName(QString::fromLatin1(name));
        actions->addWidget(b);
        anyAction = true;
    };
    // The spinner replaces all buttons of this row, so no further step can be started from it
    // while one is running.
    if (state.busy) {
        auto* spinner = new AppSpinner({.size = 20});
        spinner->setObjectName(QStringLiteral("zatcaBusy"));
        actions->addWidget(spinner);
        anyAction = true;
    } else if (view.inProgress || stage == OnboardingStage::renewalPending) {
        // Refreshing does not go through the elevated runner, unlike the steps that change the
        // unit. With a renewal under way it is the only action offered.
        button(unitViewText(this, "Check again", "تحقّق مجددًا"), "zatcaCheckAgain", false,
               [cubit = m_cubit] { fireAndForget(cubit->refresh()); });
    } else {
        // Becomes null when the body is destroyed, so a late tap does nothing.
        const QPointer<ZatcaUnitBody> self(this);
        // An unknown stage is treated like one that does not apply and falls to the default, which
        // adds no button.
        switch (stage.value_or(OnboardingStage::notApplicable)) {
        case OnboardingStage::notRegistered:
            button(unitViewText(this, "Register device", "تسجيل الجهاز"), "zatcaRegister", true, [self] {
                if (self) self->confirmThenRegister(0);
            });
            break;
        case OnboardingStage::csrRejected: {
            // A refused request may belong to a first registration or to a renewal, and the stage
            // alone does not tell which. The server's pending action decides; without a status it
            // counts as none and registering again is offered.
            const EgsPendingAction pending = state.status ? state.status->pendingAction : EgsPendingAction::none;
            if (pending == EgsPendingAction::renewalAvailable || pending == EgsPendingAction::renew) {
                button(unitViewText(this, "Renew certificate", "تجديد الشهادة"), "zatcaRenew", true, [self] {
                    if (self) self->confirmThenRegister(2);
                });
            } else {
                button(unitViewText(this, "Register again", "إعادة التسجيل"), "zatcaRegisterAgain", true, [self] {
                    if (self) self->confirmThenRegister(0);
                });
            }
            break;
        }
        case OnboardingStage::awaitingOtp:
            // Goes to registerNow without a question, as does trying again after refused probes
            // below.
            button(unitViewText(this, "Send request again", "إعادة إرسال الطلب"), "zatcaSendAgain", false, [self] {
                if (self) self->registerNow();
            });
            break;
        case OnboardingStage::probesPending:
            button(unitViewText(this, "Finish registration", "إكمال التسجيل"), "zatcaFinishRegistration", true, [self] {
                if (self) self->confirmThenRegister(1);
            });
            break;
        case OnboardingStage::probesRejected:
            button(unitViewText(this, "Try again", "أعد المحاولة"), "zatcaTryAgain", true, [self] {
                if (self) self->registerNow();
            });
            break;
        case OnboardingStage::renewalAvailable:
        case OnboardingStage::expired:
            button(unitViewText(this, "Renew certificate", "تجديد الشهادة"), "zatcaRenew", true, [self] {
                if (self) self->confirmThenRegister(2);
            });
            break;
        case OnboardingStage::decommissionPending:
            // Leads to the destructive question, where 3 is handled by the default case.
            button(unitViewText(this, "Finish retiring", "إكمال الإيقاف"), "zatcaFinishRetiring", true, [self] {
                if (self) self->confirmThenRegister(3);
            });
            break;
        default:
            break;
        }
        // Added after the stage's own button, so waiting for the OTP offers both sending again and
        // checking. A submitted request has no button of its own and gets this one alone. After a
        // failure it is offered at every stage that reaches this branch.
        if (state.failure || stage == OnboardingStage::csrSubmitted || stage == OnboardingStage::awaitingOtp
            || stage == OnboardingStage::probesPending) {
            button(unitViewText(this, "Check again", "تحقّق مجددًا"), "zatcaCheckAgain", false,
                   [cubit = m_cubit] { fireAndForget(cubit->refresh()); });
        }
    }
    if (anyAction) {
        column->addLayout(actions);
    } else {
        // A layout that was never added has no parent to delete it. At this point it holds just
        // the stretch, so no widget is lost.
        delete actions;
    }
    m_column->addWidget(m_content);
    if (!focusName.isEmpty()) {
        // Finds nothing if the new state dropped that widget, for example when the spinner took
        // the place of the pressed button; the focus is then not restored.
        if (auto* again = m_content->findChild<QWidget*>(focusName)) {
            again->setFocus();
        }
    }
}

// Opens the dialog at once with the state the holder has now; the refresh started first reaches it
// later as a state change. A null holder is accepted here, and the body then closes its dialog
// after being shown.
ModalRoute* showZatcaUnitModal(QWidget* context, std::shared_ptr<ZatcaUnitCubit> cubit, ElevatedRunner elevated)
{
    if (cubit) {
        // Must come before the move below, which leaves the local pointer empty.
        fireAndForget(cubit->refresh());
    }
    auto* body = new ZatcaUnitBody(std::move(cubit), std::move(elevated));
    PageColorScope::install(body);
    AdaptiveModalOptions options;
    options.desktop = ModalShape::dialog;
    options.title = unitViewText(context, "ZATCA e-invoicing", "الفوترة الإلكترونية (زاتكا)");
    options.titleHighlightWords = 1;
    options.maxWidth = 560;
    return AppModal::openAdaptive(context, body, std::move(options));
}

} // namespace zarvo
