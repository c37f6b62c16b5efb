/*
 * Shows the reload of the till's data as a dialog and can start that reload itself. Phases and
 * per-dataset rows arrive through the listeners in the services and land in the status and in
 * m_progress, which holds the real counts. m_shown holds the counts on screen, which a 50 ms timer
 * moves towards the real ones, while a 1 s timer advances the elapsed time. State changes end in
 * render(), which rebuilds the content from these members and keeps the footer where it can. A
 * reload started here only launches the work and its retries; the switch to done comes from the
 * phase listener.
 */
#include "features/till/view/reload_data_overlay.h"

#include "core/error/failure.h"
#include "core/helpers/async.h"
#include "core/helpers/clock.h"
#include "core/state/guarded_by.h"
#include "features/till/view/checkout_texts.h"
#include "features/till/view/till_glyphs.h"
#include "ui/common/text_helpers.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_bar/bar_style.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_small_pieces.h"
#include "ui/widgets/kit_label.h"

#include <QBoxLayout>
#include <QPainter>
#include <cmath>

namespace zarvo {

namespace {

// The order here is the order of the rows and of the search for the active dataset. The names must
// equal DatasetProgress::datasetName: a row under another name is stored in m_progress but is
// neither drawn nor counted in the percentage.
const QStringList kDatasets = {QStringLiteral("categories"), QStringLiteral("items"), QStringLiteral("customers")};

// Seconds to wait before each retry, indexed by m_attempts. fire() gives up by comparing that
// counter with 4, the last index, so the array and that limit must change together.
constexpr std::array<int, 5> kRetryDelays = {5, 10, 20, 30, 60};

// A thin track filled to a fraction, primary to tertiary.
class Track : public QWidget {
public:
    // The fraction is fixed for the life of the widget; a new value comes with the new Track that
    // each render() makes.
    Track(double fraction, int height, QWidget* parent = nullptr) : QWidget(parent), m_fraction(fraction)
    {
        setFixedHeight(height);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ColorScheme scheme = colorScheme(this);
        // Half the height as corner radius gives fully round ends.
        const double r = height() / 2.0;
        painter.setPen(Qt::NoPen);
        painter.setBrush(scheme.surfaceContainerHighestOr());
        painter.drawRoundedRect(rect(), r, r);
        QRectF fill(0, 0, width() * std::clamp(m_fraction, 0.0, 1.0), height());
        // In a right-to-left layout the bar grows from the right edge. The move comes before the
        // gradient is made, because the gradient takes its ends from the corners of the fill.
        if (isRightToLeft()) {
            fill.moveRight(width());
        }
        QLinearGradient gradient(fill.topLeft(), fill.topRight());
        gradient.setColorAt(0, scheme.primary);
        // A scheme without a tertiary colour gives a plain bar in the primary colour.
        gradient.setColorAt(1, scheme.tertiary.isValid() ? scheme.tertiary : scheme.primary);
        painter.setBrush(gradient);
        painter.drawRoundedRect(fill, r, r);
    }

private:
    double m_fraction;
};

} // namespace

// The dataset called "items" is worded as products. An unknown name is returned unchanged for both
// languages, so a row never loses its label.
BilingualText ReloadDataOverlay::displayName(const QString& dataset)
{
    if (dataset == QLatin1String("customers")) {
        return both("Customers", "العملاء");
    }
    if (dataset == QLatin1String("categories")) {
        return both("Categories", "الأصناف");
    }
    if (dataset == QLatin1String("items")) {
        return both("Products", "المنتجات");
    }
    return {dataset, dataset};
}

QString ReloadDataOverlay::formatElapsed(qint64 s, bool arabic)
{
    // Pads to two digits. Only the units after the first are padded, so 9 s stays "9s" while 3600
    // s reads "1h 00m 00s".
    const auto two = [](qint64 v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    const QString sec = arabic ? QStringLiteral("ث") : QStringLiteral("s");
    const QString min = arabic ? QStringLiteral("د ") : QStringLiteral("m ");
    const QString hour = arabic ? QStringLiteral("س ") : QStringLiteral("h ");
    if (s < 60) {
        return QString::number(s) + sec;
    }
    if (s < 3600) {
        return QString::number(s / 60) + min + two(s % 60) + sec;
    }
    // The minutes are the whole minutes left after the hours: 7384 s gives 7384 / 3600 = 2, 123 %
    // 60 = 3 and 7384 % 60 = 4, so "2h 03m 04s". Hours are the largest unit and run past 24.
    return QString::number(s / 3600) + hour + two(s / 60 % 60) + min + two(s % 60) + sec;
}

// The layout is installed before the listeners and the first render(), since render() and
// renderFooter() cast layout() and insert into it. m_lastProgress starts at the present time, so
// the five seconds of the stall check are counted from the opening until a first batch arrives.
ReloadDataOverlay::ReloadDataOverlay(ReloadServices services, QWidget* parent)
    : QWidget(parent), m_services(std::move(services)), m_lastProgress(clock().now())
{
    setObjectName(QStringLiteral("ReloadDataOverlay"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Nothing is started: the overlay follows what the sync engine does.
    if (m_services.bootstrapPhase) {
        m_services.bootstrapPhase(this, [this](const QString& phase) { onPhase(phase); });
    }
    if (m_services.datasetProgress) {
        m_services.datasetProgress(this, [this](const std::vector<DatasetProgress>& rows) { onProgress(rows); });
    }
    // A language or theme change words the whole dialog again, its footer too.
    watchScopes(this, [this](int) {
        // With the status unchanged, renderFooter() would only rewrite the elapsed time and keep
        // buttons in the old language. Emptying the remembered status forces a new footer.
        m_footerStatus.reset();
        render();
    });
    render();
}

ReloadDataOverlay::~ReloadDataOverlay()
{
    stopTimers();
    // The pending retry is a timer of its own that stopTimers() does not touch.
    if (m_retry) {
        m_retry->cancel();
    }
}

QCoro::Task<void> ReloadDataOverlay::show(QWidget* context, ReloadServices services)
{
    // Without a context nothing is opened and the task completes at once.
    if (!context) {
        co_return;
    }
    AdaptiveModalOptions options;
    options.desktop = ModalShape::dialog;
    options.maxWidth = 500;
    options.barrierDismissible = false;
    options.backgroundColor = pageBackground(context);
    co_await AppModal::adaptive(context, new ReloadDataOverlay(std::move(services)), options);
}

// Turns the engine's phase into the dialog's status; a phase other than the two named ones means
// idle. Leaving the loading status also disarms a waiting retry, because its callback starts
// fire() only while loading.
void ReloadDataOverlay::onPhase(const QString& phase)
{
    if (phase == QLatin1String("in_progress")) {
        m_status = Status::loading;
        // A repeated "in_progress" does no harm: active timers are kept, and the elapsed time is
        // not reset here.
        ensureTimers();
    } else if (phase == QLatin1String("completed")) {
        m_status = Status::done;
        stopTimers();
        // The count timer has just been stopped, so a figure still climbing would freeze short of
        // its target. A dataset shown at 340 of 500 jumps to 500 here.
        for (const auto& [name, row] : m_progress) {
            m_shown[name] = row.downloadedRecords;
        }
    } else {
        m_status = Status::idle;
    }
    render();
}

void ReloadDataOverlay::onProgress(const std::vector<DatasetProgress>& rows)
{
    // An empty batch means there are no rows to show, so both count maps are dropped. It does not
    // count as progress: m_lastProgress stays as it was and a stall is not lifted.
    if (rows.empty()) {
        m_progress.clear();
        m_shown.clear();
        render();
        return;
    }
    const QDateTime now = clock().now();
    // Finds the start of a download that was already running when the dialog opened, from the
    // oldest updatedAt in the batch. With rows stamped 10:00:05 and 10:00:20 and the time at
    // 10:00:45, the elapsed time starts at 40 s. If no row has a stamp, the next batch tries
    // again; after startReload() the start is known and this is skipped.
    if (!m_startedAt) {
        std::optional<QDateTime> earliest;
        for (const DatasetProgress& row : rows) {
            if (row.updatedAt && (!earliest || *row.updatedAt < *earliest)) {
                earliest = row.updatedAt;
            }
        }
        if (earliest) {
            m_startedAt = earliest;
            // A stamp ahead of the local clock would give a negative time, so it is held at 0.
            m_elapsed = std::max<qint64>(0, earliest->secsTo(now));
        }
    }
    // The arrival of a batch ends the stall, even when its counts are the same as before.
    m_lastProgress = now;
    m_stalled = false;
    for (const DatasetProgress& row : rows) {
        m_progress[row.datasetName] = row;
        // A dataset without an entry in m_shown appears at its real count, and a complete one
        // jumps to its final count. Others are left to countStep(), which climbs towards the new
        // target. Once countStep() has run, the known datasets have entries starting at 0, so they
        // count up from there.
        if (!m_shown.count(row.datasetName) || row.isComplete) {
            m_shown[row.datasetName] = row.downloadedRecords;
        }
    }
    render();
}

// Starts a fresh round: time, counts and stall are reset before the first render, so no figure of
// an earlier run is shown. m_attempts must be 0 before fire() runs, as it selects the retry delay
// and decides when to give up.
void ReloadDataOverlay::startReload()
{
    m_status = Status::loading;
    m_elapsed = 0;
    m_startedAt = clock().now();
    m_lastProgress = *m_startedAt;
    m_stalled = false;
    m_progress.clear();
    m_shown.clear();
    render();
    ensureTimers();
    m_attempts = 0;
    fireAndForget(fire());
}

// Makes one attempt and, if it fails, schedules the next. Success leaves the status alone, because
// the end of the reload call is not taken as the end of the download; onPhase() reports that.
QCoro::Task<void> ReloadDataOverlay::fire()
{
    if (!m_services.reloadAll) {
        co_return;
    }
    bool failed = false;
    try {
        // A cancelled wait is not a failure: it is not logged, uses up no retry and touches no
        // member afterwards.
        co_await guardedBy(this, m_services.reloadAll());
    } catch (const HandlerCanceled&) {
        co_return;
    } catch (const std::exception&) {
        // Tried again on its own; each failed try is logged with its cause.
        logFailure(Failure::fromException(std::current_exception()), QStringLiteral("Reloading the till's data"));
        failed = true;
    }
    if (!failed) {
        co_return;
    }
    // m_attempts counts the retries already scheduled. The first failure finds 0 and waits 5 s,
    // the fifth finds 4 and waits 60 s, and the sixth finds 5 and ends as failed. The check also
    // keeps the index below within the array.
    if (m_attempts > 4) {
        m_status = Status::failed;
        stopTimers();
        render();
        co_return;
    }
    const int delay = kRetryDelays[std::size_t(m_attempts)];
    ++m_attempts;
    // At most one retry is waiting through this handle; an earlier one is cancelled before it is
    // replaced.
    if (m_retry) {
        m_retry->cancel();
    }
    // Runs once, unlike the repeating timers in ensureTimers(). The status is checked when the
    // delay ends, since a phase may have moved it to done or idle meanwhile, and then no further
    // attempt is wanted.
    m_retry = clock().schedule(std::chrono::seconds(delay), false, this, [this] {
        if (m_status == Status::loading) {
            fireAndForget(fire());
        }
    });
}

// Can be called repeatedly: an active timer is left running, so neither the second nor the count
// step is restarted or doubled, and a missing or inactive one is made anew.
void ReloadDataOverlay::ensureTimers()
{
    if (!m_tick || !m_tick->isActive()) {
        m_tick = clock().schedule(std::chrono::seconds(1), true, this, [this] { tick(); });
    }
    if (!m_count || !m_count->isActive()) {
        m_count = clock().schedule(kCountTick, true, this, [this] { countStep(); });
    }
}

void ReloadDataOverlay::stopTimers()
{
    // Goes through the addresses of the members so that reset() empties the members themselves and
    // not copies of the shared pointers.
    for (auto* timer : {&m_tick, &m_count}) {
        if (*timer) {
            (*timer)->cancel();
            timer->reset();
        }
    }
}

void ReloadDataOverlay::tick()
{
    // The clock stops while nothing arrives for 5 s, and counts on after.
    if (m_lastProgress.secsTo(clock().now()) < 5) {
        m_stalled = false;
        ++m_elapsed;
        render();
    } else if (!m_stalled) {
        m_stalled = true;
        render();
    }
}

void ReloadDataOverlay::countStep()
{
    bool moved = false;
    for (const QString& name : kDatasets) {
        const auto row = m_progress.find(name);
        const qint64 target = row == m_progress.end() ? 0 : row->second.downloadedRecords;
        // The lookup creates a missing entry at 0, so after the first step each of the three
        // datasets has a shown count.
        qint64& shown = m_shown[name];
        // Figures only climb here; if a later batch reports fewer records, the higher figure stays
        // until the dataset completes. The test also makes the gap at least 1, which keeps the
        // clamp's lower bound from exceeding its upper one. Example: shown 250 of 500 has a gap of
        // 250, 5 % is 12.5, rounded up to 13, so the next figure is 263.
        if (shown < target) {
            // 5 % of the gap a step, at least one, never past the target.
            const qint64 step = std::clamp<qint64>(qint64(std::ceil(double(target - shown) * 0.05)), 1, target - shown);
            shown += step;
            moved = true;
        }
    }
    // This runs twenty times a second and render() rebuilds the whole content, so a step that
    // moved nothing draws nothing.
    if (moved) {
        render();
    }
}

// Each dataset weighs one third, whatever its size. With categories complete, items at 150 of 300
// and no customers row yet, the result is (1 + 0.5 + 0) / 3 = 0.5. It uses the shown counts, so
// the percentage climbs together with the figures.
double ReloadDataOverlay::overallFraction() const
{
    if (m_status == Status::idle) {
        return 0;
    }
    if (m_status == Status::done) {
        return 1;
    }
    double sum = 0;
    for (const QString& name : kDatasets) {
        const auto row = m_progress.find(name);
        if (row == m_progress.end()) {
            continue;
        }
        if (row->second.isComplete) {
            sum += 1;
            continue;
        }
        // Without a known total, twice the downloaded count stands in for it, held between 100 and
        // 99999. 30 records count as 30 of 100, and 400 as 400 of 800, so the share settles near
        // one half until the upper bound takes hold.
        const double total = row->second.totalRecords
                                 ? double(*row->second.totalRecords)
                                 : std::clamp(2.0 * double(row->second.downloadedRecords), 100.0, 99999.0);
        // A reported total of zero cannot be divided by; such a dataset adds nothing until it is
        // marked complete.
        if (total <= 0) {
            continue;
        }
        // The cap keeps an incomplete dataset below a full share even when its count has reached
        // the total.
        sum += std::clamp(double(shownCount(name)) / total, 0.0, 0.99);
    }
    // The 3 is the number of names in kDatasets and must follow it.
    return std::clamp(sum / 3, 0.0, 1.0);
}

qint64 ReloadDataOverlay::shownCount(const QString& dataset) const
{
    const auto shown = m_shown.find(dataset);
    return shown == m_shown.end() ? 0 : shown->second;
}

// Depends on the dataset's row alone and not on the dialog's status: no row means waiting, and a
// row without the complete mark means active even with 0 records.
ReloadDataOverlay::ItemStatus ReloadDataOverlay::itemStatus(const QString& dataset) const
{
    const auto row = m_progress.find(dataset);
    if (row == m_progress.end()) {
        return ItemStatus::waiting;
    }
    return row->second.isComplete ? ItemStatus::done : ItemStatus::active;
}

// When several datasets are loading at once, the first in the order of kDatasets is named.
std::optional<QString> ReloadDataOverlay::activeDatasetName() const
{
    for (const QString& name : kDatasets) {
        if (itemStatus(name) == ItemStatus::active) {
            return textIn(this, displayName(name));
        }
    }
    return std::nullopt;
}

QString ReloadDataOverlay::subtitle() const
{
    switch (m_status) {
    case Status::idle:
    case Status::loading: return textIn(this, both("Preparing the point of sale…", "جاري تجهيز نقطة البيع…"));
    case Status::done: return textIn(this, both("All data loaded successfully", "تم تحميل جميع البيانات بنجاح"));
    case Status::failed: return textIn(this, both("Loading was cancelled", "تم إلغاء التحميل"));
    }
    return {};
}

QString ReloadDataOverlay::statusLine() const
{
    switch (m_status) {
    case Status::idle: return {};
    case Status::loading:
        if (const std::optional<QString> name = activeDatasetName()) {
            // The name is already in the widget's language, so only the sentence of that language
            // fits it, and textIn() picks that one.
            return textIn(this, {QStringLiteral("Loading ") + *name + QStringLiteral(" data…"),
                                 QStringLiteral("جاري تحميل بيانات ") + *name + QStringLiteral("…")});
        }
        return textIn(this, both("Loading…", "جاري التحميل…"));
    case Status::done:
        return textIn(this, both("All data ready — you can open the point of sale", "جميع البيانات جاهزة — يمكنك فتح نقطة البيع"));
    case Status::failed:
        return textIn(this, both("Loading cancelled — some data was not loaded", "تم إلغاء التحميل — بعض البيانات لم يتم تحميلها"));
    }
    return {};
}

QString ReloadDataOverlay::footerAction() const
{
    switch (m_status) {
    case Status::loading: return formatElapsed(m_elapsed, isAr(this));
    case Status::failed: return textIn(this, both("Retry", "إعادة المحاولة"));
    default: return textIn(this, both("Reload Data", "إعادة تحميل البيانات"));
    }
}

// One text per dataset in the order of kDatasets; render() pairs them with the names by index.
QStringList ReloadDataOverlay::rowTexts() const
{
    QStringList rows;
    for (const QString& name : kDatasets) {
        const auto row = m_progress.find(name);
        const ItemStatus status = itemStatus(name);
        const qint64 count = m_status == Status::loading || m_shown.count(name)
                                 ? shownCount(name)
                                 : (row == m_progress.end() ? 0 : row->second.downloadedRecords);
        const std::optional<qint64> total = row == m_progress.end() ? std::nullopt : row->second.totalRecords;
        // In an Arabic row the figures would be reordered around the " / "
        // and the " · " ("1200 / 740"): each count keeps its own order.
        const auto figures = [this](const QString& text) { return isAr(this) ? ltrIsolate(text) : text; };
        const QString counted = figures(total ? QString::number(count) + QStringLiteral(" / ") + QString::number(*total)
                                              : QString::number(count));
        QString badge = status == ItemStatus::waiting ? QStringLiteral("—") : counted;
        QString line;
        switch (status) {
        case ItemStatus::waiting: line = textIn(this, both("Waiting", "في الانتظار")); break;
        // With a known total the figures stand on both sides of the dot, as in "Products 120 / 300
        // · 120 / 300"; without one the row reads "Products 120 · Loading…".
        case ItemStatus::active: line = total ? counted : textIn(this, both("Loading…", "جاري التحميل…")); break;
        case ItemStatus::done: line = textIn(this, both("Loaded", "تم التحميل")); break;
        }
        rows << textIn(this, displayName(name)) + u' ' + badge + QStringLiteral(" · ") + line;
    }
    return rows;
}

// Rebuilds everything above the footer from the members. Nothing may keep a pointer to a widget of
// the content across calls, since the next count step can replace it.
void ReloadDataOverlay::render()
{
    if (m_content) {
        // deleteLater() removes the old content only once control is back in the event loop.
        // Hiding it first keeps it from showing beside the new one until then.
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = new QWidget;
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(20, 20, 20, 14);
    column->setSpacing(14);
    const bool failed = m_status == Status::failed;

    // Header: tile, title and subtitle, the percentage.
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    StrokeIcon icon = TillGlyphs::sync();
    if (m_status == Status::loading) {
        icon = TillGlyphs::download();
    } else if (m_status == Status::done) {
        icon = AppGlyphs::check();
    } else if (failed) {
        icon = AppGlyphs::close();
    }
    header->addWidget(new AppIconTile({.icon = icon,
                                       .tintOf = [failed](const QWidget* w) {
                                           return failed ? colorScheme(w).error : colorScheme(w).primary;
                                       },
                                       .size = 44,
                                       .iconSize = 22}));
    auto* titles = new QVBoxLayout;
    auto* title = new KitLabel(textIn(this, both("Loading Data", "تحميل البيانات")), TextRole::titleMedium);
    title->setWeight(700);
    titles->addWidget(title);
    auto* sub = new KitLabel(subtitle(), TextRole::bodySmall, [](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); });
    sub->setObjectName(QStringLiteral("reloadSubtitle"));
    titles->addWidget(sub);
    header->addLayout(titles, 1);
    auto* percent = new KitLabel(QString::number(std::lround(overallFraction() * 100)) + u'%', TextRole::headlineSmall);
    percent->setObjectName(QStringLiteral("reloadPercent"));
    percent->setWeight(700);
    header->addWidget(percent);
    column->addLayout(header);

    if (m_status != Status::idle) {
        column->addWidget(new Track(overallFraction(), 6));
    }
    const QStringList rows = rowTexts();
    for (int i = 0; i < kDatasets.size(); ++i) {
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("reloadRow"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(12, 8, 12, 8);
        const QString name = kDatasets[i];
        const StrokeIcon rowIcon = name == QLatin1String("categories") ? TillGlyphs::grid()
                                   : name == QLatin1String("items")    ? TillGlyphs::bag()
                                                                       : TillGlyphs::people();
        line->addWidget(new AppIconTile({.icon = rowIcon, .tintOf = [](const QWidget* w) { return colorScheme(w).primary; }}));
        auto* text = new KitLabel(rows[i], TextRole::bodyMedium);
        line->addWidget(text, 1);
        const auto progress = m_progress.find(name);
        double fraction = 0;
        if (itemStatus(name) == ItemStatus::done) {
            fraction = 1;
        } else if (progress != m_progress.end() && progress->second.totalRecords && *progress->second.totalRecords > 0) {
            fraction = std::clamp(double(shownCount(name)) / double(*progress->second.totalRecords), 0.0, 0.99);
        } else if (shownCount(name) >= 1) {
            // Used when the total is unknown or not positive. The estimate is twice the count, so
            // 30 records draw a half-full bar; from 50000 records on the estimate stays at 99999
            // and the bar grows again, up to 0.85.
            const double count = double(shownCount(name));
            fraction = std::clamp(count / std::clamp(2 * count, 1.0, 99999.0), 0.0, 0.85);
        }
        auto* track = new Track(fraction, 5);
        track->setFixedWidth(60);
        line->addWidget(track);
        column->addWidget(row);
    }
    if (m_status != Status::idle) {
        auto* status = new KitLabel(statusLine(), TextRole::bodySmall, [failed, this](const QWidget* w) {
            return failed ? colorScheme(w).error
                          : (m_status == Status::done ? colorScheme(w).primary : colorScheme(w).onSurfaceVariantOr());
        });
        status->setObjectName(QStringLiteral("reloadStatusLine"));
        column->addWidget(status);
    }
    // Index 0 keeps the new content above a footer that was kept from an earlier render.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, m_content);
    renderFooter();
}

void ReloadDataOverlay::renderFooter()
{
    // Built again only when the status or the language changes, so a press
    // on its buttons is never cut short by a count step; the elapsed time is
    // written in place.
    if (m_footer && m_footerStatus == m_status) {
        if (m_elapsedLabel) {
            m_elapsedLabel->setText(formatElapsed(m_elapsed, isAr(this)));
        }
        return;
    }
    if (m_footer) {
        m_footer->hide();
        m_footer->deleteLater();
    }
    m_footerStatus = m_status;
    // The old label lives until its deferred deletion, so the pointer is cleared by hand; only the
    // loading footer sets it again.
    m_elapsedLabel = nullptr;
    m_footer = new QWidget;
    auto* footer = new QHBoxLayout(m_footer);
    footer->setContentsMargins(20, 0, 20, 20);
    // Offered in every status, loading included. The tap only closes the dialog with an empty
    // result and asks nothing of the reload services.
    auto* back = new AppActionButton({.label = textIn(this, both("Back", "رجوع")),
                                      // Back points to the start side, as the bar's does.
                                      .icon = isAr(this) ? mirrored(BarGlyphs::back()) : BarGlyphs::back(),
                                      .onTap = [this] { AppModal::close(this, std::any()); },
                                      .primary = false});
    back->setObjectName(QStringLiteral("reloadBack"));
    footer->addWidget(back);
    footer->addStretch(1);
    // While loading, the elapsed time takes the place of the action button, so the footer cannot
    // start a second reload during a running one.
    if (m_status == Status::loading) {
        auto* time = new KitLabel(formatElapsed(m_elapsed, isAr(this)), TextRole::labelLarge);
        time->setObjectName(QStringLiteral("reloadElapsed"));
        footer->addWidget(time);
        m_elapsedLabel = time;
    } else {
        auto* action = new AppActionButton({.label = footerAction(),
                                            .icon = m_status == Status::failed ? TillGlyphs::renew() : TillGlyphs::sync(),
                                            .onTap = [this] { startReload(); }});
        action->setObjectName(QStringLiteral("reloadAction"));
        footer->addWidget(action);
    }
    static_cast<QVBoxLayout*>(layout())->addWidget(m_footer);
}

} // namespace zarvo
