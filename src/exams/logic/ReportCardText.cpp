/*
 * Builds plain-text report cards from a loaded ReportCardRun. One CardWriter serves the whole run:
 * it makes the exam header once and indexes the subjects by id. It then appends one card per
 * student: heading lines, header, one row per subject, exam totals, blank lines up to the card's
 * length and, on a dot-matrix printer, a foot. Markers supply either printer control codes or <b>
 * tags, so the same layout serves both modes.
 */
#include "exams/logic/ReportCardText.h"

#include "core/LocaleFormats.h"
#include "exams/logic/MarkCode.h"
#include "exams/logic/ReportCardData.h"

namespace edvora::ReportCardText {

namespace {

const QString crlf = QStringLiteral("\r\n");
const QChar esc(0x1b);

// printf's "%-Ns" and "%Ns": padded, never cut.
QString left(const QString &text, int width)
{
    return text.leftJustified(width, QLatin1Char(' '), false);
}

QString right(const QString &text, int width)
{
    return text.rightJustified(width, QLatin1Char(' '), false);
}

// Up to 15 significant digits, so 80 prints "80" and 32.5 prints "32.5". Null prints nothing.
QString numberText(const QVariant &value)
{
    return value.isNull() ? QString() : QString::number(value.toDouble(), 'g', 15);
}

// "English        [ 80]    ": the name in 15, the full marks in brackets.
QString subjectCell(const CardSubject &subject)
{
    // A name of up to 15 characters gives 24 characters in all, and longer names push the rest
    // right.
    return left(subject.name, 15) + QStringLiteral("[%1]").arg(right(numberText(subject.fullMarks), 3))
           + QString(4, QLatin1Char(' '));
}

class CardWriter {
public:
    // The writer keeps references to run and options and pointers into run.subjects, so the run
    // must outlive the writer and stay unchanged. Each exam description is right-aligned in 12
    // after a 26-character lead.
    CardWriter(const ReportCardRun &run, const ReportCardOptions &options)
        : m_run(run), m_options(options), m_markers(Markers::of(options.dotMatrix)),
          m_examCount(int(run.exams.size())), m_pageLines(linesPerCard(options))
    {
        m_header = QStringLiteral("                Marks     ") + m_markers.boldOn;
        for (const CardExam &exam : run.exams)
            m_header += right(exam.description, 12);
        if (options.dotMatrix)
            m_header += right(QStringLiteral("Aggr. Rank in section"), 16) + m_markers.boldOff;
        for (const CardSubject &subject : run.subjects)
            m_subjects.insert(subject.id, &subject);
    }

    void write(const CardStudent &student, QString &out) const
    {
        const Markers &m = m_markers;
        out += QStringLiteral(" Name : %1    Roll No.: %2   Adm. No.: %3")
                   .arg(left(emphasised(student.name), 10), left(emphasised(numberText(student.rollNo)), 2),
                        left(emphasised(student.admNo), 7));
        out += crlf;
        out += crlf
               + QStringLiteral(" Class : %1 %2     DoB : %3  Academic Year : %4-%5")
                     .arg(left(emphasised(student.classCaption), 1), left(emphasised(student.section), 1),
                          left(LocaleFormats::formatDate(student.dob), 10), right(QString::number(m_run.academicYear), 4),
                          right(QString::number(m_run.academicYear + 1), 4));
        out += crlf + crlf + m.condensedOn + m_header;
        out += crlf + m.condensedOn + right(QStringLiteral("Tot.Marks          "), 30) + QLatin1Char(' ') + m.boldOff;

        // The count starts at 18 and grows by one per subject row and per group change. The page
        // length minus it is the number of filling CR LFs, none once it is reached. For example,
        // 36 lines at single spacing with 10 subjects and one group change gives 29, so 7 lines
        // are filled.
        int lines = 18;
        writeSubjects(student, out, lines);

        out += crlf + m.boldOn + QStringLiteral(" %1     ").arg(left(QStringLiteral("Total"), 20)) + m.boldOff;
        qint64 totals = 0;
        // An exam the student has no line for prints blank and adds 0, yet the divisor stays the
        // exam count. For example, 150 and 130 average to 140, and 151 and 0 to 75, because the
        // division truncates. With one exam the column is blank.
        for (const CardExam &exam : m_run.exams) {
            const bool sat = student.hasExam(exam.id);
            const qint64 total = sat ? student.examTotal(exam.id) : 0;
            totals += total;
            out += sat ? right(QString::number(total), 12) : QString(12, QLatin1Char(' '));
        }
        out += m.boldOn
               + (m_examCount == 1 ? QString(12, QLatin1Char(' ')) : right(QString::number(totals / m_examCount), 12))
               + m.boldOff + m.condensedOff + crlf;

        out += crlf;
        for (int fill = m_pageLines - lines; fill > 0; --fill)
            out += crlf;

        // The foot ends with seven CR LFs.
        if (m_options.dotMatrix) {
            out += crlf + QStringLiteral(" Final Rank in class _________")
                   + QStringLiteral("  Remarks _______________________________________") + crlf + crlf
                   + QStringLiteral(" Class Teacher's Signature ______________")
                   + QStringLiteral("  Principal's Signature ______________");
            for (int i = 0; i < 7; ++i)
                out += crlf;
        }
    }

private:
    QString emphasised(const QString &text) const
    {
        return m_markers.emphasisOpen + text + m_markers.emphasisClose;
    }

