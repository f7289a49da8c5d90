/*
 * Writes one student's certificate as a PDF; the single positional word chooses between the birth
 * certificate and three certificates that come from transfer records. The birth path fills the
 * rows from the student's data and loads a fixed report file. The other paths first find the
 * student's newest transfer record by its highest serial, fill the rows from that serial and let
 * TransferCertificates set up the report. The rows are shared with the report through a shared
 * pointer. A final check for empty rows stops the command before any PDF is written.
 */
#include "AdminCommand.h"
#include "Commands.h"

#include "reports/logic/PageReport.h"
#include "reports/logic/certificates/CertificateData.h"
#include "reports/logic/certificates/TransferCertificates.h"

#include <QSqlQuery>

namespace edvora {

namespace {

// A certificate of one student as a PDF file: the transfer, duration or
// character certificate from his latest transfer-certificate record, or
// the birth certificate from the register's data of the student.
class CertificateCommand final : public AdminCommand {
public:
    QString name() const override { return QStringLiteral("certificate"); }
    QString usage() const override { return QStringLiteral("tc|duration|character|birth --admno N --pdf FILE"); }
    QString summary() const override
    {
        return QStringLiteral("a student's certificate as PDF; N is the student number kept in the certificate "
                              "records (tc, duration and character need his transfer-certificate record)");
    }

    int run(const QStringList &args, AdminContext &context) override
    {
        const AdminOptions options(args, {QStringLiteral("admno"), QStringLiteral("pdf")});
        if (!options.ok())
            return context.usageError(options.error());
        static const QStringList kinds{QStringLiteral("tc"), QStringLiteral("duration"), QStringLiteral("character"),
                                       QStringLiteral("birth")};
        // kind indexes kinds (0 tc, 1 duration, 2 character, 3 birth). It is -1 for an unknown
        // word or when there is not exactly one positional argument.
        const int kind = options.positional().size() == 1 ? int(kinds.indexOf(options.positional().constFirst()))
                                                          : -1;
        bool numeric = false;
        // numeric is false when --admno is missing or not a whole number, and that leads to the
        // usage error below.
        const int student = options.value(QStringLiteral("admno")).toInt(&numeric);
        if (kind < 0 || !numeric || !options.has(QStringLiteral("pdf")))
            return context.usageError(QStringLiteral("usage: certificate ") + usage());

        QSqlDatabase db = context.openSchoolDatabase();
        if (!db.isOpen())
            return 1;
        // The pointer is shared because the report holds the rows while this method still reads
        // rowCount after the setup.
        auto rows = std::make_shared<RowListData>();
        QString error;
        PageReport report;
        if (kinds[kind] == QLatin1String("birth")) {
            if (!CertificateData::forStudent(db, student, rows.get(), &error))
                return context.fail(error);
            if (!report.load(QStringLiteral("frxbirth.fr3")))
                return context.fail(report.error());
            report.setData(CertificateData::birthDataName(), rows);
        } else {
            QSqlQuery latest(db);
            // MAX(SLNO) picks the latest record. A student with no record still gets one row
            // holding NULL, which is why the value is tested with isNull.
            latest.prepare(QStringLiteral("SELECT MAX(SLNO) FROM tcdata WHERE ADMNO = ?"));
            // The student number is bound as text.
            latest.addBindValue(QString::number(student));
            if (!latest.exec() || !latest.next() || latest.value(0).isNull())
                return context.fail(QStringLiteral("Student %1 has no transfer-certificate record.").arg(student));
            if (!CertificateData::forSerial(db, latest.value(0).toInt(), rows.get(), &error))
                return context.fail(error);
            // Maps kind 0, 1 and 2 to Tc, Duration and Character; birth (3) never reaches this
            // branch.
            const auto certificate = kind == 0 ? TransferCertificates::Kind::Tc
                : kind == 1                    ? TransferCertificates::Kind::Duration
                                               : TransferCertificates::Kind::Character;
            if (!TransferCertificates::setUpReport(report, certificate, rows, &error))
                return context.fail(error);
        }
        // This is tested after setup on both paths, because a lookup can succeed and still return
        // no rows.
        if (rows->rowCount() == 0)
            return context.fail(QStringLiteral("Nothing to print: the student's class or fee profile is missing."));
        if (!report.exportPdf(options.value(QStringLiteral("pdf"))))
            return context.fail(report.error());
        return 0;
    }
};

} // namespace

std::unique_ptr<AdminCommand> makeCertificateCommand() { return std::make_unique<CertificateCommand>(); }

} // namespace edvora
