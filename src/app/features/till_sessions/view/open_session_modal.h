#pragma once

#include "features/till_sessions/application/pos_session_gate_bloc.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QLabel;

namespace zarvo {

class AppActionButton;
class AppFilterChip;
class AppFlashMessage;
class AppInput;
class KitLabel;
class ModalRoute;
class TimerHandle;

// What the open page reads besides the gate; the till's page factory fills
// it from the container.
struct OpenSessionServices {
    // The trusted time, for the clock.
    std::function<QDateTime()> now;
    // Whether a certificate renewal stops new sessions now (read on a 409).
    std::function<bool()> renewalBlocksNewSessions;
    // The device's name; empty when it has none.
    std::function<QString()> deviceName;
    // Moves to the till once the session is open.
    std::function<void()> openTill;
};

// The modal body: employee id, PIN, opening cash (with quick amounts) and a
// note, sent to the gate as one open; the gate's refusal in the banner.
// The PIN goes from its field into the event and nowhere else.
class OpenSessionBody : public QWidget {
    Q_OBJECT
public:
    static constexpr std::array<int, 5> kQuickAmounts = {0, 500, 1000, 2000, 5000};
    static constexpr std::chrono::milliseconds kClosesAfter{600};
    static constexpr std::chrono::milliseconds kTillAfter{250};
    static constexpr std::chrono::seconds kClockEvery{30};

    OpenSessionBody(std::shared_ptr<PosSessionGateBloc> gate, OpenSessionServices services, QWidget* parent = nullptr);
    ~OpenSessionBody() override;

    // "0", "500", "1000" …: no grouping, as every amount is written.
    [[nodiscard]] static QString formatCashPill(int value);
    // The leading part of a typed amount that reads as one: digits, one
    // point, two decimals ("12.345" keeps "12.34").
    [[nodiscard]] static QString cashPrefix(const QString& text);
    // The trusted time's hour and minute in the widget's language: "9:05 AM",
    // "9:05 ص".
    [[nodiscard]] static QString clockText(const QWidget* context, const QDateTime& at);

    void submit();

    [[nodiscard]] AppInput* employeeInput() const { return m_employee; }
    [[nodiscard]] AppInput* pinInput() const { return m_pin; }
    [[nodiscard]] AppInput* cashInput() const { return m_cash; }
    [[nodiscard]] AppInput* noteInput() const { return m_note; }
    [[nodiscard]] const std::array<AppFilterChip*, 5>& chips() const { return m_chips; }
    [[nodiscard]] AppActionButton* submitButton() const { return m_submit; }
    [[nodiscard]] QString serverError() const;
    [[nodiscard]] QString employeeError() const;
    [[nodiscard]] QString pinError() const;
    [[nodiscard]] QString cashError() const;
    [[nodiscard]] QString shownClock() const;
    [[nodiscard]] bool isSubmitting() const { return m_request.has_value(); }
    [[nodiscard]] bool isOpened() const { return m_opened; }
    [[nodiscard]] std::optional<int> selectedQuickAmount() const { return m_selected; }

private:
    struct Typed {
        QString employee;
        QString pin;
        QString cash;
        QString note;
    };
    // The form's parts, worded in the language shown, holding what was typed.
    void build(const Typed& typed);
    void onGateState();
    void onSessionOpened();
    void refresh();
    void tickClock();
    void selectQuickAmount(int value);

    std::shared_ptr<PosSessionGateBloc> m_gate;
    OpenSessionServices m_services;
    AppInput* m_employee = nullptr;
    AppInput* m_pin = nullptr;
    AppInput* m_cash = nullptr;
    AppInput* m_note = nullptr;
    std::array<AppFilterChip*, 5> m_chips{};
    QWidget* m_bannerSlot = nullptr;
    AppFlashMessage* m_banner = nullptr;
    AppActionButton* m_submit = nullptr;
    KitLabel* m_clock = nullptr;
    // Worded as they are shown; empty when none.
    BilingualText m_employeeError;
    BilingualText m_pinError;
    BilingualText m_cashError;
    BilingualText m_serverError;
    QWidget* m_shell = nullptr;
    bool m_arabic = false;
    std::optional<int> m_request;
    bool m_opened = false;
    std::optional<int> m_selected;
    std::shared_ptr<TimerHandle> m_clockTimer;
};

// The employee id and PIN fields the open page and the close's PIN page ask
// for: digits only, kept left to right; the PIN obscured, six digits at
// most, centred in a heavy spaced face.
[[nodiscard]] AppInput* makeEmployeeIdInput(const QWidget* context, std::optional<QString> hint,
                                            std::function<void()> onChanged, std::function<void()> onSubmitted);
[[nodiscard]] AppInput* makePinInput(const QWidget* context, std::function<void()> onChanged,
                                     std::function<void()> onSubmitted);


class OpenSessionModal {
public:
    // Opens the modal (a dialog on a wide window, a bottom sheet on a
    // compact one) and returns at once.
    static ModalRoute* show(std::shared_ptr<PosSessionGateBloc> gate, QWidget* context, OpenSessionServices services);
};

} // namespace zarvo
