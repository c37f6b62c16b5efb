/*
 * Builds the device dialogs: a read-only information list, an unbind form that asks for the device
 * ID to be typed, and a rename form. Both forms work the same way: submit() checks the input and
 * hands a request to the elevated runner, which passes it to the shared LocationBindingBloc, and
 * onBinding() reacts when the bloc's status changes. refresh() derives the buttons and errors from
 * the current text and status, so it has to run after a change of either. The copyable ID plate is
 * a widget of its own, driven by two animations and a timer.
 */
#include "features/admin/view/device_dialogs.h"

#include "core/app_session/application/app_session_bloc.h"
#include "core/helpers/clock.h"
#include "features/admin/domain/location_binding_bloc.h"
#include "features/admin/view/device_name_field.h"
#include "features/admin/view/settings_glyphs.h"
#include "ui/widgets/app_small_pieces.h"
#include "ui/widgets/settings/setting_row.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/app_tokens.h"
#include "ui/layout/color_scheme.h"
#include "ui/layout/page_color_scope.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/icon_helper.h"
#include "ui/widgets/inputs/app_input.h"
#include "ui/widgets/kit_animation.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/modal_busy_lock.h"
#include "ui/widgets/modal_host.h"
#include "ui/widgets/zarvo_banner.h"

#include <QBoxLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

namespace zarvo {

namespace {
QString dialogText(const QWidget* w, const char* en, const char* ar) { return bilingualText(w, en, ar); }

// No message gives a null string, so a caller can pass the result on without checking first.
QString messageIn(const QWidget* context, const std::optional<BilingualText>& message)
{
    if (!message) {
        return {};
    }
    return isAr(context) ? message->ar : message->en;
}

QString somethingWrong(const QWidget* context) { return dialogText(context, "Something went wrong!", "حدث خطأ ما !"); }

// The failure's message in the reader's language, or the stock line.
QString failureIn(const QWidget* context, const std::optional<Failure>& failure)
{
    // An absent failure and a failure with no text both end in the stock line, so the user is
    // never shown an empty error.
    const QString text = failure ? failure->messageFor(isAr(context) ? QStringLiteral("ar") : QStringLiteral("en")) : QString();
    return text.isEmpty() ? somethingWrong(context) : text;
}

// Does nothing when the content is in no route or its route is already closing, so a second close
// cannot replace the result of the first. Called without a value, it closes the dialog with no
// result.
void closeRoute(QWidget* content, std::optional<std::any> value = std::nullopt)
{
    if (ModalRoute* route = ModalRoute::of(content); route && !route->isClosing()) {
        route->close(std::move(value));
    }
}
} // namespace

// ---- DeviceIdPlate ----

DeviceIdPlate::DeviceIdPlate(QString deviceId, QWidget* parent) : QWidget(parent), m_deviceId(std::move(deviceId))
{
    setObjectName(QStringLiteral("DeviceIdPlate"));
    // Needed for keyPressEvent(): the plate can be reached with Tab and then copied from the
    // keyboard.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(m_deviceId);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(8);
    auto* id = new KitLabel(m_deviceId, TextRole::bodyMedium);
    // The ID reads left to right in an Arabic layout too; otherwise its punctuation could change
    // places.
    id->setLayoutDirection(Qt::LeftToRight);
    id->setTextInteractionFlags(Qt::NoTextInteraction);
    row->addWidget(id, 1);
    // An empty widget that only reserves a 24 by 24 square. The layout places it, on the left in a
    // right-to-left window, and paintEvent() draws the glyph at its geometry.
    m_glyph = new QWidget;
    m_glyph->setObjectName(QStringLiteral("plateGlyph"));
    m_glyph->setFixedSize(24, 24);
    // Clicks on the glyph fall through to the plate, which handles the copying.
    m_glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_glyph);
    // One animation fades the glyphs and the other the background, each with its own length; both
    // only ask for a repaint, and paintEvent() reads their values.
    m_glyphMotion = new KitAnimation(this, kGlyphFade);
    m_fillMotion = new KitAnimation(this, kFillChange, AppMotion::standard());
    m_glyphMotion->onTick([this] { update(); });
    m_fillMotion->onTick([this] { update(); });
}

