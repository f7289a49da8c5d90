/*
 * Splits a script into statements in one pass over its characters, using a small state machine of
 * code, the three quote kinds and the two comment kinds. Characters gather into the current
 * statement until the current delimiter appears in code. Each flush trims the statement, strips
 * its leading comments and keeps it only if something is left. DELIMITER lines are recognised only
 * in code, at a line start, while the statement so far holds nothing but comments.
 */
#include "SqlScript.h"

#include <QRegularExpression>

namespace edvora {

QStringList splitSqlScript(const QString &script)
{
    // Captures the new delimiter as one run of non-space characters, so "DELIMITER $$" sets it to
    // "$$"; a line with more words after it does not match.
    static const QRegularExpression delimiterLine(
        QStringLiteral("^\\s*DELIMITER\\s+(\\S+)\\s*$"), QRegularExpression::CaseInsensitiveOption);

    QStringList statements;
    QString delimiter = QStringLiteral(";");
    QString current;
    enum class State { Code, Single, Double, Backtick, LineComment, BlockComment } state = State::Code;

    // Comments before a statement's first word are not worth sending.
    static const QRegularExpression leadingComments(
        QStringLiteral("^(\\s|/\\*.*?\\*/|(--|#)[^\\n]*(\\n|$))*"),
        QRegularExpression::DotMatchesEverythingOption);
    // A chunk holding only whitespace or comments, such as the gap between two delimiters, gives
    // no statement.
    auto flush = [&] {
        const QString statement = current.trimmed().remove(leadingComments);
        if (!statement.isEmpty())
            statements << statement;
        current.clear();
    };

    const qsizetype n = script.size();
    qsizetype i = 0;
    while (i < n) {
        // A DELIMITER command stands alone on a line between statements.
        const bool atLineStart = i == 0 || script[i - 1] == QLatin1Char('\n');
        // The copy is needed because remove() changes the string it is called on; comments
        // gathered before a DELIMITER line are discarded with it.
        if (state == State::Code && atLineStart && QString(current).remove(leadingComments).isEmpty()) {
            qsizetype end = script.indexOf(QLatin1Char('\n'), i);
            if (end < 0)
                end = n;
            const auto match = delimiterLine.match(script.mid(i, end - i));
            if (match.hasMatch()) {
                delimiter = match.captured(1);
                current.clear();
                i = end + 1;
                continue;
            }
        }

        const QChar c = script[i];
        const QChar next = i + 1 < n ? script[i + 1] : QChar();
        switch (state) {
        case State::Code:
            // With delimiter "$$", the ";" in "BEGIN SELECT 1; END$$" does not match here and
            // stays in the body; the statement is flushed at "$$", which is left out of it.
            if (script.mid(i, delimiter.size()) == delimiter) {
                flush();
                i += delimiter.size();
                continue;
            }
            if (c == QLatin1Char('\'')) state = State::Single;
            else if (c == QLatin1Char('"')) state = State::Double;
            else if (c == QLatin1Char('`')) state = State::Backtick;
            else if (c == QLatin1Char('#')
                     || (c == QLatin1Char('-') && next == QLatin1Char('-')
                         && (i + 2 >= n || script[i + 2].isSpace()))) state = State::LineComment;
            else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
                state = State::BlockComment;
                current += c;
                current += next;
                i += 2;
                continue;
            }
            break;
        case State::Single:
        case State::Double:
        case State::Backtick: {
            const QChar quote = state == State::Single ? QLatin1Char('\'')
                              : state == State::Double ? QLatin1Char('"') : QLatin1Char('`');
            // A backslash escapes the next character in string literals but not in backtick names,
            // so \' does not end the literal.
            if (c == QLatin1Char('\\') && state != State::Backtick && i + 1 < n) {
                current += c;
                current += next;
                i += 2;
                continue;
            }
            if (c == quote) {
                if (next == quote) { // doubled quote inside a literal
                    current += c;
                    current += next;
                    i += 2;
                    continue;
                }
                state = State::Code;
            }
            break;
        }
        case State::LineComment:
            if (c == QLatin1Char('\n'))
                state = State::Code;
            break;
        case State::BlockComment:
            if (c == QLatin1Char('*') && next == QLatin1Char('/')) {
                current += c;
                current += next;
                i += 2;
                state = State::Code;
                continue;
            }
            break;
        }
        current += c;
        ++i;
    }
    // A last statement with no closing delimiter is still returned.
    flush();
    return statements;
}

} // namespace edvora
