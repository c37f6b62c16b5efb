/*
 * Draws a dashed card that takes taps and file drops, and builds an upload field around it that
 * turns picked paths into accepted or refused files. A tap goes through pick() and pickPaths() to
 * offerPaths(), while a drop enters offerPaths() directly; replace() runs its own single-file
 * intake for a listed row. Both intakes raise m_reading, which also makes the card busy, so it
 * takes no tap or drop until they end. The field never edits its own rows: results leave through
 * the callbacks, and the owner answers with setFiles(). Texts and colours are derived again in the
 * two restyle() methods whenever a scope changes.
 */
#include "ui/widgets/inputs/app_upload_zone.h"

#include "core/helpers/async.h"
#include "core/platform/drag_and_drop.h"
#include "core/platform/file_selector.h"
#include "core/helpers/outside_text.h"
#include "core/state/guarded_by.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/color_scheme.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_line_tile.h"
#include "ui/widgets/app_loaders.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/dialogs/kit_dialog_parts.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/zarvo_banner.h"

#include <QBoxLayout>
#include <QMimeDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace zarvo {

namespace {

StrokePath uploadStrokeOf(const QPainterPath& path)
{
    StrokePath stroke;
    stroke.path = path;
    return stroke;
}

// The arrow and the tray are separate strokes, and the second moveTo() lifts the pen between the
// arrow's shaft and its head. The points span 4 to 20 on both axes.
StrokeIcon uploadGlyph()
{
    QPainterPath arrow;
    arrow.moveTo(12, 16);
    arrow.lineTo(12, 4);
    arrow.moveTo(7, 9);
    arrow.lineTo(12, 4);
    arrow.lineTo(17, 9);
    QPainterPath tray;
    tray.moveTo(4, 15);
    tray.lineTo(4, 20);
    tray.lineTo(20, 20);
    tray.lineTo(20, 15);
    return {QStringLiteral("upload"), {uploadStrokeOf(arrow), uploadStrokeOf(tray)}, {}};
}

} // namespace

QString uploadConstraintLine(const QWidget* context, const std::optional<QString>& hint,
                             const QStringList& acceptedTypes, std::optional<qint64> maxBytes)
{
    // A given hint replaces the whole line, even when it is an empty string; restyle() then hides
    // the label.
    if (hint) {
        return *hint;
    }
    QStringList parts;
    if (!acceptedTypes.isEmpty()) {
        parts << bilingualText(context, "Accepted formats: ", "الصيغ المقبولة : ") + QStringLiteral("[ ") +
                     acceptedTypes.join(QStringLiteral(", ")) + QStringLiteral(" ]");
    }
    if (maxBytes) {
        parts << AppFileTile::formatBytes(*maxBytes);
    }
    return parts.join(QStringLiteral(" · "));
}

AppUploadZone::AppUploadZone(Args args, QWidget* parent) : KitTapTarget(parent), m_args(std::move(args))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(26, 26, 26, 26);
    column->setSpacing(0);
    m_chip = new QWidget(this);
    m_chip->setFixedSize(40, 40);
    auto* chipLayout = new QVBoxLayout(m_chip);
    chipLayout->setContentsMargins(10, 10, 10, 10);
    m_glyph = new StrokeIconWidget(m_args.icon.isEmpty() ? uploadGlyph() : m_args.icon, 20, QColor(), 1.5, m_chip);
    m_spinner = new AppSpinner({20, QColor(), 2}, m_chip);
    chipLayout->addWidget(m_glyph);
    chipLayout->addWidget(m_spinner);
    column->addWidget(m_chip, 0, Qt::AlignHCenter);
    column->addSpacing(8);
    m_label = new KitLabel(m_args.label, TextRole::labelLarge, [this](const QWidget*) { return accent(); }, this);
    m_label->setAlignment(Qt::AlignCenter);
    column->addWidget(m_label);
    m_constraint = new KitLabel(QString(), TextRole::labelSmall, [](const QWidget* w) { return colorScheme(w).outline; }, this);
    m_constraint->setAlignment(Qt::AlignCenter);
    m_constraint->setWordWrap(true);
    column->addSpacing(4);
    column->addWidget(m_constraint);
    // The tap handler tests takesInput() at the moment of the tap, so setBusy() and
    // setZoneEnabled() take effect without registering it again.
    setOnTap([this] {
        if (takesInput() && m_args.onTap) {
            m_args.onTap();
        }
    });
    // The drop target is attached only if a drop callback was present at construction; without one
    // the card remains a plain tap target.
    if (m_args.onFilesDropped) {
        dragAndDrop().attach(this, DropTarget{
            .accepts = [this] { return takesInput(); },
            .onHover = [this](bool over) {
                m_dragOver = over;
                update();
            },
            .onDrop = [this](const QStringList& paths) {
                // The drop ends the hover, so the flag is cleared before the paths are looked at.
                // Otherwise a refused drop would leave the thick border and the stronger fill in
                // place.
                m_dragOver = false;
                update();
                // Tested again although accepts already asked: the card may have become busy or
                // disabled while the drag was over it.
                if (takesInput() && !paths.isEmpty()) {
                    m_args.onFilesDropped(paths);
                }
            }});
    }
    watchScopes(this, [this](int) { restyle(); });
    // The glyph and spinner start with an invalid colour and the constraint label with no text, so
    // this first pass is what gives the card its real state.
    restyle();
}

