/*
 * Turns a session snapshot into labelled rows and opens them in an adaptive modal. The prompt
 * takes the session's current snapshot and passes it to `showPersonalInfoModal`, which builds the
 * body, wraps it in a shell and opens that. The body reads the snapshot only while it is
 * constructed and does not keep the pointer, so a later session change does not alter an open
 * modal.
 */
#include "features/landing/view/personal_info_modal.h"

#include "core/app_session/application/app_session_bloc.h"
#include "core/app_session/domain/app_session_snapshot.h"
#include "core/helpers/outside_text.h"
#include "features/landing/view/more_glyphs.h"
#include "ui/common/text_helpers.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/page_color_scope.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_modal_shell.h"
#include "ui/widgets/settings/setting_row.h"

#include <QBoxLayout>

namespace zarvo {

PersonalInfoBody::PersonalInfoBody(const AppSessionSnapshot* snapshot, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PersonalInfoBody"));
    const bool arabic = isAr(this);
    const auto t = [this](const char* en, const char* ar) { return bilingualText(this, en, ar); };
    const TenantEntity* tenant = snapshot ? snapshot->activeTenant() : nullptr;
    // The role as the back-end spells it ("manager"), named in the page's language.
    const QString role = tenant && tenant->role ? roleText(this, *tenant->role) : QString();
    QString company;
    if (tenant) {
        // The name in the page's language comes first and the other one stands in when it is
        // empty: an Arabic page with only `companyNameEn` set shows that. With both empty the row
        // keeps an empty value.
        company = arabic ? tenant->companyNameAr : tenant->companyNameEn;
        if (company.isEmpty()) {
            company = arabic ? tenant->companyNameEn : tenant->companyNameAr;
        }
    }
    QList<QWidget*> rows;
    const auto add = [&](StrokeIcon icon, const QString& label, const QString& value, bool leftToRight, const char* name) {
        // The value is recorded before the direction marks below are added, so `rows()` returns
        // the text without them.
        m_rows.append({label, value});
        SettingRow::Args args;
        args.icon = std::move(icon);
        args.title = label;
        // The line reads in the window's direction (its mark comes first),
        // the value inside it in its own: a Latin name in an Arabic window
        // stands at the start, an address or a number left to right.
        const QChar mark = arabic ? QChar(0x200F) : QChar(0x200E);
        // A missing value leaves the line empty (the bare mark draws nothing).
        if (value.isEmpty()) {
            args.subtitle = QString(mark);
        } else if (leftToRight) {
            // Isolation keeps the signs inside an address in left-to-right order even after the
            // right-to-left mark of an Arabic page.
            args.subtitle = mark + ltrIsolate(value);
        } else if ((value.startsWith(QChar(0x2068)) || value.startsWith(QChar(0x2066))) && value.endsWith(QChar(0x2069))) {
            // The test looks at the first and last characters only: U+2068 or U+2066 to open and
            // U+2069 to close. Such a value gets just the mark, not a second pair of isolates.
            args.subtitle = mark + value; // already isolated (a role the program does not know, a phone number)
        } else {
            args.subtitle = mark + isolated(value);
        }
        args.style = SettingRowStyle::list;
        auto* row = new SettingRow(std::move(args));
        row->setObjectName(QString::fromLatin1(name));
        rows << row;
    };
    add(more_glyphs::userCircle(), t("Name", "الاسم"), snapshot ? snapshot->user.name : QString(), false, "personalName");
    // Role is the one row left out when empty; the others stay with an empty line.
    if (!role.isEmpty()) {
        add(more_glyphs::userGear(), t("Role", "المسمى الوظيفي"), role, false, "personalRole");
    }
    add(more_glyphs::envelope(), t("Email", "الإيميل"), snapshot ? snapshot->user.email.value_or(QString()) : QString(),
        true, "personalEmail");
    add(more_glyphs::mobile(), t("Phone No.", "الهاتف"), snapshot ? phoneText(snapshot->user.phoneNumber) : QString(), false,
        "personalPhone");
    add(more_glyphs::building(), t("Company", "الشركة"), company, false, "personalCompany");

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new SettingsSection({.outlined = true, .dividers = false, .spacing = 8, .framed = true, .children = rows}));
}

ModalRoute* showPersonalInfoModal(QWidget* context, const AppSessionSnapshot* snapshot)
{
    // Without a context nothing opens, so callers must expect a null route.
    if (!context) {
        return nullptr;
    }
    auto* body = new PersonalInfoBody(snapshot, context);
    // The body has `context` as its parent while its constructor looks up language and texts
    // through itself. It is detached afterwards, before the shell receives it as content.
    body->setParent(nullptr);
    auto* shell = new AppModalShell({.frame = ModalFrame::hosted, .content = body});
    PageColorScope::install(shell);
    AdaptiveModalOptions options;
    options.desktop = ModalShape::dialog;
    options.title = bilingualText(context, "Personal Information", "المعلومات الشخصية");
    options.titleHighlightWords = 1;
    options.maxWidth = 440;
    return AppModal::openAdaptive(context, shell, std::move(options));
}

void PersonalInfoModalPrompt::show(QObject* context)
{
    // The cast gives null for a null object or one that is not a widget, and then nothing opens.
    // Without a session the modal still opens, with empty values and no role row.
    if (auto* at = qobject_cast<QWidget*>(context)) {
        showPersonalInfoModal(at, m_session ? m_session->state().snapshot.get() : nullptr);
    }
}

} // namespace zarvo
