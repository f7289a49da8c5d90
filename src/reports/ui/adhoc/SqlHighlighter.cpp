/*
 * Colours SQL text block by block. Each rule's regular expression is matched along the line and
 * its format applied. The rules run in list order, so a later rule overwrites the colouring of an
 * earlier one where they overlap.
 */
#include "SqlHighlighter.h"

namespace edvora {

SqlHighlighter::SqlHighlighter(QTextDocument *document) : QSyntaxHighlighter(document)
{
    auto format = [](const QColor &colour, bool bold = false, bool italic = false) {
        QTextCharFormat f;
        f.setForeground(colour);
        if (bold)
            f.setFontWeight(QFont::Bold);
        f.setFontItalic(italic);
        return f;
    };
    const QString keywords = QStringLiteral(
        "select|from|where|and|or|not|in|is|null|like|between|order|by|group|having|as|on|join|inner|left|right|"
        "outer|union|all|distinct|limit|case|when|then|else|end|asc|desc|with|count|sum|min|max|avg|ifnull|concat");
    // Order matters here. Quoted text is formatted after key words and numbers, so its contents
    // stay green. Comments come last, so everything after -- or # ends up grey italic.
    m_rules << Rule{QRegularExpression(QStringLiteral("\\b(%1)\\b").arg(keywords),
                                       QRegularExpression::CaseInsensitiveOption),
                    format(QColor(0x1f, 0x4e, 0x9c), true)}
            << Rule{QRegularExpression(QStringLiteral("\\b\\d+(\\.\\d+)?\\b")), format(QColor(0x8a, 0x4b, 0x08))}
            << Rule{QRegularExpression(QStringLiteral("'([^']|'')*'|\"[^\"]*\"")), format(QColor(0x2e, 0x7d, 0x32))}
            << Rule{QRegularExpression(QStringLiteral(":_")), format(QColor(0xc6, 0x28, 0x28), true)}
            << Rule{QRegularExpression(QStringLiteral("(--|#).*$")), format(Qt::gray, false, true)};
}

void SqlHighlighter::highlightBlock(const QString &text)
{
    // std::as_const keeps the range loop from detaching the shared QList.
    for (const Rule &rule : std::as_const(m_rules)) {
        auto matches = rule.pattern.globalMatch(text);
        while (matches.hasNext()) {
            const auto match = matches.next();
            setFormat(int(match.capturedStart()), int(match.capturedLength()), rule.format);
        }
    }
}

} // namespace edvora
