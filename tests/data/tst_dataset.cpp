/*
 * Exercises Dataset against a test database that initTestCase creates once and seeds with classes,
 * teachers and subjects. Each slot builds its own Dataset over db(). It then checks the state, the
 * current row and, through plain queries, the rows actually written. Qt Test runs the slots in
 * declaration order, and the seeded tables are shared, so later slots see what earlier ones leave
 * behind. For example, the insert test adds class 4 and removes it again before the grid test
 * picks a class by row position. The paging tests rebuild their own table on every call and
 * compare the Dataset's walk with an id list the server orders itself.
 */
#include "TestDatabase.h"

#include "dataset/Dataset.h"

#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <algorithm>

using edvora::Dataset;
using edvora::DatasetState;

namespace {

// Returns the first column of the first row as an int, or -1 when the statement fails or yields no
// row, so a count of zero stays distinct from a failed query.
int scalar(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query(db);
    return query.exec(sql) && query.next() ? query.value(0).toInt() : -1;
}

// Runs a setup statement, and on failure reports the statement text as the message.
void exec(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query(db);
    QVERIFY2(query.exec(sql), qPrintable(sql));
}

} // namespace

class TestDataset : public QObject {
    Q_OBJECT

private:
    TestDatabase m_db;
    QSqlDatabase db() const { return m_db.connection(); }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_db.create("dataset", &error), qPrintable(error));
        // Class 95 lies above the filter limit used by the browse test, and CLCODE 4 is left free
        // for the insert test.
        exec(db(), "INSERT INTO clmast (CLCODE, CLCAPTION, DESCR, MFEE) VALUES "
                   "(1, 'NUR', 'Nursery', 500), (2, 'LKG', 'Lower KG', 550), (3, 'UKG', 'Upper KG', 600), "
                   "(95, 'PASSED', 'Passed out', 0)");
        exec(db(), "INSERT INTO teacher (TID, DESCR) VALUES (1, 'Meena'), (2, 'Arun')");
        exec(db(), "INSERT INTO submast (SID, CID, DESCR) VALUES (10, 1, 'English'), (11, 1, 'Hindi')");
        // Teacher 1 teaches subjects 10 and 11 and teacher 2 only subject 10, giving the detail
        // test two rows and then one.
        exec(db(), "INSERT INTO subdet (TID, SID) VALUES (1, 10), (1, 11), (2, 10)");
    }

    void browsesWithFilterOrderAndLocate()
    {
        Dataset classes(db());
        classes.setTable("CLMast");
        // The named placeholder is bound separately; with a limit of 90 only classes 1, 2 and 3
        // pass.
        classes.setFilter("CLCODE < :limit");
        classes.bindValue(":limit", 90);
        classes.setOrderBy("CLCODE DESC");
        QVERIFY2(classes.open(), qPrintable(classes.lastError()));
        QCOMPARE(classes.recordCount(), 3);
        // Field names match regardless of case, and in descending order the first row is class 3.
        QCOMPARE(classes.value("clcaption").toString(), QStringLiteral("UKG"));
        QVERIFY(classes.last());
        QCOMPARE(classes.value("CLCODE").toInt(), 1);
        // next() on the last row returns false rather than wrapping round.
        QVERIFY(!classes.next());
        // Partial and CaseInsensitive combine as flags, so lowercase 'lower' matches 'Lower KG'.
        QVERIFY(classes.locate("descr", "lower", Dataset::Partial | Dataset::CaseInsensitive));
        QCOMPARE(classes.value("CLCODE").toInt(), 2);
        QVERIFY(!classes.locate("descr", "Nowhere"));
        classes.close();
        // Closing drops the rows as well as the state.
        QCOMPARE(classes.state(), DatasetState::Inactive);
        QCOMPARE(classes.recordCount(), 0);
    }

    void rulesRunAroundInsertAndPost()
    {
        Dataset classes(db());
        classes.setTable("clmast");
        // afterInsert fills defaults on each new row before the caller sets any field, which is
        // why MFEE already reads 999 after insert.
        classes.afterInsert = [](Dataset &ds) { ds.setValue("MFEE", 999); };
        classes.beforePost = [](Dataset &ds, QString *error) {
            if (ds.value("CLCAPTION").toString().isEmpty()) {
                *error = "Caption required";
                return false;
            }
            return true;
        };
        // validate sees every setValue; returning false keeps the earlier value and hands the
        // message to onError.
        classes.validate = [](Dataset &, const QString &field, QVariant &value, QString *error) {
            if (field.compare("CLCODE", Qt::CaseInsensitive) == 0 && value.toInt() <= 0) {
                *error = "Invalid Value for date";
                return false;
            }
            return true;
        };
        QStringList errors;
        // onError collects messages in arrival order, which the comparison after the successful
        // post checks.
        classes.onError = [&](const QString &message) { errors << message; };
        QVERIFY(classes.open());

        QVERIFY(classes.insert());
        QCOMPARE(classes.state(), DatasetState::Insert);
        QCOMPARE(classes.value("MFEE").toInt(), 999);
        QVERIFY(classes.setValue("CLCODE", 4));
        QVERIFY(!classes.setValue("CLCODE", -5)); // refused: the earlier value stays
        QCOMPARE(classes.value("CLCODE").toInt(), 4);
        QVERIFY(!classes.post());                 // refused by the rule: still inserting
        QCOMPARE(classes.state(), DatasetState::Insert);
        QVERIFY(classes.setValue("CLCAPTION", "STD. I"));
        QVERIFY2(classes.post(), qPrintable(classes.lastError()));
        // First comes the refused CLCODE of -5, then the rule's refusal of the post without a
        // caption; the successful post adds nothing.
        QCOMPARE(errors, (QStringList{"Invalid Value for date", "Caption required"}));
        QCOMPARE(scalar(db(), "SELECT MFEE FROM clmast WHERE CLCODE = 4"), 999);

        // A duplicate key shows the server's message and keeps the row for correction.
        QVERIFY(classes.insert());
        classes.setValue("CLCODE", 4);
        classes.setValue("CLCAPTION", "Again");
        // The server refuses a second row with CLCODE 4, and its message reaches onError
        // unchanged.
        QVERIFY(!classes.post());
        QVERIFY2(errors.constLast().contains("Duplicate entry"), qPrintable(errors.constLast()));
        QCOMPARE(classes.state(), DatasetState::Insert);
        classes.cancel();
        QCOMPARE(classes.state(), DatasetState::Browse);
        // Four seeded classes plus class 4; the cancelled duplicate is not counted.
        QCOMPARE(classes.recordCount(), 5);

        // Edit, cancel restores; edit, post writes only by key; delete removes one row.
        QVERIFY(classes.locate("CLCODE", 4));
        classes.setValue("DESCR", "First");
        classes.cancel();
        // DESCR was never set on class 4, so cancel restores an empty QVariant.
        QCOMPARE(classes.value("DESCR"), QVariant());
        classes.setValue("DESCR", "First");
        QVERIFY(classes.post());
        // Exactly one row has DESCR 'First', so the update touched only the row with that key.
        QCOMPARE(scalar(db(), "SELECT COUNT(*) FROM clmast WHERE DESCR = 'First'"), 1);
        QVERIFY(classes.remove());
        QCOMPARE(scalar(db(), "SELECT COUNT(*) FROM clmast WHERE CLCODE = 4"), 0);
        QCOMPARE(classes.recordCount(), 4);
    }

    void lookupAndCalculatedFields()
    {
        Dataset subjects(db());
        subjects.setTable("submast");
        // ClassName takes submast.CID, finds the clmast row whose CLCODE equals it and shows that
        // row's DESCR; both seeded subjects have CID 1, hence 'Nursery'.
        subjects.addLookupField("ClassName", "CID", "clmast", "CLCODE", "DESCR");
        // A calculated field may read a lookup field; row 1 in SID order is subject 11, Hindi.
        subjects.addCalculatedField("Label", [](const Dataset &ds) {
            return ds.value("DESCR").toString() + " (" + ds.value("ClassName").toString() + ")";
        });
        subjects.setOrderBy("SID");
        QVERIFY(subjects.open());
        QCOMPARE(subjects.value("ClassName").toString(), QStringLiteral("Nursery"));
        QCOMPARE(subjects.valueAt(1, "Label").toString(), QStringLiteral("Hindi (Nursery)"));
        // The model interface returns the same calculated value as valueAt.
        QCOMPARE(subjects.data(subjects.index(1, subjects.fieldIndex("Label"))).toString(),
                 QStringLiteral("Hindi (Nursery)"));
        // Lookup and calculated fields are read-only: setValue refuses them, and the model gives
        // no ItemIsEditable flag.
        QVERIFY(!subjects.setValue("ClassName", "x"));
        QVERIFY(!(subjects.flags(subjects.index(0, subjects.fieldIndex("Label"))) & Qt::ItemIsEditable));
    }

    void detailFollowsMaster()
    {
        Dataset teachers(db());
        teachers.setTable("teacher");
        teachers.setOrderBy("TID");
        Dataset subjects(db());
        subjects.setTable("subdet");
        // Each pair maps a master field to a detail field; the detail holds only rows whose TID
        // equals the master's current TID and refilters as the master moves.
        subjects.setMaster(&teachers, {{"TID", "TID"}});
        QVERIFY(teachers.open());
        QVERIFY(subjects.open());
        // Teacher 1 has subjects 10 and 11; after moving to teacher 2 only subject 10 remains.
        QCOMPARE(subjects.recordCount(), 2);
        QVERIFY(teachers.next());
        QCOMPARE(subjects.recordCount(), 1);

        // A new detail row takes the master's key, and the server's number comes back.
        QVERIFY(subjects.insert());
        // insert copies TID 2 from the master's current row.
        QCOMPARE(subjects.value("TID").toInt(), 2);
        subjects.setValue("SID", 11);
        QVERIFY2(subjects.post(), qPrintable(subjects.lastError()));
        // The test never sets SLNO, so a positive value shows the Dataset read back the number the
        // server assigned.
        QVERIFY(subjects.value("SLNO").toInt() > 0);
        QCOMPARE(scalar(db(), "SELECT COUNT(*) FROM subdet WHERE TID = 2"), 2);

        teachers.close();
        // With the master closed the detail is empty, and insert then fails.
        QCOMPARE(subjects.recordCount(), 0);
        QVERIFY(!subjects.insert()); // no master row, no detail row
    }

    // A list of students must not read every photograph; the current row's
    // picture is read when asked for and written back byte for byte.
    void picturesAreReadOnlyWhenAsked()
    {
        // The array holds 8 + 70000 + 3 = 70011 bytes with a long run of zero bytes, so a copy
        // that stopped at a zero byte or cut the value short would show.
        const QByteArray picture = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(70000, '\0') + "end";
        Dataset students(db());
        students.setTable("studmast");
        // Deferred fields are left out of the row fetch and read for one row when asked.
        students.setDeferredFields({"PHOTO"});
        QVERIFY(students.open());
        QVERIFY(students.insert());
        students.setValue("STUDID", 501);
        students.setValue("NAME", "Asha");
        students.setValue("PHOTO", picture);
        QVERIFY2(students.post(), qPrintable(students.lastError()));
        QCOMPARE(students.value("PHOTO").toByteArray(), picture);

        Dataset list(db());
        list.setTable("studmast");
        list.setDeferredFields({"PHOTO"});
        QVERIFY(list.open());
        // data() on a deferred cell returns an invalid QVariant, so drawing a grid reads no
        // picture.
        QCOMPARE(list.data(list.index(0, list.fieldIndex("PHOTO"))), QVariant()); // a grid cell reads nothing
        // value() on the current row fetches the picture; the lower-case field name still matches.
        QCOMPARE(list.value("photo").toByteArray(), picture);
        // LENGTH counts bytes on the server, so 70011 must match the array size.
        QCOMPARE(scalar(db(), "SELECT LENGTH(PHOTO) FROM studmast WHERE STUDID = 501"), picture.size());
    }

    void gridEditsGoThroughTheRules()
    {
        Dataset classes(db());
        classes.setTable("clmast");
        classes.setOrderBy("CLCODE");
        // validate may rewrite the value in place; here captions are uppercased, so the stored
        // text is 'LKG-A'.
        classes.validate = [](Dataset &, const QString &field, QVariant &value, QString *) {
            if (field == "CLCAPTION")
                value = value.toString().toUpper();
            return true;
        };
        QVERIFY(classes.open());
        QSignalSpy states(&classes, &Dataset::stateChanged);
        // Row 1 in CLCODE order is class 2; setData through the model puts the Dataset into Edit
        // on that row.
        QVERIFY(classes.setData(classes.index(1, classes.fieldIndex("CLCAPTION")), "lkg-a"));
        QCOMPARE(classes.state(), DatasetState::Edit);
        QCOMPARE(classes.currentRow(), 1);
        QVERIFY(classes.setCurrentRow(0)); // moving off the row posts it
        QCOMPARE(classes.state(), DatasetState::Browse);
        // Exactly two state changes: Browse to Edit on setData, and Edit to Browse on the post
        // made by moving rows.
        QCOMPARE(states.count(), 2);
        QCOMPARE(scalar(db(), "SELECT COUNT(*) FROM clmast WHERE CLCAPTION = 'LKG-A'"), 1);
    }

    // A table read a page at a time: ties and NULLs in the first ordering
    // column, pages of four, a filter that leaves rows out.
    void pagedBrowsingReachesEveryRowInOrder_data()
    {
        QTest::addColumn<bool>("fromEnd");
        QTest::addColumn<QString>("filter");
        QTest::newRow("forward") << false << QString();
        QTest::newRow("backward") << true << QString();
        QTest::newRow("forward, filtered") << false << QStringLiteral("note <> 'skip'");
    }

    void pagedBrowsingReachesEveryRowInOrder()
    {
        QFETCH(bool, fromEnd);
        QFETCH(QString, filter);
        createPagedRows();
        // The expected order comes from the server itself, so the Dataset must place NULL days
        // exactly as the server does; id breaks ties between equal days.
        QList<int> expected = ids("SELECT id FROM paged_rows" + (filter.isEmpty() ? QString() : " WHERE " + filter)
                                  + " ORDER BY day, id");
        if (fromEnd)
            std::reverse(expected.begin(), expected.end());

        Dataset rows(db());
        rows.setTable("paged_rows");
        rows.setFilter(filter);
        // Because id is unique, day then id gives every row one place; pages hold four rows, and
        // PagingStart::Last opens on the final page.
        rows.setPaging({"day", "id"}, 4, fromEnd ? Dataset::PagingStart::Last : Dataset::PagingStart::First);
        QVERIFY2(rows.open(), qPrintable(rows.lastError()));
        // The table has 23 rows, or 18 when filtered, yet only one page is held after open.
        QCOMPARE(rows.recordCount(), 4); // one page, not the table
        QList<int> seen{rows.value("id").toInt()};
        // next or prior must cross page boundaries by itself until the far end.
        while (fromEnd ? rows.prior() : rows.next())
            seen << rows.value("id").toInt();
        QCOMPARE(seen, expected);
        QVERIFY(fromEnd ? rows.atFirst() : rows.atLast());
        // first() or last() returns to the row the Dataset opened on.
        QVERIFY(fromEnd ? rows.last() : rows.first()); // back where it opened
        QCOMPARE(rows.value("id").toInt(), expected.first());
    }

    void pagedLocateInsertAndGrid()
    {
        createPagedRows();
        const QList<int> expected = ids("SELECT id FROM paged_rows ORDER BY day, id");
        Dataset rows(db());
        rows.setTable("paged_rows");
        rows.setPaging({"day", "id"}, 4);
        rows.addLookupField("class_name", "cls", "clmast", "CLCODE", "DESCR");
        QVERIFY(rows.open());
        QVERIFY(rows.atFirst() && !rows.atLast());

        // A row far beyond the first page; the rows before it follow on.
        const int middle = 13;
        // The located row lies well past the first page, so locate must load around it instead of
        // scanning from the start.
        QVERIFY(rows.locate("id", expected[middle]));
        QCOMPARE(rows.value("id").toInt(), expected[middle]);
        QCOMPARE(rows.value("class_name").toString(), QStringLiteral("Upper KG"));
        // Not every row was read to get there.
        QVERIFY(rows.recordCount() < expected.size());
        QList<int> before;
        // prior from there reads the earlier pages back to the first row.
        while (rows.prior())
            before.prepend(rows.value("id").toInt());
        QCOMPARE(before, expected.mid(0, middle));
        // Ids run from 1 to 23, so 999 is never found.
        QVERIFY(!rows.locate("id", 999));
        QVERIFY(rows.last());
        QCOMPARE(rows.value("id").toInt(), expected.last());

        // A grid scrolled to the bottom reads on.
        QVERIFY(rows.first());
        // rowCount reports only fetched rows; each fetchMore adds one page of four.
        QCOMPARE(rows.rowCount(), 4);
        QVERIFY(rows.canFetchMore());
        rows.fetchMore();
        QCOMPARE(rows.rowCount(), 8);

        // A new row goes to the end of the whole set; a class typed in is looked up.
        QVERIFY(rows.insert());
        QVERIFY(rows.setValue("id", 500));
        // A day later than every seeded day puts the new row last in day, id order.
        QVERIFY(rows.setValue("day", QDate(2030, 1, 1)));
        QVERIFY(rows.setValue("cls", 2));
        QCOMPARE(rows.value("class_name").toString(), QStringLiteral("Lower KG"));
        QVERIFY2(rows.post(), qPrintable(rows.lastError()));
        // After posting, the row sits at the end of the whole set, not just of the loaded pages.
        QVERIFY(rows.atLast());
        QVERIFY(rows.prior());
        QCOMPARE(rows.value("id").toInt(), expected.last());
        // refresh rereads the rows and keeps the current row on the same id.
        QVERIFY(rows.refresh());
        QCOMPARE(rows.value("id").toInt(), expected.last());
    }

