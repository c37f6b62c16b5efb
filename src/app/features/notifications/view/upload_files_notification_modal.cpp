/*
 * Lets the user answer a notification that asks for files, and shows the files of one already
 * answered. Two shared blocs carry the work: the upload handler holds the chosen files, and the
 * operations bloc sends requests and publishes their outcomes. A picked file becomes a FileValue,
 * enters the handler as an event, comes back as a row through stateChanged, and on Send gives its
 * path to a request tagged with an id. An answered notification takes its rows from the operations
 * bloc's uploadFileState instead. Both the ordinary modal and the two-page review sheet for
 * compact windows embed the same page widget.
 */
#include "features/notifications/view/upload_files_notification_modal.h"

#include "core/helpers/async.h"
#include "core/helpers/file_intake.h"
#include "features/notifications/application/notification_operations_bloc.h"
#include "features/notifications/application/upload_notification_handler_bloc.h"
#include "features/notifications/view/notification_view_parts.h"
#include "features/notifications/view/notification_views.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/page_color_scope.h"
#include "ui/layout/window_size.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_line_tile.h"
#include "ui/widgets/app_loaders.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_modal_shell.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/inputs/app_upload_zone.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/modal_host.h"
#include "ui/widgets/zarvo_banner.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace zarvo {

namespace {
namespace O = NotificationOperationsEvents;
namespace U = UploadNotificationHandlerEvents;

// Turns a picked file into the handler's form. The intake identity becomes the hash, which later
// serves as the row id for removing and replacing. withinLimit starts false and is not worked out
// here; submit() reads the flag from the files the handler holds.
FileValue fileValueOf(const IntakeResult::Accepted& accepted)
{
    const FileCandidate& file = accepted.file;
    return FileValue{.size = file.size,
                     .file = SelectedFile{.path = file.path.value_or(QString()), .name = file.name, .size = file.size},
                     .withinLimit = false,
                     .hash = accepted.identity};
}

// Installs the layout on the host at construction, so the host must not have a layout yet. Callers
// later reach it again through host->layout(), and widgets added to it become children of the
// host.
QVBoxLayout* bareColumn(QWidget* host, int spacing)
{
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}
} // namespace

// ---- UploadFileField ----

UploadFileField::UploadFileField(std::shared_ptr<UploadNotificationHandlerBloc> upload,
                                 std::shared_ptr<DynamicUploadFilesNotificationEntity> notification, QWidget* parent)
    : QWidget(parent), m_upload(std::move(upload))
{
    // Needed only while the constructor runs: the field keeps the handler but not the
    // notification.
    const UploadDetails& details = notification->uploadDetails;
    // The callbacks stored in the field hold the handler weakly, so they do not prolong its life;
    // each one locks it first and does nothing once it is gone.
    const std::weak_ptr<UploadNotificationHandlerBloc> weak = m_upload;
    // The notification's maxFileSize counts units of 1024 bytes while the field wants bytes: 2048
    // becomes 2097152.
    m_field = new AppFileUploadField(AppFileUploadField::Args{
        .onFilesAdded =
            [weak](const QList<IntakeResult::Accepted>& added) {
                const auto upload = weak.lock();
                if (!upload || added.isEmpty()) {
                    return;
                }
                std::vector<FileValue> files;
                for (const IntakeResult::Accepted& one : added) {
                    files.push_back(fileValueOf(one));
                }
                // The whole pick goes in as one event, so several files chosen together reach the
                // handler together.
                upload->add(U::AddFile{std::move(files)});
            },
        .onRemove =
            [weak](const AppUploadFile& row) {
                const auto upload = weak.lock();
                if (!upload) {
                    return;
                }
                // The row id is the hash that sync() stored there, so it leads back to the
                // handler's own FileValue, which the remove event needs whole.
                const QString id = row.id.toString();
                for (const FileValue& held : upload->state().files) {
                    if (held.hash == id) {
                        upload->add(U::RemoveFile{held});
                        // Stops at the first match: one tap asks for one removal, and the list is
                        // not walked further after an event that asks to change it.
                        return;
                    }
                }
            },
        .onReplace =
            [weak](const AppUploadFile& row, const IntakeResult::Accepted& replacement) {
                if (const auto upload = weak.lock()) {
                    // The old file is named by its hash alone, and the replacement travels with
                    // its own new identity.
                    upload->add(U::ReloadFile{row.id.toString(), fileValueOf(replacement)});
                }
            },
        .acceptedTypes = details.acceptedFileTypes,
        .maxBytes = details.maxFileSize * 1024});
    bareColumn(this, 0)->addWidget(m_field);
    // With the field as the receiver, Qt drops the connection when the field is destroyed, so the
    // lambda cannot run on a dead widget.
    connect(m_upload.get(), &BlocBase::stateChanged, this, [this] { sync(); });
    // The signal reports later changes only, so the files already held are drawn once here.
    sync();
}

