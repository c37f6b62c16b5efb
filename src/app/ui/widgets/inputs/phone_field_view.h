#pragma once

// The kit's mobile-number field: a country button (dial code, picker in a
// sheet) and the number, formatted as typed, laid out left to right in every
// language. Arabic-Indic digits are taken as Western ones. A non-empty
// number that is not a mobile number of its country fails with "Invalid
// mobile phone number" once the user has typed.

#include "ui/widgets/inputs/phone_number.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QPushButton;

namespace zarvo {

class AppLineEdit;
class KitLabel;

class PhoneFieldView : public QWidget {
    Q_OBJECT
public:
    struct Args {
        PhoneController* controller = nullptr; // the caller's
        std::function<void()> onSubmitted{};
    };
    explicit PhoneFieldView(Args args, QWidget* parent = nullptr);

    [[nodiscard]] PhoneController* controller() const { return m_controller; }
    [[nodiscard]] AppLineEdit* numberEdit() const { return m_edit; }
    [[nodiscard]] QPushButton* countryButton() const { return m_country; }
    // The check's message, or none; shows it under the box.
    std::optional<QString> validate();
    [[nodiscard]] QString shownError() const;
    // Opens the country list in a sheet.
    void pickCountry();

    // The check's message in the language of the window `context` is in.
    [[nodiscard]] static QString invalidMessage(const QWidget* context);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onEdited(const QString& raw);
    void syncFromController();
    void refreshError();
    void retranslate();
    QPointer<PhoneController> m_controller{};
    Args m_args{};
    QWidget* m_box{};
    QPushButton* m_country{};
    AppLineEdit* m_edit{};
    KitLabel* m_error{};
    bool m_interacted = false;
    bool m_syncing = false;
};

} // namespace zarvo