DeviceIdPlate::~DeviceIdPlate()
{
    // The timer's callback uses this plate, so one still pending is cancelled with it.
    if (m_reset) {
        m_reset->cancel();
    }
}

void DeviceIdPlate::copy()
{
    QGuiApplication::clipboard()->setText(m_deviceId);
    AppFlash::show(this, {.status = AppFlashStatus::success, .title = dialogText(this, "Copied", "تم النسخ"),
                          .duration = std::chrono::milliseconds(kCopiedMs)});
    showCopied(true);
    // A second tap starts the time again. Without the cancel, the first timer would end the tick
    // early: after taps at 0 and at half of kCopiedMs, the tick now stays until one and a half.
    if (m_reset) {
        m_reset->cancel();
    }
    m_reset = clock().schedule(std::chrono::milliseconds(kCopiedMs), false, this, [this] { showCopied(false); });
}

void DeviceIdPlate::showCopied(bool copied)
{
    // A repeated tap while the tick is shown changes nothing here, so the animations do not
    // restart; copy() has only moved the timer.
    if (copied == m_copied) {
        return;
    }
    m_copied = copied;
    // Each motion runs from where it stands: a tap while the tick leaves
    // turns it back.
    m_glyphMotion->setDuration(AppMotion::fromContext(this, kGlyphFade));
    // The lengths are asked for at each change, so what the context gives at that moment applies.
    m_fillMotion->setDuration(AppMotion::fromContext(this, kFillChange));
    if (copied) {
        m_glyphMotion->forward();
        m_fillMotion->forward();
    } else {
        m_glyphMotion->reverse();
        m_fillMotion->reverse();
    }
    update();
}

// The colour at one end of the fade: a faint neutral at rest, a slightly stronger primary once
// copied. Both are read from the scheme at each paint, so a new theme shows at the next repaint.
QColor DeviceIdPlate::restingFill(bool copied) const
{
    return withAlpha(copied ? colorScheme(this).primary : colorScheme(this).onSurface, copied ? 0.08 : 0.04);
}

QColor DeviceIdPlate::currentFill() const
{
    // Value 0 gives the resting fill and 1 the copied fill, so an interrupted fade turns back from
    // the colour it has reached.
    return lerpColor(restingFill(false), restingFill(true), m_fillMotion->value());
}

// 0 shows the copy glyph alone, 1 the tick alone.
double DeviceIdPlate::tickShare() const { return m_glyphMotion->value(); }

void DeviceIdPlate::paintEvent(QPaintEvent*)
{
    // ┌ 12 ───────────────────────────────────────┐
    // │ device id (fills)      8   [24 glyph]      │  radius 12, fill 4 % → primary 8 %
    // └ 12 ───────────────────────────────────────┘
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(currentFill());
    painter.drawRoundedRect(rect(), 12, 12);
    // The copy glyph gives way to the tick as the tick comes in.
    const QRectF box(m_glyph->geometry());
    const double tick = tickShare();
    // At a share of 0.25 the copy glyph is painted at opacity 0.75 and the tick at 0.25. At either
    // end only one of them is drawn.
    if (tick < 1) {
        painter.setOpacity(1 - tick);
        paintStrokeIcon(painter, box, AppGlyphs::copy(), colorScheme(this).onSurfaceVariantOr());
    }
    if (tick > 0) {
        // The painter keeps the opacity set for the copy glyph, so the tick has to set its own.
        painter.setOpacity(tick);
        paintStrokeIcon(painter, box, AppGlyphs::check(), colorScheme(this).primary);
    }
}

void DeviceIdPlate::mouseReleaseEvent(QMouseEvent* event)
{
    // The release decides, not the press: sliding off the plate before letting go copies nothing.
    if (rect().contains(event->position().toPoint())) {
        copy();
    }
}

void DeviceIdPlate::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        copy();
        return;
    }
    // Other keys go to the base class, which ignores them, so that Escape, for instance, can still
    // reach the dialog.
    QWidget::keyPressEvent(event);
}

// ---- Device Information ----