// Rebuilds every row from the handler's state rather than patching single rows, so the field shows
// what the handler holds. A file over the limit keeps its row and is marked by isValid being
// false.
void UploadFileField::sync()
{
    QList<AppUploadFile> rows;
    for (const FileValue& file : m_upload->state().files) {
        rows << AppUploadFile{.id = file.hash, .name = file.file.name, .sizeBytes = file.size, .isValid = file.withinLimit};
    }
    m_field->setFiles(std::move(rows));
}

// ---- UploadSubmitBar ----

UploadSubmitBar::UploadSubmitBar(std::shared_ptr<DynamicUploadFilesNotificationEntity> notification,
                                 std::shared_ptr<NotificationOperationsBloc> operations,
                                 std::shared_ptr<UploadNotificationHandlerBloc> upload, std::function<void()> onDone,
                                 QWidget* parent)
    : QWidget(parent), m_notification(std::move(notification)), m_operations(std::move(operations)),
      m_upload(std::move(upload)), m_onDone(std::move(onDone)), m_bannerHost(new QWidget)
{
    QVBoxLayout* column = bareColumn(this, 12);
    bareColumn(m_bannerHost, 0);
    // The host is an empty slot kept above Send, so a message can come and go without touching the
    // order of this column.
    column->addWidget(m_bannerHost);
    m_send = new AppActionButton(AppActionButton::Args{
        .label = words(this, "Send", "إرسال"), .onTap = [this] { submit(); }, .primary = true});
    m_send->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(m_send);
    // The operations bloc is shared, so this also fires for requests made elsewhere; sync() sorts
    // out which outcome belongs to this bar.
    connect(m_operations.get(), &BlocBase::stateChanged, this, [this] { sync(); });
    // The label is a plain string chosen at construction, so it has to be chosen again when the
    // surrounding scopes change.
    followScopes(this, [this] { m_send->setLabel(words(this, "Send", "إرسال")); });
    sync();
}

// The one place that changes the message and its banner, which keeps the two in step: both are set
// or both are absent. Passing no message just clears the slot, and the tone is then unused.
void UploadSubmitBar::hold(std::optional<QString> message, ZarvoBannerTone tone)
{
    m_message = std::move(message);
    clearLayout(m_bannerHost->layout());
    // Reset along with the cleared layout, so banner() does not hand out the previous banner when
    // no new one follows.
    m_banner = nullptr;
    if (m_message) {
        m_banner = new ZarvoBanner(ZarvoBanner::Args{.message = *m_message, .tone = tone});
        m_bannerHost->layout()->addWidget(m_banner);
    }
}

