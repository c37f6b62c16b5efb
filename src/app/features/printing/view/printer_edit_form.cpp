/*
 * Builds the modal in which a printer's alias, papers and roll width are edited, and writes them
 * back. The constructor reads the stored values for one url into members and lays out the chips.
 * From then on a chip tap changes a member and repaints, while the alias lives in its input field
 * until saving. Saving copies all three values, writes them one after another through the shared
 * settings object, and closes the modal with true. A refused write shows a banner in the same form
 * instead, ready for another try.
 */
#include "features/printing/view/printer_edit_form.h"

#include "core/helpers/async.h"
#include "core/state/guarded_by.h"
#include "features/printing/application/printer_config_cubit.h"
#include "features/printing/view/printing_glyphs.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/page_color_scope.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_bar/wrap_layout.h"
#include "ui/widgets/app_chip.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_modal_shell.h"
#include "ui/widgets/inputs/app_input.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/modal_busy_lock.h"
#include "ui/widgets/zarvo_banner.h"

#include <QBoxLayout>

namespace zarvo {

namespace {
QString formText(const QWidget* w, const char* en, const char* ar) { return bilingualText(w, en, ar); }

KitLabel* heading(const QString& text)
{
    auto* label = new KitLabel(text, TextRole::titleSmall);
    label->setWeight(600);
    return label;
}

// The colour is handed over as a function of the widget, not as a fixed value, so the label can
// work it out from the scheme of the place it ends up in.
KitLabel* muted(const QString& text)
{
    auto* label = new KitLabel(text, TextRole::bodySmall, [](const QWidget* w) { return colorScheme(w).outline; });
    label->setWordWrap(true);
    return label;
}
} // namespace

PrinterEditForm::PrinterEditForm(std::shared_ptr<PrinterConfigDatasource> settings, QString url, QString name,
                                 QWidget* parent)
    : QWidget(parent), m_settings(std::move(settings)), m_url(std::move(url)), m_name(std::move(name))
{
    setObjectName(QStringLiteral("PrinterEditForm"));
    // The map is kept in a local because the iterator found in it is read again further down, when
    // the input's initial text is set.
    const std::map<QString, QString> aliases = m_settings->aliases();
    const auto alias = aliases.find(m_url);
    m_papers = m_settings->papersFor(m_url);
    m_roll = m_settings->rollWidth(m_url);
    PaperSet offer = m_settings->supportedPapers();
    // An empty answer is taken as no restriction, so these four formats stand in for it.
    if (offer.empty()) {
        offer = PaperSet{PaperFormat::a4, PaperFormat::a5, PaperFormat::letter, PaperFormat::receipt80mm};
    }
    // Walking kPaperFormats, rather than the two sets, fixes the order of the chips and rules out
    // doubles. With a4 and a5 on offer and a5 and letter stored, m_offered gets a4, a5 and letter,
    // each once.
    for (PaperFormat format : kPaperFormats) {
        // A stored paper no longer offered stays, so that it can be taken off.
        if (offer.contains(format) || m_papers.contains(format)) {
            m_offered.push_back(format);
        }
    }

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    AppInputArgs args;
    args.titleLabel = formText(this, "Display name", "الاسم المعروض");
    args.semanticLabel = formText(this, "Display name", "الاسم المعروض");
    args.hint = formText(this, "e.g. Counter 1", "مثال: كاشير ١");
    args.showClearButton = true;
    args.maxLength = kMaxPrinterNameLength;
    // A printer without an alias starts with an empty field; its own name appears in the header's
    // subtitle, not here.
    args.initialText = alias == aliases.end() ? QString() : alias->second;
    // Submitting the field takes the same path as the Save button, including the guard against a
    // second run.
    args.onSubmitted = [this](const QString&) { save(); };
    m_alias = AppInput::text(args);
    m_alias->setObjectName(QStringLiteral("aliasField"));
    column->addWidget(m_alias);

    const bool ar = isAr(parent);
    column->addSpacing(16);
    column->addWidget(heading(formText(this, "Paper", "الورق")));
    column->addWidget(muted(formText(this, "Which paper this printer is loaded with", "نوع الورق المحمّل في هذه الطابعة")));
    column->addSpacing(8);
    auto* papers = new QWidget;
    auto* paperFlow = new WrapLayout(8, 8, WrapLayout::Align::start, papers);
    for (PaperFormat format : m_offered) {
        auto* chip = new AppStatusChip({.label = PaperFormats::label(format, ar), .onTap = [this, format] { togglePaper(format); }});
        chip->setAccessibleName(PaperFormats::label(format, ar));
        paperFlow->addWidget(chip);
        // Chips are pushed in step with m_offered, so chip i stands for format i. restyleChips
        // relies on this, so a format must not be skipped in this loop.
        m_paperChips.push_back(chip);
    }
    column->addWidget(papers);

    column->addSpacing(16);
    column->addWidget(heading(formText(this, "Roll width", "عرض الرول")));
    column->addWidget(muted(formText(this, "Width of the receipt roll in this printer", "عرض رول الإيصالات في هذه الطابعة")));
    column->addSpacing(8);
    auto* rolls = new QWidget;
    auto* rollFlow = new WrapLayout(8, 8, WrapLayout::Align::start, rolls);
    for (RollWidth width : kRollWidths) {
        auto* chip = new AppStatusChip({.label = RollWidths::wire(width), .onTap = [this, width] { chooseRoll(width); }});
        chip->setAccessibleName(RollWidths::wire(width));
        // The chip is kept left to right on an Arabic page too, so that the parts of the width
        // text are not laid out in reverse.
        chip->setLayoutDirection(Qt::LeftToRight);
        rollFlow->addWidget(chip);
        m_rollChips.push_back(chip);
    }
    column->addWidget(rolls);

    m_cancel = new AppActionButton({.label = formText(this, "Cancel", "إلغاء"),
                                    .onTap = [this] { AppModal::close(this, false); },
                                    .primary = false});
    m_cancel->setObjectName(QStringLiteral("editCancel"));
    m_save = new AppActionButton({.label = formText(this, "Save", "حفظ"), .onTap = [this] { save(); }});
    m_save->setObjectName(QStringLiteral("editSave"));

    AppModalShellOptions shell;
    shell.header = AppModalHeaderOptions{.title = formText(this, "Rename", "إعادة تسمية"),
                                         .leading = ModalHeaderLeading::icon,
                                         .icon = PrintingGlyphs::pencil(),
                                         // A Latin name under an Arabic title still reads from the right.
                                         .subtitle = (isAr(parent) ? QString(QChar(0x200F)) : QString())
                                             + plainPrinterName(m_name),
                                         .closeStyle = ModalCloseStyle::boxed};
    shell.frame = ModalFrame::standard;
    shell.content = body;
    shell.actions = {m_cancel, m_save};
    shell.fitContent = true;
    // Short enough for any window: it takes its own height.
    shell.scrollable = false;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppModalShell(std::move(shell), this));
    ModalBusyLock::install(this, false);
    // The chips were created without a selected state, so the stored papers and roll are painted
    // on them here, once both chip lists are filled.
    restyleChips();
}

