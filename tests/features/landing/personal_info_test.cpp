// The personal information modal: its rows in order, the role row only
// with a role, an empty value where the session has none, the company in
// the reader's language (the other one when it is missing), and the modal
// that the settings page's row opens through PersonalInfoPrompt.

#include "core/app_session/domain/app_session_snapshot.h"
#include "features/landing/view/personal_info_modal.h"
#include "support/wait_until.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/settings/setting_row.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/modal_host.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

AppSessionSnapshot personalInfoSnapshot(std::optional<QString> role, const char* arabicCompany)
{
    TenantEntity demo;
    demo.id = QStringLiteral("demo");
    demo.companyNameEn = QStringLiteral("Demo Store");
    demo.companyNameAr = QString::fromUtf8(arabicCompany);
    demo.role = std::move(role);
    AppSessionSnapshot snapshot;
    snapshot.tenants = {demo};
    snapshot.activeTenantIndex = 0;
    snapshot.deviceMode = DeviceMode::personal;
    snapshot.user.name = QStringLiteral("Mona Manager");
    snapshot.user.email = QStringLiteral("manager@demo.test");
    return snapshot;
}

// The paragraph direction a text lays out in: that of its first strongly
// directed character (a directional mark counts).
std::optional<Qt::LayoutDirection> paragraphDirection(const QString& text)
{
    for (const QChar c : text) {
        switch (c.direction()) {
        case QChar::DirL:
            return Qt::LeftToRight;
        case QChar::DirR:
        case QChar::DirAL:
            return Qt::RightToLeft;
        default:
            break;
        }
    }
    return std::nullopt;
}

TEST(PersonalInfo, RowsInOrderTheRoleOnlyWhenGivenAndTheCompanyInTheReadersLanguage)
{
    using Rows = QList<std::pair<QString, QString>>;
    const auto pair = [](const char* label, const char* value) {
        return std::pair{QString::fromUtf8(label), QString::fromUtf8(value)};
    };
    struct Case {
        const char* name;
        bool arabic;
        AppSessionSnapshot snapshot;
        Rows rows;
    };
    const std::vector<Case> cases{
        {"a role, trimmed", false, personalInfoSnapshot(QStringLiteral("  Manager "), "متجر تجريبي"),
         {pair("Name", "Mona Manager"), pair("Role", "Manager"), pair("Email", "manager@demo.test"), pair("Phone No.", ""),
          pair("Company", "Demo Store")}},
        {"a role, in Arabic", true, personalInfoSnapshot(QStringLiteral("manager"), "متجر تجريبي"),
         {pair("الاسم", "Mona Manager"), pair("المسمى الوظيفي", "مدير"), pair("الإيميل", "manager@demo.test"),
          pair("الهاتف", ""), pair("الشركة", "متجر تجريبي")}},
        {"a role the program does not know, in Arabic", true, personalInfoSnapshot(QStringLiteral("Night Porter"), "متجر تجريبي"),
         {pair("الاسم", "Mona Manager"), pair("المسمى الوظيفي", "\u2068Night Porter\u2069"), pair("الإيميل", "manager@demo.test"),
          pair("الهاتف", ""), pair("الشركة", "متجر تجريبي")}},
        {"no role", false, personalInfoSnapshot(std::nullopt, "متجر تجريبي"),
         {pair("Name", "Mona Manager"), pair("Email", "manager@demo.test"), pair("Phone No.", ""), pair("Company", "Demo Store")}},
        {"a blank role, in Arabic", true, personalInfoSnapshot(QStringLiteral("  "), "متجر تجريبي"),
         {pair("الاسم", "Mona Manager"), pair("الإيميل", "manager@demo.test"), pair("الهاتف", ""), pair("الشركة", "متجر تجريبي")}},
        {"in Arabic without an Arabic company name", true, personalInfoSnapshot(std::nullopt, ""),
         {pair("الاسم", "Mona Manager"), pair("الإيميل", "manager@demo.test"), pair("الهاتف", ""), pair("الشركة", "Demo Store")}},
    };
    for (const Case& c : cases) {
        QWidget context;
        LocaleScope::install(&context, QLocale(c.arabic ? QLocale::Arabic : QLocale::English));
        PersonalInfoBody body(&c.snapshot, &context);
        EXPECT_EQ(body.rows(), c.rows) << c.name;
        // Every value line reads in the window's direction, so a Latin name
        // or an address in an Arabic window stands at the start.
        const Qt::LayoutDirection window = c.arabic ? Qt::RightToLeft : Qt::LeftToRight;
        for (SettingRow* row : body.findChildren<SettingRow*>()) {
            ASSERT_NE(row->subtitleLabel(), nullptr) << c.name;
            EXPECT_EQ(paragraphDirection(row->subtitleLabel()->text()), std::optional(window))
                << c.name << ": " << row->titleText().toStdString();
        }
    }
}

TEST(PersonalInfo, ThePromptOpensTheModalOverItsContext)
{
    QWidget window;
    window.resize(1200, 800);
    ModalHost::install(&window, true);
    window.show();
    PersonalInfoModalPrompt prompt(nullptr);
    prompt.show(&window);
    ASSERT_TRUE(test::waitUntil([&] { return window.findChild<PersonalInfoBody*>() != nullptr; }));
    PersonalInfoBody* body = window.findChild<PersonalInfoBody*>();
    ASSERT_NE(ModalRoute::of(body), nullptr);
    // Without a session every value is empty, and the role row stays away.
    EXPECT_EQ(body->rows().size(), 4);
    ModalHost::of(&window)->dismissAll();
}

} // namespace
} // namespace zarvo
