#pragma once

#include "core/services/flash_presenter.h"

#include <QFrame>
#include <QPointer>
#include <memory>

class QLabel;

namespace zarvo {

enum class AppFlashLayout { inline_, stacked };

// A flash message: status colour band, title, message and an optional action
// (below the texts in the stacked layout).
class AppFlashMessage : public QFrame {
    Q_OBJECT
public:
    AppFlashMessage(AppFlashStatus status, const QString& title, const QString& message, QWidget* action = nullptr,
                    AppFlashLayout layout = AppFlashLayout::stacked, QWidget* parent = nullptr);

    [[nodiscard]] AppFlashStatus status() const { return m_status; }
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString message() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyTexts();

    AppFlashStatus m_status;
    QString m_titleText;
    QString m_messageText;
    QLabel* m_title;
    QLabel* m_message;
};

// The flash presenter a screen hands to services: each notice becomes an
// inline AppFlashMessage over `host`, removed after its duration. The
// language is Arabic when the host is laid out right to left or speaks
// Arabic.
class AppFlashPresenter final : public FlashPresenter {
public:
    explicit AppFlashPresenter(QWidget* host) : m_host(host) {}
    static std::shared_ptr<FlashPresenter> over(QWidget* host) { return std::make_shared<AppFlashPresenter>(host); }

    [[nodiscard]] QString languageCode() const override;
    [[nodiscard]] bool isMounted() const override { return !m_host.isNull(); }
    void showFlash(const FlashNotice& notice) override;

private:
    QPointer<QWidget> m_host;
};

} // namespace zarvo
