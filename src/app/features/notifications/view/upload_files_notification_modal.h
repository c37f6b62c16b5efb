#pragma once

// The answer to an upload-files notification. While it is unread the modal
// offers the kit's upload field (the notification's file types; files over
// its size limit stay listed, marked) and Send, which sends the files within
// the limit to the address the notification named: nothing is sent without
// a file, nor when every file is over the limit. Once answered, the same
// modal shows the message and the files the user uploaded, each opening in
// the file preview. The modal closes on the success of its own answer only;
// a refusal shows the back-end's message and keeps the chosen files.

#include "features/notifications/domain/notification_entities.h"
#include "ui/widgets/icon_helper.h"
#include "ui/widgets/kit_tap_target.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace zarvo {

class AppActionButton;
class AppFileTile;
class AppFileUploadField;
class KitLabel;
class NotificationOperationsBloc;
class UploadNotificationHandlerBloc;
class ZarvoBanner;
enum class ZarvoBannerTone;
struct NotificationScreenDeps;

// The upload field over the handler's files.
class UploadFileField : public QWidget {
    Q_OBJECT
public:
    UploadFileField(std::shared_ptr<UploadNotificationHandlerBloc> upload,
                    std::shared_ptr<DynamicUploadFilesNotificationEntity> notification, QWidget* parent = nullptr);
    [[nodiscard]] AppFileUploadField* field() const { return m_field; }

private:
    void sync();
    std::shared_ptr<UploadNotificationHandlerBloc> m_upload;
    AppFileUploadField* m_field;
};

// Send, with the message of the last refusal above it.
class UploadSubmitBar : public QWidget {
    Q_OBJECT
public:
    UploadSubmitBar(std::shared_ptr<DynamicUploadFilesNotificationEntity> notification,
                    std::shared_ptr<NotificationOperationsBloc> operations,
                    std::shared_ptr<UploadNotificationHandlerBloc> upload, std::function<void()> onDone,
                    QWidget* parent = nullptr);
    [[nodiscard]] AppActionButton* sendButton() const { return m_send; }
    // The message shown; none before one.
    [[nodiscard]] ZarvoBanner* banner() const { return m_banner; }
    [[nodiscard]] const std::optional<QString>& message() const { return m_message; }
    [[nodiscard]] std::optional<quint64> request() const { return m_request; }
    void submit();

private:
    void hold(std::optional<QString> message, ZarvoBannerTone tone);
    void sync();
    std::shared_ptr<DynamicUploadFilesNotificationEntity> m_notification;
    std::shared_ptr<NotificationOperationsBloc> m_operations;
    std::shared_ptr<UploadNotificationHandlerBloc> m_upload;
    std::function<void()> m_onDone;
    std::optional<quint64> m_request;
    std::optional<QString> m_message;
    QWidget* m_bannerHost;
    ZarvoBanner* m_banner = nullptr;
    AppActionButton* m_send;
};

// The notification's page: the upload field while it is unread; else its
// message and the uploaded files (fetched when `loadUploadedFiles`).
class UploadFileNotificationPageContent : public QWidget {
    Q_OBJECT
public:
    UploadFileNotificationPageContent(const NotificationScreenDeps& deps,
                                      std::shared_ptr<DynamicUploadFilesNotificationEntity> notification,
                                      bool loadUploadedFiles, QWidget* parent = nullptr);
    [[nodiscard]] UploadFileField* uploadField() const { return m_field; }
    // The uploaded files' rows as shown.
    [[nodiscard]] QList<AppFileTile*> fileRows() const;

private:
    void showUploads();
    std::shared_ptr<NotificationOperationsBloc> m_operations;
    std::function<void(QWidget*, const QString&, const QString&, const QString&)> m_preview;
    std::shared_ptr<DynamicUploadFilesNotificationEntity> m_notification;
    UploadFileField* m_field = nullptr;
    QWidget* m_uploads = nullptr;
};