namespace {
// A 40 tile, then the upper-cased label over the value ("—" when none).
QWidget* deviceInfoRow(const StrokeIcon& icon, const QString& label, const QString& value, const char* name)
{
    auto* row = new QWidget;
    row->setObjectName(QString::fromLatin1(name));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(16);
    // The tint is a function of the widget, so it is looked up in the theme the tile is shown in.
    line->addWidget(new AppIconTile({.icon = icon, .tintOf = [](const QWidget* w) { return colorScheme(w).primary; },
                                     .size = 40, .iconSize = 24, .radius = 8}),
                    0, Qt::AlignTop);
    TextStyle labelStyle = textTheme(row).labelMedium();
    labelStyle.letterSpacing = 0.5;
    TextStyle valueStyle = textTheme(row).labelLarge();
    auto* cell = new AppLabeledValue({.label = label.toUpper(),
                                      .value = value.isEmpty() ? QStringLiteral("—") : value,
                                      .spacing = 8,
                                      .labelStyle = labelStyle,
                                      .valueStyle = valueStyle});
    // Coloured by the theme of the dialog the row joins, not of the
    // parentless row it is built in.
    cell->labelWidget()->setColorOf([](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); });
    cell->valueWidget()->setColorOf([](const QWidget* w) { return colorScheme(w).onSurface; });
    // Kept as properties for DeviceInfoContent::rows(), which finds the cell by the row's name and
    // reads both texts from here. A change to what is shown has to be made here as well.
    cell->setProperty("rowLabel", cell->labelWidget()->text());
    cell->setProperty("rowValue", value.isEmpty() ? QStringLiteral("—") : value);
    line->addWidget(cell, 1);
    return row;
}

// The reader's side of a name, the other side only when that one is
// absent (a null text); an empty name stays empty and shows "—".
QString eitherName(bool arabic, const QString& en, const QString& ar)
{
    const QString& first = arabic ? ar : en;
    // Tests for null and not for empty. For an Arabic reader, "Acme" with a null Arabic name gives
    // "Acme", but with an Arabic name of "" it gives "", which the row shows as a dash.
    return first.isNull() ? (arabic ? en : ar) : first;
}
} // namespace

QString DeviceInfoContent::modeLabel(const QWidget* context, DeviceMode mode)
{
    // There is no default label, so a compiler can point out a mode added later. An unclaimed
    // device gets a null string, and its row shows a dash.
    switch (mode) {
    case DeviceMode::personal:
        return dialogText(context, "Personal Use", "استخدام شخصي");
    case DeviceMode::locationPersonal:
        return dialogText(context, "Location — personal login", "موقع — تسجيل دخول شخصي");
    case DeviceMode::store:
        return dialogText(context, "Shared location", "موقع مشترك");
    case DeviceMode::unClaimed:
        break;
    }
    return {};
}

// Reads the snapshot once and keeps no pointer to it, so the open dialog does not follow later
// changes. The snapshot may be null; the four rows are then still built, each with a dash.
DeviceInfoContent::DeviceInfoContent(const AppSessionSnapshot* snapshot, QWidget* parent) : QWidget(parent)
{
    using namespace settings_glyphs;
    setObjectName(QStringLiteral("DeviceInfoContent"));
    const bool arabic = isAr(this);
    const TenantEntity* tenant = snapshot ? snapshot->activeTenant() : nullptr;
    const QString tenantName = tenant ? eitherName(arabic, tenant->companyNameEn, tenant->companyNameAr) : QString();
    // Points into the snapshot's optional and is used only inside this constructor.
    const LocationEntity* location = snapshot && snapshot->boundLocation ? &*snapshot->boundLocation : nullptr;
    const QString locationName = location ? eitherName(arabic, location->nameEn, location->nameAr) : QString();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new SettingsSection(
        {.outlined = true,
         .dividers = false,
         .spacing = 26,
         .framed = true,
         .children = {deviceInfoRow(tenantCardGlyph(), dialogText(this, "Tenant", "الشركة"), tenantName, "infoTenant"),
                      deviceInfoRow(pinGlyph(), dialogText(this, "Location", "الموقع"), locationName, "infoLocation"),
                      deviceInfoRow(devicesGlyph(), dialogText(this, "Device Name", "اسم الجهاز"),
                                    snapshot ? snapshot->deviceName.value_or(QString()) : QString(), "infoDeviceName"),
                      deviceInfoRow(monitorGlyph(), dialogText(this, "Mode", "الوضع"),
                                    snapshot ? modeLabel(this, snapshot->deviceMode) : QString(), "infoMode")}}));
}