    // Subject ids run from the class's lowest to its highest; the ids of
    // other classes in between print nothing but end the group before them,
    // so its heading is written again after them.
    void writeSubjects(const CardStudent &student, QString &out, int &lines) const
    {
        // With no subjects, no rows are written and the line count is unchanged.
        if (m_run.subjects.isEmpty())
            return;
        const Markers &m = m_markers;
        const int firstId = m_run.subjects.constFirst().id;
        const int lastId = m_run.subjects.constLast().id;
        QString group = m_run.subjects.constFirst().group.trimmed();
        int printed = 0;
        int labelsUsed = 0;
        // Every id from first to last is visited. Only the first of a run of missing ids differs
        // from the group in force, so each such run adds one line and makes the next subject count
        // as a change.
        for (int id = firstId; id <= lastId; ++id) {
            const CardSubject *subject = m_subjects.value(id);
            const QString subjectGroup = subject ? subject->group.trimmed() : QString();
            const bool groupChanged = subjectGroup != group;
            if (groupChanged) {
                group = subjectGroup;
                ++lines;
            }
            if (!subject)
                continue;
            if (groupChanged)
                out += crlf + m.emphasisOpen + group + m.emphasisClose;

            QString row = m.boldOn + QStringLiteral(" %1 ").arg(left(subjectCell(*subject), 20)) + m.boldOff;
            for (const CardExam &exam : m_run.exams) {
                // A value is padded to 8 and then right-aligned in 12. A missing line leaves 12
                // spaces.
                const auto mark = student.marks.constFind({id, exam.id});
                row += mark == student.marks.cend() ? QString(12, QLatin1Char(' '))
                                                    : right(left(MarkCode::text(*mark), 8), 12);
            }
            const QString average = subjectAverage(student, id);
            ++printed;
            // The 1st, 3rd, 5th and later odd rows carry the next exam description in the last
            // column until the descriptions run out. With 3 exams, rows 1, 3 and 5 are labelled
            // and row 7 is not.
            if (printed % 2 == 1) {
                const QString label = labelsUsed < m_examCount ? m_run.exams.at(labelsUsed++).description : QString();
                row += m.boldOn + right(average, 12) + right(label, 12) + m.boldOff;
            } else {
                row += m.boldOff + right(average, 12) + QString(12, QLatin1Char(' ')) + m.boldOff;
            }
            out += crlf + row;
            ++lines;
        }
    }

    // The sum divided by the exam count truncates, so 76 over 2 gives 38 and 75 gives 37. A
    // negative sum prints nothing, and one exam prints ".".
    QString subjectAverage(const CardStudent &student, int subjectId) const
    {
        if (m_examCount == 1)
            return QStringLiteral(".");
        const qint64 sum = student.subjectSum(subjectId);
        return sum < 0 ? QString() : QString::number(sum / m_examCount);
    }

    const ReportCardRun &m_run;
    const ReportCardOptions &m_options;
    const Markers m_markers;
    const int m_examCount;
    const int m_pageLines;
    QString m_header;
    QHash<int, const CardSubject *> m_subjects;
};

} // namespace

// The values follow the member order boldOn, boldOff, emphasisOpen, emphasisClose, condensedOn,
// condensedOff. Dot-matrix sets bold and condensed codes and leaves emphasis empty, while screen
// mode sets only the emphasis tags.
Markers Markers::of(bool dotMatrix)
{
    if (dotMatrix)
        return {QString(esc) + QLatin1Char('E'), QString(esc) + QLatin1Char('F'), QString(), QString(),
                QString(esc) + QChar(0x0f), QString(esc) + QChar(0x12)};
    return {QString(), QString(), QStringLiteral("<b>"), QStringLiteral("</b>"), QString(), QString()};
}

// Dot-matrix lines are scaled by 12 over the spacing, so 36 lines give 24 at spacing 18 and 18 at
// spacing 24. A spacing of 0 or less keeps linesPerPage as it is.
int linesPerCard(const ReportCardOptions &options)
{
    if (!options.dotMatrix)
        return 50;
    return options.spacing > 0 ? options.linesPerPage * 12 / options.spacing : options.linesPerPage;
}

// Each n is sent as the character whose code is the number itself, so 36 lines go out as one
// character of code 36. No CR LF follows.
QString printerPrologue(const ReportCardOptions &options)
{
    return QString(esc) + QLatin1Char('C') + QChar(options.linesPerPage) + QString(esc) + QLatin1Char('A')
           + QChar(options.spacing);
}

QString build(const ReportCardRun &run, const ReportCardOptions &options)
{
    // Without exams nothing is written, even when there are students.
    if (run.exams.isEmpty())
        return {};
    const CardWriter writer(run, options);
    QString out;
    for (const CardStudent &student : run.students)
        writer.write(student, out);
    return out;
}

} // namespace edvora::ReportCardText
