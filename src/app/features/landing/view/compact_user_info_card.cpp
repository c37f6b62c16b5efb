/*
 * Works out the user's details from the session and lays them out in a hero card. valuesOf makes
 * all the choices and fallbacks without touching a widget; the constructor calls it once, keeps
 * the result in m_values and builds the labels, the pill and two rows of pairs from it. The card
 * does not follow later changes to the session.
 */
#include "features/landing/view/compact_user_info_card.h"

#include "core/app_session/domain/app_session_snapshot.h"
#include "features/landing/view/compact_hero_card.h"
#include "ui/common/text_helpers.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/mirroring.h"
#include "ui/widgets/app_pill.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/kit_label.h"

#include <QBoxLayout>

namespace zarvo {

namespace {

// A missing optional and a text of blanks both come out empty, so the fallbacks below need only
// isEmpty().
QString trimmed(const std::optional<QString>& text) { return text.value_or(QString()).trimmed(); }

} // namespace

CompactUserInfoCard::Values CompactUserInfoCard::valuesOf(const AppSessionSnapshot* snapshot, bool arabic)
{
    Values out;
    // Without a session there is a dash on the first line, the device reads as not bound and the
    // rest stays empty.
    if (!snapshot) {
        out.firstLine = QStringLiteral("—");
        return out;
    }
    // The user's own name comes first; the session's display name stands in when it is blank.
    QString name = snapshot->user.name.trimmed();
    if (name.isEmpty()) {
        name = trimmed(snapshot->displayName(arabic));
    }
    const QString email = trimmed(snapshot->user.email);
    const QString phone = trimmed(snapshot->user.phoneNumber);
    // The two lines never repeat the name. With an e-mail, the name "Sara" and no phone, the
    // e-mail stands over "Sara"; with a phone but no e-mail, "Sara" stands over the phone; with
    // the name alone there is no second line. A phone alone goes under a dash.
    out.firstLine = !email.isEmpty() ? email : !name.isEmpty() ? name : QStringLiteral("—");
    out.secondLine = !phone.isEmpty() ? phoneText(phone) : !email.isEmpty() ? name : QString();
    out.bound = snapshot->isDeviceBound();
    // Without an active tenant the employee id, location and department stay empty; only the role
    // has a fallback.
    if (const TenantEntity* tenant = snapshot->activeTenant()) {
        out.role = trimmed(tenant->role);
        out.employeeId = trimmed(tenant->employeId);
        if (tenant->location) {
            out.location = trimmed(tenant->location->localizedName(arabic));
        }
        // front() on an empty list is undefined, hence the test. Only the first department is
        // shown, however many there are.
        if (!tenant->departments.empty()) {
            out.department = tenant->departments.front().name.trimmed();
        }
    }
    // This has to come after the tenant block, as it covers both a missing tenant and a tenant
    // whose role is blank.
    if (out.role.isEmpty()) {
        out.role = snapshot->displayRole().trimmed();
    }
    return out;
}

CompactUserInfoCard::CompactUserInfoCard(std::shared_ptr<const AppSessionSnapshot> snapshot, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CompactUserInfoCard"));
    m_values = valuesOf(snapshot.get(), isAr(this));
    auto* frame = new CompactHeroCard(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The frame fills the whole card, and the content goes into the frame's own column rather than
    // this outer layout.
    outer->addWidget(frame);
    QVBoxLayout* column = frame->column();

    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    m_first = new KitLabel(m_values.firstLine, TextRole::titleSmall, [](const QWidget* w) { return colorScheme(w).onSurface; });
    m_first->setObjectName(QStringLiteral("userInfoFirstLine"));
    m_first->setWeight(600);
    m_first->setElided(true);
    lines->addWidget(m_first);
    if (!m_values.secondLine.isEmpty()) {
        m_second = new KitLabel(m_values.secondLine, TextRole::bodySmall, [](const QWidget* w) { return colorScheme(w).outline; });
        m_second->setObjectName(QStringLiteral("userInfoSecondLine"));
        m_second->setElided(true);
        // A phone number (or a Latin name under it) reads left to right.
        markLeftToRightIsland(m_second);
        // The side comes from the card's direction and not from the label's, which was just marked
        // left to right, so the text still starts under the first line.
        m_second->setAlignment(startAlignment(isRtl(this)));
        lines->addWidget(m_second);
    }
    // The lines take all the spare width and the pill keeps its own, so a long e-mail is elided
    // rather than pushing the pill out.
    top->addLayout(lines, 1);
    m_pill = AppPill::tone({.label = m_values.bound ? bilingualText(this, "Bounded", "مرتبط بموقع") : bilingualText(this, "Unbounded", "غير مرتبط"),
                            .tone = m_values.bound ? AppPillTone::primary : AppPillTone::neutral,
                            .size = AppPillSize::md,
                            .uppercase = false});
    m_pill->setObjectName(QStringLiteral("userInfoBoundPill"));
    top->addWidget(m_pill, 0, Qt::AlignTop);
    column->addLayout(top);
    // Spare height goes here, which keeps the name and pill at the top and the pairs at the
    // bottom.
    column->addStretch(1);

    // Builds a row of two equally wide cells: label in English and Arabic, then value, for each
    // cell, with both object names last. The row has no parent until addLayout takes it.
    const auto pair = [this](const char* enA, const char* arA, const QString& a, const char* enB, const char* arB, const QString& b,
                             const char* nameA, const char* nameB) {
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        auto* first = new AppLabeledValue({.label = bilingualText(this, enA, arA), .value = a});
        first->setObjectName(QString::fromLatin1(nameA));
        auto* second = new AppLabeledValue({.label = bilingualText(this, enB, arB), .value = b});
        second->setObjectName(QString::fromLatin1(nameB));
        row->addWidget(first, 1);
        row->addWidget(second, 1);
        return row;
    };
    column->addLayout(pair("Employee ID", "رقم الموظف", m_values.employeeId, "Role", "المسمى الوظيفي",
                           roleText(this, m_values.role),
                           "userInfoEmployeeId", "userInfoRole"));
    column->addLayout(pair("Location", "موقع", m_values.location, "Department", "القسم", m_values.department,
                           "userInfoLocation", "userInfoDepartment"));
}

} // namespace zarvo
