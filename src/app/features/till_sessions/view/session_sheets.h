#pragma once

// The till session's sheets over the one session gate they share: the open
// sheet, the close sheet and the till's entry see one gate, built on first
// use and kept.

#include "core/routing/page_factory.h"
#include "features/till_sessions/domain/till_session_sheets.h"
#include "features/till_sessions/view/close_session_modal.h"
#include "features/till_sessions/view/open_session_modal.h"

#include <functional>
#include <memory>

namespace zarvo {

class PosSessionGateBloc;

class SessionSheets final : public TillSessionSheets {
public:
    // How each sheet's services are read when it opens.
    struct Sources {
        std::function<OpenSessionServices(PageNavigation navigation)> openSession;
        std::function<CloseSessionServices(PageNavigation navigation)> closeSession;
        std::function<std::shared_ptr<PosSessionGateBloc>()> gate;
    };

    explicit SessionSheets(Sources sources);

    void openSession(QWidget* context, PageNavigation navigation, std::function<void()> openTill) override;
    QCoro::Task<void> closeSession(QWidget* context, PageNavigation navigation) override;

    [[nodiscard]] std::shared_ptr<PosSessionGateBloc> gate();

private:
    Sources m_sources;
    std::shared_ptr<PosSessionGateBloc> m_gate;
};

} // namespace zarvo