QList<std::pair<QString, QString>> DeviceInfoContent::rows() const
{
    QList<std::pair<QString, QString>> rows;
    // The list of names fixes the order of the result, and each name must match the one given to
    // deviceInfoRow(). A row that is not found is left out.
    for (const char* name : {"infoTenant", "infoLocation", "infoDeviceName", "infoMode"}) {
        if (auto* row = findChild<QWidget*>(QString::fromLatin1(name))) {
            auto* cell = row->findChild<AppLabeledValue*>();
            rows.append({cell->property("rowLabel").toString(), cell->property("rowValue").toString()});
        }
    }
    return rows;
}

// Returns the route of the opened dialog and does not wait for it to close.
ModalRoute* showDeviceInfoModal(QWidget* context, const AppSessionSnapshot* snapshot)
{
    auto* content = new DeviceInfoContent(snapshot, context);
    PageColorScope::install(content);
    AdaptiveModalOptions options;
    options.desktop = ModalShape::dialog;
    options.title = dialogText(context, "Device Information", "معلومات الجهاز");
    options.titleHighlightWords = 1;
    options.maxWidth = 480;
    return AppModal::openAdaptive(context, content, std::move(options));
}

// ---- Unbind ----

UnbindDeviceContent::UnbindDeviceContent(QString deviceId, std::shared_ptr<LocationBindingBloc> binding, ElevatedRunner elevated,
                                         QWidget* parent)
    : QWidget(parent), m_deviceId(std::move(deviceId)), m_binding(std::move(binding)), m_elevated(std::move(elevated))
{
    setObjectName(QStringLiteral("UnbindDeviceContent"));
    // Installed before the first refresh(), which sets the lock's busy state. It starts unlocked.
    m_lock = ModalBusyLock::install(this, false);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* intro = new KitLabel(dialogText(this,
                                 "This releases the device from its location and ends its session. Type the device ID below "
                                 "to confirm.",
                                 "سيؤدي هذا إلى إزالة ربط الجهاز بموقعه وإنهاء جلسته. اكتب معرّف الجهاز أدناه للتأكيد."),
                               TextRole::bodyMedium);
    intro->setWordWrap(true);
    intro->setLineHeight(1.6);
    column->addWidget(intro);
    column->addSpacing(16);
    column->addWidget(new DeviceIdPlate(m_deviceId));
    column->addSpacing(16);
    AppInputArgs args;
    args.semanticLabel = dialogText(this, "Device ID", "معرّف الجهاز");
    args.titleLabel = dialogText(this, "Device ID", "معرّف الجهاز");
    args.isRequired = true;
    // The expected ID is also the hint, so the user sees the form it must take while typing.
    args.hint = m_deviceId;
    args.ltrValue = true;
    // Submitting the field takes the same path as the button, which is why submit() checks the
    // match itself.
    args.onSubmitted = [this](const QString&) { submit(); };
    m_input = AppInput::text(args);
    m_input->setObjectName(QStringLiteral("unbindInput"));
    // Every change of the text, typed or set, re-checks the match.
    connect(m_input->lineEdit(), &QLineEdit::textChanged, this, [this] { refresh(); });
    column->addWidget(m_input);
    column->addSpacing(32);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    // Closes without a value, which lets the opener tell a cancel from the true sent after a
    // finished unbind.
    m_cancel = new AppActionButton({.label = dialogText(this, "Cancel", "إلغاء"), .onTap = [this] { closeRoute(this); }, .primary = false});
    m_cancel->setObjectName(QStringLiteral("unbindCancel"));
    m_unbind = new AppActionButton({.label = dialogText(this, "Unbind", "فصل"), .onTap = [this] { submit(); },
                                    .backgroundColor = colorScheme(this).error});
    m_unbind->setObjectName(QStringLiteral("unbindConfirm"));
    buttons->addWidget(m_cancel, 1);
    buttons->addWidget(m_unbind, 1);
    column->addLayout(buttons);
    if (m_binding) {
        // Takes over the status the shared bloc already has, so a result left from an earlier
        // attempt is not handled as news by onBinding().
        m_lastStatus = int(m_binding->state().status);
        connect(m_binding.get(), &LocationBindingBloc::stateChanged, this, &UnbindDeviceContent::onBinding);
    }
    // Last, once the input, both buttons and the lock exist. It leaves "Unbind" disabled until the
    // typed ID matches.
    refresh();
}

