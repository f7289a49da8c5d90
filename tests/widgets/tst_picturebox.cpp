/*
 * Tests PictureBox, which shows and edits a picture held in a dataset field, and PictureViewer,
 * which shows a picture file with zoom. Loading a file stores its bytes as read, while a pasted
 * clipboard image is encoded as PNG. Both put the dataset into edit state until post writes the
 * field. Failures go to the prompter and leave the dataset browsing. Test files live in a
 * temporary directory kept for the whole class, and storedPhoto reads PHOTO straight from the
 * database.
 */
#include "TestDatabase.h"

#include "dataset/Dataset.h"
#include "widgets/PictureBox.h"
#include "widgets/PictureViewer.h"
#include "widgets/Prompter.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QLabel>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using edvora::Dataset;
using edvora::DatasetState;
using edvora::PictureBox;

namespace {

QByteArray storedPhoto(QSqlDatabase db, int studentId)
{
    QSqlQuery query(db);
    query.prepare("SELECT PHOTO FROM studmast WHERE STUDID = ?");
    query.addBindValue(studentId);
    // A missing row yields marker text instead of an empty array, so it cannot be mistaken for a
    // cleared photo, which reads back as null.
    return query.exec() && query.next() ? query.value(0).toByteArray() : QByteArray("<no row>");
}

// A JPEG with bytes after its end marker: readers ignore them, so any
// decoding and encoding again would lose them.
QByteArray jpegWithTrailer()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 73);
    // The appended count, 15, is the exact length of the trailer text.
    return data + QByteArray("kept as scanned", 15);
}

// Returns the written file's path, or an empty string when the file cannot be opened.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &data)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(data);
    return file.fileName();
}

} // namespace

class TestPictureBox : public QObject {
    Q_OBJECT

private:
    TestDatabase m_db;
    QTemporaryDir m_dir;
    QSqlDatabase db() const { return m_db.connection(); }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_db.create("widgets_picture", &error), qPrintable(error));
        QVERIFY(m_dir.isValid());
        QSqlQuery query(db());
        QVERIFY2(query.exec("INSERT INTO studmast (STUDID, NAME) VALUES (1, 'Asha'), (2, 'Babu')"),
                 qPrintable(query.lastError().text()));
    }

    void storesPictureFilesUnchanged()
    {
        edvora::ScriptedPrompter prompter;
        const QByteArray jpeg = jpegWithTrailer();
        // loadFromFile receives this path as the file the user chose.
        prompter.fileAnswers << writeFile(m_dir, "photo.jpg", jpeg);

        Dataset students(db());
        students.setTable("studmast");
        students.setOrderBy("STUDID");
        students.setDeferredFields({"PHOTO"});
        QVERIFY(students.open());
        PictureBox box;
        box.setField(&students, "PHOTO");
        // The first row has no photo yet, so the box is empty and View is disabled.
        QVERIFY(box.image().isNull());
        QVERIFY(!box.viewAction()->isEnabled());

        QVERIFY(box.loadFromFile());
        QCOMPARE(students.state(), DatasetState::Edit);
        QCOMPARE(box.image().size(), QSize(40, 30));
        QVERIFY(box.viewAction()->isEnabled());
        QVERIFY2(students.post(), qPrintable(students.lastError()));
        // The stored bytes equal the file's bytes, trailer included, which shows the file was
        // stored without being decoded and encoded again.
        QCOMPARE(storedPhoto(db(), 1), jpeg);

        // The box follows the rows and shows each row's own picture.
        students.next();
        // Row 2 has no photo. Returning to row 1 shows its own stored bytes again.
        QVERIFY(box.image().isNull());
        students.first();
        QCOMPARE(box.pictureData(), jpeg);

        // Clearing changes the row too, and after post the column reads back as null.
        QVERIFY(box.clear());
        QVERIFY(students.post());
        QVERIFY(storedPhoto(db(), 1).isNull());
    }

    void pastedPicturesAreStoredAsPng()
    {
        edvora::ScriptedPrompter prompter;
        Dataset students(db());
        students.setTable("studmast");
        students.setOrderBy("STUDID");
        students.setDeferredFields({"PHOTO"});
        QVERIFY(students.open());
        students.next();
        PictureBox box;
        box.setField(&students, "PHOTO");

        QImage image(16, 24, QImage::Format_RGB32);
        image.fill(Qt::red);
        QApplication::clipboard()->setImage(image);
        // Paste encodes the 16 by 24 clipboard image, so the stored bytes begin with the PNG
        // signature and decode back to the same size.
        QVERIFY(box.paste());
        QVERIFY(students.post());
        const QByteArray stored = storedPhoto(db(), 2);
        QVERIFY(stored.startsWith("\x89PNG\r\n\x1a\n"));
        QCOMPARE(QImage::fromData(stored).size(), QSize(16, 24));
        // A successful paste shows no message.
        QVERIFY(prompter.shown.isEmpty());
    }

    // Files that are not pictures are refused and nothing is stored.
    void unreadableFilesAreReported_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        // The missing-file case passes an empty name, so the path points at a file that is never
        // written.
        QTest::newRow("missing file") << "" << QByteArray() << "error: Cannot open file";
        QTest::newRow("not a picture") << "notes.jpg" << QByteArray("just some text") << "is not a picture";
    }

    void unreadableFilesAreReported()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        const QString path = name.isEmpty() ? m_dir.filePath("absent.png") : writeFile(m_dir, name, content);

        edvora::ScriptedPrompter prompter;
        Dataset students(db());
        students.setTable("studmast");
        students.setDeferredFields({"PHOTO"});
        QVERIFY(students.open());
        PictureBox box;
        box.setField(&students, "PHOTO");
        QVERIFY(!box.loadFile(path));
        QCOMPARE(prompter.shown.size(), 1);
        QVERIFY2(prompter.lastMessage().contains(message), qPrintable(prompter.lastMessage()));
        // A refused file leaves the dataset in browse state, so nothing is stored.
        QCOMPARE(students.state(), DatasetState::Browse);

        edvora::PictureViewer viewer;
        QString error;
        // The viewer reports through an error string rather than the prompter, and that string
        // names the path.
        QVERIFY(!viewer.loadFile(path, &error));
        QVERIFY2(error.contains(path), qPrintable(error));
    }

    void viewerShowsFullSizeAndZooms()
    {
        edvora::PictureViewer viewer;
        QString error;
        QVERIFY2(viewer.loadFile(writeFile(m_dir, "scan.jpg", jpegWithTrailer()), &error), qPrintable(error));
        auto *picture = viewer.findChild<QLabel *>("imgPicture");
        QVERIFY(picture);
        // The picture label starts at the image's own size. zoomIn enlarges it, and actualSize
        // restores 40 by 30.
        QCOMPARE(picture->size(), QSize(40, 30));
        viewer.zoomIn();
        QVERIFY(picture->width() > 40);
        viewer.actualSize();
        QCOMPARE(picture->size(), QSize(40, 30));
    }
};

QTEST_MAIN(TestPictureBox)
#include "tst_picturebox.moc"
