#include "app_setup/second_copy_app.h"

#include "core/logging/logger.h"
#include "core/utils/widgets/app_action_button.h"
#include "core/utils/widgets/app_flash_message.h"

#include <QBoxLayout>
#include <QScrollArea>

namespace zarvo {

QCoro::Task<SecondCopyConfig> SecondCopyApp::load(std::function<SecondCopyConfig()> readStored)
{
    try {
        co_return readStored ? readStored() : SecondCopyConfig{};
    } catch (...) {
        const LoggedError error = LoggedError::current();
        logger().warning(QStringLiteral("Stored settings unreadable for the second-copy screen: ") + error.text);
        co_return SecondCopyConfig{};
    }
}

QLocale SecondCopyApp::computeDefaultLocale(const QLocale& platform)
{
    if (platform.language() == QLocale::Arabic) {
        return QLocale(QLocale::Arabic);
    }
    return QLocale(QLocale::English);
}

SecondCopyApp::Texts SecondCopyApp::textsFor(const QLocale& locale)
{
    if (locale.language() == QLocale::English) {
        return {QStringLiteral("Zarvo Desk is already open"),
                QStringLiteral("Another window of the app is already running on this computer. Only one copy can run "
                               "at a time, so this one will close. Keep working in the other window."),
                QStringLiteral("Quit")};
    }
    return {QStringLiteral("Zarvo Desk مفتوح بالفعل"),
            QStringLiteral("هناك نافذة أخرى من التطبيق تعمل على هذا الجهاز. لا يمكن تشغيل أكثر من نسخة واحدة في الوقت "
                           "نفسه، لذلك ستُغلق هذه النسخة. تابع العمل من النافذة الأخرى."),
            QStringLiteral("خروج")};
}

SecondCopyApp::SecondCopyApp(SecondCopyConfig config, std::function<void(int)> exitProcess, QWidget* parent)
    : QWidget(parent)
    , m_locale(config.locale ? *config.locale : computeDefaultLocale())
    , m_themeMode(config.themeMode)
{
    setObjectName(QStringLiteral("SecondCopyApp"));
    setLocale(m_locale);
    setLayoutDirection(m_locale.textDirection());
    if (m_themeMode == AppThemeMode::dark) {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, QColor(0x12, 0x14, 0x18));
        pal.setColor(QPalette::WindowText, QColor(0xE6, 0xE8, 0xEC));
        pal.setColor(QPalette::Text, QColor(0xE6, 0xE8, 0xEC));
        setPalette(pal);
        setAutoFillBackground(true);
    }

    const Texts texts = textsFor(m_locale);
    auto* quit = new AppActionButton(texts.action, [exitProcess] { exitProcess(0); });
    auto* flash = new AppFlashMessage(AppFlashStatus::warning, texts.title, texts.message, quit, AppFlashLayout::stacked);
    flash->setMaximumWidth(440);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->addStretch(1);
    column->addWidget(flash, 0, Qt::AlignHCenter);
    column->addStretch(1);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 24);
    outer->addWidget(scroll);
}

} // namespace zarvo
