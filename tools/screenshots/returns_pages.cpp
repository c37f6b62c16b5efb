// Gallery pages of the till's returns: the find step (empty, an old QR, a
// sale the back-end does not know, a refusal), the items step (earlier
// returns, a fully returned line, picks), the refund step (paid two ways,
// one way, a failed save), the done step and the credit-note details.
// Each sample runs its own return holder over demo sales.

#include "gallery.h"
#include "gallery_widgets.h"

#include "core/error/failure.h"
#include "core/error/rest_client_exception.h"
#include "features/till_returns/domain/find_returnable_sale_use_case.h"
#include "features/till_returns/application/pos_return_bloc.h"
#include "features/till_returns/view/credit_note_details.h"
#include "features/till_returns/view/return_flow.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace zarvo::gallery {

namespace {

namespace returnEv = PosReturnEvents;

// Handling one event can post another, so a single pass would stop halfway through a chain of
// holder and widget updates. The fixed count also bounds the call: it returns even if something on
// the page keeps posting events, where a loop that waits for an empty queue might not.
void returnsSettle()
{
    for (int i = 0; i < 12; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Makes a sold line whose total follows from its other values: quantity times price, less the
// discount for the whole line, plus 15 percent tax. For the dates box that is 3 * 10 - 3 = 27,
// then 27 * 1.15 = 31.05. No discount counts as 0, and the quantity still returnable does not
// enter the total.
ReturnableLine returnsLine(qint64 number, const char* en, const char* ar, double sold, double left, double unitPrice,
                           std::optional<double> discount = std::nullopt)
{
    ReturnableLine out;
    out.lineNumber = number;
    // The names go into the JSON text unescaped, so a quote or backslash in one would break it.
    // One arg() call with both names fills the two places in a single pass; chained calls would
    // also replace a "%2" that stood in the first name.
    out.description = QStringLiteral(R"({"en":"%1","ar":"%2"})").arg(QString::fromUtf8(en), QString::fromUtf8(ar));
    out.quantity = sold;
    out.remaining = left;
    out.unitPrice = unitPrice;
    out.taxRate = 15;
    out.discountAmount = discount;
    out.totalAmount = Halalas::fromRiyals((sold * unitPrice - discount.value_or(0)) * 1.15);
    return out;
}

// The lines cover three states: nothing returned (2 of 2 left), partly returned (2 of 3 left) and
// fully returned (0 of 1 left). DemoSales answers its other numbers with changed copies of this
// sale, so an edit here reaches those samples as well.
ReturnableSale mixedSale()
{
    ReturnableSale sale;
    sale.uuid = QStringLiteral("20260930-RYD01-000014");
    sale.referenceNumber = sale.uuid;
    sale.createdAt = QDateTime(QDate(2026, 9, 30), QTime(10, 15), Qt::UTC);
    sale.total = Halalas::fromRiyals(80.5);
    // The payments add up to the sale's total, 50 + 30.5 = 80.5. It takes two of them for the
    // refund step to have a split to show.
    sale.payments = {{QStringLiteral("card"), Halalas::fromRiyals(50), QStringLiteral("mada"), QStringLiteral("4242")},
                     {QStringLiteral("cash"), Halalas::fromRiyals(30.5), std::nullopt, std::nullopt}};
    sale.customerName = QStringLiteral("Sara Al-Qahtani");
    sale.customerPhone = QStringLiteral("+966501234567");
    sale.soldHere = true;
    sale.invoice.invoiceUuid = QStringLiteral("inv-14");
    sale.invoice.invoiceNumber = QStringLiteral("INV-RYD01-000014");
    sale.invoice.creditableAtTill = true;
    sale.invoice.zatcaStatus = QStringLiteral("reported");
    sale.invoice.lines = {returnsLine(1, "Arabic coffee, 250 g", "قهوة عربية ٢٥٠ غ", 2, 2, 20),
                          returnsLine(2, "Dates box", "علبة تمر", 3, 2, 10, 3),
                          returnsLine(3, "Gift bag", "كيس هدايا", 1, 0, 2)};
    sale.invoice.remainingCreditable = Halalas::fromRiyals(68.5);
    EarlierCreditNote note;
    note.number = QStringLiteral("CRN-RYD01-000003");
    note.issuedAt = QDateTime(QDate(2026, 9, 30), QTime(11, 2), Qt::UTC);
    note.status = QString::fromLatin1(kUnsentCreditNote);
    note.total = Halalas::fromRiyals(12.0);
    EarlierCreditNote other;
    other.number = QStringLiteral("CRN-OTHER-000007");
    other.status = QStringLiteral("reported");
    other.total = Halalas::fromRiyals(2.3);
    // buildCreditNote() reads these by position: the first carries the number that storedNote()
    // belongs to, the second one has no stored receipt.
    sale.earlierCreditNotes = {note, other};
    return sale;
}

ReceiptData storedNote()
{
    ReceiptData receipt;
    receipt.documentType = ReceiptDocumentType::creditNote;
    receipt.reference = QStringLiteral("CRN-RYD01-000003");
    receipt.completedAt = QDateTime(QDate(2026, 9, 30), QTime(11, 2), Qt::UTC);
    receipt.creditedInvoiceNumber = QStringLiteral("INV-RYD01-000014");
    receipt.reason = QStringLiteral("Damaged");
    // One box out of the discounted line: 27 for 3 boxes is 9.00 each, plus 1.35 tax makes 10.35.
    // The line total, the receipt total and the refund repeat that amount and have to change
    // together.
    ReceiptLineItem item;
    item.nameEn = QStringLiteral("Dates box");
    item.nameAr = QStringLiteral("علبة تمر");
    item.quantity = 1;
    item.lineTotal = Halalas::fromRiyals(10.35);
    receipt.lines = {item};
    receipt.taxableAmount = Halalas::fromRiyals(9.0);
    receipt.vatAmount = Halalas::fromRiyals(1.35);
    receipt.total = Halalas::fromRiyals(10.35);
    receipt.refunds = {{RefundMethod::card, Halalas::fromRiyals(10.35)}};
    return receipt;
}

// The demo back-end: known sales by number, the rest not found.
class DemoSales final : public PosReturnsRepository {
public:
    QCoro::Task<Result<ReturnableSale>> sale(SaleQuery query, std::shared_ptr<CancelToken>) override
    {
        // get_if gives null when the query is of another kind, so each branch tests the pointer
        // before it reads the number. Such a query passes all the branches and ends in the 404
        // below.
        const auto* number = std::get_if<SaleByOrderNumber>(&query.kind);
        if (number && number->number == QLatin1String("RET-MIXED")) {
            co_return mixedSale();
        }
        if (number && number->number == QLatin1String("RET-BACKOFFICE")) {
            // Only this flag differs from the mixed sale, so the refusal in the picture can come
            // from nothing else.
            ReturnableSale office = mixedSale();
            office.invoice.creditableAtTill = false;
            co_return office;
        }
        if (number && number->number == QLatin1String("RET-CASH")) {
            ReturnableSale cash = mixedSale();
            // A single payment for the full 80.5 keeps payments and total in step and leaves
            // nothing to split.
            cash.payments = {{QStringLiteral("cash"), Halalas::fromRiyals(80.5), std::nullopt, std::nullopt}};
            cash.earlierCreditNotes.clear();
            cash.soldHere = false;
            cash.customerName.reset();
            cash.customerPhone.reset();
            co_return cash;
        }
        // The failure travels back as a value in the Result. make_exception_ptr only wraps the
        // exception for Failure to take in; nothing is thrown here.
        co_return Failure::fromException(std::make_exception_ptr(CustomBackendException(
            BilingualText{QStringLiteral("No such sale."), QStringLiteral("لا توجد عملية بيع كهذه.")}, 404)));
    }
};

// Answers without ever suspending, so the rounds of returnsSettle() can carry a submitted return
// to its end. The outcome depends on the flag alone, not on what is in the request.
class DemoSubmitter final : public ReturnSubmitter {
public:
    bool fail = false;
    QCoro::Task<std::optional<ZatcaRefused>> check() override { co_return std::nullopt; }
    QCoro::Task<ReturnOutcome> submit(ReturnRequest request) override
    {
        if (fail) {
            co_return ReturnFailed{};
        }
        // Starts from the stored note and replaces three things: the number, the refunds and the
        // total, the last two taken from the request. The item line and the tax split stay those
        // of the stored note whatever was picked.
        ReceiptData receipt = storedNote();
        receipt.reference = QStringLiteral("CRN-RYD01-000004");
        receipt.refunds = request.refunds;
        receipt.total = request.totals.totalHalalas();
        co_return ReturnDone{receipt.reference, receipt, false};
    }
    QCoro::Task<bool> reprint(ReceiptData) override { co_return true; }
    QCoro::Task<std::optional<ReceiptData>> storedReceipt(QString number) override
    {
        // Only this note has a receipt to show; any other number, such as CRN-OTHER-000007, gives
        // none.
        if (number == QLatin1String("CRN-RYD01-000003")) {
            co_return storedNote();
        }
        co_return std::nullopt;
    }
};

// Made as a child of the sample's box, so Qt deletes it with the box and the reference to the
// holder is given up then. Without it the local pointer in returnsFlow() would be gone as soon as
// that function returns.
class ReturnsKeeper : public QObject {
public:
    using QObject::QObject;
    std::shared_ptr<PosReturnBloc> bloc;
};

// A return flow as the modal shows it, after the events.
QWidget* returnsFlow(const Variant& variant, const QString& caption, const std::vector<PosReturnEvent>& events,
                     int height, bool failSubmit = false)
{
    // Kept under its own type, since the flag has to be set before the holder gets the submitter
    // through its general interface.
    auto submitter = std::make_shared<DemoSubmitter>();
    submitter->fail = failSubmit;
    auto bloc = makeHolder<PosReturnBloc>(std::make_shared<FindReturnableSaleUseCase>(std::make_shared<DemoSales>()),
                                          submitter);
    // Each event is worked off before the next is added. A quantity sent right behind the search
    // could otherwise meet a state that has no sale yet.
    for (const PosReturnEvent& event : events) {
        bloc->add(event);
        returnsSettle();
    }
    auto* box = new QFrame;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(caption);
    galleryWords(label);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    column->addWidget(label);
    // Built after the events, so the flow opens on the final state and does not have to follow
    // each step.
    auto* made = new ReturnFlow(bloc);
    // At most 850 wide; the 24 are the left and right margins of 12 that returnsPage() sets. A
    // variant of 390 gives 366.
    made->setFixedSize(std::min(850, variant.width - 24), height);
    column->addWidget(made);
    auto* keeper = new ReturnsKeeper(box);
    keeper->bloc = bloc;
    returnsSettle();
    return box;
}

// The layout is already installed on the page, so adding a sample also makes the page its parent
// and owner. Samples come in without a parent and stand in the order of the list.
QWidget* returnsPage(QList<QWidget*> samples)
{
    auto* out = new QWidget;
    auto* layout = new QVBoxLayout(out);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(24);
    for (QWidget* sample : samples) {
        layout->addWidget(sample);
    }
    returnsSettle();
    return out;
}

// Narrow variants get the taller frame, as the same content wraps into more lines there: 599 gives
// 760, 600 gives 560.
int heightFor(const Variant& variant) { return variant.width < 600 ? 760 : 560; }

// Both coffees and one box of dates, each within the 2 that mixedSale() leaves on its line. The
// search comes first because the quantities refer to lines of the sale it loads.
std::vector<PosReturnEvent> picked()
{
    return {returnEv::Searched{QStringLiteral("RET-MIXED")}, returnEv::QuantityChanged{1, 2}, returnEv::QuantityChanged{2, 1}};
}

QWidget* buildFind(const Variant& variant)
{
    // A named object lives until the function returns, so it is still there while the samples are
    // built. As an unnamed temporary it would be gone at the end of this line.
    const VariantLanguage language(variant);
    const int h = variant.width < 600 ? 520 : 470;
    return returnsPage({returnsFlow(variant, QStringLiteral("Empty"), {}, h),
                        returnsFlow(variant, QStringLiteral("Receipt QR from before e-invoicing"),
                                    {returnEv::Searched{QStringLiteral("AQpaYXJ2byBEZW1vAg8zMDAwMDAwMDAwMDAwMDM=")}}, h),
                        returnsFlow(variant, QStringLiteral("Not on the server yet (typed number)"), {returnEv::Searched{QStringLiteral("NOPE-1")}},
                                    h),
                        returnsFlow(variant, QStringLiteral("Only the back office may credit it"),
                                    {returnEv::Searched{QStringLiteral("RET-BACKOFFICE")}}, h)});
}

QWidget* buildItems(const Variant& variant)
{
    const VariantLanguage language(variant);
    return returnsPage({returnsFlow(variant, QStringLiteral("Found: earlier returns, a returned line"),
                                    {returnEv::Searched{QStringLiteral("RET-MIXED")}}, heightFor(variant) + 200),
                        returnsFlow(variant, QStringLiteral("Picked"), picked(), heightFor(variant) + 200)});
}

// The event lists build on each other, so a step added to the first also runs in the second.
QWidget* buildRefund(const Variant& variant)
{
    const VariantLanguage language(variant);
    std::vector<PosReturnEvent> twoWays = picked();
    twoWays.push_back(returnEv::ReviewOpened{});
    twoWays.push_back(returnEv::ReasonPicked{ReturnReason::damaged, QStringLiteral("Damaged")});
    // Copied after the review and the reason are in, so this sample differs only in the two events
    // that follow.
    std::vector<PosReturnEvent> oneWay = twoWays;
    oneWay.push_back(returnEv::OneWayToggled{});
    oneWay.push_back(returnEv::MethodPicked{RefundMethod::cashElsewhere});
    // This list starts from its own sale, with one payment. The reason is picked without a text
    // and typed in afterwards, and the last event needs the failing submitter that the final
    // argument below asks for.
    std::vector<PosReturnEvent> failed = {returnEv::Searched{QStringLiteral("RET-CASH")}, returnEv::QuantityChanged{1, 1},
                                          returnEv::ReviewOpened{}, returnEv::ReasonPicked{ReturnReason::other, QString()},
                                          returnEv::ReasonChanged{QStringLiteral("Box was open")}, returnEv::Submitted{}};
    // Narrow: 760 + 500 = 1260. Wide: 560 + 140 = 700.
    const int h = heightFor(variant) + (variant.width < 600 ? 500 : 140);
    return returnsPage({returnsFlow(variant, QStringLiteral("Paid two ways: card first"), twoWays, h),
                        returnsFlow(variant, QStringLiteral("Refunded one way"), oneWay, h),
                        returnsFlow(variant, QStringLiteral("Cash sale, typed reason, not saved"), failed, h, true)});
}

// Both samples submit the same return; the second goes one event further, and
// DemoSubmitter::reprint() answers that with true. The copy has to be made after Submitted is in
// the list, since there is nothing to print again before it.
QWidget* buildDone(const Variant& variant)
{
    const VariantLanguage language(variant);
    std::vector<PosReturnEvent> events = picked();
    events.push_back(returnEv::ReviewOpened{});
    events.push_back(returnEv::ReasonPicked{ReturnReason::damaged, QStringLiteral("Damaged")});
    events.push_back(returnEv::Submitted{});
    std::vector<PosReturnEvent> again = events;
    again.push_back(returnEv::Reprinted{});
    return returnsPage({returnsFlow(variant, QStringLiteral("Recorded, the printer did not take it"), events, heightFor(variant)),
                        returnsFlow(variant, QStringLiteral("Printed again"), again, heightFor(variant))});
}

// Needs no holder and so no keeper: the details take their data directly. Only the width is fixed,
// which leaves the height to the content. The three samples go from a note with its receipt, to
// one without, to one with nothing but a number.
QWidget* buildCreditNote(const Variant& variant)
{
    const VariantLanguage language(variant);
    const ReturnableSale sale = mixedSale();
    const int width = std::min(560, variant.width - 24);
    auto* stored = new CreditNoteDetails(sale.earlierCreditNotes[0], storedNote(), [] {});
    stored->setFixedWidth(width);
    auto* elsewhere = new CreditNoteDetails(sale.earlierCreditNotes[1], std::nullopt, {});
    elsewhere->setFixedWidth(width);
    auto* bare = new CreditNoteDetails(EarlierCreditNote{QStringLiteral("CRN-OTHER-000009"), std::nullopt, std::nullopt,
                                                         std::nullopt},
                                       std::nullopt, {});
    bare->setFixedWidth(width);
    return returnsPage({stored, elsewhere, bare});
}

} // namespace

// The entries hold pointers to the builders, so no sample is made until a builder is called with a
// variant.
QList<Page> returnsPages()
{
    return {
        {QStringLiteral("returns-find"), QStringLiteral("Return: find the sale"), {}, &buildFind},
        {QStringLiteral("returns-items"), QStringLiteral("Return: items"), {}, &buildItems},
        {QStringLiteral("returns-refund"), QStringLiteral("Return: refund"), {}, &buildRefund},
        {QStringLiteral("returns-done"), QStringLiteral("Return: done"), {}, &buildDone},
        {QStringLiteral("returns-credit-note"), QStringLiteral("Return: credit-note details"), {}, &buildCreditNote},
    };
}

} // namespace zarvo::gallery