// Spaces around the text are forgiven, letter case is not: for "AB-1", the input " AB-1 " matches
// and "ab-1" does not.
bool UnbindDeviceContent::matches() const { return m_input->text().trimmed() == m_deviceId; }

void UnbindDeviceContent::refresh()
{
    const bool deleting = m_binding && m_binding->state().status == BindStatus::deleting;
    const QString typed = m_input->text().trimmed();
    // An empty input shows no error, since the user has not typed yet; the button is disabled all
    // the same. Passing nullopt takes an earlier error away.
    m_input->setErrorText(!typed.isEmpty() && !matches() ? std::optional<QString>(dialogText(this, "The device ID does not match.",
                                                                                     "معرّف الجهاز غير مطابق."))
                                                         : std::nullopt);
    // Read-only and not disabled, so the confirmed ID stays readable while the request runs.
    m_input->lineEdit()->setReadOnly(deleting);
    m_cancel->setButtonEnabled(!deleting);
    m_unbind->setButtonEnabled(matches() && !deleting);
    m_unbind->setLoading(deleting);
    // While deleting, neither Escape nor the barrier closes the dialog.
    m_lock->setBusy(deleting);
    // The banner is made anew from m_error at each refresh, so m_error is the one place that
    // decides whether it shows.
    delete m_banner;
    if (m_error) {
        m_banner = new ZarvoBanner({.message = *m_error, .tone = ZarvoBannerTone::error});
        m_banner->setObjectName(QStringLiteral("unbindError"));
        // Goes straight below the input. The intro, a gap, the plate and a gap take places 0 to 3
        // and the input 4, so the banner goes in at 5, above the gap before the buttons. The cast
        // relies on the vertical layout set in the constructor.
        static_cast<QVBoxLayout*>(layout())->insertWidget(layout()->indexOf(m_input) + 1, m_banner);
    }
}

void UnbindDeviceContent::submit()
{
    // Holds back a second request while one is being deleted, and a form without a bloc sends
    // nothing.
    if (!matches() || !m_binding || m_binding->state().status == BindStatus::deleting) {
        return;
    }
    // The error of the last attempt goes before the new one starts, so it cannot be taken for the
    // new answer.
    m_error.reset();
    refresh();
    // Holds the bloc and the ID by value and nothing of this form, so the runner may call it
    // later, after a credentials dialog, even if the form is gone by then.
    auto run = [binding = m_binding, id = m_deviceId] { binding->add(LocationBindingEvents::DeviceLocationDeleteRequested{id}); };
    // With a runner, that runner decides when the request is sent; without one it is sent at once.
    // The outcome comes back through onBinding() either way.
    if (m_elevated) {
        m_elevated(this, run);
    } else {
        run();
    }
}

void UnbindDeviceContent::onBinding()
{
    const LocationBindingState& state = m_binding->state();
    // The bloc can report a change that leaves the status as it was. Only a new status is handled,
    // so one result closes the dialog or sets the error once.
    if (int(state.status) == m_lastStatus) {
        return;
    }
    m_lastStatus = int(state.status);
    if (state.status == BindStatus::deleteSuccess) {
        // This path returns without refresh(), which is otherwise what releases the lock, so it is
        // released here before the route closes.
        m_lock->setBusy(false);
        closeRoute(this, std::any(true));
        return;
    }
    if (state.status == BindStatus::deleteFailure) {
        // The dialog stays open. The status is no longer deleting, so refresh() shows the banner
        // and opens the input and buttons for another try.
        m_error = failureIn(this, state.failure);
    }
    refresh();
}

ModalRoute* showUnbindDeviceModal(QWidget* context, const QString& deviceId, std::shared_ptr<LocationBindingBloc> binding,
                                  ElevatedRunner elevated)
{
    // Made under the caller first, so its texts take the caller's language.
    auto* content = new UnbindDeviceContent(deviceId, std::move(binding), std::move(elevated), context);
    PageColorScope::install(content);
    AdaptiveModalOptions options;
    options.desktop = ModalShape::dialog;
    options.title = dialogText(context, "Unbind this device?", "فصل هذا الجهاز؟");
    options.maxWidth = 460;
    return AppModal::openAdaptive(context, content, std::move(options));
}

