#include "features/employee_scanner/view/widgets/scan_sheets.h"

#include "features/employee_scanner/application/employee_scanner_bloc.h"
#include "features/employee_scanner/view/scanner_desk_texts.h"
#include "features/employee_scanner/view/widgets/scan_feed.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_scroll_bars.h"
#include "ui/widgets/modal_host.h"
#include "ui/widgets/scanner/app_scanner_settings_list.h"
#include "ui/widgets/scanner/scanner_icons.h"

#include <QBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>

namespace zarvo {

namespace {

// Process-wide: the modal is only opened from the UI event loop.
bool g_scanSheetsSingleOpen = false;

QString scanSheetsPick(const QWidget* context, const char* english, const char* arabic)
{
    return zarvo::locale(context) == QLatin1String("en") ? QString::fromUtf8(english) : QString::fromUtf8(arabic);
}

// Follows one feed item: its loading card, its card, or its error card.
class ScanSingleModalBody final : public QWidget {
public:
    ScanSingleModalBody(std::shared_ptr<EmployeeScannerBloc> bloc, int feedId, ScanEntryBody::Deps deps)
        : m_bloc(std::move(bloc)), m_id(feedId), m_deps(std::move(deps))
    {
        setObjectName(QStringLiteral("scanSingleModal"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(16, 20, 16, 16);
        column->setSpacing(0);
        connect(m_bloc.get(), &BlocBase::stateChanged, this, [this] {
            if (m_bloc->state().feed != m_feed) {
                render();
            }
        });
        render();
    }

private:
    void render()
    {
        m_feed = m_bloc->state().feed;
        auto* column = static_cast<QVBoxLayout*>(layout());
        while (QLayoutItem* item = column->takeAt(0)) {
            if (QWidget* w = item->widget()) {
                w->deleteLater();
            }
            delete item;
        }
        const ScanFeedItem* item = m_bloc->state().itemWithId(m_id);
        if (!item) {
            // The item was dismissed or the feed cleared: the modal goes.
            QTimer::singleShot(0, this, [this] {
                if (ModalRoute* route = ModalRoute::of(this)) {
                    route->close();
                }
            });
            return;
        }
        const QPointer<EmployeeScannerBloc> bloc(m_bloc.get());
        if (const auto* loading = std::get_if<ScanFeedItems::Loading>(item)) {
            column->addWidget(new ScanFeedLoadingCard(*loading));
        } else if (const auto* error = std::get_if<ScanFeedItems::Error>(item)) {
            column->addWidget(new ScanFeedErrorCard(
                *error, [bloc](int id) { if (bloc) bloc->add(EmployeeScannerEvents::RetryRequested{id}); },
                [bloc](int id) { if (bloc) bloc->add(EmployeeScannerEvents::FeedItemDismissed{id}); }));
        } else {
            column->addWidget(successContent(std::get<ScanFeedItems::Success>(*item)));
        }
        if (!std::holds_alternative<ScanFeedItems::Loading>(*item)) {
            column->addSpacing(16);
            auto* next = new AppActionButton(AppActionButton::Args{
                .label = scanSheetsPick(this, "Close & scan the next code", "إغلاق ومسح الرمز التالي"),
                .icon = ScannerGlyphs::qrCode(),
                .onTap =
                    [this] {
                        if (ModalRoute* route = ModalRoute::of(this)) {
                            route->close();
                        }
                    },
                .primary = false});
            next->setObjectName(QStringLiteral("scanNextCode"));
            column->addWidget(next);
            column->addSpacing(8);
        }
    }

    QWidget* successContent(const ScanFeedItems::Success& item)
    {
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("scanSingleCard"));
        content->setAccessibleName(item.entry.header.title);
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 12, 0, 0);
        column->setSpacing(8);
        auto* badges = new QHBoxLayout;
        badges->setSpacing(8);
        if (item.entry.header.badge) {
            badges->addWidget(new ScanBadgeView(*item.entry.header.badge, colors(this).success));
        }
        if (item.entry.header.status) {
            badges->addWidget(new ScanBadgeView(*item.entry.header.status));
        }
        badges->addStretch(1);
        badges->addWidget(new KitLabel(scanTimeText(item.at, this), TextRole::labelSmall,
                                       [](const QWidget* w) { return colorScheme(w).outline; }));
        column->addLayout(badges);
        auto* title = new KitLabel(item.entry.header.title, TextRole::titleMedium);
        title->setElided(true);
        title->setAlignment(Qt::AlignAbsolute | (isAr(this) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        column->addWidget(title);
        column->addWidget(new ScanEntryBody(item.entry, std::nullopt, m_deps));
        return content;
    }

    std::shared_ptr<EmployeeScannerBloc> m_bloc;
    int m_id;
    ScanEntryBody::Deps m_deps;
    std::vector<ScanFeedItem> m_feed;
};

} // namespace

bool isSingleScanModalOpen() { return g_scanSheetsSingleOpen; }

QWidget* singleScanModalContent(const std::shared_ptr<EmployeeScannerBloc>& bloc, int feedId, ScanEntryBody::Deps deps)
{
    return new ScanSingleModalBody(bloc, feedId, std::move(deps));
}

bool showSingleScanModal(QWidget* context, const std::shared_ptr<EmployeeScannerBloc>& bloc, int feedId,
                         ScanEntryBody::Deps deps)
{
    if (g_scanSheetsSingleOpen || !context || !bloc || !bloc->state().itemWithId(feedId)) {
        return false;
    }
    g_scanSheetsSingleOpen = true;
    AdaptiveModalOptions options;
    options.desktop = ModalShape::dialog;
    options.barrierDismissible = false;
    options.showCloseButton = false;
    options.maxWidth = 560;
    ModalRoute* route = nullptr;
    QWidget* content = singleScanModalContent(bloc, feedId, std::move(deps));
    // Room for a card's texts on a wide window, never past a narrow one.
    content->setMinimumWidth(std::min(520, std::max(0, context->window()->width() - 48)));
    try {
        route = AppModal::openAdaptive(context, content, std::move(options));
    } catch (...) {
        g_scanSheetsSingleOpen = false;
        throw;
    }
    const std::weak_ptr<EmployeeScannerBloc> weak = bloc;
    QObject::connect(route, &ModalRoute::closed, route, [weak] {
        g_scanSheetsSingleOpen = false;
        const std::shared_ptr<EmployeeScannerBloc> holder = weak.lock();
        if (holder && !holder->isClosed() && holder->state().paused) {
            holder->add(EmployeeScannerEvents::ScanningResumed{});
        }
    });
    return true;
}

void showScannerSettingsSheet(QWidget* context, const std::shared_ptr<EmployeeScannerBloc>& bloc)
{
    showAppScannerSettings(context, scanSheetsPick(context, "Scanner settings", "إعدادات الماسح"), scannerSettingsContent(bloc));
}

QWidget* scannerSettingsContent(const std::shared_ptr<EmployeeScannerBloc>& bloc)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    const QPointer<EmployeeScannerBloc> holder(bloc.get());
    const auto render = [content, column, holder] {
        while (QLayoutItem* item = column->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        if (!holder) {
            return;
        }
        const EmployeeScannerState& s = holder->state();
        QList<AppScannerSetting> rows{
            {ScannerGlyphs::continuous(), scanSheetsPick(content, "Continuous scanning", "مسح متواصل"),
             scanSheetsPick(content, "Keep capturing and stack each result — no tapping between scans.",
                            "استمر في الالتقاط وكدّس كل نتيجة — دون نقرات بين المسحات."),
             s.continuous, [holder](bool) { if (holder) holder->add(EmployeeScannerEvents::ContinuousToggled{}); }},
            {ScannerGlyphs::sound(), scanSheetsPick(content, "Beep on scan", "صوت عند المسح"),
             scanSheetsPick(content, "Play a short confirmation sound for every successful scan.", "تشغيل صوت تأكيد قصير عند كل مسح ناجح."),
             s.soundOn, [holder](bool) { if (holder) holder->add(EmployeeScannerEvents::SoundToggled{}); }},
            {ScannerGlyphs::vibrate(), scanSheetsPick(content, "Vibrate on scan", "اهتزاز عند المسح"),
             scanSheetsPick(content, "Vibrate on every successful scan.", "اهتزاز عند كل مسح ناجح."), s.hapticsOn,
             [holder](bool) { if (holder) holder->add(EmployeeScannerEvents::HapticsToggled{}); }},
        };
        column->addWidget(new AppScannerSettingsList(std::move(rows)));
    };
    render();
    QObject::connect(bloc.get(), &BlocBase::stateChanged, content, [render, content] { QTimer::singleShot(0, content, render); });
    return content;
}

void showScanFeedSheet(QWidget* context, const std::shared_ptr<EmployeeScannerBloc>& bloc, ScanEntryBody::Deps deps)
{
    const QPointer<EmployeeScannerBloc> holder(bloc.get());
    auto* list = new ScanFeedList(ScanFeedActions{
        .retry = [holder](int id) { if (holder) holder->add(EmployeeScannerEvents::RetryRequested{id}); },
        .dismiss = [holder](int id) { if (holder) holder->add(EmployeeScannerEvents::FeedItemDismissed{id}); },
        .card = std::move(deps)});
    list->setFeed(bloc->state().feed);
    QObject::connect(bloc.get(), &BlocBase::stateChanged, list, [list, holder] {
        if (holder) {
            list->setFeed(holder->state().feed);
        }
    });
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* padded = new QWidget;
    auto* column = new QVBoxLayout(padded);
    column->setContentsMargins(12, 0, 12, 20);
    column->addWidget(list);
    column->addStretch(1);
    scroll->setWidget(padded);
    useKitScrollBars(scroll);
    SheetOptions options;
    options.title = scanSheetsPick(context, "Scanned codes", "الرموز الممسوحة");
    options.headerAction = new AppTextLink(AppTextLink::Args{
        .label = scanSheetsPick(context, "Clear list", "حذف القائمة"),
        .onTap = [holder] { if (holder) holder->add(EmployeeScannerEvents::FeedCleared{}); },
        .color = colorScheme(context).error});
    AppModal::openSheet(context, scroll, std::move(options));
}

} // namespace zarvo
