#pragma once

#include "AdmissionRegister.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QTime>
#include <memory>

namespace edvora {

class PageReport;

// Admit cards for the admission test: one card per registration of the
// class XI register, or of the general register for one class, printed
// through the template "frxAdmitCard.fr3" / "frxAdmitCardOth.fr3". The
// examination date and times last used are kept in the settings file
// (section AdmitCard), shared by both kinds of card.
class AdmitCards {
public:
    AdmitCards(QSqlDatabase db, RegisterKind kind, QString settingsPath);
    ~AdmitCards();

    struct Schedule {
        QDate examDate;
        QTime examTime;
        QTime reportingTime;
    };
    // The schedule last used (today and the current time on first use).
    Schedule storedSchedule() const;
    bool storeSchedule(const Schedule &schedule) const;

    static QString defaultVenue() { return QStringLiteral("QORRA"); }
    static QString templateName(RegisterKind kind);
    static QString dataName(RegisterKind kind);

    // "Venue :QORRA"
    static QString venueLine(const QString &venue);
    // "Examination Date : 05/Mar/2026  Time :10:00:00 AM            Reporting time :9:30:00 AM"
    // (date separator and time format as the computer writes them).
    static QString examinationLine(const Schedule &schedule);

    // Fills the report with the cards: the template from the working folder,
    // the two lines, and the registrations (for the general register only
    // those that applied for classCode). False with the reason when the
    // template is missing or lacks a line, no class is chosen, or there is
    // nobody to print a card for.
    bool setUp(PageReport &report, const Schedule &schedule, const QString &venue, int classCode, QString *error);
    static QString noClassMessage() { return QStringLiteral("Choose the class to print admit cards for"); }
    static QString nothingToPrintMessage() { return QStringLiteral("There are no registrations to print admit cards for"); }

private:
    RegisterKind m_kind;
    QString m_settingsPath;
    // A register of its own, so restricting it to one class for this
    // printing never touches the rows a registration screen shows.
    std::unique_ptr<AdmissionRegister> m_register;
};

} // namespace edvora