QColor AppUploadZone::accent() const
{
    const ColorScheme scheme = colorScheme(this);
    return m_args.enabled ? scheme.primary : scheme.outline;
}

QColor AppUploadZone::cardFill() const
{
    const bool dark = isDark(this);
    // Dark themes get the stronger tint: 0.10 at rest and 0.20 under a drag, against 0.03 and 0.10
    // in light ones.
    const double alpha = m_dragOver ? (dark ? 0.20 : 0.10) : (dark ? 0.10 : 0.03);
    return withAlpha(accent(), alpha);
}

void AppUploadZone::setBusy(bool busy)
{
    m_args.busy = busy;
    restyle();
}

void AppUploadZone::setZoneEnabled(bool enabled)
{
    m_args.enabled = enabled;
    restyle();
}

void AppUploadZone::setLabel(const QString& label)
{
    // The text is kept in m_args as well, because restyle() sets the accessible name from there
    // and would otherwise bring back the old one.
    m_args.label = label;
    m_label->setText(label);
    setAccessibleName(label);
}

// Brings every child in line with m_args, so a setter only has to change its field and call this.
// Glyph and spinner share the chip and exactly one of them is shown.
void AppUploadZone::restyle()
{
    m_glyph->setVisible(!m_args.busy);
    m_spinner->setVisible(m_args.busy);
    m_glyph->setColor(accent());
    const QString line = uploadConstraintLine(this, m_args.hint, m_args.acceptedTypes, m_args.maxBytes);
    m_constraint->setText(line);
    m_constraint->setVisible(!line.isEmpty());
    setLoading(m_args.busy);
    setAccessibleName(m_args.label);
    setAccessibleDescription(line);
    // The label's colour depends on the enabled flag through accent(), so the colour function is
    // handed over again after each state change.
    m_label->setColorOf([this](const QWidget*) { return accent(); });
    update();
}

void AppUploadZone::paintEvent(QPaintEvent*)
{
    // ┌ ─ ─ ─ ─ ─ ─ ─ ─ ─ ─ ┐  dashed 6/4, radius 12, 1 (2 while a drag is over)
    //        ( chip 40 )        26 padding, then 8, label, 4, constraint line
    // └ ─ ─ ─ ─ ─ ─ ─ ─ ─ ─ ┘
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double stroke = borderWidth();
    QPainterPath shape;
    // The pen is centred on this path. At its widest, 2, it reaches 1 beyond it, so an inset of 1
    // keeps the whole border inside the widget.
    shape.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
    painter.fillPath(shape, cardFill());
    QPen pen(accent(), stroke, Qt::CustomDashLine, Qt::FlatCap);
    // Qt counts dash lengths in pen widths, hence the division. A stroke of 2 gives {3, 2}, which
    // is again 6 drawn and 4 skipped, so the dashes keep their length when a drag thickens the
    // border.
    pen.setDashPattern({6 / stroke, 4 / stroke});
    painter.setPen(pen);
    painter.drawPath(shape);
    QPainterPath chip;
    // The chip's disc is painted here, by the parent, and the glyph or spinner then appears on top
    // because Qt paints children after their parent.
    chip.addEllipse(QRectF(m_chip->geometry()));
    painter.fillPath(chip, withAlpha(accent(), isDark(this) ? 0.20 : 0.07));
    paintFocusRing(painter, shape);
}