// Ends in one of three ways: a warning when nothing is attached, an error when every file is over
// the limit, or a request with the files that fit. With three files of which one is too large, two
// paths are sent and the third is left out without a message.
void UploadSubmitBar::submit()
{
    const std::vector<FileValue>& files = m_upload->state().files;
    if (files.empty()) {
        hold(words(this, "Attach at least one file before sending.", "أرفق ملفًا واحدًا على الأقل قبل الإرسال."),
             ZarvoBannerTone::warning);
        return;
    }
    QStringList paths;
    for (const FileValue& file : files) {
        if (file.withinLimit) {
            paths << file.file.path;
        }
    }
    if (paths.isEmpty()) {
        // The limit is optional and in units of 1024 bytes, possibly fractional: 1.5 gives 1536
        // bytes, which are then formatted for reading. Without a limit the suffix is empty and the
        // message stands alone.
        const std::optional<double> limit = m_upload->fileUploadMax();
        const QString limitText =
            limit ? QStringLiteral(" (") + AppFileTile::formatBytes(qRound64(*limit * 1024)) + QStringLiteral(")") : QString();
        hold(words(this, "File Too Large", "حجم الملف يتعدى الحد الأقصى") + limitText, ZarvoBannerTone::error);
        return;
    }
    // A new attempt removes the message of the previous one before its own outcome is known.
    hold(std::nullopt, ZarvoBannerTone::error);
    const quint64 id = m_operations->nextRequestId();
    // Kept before the event is added, so a state change that arrives during add() already finds
    // the id in sync(). A later submit overwrites it, and the earlier request's outcome is then no
    // longer taken as this bar's own.
    m_request = id;
    m_operations->add(O::SendResponse{m_notification->toParams(paths), m_notification, false, id});
    // Picks up the loading state right away if the bloc has already moved to it.
    sync();
}

// Runs on every change of the operations bloc. The loading look follows historyState whoever made
// the request, while success and refusal are acted on only for this bar's own request.
void UploadSubmitBar::sync()
{
    const NotificationFeatureState& state = m_operations->state();
    const NotificationOperationsState& history = state.historyState;
    m_send->setLoading(history.isLoading());
    // False when nothing is pending, and when the ids differ: with 7 pending and 8 in the state,
    // the outcome belongs to someone else.
    const bool mine = m_request && history.requestId == *m_request;
    if (mine && history.isLoaded() && history.resp && !state.isDownloadFile) {
        // Forgotten before the callback runs, so another state change carrying the same id cannot
        // report success twice. The callback may close the modal that holds this bar, which is why
        // nothing here is touched after it.
        m_request.reset();
        if (m_onDone) {
            m_onDone();
        }
        return;
    }
    if (mine && history.isError() && history.failure) {
        // Forgotten so that later changes do not raise the same refusal again. The handler's files
        // are left alone, so the user can press Send again with the same choice.
        m_request.reset();
        hold(history.failure->messageFor(zarvo::locale(this)), ZarvoBannerTone::error);
    }
}

// ---- UploadFileNotificationPageContent ----

UploadFileNotificationPageContent::UploadFileNotificationPageContent(
    const NotificationScreenDeps& deps, std::shared_ptr<DynamicUploadFilesNotificationEntity> notification,
    bool loadUploadedFiles, QWidget* parent)
    : QWidget(parent), m_operations(deps.operations), m_preview(deps.previewFile), m_notification(std::move(notification))
{
    QVBoxLayout* column = bareColumn(this, 16);
    // Every opening starts the chosen files afresh.
    deps.upload->add(UploadNotificationHandlerEvents::Started{});
    // Decides the page's shape for its whole life. Unread, m_field is set and m_uploads stays
    // null; answered, it is the other way round.
    if (!m_notification->isRead()) {
        // Added after Started and before the field exists, so the limit is in place ahead of any
        // file the user can add.
        deps.upload->add(UploadNotificationHandlerEvents::SetFileUploadMax{m_notification->uploadDetails.maxFileSize});
        m_field = new UploadFileField(deps.upload, m_notification);
        column->addWidget(m_field);
        column->addStretch();
        // Leaves before the listeners below are connected: they lead to showUploads(), which uses
        // m_uploads without a null check.
        return;
    }
    // The ordinary modal passes true. The review sheet passes false because its files were
    // requested before it opened, and asking here would fetch them twice.
    if (loadUploadedFiles) {
        m_operations->add(O::GetUploadedFiles{m_notification->notificationId, m_operations->nextRequestId()});
    }
    auto* message = new KitLabel(textIn(m_notification->message, zarvo::locale(this)), TextRole::bodyMedium);
    message->setWordWrap(true);
    column->addWidget(message);
    m_uploads = new QWidget;
    bareColumn(m_uploads, 8);
    column->addWidget(m_uploads);
    column->addStretch();
    // The bloc also changes for reasons unrelated to the uploads, and each redraw replaces all the
    // rows, so the last state drawn is kept in the closure and compared. It starts empty, so the
    // first change always redraws.
    connect(m_operations.get(), &BlocBase::stateChanged, this, [this, shown = std::optional<NotificationOperationsState>()]() mutable {
        if (shown != m_operations->state().uploadFileState) {
            shown = m_operations->state().uploadFileState;
            showUploads();
        }
    });
    followScopes(this, [this] { showUploads(); });
    showUploads();
}

