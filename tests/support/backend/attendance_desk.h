#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

namespace zarvo::devbackend {

class BackendStore;

// The attendance routes of tenant "demo": an employee's own history and
// check-in, check-out and breaks; the manager's employee search, an
// employee's history and the same actions on the employee's behalf; and the
// Main branch's roster (those clocked in now, and past attendances), paged
// with same-host links. The caller is the bearer's user; the manager is
// known by the desk's own flag (no wire permission grants it): anyone else
// is refused with 403, an unknown user or one of another tenant with 404.
// An action refused (start while open, no schedule that day, a wrong or
// closed id, no break allowance, a time ahead of the desk's clock, an end
// before its start) answers 422 and changes nothing.
//
// The history is seeded for three months up to the desk's today, every time
// written without a zone: a night shift 22:00–06:00 (ends_next_day 1) left
// open since yesterday, a day shift with a missing checkout, an absent day
// and late arrivals, a flexible schedule with breaks, ad-hoc attendances,
// Fridays off and a two-day holiday. Kept in memory.
class AttendanceDesk {
public:
    struct Answer {
        int status = 200;
        QByteArray body;
    };
    // One request the desk answered on an action or search route, with its status.
    struct Operation {
        QString path;
        qint64 userId = 0;
        nlohmann::json body;
        int status = 200;
    };

    // The demo employees the seeds give shifts.
    static constexpr qint64 kManager = 19;      // hr@demo.test
    static constexpr qint64 kFlexibleDriver = 20; // shift@demo.test: flexible, daily, not checked in today
    static constexpr qint64 kNightShift = 4;    // employee@demo.test: night shift open since yesterday 22:00
    static constexpr qint64 kDayShift = 3;      // staff@demo.test: 08:00–16:00, a missing checkout
    static constexpr qint64 kAdHoc = 2;         // manager@demo.test: ad-hoc attendances
    static constexpr qint64 kMainBranch = 11;
    static constexpr int kSeededStaff = 24;     // "Staff 01"… for the search's pages, no shifts

    explicit AttendanceDesk(BackendStore& store);

    [[nodiscard]] std::optional<Answer> route(const QString& tenant, const QString& host, const QString& method,
                                              const QString& path, const QString& query, const QByteArray& body,
                                              const QString& bearer);

    // Told when an employee checks in or out (the drivers' dashboard follows it).
    void setAttendedListener(std::function<void(qint64 userId, bool attended)> listener)
    {
        m_attended = std::move(listener);
    }
    // Whether the bearer's location token grants the location (the roster's check).
    void setGrantCheck(std::function<bool(const QString& bearer, const QString& tenant, qint64 locationId)> check)
    {
        m_grants = std::move(check);
    }

    // Test hooks.
    // The desk's clock (the seeds are made again around its date); none: the system's.
    void setNow(std::optional<QDateTime> now);
    [[nodiscard]] QDateTime now() const;
    // Times written with this offset ("+03:00"); empty: zone-less. The seeds
    // are made again (the actions so far are forgotten).
    void setOffset(const QString& offset)
    {
        m_offset = offset;
        m_seededFor = QDate();
    }
    // The next history answer: "bad-day-key" (a key that is no date) or
    // "unknown-type" (a record of an unknown type); the roster's next-page
    // link: "foreign" (another host).
    void setFault(const QString& fault) { m_fault = fault; }
    // Words from outside put where the screens show them: the employee's
    // name, the "scanned from" of each of their records and the notes of
    // each of their slots (kept until the seeds are made again).
    void setOutsideWords(qint64 userId, const QString& name, const QString& scannedFrom, const QString& notes);
    [[nodiscard]] const std::vector<Operation>& operations() const { return m_operations; }
    [[nodiscard]] int operationsOn(const QString& path, int status = 200) const;
    // The employee's day, as the history lists it (null when none).
    [[nodiscard]] nlohmann::json day(qint64 userId, const QDate& date);

private:
    struct Employee {
        qint64 userId = 0;
        QString tenant;
        QString name;
        QString email;
        QString contact;
        QString role;
        bool manager = false;
        // "fixed-day", "fixed-night", "flexible", "ad-hoc" or empty.
        QString shift;
    };

    void seedIfNeeded();
    void seedEmployee(const Employee& employee);
    [[nodiscard]] const Employee* employee(qint64 userId) const;
    [[nodiscard]] nlohmann::json schedule(const Employee& employee) const;
    [[nodiscard]] nlohmann::json dayFor(const Employee& employee, const QDate& date) const;
    [[nodiscard]] QString stamp(const QDateTime& time) const;
    // The open record of an employee (today's or last night's), or none.
    [[nodiscard]] std::optional<std::pair<QDate, std::size_t>> openRecord(qint64 userId);

    Answer history(const Employee& caller, const QString& query);
    Answer search(const QString& host, const nlohmann::json& body, const QString& query);
    Answer roster(const QString& host, const QString& tenant, const QString& query, const nlohmann::json& body,
                  const QString& bearer);
    Answer start(const Employee& who, std::optional<QDateTime> at, bool allowAdhoc);
    Answer end(const Employee& who, std::optional<QDateTime> at, std::optional<qint64> attendanceId);
    Answer breakStart(const Employee& who, std::optional<QDateTime> at, std::optional<qint64> attendanceId);
    Answer breakEnd(const Employee& who, std::optional<QDateTime> at, std::optional<qint64> breakId,
                    std::optional<qint64> attendanceId);

    BackendStore& m_store;
    std::function<void(qint64, bool)> m_attended;
    std::function<bool(const QString&, const QString&, qint64)> m_grants;
    std::vector<Employee> m_employees;
    // By user: day → the day as the history lists it.
    std::map<qint64, std::map<QDate, nlohmann::json>> m_days;
    std::optional<QDateTime> m_now;
    QDate m_seededFor;
    QString m_offset;
    QString m_fault;
    qint64 m_nextId = 5000;
    std::vector<Operation> m_operations;
};

} // namespace zarvo::devbackend
