#include "features/admin/view/device_dialogs.h"

#include "core/helpers/clock.h"
#include "features/admin/domain/location_binding.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/page_color_scope.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/inputs/app_input.h"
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
QString t(const QWidget* w, const char* en, const char* ar) { return bilingualText(w, en, ar); }

QString messageIn(const QWidget* context, const std::optional<BilingualText>& message)
{
    if (!message) {
        return {};
    }
    return isAr(context) ? message->ar : message->en;
}

QString somethingWrong(const QWidget* context) { return t(context, "Something went wrong!", "حدث خطأ ما !"); }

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
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(m_deviceId);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(8);
    auto* id = new KitLabel(m_deviceId, TextRole::bodyMedium);
    id->setLayoutDirection(Qt::LeftToRight);
    id->setTextInteractionFlags(Qt::NoTextInteraction);
    row->addWidget(id, 1);
    m_glyph = new KitLabel(QStringLiteral("⧉"), TextRole::titleMedium,
                           [this](const QWidget* w) { return m_copied ? colorScheme(w).primary : colorScheme(w).onSurfaceVariantOr(); });
    row->addWidget(m_glyph);
}

void DeviceIdPlate::copy()
{
    QGuiApplication::clipboard()->setText(m_deviceId);
    AppFlash::show(this, {.status = AppFlashStatus::success, .title = t(this, "Copied", "تم النسخ"),
                          .duration = std::chrono::milliseconds(kCopiedMs)});
    m_copied = true;
    m_glyph->setText(QStringLiteral("✓"));
    m_glyph->setColorOf([](const QWidget* w) { return colorScheme(w).primary; });
    update();
    if (m_reset) {
        m_reset->cancel();
    }
    m_reset = clock().schedule(std::chrono::milliseconds(kCopiedMs), false, this, [this] {
        m_copied = false;
        m_glyph->setText(QStringLiteral("⧉"));
        m_glyph->setColorOf([](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); });
        update();
    });
}

void DeviceIdPlate::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = m_copied ? colorScheme(this).primary : colorScheme(this).onSurface;
    fill.setAlphaF(m_copied ? 0.08 : 0.04);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(rect(), 12, 12);
}

void DeviceIdPlate::mouseReleaseEvent(QMouseEvent* event)
{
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
    QWidget::keyPressEvent(event);
}

// ---- Unbind ----

