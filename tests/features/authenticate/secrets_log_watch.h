#pragma once

// A watch on the log for the sign-in and reset tests: it records every line
// from its start, and no password, code or token the program sent to the
// back-end may stand in any of them (its text, its error or its stack trace).

#include "support/backend/dev_backend.h"
#include "support/log_capture.h"

#include <QRegularExpression>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <optional>

namespace zarvo::test {

class SecretsLogWatch {
public:
    // Every password, one-time code and token the program sent: the bearer
    // tokens of its requests and the secret members of their bodies.
    [[nodiscard]] static QStringList sentTo(const devbackend::DevBackend& backend)
    {
        QStringList secrets;
        const auto add = [&secrets](const QString& secret) {
            if (secret.size() >= 4 && !secrets.contains(secret)) {
                secrets << secret;
            }
        };
        for (const auto& request : backend.requests()) {
            const QByteArray bearer = request.header("authorization");
            if (bearer.startsWith("Bearer ")) {
                add(QString::fromUtf8(bearer.mid(7)).trimmed());
            }
            const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
            if (!body.is_object()) {
                continue;
            }
            for (auto member = body.begin(); member != body.end(); ++member) {
                const QString key = QString::fromStdString(member.key());
                if (member->is_string()
                    && (key.contains(QLatin1String("password")) || key == QLatin1String("otp")
                        || key.contains(QLatin1String("token")))) {
                    add(QString::fromStdString(member->get<std::string>()));
                }
            }
        }
        return secrets;
    }

    void start() { m_log.emplace(); }
    // Fails the test for each line that holds one of the secrets.
    void expectNoneLogged(const QStringList& secrets)
    {
        if (!m_log) {
            return;
        }
        for (const QString& secret : secrets) {
            // A code is digits: it counts only where no digit adjoins it.
            const QRegularExpression pattern(QStringLiteral("(?<!\\d)") + QRegularExpression::escape(secret)
                                             + QStringLiteral("(?!\\d)"));
            for (const LogMessage& record : m_log->records()) {
                for (const QString& text : {record.message, record.error ? record.error->text : QString(),
                                            record.stackTrace.value_or(QString())}) {
                    EXPECT_FALSE(text.contains(pattern)) << "a secret sent to the back-end is logged: " << text.toStdString();
                }
            }
        }
        m_log.reset();
    }

private:
    std::optional<LogCapture> m_log;
};

} // namespace zarvo::test