// ---- Rename ----

namespace {
// No snapshot and a snapshot without a name both give an empty string, which the dialog treats as
// "no name".
QString snapshotDeviceName(const AppSessionBloc& session)
{
    const AppSessionSnapshot* now = session.state().snapshot.get();
    return now && now->deviceName ? *now->deviceName : QString();
}

// Used for the first value and for each replacement in setCurrentName(), so both look alike and
// carry the same object name.
AppLabeledValue* currentDeviceValue(const QWidget* context, const QString& name)
{
    auto* current = new AppLabeledValue({.label = dialogText(context, "CURRENT DEVICE", "الجهاز الحالي"),
                                         .value = name.isEmpty() ? QStringLiteral("—") : name});
    current->setObjectName(QStringLiteral("renameCurrent"));
    return current;
}
} // namespace

RenameDeviceContent::RenameDeviceContent(QString currentName, std::shared_ptr<LocationBindingBloc> binding,
                                         ElevatedRunner elevated, std::shared_ptr<AppSessionBloc> session, QWidget* parent)
    : QWidget(parent), m_current(std::move(currentName)), m_session(std::move(session)), m_binding(std::move(binding)),
      m_elevated(std::move(elevated))
{
    // With a session, its name replaces the one passed in, even when the session has none: "Till
    // 1" passed beside a snapshot without a name starts the form empty, with a dash as the current
    // device.
    if (m_session) {
        m_current = snapshotDeviceName(*m_session);
    }
    setObjectName(QStringLiteral("RenameDeviceContent"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(32);
    auto* head = new QWidget;
    auto* line = new QHBoxLayout(head);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(16);
    line->addWidget(new AppIconTile({.icon = settings_glyphs::devicesGlyph(),
                                     .tintOf = [](const QWidget* w) { return colorScheme(w).primary; },
                                     .size = 40, .iconSize = 24, .radius = 8}));
    m_currentValue = currentDeviceValue(this, m_current);
    line->addWidget(m_currentValue, 1);
    column->addWidget(head);
    m_name = new DeviceNameField({.text = m_current,
                                  .onChanged = [this] { refresh(); },
                                  .showPrefixIcon = false,
                                  .onSubmitted = [this] { submit(); }});
    m_name->input()->setObjectName(QStringLiteral("renameInput"));
    column->addWidget(m_name);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    m_reset = new AppActionButton({.label = dialogText(this, "Reset", "إعادة تعيين"),
                                   .onTap = [this] {
                                       // refresh() is called here directly, so the buttons are
                                       // right whether or not setText() reports the change.
                                       m_name->setText(m_current);
                                       refresh();
                                   },
                                   .primary = false});
    m_reset->setObjectName(QStringLiteral("renameReset"));
    m_save = new AppActionButton({.label = dialogText(this, "Save Changes", "حفظ التغييرات"), .onTap = [this] { submit(); }});
    m_save->setObjectName(QStringLiteral("renameSave"));
    buttons->addWidget(m_reset);
    buttons->addWidget(m_save);
    column->addLayout(buttons);
    if (m_binding) {
        // As in the unbind form, the present status is the starting point, and only later changes
        // count as results.
        m_lastStatus = int(m_binding->state().status);
        connect(m_binding.get(), &LocationBindingBloc::stateChanged, this, &RenameDeviceContent::onBinding);
    }
    if (m_session) {
        // Keeps the form on the session's name while it is open, so a name that changes elsewhere
        // moves the value that Reset and Save compare with.
        connect(m_session.get(), &BlocBase::stateChanged, this, [this] { setCurrentName(snapshotDeviceName(*m_session)); });
    }
    // A change of the language or theme around the dialog refills an empty
    // input, as a new current name does; an edit alone never does.
    watchScopes(this, [this](int) { refill(); });
    refresh();
}

void RenameDeviceContent::setCurrentName(const QString& name)
{
    // The session reports many changes that have nothing to do with the name. Stopping here keeps
    // them from filling an input the user has just cleared.
    if (name == m_current) {
        return;
    }
    m_current = name;
    QWidget* replacement = currentDeviceValue(this, m_current);
    // replaceWidget() puts the new value in the same place in the row and returns the old layout
    // item, which the caller must delete. The old widget is not deleted with its item, so it goes
    // separately in the next line.
    delete m_currentValue->parentWidget()->layout()->replaceWidget(m_currentValue, replacement);
    delete m_currentValue;
    m_currentValue = replacement;
    // Comes before refresh(), because filling the input changes the text that refresh() compares.
    refill();
    refresh();
}

void RenameDeviceContent::refill()
{
    // Only a completely empty input is filled, so typed text is never overwritten. If the user has
    // typed "Bar 2" when the name becomes "Till", the input keeps "Bar 2" and Reset would bring
    // "Till".
    if (m_name->text().isEmpty() && !m_current.isEmpty()) {
        m_name->setText(m_current);
    }
}

AppInput* RenameDeviceContent::input() const { return m_name->input(); }

void RenameDeviceContent::refresh()
{
    const bool renaming = m_binding && m_binding->state().status == BindStatus::renaming;
    // Compared without outer spaces. With "Till 1" as the current name, "Till 1 " disables both
    // buttons, an empty input enables Reset alone, and "Till 2" enables both.
    const QString typed = m_name->text().trimmed();
    m_reset->setButtonEnabled(!renaming && typed != m_current);
    m_save->setButtonEnabled(!renaming && !typed.isEmpty() && typed != m_current);
    m_save->setLoading(renaming);
}

void RenameDeviceContent::submit()
{
    const QString name = m_name->text().trimmed();
    // Repeats the button's conditions, since submitting the field also gets here. An unchanged
    // name sends no request and asks for no credentials.
    if (!m_binding || name.isEmpty() || name == m_current || m_binding->state().status == BindStatus::renaming) {
        return;
    }
    // Captures the trimmed name as it was when submitted, so edits made while the runner asks for
    // credentials do not change the request.
    auto run = [binding = m_binding, name] { binding->add(LocationBindingEvents::RenameDeviceRequested{name}); };
    if (m_elevated) {
        m_elevated(this, run);
    } else {
        run();
    }
}

void RenameDeviceContent::onBinding()
{
    const LocationBindingState& state = m_binding->state();
    // Repeated reports of one status are dropped, so a rename result shows its flash once.
    if (int(state.status) == m_lastStatus) {
        return;
    }
    m_lastStatus = int(state.status);
    if (state.status == BindStatus::renameSuccess) {
        // Shown before the route closes, while this content is still there to supply the language
        // and the place. The bloc's own message is read before Reset is sent.
        AppFlash::show(this, {.status = AppFlashStatus::success,
                              .title = dialogText(this, "Device renamed successfully", "تمت إعادة تسمية الجهاز بنجاح"),
                              .message = messageIn(this, state.message)});
        m_binding->add(LocationBindingEvents::Reset{});
        closeRoute(this);
        return;
    }
    if (state.status == BindStatus::failure) {
        // A failed rename is a flash and not a banner, and the dialog stays open with the typed
        // name, ready for another try. The refresh() below updates the buttons.
        AppFlash::show(this, {.status = AppFlashStatus::error, .title = failureIn(this, state.failure)});
        m_binding->add(LocationBindingEvents::Reset{});
    }
    refresh();
}

ModalRoute* showRenameDeviceModal(QWidget* context, const QString& currentName, std::shared_ptr<LocationBindingBloc> binding,
                                  ElevatedRunner elevated, std::shared_ptr<AppSessionBloc> session)
{
    // Made under the caller, so the constructor's texts and the scope lookups start from the
    // caller's surroundings. The name passed in counts only when there is no session.
    auto* content = new RenameDeviceContent(currentName, std::move(binding), std::move(elevated), std::move(session), context);
    PageColorScope::install(content);
    AdaptiveModalOptions options;
    options.desktop = ModalShape::dialog;
    options.title = dialogText(context, "Rename Device", "إعادة تسمية الجهاز");
    options.titleHighlightWords = 1;
    options.maxWidth = 480;
    return AppModal::openAdaptive(context, content, std::move(options));
}

} // namespace zarvo