AppFileUploadField::AppFileUploadField(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // A maxBytes of 0 or less means the owner set no limit. The card then shows no size, although
    // the intake still applies kDefaultIdentityMaxBytes.
    m_zone = new AppUploadZone({.icon = {},
                                .label = QString(),
                                .acceptedTypes = m_args.acceptedTypes,
                                .maxBytes = m_args.maxBytes > 0 ? std::optional(m_args.maxBytes) : std::nullopt,
                                .onTap = [this] { fireAndForget(pick()); },
                                .onFilesDropped = [this](const QStringList& paths) { fireAndForget(offerPaths(paths)); }},
                               this);
    column->addWidget(m_zone);
    m_bannerHost = new QWidget(this);
    auto* bannerLayout = new QVBoxLayout(m_bannerHost);
    bannerLayout->setContentsMargins(0, 12, 0, 0);
    m_bannerHost->hide();
    column->addWidget(m_bannerHost);
    m_rows = new QWidget(this);
    auto* rows = new QVBoxLayout(m_rows);
    rows->setContentsMargins(0, 20, 0, 0);
    rows->setSpacing(4);
    column->addWidget(m_rows);
    watchScopes(this, [this](int) { restyle(); });
    restyle();
}

void AppFileUploadField::restyle()
{
    // The zone's label follows the page's language.
    const QString label = bilingualText(this, "Browse files", "اختر ملفات أو صورًا للتحميل");
    m_zone->setLabel(label);
    rebuildRows();
    // Passing the stored names back rebuilds the banner in the current language; with none stored
    // it stays hidden.
    showRefused(m_refused);
}

void AppFileUploadField::setFiles(QList<AppUploadFile> files)
{
    m_args.files = std::move(files);
    rebuildRows();
}

// Throws away all rows and builds them anew from m_args.files. An empty list hides the host, so
// its top margin of 20 takes no space.
void AppFileUploadField::rebuildRows()
{
    QLayout* layout = m_rows->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        // Later, not now: a scope change may be walking these rows.
        if (QWidget* row = item->widget()) {
            row->hide();
            row->deleteLater();
        }
        // The layout item is no longer owned by the layout after takeAt() and must be deleted
        // here. This also covers the spacing item, which has no widget.
        delete item;
    }
    m_rows->setVisible(!m_args.files.isEmpty());
    if (m_args.files.isEmpty()) {
        return;
    }
    auto* heading = new KitLabel(bilingualText(this, "Uploaded Files", "الملفات المرفقة"), TextRole::titleSmall, {}, m_rows);
    layout->addWidget(heading);
    static_cast<QVBoxLayout*>(layout)->addSpacing(8);
    for (const AppUploadFile& file : std::as_const(m_args.files)) {
        std::function<void()> onReload;
        std::function<void()> onDelete;
        if (m_args.onReplace) {
            // The row is captured by value, since setFiles() may replace the list while the tile
            // can still call back.
            onReload = [this, file] { fireAndForget(replace(file)); };
        }
        if (m_args.onRemove) {
            onDelete = [this, file] { m_args.onRemove(file); };
        }
        // The kit's file row: glyph, name and size (or the too-large line),
        // then the reload and delete actions when given.
        const QString mime = QMimeDatabase().mimeTypeForFile(file.name, QMimeDatabase::MatchExtension).name();
        // The type was guessed from the extension alone, so the file is never opened. A PDF or
        // image passes its MIME type on; anything else passes its file name instead, for example
        // "notes.txt".
        auto* tile = new AppFileTile({.name = outsideDisplayName(file.name),
                                      .mime = isPdfFile(mime) || isImageFile(mime) ? mime : file.name,
                                      .sizeBytes = file.sizeBytes,
                                      .maxBytes = m_args.maxBytes > 0 ? std::optional<qint64>(m_args.maxBytes) : std::nullopt,
                                      .isValid = file.isValid,
                                      .onReload = onReload,
                                      .onDelete = onDelete},
                                     m_rows);
        layout->addWidget(tile);
    }
}

void AppFileUploadField::setReading(bool reading)
{
    // The flag stops a second pick or replace from starting, and the busy card refuses taps and
    // drops through takesInput().
    m_reading = reading;
    m_zone->setBusy(reading);
}

