#pragma once

// The till-session screens' texts in both languages.

#include "core/error/bilingual_text.h"
#include "features/till_sessions/domain/entities/close_session_data.h"

namespace zarvo::TillSessionTexts {

// Open session.
BilingualText openSessionTitle();
BilingualText openSessionForDevice();
BilingualText employeeId();
BilingualText pin();
BilingualText openingCash();
// The button that clears the opening cash.
BilingualText clearCash();
BilingualText sessionNote();
BilingualText sessionNoteHint();
BilingualText openSession();
BilingualText enterValidEmployeeId();
BilingualText pinTooShort();
BilingualText enterValidCash();
BilingualText certificateBeingRenewed();
BilingualText sessionOpened();
BilingualText welcomeStartWorking();

// Close session.
BilingualText closeSessionTitle();
BilingualText closeSession();
BilingualText enterPinToClose();
BilingualText back();
BilingualText ordersAndGross();
BilingualText session();
BilingualText cashier();
BilingualText opened();
BilingualText oneSaleHeld();
// "2 sales are still being paid for …" (the count inserted).
BilingualText salesHeld(qint64 count);
BilingualText allOrdersSynced();
BilingualText syncingOrders(qint64 count);
// The orders still to be sent could not be counted.
BilingualText heldCountFailed();
BilingualText pendingCountFailed();
BilingualText retry();
// The figures changed while the PIN page was shown.
BilingualText figuresChanged();
// The session closed but the card terminal kept the cashier's session.
BilingualText sessionClosed();
BilingualText terminalStillHeld();
BilingualText figuresFromDeviceOnly();
BilingualText serverRecordsDiffer();
BilingualText server();
BilingualText thisDevice();
BilingualText serverSettles();
BilingualText figureLabel(SessionFigure figure);
BilingualText cash();
BilingualText openingBalance();
BilingualText paymentsInCash();
BilingualText cashRefundsDrawer();
BilingualText cashInOut();
BilingualText noCashInOut();
BilingualText counted();
BilingualText difference();
BilingualText card();
BilingualText returns();
BilingualText numberOfReturns();
BilingualText net();
BilingualText vat();
BilingualText cashFromDrawer();
BilingualText cashFromElsewhere();
BilingualText refundCard();
BilingualText netAfterReturns();
BilingualText cashCount();
BilingualText cardCount();
BilingualText required();
BilingualText closingNote();
BilingualText reasonRequiredHint();
BilingualText notesHint();
BilingualText allAmountsMatch();
BilingualText differenceOf();
BilingualText allowDifference();
BilingualText dailySales();
BilingualText comingSoon();
BilingualText failedToGenerateReport();

} // namespace zarvo::TillSessionTexts
