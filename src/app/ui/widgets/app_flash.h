#pragma once

// The app-wide flash presenter. Any screen calls AppFlash::show with a status
// and a title; the flash shows in one entry on the window's top-most layer,
// above pages, dialogs and sheets (a child of the window raised over every
// other child, never a window of its own), leaves by itself after its
// duration and can be closed by hand. A flash never takes the focus.

#include "core/services/flash_presenter.h"
#include "ui/widgets/app_flash_message.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <chrono>
#include <memory>

namespace zarvo {

class AppFlashCard;
class KitAnimation;
class TimerHandle;

class AppFlash {
public:
    struct Args {
        AppFlashStatus status = AppFlashStatus::info;
        QString title;
        QString message;
        IconValue icon{};
        AppFlashLayout layout = AppFlashLayout::inline_;
        std::chrono::milliseconds duration{4000};
        // False: the flash replaces every flash shown; true: it comes in under them.
        bool stack = false;
        // Taken over by the flash's card.
        QWidget* action = nullptr;
    };

    // Shows the flash on the top-most layer of the context's window.
    static void show(QWidget* context, Args args);
    // A flash of one line: its status and title, the rest as Args has them.
    static void show(QWidget* context, AppFlashStatus status, const QString& title);
    // Shows it on `overlay` (a window the caller looked up before it went away).
    static void showOn(QWidget* overlay, Args args);
    // The top-most layer of the context: its window.
    [[nodiscard]] static QWidget* rootOverlayOf(QWidget* context);

    // What is on screen: the entry (null when none) and the serials shown, oldest first.
    [[nodiscard]] static QWidget* entry();
    [[nodiscard]] static QList<int> serials();
    [[nodiscard]] static QList<AppFlashCard*> cards();
    // How many card exits were reported since the process started.
    [[nodiscard]] static int dismissalsReported();

private:
    friend class AppFlashCard;
    static void onDismissed(int serial);
};

// One flash on screen: grows, fades and slides in, stays its duration, then
// leaves the same way. Its dismissal runs once, by the timer or by hand.
class AppFlashCard : public QWidget {
    Q_OBJECT
public:
    AppFlashCard(int serial, const AppFlash::Args& args, QWidget* parent);
    ~AppFlashCard() override;

    [[nodiscard]] int serial() const { return m_serial; }
    [[nodiscard]] AppFlashMessage* message() const { return m_message; }
    [[nodiscard]] bool isDismissing() const { return m_dismissing; }
    // 0..1 of the entrance.
    [[nodiscard]] double shown() const;
    void dismiss();

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void start();
    void layoutMessage();
    int m_serial;
    std::chrono::milliseconds m_duration;
    AppFlashMessage* m_message;
    KitAnimation* m_controller;
    std::shared_ptr<TimerHandle> m_timer;
    bool m_started = false;
    bool m_dismissing = false;
};

} // namespace zarvo