// Unread pages have no uploads area and give an empty list.
QList<AppFileTile*> UploadFileNotificationPageContent::fileRows() const
{
    return m_uploads ? m_uploads->findChildren<AppFileTile*>() : QList<AppFileTile*>{};
}

// Redraws the area from scratch for the current state: the files or a note that there are none, an
// error with a retry link, or else a spinner. Must be called only on an answered page, where
// m_uploads exists.
void UploadFileNotificationPageContent::showUploads()
{
    QLayout* column = m_uploads->layout();
    clearLayout(column);
    const NotificationOperationsState& uploads = m_operations->state().uploadFileState;
    const auto heading = [this](const QString& suffix) {
        return new KitLabel(words(this, "Uploaded Files", "الملفات المرفقة") + suffix, TextRole::titleSmall);
    };
    if (uploads.isLoaded()) {
        // Both the response and the list inside it may be absent, and either case counts as no
        // files.
        const std::vector<FileModel> files = uploads.userUploadedFiles && uploads.userUploadedFiles->userUploadedFiles
                                                 ? *uploads.userUploadedFiles->userUploadedFiles
                                                 : std::vector<FileModel>{};
        if (files.empty()) {
            column->addWidget(new KitLabel(words(this, "No files were uploaded.", "لم يتم رفع أي ملفات."), TextRole::bodySmall,
                                           [](const QWidget* w) { return colorScheme(w).outline; }));
            return;
        }
        // The count follows the words, so three files read "Uploaded Files (3)".
        column->addWidget(heading(QStringLiteral(" (") + QString::number(files.size()) + QStringLiteral(")")));
        for (const FileModel& file : files) {
            const QString name = displayFileName(file.fileName);
            const QString extension = fileExtensionOf(file.fileName).toLower();
            std::function<void()> open;
            if (m_preview) {
                // The values are captured by copy because the list is local to this call, while a
                // tap comes later. The last argument is the lower-cased file extension, not a full
                // MIME type.
                open = [this, url = file.url, name, extension] { m_preview(this, url, name, extension); };
            }
            column->addWidget(new AppFileTile(AppFileTile::Args{.name = name, .mime = extension, .isValid = true, .onTap = open}));
        }
        return;
    }
    if (uploads.isError()) {
        column->addWidget(heading(QString()));
        // An error without a failure object falls back to the general text. The retry link sends
        // the same event as the first load under a fresh id, and the listener set up in the
        // constructor redraws when the state changes.
        column->addWidget(new ZarvoBanner(ZarvoBanner::Args{
            .message = uploads.failure ? uploads.failure->messageFor(zarvo::locale(this)) : words(this, somethingWentWrongText()),
            .tone = ZarvoBannerTone::error,
            .action = new AppTextLink(AppTextLink::Args{
                .label = words(this, "Re-try", "إعادة المحاولة"), .onTap = [this] {
                    m_operations->add(O::GetUploadedFiles{m_notification->notificationId, m_operations->nextRequestId()});
                }})}));
        return;
    }
    // Covers every state that is neither loaded nor failed, including the time before the request
    // is taken up.
    column->addWidget(new AppSpinner(AppSpinner::Args{}));
}

// ---- UploadFilesNotificationBody ----

