#pragma once

// Closing a till session: a two-page sheet, the summary (figures, counts,
// the counted cash and a note, the X-report) then the PIN page that sends
// the close to the gate. Everything the pages need is gathered before the
// sheet opens; one outbox push starts at once so queued sales go out while
// the cashier counts.

#include "core/helpers/money/halalas.h"
#include "features/till_sessions/application/close_session_flow.h"
#include "features/till_sessions/application/pos_session_gate_bloc.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include <qcoro/qcorotask.h>

class QWidget;

namespace zarvo {

class CloseSessionSummaryRefresh;
class ModalRoute;

// The close sheet's figures, replaced whole by a refresh.
class CloseSessionFigures : public QObject {
    Q_OBJECT
public:
    explicit CloseSessionFigures(CloseSessionData value, QObject* parent = nullptr)
        : QObject(parent), m_value(std::move(value))
    {
    }
    [[nodiscard]] const CloseSessionData& value() const { return m_value; }
    void set(CloseSessionData value)
    {
        m_value = std::move(value);
        Q_EMIT changed();
    }

Q_SIGNALS:
    void changed();

private:
    CloseSessionData m_value;
};

// The counted cash and the note the close sends: written by the summary
// page, read by the PIN page. One pair for the application, reset each
// time the flow opens; kept after the sheet closes until then.
class CloseSessionDraft : public QObject {
    Q_OBJECT
public:
    [[nodiscard]] Halalas closingCash() const { return m_closingCash; }
    [[nodiscard]] const QString& reason() const { return m_reason; }
    void setClosingCash(Halalas cash);
    void setReason(QString reason);

Q_SIGNALS:
    void changed();

private:
    Halalas m_closingCash;
    QString m_reason;
};

// What the sheet reads besides the gate; the till's page factory fills it
// from the container.
struct CloseSessionServices {
    std::shared_ptr<CloseSessionFlow> flow;
    // True while the device reports being connected.
    ValueStream<bool> connectivity;
    // The X-report of the figures in a language, as PDF bytes.
    std::function<QCoro::Task<QByteArray>(QString languageCode, CloseSessionData figures)> xReportPdf;
    // The system print dialog for a document.
    std::function<QCoro::Task<void>(QByteArray pdf, QString jobName)> print;
    // A refused invoice's notice (the till shell's card); none shows nothing.
    std::function<QWidget*(const RefusedSignedSale& refused, QWidget* parent)> refusalNotice;
    // Back to the landing page once the session closed (the stack replaced).
    std::function<void()> goToLanding;
};

class CloseSessionModal {
public:
    static constexpr double kDialogFrom = 920;
    static constexpr std::chrono::milliseconds kLandingAfter{250};

    // Gathers and opens the sheet; completes once it is open (or will not
    // open: no open session, or the caller's screen went away). A database
    // failure while gathering ends it with that error and no sheet.
    static QCoro::Task<void> show(std::shared_ptr<PosSessionGateBloc> gate, QWidget* context, CloseSessionServices services);

    static CloseSessionDraft& draft();
    // The sheet now open, and its refresh (none on the back-end's figures).
    [[nodiscard]] static ModalRoute* openSheet();
    [[nodiscard]] static std::shared_ptr<CloseSessionSummaryRefresh> openRefresh();
};

} // namespace zarvo
