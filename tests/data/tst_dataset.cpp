#include "TestDatabase.h"

#include "dataset/Dataset.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>

using edvora::Dataset;
using edvora::DatasetState;

namespace {

int scalar(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query(db);
    return query.exec(sql) && query.next() ? query.value(0).toInt() : -1;
}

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
        exec(db(), "INSERT INTO clmast (CLCODE, CLCAPTION, DESCR, MFEE) VALUES "
                   "(1, 'NUR', 'Nursery', 500), (2, 'LKG', 'Lower KG', 550), (3, 'UKG', 'Upper KG', 600), "
                   "(95, 'PASSED', 'Passed out', 0)");
        exec(db(), "INSERT INTO teacher (TID, DESCR) VALUES (1, 'Meena'), (2, 'Arun')");
        exec(db(), "INSERT INTO submast (SID, CID, DESCR) VALUES (10, 1, 'English'), (11, 1, 'Hindi')");
        exec(db(), "INSERT INTO subdet (TID, SID) VALUES (1, 10), (1, 11), (2, 10)");
    }

    void browsesWithFilterOrderAndLocate()
    {
        Dataset classes(db());
        classes.setTable("CLMast");
        classes.setFilter("CLCODE < :limit");
        classes.bindValue(":limit", 90);
        classes.setOrderBy("CLCODE DESC");
        QVERIFY2(classes.open(), qPrintable(classes.lastError()));
        QCOMPARE(classes.recordCount(), 3);
        QCOMPARE(classes.value("clcaption").toString(), QStringLiteral("UKG"));
        QVERIFY(classes.last());
        QCOMPARE(classes.value("CLCODE").toInt(), 1);
        QVERIFY(!classes.next());
        QVERIFY(classes.locate("descr", "lower", Dataset::Partial | Dataset::CaseInsensitive));
        QCOMPARE(classes.value("CLCODE").toInt(), 2);
        QVERIFY(!classes.locate("descr", "Nowhere"));
        classes.close();
        QCOMPARE(classes.state(), DatasetState::Inactive);
        QCOMPARE(classes.recordCount(), 0);
    }

    void rulesRunAroundInsertAndPost()
    {
        Dataset classes(db());
        classes.setTable("clmast");
        classes.afterInsert = [](Dataset &ds) { ds.setValue("MFEE", 999); };
        classes.beforePost = [](Dataset &ds, QString *error) {
            if (ds.value("CLCAPTION").toString().isEmpty()) {
                *error = "Caption required";
                return false;
            }
            return true;
        };
        classes.validate = [](Dataset &, const QString &field, QVariant &value, QString *error) {
            if (field.compare("CLCODE", Qt::CaseInsensitive) == 0 && value.toInt() <= 0) {
                *error = "Invalid Value for date";
                return false;
            }
            return true;
        };
        QStringList errors;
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
        QCOMPARE(errors, (QStringList{"Invalid Value for date", "Caption required"}));
        QCOMPARE(scalar(db(), "SELECT MFEE FROM clmast WHERE CLCODE = 4"), 999);

        // A duplicate key shows the server's message and keeps the row for correction.
        QVERIFY(classes.insert());
        classes.setValue("CLCODE", 4);
        classes.setValue("CLCAPTION", "Again");
        QVERIFY(!classes.post());
        QVERIFY2(errors.constLast().contains("Duplicate entry"), qPrintable(errors.constLast()));
        QCOMPARE(classes.state(), DatasetState::Insert);
        classes.cancel();
        QCOMPARE(classes.state(), DatasetState::Browse);
        QCOMPARE(classes.recordCount(), 5);

        // Edit, cancel restores; edit, post writes only by key; delete removes one row.
        QVERIFY(classes.locate("CLCODE", 4));
        classes.setValue("DESCR", "First");
        classes.cancel();
        QCOMPARE(classes.value("DESCR"), QVariant());
        classes.setValue("DESCR", "First");
        QVERIFY(classes.post());
        QCOMPARE(scalar(db(), "SELECT COUNT(*) FROM clmast WHERE DESCR = 'First'"), 1);
        QVERIFY(classes.remove());
        QCOMPARE(scalar(db(), "SELECT COUNT(*) FROM clmast WHERE CLCODE = 4"), 0);
        QCOMPARE(classes.recordCount(), 4);
    }

    void lookupAndCalculatedFields()
    {
        Dataset subjects(db());
        subjects.setTable("submast");
        subjects.addLookupField("ClassName", "CID", "clmast", "CLCODE", "DESCR");
        subjects.addCalculatedField("Label", [](const Dataset &ds) {
            return ds.value("DESCR").toString() + " (" + ds.value("ClassName").toString() + ")";
        });
        subjects.setOrderBy("SID");
        QVERIFY(subjects.open());
        QCOMPARE(subjects.value("ClassName").toString(), QStringLiteral("Nursery"));
        QCOMPARE(subjects.valueAt(1, "Label").toString(), QStringLiteral("Hindi (Nursery)"));
        QCOMPARE(subjects.data(subjects.index(1, subjects.fieldIndex("Label"))).toString(),
                 QStringLiteral("Hindi (Nursery)"));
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
        subjects.setMaster(&teachers, {{"TID", "TID"}});
        QVERIFY(teachers.open());
        QVERIFY(subjects.open());
        QCOMPARE(subjects.recordCount(), 2);
        QVERIFY(teachers.next());
        QCOMPARE(subjects.recordCount(), 1);

        // A new detail row takes the master's key, and the server's number comes back.
        QVERIFY(subjects.insert());
        QCOMPARE(subjects.value("TID").toInt(), 2);
        subjects.setValue("SID", 11);
        QVERIFY2(subjects.post(), qPrintable(subjects.lastError()));
        QVERIFY(subjects.value("SLNO").toInt() > 0);
        QCOMPARE(scalar(db(), "SELECT COUNT(*) FROM subdet WHERE TID = 2"), 2);

        teachers.close();
        QCOMPARE(subjects.recordCount(), 0);
        QVERIFY(!subjects.insert()); // no master row, no detail row
    }

    // A list of students must not read every photograph; the current row's
    // picture is read when asked for and written back byte for byte.
    void picturesAreReadOnlyWhenAsked()
    {
        const QByteArray picture = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(70000, '\0') + "end";
        Dataset students(db());
        students.setTable("studmast");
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
        QCOMPARE(list.data(list.index(0, list.fieldIndex("PHOTO"))), QVariant()); // a grid cell reads nothing
        QCOMPARE(list.value("photo").toByteArray(), picture);
        QCOMPARE(scalar(db(), "SELECT LENGTH(PHOTO) FROM studmast WHERE STUDID = 501"), picture.size());
    }

    void gridEditsGoThroughTheRules()
    {
        Dataset classes(db());
        classes.setTable("clmast");
        classes.setOrderBy("CLCODE");
        classes.validate = [](Dataset &, const QString &field, QVariant &value, QString *) {
            if (field == "CLCAPTION")
                value = value.toString().toUpper();
            return true;
        };
        QVERIFY(classes.open());
        QSignalSpy states(&classes, &Dataset::stateChanged);
        QVERIFY(classes.setData(classes.index(1, classes.fieldIndex("CLCAPTION")), "lkg-a"));
        QCOMPARE(classes.state(), DatasetState::Edit);
        QCOMPARE(classes.currentRow(), 1);
        QVERIFY(classes.setCurrentRow(0)); // moving off the row posts it
        QCOMPARE(classes.state(), DatasetState::Browse);
        QCOMPARE(states.count(), 2);
        QCOMPARE(scalar(db(), "SELECT COUNT(*) FROM clmast WHERE CLCAPTION = 'LKG-A'"), 1);
    }
};

QTEST_GUILESS_MAIN(TestDataset)
#include "tst_dataset.moc"