UploadFilesNotificationBody::UploadFilesNotificationBody(const NotificationScreenDeps& deps,
                                                         std::shared_ptr<DynamicUploadFilesNotificationEntity> notification,
                                                         QWidget* parent)
    : QWidget(parent), m_stopAlarm(deps.stopAlarm)
{
    m_page = new UploadFileNotificationPageContent(deps, notification, true);
    QList<QWidget*> actions;
    if (!notification->isRead()) {
        // The route is looked up when the answer succeeds, not now, because the body is not yet
        // inside a modal while it is being built. Without a route nothing is closed.
        m_bar = new UploadSubmitBar(notification, deps.operations, deps.upload, [this] {
            if (ModalRoute* route = ModalRoute::of(this)) {
                route->close();
            }
        });
        // An answered notification leaves the list empty, so the shell gets no actions.
        actions << m_bar;
    }
    bareColumn(this, 0)->addWidget(new AppModalShell(AppModalShellOptions{
        .content = m_page, .actions = actions, .actionsAlignment = ModalActionsAlignment::end, .expandActions = true}));
}

UploadFilesNotificationBody::~UploadFilesNotificationBody()
{
    // Runs however the modal is closed, since it hangs on destruction. The check matters: calling
    // an empty std::function throws, and an exception leaving a destructor ends the program.
    if (m_stopAlarm) {
        m_stopAlarm();
    }
}

// ---- the review sheet ----

FrameCircleButton::FrameCircleButton(StrokeIcon icon, BilingualText tooltip, std::function<void()> onTap, QWidget* parent)
    : KitTapTarget(parent), m_icon(std::move(icon))
{
    setOnTap(std::move(onTap));
    setCursor(Qt::PointingHandCursor);
    // One closure serves both the first setting and later updates. The button shows just a glyph,
    // so the accessible name is what gives it words for assistive tools.
    const auto word = [this, tooltip = std::move(tooltip)] {
        setToolTip(words(this, tooltip));
        setAccessibleName(words(this, tooltip));
    };
    followScopes(this, word);
    word();
}

// The ring is 24 px in both cases, so a compact window loses tap height but no part of the
// drawing.
QSize FrameCircleButton::sizeHint() const { return {44, isCompactLayout(this) ? 24 : 44}; }

void FrameCircleButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& scheme = colorScheme(this);
    // Centred in the widget: at 44 by 44 the circle runs from 10 to 34 on both axes; at 24 high it
    // fills the height exactly.
    const QRectF circle(QPointF(width() / 2.0 - 12, height() / 2.0 - 12), QSizeF(24, 24));
    if (inkLevel() > 0) {
        QColor ink = scheme.onSurface;
        ink.setAlphaF(inkLevel());
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        painter.drawEllipse(circle);
    }
    painter.setPen(QPen(scheme.outlineVariant, 1.4));
    painter.setBrush(Qt::NoBrush);
    // A pen is drawn centred on its path, so half of the 1.4 width would fall outside the circle
    // and be cut off at 24 high. The 0.7 inset keeps the outer edge at 24 px.
    painter.drawEllipse(circle.adjusted(0.7, 0.7, -0.7, -0.7));
    const QRectF glyph(circle.center() - QPointF(8, 8), QSizeF(16, 16));
    // The glyph is drawn pointing to the end; one that points to the start
    // turns with the reading direction.
    const bool turn = m_pointsToStart && layoutDirection() == Qt::LeftToRight;
    // Reading left to right, the start is on the left and the glyph must be mirrored; reading
    // right to left, the glyph as drawn already points to the start. Controls without the flag,
    // such as close, are painted unturned.
    paintStrokeIcon(painter, glyph, turn ? mirrored(m_icon) : m_icon, scheme.onSurface, 1.6);
}

namespace {
// A bar of the review sheet: the controls at the start, then the title
// (one line, ellipsised), then the controls at the end.
QWidget* sheetBar(KitLabel* title, const QList<QWidget*>& start, const QList<QWidget*>& end)
{
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 8, 8, 8);
    row->setSpacing(4);
    for (QWidget* control : start) {
        row->addWidget(control);
    }
    title->setElided(true);
    // The stretch gives the title all the width the controls leave, which pushes the end controls
    // to the far edge and makes a long name shorten instead of widening the bar.
    row->addWidget(title, 1);
    for (QWidget* control : end) {
        row->addWidget(control);
    }
    return bar;
}

