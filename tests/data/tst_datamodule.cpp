#include "TestDatabase.h"

#include "dataset/Dataset.h"
#include "module/TMyData.h"

#include <QAction>
#include <QTemporaryDir>
#include <QtTest>

using namespace edvora;

// The shared New/Save commands act on the dataset a screen has claimed and
// follow its state; the student rules run behind them.
class TestDataModule : public QObject {
    Q_OBJECT

private:
    TestDatabase m_db;
    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_db.create("datamodule", &error), qPrintable(error));
    }

    void sharedCommandsFollowTheClaimedDataset()
    {
        TMyData data(m_dir.filePath("edvora.ini"));
        QString error;
        QVERIFY2(data.connectTo(m_db.params(), &error), qPrintable(error));
        QCOMPARE(data.late_feecode, 0); // no LATE head in an empty school

        Dataset &students = data.datasets().studmast();
        QVERIFY(students.open());
        data.claim(TMyData::Claim::Main, &students);
        QVERIFY(data.dsIns()->isEnabled());
        QVERIFY(!data.dsSav()->isEnabled());

        data.dsIns()->trigger();
        QCOMPARE(students.state(), DatasetState::Insert);
        QCOMPARE(students.value("STUDID").toInt(), 1);
        QVERIFY(!data.dsIns()->isEnabled());
        QVERIFY(data.dsSav()->isEnabled());

        students.setValue("NAME", "Ravi");
        students.setValue("CLCODE", 5);
        data.dsSav()->trigger();
        QCOMPARE(students.state(), DatasetState::Browse);
        QCOMPARE(students.value("NOTERMS").toInt(), -1);
        QCOMPARE(data.mfile().integer(SettingKeys::LastStudentId), 2);
        QVERIFY(data.dsIns()->isEnabled());

        data.release(TMyData::Claim::Main);
        students.close();
        QVERIFY(data.dsIns()->isEnabled());
        QVERIFY(!data.dsSav()->isEnabled());
    }
};

QTEST_MAIN(TestDataModule)
#include "tst_datamodule.moc"