// Repaints all chips from m_papers and m_roll, which hold the truth; the chips themselves decide
// nothing. Code that changes either member has to call this afterwards, or the screen shows the
// old choice.
void PrinterEditForm::restyleChips()
{
    const ColorScheme scheme = colorScheme(this);
    const auto paint = [&](AppStatusChip* chip, bool on) {
        const QColor tone = on ? scheme.primary : scheme.outline;
        chip->setColors(withAlpha(tone, on ? 0.12 : 0.06), withAlpha(tone, on ? 0.6 : 0.4));
        chip->setProperty("selected", on);
        if (KitLabel* label = chip->labelWidget()) {
            // The flag is captured by value because the label keeps this function after paint has
            // returned.
            label->setColorOf([on](const QWidget* w) { return on ? colorScheme(w).primary : colorScheme(w).outline; });
        }
    };
    for (std::size_t i = 0; i < m_paperChips.size(); ++i) {
        paint(m_paperChips[i], m_papers.contains(m_offered[i]));
    }
    for (std::size_t i = 0; i < m_rollChips.size(); ++i) {
        paint(m_rollChips[i], kRollWidths[i] == m_roll);
    }
}

void PrinterEditForm::togglePaper(PaperFormat format)
{
    // Papers are a set, so several can be on at once and a second tap takes one off again. The
    // roll below is a single value, where a tap replaces the earlier choice.
    m_papers.toggle(format);
    restyleChips();
}

void PrinterEditForm::chooseRoll(RollWidth width)
{
    m_roll = width;
    restyleChips();
}

void PrinterEditForm::save()
{
    // Both the field's submit and the Save button arrive here. While a write is under way a
    // further press is dropped, so two runs of saveWork do not overlap.
    if (m_saving) {
        return;
    }
    fireAndForget(saveWork());
}

QCoro::Task<void> PrinterEditForm::saveWork()
{
    m_saving = true;
    m_save->setLoading(true);
    // Everything the writes need is copied before the first suspension. Taps or typing during a
    // write therefore do not mix into this save, and the copied shared_ptr keeps the settings
    // object alive while the coroutine holds it.
    const auto settings = m_settings;
    const QString url = m_url;
    const QString alias = m_alias->text();
    const PaperSet papers = m_papers;
    const RollWidth roll = m_roll;
    try {
        // The writes run strictly in turn, and a throw skips the rest. If setPapers fails, the new
        // alias is already stored, the roll width has not been tried, and the form stays open.
        co_await guardedBy(this, settings->setAlias(url, alias));
        co_await guardedBy(this, settings->setPapers(url, papers));
        co_await guardedBy(this, settings->setRollWidth(url, roll));
    } catch (const PrinterSettingsNotSaved&) {
        // Clearing the flag lets the user press Save again; that run writes all three values anew,
        // including those already stored.
        m_saving = false;
        m_save->setLoading(false);
        // The banner is created once and stays through later failures. It needs no hiding, since a
        // successful retry closes the form.
        if (!m_notSaved) {
            const BilingualText text = printerSettingsNotSavedText();
            m_notSaved = new ZarvoBanner({.message = isAr(this) ? text.ar : text.en, .tone = ZarvoBannerTone::error});
            m_notSaved->setObjectName(QStringLiteral("editNotSaved"));
            // The field's parent is the body widget, whose layout the constructor made as a
            // QVBoxLayout; the cast depends on that. Index 0 puts the banner above the name field.
            static_cast<QVBoxLayout*>(m_alias->parentWidget()->layout())->insertWidget(0, m_notSaved);
        }
        co_return;
    }
    m_saving = false;
    m_save->setLoading(false);
    AppModal::close(this, true);
}

QCoro::Task<std::optional<bool>> PrinterEditForm::open(QWidget* context, std::shared_ptr<PrinterConfigDatasource> settings,
                                                       QString url, QString name)
{
    // The context is passed as parent so that the constructor has a widget from which to read the
    // language.
    auto* form = new PrinterEditForm(std::move(settings), std::move(url), std::move(name), context);
    PageColorScope::install(form);
    AdaptiveModalOptions options;
    options.desktop = ModalShape::dialog;
    options.maxWidth = 420;
    options.expanded = responsive(context).width() >= 920;
    co_return co_await AppModal::adaptive<bool>(context, form, std::move(options));
}

} // namespace zarvo
