/*
 * Shows one earlier credit note in a modal, with its receipt's lines and amounts when a stored
 * receipt is passed in. showCreditNote prepares the reprint action and the title, then awaits the
 * modal around a CreditNoteDetails. The widget keeps the note, receipt and print action it was
 * given and lays them out in build(), which throws the previous body away and starts again, so it
 * can be repeated when the language changes. Without a receipt the body is reduced to the note's
 * own facts, its total if known and a banner.
 */
#include "features/till_returns/view/credit_note_details.h"

#include "features/till_returns/view/return_texts.h"
#include "ui/common/date_helpers.h"
#include "ui/extensions/context_extension.h"
#include "ui/extensions/locale_script.h"
#include "ui/layout/app_colors.h"
#include "ui/layout/color_scheme.h"
#include "ui/layout/scopes.h"
#include "ui/layout/window_size.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_bar/bar_style.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/buttons/app_button_styles.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/modal_host.h"
#include "ui/widgets/panel_box.h"
#include "ui/widgets/zarvo_banner.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zarvo {

namespace {

// A weight of 0 keeps the weight of the text role. Text marked `ltr`, such as an invoice number or
// a count, is laid out left to right and kept on one line; other text may wrap.
KitLabel* creditNoteText(const QString& value, TextRole role, QWidget* parent, int weight = 0, bool ltr = false)
{
    auto* made = new KitLabel(value, role, {}, parent);
    if (weight > 0) {
        made->setWeight(weight);
    }
    if (ltr) {
        made->setLayoutDirection(Qt::LeftToRight);
    } else {
        made->setWordWrap(true);
    }
    return made;
}

// The colour is passed as a function of the widget, so it is looked up from that widget's own
// colour scheme instead of being fixed here.
KitLabel* mutedText(const QString& value, TextRole role, QWidget* parent)
{
    auto* made = new KitLabel(value, role, [](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); }, parent);
    made->setWordWrap(true);
    return made;
}

QWidget* noteDivider(QWidget* parent)
{
    auto* line = new PanelBox(0, [](const QWidget* w) { return colors(w).separator; }, {}, parent);
    line->setFixedHeight(1);
    return line;
}

} // namespace