private:
    // Dropping and recreating the table gives every call the same 23 rows, whatever an earlier
    // slot inserted.
    void createPagedRows()
    {
        exec(db(), "DROP TABLE IF EXISTS paged_rows");
        exec(db(), "CREATE TABLE paged_rows (id INT PRIMARY KEY, day DATE NULL, note VARCHAR(10), cls INT NULL)");
        QSqlQuery insert(db());
        insert.prepare("INSERT INTO paged_rows VALUES (?, ?, ?, ?)");
        for (int id = 1; id <= 23; ++id) {
            // Days repeat and a few are empty; ids do not follow the days.
            const int scrambled = (id * 7) % 23 + 1;
            // As 7 and 23 share no factor, (id * 7) % 23 + 1 takes each key from 1 to 23 once:
            // loop index 1 gives key 8, and index 23 gives key 1.
            insert.addBindValue(scrambled);
            // Loop indexes 6, 12 and 18 get a NULL day; the rest cycle through five days.
            insert.addBindValue(id % 6 == 0 ? QVariant(QMetaType(QMetaType::QDate)) : QVariant(QDate(2026, 1, 1 + id % 5)));
            // Loop indexes 4, 8, 12, 16 and 20 are marked 'skip', leaving 18 rows for the filtered
            // case.
            insert.addBindValue(id % 4 == 0 ? "skip" : "keep");
            // Every row points at class 3, which the lookup resolves to 'Upper KG'.
            insert.addBindValue(3);
            QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
        }
    }

    // Collects the first column of each row; a failed query gives an empty list.
    QList<int> ids(const QString &sql)
    {
        QList<int> found;
        QSqlQuery query(db());
        if (query.exec(sql))
            while (query.next())
                found << query.value(0).toInt();
        return found;
    }
};

QTEST_GUILESS_MAIN(TestDataset)
#include "tst_dataset.moc"