// The modal's body: the page and, while unread, the send bar. Stops the
// notification alarm when it goes.
class UploadFilesNotificationBody : public QWidget {
    Q_OBJECT
public:
    UploadFilesNotificationBody(const NotificationScreenDeps& deps,
                                std::shared_ptr<DynamicUploadFilesNotificationEntity> notification,
                                QWidget* parent = nullptr);
    ~UploadFilesNotificationBody() override;
    [[nodiscard]] UploadFileNotificationPageContent* page() const { return m_page; }
    [[nodiscard]] UploadSubmitBar* submitBar() const { return m_bar; }

private:
    std::function<void()> m_stopAlarm;
    UploadFileNotificationPageContent* m_page;
    UploadSubmitBar* m_bar = nullptr;
};

// A round 24 px control of the review sheet's bars: a thin ring around a
// 16 px glyph, with a tap area of at least 44 (24 high on a compact window).
class FrameCircleButton : public KitTapTarget {
    Q_OBJECT
public:
    FrameCircleButton(StrokeIcon icon, BilingualText tooltip, std::function<void()> onTap, QWidget* parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }
    // A glyph drawn pointing to the end (a chevron) then points to the
    // reading start instead: a back control.
    void setPointsToStart(bool towardsStart) { m_pointsToStart = towardsStart; update(); }
    [[nodiscard]] bool pointsToStart() const { return m_pointsToStart; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StrokeIcon m_icon;
    bool m_pointsToStart = false;
};

// The review sheet's first page: the notification's title and a close
// control above its message and uploaded files (at least 55 % of the
// window's height). A tapped file goes to `onPreview`. Stops the
// notification alarm when it goes.
class UploadedFilesSheetPage : public QWidget {
    Q_OBJECT
public:
    using Preview = std::function<void(const QString& url, const QString& name, const QString& mime)>;
    UploadedFilesSheetPage(const NotificationScreenDeps& deps,
                           std::shared_ptr<DynamicUploadFilesNotificationEntity> notification, Preview onPreview,
                           int windowHeight, QWidget* parent = nullptr);
    ~UploadedFilesSheetPage() override;
    [[nodiscard]] UploadFileNotificationPageContent* page() const { return m_page; }
    [[nodiscard]] KitLabel* title() const { return m_title; }
    [[nodiscard]] FrameCircleButton* closeButton() const { return m_close; }

private:
    std::function<void()> m_stopAlarm;
    KitLabel* m_title;
    FrameCircleButton* m_close;
    UploadFileNotificationPageContent* m_page;
};

// The review sheet's second page: the chosen file's name, back (towards the
// reading start) and close, above the file's preview (60 % of the window's
// height); empty until a file is chosen.
class UploadedFilePreviewPage : public QWidget {
    Q_OBJECT
public:
    using MakePreview = std::function<QWidget*(const QString& url, const QString& name, const QString& mime)>;
    UploadedFilePreviewPage(MakePreview makePreview, int windowHeight, QWidget* parent = nullptr);
    // Shows this file in place of the one before.
    void showFile(const QString& url, const QString& name, const QString& mime);
    [[nodiscard]] KitLabel* title() const { return m_title; }
    [[nodiscard]] FrameCircleButton* backButton() const { return m_back; }
    [[nodiscard]] FrameCircleButton* closeButton() const { return m_close; }
    // The preview shown; none before a file is chosen.
    [[nodiscard]] QWidget* preview() const { return m_preview; }

private:
    MakePreview m_makePreview;
    KitLabel* m_title;
    FrameCircleButton* m_back;
    FrameCircleButton* m_close;
    QWidget* m_box;
    QWidget* m_preview = nullptr;
};

// Opens the modal (a side sheet at most 640 wide, a bottom sheet on a
// compact window) and returns at once. An answered notification on a
// compact window opens the review sheet instead: the files on one page,
// the one tapped previewed on the next.
void showUploadFilesNotification(QWidget* context, const NotificationScreenDeps& deps,
                                 std::shared_ptr<DynamicUploadFilesNotificationEntity> notification);

} // namespace zarvo