UnbindDeviceContent::UnbindDeviceContent(QString deviceId, std::shared_ptr<LocationBinding> binding, ElevatedRunner elevated,
                                         QWidget* parent)
    : QWidget(parent), m_deviceId(std::move(deviceId)), m_binding(std::move(binding)), m_elevated(std::move(elevated))
{
    setObjectName(QStringLiteral("UnbindDeviceContent"));
    m_lock = ModalBusyLock::install(this, false);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* intro = new KitLabel(t(this,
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
    args.semanticLabel = t(this, "Device ID", "معرّف الجهاز");
    args.titleLabel = t(this, "Device ID", "معرّف الجهاز");
    args.isRequired = true;
    args.hint = m_deviceId;
    args.ltrValue = true;
    args.onSubmitted = [this](const QString&) { submit(); };
    m_input = AppInput::text(args);
    m_input->setObjectName(QStringLiteral("unbindInput"));
    // Every change of the text, typed or set, re-checks the match.
    connect(m_input->lineEdit(), &QLineEdit::textChanged, this, [this] { refresh(); });
    column->addWidget(m_input);
    column->addSpacing(32);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    m_cancel = new AppActionButton({.label = t(this, "Cancel", "إلغاء"), .onTap = [this] { closeRoute(this); }, .primary = false});
    m_cancel->setObjectName(QStringLiteral("unbindCancel"));
    m_unbind = new AppActionButton({.label = t(this, "Unbind", "فصل"), .onTap = [this] { submit(); },
                                    .backgroundColor = colorScheme(this).error});
    m_unbind->setObjectName(QStringLiteral("unbindConfirm"));
    buttons->addWidget(m_cancel, 1);
    buttons->addWidget(m_unbind, 1);
    column->addLayout(buttons);
    if (m_binding) {
        m_lastStatus = int(m_binding->bindingState().status);
        connect(m_binding.get(), &LocationBinding::bindingChanged, this, &UnbindDeviceContent::onBinding);
    }
    refresh();
}

bool UnbindDeviceContent::matches() const { return m_input->text().trimmed() == m_deviceId; }

void UnbindDeviceContent::refresh()
{
    const bool deleting = m_binding && m_binding->bindingState().status == BindStatus::deleting;
    const QString typed = m_input->text().trimmed();
    m_input->setErrorText(!typed.isEmpty() && !matches() ? std::optional<QString>(t(this, "The device ID does not match.",
                                                                                     "معرّف الجهاز غير مطابق."))
                                                         : std::nullopt);
    m_input->lineEdit()->setReadOnly(deleting);
    m_cancel->setButtonEnabled(!deleting);
    m_unbind->setButtonEnabled(matches() && !deleting);
    m_unbind->setLoading(deleting);
    // While deleting, neither Escape nor the barrier closes the dialog.
    m_lock->setBusy(deleting);
    delete m_banner;
    if (m_error) {
        m_banner = new ZarvoBanner({.message = *m_error, .tone = ZarvoBannerTone::error});
        m_banner->setObjectName(QStringLiteral("unbindError"));
        static_cast<QVBoxLayout*>(layout())->insertWidget(layout()->indexOf(m_input) + 1, m_banner);
    }
}

void UnbindDeviceContent::submit()
{
    if (!matches() || !m_binding || m_binding->bindingState().status == BindStatus::deleting) {
        return;
    }
    m_error.reset();
    refresh();
    auto run = [binding = m_binding, id = m_deviceId] { binding->deviceLocationDeleteRequested(id); };
    if (m_elevated) {
        m_elevated(this, run);
    } else {
        run();
    }
}

void UnbindDeviceContent::onBinding()
{
    const LocationBindingState& state = m_binding->bindingState();
    if (int(state.status) == m_lastStatus) {
        return;
    }
    m_lastStatus = int(state.status);
    if (state.status == BindStatus::deleteSuccess) {
        m_lock->setBusy(false);
        closeRoute(this, std::any(true));
        return;
    }
    if (state.status == BindStatus::deleteFailure) {
        const QString text = messageIn(this, state.message);
        m_error = text.isEmpty() ? somethingWrong(this) : text;
    }
    refresh();
}

ModalRoute* showUnbindDeviceModal(QWidget* context, const QString& deviceId, std::shared_ptr<LocationBinding> binding,
                                  ElevatedRunner elevated)
{
    // Made under the caller first, so its texts take the caller's language.
    auto* content = new UnbindDeviceContent(deviceId, std::move(binding), std::move(elevated), context);
    PageColorScope::install(content);
    AdaptiveModalOptions options;
    options.desktop = ModalShape::dialog;
    options.title = t(context, "Unbind this device?", "فصل هذا الجهاز؟");
    options.maxWidth = 460;
    return AppModal::openAdaptive(context, content, std::move(options));
}

// ---- Rename ----

RenameDeviceContent::RenameDeviceContent(QString currentName, std::shared_ptr<LocationBinding> binding,
                                         ElevatedRunner elevated, QWidget* parent)
    : QWidget(parent), m_current(std::move(currentName)), m_binding(std::move(binding)), m_elevated(std::move(elevated))
{
    setObjectName(QStringLiteral("RenameDeviceContent"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(32);
    auto* current = new AppLabeledValue({.label = t(this, "CURRENT DEVICE", "الجهاز الحالي"),
                                         .value = m_current.isEmpty() ? QStringLiteral("—") : m_current});
    current->setObjectName(QStringLiteral("renameCurrent"));
    column->addWidget(current);
    AppInputArgs args;
    args.titleLabel = t(this, "Device Name", "اسم الجهاز");
    args.semanticLabel = t(this, "Device Name", "اسم الجهاز");
    args.hint = t(this, "Enter device name", "أدخل اسم الجهاز");
    args.initialText = m_current;
    args.onSubmitted = [this](const QString&) { submit(); };
    m_input = AppInput::text(args);
    m_input->setObjectName(QStringLiteral("renameInput"));
    connect(m_input->lineEdit(), &QLineEdit::textChanged, this, [this] { refresh(); });
    column->addWidget(m_input);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    m_reset = new AppActionButton({.label = t(this, "Reset", "إعادة تعيين"),
                                   .onTap = [this] {
                                       m_input->setText(m_current);
                                       refresh();
                                   },
                                   .primary = false});
    m_reset->setObjectName(QStringLiteral("renameReset"));
    m_save = new AppActionButton({.label = t(this, "Save Changes", "حفظ التغييرات"), .onTap = [this] { submit(); }});
    m_save->setObjectName(QStringLiteral("renameSave"));
    buttons->addWidget(m_reset);
    buttons->addWidget(m_save);
    column->addLayout(buttons);
    if (m_binding) {
        m_lastStatus = int(m_binding->bindingState().status);
        connect(m_binding.get(), &LocationBinding::bindingChanged, this, &RenameDeviceContent::onBinding);
    }
    refresh();
}

void RenameDeviceContent::refresh()
{
    const bool renaming = m_binding && m_binding->bindingState().status == BindStatus::renaming;
    const QString typed = m_input->text().trimmed();
    m_reset->setButtonEnabled(!renaming && typed != m_current);
    m_save->setButtonEnabled(!renaming && !typed.isEmpty() && typed != m_current);
    m_save->setLoading(renaming);
}

void RenameDeviceContent::submit()
{
    const QString name = m_input->text().trimmed();
    if (!m_binding || name.isEmpty() || name == m_current || m_binding->bindingState().status == BindStatus::renaming) {
        return;
    }
    auto run = [binding = m_binding, name] { binding->renameDeviceRequested(name); };
    if (m_elevated) {
        m_elevated(this, run);
    } else {
        run();
    }
}

void RenameDeviceContent::onBinding()
{
    const LocationBindingState& state = m_binding->bindingState();
    if (int(state.status) == m_lastStatus) {
        return;
    }
    m_lastStatus = int(state.status);
    if (state.status == BindStatus::renameSuccess) {
        AppFlash::show(this, {.status = AppFlashStatus::success,
                              .title = t(this, "Device renamed successfully", "تمت إعادة تسمية الجهاز بنجاح"),
                              .message = messageIn(this, state.message)});
        m_binding->reset();
        closeRoute(this);
        return;
    }
    if (state.status == BindStatus::failure) {
        const QString text = messageIn(this, state.message);
        AppFlash::show(this, {.status = AppFlashStatus::error, .title = text.isEmpty() ? somethingWrong(this) : text});
        m_binding->reset();
    }
    refresh();
}

ModalRoute* showRenameDeviceModal(QWidget* context, const QString& currentName, std::shared_ptr<LocationBinding> binding,
                                  ElevatedRunner elevated)
{
    auto* content = new RenameDeviceContent(currentName, std::move(binding), std::move(elevated), context);
    PageColorScope::install(content);
    AdaptiveModalOptions options;
    options.desktop = ModalShape::dialog;
    options.title = t(context, "Rename Device", "إعادة تسمية الجهاز");
    options.titleHighlightWords = 1;
    options.maxWidth = 480;
    return AppModal::openAdaptive(context, content, std::move(options));
}

} // namespace zarvo
