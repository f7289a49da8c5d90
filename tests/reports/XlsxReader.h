/*
 * Reads an .xlsx workbook back as the cells of its first worksheet, by having the unzip tool print
 * single members of the archive and walking their XML with QXmlStreamReader. unzipped fetches one
 * member's bytes. sharedStrings builds the workbook's shared string table in order. cells maps
 * each cell reference to its text, looking up type "s" cells in that table by index, and can also
 * list the sheet names from the workbook part. A cell with neither a v element nor inline text is
 * left out of the map.
 */
#pragma once

// Reads the cells of the first sheet of an .xlsx file back, by unzipping
// its XML with the unzip tool: cell reference ("B2") to text.

#include <QMap>
#include <QProcess>
#include <QStringList>
#include <QXmlStreamReader>

namespace xlsxtest {

// unzip -p writes the member to standard output. A failed or timed-out run gives whatever output
// arrived, possibly none, and the readers below then find no elements in it.
inline QByteArray unzipped(const QString &file, const QString &member)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, member});
    unzip.waitForFinished(30000);
    return unzip.readAllStandardOutput();
}

inline QStringList sharedStrings(const QString &file)
{
    QStringList strings;
    // One si item can hold several t runs, and their texts are joined. The position of the item in
    // the list is the number a type "s" cell stores.
    QXmlStreamReader xml(unzipped(file, QStringLiteral("xl/sharedStrings.xml")));
    QString current;
    bool inItem = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("si")) {
            inItem = true;
            current.clear();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("t") && inItem) {
            current += xml.readElementText();
        } else if (xml.isEndElement() && xml.name() == QLatin1String("si")) {
            strings << current;
            inItem = false;
        }
    }
    return strings;
}

// Every cell with a value; the workbook's sheet names in *sheets.
inline QMap<QString, QString> cells(const QString &file, QStringList *sheets = nullptr)
{
    if (sheets) {
        sheets->clear();
        QXmlStreamReader book(unzipped(file, QStringLiteral("xl/workbook.xml")));
        while (!book.atEnd()) {
            book.readNext();
            if (book.isStartElement() && book.name() == QLatin1String("sheet"))
                *sheets << book.attributes().value(QLatin1String("name")).toString();
        }
    }
    const QStringList shared = sharedStrings(file);
    QMap<QString, QString> result;
    QXmlStreamReader xml(unzipped(file, QStringLiteral("xl/worksheets/sheet1.xml")));
    // ref and type keep the values from the last c start element, so a following v or t child is
    // filed under that cell.
    QString ref, type;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("c")) {
            ref = xml.attributes().value(QLatin1String("r")).toString();
            type = xml.attributes().value(QLatin1String("t")).toString();
        } else if (xml.name() == QLatin1String("v")) {
            const QString value = xml.readElementText();
            // A cell with t="s" and v "3" gets shared.value(3), which is empty if there is no such
            // entry. Other types keep the raw v text.
            result.insert(ref, type == QLatin1String("s") ? shared.value(value.toInt()) : value);
        } else if (xml.name() == QLatin1String("t") && type == QLatin1String("inlineStr")) {
            result.insert(ref, xml.readElementText());
        }
    }
    return result;
}

} // namespace xlsxtest