KitLabel* sheetTitle(const QString& text)
{
    auto* title = new KitLabel(text, TextRole::titleMedium);
    title->setWeight(500);
    // A file's Latin name stands at the reading start of an Arabic sheet too.
    title->setStandsAtReadingStart(true);
    return title;
}

} // namespace

UploadedFilesSheetPage::UploadedFilesSheetPage(const NotificationScreenDeps& deps,
                                               std::shared_ptr<DynamicUploadFilesNotificationEntity> notification,
                                               Preview onPreview, int windowHeight, QWidget* parent)
    : QWidget(parent), m_stopAlarm(deps.stopAlarm)
{
    // Holds the notification by shared pointer because it runs again whenever the scopes change. A
    // title that is blank after trimming, such as two spaces, gives way to the general wording.
    const auto titleText = [notification](const QWidget* at) {
        const QString own = textIn(notification->title, zarvo::locale(at)).trimmed();
        return own.isEmpty() ? words(at, "Notification Details", "تفاصيل الإشعار") : own;
    };
    m_title = sheetTitle(titleText(this));
    m_close = new FrameCircleButton(AppGlyphs::close(), {QStringLiteral("Close"), QStringLiteral("إغلاق")},
                                    [this] { AppModal::dismiss(this); });
    // Works on a copy so that the preview callback is replaced for this page alone. The page's
    // widget argument is dropped, and a tapped file goes to the sheet's own second page.
    NotificationScreenDeps pageDeps = deps;
    pageDeps.previewFile = [onPreview = std::move(onPreview)](QWidget*, const QString& url, const QString& name,
                                                              const QString& mime) {
        if (onPreview) {
            onPreview(url, name, mime);
        }
    };
    m_page = new UploadFileNotificationPageContent(pageDeps, notification, false);
    auto* body = new QWidget;
    auto* bodyColumn = bareColumn(body, 0);
    bodyColumn->setContentsMargins(16, 8, 16, 16);
    bodyColumn->addWidget(m_page);
    // A minimum rather than a fixed height: a window 800 high gives at least 440, and a longer
    // list may grow beyond it.
    body->setMinimumHeight(qRound(windowHeight * 0.55));
    QVBoxLayout* column = bareColumn(this, 0);
    column->addWidget(sheetBar(m_title, {}, {m_close}));
    column->addWidget(body, 1);
    followScopes(this, [this, titleText] { m_title->setText(titleText(this)); });
}

UploadedFilesSheetPage::~UploadedFilesSheetPage()
{
    // The review sheet has no UploadFilesNotificationBody, so its first page takes over stopping
    // the alarm, with the same guard against an empty function.
    if (m_stopAlarm) {
        m_stopAlarm();
    }
}

UploadedFilePreviewPage::UploadedFilePreviewPage(MakePreview makePreview, int windowHeight, QWidget* parent)
    : QWidget(parent), m_makePreview(std::move(makePreview))
{
    m_title = sheetTitle(QString());
    m_back = new FrameCircleButton(AppGlyphs::chevronEnd(), {QStringLiteral("Back"), QStringLiteral("العودة")}, [this] {
        // Page 0 is the list of files, by the order in which showUploadFilesNotification returns
        // the pages. The lookup waits for the tap, since this page is built before it joins the
        // sheet.
        if (PagedModal* pages = PagedModal::of(this)) {
            pages->showPage(0);
        }
    });
    m_back->setPointsToStart(true);
    m_close = new FrameCircleButton(AppGlyphs::close(), {QStringLiteral("Close"), QStringLiteral("إغلاق")},
                                    [this] { AppModal::dismiss(this); });
    m_box = new QWidget;
    bareColumn(m_box, 0);
    // Fixed, so the sheet keeps its size while empty and from one file to the next: 480 for a
    // window 800 high.
    m_box->setFixedHeight(qRound(windowHeight * 0.6));
    QVBoxLayout* column = bareColumn(this, 0);
    column->addWidget(sheetBar(m_title, {m_back}, {m_close}));
    column->addWidget(m_box, 1);
}