void AppFileUploadField::showRefused(const QStringList& names)
{
    m_refused = names;
    if (m_banner) {
        m_banner->hide();
        m_banner->deleteLater();
    }
    // Cleared before the early return, so banner() never hands out a banner that is waiting for
    // deletion.
    m_banner = nullptr;
    m_bannerHost->setVisible(!names.isEmpty());
    if (names.isEmpty()) {
        return;
    }
    QStringList shown;
    for (const QString& name : names) {
        shown << isolated(outsideDisplayName(name));
    }
    m_banner = new ZarvoBanner({.message = bilingualText(this, "Unsupported file type: ", "نوع ملف غير مدعوم: ") +
                                           shown.join(QStringLiteral(", ")),
                                .tone = ZarvoBannerTone::warning},
                               m_bannerHost);
    m_bannerHost->layout()->addWidget(m_banner);
}

// The list is taken by value because a coroutine resumes after its caller has returned, when a
// reference to the dropped paths could be dangling.
QCoro::Task<void> AppFileUploadField::offerPaths(QStringList paths)
{
    // Paths offered during a running intake are discarded, not queued, and intakeFinished() is not
    // emitted for them.
    if (paths.isEmpty() || m_reading) {
        co_return;
    }
    setReading(true);
    QList<FileCandidate> candidates;
    for (const QString& path : paths) {
        candidates << candidateFromPicked(path);
    }
    const QStringList types = m_args.acceptedTypes;
    const qint64 ceiling = m_args.maxBytes > 0 ? m_args.maxBytes : kDefaultIdentityMaxBytes;
    IntakeResult result;
    try {
        auto taken = co_await guardedQuietly(this, intakeFiles(candidates, types, ceiling));
        if (!taken) {
            co_return;
        }
        result = std::move(*taken);
    } catch (...) {
        // The busy state must be lifted and waiting owners told before the exception travels on;
        // otherwise the card would refuse input for good.
        setReading(false);
        Q_EMIT intakeFinished();
        throw;
    }
    // Reading ends before the owner's callback runs, so the owner finds the field idle and may
    // call setFiles() from there.
    setReading(false);
    if (!result.accepted.isEmpty() && m_args.onFilesAdded) {
        m_args.onFilesAdded(result.accepted);
    }
    // Runs even when nothing was refused: an empty list removes the banner of an earlier intake.
    showRefused(result.rejected);
    Q_EMIT intakeFinished();
}

QCoro::Task<QStringList> AppFileUploadField::pickPaths(bool many)
{
    QStringList extensions;
    for (const QString& type : m_args.acceptedTypes) {
        extensions << normaliseFileType(type);
    }
    const auto paths = co_await guardedQuietly(this, fileSelector().pickFiles(this, many, extensions));
    // Nothing to offer once the field is gone.
    co_return paths.value_or(QStringList());
}

QCoro::Task<void> AppFileUploadField::pick()
{
    if (m_reading) {
        co_return;
    }
    const QStringList paths = co_await pickPaths(true);
    // Empty when nothing was picked or when the field is gone, so no member may be touched on this
    // path.
    if (paths.isEmpty()) {
        co_return;
    }
    // offerPaths() tests m_reading again, which matters because a drop may have started an intake
    // while the selector was open.
    co_await offerPaths(paths);
}

// Swaps one listed file for a newly picked one. The row is copied into the coroutine, so it
// survives a rebuild of the list while the selector is open.
QCoro::Task<void> AppFileUploadField::replace(AppUploadFile row)
{
    if (m_reading) {
        co_return;
    }
    const QStringList paths = co_await pickPaths(false);
    if (paths.isEmpty()) {
        co_return;
    }
    setReading(true);
    const qint64 ceiling = m_args.maxBytes > 0 ? m_args.maxBytes : kDefaultIdentityMaxBytes;
    IntakeResult result;
    try {
        auto taken = co_await guardedQuietly(
            this, intakeFiles({candidateFromPicked(paths.first())}, m_args.acceptedTypes, ceiling));
        if (!taken) {
            co_return;
        }
        result = std::move(*taken);
    } catch (...) {
        setReading(false);
        throw;
    }
    setReading(false);
    // One candidate goes in, so either the refusal is shown or the owner receives the old row
    // together with its replacement. The list changes only when the owner calls setFiles().
    if (!result.rejected.isEmpty()) {
        showRefused(result.rejected);
    } else if (!result.accepted.isEmpty() && m_args.onReplace) {
        m_args.onReplace(row, result.accepted.first());
    }
    Q_EMIT intakeFinished();
}

} // namespace zarvo