// The outer layout has to exist before build() runs, because build() adds the body to layout().
// build() also records the language in m_arabic, which the scope watcher compares against, so
// scope changes that leave the language alone cause no rebuild.
CreditNoteDetails::CreditNoteDetails(EarlierCreditNote note, std::optional<ReceiptData> receipt, std::function<void()> print,
                                     QWidget* parent)
    : QWidget(parent), m_note(std::move(note)), m_receipt(std::move(receipt)), m_print(std::move(print))
{
    setObjectName(QStringLiteral("creditNoteDetails"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    build();
    // A language change while the details are shown words them again.
    watchScopes(this, [this](int) {
        if (isAr(this) != m_arabic) {
            build();
        }
    });
}

void CreditNoteDetails::build()
{
    // The old body is hidden at once and deleted later, from the event loop, so a rebuild does not
    // destroy widgets that may still be handling an event.
    if (m_body) {
        m_body->hide();
        m_body->deleteLater();
    }
    m_arabic = isAr(this);
    // The facts are collected again below; without clearing, a language change would leave the old
    // wording in the list beside the new.
    m_facts.clear();
    const EarlierCreditNote& note = m_note;
    const std::optional<ReceiptData>& receipt = m_receipt;
    const std::function<void()>& print = m_print;
    m_body = new QWidget(this);
    layout()->addWidget(m_body);
    QWidget* const body = m_body;
    const bool compact = isCompactLayout(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(compact ? 16 : 26, 16, compact ? 16 : 26, 12);
    column->setSpacing(8);
    // Adds one row and records the same text in m_facts, so facts() matches what is on screen. The
    // fixed title width lines the values up. Widgets created with `this` as parent move to the
    // body once their row joins its column, so they go away with it on the next build.
    const auto fact = [&](const BilingualText& name, const QString& value, bool ltr) {
        auto* row = new QHBoxLayout;
        KitLabel* title = mutedText(textIn(this, name), TextRole::bodySmall, body);
        title->setFixedWidth(120);
        row->addWidget(title);
        row->addWidget(creditNoteText(value, TextRole::bodyLarge, this, 600, ltr), 1, Qt::AlignLeading);
        column->addLayout(row);
        m_facts << textIn(this, name) + QStringLiteral(": ") + value;
    };
    // The receipt's completion time wins over the note's issue time. A missing or invalid time
    // leaves the row out.
    const std::optional<QDateTime> when = receipt ? std::optional(receipt->completedAt) : note.issuedAt;
    if (when && when->isValid()) {
        fact(ReturnTexts::date(), localizedDateTime(this, *when), false);
    }
    if (receipt && receipt->creditedInvoiceNumber) {
        fact(ReturnTexts::invoiceNumber(), *receipt->creditedInvoiceNumber, true);
    }
    // A status without a label adds no row. The title is the same in both languages.
    if (const std::optional<BilingualText> zatca = ReturnTexts::zatcaLabel(note.status)) {
        fact(BilingualText{QStringLiteral("ZATCA"), QStringLiteral("ZATCA")}, textIn(this, *zatca), false);
    }
    if (receipt && receipt->reason) {
        fact(ReturnTexts::reasonLabel(), textIn(this, ReturnTexts::storedReason(*receipt->reason)), false);
    }
    // An emphasised row uses a larger role and weights 700 and 800 for name and amount; a plain
    // one keeps the role's weight for the name and uses 600 for the amount.
    const auto priceRow = [&](const BilingualText& name, Halalas amount, bool emphasised) {
        auto* row = new QHBoxLayout;
        row->addWidget(creditNoteText(textIn(this, name), emphasised ? TextRole::titleSmall : TextRole::bodyMedium, this,
                            emphasised ? 700 : 0),
                       1);
        row->addWidget(new SarPrice({.amount = amount.text(),
                                     .style = textTheme(this)[emphasised ? TextRole::titleSmall : TextRole::bodyMedium]
                                                  .withWeight(emphasised ? 800 : 600)},
                                    this));
        column->addLayout(row);
    };
    // Without a receipt there are no lines or tax amounts to list, so the note's own total is
    // shown if it is known, and the banner follows in either case.
    if (!receipt) {
        if (note.total) {
            priceRow(ReturnTexts::refundTotal(), *note.total, true);
        }
        column->addSpacing(4);
        auto* banner = new ZarvoBanner({.message = textIn(this, ReturnTexts::otherTill()), .tone = ZarvoBannerTone::warning},
                                       this);
        banner->setObjectName(QStringLiteral("creditNoteElsewhere"));
        column->addWidget(banner);
    } else {
        column->addWidget(noteDivider(this));
        const bool arabic = LocaleScript::isArabicScript(zarvo::locale(this));
        for (const ReceiptLineItem& line : receipt->lines) {
            auto* row = new QHBoxLayout;
            // The Arabic name is used when the script is Arabic and the name is present and not
            // empty; otherwise the English name stands in, so a line does not lose its name.
            const QString name = arabic && line.nameAr && !line.nameAr->isEmpty() ? *line.nameAr : line.nameEn;
            row->addWidget(creditNoteText(name, TextRole::bodyMedium, body), 1);
            row->addWidget(creditNoteText(QStringLiteral("× ") + QString::number(line.quantity), TextRole::bodySmall, this, 0, true));
            auto* total = new SarPrice({.amount = line.lineTotal.text(),
                                        .style = textTheme(this)[TextRole::labelLarge].withWeight(700)},
                                       this);
            row->addSpacing(12);
            row->addWidget(total);
            column->addLayout(row);
        }
        column->addWidget(noteDivider(this));
        // These amounts are taken from the receipt as stored; nothing is added up again here.
        priceRow(ReturnTexts::beforeVat(), receipt->taxableAmount, false);
        priceRow(ReturnTexts::tax(), receipt->vatAmount, false);
        priceRow(ReturnTexts::refundTotal(), receipt->total, true);
        if (!receipt->refunds.empty()) {
            column->addSpacing(4);
            column->addWidget(mutedText(textIn(this, ReturnTexts::moneyBackCaption()), TextRole::labelSmall, body));
            for (const ReturnRefund& refund : receipt->refunds) {
                priceRow(ReturnTexts::method(refund.method), refund.halalas, false);
            }
        }
    }
    column->addSpacing(8);
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    // ModalRoute::of gives null when the widget is not inside a modal, and the tap then does
    // nothing.
    auto* close = new AppActionButton({.label = textIn(this, ReturnTexts::close()),
                                       .onTap = [this] {
                                           if (ModalRoute* route = ModalRoute::of(this)) {
                                               route->close();
                                           }
                                       },
                                       .primary = false,
                                       .style = AppButtonStyles::secondaryOf()},
                                      this);
    close->setObjectName(QStringLiteral("creditNoteClose"));
    actions->addWidget(close);
    // An empty function means there is nothing to print, and the button is left out. The lambda
    // holds its own copy of the function and calls it before closing the route.
    if (print) {
        auto* printButton = new AppActionButton({.label = textIn(this, ReturnTexts::print()),
                                                 .icon = BarGlyphs::print(),
                                                 .onTap = [this, print] {
                                                     print();
                                                     if (ModalRoute* route = ModalRoute::of(this)) {
                                                         route->close();
                                                     }
                                                 },
                                                 .primary = true,
                                                 .style = AppButtonStyles::primaryOf()},
                                                this);
        printButton->setObjectName(QStringLiteral("creditNotePrint"));
        actions->addWidget(printButton);
    }
    column->addLayout(actions);
}

// A coroutine that waits until the modal has finished. Its arguments are taken by value, so they
// live in the coroutine for as long as it is suspended.
QCoro::Task<void> showCreditNote(QWidget* context, std::shared_ptr<PosReturnBloc> bloc, EarlierCreditNote note,
                                 std::optional<ReceiptData> receipt)
{
    std::function<void()> print;
    if (receipt) {
        // Left empty without a receipt, which is what hides the Print button. The number is copied
        // into the lambda because `note` is moved away below.
        print = [bloc, number = note.number] { bloc->add(PosReturnEvents::CreditNoteReprinted{number}); };
    }
    // Copied before the move into CreditNoteDetails; reading note.number after it would give a
    // moved-from string for the title.
    const QString number = note.number;
    auto* details = new CreditNoteDetails(std::move(note), std::move(receipt), std::move(print));
    AdaptiveModalOptions options;
    const BilingualText title = ReturnTexts::creditNote(number);
    options.setTitle(title.en, title.ar);
    options.desktop = ModalShape::dialog;
    options.showDragHandle = false;
    options.maxWidth = 560;
    co_await AppModal::adaptive(context, details, options);
}

} // namespace zarvo
