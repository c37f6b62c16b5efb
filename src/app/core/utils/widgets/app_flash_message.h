#pragma once

#include <QFrame>

class QLabel;

namespace zarvo {

enum class AppFlashStatus { info, success, warning, error };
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

} // namespace zarvo
