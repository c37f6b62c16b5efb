#pragma once

#include "features/till_sessions/application/pos_session_gate_bloc.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

namespace zarvo {

class AppActionButton;
class AppInput;
class CloseSessionDraft;
class CloseSessionSummaryPage;
class ModalBusyLock;

// The second page of the close sheet: the closing employee's id and PIN,
// sent with the counted cash and note as one close. The gate's refusal
// shows under the PIN; a closed session closes the sheet and, 250 ms later,
// replaces the stack with the landing page.
class CloseSessionPinPage : public QWidget {
    Q_OBJECT
public:
    CloseSessionPinPage(std::shared_ptr<PosSessionGateBloc> gate, CloseSessionDraft& draft,
                        std::function<void()> goToLanding, QWidget* parent = nullptr);

    [[nodiscard]] bool canSubmit() const;
    // Sends the close when the summary's rule still allows it; otherwise
    // back to the summary, which shows what holds the close.
    void submit();
    // The summary page of the same sheet: its close rule is checked again
    // before a close is sent, and new figures send the cashier back to it.
    void followSummary(CloseSessionSummaryPage* summary);

    [[nodiscard]] AppInput* employeeInput() const { return m_employee; }
    [[nodiscard]] AppInput* pinInput() const { return m_pin; }
    [[nodiscard]] AppActionButton* closeButton() const { return m_close; }
    [[nodiscard]] AppActionButton* backButton() const { return m_back; }
    [[nodiscard]] QString pinError() const;
    [[nodiscard]] bool isSubmitting() const { return m_request.has_value(); }

private:
    // The page's parts, worded in the language shown, holding what was typed.
    void build(const QString& employee, const QString& pin);
    void onGateState();
    void refresh();
    void finishClose();
    void onFiguresRefreshed();
    void backToSummary();

    std::shared_ptr<PosSessionGateBloc> m_gate;
    CloseSessionDraft& m_draft;
    std::function<void()> m_goToLanding;
    AppInput* m_employee = nullptr;
    AppInput* m_pin = nullptr;
    AppActionButton* m_back = nullptr;
    AppActionButton* m_close = nullptr;
    ModalBusyLock* m_lock = nullptr;
    // The back-end's refusal of the PIN, worded as it is shown.
    std::optional<BilingualText> m_pinError;
    QWidget* m_shell = nullptr;
    bool m_arabic = false;
    std::optional<int> m_request;
    QPointer<CloseSessionSummaryPage> m_summary;
    // New figures arrived while a close was on its way.
    bool m_figuresChangedWhileSending = false;
};

} // namespace zarvo