void UploadedFilePreviewPage::showFile(const QString& url, const QString& name, const QString& mime)
{
    m_title->setText(name);
    // Deleting a QWidget also takes it out of its parent and layout, so the box is empty for the
    // next preview. On the first call the pointer is null and the delete does nothing.
    delete m_preview;
    // Without a maker, or when it returns null, the name is shown above an empty box and preview()
    // gives null.
    m_preview = m_makePreview ? m_makePreview(url, name, mime) : nullptr;
    if (m_preview) {
        m_box->layout()->addWidget(m_preview);
    }
}

void showUploadFilesNotification(QWidget* context, const NotificationScreenDeps& deps,
                                 std::shared_ptr<DynamicUploadFilesNotificationEntity> notification)
{
    // The blocs are dereferenced further on and by the widgets built here, so nothing is opened
    // without them.
    if (!context || !notification || !deps.upload || !deps.operations) {
        return;
    }
    // Only an answered notification on a compact window takes the two-page sheet; an unread one
    // gets the ordinary modal at every size.
    if (notification->isRead() && isCompactLayout(context)) {
        // The files are asked for before the sheet opens; its page shows
        // them as they come.
        deps.operations->add(O::GetUploadedFiles{notification->notificationId, deps.operations->nextRequestId()});
        // Read once, so both pages take their heights from the same value and do not follow a
        // later resize.
        const int windowHeight = context->window() ? context->window()->height() : 800;
        // Everything is captured by copy because the builder may run after this function has
        // returned, when its reference parameters are no longer valid.
        const ModalPagesBuilder pages = [deps, notification, windowHeight](QWidget*) {
            // Built first because the files page's callback needs it, although it comes second in
            // the sheet.
            auto* preview = new UploadedFilePreviewPage(deps.previewWidget, windowHeight);
            PageColorScope::install(preview);
            auto* files = new UploadedFilesSheetPage(
                deps, notification,
                [preview = QPointer<UploadedFilePreviewPage>(preview)](const QString& url, const QString& name,
                                                                       const QString& mime) {
                    if (!preview) {
                        return;
                    }
                    // The file is put in place before the page turns, so the previous file is not
                    // what the user sees on arrival.
                    preview->showFile(url, name, mime);
                    if (PagedModal* sheet = PagedModal::of(preview)) {
                        sheet->showPage(1);
                    }
                },
                windowHeight);
            PageColorScope::install(files);
            // The order sets the page numbers used elsewhere: 0 for the files, 1 for the preview.
            return QList<QWidget*>{files, preview};
        };
        PagedModalOptions options;
        options.shape = ModalShape::bottomSheet;
        // A tap outside does not close the sheet; the close controls on both pages do.
        options.barrierDismissible = false;
        // The lambda captures nothing and takes its values as parameters, since a coroutine copies
        // parameters into its own frame. Captures would live in the temporary lambda, which is
        // gone by the time a suspended coroutine resumes.
        fireAndForget([](QWidget* at, ModalPagesBuilder sheet, PagedModalOptions how) -> QCoro::Task<void> {
            co_await AppModal::pagedRaw(at, sheet, std::move(how));
        }(context, pages, std::move(options)));
        return;
    }
    auto* body = new UploadFilesNotificationBody(deps, notification);
    PageColorScope::install(body);
    const AdaptiveModalOptions options = notificationModalOptions(
        *notification, notification->isRead() ? BilingualText{QStringLiteral("Notification Details"), QStringLiteral("تفاصيل الإشعار")}
                                              : BilingualText{QStringLiteral("Uploaded Files"), QStringLiteral("الملفات المرفقة")});
    // Passes its values as parameters for the same reason as the sheet above: they must outlast
    // the temporary lambda while the modal is open.
    fireAndForget([](QWidget* at, QWidget* child, AdaptiveModalOptions sheet) -> QCoro::Task<void> {
        co_await AppModal::adaptive(at, child, std::move(sheet));
    }(context, body, options));
}

} // namespace zarvo
